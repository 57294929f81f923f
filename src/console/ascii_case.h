// Upper case as DOS and the keyboard questions know it: a-z only. Every
// other byte (digits, signs, code page 437 letters) stays as it is, and no
// locale is consulted.
#pragma once

#include <string>
#include <string_view>

constexpr char UpperCase(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; }

inline std::string UpperCased(std::string_view text) {
  std::string upper(text);
  for (char& c : upper) c = UpperCase(c);
  return upper;
}
