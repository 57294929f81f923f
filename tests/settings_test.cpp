// The settings of a run, read once: each key from its flag, from the kit's
// profile, or both (the flag wins); a bad value named by where it came from;
// a key given where the mode does nothing with it.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "convert_test_files.h"
#include "driver/command_options.h"
#include "driver/settings_reading.h"
#include "scratch_directory.h"
#include "test_console.h"

namespace {

using Shown = std::function<std::string(const Settings&)>;

// One row of the table that three tests below loop over: where a key's value comes from, what a
// bad value prints, and its refusal under --to-hex. A nullptr tells those tests to skip the step
// that would use the field.
struct KeyCase {
  const char* key;
  // Placed last on the command line by With, after --config and the key's own flag.
  std::vector<std::string> mode;  // the arguments that choose a mode using the key
  const char* flag;               // its value as a flag; nullptr for a key that has none
  // Pasted as it stands after `key = `, so a string must bring its own TOML quotes. Single quotes
  // keep a backslash as typed, which leaves an escape such as \r for the program to turn into a
  // CR.
  const char* profile;            // its value in a profile, as TOML
  const char* extraLine;          // another line of the kit that the value needs; "" for none
  std::string flagShown;          // what the settings hold for the flag's value
  std::string profileShown;       // and for the profile's
  const char* badFlag;            // a value the flag refuses; nullptr for none
  const char* badProfile;         // and the profile
  // Starts with a space, because it is joined directly to the key's name.
  std::string badMessage;         // what follows the key's name for the bad profile value
  // Turns the one setting under test into text, so that numbers, enums and strings can share one
  // comparison.
  Shown shown;
};

// Enum settings pass through here as their integer values, so the "1" and "2" expected for flow,
// pace and format depend on the order of the enumerators.
std::string Number(int value) { return std::to_string(value); }

// These three lists must stay above KeyCases: objects at namespace scope in one file are
// initialized in order of definition, and the table copies them.
const std::vector<std::string> Send{"--send", "/dev/ttyS0", "X.KIT"};
const std::vector<std::string> Receive{"--receive", "/dev/ttyS0", "O.HEX"};
// Names no port, unlike the two lists above, so the port row can take its port from the flag or
// the profile.
const std::vector<std::string> Terminal{"--terminal"};

// The flag's and the profile's values differ in each row that has both, so the result shows which
// one won. Some bad values sit just outside a limit: 60001 for line-delay, where 60000 is the
// highest allowed, and 0 for reply-timeout, where 1 is the lowest. For prompt, the flag text a\rb,
// typed with a backslash, must come out with a real CR between a and b.
const KeyCase KeyCases[] = {
    {"port", Terminal, "/dev/ttyS1", "\"/dev/ttyS2\"", "", "/dev/ttyS1", "/dev/ttyS2", nullptr, nullptr, "",
     [](const Settings& s) { return s.port; }},
    {"baud", Send, "4800", "300", "", "4800", "300", "fast", "9601",
     " needs one of the rates 300, 600, 1200, 1800, 2400, 4800, 9600, 19200, 38400, 57600 and 115200, not "
     "9601",
     [](const Settings& s) { return Number(s.line.baud); }},
    {"frame", Send, "7E1", "\"8O2\"", "", "7E1", "8O2", "9X1", "\"8N3\"",
     " needs data bits 7 or 8, parity N, E or O, stop bits 1 or 2 (such as 8N1), not 8N3",
     [](const Settings& s) { return FrameText(s.line); }},
    {"flow", Send, "xon", "\"rts\"", "", "1", "2", "xoff", "\"xonxoff\"",
     " needs none, xon or rts, not xonxoff",
     [](const Settings& s) { return Number(static_cast<int>(s.line.flow)); }},
    {"char-delay", Send, "5", "7", "", "5", "7", "x", "70000",
     " needs milliseconds from 0 to 60000, not 70000",
     [](const Settings& s) { return Number(s.pacing.charDelay); }},
    {"line-delay", Send, "20", "30", "", "20", "30", "1.5", "60001",
     " needs milliseconds from 0 to 60000, not 60001",
     [](const Settings& s) { return Number(s.pacing.lineDelay); }},
    {"pace", Send, "echo", "\"prompt\"", "prompt = \"> \"", "1", "2", "echos", "\"echos\"",
     " needs echo, prompt or none, not echos",
     [](const Settings& s) { return Number(static_cast<int>(s.replies.pace)); }},
    {"prompt", Send, "a\\rb", "'c\\n'", "", "a\rb", "c\n", "\\q", nullptr, "",
     [](const Settings& s) { return s.replies.prompt; }},
    {"before", Send, "L\\r", "'M\\r'", "", "L\r", "M\r", nullptr, nullptr, "",
     [](const Settings& s) { return s.replies.before; }},
    {"ready", Send, "R", "\"S\"", "", "R", "S", nullptr, nullptr, "",
     [](const Settings& s) { return s.replies.ready; }},
    {"success", Send, "OK", "\"FINE\"", "", "OK", "FINE", nullptr, nullptr, "",
     [](const Settings& s) { return s.replies.success; }},
    {"failure", Send, "ERR", "\"BAD\"", "", "ERR", "BAD", nullptr, nullptr, "",
     [](const Settings& s) { return s.replies.failure; }},
    {"reply-timeout", Send, "500", "700", "", "500", "700", "0", "0",
     " needs milliseconds from 1 to 600000, not 0",
     [](const Settings& s) { return Number(s.replies.replyTimeout); }},
    {"memory", Send, "8000-8FFF", "\"9000-9FFF\"", "", "8000-8FFF", "9000-9FFF", "9-8", nullptr, "",
     [](const Settings& s) { return s.memory.text; }},
    {"dump", Receive, "D {start}", "'E {end}\\r'", "", "D {start}", "E {end}\r", "D {strat}",
     "'D {strat} {end}'", " has {strat}, which is no placeholder; it takes {start} and {end}",
     [](const Settings& s) { return s.dumpText; }},
    {"go", Send, nullptr, "'G {addr}\\r'", "", "", "G {addr}\r", nullptr, "'G {adr}'",
     " has {adr}, which is no placeholder; it takes {addr}", [](const Settings& s) { return s.goText; }},
    {"format", Send, "hex", "\"srec\"", "", "1", "2", "elf", "\"elf\"", " needs kit, hex or srec, not elf",
     [](const Settings& s) { return Number(static_cast<int>(s.format)); }},
    {"echo-window", Send, "4", "8", "", "4", "8", "0", "0", " needs a number of bytes from 1 to 4096, not 0",
     [](const Settings& s) { return Number(s.replies.echoWindow); }},
};

// Each test gets a fixture object of its own from GoogleTest, and with it a separate scratch
// directory.
class SettingsTable : public testing::Test {
 protected:
  std::string WriteProfile(const std::string& line, const std::string& extra) {
    const std::string path = directory / "kits.toml";
    WriteTestFile(path, "default = \"a\"\n[kit.a]\n" + line + "\n" + (extra.empty() ? "" : extra + "\n"));
    return path;
  }

