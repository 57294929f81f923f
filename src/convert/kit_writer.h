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
void WriteKitAddress(std::string_view addressField);
void CollectKitData(std::string_view hexLine, std::int16_t recordLength);
