// HEX records made for the tests, with their checksum.
#pragma once

#include <cstdio>
#include <string>

// One record with its checksum: "LLAAAATT" and the data in hex, then LF.
inline std::string Record(const std::string& header, const std::string& data = "") {
  const std::string digits = header + data;
  unsigned sum = 0;
  for (std::size_t at = 0; at + 1 < digits.size(); at += 2)
    sum += static_cast<unsigned>(std::stoul(digits.substr(at, 2), nullptr, 16));
  char checksum[3];
  std::snprintf(checksum, sizeof checksum, "%02X", (0x100 - (sum & 0xFF)) & 0xFF);
  return ":" + digits + checksum + "\n";
}
