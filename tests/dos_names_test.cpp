#include "console/files/dos_names.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "console/files/short_alias.h"
#include "file_test_directory.h"
#include "host_names.h"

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

// Names that come from the listing, and the host file each stands for.
class AliasedNames : public FileTestDirectory {
 protected:
  void SetUp() override {
    FileTestDirectory::SetUp();
    for (const char* name : {"avr-blink328.hex", "avr-blink328-eeprom.hex", "PROG.HEX", "firmware-v1.2.hex",
                             "plain.hex", "sub/avr-blink328.hex"}) {
      if (std::string_view(name).starts_with("sub/")) MakeDirectory("sub");
      WriteTestFile(name, name);
    }
    // A case twin, where the host's names can hold one.
    if (!HostHasWindowsNames) WriteTestFile("prog.hex", "prog.hex");
  }
};

struct AliasCase {
  const char* name;
  const char* hostName;  // "" when the name is no alias
  const char* kitName;   // "" when the plain KIT name is the file's own
};

TEST_F(AliasedNames, HostNameAndKitNameOfEachAlias) {
  std::vector<AliasCase> cases = {
      {"AVR-BL~1.HEX", "avr-blink328-eeprom.hex", "avr-blink328-eeprom.KIT"},
      {"avr-bl~2.hex", "avr-blink328.hex", "avr-blink328.KIT"},
      {"C:AVR-BL~2.HEX", "avr-blink328.hex", "C:avr-blink328.KIT"},
      {"SUB\\AVR-BL~1.HEX", "avr-blink328.hex", "SUB\\avr-blink328.KIT"},
      {"FIRMWA~1.HEX", "firmware-v1.2.hex", "firmware-v1.2.KIT"},
      {"PROG.HEX", "", ""},
      {"PLAIN.HEX", "", ""},
      {"avr-blink328.hex", "", ""},  // the host name itself
      {"AVR-BL~9.HEX", "", ""},
      {"MISSING\\AVR-BL~1.HEX", "", ""},
      {"A*.HEX", "", ""},
  };
  if (!HostHasWindowsNames) {
    cases.push_back({"PROG~1.HEX", "prog.hex", "prog.KIT"});
    cases.push_back({"prog.HEX", "", "PROG.KIT"});  // PROG.HEX, not its twin's prog.KIT
    cases.push_back({"C:prog.HEX", "", "C:PROG.KIT"});
  }
  for (const AliasCase& row : cases) {
    SCOPED_TRACE(row.name);
    EXPECT_EQ(AliasedHostName(row.name), row.hostName);
    EXPECT_EQ(KitNameThroughAlias(row.name), row.kitName);
  }
  SetFileNaming(FileNaming::Host);
  EXPECT_EQ(AliasedHostName("AVR-BL~1.HEX"), "");
}

TEST_F(AliasedNames, EachTwinOpensItsOwnFile) {
  if (HostHasWindowsNames) GTEST_SKIP() << NoCaseTwinsHere;
  for (const auto& [name, host] : {std::pair{"PROG.HEX", "PROG.HEX"}, std::pair{"Prog.Hex", "PROG.HEX"},
                                   std::pair{"PROG~1.HEX", "prog.hex"}, std::pair{"prog.hex", "prog.hex"}}) {
    OpenForReading(HexChannel, name);
    std::string line;
    ReadLine(HexChannel, line);
    EXPECT_EQ(line, host) << name;
    CloseFile(HexChannel);
  }
}

// The KIT file of one twin is never taken for the other's, whichever is
// written first.
TEST_F(AliasedNames, TwinsWriteKitFilesOfTheirOwn) {
  if (HostHasWindowsNames) GTEST_SKIP() << NoCaseTwinsHere;
  for (const char* name : {"prog.KIT", "PROG.KIT", "prog.KIT"}) {
    OpenForWriting(KitChannel, name);
    WriteToFile(KitChannel, name);
    CloseFile(KitChannel);
  }
  EXPECT_EQ(ReadTestFile("PROG.KIT"), "PROG.KIT");
  EXPECT_EQ(ReadTestFile("prog.KIT"), "prog.KIT");
}

// a.hexx.hex with ".hex" replaced would meet a.hexx with ".KIT" added.
TEST_F(AliasedNames, NoTwoAliasedFilesShareAKitName) {
  WriteTestFile("rom.hexx", "");
  WriteTestFile("rom.hexx.hex", "");
  EXPECT_EQ(AliasedHostName("ROM~1.HEX"), "rom.hexx");
  EXPECT_EQ(KitNameThroughAlias("ROM~1.HEX"), "rom.hexx.KIT");
  EXPECT_EQ(AliasedHostName("ROMHEX~1.HEX"), "rom.hexx.hex");
  EXPECT_EQ(KitNameThroughAlias("ROMHEX~1.HEX"), "rom.hexx.hex.KIT");
  for (const char* alias : {"ROM~1.HEX", "ROMHEX~1.HEX"}) {
    OpenForWriting(KitChannel, KitNameThroughAlias(alias));
    CloseFile(KitChannel);
  }
  EXPECT_TRUE(std::filesystem::exists("rom.hexx.KIT"));
  EXPECT_TRUE(std::filesystem::exists("rom.hexx.hex.KIT"));
}

TEST_F(AliasedNames, KitNameFromAHostNameSkipsTheDosChecks) {
  OpenForWriting(KitChannel, KitNameThroughAlias("FIRMWA~1.HEX"));
  CloseFile(KitChannel);
  EXPECT_TRUE(std::filesystem::exists("firmware-v1.2.KIT"));
  EXPECT_EQ(STOP_NUMBER(OpenForWriting(KitChannel, "firmware-v1.3.KIT")), ErrorNumber::BadFileName);
  EXPECT_EQ(STOP_NUMBER(OpenForWriting(KitChannel, "A..KIT")), ErrorNumber::BadFileName);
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

TEST(DosShortNames, CaseTwinsAreEntriesOfTheirOwn) {
  const std::vector<std::string> hostNames = {"PROG.HEX", "Prog.hex", "X.hex", "prog.hex", "x.HEX"};
  const std::vector<std::string> expected = {"PROG.HEX", "PROG~1.HEX", "X.HEX", "PROG~2.HEX", "X~1.HEX"};
  std::vector<std::string> shortNames;
  for (const DirectoryEntry& entry : ShortNamesOf(hostNames)) shortNames.push_back(entry.shortName);
  EXPECT_EQ(shortNames, expected) << "the all-upper-case one, else the first in name order, keeps the name";
}

TEST(DosShortNames, KitNameOfAHostName) {
  EXPECT_EQ(KitNameOfHostName("avr-blink328.hex"), "avr-blink328.KIT");
  EXPECT_EQ(KitNameOfHostName("Firmware-v1.2.HEX"), "Firmware-v1.2.KIT");
  EXPECT_EQ(KitNameOfHostName("rom.hex1"), "rom.hex1.KIT") << "not rom..KIT, which rom.hex2 would give too";
  EXPECT_EQ(KitNameOfHostName("my prog.hexagon"), "my prog.hexagon.KIT");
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
