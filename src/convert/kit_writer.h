// The KIT writer: one line per record, framed by "$".
#pragma once

#include <cstdint>
#include <string_view>

void CloseKitLine(std::string_view ending);
void WriteKitAddress(std::string_view addressField);
void CollectKitData(std::string_view hexLine, std::int16_t recordLength);
