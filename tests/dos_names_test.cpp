#include "console/files/dos_names.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <vector>

#include "console/files/short_alias.h"
#include "file_test_directory.h"

namespace {
class DosNames : public FileTestDirectory {
 protected:
  void SetUp() override {
    FileTestDirectory::SetUp();
    WriteTestFile("prog.hex", "");
    WriteTestFile("EXACT.HEX", "");
    WriteTestFile("exact.hex", "");
    WriteTestFile("verylongname.hex", "");
    MakeDirectory("sub");
    WriteTestFile("sub/inner.hex", "");
  }
};

struct NameCase {
  const char* name;
  const char* hostPath;  // when it resolves
  int error;             // else the error number
};

// A drive prefix and names in another case, as each host has them.
const NameCase HostCases[] = {
#if defined(_WIN32)
    {"C:PROG.HEX", "C:./prog.hex", 0},  // the drive's current directory
    {"EXACT.HEX", "EXACT.HEX", 0},      // one file: the names fold case
    {"exact.hex", "EXACT.HEX", 0},      // as the directory spells it
#else
    {"C:PROG.HEX", "prog.hex", 0},                                 // the drive is the one file system
    {"d:prog.hex", "prog.hex", 0}, {"EXACT.HEX", "EXACT.HEX", 0},  // an exact match wins over another case
    {"exact.hex", "exact.hex", 0}, {"Exact.Hex", "EXACT.HEX", 0},  // else the first in name order
#endif
};

TEST_F(DosNames, ResolveToHostPathsOrStop) {
  const std::vector<NameCase> cases = {
      {"PROG.HEX", "prog.hex", 0},
      {"Prog.Hex", "prog.hex", 0},
      {"SUB\\INNER.HEX", "sub/inner.hex", 0},
      {"Sub/Inner.hex", "sub/inner.hex", 0},  // both separators
      {".\\PROG.HEX", "./prog.hex", 0},       // directory references are fine
      {"SUB\\..\\PROG.HEX", "sub/../prog.hex", 0},
      {"VERYLONGNAME.HEX", "verylongname.hex", 0},
      {"VERYLO~1.HEX", "verylongname.hex", 0},  // the short alias
      {"NEW.KIT", "NEW.KIT", 0},                // a new file keeps the case as given
      {".KIT", ".KIT", 0},
      {"A LONG NEW NAME.KIT", "A LONG NEW NAME.KIT", 0},  // long names are not cut
      {"MISSING\\X.HEX", nullptr, ErrorNumber::PathNotFound},
      {"PROG.HEX\\X.HEX", nullptr, ErrorNumber::PathNotFound},
      {"A..KIT", nullptr, ErrorNumber::BadFileName},  // a second dot
      {"A.B.HEX", nullptr, ErrorNumber::BadFileName},
      {"A*.HEX", nullptr, ErrorNumber::BadFileName},
      {"A?.HEX", nullptr, ErrorNumber::BadFileName},
      {"A+B.HEX", nullptr, ErrorNumber::BadFileName},
      {"A;B", nullptr, ErrorNumber::BadFileName},
      {"A\"B", nullptr, ErrorNumber::BadFileName},
      {"[AB]", nullptr, ErrorNumber::BadFileName},
      {"A|B", nullptr, ErrorNumber::BadFileName},
      {"A<B", nullptr, ErrorNumber::BadFileName},
      {"A,B", nullptr, ErrorNumber::BadFileName},
      {"A=B", nullptr, ErrorNumber::BadFileName},
      {"A\tB.HEX", nullptr, ErrorNumber::BadFileName},   // a control character
      {"SUB:X.HEX", nullptr, ErrorNumber::BadFileName},  // ":" outside a drive prefix
      {"C:", nullptr, ErrorNumber::BadFileName},
      {"BAD..DIR\\X.HEX", nullptr, ErrorNumber::BadFileName},
  };
  for (const NameCase& row : HostCases) {
    SCOPED_TRACE(row.name);
    EXPECT_EQ(HostPathOf(row.name), row.hostPath);
  }
  for (const NameCase& row : cases) {
    SCOPED_TRACE(row.name);
    std::string path;
    EXPECT_EQ(STOP_NUMBER(path = HostPathOf(row.name)), row.error);
    if (row.hostPath != nullptr) {
      EXPECT_EQ(path, row.hostPath);
    }
  }
}

TEST_F(DosNames, AbsoluteNamesWithDriveAndBackslashes) {
  // The scratch directory has a drive of its own only where the host has drives.
  std::string dosName = (directory_.has_root_name() ? "" : "C:") + directory_.string() + "/SUB/INNER.HEX";
  std::replace(dosName.begin(), dosName.end(), '/', '\\');
  const std::filesystem::path found = HostPathOf(dosName);
  EXPECT_EQ(found.filename(), "inner.hex");
  EXPECT_TRUE(std::filesystem::equivalent(found, directory_ / "sub/inner.hex")) << found;
}

TEST_F(DosNames, HostNamingTakesPathsAsTheyAre) {
  SetFileNaming(FileNaming::Host);
  EXPECT_EQ(HostPathOf("PROG.HEX"), "PROG.HEX");
  EXPECT_EQ(HostPathOf("A..KIT"), "A..KIT");
  EXPECT_EQ(HostPathOf("dir\\x:y*.hex"), "dir\\x:y*.hex");
}

TEST(DosShortNames, WhatFitsEightThree) {
  for (const char* name : {"A", "ABCDEFGH", "ABCDEFGH.TXT", "a.txt", "A1_$~!#.(){", "READ-ME.@"})
    EXPECT_TRUE(FitsShortName(name)) << name;
  for (const char* name : {"", "ABCDEFGHI", "A.ABCD", "A.", ".A", "A B", "A.B.C", "A+B", "\xE9T\xE9"})
    EXPECT_FALSE(FitsShortName(name)) << name;
}

TEST(DosShortNames, AliasesNumberedInNameOrder) {
  // In host name order, as a directory is read.
  const std::vector<std::string> hostNames = {
      ".hidden",            // leading dots do not make an extension
      "ALPHAB~1.HEX",       // a real file holds the first alias
      "README.markdown",    // extension cut to three
      "alphabet soup.hex",  // blanks dropped
      "alphabetical.hex",
      "lower.c",  // fits once upper-cased: not aliased
      "name+plus.txt",
      "x.y.z",  // dots of the base dropped
  };
  const std::vector<std::string> expected = {"HIDDEN~1",     "ALPHAB~1.HEX", "README~1.MAR", "ALPHAB~2.HEX",
                                             "ALPHAB~3.HEX", "LOWER.C",      "NAME_P~1.TXT", "XY~1.Z"};
  std::vector<std::string> shortNames;
  for (const DirectoryEntry& entry : ShortNamesOf(hostNames)) shortNames.push_back(entry.shortName);
  EXPECT_EQ(shortNames, expected);
}

TEST(DosShortNames, TenthAliasGivesUpABaseCharacter) {
  std::vector<std::string> hostNames;
  for (int i = 10; i <= 19; ++i) hostNames.push_back("longname" + std::to_string(i) + ".txt");
  const std::vector<DirectoryEntry> entries = ShortNamesOf(hostNames);
  EXPECT_EQ(entries[8].shortName, "LONGNA~9.TXT");
  EXPECT_EQ(entries[9].shortName, "LONGN~10.TXT");
}

TEST(DosPatterns, MatchShortNames) {
  struct PatternCase {
    const char* pattern;
    const char* shortName;
    bool matches;
  };
  const std::vector<PatternCase> cases = {
      {"*.HEX", "PROG.HEX", true},
      {"*.hex", "PROG.HEX", true},
      {"*.HEX", "PROG", false},
      {"*.HEX", "PROG.HE", false},
      {"*.*", "PROG", true},
      {"*.*", "PROG.KIT", true},
      {"*", "PROG", true},
      {"*", "PROG.HEX", false},
      {"P?OG.HEX", "PROG.HEX", true},
      {"PROG?.HEX", "PROG.HEX", true},  // "?" matches nothing at the end
      {"P*X.HEX", "PROG.HEX", true},    // what follows "*" in a field is ignored
      {"DFL.TMP", "DFL.TMP", true},
      {"DFL.TMP", "DFL.TM", false},
      {"?.HEX", "AB.HEX", false},
  };
  for (const PatternCase& row : cases)
    EXPECT_EQ(MatchesDosPattern(row.pattern, row.shortName), row.matches)
        << row.pattern << " " << row.shortName;
}
}  // namespace
