// A model of the conversion, written apart from it and as plainly as it can
// be: the bytes of a HEX file in, the bytes of its KIT file out, or nothing
// when the run stops. The fuzz targets hold the conversion to it.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace kit_model {

constexpr std::size_t LongestLine = 32767;

// The lines as the line reader gives them: ended by LF, CR or CR LF; NUL
// bytes dropped; a 1Ah ends the input; a line longer than LongestLine cut.
inline std::vector<std::string> Lines(std::string_view bytes) {
  std::vector<std::string> lines;
  std::size_t at = 0;
  while (at < bytes.size() && bytes[at] != '\x1A') {
    std::string line;
    for (; at < bytes.size(); ++at) {
      const char c = bytes[at];
      if (c == '\x1A') break;
      if (c == '\n' || c == '\r') {
        at += c == '\r' && at + 1 < bytes.size() && bytes[at + 1] == '\n' ? 2 : 1;
        break;
      }
      if (c != '\0' && line.size() < LongestLine) line += c;
    }
    lines.push_back(line);
  }
  return lines;
}

// A hex digit of either case its value; any other character its code less
// 48, or less 55 above "9".
inline int Digit(char c) {
  const int code = static_cast<unsigned char>(c);
  if (code >= '0' && code <= '9') return code - '0';
  if (code >= 'A' && code <= 'F') return code - 'A' + 10;
  if (code >= 'a' && code <= 'f') return code - 'a' + 10;
  return code <= '9' ? code - 48 : code - 55;
}

// Up to `count` characters from 1-based `position`.
inline std::string Piece(const std::string& line, std::size_t position, std::size_t count) {
  return position - 1 < line.size() ? line.substr(position - 1, count) : std::string();
}

inline std::optional<std::string> Kit(std::string_view bytes) {
  std::vector<std::string> lines = Lines(bytes);
  if (!lines.empty() && lines[0].starts_with("\xEF\xBB\xBF")) lines[0].erase(0, 3);
  std::string kit;
  std::string pending = "$ ";
  for (const std::string& line : lines) {
    if (line.size() < 3) return std::nullopt;
    const int length = Digit(line[1]) * 16 + Digit(line[2]);
    if (length == 0) break;
    if (pending.empty()) return std::nullopt;
    kit += pending.substr(0, pending.size() - 1) + "\r\n" + Piece(line, 4, 4) + ": ";
    pending.clear();
    for (int pair = 1; pair <= length; ++pair)
      pending += Piece(line, 2 * static_cast<std::size_t>(pair) + 8, 2) + " ";
  }
  if (pending.empty()) return std::nullopt;
  return kit + pending.substr(0, pending.size() - 1) + "$";
}

}  // namespace kit_model
