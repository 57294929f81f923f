/*
 * Checks that upper-casing changes a to z alone, in strings and single characters, with NUL and
 * bytes above 7Fh kept.
 */
#include "console/ascii_case.h"

#include <gtest/gtest.h>

TEST(AsciiCase, OnlyTheLettersAToZChange) {
  EXPECT_EQ(UpperCased("prog.hex"), "PROG.HEX");
  EXPECT_EQ(UpperCased("Ab~1_z{}09"), "AB~1_Z{}09");
  EXPECT_EQ(UpperCased("`az{"), "`AZ{") << "the neighbours of a and z stay";
  EXPECT_EQ(UpperCased("\x81\x82\xe9"), "\x81\x82\xe9") << "code page 437 letters stay";
  EXPECT_EQ(UpperCase('y'), 'Y');
  EXPECT_EQ(UpperCase('\0'), '\0');
}