  // The settings of `arguments` read as a run reads them.
  struct Read {
    // Neither 0 nor 2, the statuses the tests expect, so a status that was not set would fail
    // them.
    int status = -1;
    std::string err;
    Settings settings;
  };
  // Parses and reads the settings in process, without running the mode, and returns the status,
  // the captured error text and the settings together.
  static Read ReadOf(std::vector<std::string> arguments) {
    arguments.insert(arguments.begin(), "hex2kit");
    std::vector<char*> argv;
    // The pointers refer to the strings inside `arguments`, so the program name has to be inserted
    // before this loop; growing the vector later would leave them dangling.
    for (std::string& argument : arguments) argv.push_back(argument.data());
    Read read;
    // Capture covers both parsing and reading, so a message from either step ends up in `err`. A
    // return added before the capture is fetched would leave stderr redirected for the next test.
    testing::internal::CaptureStderr();
    const CommandOptions options = ParseCommandLine(static_cast<int>(argv.size()), argv.data());
    // A parse problem gives status 2 and skips ReadSettings, so the settings keep their initial
    // values. The text is printed to stderr to be captured like the messages of the other branch.
    if (!options.problem.empty()) {
      read.status = 2;
      std::fputs(("hex2kit: " + options.problem + "\n").c_str(), stderr);
    } else {
      read.status = ReadSettings(options, read.settings);
    }
    read.err = testing::internal::GetCapturedStderr();
    return read;
  }

