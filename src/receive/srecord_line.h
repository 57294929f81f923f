// One Motorola S-record as a kit sends it back, read strictly: the type,
// every digit, the byte count and the checksum must be right. S0 is a
// header, S1, S2 and S3 hold data under an address of 16, 24 or 32 bits,
// S5 and S6 count the data records before them, and S9, S8 and S7 end the
// records (with a start address of 16, 24 or 32 bits).
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

struct SRecordLine {
  std::uint8_t type = 0;      // 0 to 9, never 4
  std::uint32_t address = 0;  // the address field: an address, or a count for S5 and S6
  std::vector<std::uint8_t> data;
};

// True when `text` (blanks around it allowed) starts with "S", a digit and
// a hex digit: the start of a record, never of a word or a prompt.
bool IsSRecordLine(std::string_view text);
// True when `text` is a whole S7, S8 or S9 record as far as its byte count
// tells: the last line of the records, which a kit may send with no line end.
bool IsWholeSRecordEnd(std::string_view text);
// Reads a line IsSRecordLine took; false with `problem` set when it is not
// a sound record.
bool ReadSRecordLine(std::string_view text, SRecordLine& record, std::string& problem);
