// The KIT writer: one line per record, framed by "$".
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

// The HEX file's name less its last four characters, whatever they are,
// followed by ".KIT": the KIT file is made beside the HEX file. A name that
// reaches its file through a short alias gives the KIT name of the host file
// instead, so that the KIT file follows the file and not the alias, whose
// number shifts as files come and go.
std::string KitFileNameOf(std::string_view hexFileName);

void CloseKitLine(std::string_view ending);
// The KIT line of a record, all but its ending: with the echo off, the
// usual record (four address characters, every data pair whole) goes
// straight into the KIT file's buffer, its last blank standing in for the
// ending until CloseKitLine puts that in; any other through
// WriteKitAddress and CollectKitData.
void WriteKitLine(std::string_view addressField, std::string_view hexLine, std::int16_t recordLength);
void WriteKitAddress(std::string_view addressField);
void CollectKitData(std::string_view hexLine, std::int16_t recordLength);