  // For baud with the flag 4800 this gives --config PATH --baud 4800 --send /dev/ttyS0 X.KIT. With
  // a null flag, the key's own option is left out and only the profile can set it.
  std::vector<std::string> With(const KeyCase& key, const std::string& config, const char* flag) {
    std::vector<std::string> arguments{"--config", config};
    if (flag != nullptr) {
      arguments.push_back("--" + std::string(key.key));
      arguments.push_back(flag);
    }
    arguments.insert(arguments.end(), key.mode.begin(), key.mode.end());
    return arguments;
  }

  ScratchDirectory directory;
};

TEST_F(SettingsTable, EachKeyFromItsFlagItsProfileOrBoth) {
  for (const KeyCase& key : KeyCases) {
    SCOPED_TRACE(key.key);
    const std::string line = std::string(key.key) + " = " + key.profile;
    const std::string empty = WriteProfile("", "");
    const std::string config = WriteProfile(line, key.extraLine);
    if (key.flag != nullptr) {
      const Read flagged = ReadOf(With(key, empty, key.flag));
      ASSERT_EQ(flagged.status, 0) << flagged.err;
      EXPECT_EQ(key.shown(flagged.settings), key.flagShown);
      // The result of KitKeyNamed is dereferenced directly, so each row's key must be a name it
      // knows.
      EXPECT_EQ(OriginOf(flagged.settings, *KitKeyNamed(key.key)), "--" + std::string(key.key));
      const Read both = ReadOf(With(key, WriteProfile(line, key.extraLine), key.flag));
      // ASSERT, not EXPECT: after a failed read the settings mean nothing. It leaves the whole
      // test, so the rows after the failing one are not tried.
      ASSERT_EQ(both.status, 0) << both.err;
      EXPECT_EQ(key.shown(both.settings), key.flagShown) << "the flag wins";
    }
    const Read profiled = ReadOf(With(key, WriteProfile(line, key.extraLine), nullptr));
    ASSERT_EQ(profiled.status, 0) << profiled.err;
    EXPECT_EQ(key.shown(profiled.settings), key.profileShown);
    // The origin is the profile's path with the line number, 3 because the key follows the default
    // line and the kit's header.
    EXPECT_EQ(OriginOf(profiled.settings, *KitKeyNamed(key.key)), directory / "kits.toml:3");
    // The key is now in neither place. Only its origin is compared, not the status.
    const Read neither = ReadOf(With(key, WriteProfile("", ""), nullptr));
    EXPECT_EQ(OriginOf(neither.settings, *KitKeyNamed(key.key)), "default");
  }
}

TEST_F(SettingsTable, ABadValueIsNamedWhereItWasGiven) {
  for (const KeyCase& key : KeyCases) {
    SCOPED_TRACE(key.key);
    if (key.badFlag != nullptr) {
      const Read read = ReadOf(With(key, WriteProfile("", ""), key.badFlag));
      EXPECT_EQ(read.status, 2);
      // Just the start of the message is checked for a flag; the full wording is compared for the
      // profile value below.
      EXPECT_TRUE(read.err.starts_with("hex2kit: --" + std::string(key.key))) << read.err;
      EXPECT_EQ(read.err.find("kits.toml"), std::string::npos) << "never blamed on the profile: " << read.err;
    }
    if (key.badProfile != nullptr) {
      // The extra line is left out, so the bad value has to be refused on its own.
      const std::string config = WriteProfile(std::string(key.key) + " = " + key.badProfile, "");
      const Read read = ReadOf(With(key, config, nullptr));
      EXPECT_EQ(read.status, 2);
      // Compared whole, so a second message would fail too. For baud it reads PATH:3: baud needs
      // one of the rates and so on, ending in not 9601; unlike the flag's message, it has no
      // hex2kit: in front.
      EXPECT_EQ(read.err, config + ":3: " + key.key + key.badMessage + "\n");
    }
  }
}

// A key given where the mode does nothing with it is a usage error, as a
// flag of a kit's key or as an option of the mode's own.
TEST_F(SettingsTable, AKeyTheModeDoesNotUseIsAUsageError) {
  // This setting outlives the test unless it is put back at the end. The checks between are
  // EXPECTs, which carry on after a failure and so still reach that line.
  SetConsoleRedirected(true);
  WriteTestFile(directory / "A.HEX", WorkedExampleHex());
  const std::string hex = directory / "A.HEX";
  for (const KeyCase& key : KeyCases) {
    // A key without a flag, such as go, cannot be given on the command line.
    if (key.flag == nullptr) continue;
    const CommandOutcome outcome = RunHex2kit({"--to-hex", "--" + std::string(key.key), key.flag, hex});
    EXPECT_EQ(outcome.status, 2) << key.key;
    EXPECT_NE(outcome.err.find("does nothing with --to-hex"), std::string::npos) << outcome.err;
  }
  // Options that --send has no use for. The option stands at index 3, after the mode, port and
  // file, and labels a failure below.
  const std::vector<std::vector<std::string>> unused{
      {"--send", "/dev/null", hex, "--enter", "cr"},
      {"--send", "/dev/null", hex, "--idle", "5"},
      {"--send", "/dev/null", hex, "--dump", "D"},
      {"--send", "/dev/null", hex, "--log", "L"},
  };
  for (const std::vector<std::string>& arguments : unused) {
    const CommandOutcome outcome = RunHex2kit(arguments);
    EXPECT_EQ(outcome.status, 2) << arguments[3];
    EXPECT_TRUE(outcome.err.starts_with("hex2kit: --")) << outcome.err;
    // The refusal must come before any conversion is written beside A.HEX.
    EXPECT_FALSE(std::filesystem::exists(directory / "A.KIT")) << arguments[3];
  }
  SetConsoleRedirected(false);
}

// `auto` is the only USB serial port for every mode that takes a PORT, and
// a file of that name in the folder is never opened as the port.
TEST_F(SettingsTable, AutoIsTheUsbPortForEveryModeThatTakesAPort) {
  SetConsoleRedirected(true);
  // The current directory belongs to the whole process, so it is saved here and restored at the
  // end, before the fixture gives up the scratch directory.
  const std::filesystem::path before = std::filesystem::current_path();
  std::filesystem::current_path(directory.path());
  WriteTestFile(directory / "auto", "not a port\n");
  WriteTestFile(directory / "A.KIT", "$\r\n0000: 02$");
  // The last case gives the port through --port, so --receive is left with only its output file.
  for (const std::vector<std::string>& arguments :
       std::vector<std::vector<std::string>>{{"--send", "auto", "A.KIT"},
                                             {"--terminal", "auto"},
                                             {"--receive", "auto", "O.HEX"},
                                             {"--verify", "auto", "A.KIT"},
                                             {"--port", "auto", "--receive", "O.HEX"}}) {
    const CommandOutcome outcome = RunHex2kit(arguments);
    SCOPED_TRACE(arguments[0] + " " + arguments[1]);
    if (outcome.err.starts_with("hex2kit: auto: /dev/")) continue;  // this machine has one USB port
    // Status 3 rather than the 2 of a usage error: the command line was accepted, and finding the
    // port is what failed.
    EXPECT_EQ(outcome.status, 3);
    EXPECT_TRUE(outcome.err.starts_with("hex2kit: auto: ")) << outcome.err;
    EXPECT_NE(outcome.err.find("USB serial port"), std::string::npos) << outcome.err;
    // The receiving cases must not create their output before a port is found.
    EXPECT_FALSE(std::filesystem::exists(directory / "O.HEX"));
  }
  std::filesystem::current_path(before);
  SetConsoleRedirected(false);
}

// --kits checks every value of every kit and names every bad one at once.
TEST_F(SettingsTable, KitsNamesEveryBadValueOfEveryKit) {
  const std::string path = directory / "hex2kit.toml";
  WriteTestFile(path,
                "[kit.a]\nbaud = 9601\nframe = \"8N3\"\n[kit.b]\npace = \"echos\"\nflow = \"xonxoff\"\n"
                "dump = 'D {strat} {end}\\r'\n");
  const CommandOutcome outcome = RunHex2kit({"--config", path, "--kits"});
  EXPECT_EQ(outcome.status, 2);
  EXPECT_EQ(outcome.out, "");
  // Collects the line number from each message. What follows the path and its colon starts with
  // the number, and stoi stops at the first character that is not a digit, so PATH:2: baud gives
  // 2.
  std::vector<int> lines;
  for (std::size_t start = 0; start < outcome.err.size();) {
    const std::size_t end = outcome.err.find('\n', start);
    const std::string line = outcome.err.substr(start, end - start);
    EXPECT_TRUE(line.starts_with(path + ":")) << line;
    lines.push_back(std::stoi(line.substr(path.size() + 1)));
    start = end + 1;
  }
  EXPECT_EQ(lines, (std::vector<int>{2, 3, 5, 6, 7}));
}

// --kits --kit NAME shows each setting of that kit and where it comes from.
TEST_F(SettingsTable, KitsShowsWhereEachSettingOfTheChosenKitComesFrom) {
  const std::string path = directory / "hex2kit.toml";
  WriteTestFile(path, "[kit.a]\nbaud = 300\n");
  // The profile names no default kit, so --kit picks it. The three checks below cover one setting
  // from each origin: the profile, a flag and the built-in default.
  const CommandOutcome outcome = RunHex2kit({"--config", path, "--kits", "--kit", "a", "--flow", "xon"});
  EXPECT_EQ(outcome.status, 0) << outcome.err;
  EXPECT_NE(outcome.out.find("baud = 300  # " + path + ":2\n"), std::string::npos) << outcome.out;
  EXPECT_NE(outcome.out.find("flow = \"xon\"  # --flow\n"), std::string::npos) << outcome.out;
  EXPECT_NE(outcome.out.find("frame = \"8N1\"  # default\n"), std::string::npos) << outcome.out;
}

// A FILE after --send with no port anywhere says so, and how to give one.
TEST_F(SettingsTable, SendOfAFileWithNoPortSaysHowToGiveOne) {
  SetConsoleRedirected(true);
  WriteTestFile(directory / "COUNTER.HEX", WorkedExampleHex());
  // An empty profile, named with --config, so that no port comes from it.
  WriteTestFile(directory / "none.toml", "");
  const CommandOutcome outcome =
      RunHex2kit({"--config", directory / "none.toml", "--send", directory / "COUNTER.HEX"});
  EXPECT_EQ(outcome.status, 2);
  // The single argument after --send is taken as the file, so the message names COUNTER.HEX and
  // not a port that failed to open.
  EXPECT_EQ(outcome.err, "hex2kit: --send " + (directory / "COUNTER.HEX") +
                             ": no port is given; give one, --send PORT FILE, or port in a kit's profile\n"
                             "Try 'hex2kit --help'.\n");
  SetConsoleRedirected(false);
}

}  // namespace
