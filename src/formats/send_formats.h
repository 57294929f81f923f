// What a send puts on the line for a HEX file, besides its KIT text: the
// file's own Intel HEX records, normalised, or Motorola S-records of its
// data. Both are made from lines the checks found sound.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "formats/hex_load.h"

enum class SendFormat : std::uint8_t { Kit, Hex, Srec };

// "kit", "hex" or "srec"; false for any other text.
bool ReadSendFormat(std::string_view text, SendFormat& format);

// One record line in upper case with a CR LF; a blank line gives nothing.
std::string NormalisedHexLine(std::string_view line);
// Every record of the text up to and with its end record, normalised.
std::string NormalisedHexText(std::string_view text);

// S-records of the data: an S0 header holding `header`, then S1 records
// and an S9 start where every address fits 16 bits, S2 and S8 where they
// fit 24, else S3 and S7; at most 16 data bytes a record, CR LF line ends.
// The start is the file's start record's, else its lowest address.
std::string SRecordText(const HexLoad& load, std::string_view header);

// The whole HEX text read as it loads.
HexLoad HexLoadOf(std::string_view text);
