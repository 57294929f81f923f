/*
 * Checks how a kit's settings get from a profile file or from command line flags into the program,
 * and how they are written back. The tests go from the inside out: text escapes first, then the
 * reading of profile text in memory, then whole command runs on files in a scratch directory, and
 * last the parsing of flags. Problems come back as texts, an empty text or list meaning success,
 * and those found in a file begin with its name and line. Much of the checking is on these exact
 * texts, because they are what leads a user to the faulty setting.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "convert_test_files.h"
#include "driver/command_options.h"
#include "profile/profile_file.h"
#include "profile/text_escapes.h"
#include "scratch_directory.h"

namespace {

// The raw strings keep the backslashes for the decoder instead of the C++ compiler. Hex digits are
// read in either case but written in upper case, so \xfF comes back as \xFF. Bytes with a short
// form, such as carriage return and tab, get that form back.
TEST(TextEscapes, EachEscapeAndItsWritingBack) {
  std::string bytes;
  EXPECT_EQ(DecodeEscapes(R"(L\r\n\t\\\x03\xfF end)", bytes), "");
  EXPECT_EQ(bytes, std::string("L\r\n\t\\\x03\xFF end"));
  EXPECT_EQ(EscapedText(bytes), R"(L\r\n\t\\\x03\xFF end)");
  // The same string is passed again on purpose: its old content must be replaced, not added to.
  EXPECT_EQ(DecodeEscapes("no escape", bytes), "");
  EXPECT_EQ(bytes, "no escape");
}

// The cases are an unknown letter, a backslash with nothing after it, \x with no digit, with one
// digit and with a letter that isn't hex, and an upper case \N, which must not pass for \n.
TEST(TextEscapes, EveryBadEscapeIsAProblem) {
  for (const char* written : {R"(\q)", R"(ends in \)", R"(\x)", R"(\x4)", R"(\xG1)", R"(\N)"}) {
    std::string bytes;
    EXPECT_NE(DecodeEscapes(written, bytes), "") << written;
  }
}

TEST(ProfileFile, KitsDefaultAndEveryKindOfValue) {
  const std::string text =
      "# two kits of a lab\n"
      "default = \"mpf\"\n"
      "\n"
      "[kit.mpf]\n"
      "port = \"/dev/ttyUSB0\"\n"
      "baud = 4800\n"
      "before = 'L\\r'\n"
      "success = \"OK\\r\"\n"
      "memory = [\"1800-1FFF\",\n"
      "          \"f000-f7ff\"]\n"
      "[kit.sdk]\n"
      "memory = \"2000-3FFF\"\n"
      "go = 'G {addr}\\x0D'\n";
  ProfileFile file;
  EXPECT_EQ(ReadProfileText(text, "lab.toml", file), std::vector<std::string>{});
  EXPECT_EQ(file.defaultKit, "mpf");
  ASSERT_EQ(file.kits.size(), 2U);
  const KitProfile& mpf = file.kits[0];
  EXPECT_EQ(mpf.name, "mpf");
  EXPECT_EQ(mpf.line, 4);
  ASSERT_EQ(mpf.values.size(), 5U);
  EXPECT_EQ(mpf.values[1].key, KitKey::Baud);
  EXPECT_EQ(mpf.values[1].text, "4800");
  EXPECT_EQ(mpf.values[1].line, 6);
  EXPECT_EQ(mpf.values[2].text, "L\r") << "a literal string takes the escapes";
  EXPECT_EQ(mpf.values[3].text, "OK\r") << "a basic string has TOML's own";
  // An array of ranges becomes one text, joined with commas and in upper case, so later code has a
  // single form to deal with whichever way it was written.
  EXPECT_EQ(mpf.values[4].text, "1800-1FFF,F000-F7FF");
  const KitProfile* sdk = FindKitProfile(file, "sdk");
  ASSERT_NE(sdk, nullptr);
  // \x0D is decoded to a carriage return, but {addr} is kept as written for the address to be
  // filled in later.
  EXPECT_EQ(sdk->values[1].text, "G {addr}\r");
  EXPECT_EQ(FindKitProfile(file, "other"), nullptr);
}

// After C++ the file holds "a\\b", which TOML itself turns into a\b. If the escapes of literal
// strings were applied on top, the backslash would be taken for the start of another escape.
TEST(ProfileFile, BackslashOfABasicStringIsNotReadTwice) {
  ProfileFile file;
  EXPECT_EQ(ReadProfileText("[kit.a]\nprompt = \"a\\\\b\"\n", "p.toml", file), std::vector<std::string>{});
  ASSERT_EQ(file.kits.size(), 1U);
  EXPECT_EQ(file.kits[0].values[0].text, "a\\b");
}

// The problem is compared as a beginning, so a case can fix the full text or stop after the line
// number.
struct BadFile {
  const char* text;
  const char* problem;  // the first line of problems
};

const BadFile BadFiles[] = {
    {"[kit.a]\nbaud = 9600\nbauds = 9600\n", "bad.toml:3: unknown key bauds in [kit.a]"},
    {"port = \"/dev/ttyS0\"\n", "bad.toml:1: unknown key port"},
    {"[kit.a]\nbaud = \"9600\"\n", "bad.toml:2: baud must be a whole number, not a string"},
    {"[kit.a]\nport = 1\n", "bad.toml:2: port must be a string, not a whole number"},
    {"[kit.a]\n\nbefore = true\n", "bad.toml:3: before must be a string, not true or false"},
    {"[kit.a]\nreply-timeout = 1.5\n",
     "bad.toml:2: reply-timeout must be a whole number, not a number with a fraction"},
    {"[kit.a]\nline-delay = -1\n", "bad.toml:2: line-delay must be 0 or more"},
    {"[kit.a]\nmemory = 8000\n", "bad.toml:2: memory must be a string of ranges or an array of them"},
    {"[kit.a]\nmemory = \"9000-8000\"\n",
     "bad.toml:2: memory takes ranges such as 8000-9FFF,A000-A7FF, not '9000-8000'"},
    {"[kit.a]\nmemory = [\"8000-9FFF\",\n  \"A000\"]\n",
     "bad.toml:3: memory takes ranges such as 8000-9FFF,A000-A7FF, not 'A000'"},
    {"[kit.a]\nmemory = [\"8000-9FFF\", 3]\n", "bad.toml:2: memory holds ranges as strings"},
    {"[kit.a]\nmemory = []\n", "bad.toml:2: memory holds no range"},
    {"[kit.a]\nbefore = 'L\\q'\n", "bad.toml:2: before: \\q is not an escape"},
    {"[kit.a]\nsuccess = 'OK\\x4'\n", "bad.toml:2: success: \\x needs two hex digits"},
    {"[kit.a]\nready = \"\\x41\"\n", "bad.toml:2: "},
    {"default = \"b\"\n[kit.a]\n", "bad.toml:1: the default kit b has no [kit.b]"},
    {"default = 3\n", "bad.toml:1: default must be the name of a kit"},
    {"kit = \"a\"\n",
     "bad.toml:1: kit is the table of kits, [kit.NAME]; the kit used when none is named is default"},
    {"[kit]\na = 3\n", "bad.toml:2: kit.a must be a table of settings"},
    {"[kit.a]\nbaud = 9600\nbaud = 4800\n", "bad.toml:3: "},
    {"[kit.a]\nport = \n", "bad.toml:2: "},
    {"[kit.a\n", "bad.toml:1: "},
};

TEST(ProfileFile, EachBadFileGivesItsFileAndLine) {
  for (const BadFile& bad : BadFiles) {
    ProfileFile file;
    const std::vector<std::string> problems = ReadProfileText(bad.text, "bad.toml", file);
    // Guards the index below. It also ends the whole loop, so the cases after an accepted bad file
    // are not tried in that run.
    ASSERT_FALSE(problems.empty()) << bad.text;
    EXPECT_EQ(problems[0].substr(0, std::string_view(bad.problem).size()), bad.problem) << bad.text;
  }
}

TEST(ProfileFile, EveryProblemInTheOrderOfTheFile) {
  ProfileFile file;
  const std::vector<std::string> problems =
      ReadProfileText("[kit.z]\nflow = 1\n[kit.a]\nbaud = \"x\"\nzzz = 1\n", "p.toml", file);
  ASSERT_EQ(problems.size(), 3U);
  EXPECT_TRUE(problems[0].starts_with("p.toml:2: ")) << problems[0];
  EXPECT_TRUE(problems[1].starts_with("p.toml:4: ")) << problems[1];
  EXPECT_TRUE(problems[2].starts_with("p.toml:5: ")) << problems[2];
}

// Gives each test a scratch directory of its own, so that the profile of one can't be seen by
// another. The path is written out in the expected texts because it differs from run to run.
class KitProfiles : public testing::Test {
 protected:
  std::string Path(std::string_view name) const { return directory / name; }
  // Writes under one fixed name, so a second call in a test replaces the first profile. The path
  // comes back for --config.
  std::string WriteProfile(const std::string& text) {
    WriteTestFile(Path("hex2kit.toml"), text);
    return Path("hex2kit.toml");
  }
  ScratchDirectory directory;
};

// The output is in the form of a profile again, with the file and line of each kit as a comment.
// Values are shown as they were understood: the carriage return is written back as an escape, and
// the ranges 8000-8FFF and 9000-9FFF, which touch, appear as 8000-9FFF.
TEST_F(KitProfiles, KitsListsEachKitWithItsFileAndSettings) {
  const std::string path = WriteProfile(
      "default = \"b\"\n[kit.a]\nport = \"/dev/ttyS0\"\nbefore = 'L\\r'\n[kit.b]\nbaud = 300\n"
      "memory = [\"8000-8FFF\", \"9000-9FFF\"]\n");
  const CommandOutcome outcome = RunHex2kit({"--config", path, "--kits"});
  EXPECT_EQ(outcome.status, 0);
  EXPECT_EQ(outcome.err, "");
  EXPECT_EQ(outcome.out, "Kits of " + path + ":\n[kit.a]  # " + path +
                             ":2\nport = \"/dev/ttyS0\"\nbefore = 'L\\r'\n\n[kit.b]  # " + path +
                             ":5, the default\nbaud = 300\nmemory = \"8000-9FFF\"\n");
}

// Whatever the command was to do, the profile is read first: with --send the problem of the file
// is all that is printed, though X.KIT doesn't exist either.
TEST_F(KitProfiles, ABadFileStopsTheCommandWithItsLines) {
  const std::string path = WriteProfile("[kit.a]\nbaud = \"fast\"\n");
  for (const std::vector<std::string>& arguments : {std::vector<std::string>{"--config", path, "--kits"},
                                                    {"--config", path, "--send", "/dev/null", "X.KIT"}}) {
    const CommandOutcome outcome = RunHex2kit(arguments);
    EXPECT_EQ(outcome.status, 2) << arguments.back();
    EXPECT_EQ(outcome.err, path + ":2: baud must be a whole number, not a string\n") << arguments.back();
  }
}

TEST_F(KitProfiles, AValueTheSendRefusesIsNamedAtItsLine) {
  const std::string path = WriteProfile("[kit.a]\nport = \"/dev/null\"\n\nframe = \"9X1\"\n");
  const CommandOutcome outcome = RunHex2kit({"--config", path, "--kit", "a", "--send", Path("X.KIT")});
  EXPECT_EQ(outcome.status, 2);
  // The 22 is the length of ":4: frame needs data b", so the comparison ends within the message.
  // Change both together.
  EXPECT_EQ(outcome.err.substr(0, path.size() + 22), path + ":4: frame needs data b");
  // The flag overrides the kit's frame, and the blame moves with it: the message now names --frame
  // and the program instead of a line in the file.
  const CommandOutcome flagged =
      RunHex2kit({"--config", path, "--kit", "a", "--frame", "8Z1", "--send", Path("X.KIT")});
  EXPECT_EQ(flagged.status, 2);
  EXPECT_TRUE(flagged.err.starts_with("hex2kit: --frame needs data bits")) << flagged.err;
}

// A missing kit is answered with the names that do exist, in file order. For a missing file the
// reason after "cannot read: " is left open.
TEST_F(KitProfiles, AKitThatIsNotThereAndAFileThatCannotBeRead) {
  const std::string path = WriteProfile("[kit.a]\n[kit.b]\n");
  CommandOutcome outcome = RunHex2kit({"--config", path, "--kit", "c", "--send", "/dev/null", "X.KIT"});
  EXPECT_EQ(outcome.status, 2);
  EXPECT_EQ(outcome.err, "hex2kit: " + path + " has no kit c; its kits: a, b\n");
  outcome = RunHex2kit({"--config", Path("none.toml"), "--kits"});
  EXPECT_EQ(outcome.status, 2);
  EXPECT_TRUE(outcome.err.starts_with(Path("none.toml") + ": cannot read: ")) << outcome.err;
}

}  // namespace

namespace {

// Every key of a kit is a flag of its name, but dump (for reading the kit's
// memory) and go (the go text, which --go asks for).
TEST(KitFlags, EachKeyIsAFlagOfItsName) {
  // The loop goes through the program's own table of keys, so a key added there without a flag of
  // its name fails here without any change to the test.
  for (const KitKeyInfo& info : KitKeys()) {
    if (info.key == KitKey::Dump || info.key == KitKey::Go) continue;
    // One valid value for each kind, chosen so that reading it changes it where it should: ranges
    // go to upper case, and the backslash and r in the text become one carriage return. A number
    // stays as typed.
    const std::string value = info.kind == ValueKind::Number   ? "5"
                              : info.kind == ValueKind::Ranges ? "8000-8fff"
                                                               : "a\\rb";
    std::vector<std::string> arguments{"hex2kit", "--send", "/dev/ttyS0", "--" + std::string(info.name),
                                       value};
    // The pointers lead into the strings of arguments, which must be complete before this and stay
    // alive and unchanged while the options are in use.
    std::vector<char*> argv;
    for (std::string& argument : arguments) argv.push_back(argument.data());
    const CommandOptions options = ParseCommandLine(static_cast<int>(argv.size()), argv.data());
    EXPECT_EQ(options.problem, "") << info.name;
    EXPECT_TRUE(IsGiven(options.kit, info.key)) << info.name;
    const std::string expected = info.kind == ValueKind::Text     ? "a\rb"
                                 : info.kind == ValueKind::Ranges ? "8000-8FFF"
                                                                  : value;
    EXPECT_EQ(ValueOf(options.kit, info.key), expected) << info.name;
  }
}

// What follows --go decides: PROG.HEX isn't an address, so it remains a file and the address is
// empty, while 8000 is taken as the address and no file is left.
TEST(KitFlags, GoTakesAnAddressOnlyWhenOneFollows) {
  std::vector<std::string> arguments{"hex2kit", "--send", "/dev/ttyS0", "--go", "PROG.HEX"};
  std::vector<char*> argv;
  for (std::string& argument : arguments) argv.push_back(argument.data());
  CommandOptions options = ParseCommandLine(5, argv.data());
  EXPECT_TRUE(options.go);
  EXPECT_EQ(options.goAddress, "");
  EXPECT_EQ(options.files, std::vector<std::string_view>{"PROG.HEX"});
  arguments[4] = "8000";
  // Assigning a new text may move the string's storage, so the pointer has to be fetched again.
  // The files of the first parse are views into the old text and must not be read after this
  // point.
  argv[4] = arguments[4].data();
  options = ParseCommandLine(5, argv.data());
  EXPECT_EQ(options.goAddress, "8000");
  EXPECT_TRUE(options.files.empty());
}

}  // namespace
