/*
 * Runs hex2kit with chosen arguments on files in a scratch directory and compares the exit status,
 * the text on both output streams and the files left behind. Runs go through RunHex2kit, but for
 * those of -, which put files in place of the process's standard streams and call RunCommandLine
 * directly. File names, failures and usage errors stand in tables, one run to a row. The current
 * directory, the standard descriptors, the break request and the redirected console outlast a
 * test, so the code that changes one puts it back.
 */
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cctype>
#include <cstdio>
#include <filesystem>
#include <iterator>
#include <set>
#include <string>

#include "console/stop/break_signal.h"
#include "convert_test_files.h"
#include "driver/command_options.h"
#include "driver/helpers/output.h"
#include "host_names.h"
#include "test_console.h"

namespace {

// Put at a KIT name before a run: comparing the bytes afterwards tells whether the file was kept
// or replaced.
const std::string OlderKit = "an older KIT file\r\n";

// The test library builds a new fixture for each test, so each has a directory of its own and the
// same names can be used again. Path gives names with that directory in front, which the messages
// are expected to repeat.
class CommandLine : public testing::Test {
 protected:
  std::string Path(std::string_view name) const { return directory / name; }
  ScratchDirectory directory;
};

TEST_F(CommandLine, ConvertsAndNamesTheKitFile) {
  WriteTestFile(Path("PROG.HEX"), WorkedExampleHex());
  const CommandOutcome outcome = RunHex2kit({Path("PROG.HEX")});
  EXPECT_EQ(outcome.status, 0);
  EXPECT_EQ(outcome.out, "OUTPUT IS IN THE FILE " + Path("PROG.KIT") + "\n");
  EXPECT_EQ(outcome.err, "");
  EXPECT_EQ(ReadTestFileIfAny(Path("PROG.KIT")), WorkedExampleKit());
}

// The extension goes from its dot to the end: cutting three characters off A.HEXX would leave A.H.
// The one added is KIT in capitals even after a name in small letters, so prog.hex gives prog.KIT.
TEST_F(CommandLine, NameRuleReplacesTheExtensionWhateverItIs) {
  WriteTestFile(Path("prog.hex"), WorkedExampleHex());
  WriteTestFile(Path("DATA.TXT"), WorkedExampleHex());
  WriteTestFile(Path("A.HEXX"), WorkedExampleHex());
  EXPECT_EQ(RunHex2kit({Path("prog.hex"), Path("DATA.TXT"), Path("A.HEXX")}).status, 0);
  EXPECT_EQ(ReadTestFileIfAny(Path("prog.KIT")), WorkedExampleKit());
  EXPECT_EQ(ReadTestFileIfAny(Path("DATA.KIT")), WorkedExampleKit());
  EXPECT_EQ(ReadTestFileIfAny(Path("A.KIT")), WorkedExampleKit()) << "an extension of four characters";
}

// Relative names: the test stands in the scratch directory.
class CommandLineHere : public CommandLine {
 protected:
  // The current directory belongs to the whole process, so the old one is noted before the change.
  // TearDown runs before the fixture's members are destroyed, so the process has left the scratch
  // directory by the time `directory` goes.
  void SetUp() override {
    previous = std::filesystem::current_path();
    std::filesystem::current_path(directory.path());
  }
  void TearDown() override { std::filesystem::current_path(previous); }
  std::filesystem::path previous;
};

TEST_F(CommandLineHere, ShortNameWithoutExtensionGetsOneAdded) {
  WriteTestFile("A", WorkedExampleHex());
  const CommandOutcome outcome = RunHex2kit({"A"});
  EXPECT_EQ(outcome.status, 0);
  EXPECT_EQ(outcome.out, "OUTPUT IS IN THE FILE A.KIT\n");
  EXPECT_EQ(ReadTestFileIfAny("A.KIT"), WorkedExampleKit());
}

// Every file under the current directory, with its directory part.
std::set<std::string> FilesHere() {
  std::set<std::string> files;
  // The walk gives ./sub/ab.KIT; taking it relative to "." drops the first part, and
  // generic_string writes forward slashes on each host, so the result matches the tables'
  // sub/ab.KIT. Directories are passed over, since the test makes some that stay empty.
  for (const auto& entry : std::filesystem::recursive_directory_iterator("."))
    if (entry.is_regular_file()) files.insert(entry.path().lexically_relative(".").generic_string());
  return files;
}

struct KitNameCase {
  std::vector<std::string> arguments;
  const char* hexFile;
  const char* kitFile;  // nullptr: the KIT text goes to standard output
};

// A name given with -o is taken as it stands, without an extension added: sub/k stays sub/k. It
// also counts from the current directory and not from FILE's, so x.y.z lands beside sub and not in
// it.
const KitNameCase KitNameCases[] = {
    {{"abc"}, "abc", "abc.KIT"},
    {{"ab"}, "ab", "ab.KIT"},
    {{"sub/ab"}, "sub/ab", "sub/ab.KIT"},              // in FILE's own directory
    {{"x.y.hex"}, "x.y.hex", "x.y.KIT"},               // the last extension only
    {{"dir.d/prog"}, "dir.d/prog", "dir.d/prog.KIT"},  // a dot of the directory is no extension
    {{"sub/.hex"}, "sub/.hex", "sub/.hex.KIT"},        // nor is a leading dot
    {{"prog.hex"}, "prog.hex", "prog.KIT"},
    {{"PROG.HEX"}, "PROG.HEX", "PROG.KIT"},
    {{"prog."}, "prog.", "prog.KIT"},
    {{"-o", "out.txt", "prog.hex"}, "prog.hex", "out.txt"},
    {{"prog.hex", "-o", "sub/k"}, "prog.hex", "sub/k"},  // -o after FILE, the KIT file elsewhere
    {{"--output", "x.y.z", "sub/ab"}, "sub/ab", "x.y.z"},
    {{"-o", "-", "prog.hex"}, "prog.hex", nullptr},
};

TEST_F(CommandLineHere, KitNameOfEachFileAndOfDashO) {
  for (const KitNameCase& row : KitNameCases) {
    if (HostHasWindowsNames && std::string_view(row.hexFile).ends_with('.')) continue;  // dropped there
    SCOPED_TRACE(::testing::PrintToString(row.arguments));
    // The rows share one directory, so the last row's files must go first, or its KIT file would
    // turn up in this row's FilesHere. The loop removes sub and dir.d too, which is why they are
    // made again for each row.
    for (const auto& entry : std::filesystem::directory_iterator(".")) std::filesystem::remove_all(entry);
    std::filesystem::create_directories("sub");
    std::filesystem::create_directories("dir.d");
    WriteTestFile(row.hexFile, WorkedExampleHex());
    const CommandOutcome outcome = RunHex2kit(row.arguments);
    EXPECT_EQ(outcome.status, 0) << outcome.err;
    EXPECT_EQ(outcome.err, "");
    // The HEX file has to survive the run, and a KIT file is added to the set only when the row
    // names one. Comparing whole sets also catches a temporary file left behind or a KIT file
    // under a second name.
    std::set<std::string> expectedFiles = {row.hexFile};
    if (row.kitFile == nullptr) {
      EXPECT_EQ(outcome.out, WorkedExampleKit()) << "standard output carries the KIT text alone";
    } else {
      EXPECT_EQ(outcome.out, "OUTPUT IS IN THE FILE " + std::string(row.kitFile) + "\n");
      EXPECT_EQ(ReadTestFileIfAny(row.kitFile), WorkedExampleKit());
      expectedFiles.insert(row.kitFile);
    }
    EXPECT_EQ(FilesHere(), expectedFiles) << "the one file written";
  }
}

// The two names differ as text but lead to one file, so a comparison of the strings alone would
// let the KIT text overwrite its own source. Reading prog.hex afterwards shows it was neither
// emptied nor replaced.
TEST_F(CommandLineHere, DashOIsRefusedForTheHexFileItself) {
  WriteTestFile("prog.hex", WorkedExampleHex());
  const CommandOutcome outcome = RunHex2kit({"-o", "./prog.hex", "prog.hex"});
  EXPECT_EQ(outcome.status, 1);
  EXPECT_NE(outcome.err.find("own KIT file"), std::string::npos) << outcome.err;
  EXPECT_EQ(ReadTestFileIfAny("prog.hex"), WorkedExampleHex());
}

// Without the -- this name would be taken for an option, since it starts with a dash.
TEST_F(CommandLineHere, DoubleDashEndsTheOptions) {
  WriteTestFile("-x.HEX", WorkedExampleHex());
  const CommandOutcome outcome = RunHex2kit({"--", "-x.HEX"});
  EXPECT_EQ(outcome.status, 0) << outcome.err;
  EXPECT_EQ(ReadTestFileIfAny("-x.KIT"), WorkedExampleKit());
}

// What stands at the HEX name and at the KIT name before a failing run.
enum class Entry { Nothing, File, ReadOnlyFile, Directory };

// A row without a kitName has to carry Entry::Nothing as its kitEntry, because the count of files
// expected after the run is worked out from the entries and not from the names. hexBytes may be
// null only where hexEntry is no file.
struct Failure {
  const char* what;
  const char* hexName;  // as given on the command line, in the scratch directory
  Entry hexEntry;
  const char* hexBytes;  // the HEX file's bytes when it is a file
  const char* kitName;   // where an older KIT file (or a directory) is put first; nullptr: nothing
  Entry kitEntry;
  const char* message;         // "KIT" in it stands for the path of the KIT file
  const char* line = nullptr;  // the line the checks name for a stop they explain
};

// Longer than any one name the file system takes.
const std::string NameTooLong = std::string(300, 'L') + ".HEX";

const Failure Failures[] = {
    {"short line", "T.HEX", Entry::File, ":0300000002000CEF\r\n:1\r\n", "T.KIT", Entry::File,
     "Illegal function call (line of 2 characters is too short to be a record)", "2"},
    {"negative length", "T.HEX", Entry::File, ":0300000002000CEF\r\n:  000000\r\n", "T.KIT", Entry::File,
     "Illegal function call (line of 9 characters is too short to be a record)", "2"},
    {"missing file", "NONE.HEX", Entry::Nothing, nullptr, "NONE.KIT", Entry::File, "File not found"},
    {"missing directory", "nodir/T.HEX", Entry::Nothing, nullptr, nullptr, Entry::Nothing, "Path not found"},
    {"directory as the HEX file", "D.HEX", Entry::Directory, nullptr, nullptr, Entry::Nothing,
     "Path/File access error (is a directory)"},
    {"read-only KIT file is not replaced", "T.HEX", Entry::File, ":01000000AA55\r\n", "T.KIT",
     Entry::ReadOnlyFile, "Path/File access error (KIT: permission denied)"},
    {"KIT name taken by a directory", "T.HEX", Entry::File, ":01000000AA55\r\n", "T.KIT", Entry::Directory,
     "Path/File access error (KIT: is a directory)"},
    {"name too long", NameTooLong.c_str(), Entry::Nothing, nullptr, nullptr, Entry::Nothing, "Bad file name"},
};
// Windows reports a name longer than its file system takes as missing.
constexpr std::string_view PosixOnlyFailure = "name too long";

// Nothing makes no file and never looks at `bytes`, so null is fine there, as for a directory. A
// read-only file is written first and loses its write permission afterwards; the other way round
// the writing itself could be refused.
void Make(const std::string& path, Entry entry, const char* bytes) {
  if (entry == Entry::Directory) std::filesystem::create_directory(path);
  if (entry == Entry::File || entry == Entry::ReadOnlyFile) WriteTestFile(path, bytes);
  if (entry == Entry::ReadOnlyFile) chmod(path.c_str(), 0444);
}

// Whether what was made at `path` is still there as it was.
bool Unchanged(const std::string& path, Entry entry, const char* bytes) {
  // A directory is only asked whether it is still one. For a file, a missing one reads as an empty
  // optional, which equals no string, so a deleted file counts as changed.
  if (entry == Entry::Directory) return std::filesystem::is_directory(path);
  if (entry == Entry::Nothing) return !std::filesystem::exists(path);
  return ReadTestFileIfAny(path) == std::string(bytes);
}

TEST_F(CommandLine, EachFailureGivesItsMessageAndNoKitFile) {
  for (const Failure& failure : Failures) {
    // `what` is a plain pointer, but against a string_view the comparison is of the text and not
    // of the addresses.
    if (HostHasWindowsNames && failure.what == PosixOnlyFailure) continue;
    // A directory for each row, not the fixture's: the count of entries at the end of the loop
    // then belongs to this row alone.
    ScratchDirectory place;
    const std::string hexPath = place / failure.hexName;
    Make(hexPath, failure.hexEntry, failure.hexBytes);
    if (failure.kitName != nullptr) Make(place / failure.kitName, failure.kitEntry, OlderKit.c_str());
    const CommandOutcome outcome = RunHex2kit({hexPath});
    EXPECT_EQ(outcome.status, 1) << failure.what;
    EXPECT_EQ(outcome.out, "") << failure.what;
    const std::string where = failure.line != nullptr ? hexPath + ":" + failure.line : hexPath;
    std::string message = failure.message;
    // The search includes the colon but three characters are replaced, so the colon stays: "(KIT:
    // is a directory)" becomes the path of T.KIT followed by ": is a directory)". Messages without
    // "KIT:" are left as they are.
    if (const std::size_t kit = message.find("KIT:"); kit != std::string::npos)
      message.replace(kit, 3, place / failure.kitName);
    // The whole of standard error is compared. The rows that fail on the KIT name have no end
    // record in their HEX text, and still no warning of it is expected beside the failure.
    EXPECT_EQ(outcome.err, "hex2kit: " + where + ": " + message + "\n") << failure.what;
    if (failure.kitName != nullptr) {
      EXPECT_TRUE(Unchanged(place / failure.kitName, failure.kitEntry, OlderKit.c_str())) << failure.what;
    }
    std::size_t entries = 0;
    for (const auto& entry : std::filesystem::directory_iterator(place.path()))
      entries += entry.exists() ? 1U : 0U;
    const auto made = [](Entry entry) { return entry == Entry::Nothing ? 0U : 1U; };
    // Each thing made before the run counts one, and the run may add nothing. For "short line"
    // that is 1 + 1 = 2; for "missing file", 0 + 1 = 1, the older KIT file.
    EXPECT_EQ(entries, made(failure.hexEntry) + made(failure.kitEntry))
        << failure.what << ": something was left behind";
  }
}

// The name rule puts .KIT in place of .KIT, so the output would be the input itself. The file
// holds HEX text here, so it is the name and not the content that has it refused.
TEST_F(CommandLine, KitFileGivenAsInputIsNotOverwritten) {
  WriteTestFile(Path("T.KIT"), WorkedExampleHex());
  const CommandOutcome outcome = RunHex2kit({Path("T.KIT")});
  EXPECT_EQ(outcome.status, 1);
  EXPECT_NE(outcome.err.find("own KIT file"), std::string::npos) << outcome.err;
  EXPECT_EQ(ReadTestFileIfAny(Path("T.KIT")), WorkedExampleHex());
}

// B.HEX is never made. One failure is enough for status 1, yet the files after it are still
// converted, and standard error follows the order of the arguments: B's failure, then C's warning.
TEST_F(CommandLine, OneBadFileAmongSeveral) {
  WriteTestFile(Path("A.HEX"), WorkedExampleHex());
  WriteTestFile(Path("C.HEX"), ":01000000AA55\r\n");
  const CommandOutcome outcome = RunHex2kit({Path("A.HEX"), Path("B.HEX"), Path("C.HEX")});
  EXPECT_EQ(outcome.status, 1);
  EXPECT_EQ(outcome.out,
            "OUTPUT IS IN THE FILE " + Path("A.KIT") + "\nOUTPUT IS IN THE FILE " + Path("C.KIT") + "\n");
  EXPECT_EQ(outcome.err, "hex2kit: " + Path("B.HEX") + ": File not found\n" + Path("C.HEX") +
                             ":1: warning: no end record (:00000001FF)\n")
      << "the checks warn of C.HEX and still convert it";
  EXPECT_EQ(ReadTestFileIfAny(Path("A.KIT")), WorkedExampleKit());
  // The one record holds the single byte AA for address 0000, so this is the whole KIT text of
  // C.HEX, written in spite of the warning.
  EXPECT_EQ(ReadTestFileIfAny(Path("C.KIT")), "$\r\n0000: AA$");
}

TEST_F(CommandLine, BreakStopsTheRunAndLeavesNoKitFile) {
  WriteTestFile(Path("A.HEX"), WorkedExampleHex());
  WriteTestFile(Path("A.KIT"), OlderKit);
  WriteTestFile(Path("B.HEX"), WorkedExampleHex());
  // The request is already there when the run starts, so it is met at the first file. The run ends
  // there: A.HEX alone is reported and B.HEX is not tried.
  RequestBreak();  // as SIGINT during the run
  const CommandOutcome outcome = RunHex2kit({Path("A.HEX"), Path("B.HEX")});
  TakeBreakRequest();  // none left for the next test
  EXPECT_EQ(outcome.status, 1);
  EXPECT_EQ(outcome.out, "");
  EXPECT_EQ(outcome.err, "hex2kit: " + Path("A.HEX") + ": interrupted\n");
  EXPECT_EQ(ReadTestFileIfAny(Path("A.KIT")), OlderKit);
  EXPECT_FALSE(std::filesystem::exists(Path("B.KIT")));
  // A default directory_iterator is the end, so the distance is the number of entries: A.HEX,
  // A.KIT and B.HEX. A fourth would be a temporary file left behind.
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(directory.path()), {}), 3);
}

// Two FILEs whose KIT names are one file: the first is converted, the
// second refused, naming the first; the files after them go on.
TEST_F(CommandLine, SecondFileOfOneKitFileIsRefused) {
  WriteTestFile(Path("count.hex"), WorkedExampleHex());
  // Other bytes than count.hex has, so the content of count.KIT tells which of the two was
  // converted.
  WriteTestFile(Path("count.ihx"), ":01000000AA55\r\n:00000001FF\r\n");
  WriteTestFile(Path("other.hex"), WorkedExampleHex());
  const CommandOutcome outcome = RunHex2kit({Path("count.hex"), Path("count.ihx"), Path("other.hex")});
  EXPECT_EQ(outcome.status, 1);
  EXPECT_EQ(outcome.err, "hex2kit: " + Path("count.ihx") + ": not converted: its KIT file " +
                             Path("count.KIT") + " is that of " + Path("count.hex") + "\n");
  EXPECT_EQ(ReadTestFileIfAny(Path("count.KIT")), WorkedExampleKit());
  EXPECT_EQ(ReadTestFileIfAny(Path("other.KIT")), WorkedExampleKit());
}

// An existing KIT file whose name differs only in case (the one the screen
// run wrote) is the one replaced; no second KIT file appears beside it.
TEST_F(CommandLine, KitFileInAnotherCaseIsTheOneReplaced) {
  WriteTestFile(Path("count.hex"), WorkedExampleHex());
  WriteTestFile(Path("COUNT.KIT"), OlderKit);
  const CommandOutcome outcome = RunHex2kit({Path("count.hex")});
  EXPECT_EQ(outcome.status, 0) << outcome.err;
  // The message gives the name of the file that was written, COUNT.KIT, and not count.KIT, which
  // the name rule alone would make.
  EXPECT_EQ(outcome.out, "OUTPUT IS IN THE FILE " + Path("COUNT.KIT") + "\n");
  EXPECT_EQ(ReadTestFileIfAny(Path("COUNT.KIT")), WorkedExampleKit());
  // The two are count.hex and COUNT.KIT. The count is needed because the checks above would also
  // pass with a count.KIT beside them.
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(directory.path()), {}), 2);
}

// Case twins keep a KIT file each: count.hex beside COUNT.HEX never takes
// COUNT.HEX's COUNT.KIT.
TEST_F(CommandLine, CaseTwinsKeepTheirOwnKitFiles) {
  if (HostHasWindowsNames) GTEST_SKIP() << NoCaseTwinsHere;
  WriteTestFile(Path("count.hex"), WorkedExampleHex());
  // This file alone makes the difference to the test before: with COUNT.HEX there, COUNT.KIT is
  // taken to be its own, and count.hex gets a new count.KIT.
  WriteTestFile(Path("COUNT.HEX"), WorkedExampleHex());
  WriteTestFile(Path("COUNT.KIT"), OlderKit);
  EXPECT_EQ(RunHex2kit({Path("count.hex")}).status, 0);
  EXPECT_EQ(ReadTestFileIfAny(Path("count.KIT")), WorkedExampleKit());
  EXPECT_EQ(ReadTestFileIfAny(Path("COUNT.KIT")), OlderKit);
}

// A name from outside never reaches the terminal with its control
// characters: an escape sequence in a FILE's name is shown, not obeyed.
TEST_F(CommandLine, ControlCharactersOfANameAreShownVisibly) {
  if (HostHasWindowsNames) GTEST_SKIP() << "Windows names hold no control characters";
  // A control character is shown as ^ and the character 40h away: 1Bh gives ^[, 07h gives ^G and
  // 7Fh gives ^?. The bytes C2 9B are one C1 control in UTF-8 and come out as \x9B. No such file
  // is made, so the name is seen in the failure message.
  const std::string name = Path("\x1b]0;PWNED\x07 t\x7f\xc2\x9b.hex");
  const CommandOutcome outcome = RunHex2kit({name});
  EXPECT_EQ(outcome.status, 1);
  EXPECT_EQ(outcome.err, "hex2kit: " + Path("^[]0;PWNED^G t^?\\x9B.hex") + ": File not found\n");
}

TEST(VisibleText, ShowsControlsAndKeepsTheRest) {
  // The line feed is the control that stays, so text of several lines keeps its form; tab and
  // carriage return are shown.
  EXPECT_EQ(VisibleText("line\n\tend\r"), "line\n^Iend^M");
  EXPECT_EQ(VisibleText("caf\xc3\xa9 \xe2\x82\xac \xc4\x80"), "caf\xc3\xa9 \xe2\x82\xac \xc4\x80")
      << "UTF-8 letters stay, also one whose second byte lies in 80h-9Fh";
  // The literal is split because a hex escape takes in every hex digit that follows: in one piece,
  // the 1 would become part of the escape.
  EXPECT_EQ(VisibleText("\x9b"
                        "1m \xe9"),
            "\\x9B1m \xe9")
      << "a raw C1 byte is shown, another raw byte stays";
  // The length is given because a string_view made from the literal alone would end at the zero
  // byte.
  EXPECT_EQ(VisibleText(std::string_view("a\0b", 3)), "a^@b");
}

struct Usage {
  std::vector<std::string> arguments;
  int status;
  const char* outStart;  // what standard output begins with
  const char* errPart;   // what standard error holds
};

// Help wins over whatever else is given: A.HEX does not exist and --baud has nothing to act on,
// yet both rows end with status 0. The first row, with no arguments, asks for the screen and is
// refused as there is no terminal.
const Usage Usages[] = {
    {{}, 2, "", "hex2kit: the screen needs a terminal; give a FILE to convert, or see hex2kit --help\n"},
    {{"--help"}, 0, "Usage: hex2kit", ""},
    {{"-h"}, 0, "Usage: hex2kit", ""},
    {{"-h", "A.HEX"}, 0, "Usage: hex2kit", ""},
    {{"--baud", "4800", "--help"}, 0, "Usage: hex2kit", ""},
    {{"--version"}, 0, "hex2kit " HEX2KIT_VERSION "\n", ""},
};

TEST_F(CommandLine, HelpAndVersion) {
  // The checks below are EXPECTs, which go on after a failure, so the reset at the end of the test
  // is reached. An ASSERT in the loop would leave the console redirected for later tests.
  SetConsoleRedirected(true);  // as a script runs it: no screen to fall back on
  for (const Usage& usage : Usages) {
    const CommandOutcome outcome = RunHex2kit(usage.arguments);
    const std::string what = usage.arguments.empty() ? "no arguments" : usage.arguments[0];
    EXPECT_EQ(outcome.status, usage.status) << what;
    EXPECT_EQ(outcome.out.substr(0, std::string_view(usage.outStart).size()), usage.outStart) << what;
    // Any text begins with an empty string and contains one, so the checks by part prove nothing
    // for a stream meant to stay silent. An empty expectation is therefore compared whole.
    if (usage.outStart[0] == '\0') {
      EXPECT_EQ(outcome.out, "") << what;
    }
    if (usage.errPart[0] == '\0') {
      EXPECT_EQ(outcome.err, "") << what;
    }
    EXPECT_NE(outcome.err.find(usage.errPart), std::string::npos) << what << ": " << outcome.err;
  }
  SetConsoleRedirected(false);
}

// The usage as --help prints it, before any manual text, fits the smallest
// terminal the screen runs on.
TEST_F(CommandLine, HelpFitsSeventyNineColumns) {
  const std::string out = RunHex2kit({"--help"}).out;
  // The usage ends at the first blank line. If there is none, find gives npos and substr takes the
  // whole text.
  const std::string usage = out.substr(0, out.find("\n\n"));
  std::size_t start = 0;
  for (std::size_t end; (end = usage.find('\n', start)) != std::string::npos; start = end + 1)
    EXPECT_LE(end - start, 79U) << usage.substr(start, end - start);
}

// Whether `name` stands in `text` as a whole option name, not the start
// of a longer one (--kit in --kits).
bool NamesOption(const std::string& text, std::string_view name) {
  // A hit inside a longer name does not end the search, which goes on one character further. In
  // "--kits --kit" the hit at 0 is followed by an s and passed over; the one at 7 ends the text
  // and counts.
  for (std::size_t at = text.find(name); at != std::string::npos; at = text.find(name, at + 1)) {
    const std::size_t after = at + name.size();
    // A dash continues a name as a letter does, so --char is not found in --char-delay. The cast
    // is needed because isalnum is undefined for a negative char, which a byte above 7Fh can be.
    if (after == text.size() ||
        (text[after] != '-' && !std::isalnum(static_cast<unsigned char>(text[after]))))
      return true;
  }
  return false;
}

// Every option of the table is told of in --help, by one of its names.
TEST_F(CommandLine, HelpNamesEveryOption) {
  const std::string out = RunHex2kit({"--help"}).out;
  // An option may have no short name, and that case is tested first: an empty name is found at
  // every position, so the first space in the help would pass for it.
  for (const OptionRule& rule : OptionTable())
    EXPECT_TRUE(NamesOption(out, rule.longName) ||
                (!rule.shortName.empty() && NamesOption(out, rule.shortName)))
        << rule.longName;
}

struct UsageProblem {
  std::vector<std::string> arguments;
  const char* problem;  // what follows "hex2kit: "
};

// Each is refused with status 2 before any work, in two lines: the problem,
// and where to read more.
const UsageProblem UsageProblems[] = {
    {{"-o", "K.KIT", "A.HEX", "B.HEX"}, "-o names the KIT file of a single FILE"},
    {{"-o"}, "-o needs a value"},
    {{"-o", "", "A.HEX"}, "-o needs a value"},
    {{"-o", "K.KIT"}, "no FILE given"},
    {{"--bogus"}, "unknown option --bogus"},
    {{"-x", "A.HEX"}, "unknown option -x"},
    {{"--"}, "no FILE given"},
    {{"-", "A.HEX"}, "- reads standard input and stands alone"},
    {{"--check"}, "--check needs a FILE"},
    // Options that would do nothing where they stand.
    {{"--baud", "4800", "A.HEX"},
     "--baud does nothing without --send or --terminal or --receive or --verify"},
    {{"A.HEX", "--frame", "7E1"},
     "--frame does nothing without --send or --terminal or --receive or --verify"},
    {{"--flow", "xon", "-o", "-", "A.HEX"},
     "--flow does nothing without --send or --terminal or --receive or --verify"},
    {{"--char-delay", "2", "A.HEX"},
     "--char-delay does nothing without --send or --terminal or --receive or --verify"},
    {{"--line-delay", "20", "-"}, "--line-delay does nothing without --send or --terminal"},
    {{"--check", "--baud", "4800", "A.HEX"}, "--baud does nothing with --check"},
    {{"--check", "-o", "K.KIT", "A.HEX"}, "-o does nothing with --check"},
    {{"-c", "--strict", "A.HEX"}, "--strict does nothing with -c"},
    {{"--range", "0-1", "A.HEX"}, "--range does nothing without --receive"},
    {{"--dump", "D", "A.HEX"}, "--dump does nothing without --send or --receive or --verify"},
    {{"--verify", "--check", "A.HEX"}, "--verify does nothing with --check"},
    {{"--to-hex", "--strict", "K.KIT"}, "--strict does nothing with --to-hex"},
    {{"--to-hex", "K.KIT", "L.KIT"}, "--to-hex takes one FILE.KIT"},
    {{"--receive", "P", "O.HEX", "--range", "9-8"},
     "--range needs START-END in hex, START not above END, as 8000-80FF"},
    {{"--receive", "P", "O.HEX", "--idle", "0"}, "--idle needs a number of milliseconds, 1 to 600000"},
    {{"--receive", "O.HEX"}, "--receive needs a PORT"},
    {{"--verify", "P", "A.HEX", "B.HEX"}, "--verify takes [PORT] and one FILE"},
    {{"--send", "P", "--verify"}, "--verify after --send needs a FILE"},
    // Two modes name each other.
    {{"--send", "P", "--check", "A.HEX"}, "--check cannot be combined with --send"},
    {{"-c", "--send", "P", "A.HEX"}, "--send cannot be combined with -c"},
    {{"--receive", "--to-hex", "K.KIT"}, "--to-hex cannot be combined with --receive"},
    // A terminal session's options.
    {{"--terminal"}, "--terminal needs a PORT (or a kit profile with a port)"},
    {{"--terminal", "P1", "P2"}, "--terminal takes one PORT"},
    {{"--terminal", "--enter", "cr-lf", "P"}, "--enter takes cr, lf or crlf, not cr-lf"},
    {{"--log", "K.LOG", "A.HEX"}, "--log does nothing without --send or --terminal"},
    {{"--send", "P", "--raw", "A.HEX"}, "--enter, --log and --raw do nothing without --terminal"},
    {{"--send", "P", "--terminal"}, "--terminal after --send needs a FILE to send"},
    {{"--terminal", "-c", "A.HEX"}, "--terminal does nothing with -c"},
    // The line's texts, read before anything is converted.
    {{"--send", "P", "--flow", "xoff", "A.HEX"}, "--flow needs none, xon or rts, not xoff"},
    {{"--send", "P", "--baud", "fast", "A.HEX"}, "--baud needs a rate such as 9600, not fast"},
};

TEST_F(CommandLine, UsageErrorsNameTheProblemAndTheHelp) {
  SetConsoleRedirected(true);
  // None of the files named in the rows is made. A run that got as far as opening one would end
  // with status 1, so status 2 shows that the arguments alone were judged.
  for (const UsageProblem& usage : UsageProblems) {
    const CommandOutcome outcome = RunHex2kit(usage.arguments);
    // Many rows begin with the same option, so the second argument is added to tell them apart in
    // a failure. The first is read unchecked: a row must hold at least one.
    const std::string what =
        usage.arguments[0] + (usage.arguments.size() > 1 ? " " + usage.arguments[1] : "");
    EXPECT_EQ(outcome.status, 2) << what;
    EXPECT_EQ(outcome.out, "") << what;
    EXPECT_EQ(outcome.err, "hex2kit: " + std::string(usage.problem) + "\nTry 'hex2kit --help'.\n") << what;
  }
  SetConsoleRedirected(false);
}

// A rate no port takes is refused as the value it is, before the
// conversion: no KIT file.
TEST_F(CommandLine, RateRefusedBeforeAnyWork) {
  // The HEX file is there and good, so a conversion would have succeeded: a missing PROG.KIT shows
  // that none was begun. The port does not exist either, and still it is the rate that is
  // reported.
  WriteTestFile(Path("PROG.HEX"), WorkedExampleHex());
  const CommandOutcome outcome = RunHex2kit({"--send", Path("nowhere"), "--baud", "12345", Path("PROG.HEX")});
  EXPECT_EQ(outcome.status, 2);
  EXPECT_EQ(outcome.out, "");
  EXPECT_EQ(outcome.err,
            "hex2kit: --baud needs one of the rates 300, 600, 1200, 1800, 2400, 4800, 9600, 19200, 38400, "
            "57600 and 115200, not 12345\nTry 'hex2kit --help'.\n");
  EXPECT_FALSE(std::filesystem::exists(Path("PROG.KIT")));
}

// hex2kit - with standard input and output on files.
CommandOutcome RunOnStandardStreams(const ScratchDirectory& place, std::string_view hexBytes,
                                    std::vector<std::string> arguments = {"-"}) {
  // The names "in" and "out" in `place` are taken by this function; a test that uses them for its
  // own files would lose them.
  WriteTestFile(place / "in", hexBytes);
  const int input = open((place / "in").c_str(), O_RDONLY);
  const int output = open((place / "out").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  // Text still in stdout's buffer has to leave before the descriptor is changed, or it would end
  // up in the file and be taken for the run's output.
  std::fflush(stdout);
  // The copies keep the real streams open while dup2 puts the two files in their place; without
  // them there would be no way back.
  const int savedInput = dup(STDIN_FILENO);
  const int savedOutput = dup(STDOUT_FILENO);
  dup2(input, STDIN_FILENO);
  dup2(output, STDOUT_FILENO);
  arguments.insert(arguments.begin(), "hex2kit");
  std::vector<char*> argv;
  // The pointers are taken after "hex2kit" is put in front, since an insert moves the strings. The
  // null that ends argv is not counted in the size passed on.
  for (std::string& argument : arguments) argv.push_back(argument.data());
  argv.push_back(nullptr);
  CommandOutcome outcome;
  testing::internal::CaptureStderr();
  outcome.status = RunCommandLine(static_cast<int>(arguments.size()), argv.data());
  outcome.err = testing::internal::GetCapturedStderr();
  // Flushed while the descriptor still leads to the file: after the dup2 below, what the run left
  // in the buffer would go to the real standard output and be missing from `outcome.out`.
  std::fflush(stdout);
  dup2(savedInput, STDIN_FILENO);
  dup2(savedOutput, STDOUT_FILENO);
  // Each standard descriptor is a duplicate of its own by now, so closing these four leaves the
  // process's streams open.
  for (int fd : {input, output, savedInput, savedOutput}) close(fd);
  // The run read to the end of the file, and stdin remembers that even after its descriptor is
  // changed back. A later read in this process could end at once without this.
  std::clearerr(stdin);
  outcome.out = ReadTestFileIfAny(place / "out").value_or("");
  return outcome;
}

TEST_F(CommandLine, DashConvertsStandardInputToStandardOutput) {
  const CommandOutcome outcome = RunOnStandardStreams(directory, WorkedExampleHex());
  EXPECT_EQ(outcome.status, 0);
  EXPECT_EQ(outcome.out, WorkedExampleKit()) << "nothing else goes to standard output";
  EXPECT_EQ(outcome.err, "");
}

TEST_F(CommandLine, DashFailureIsReportedOnStandardError) {
  const CommandOutcome outcome = RunOnStandardStreams(directory, ":0300000002000CEF\r\n:1\r\n");
  EXPECT_EQ(outcome.status, 1);
  // Standard input has no file name, so the dash stands in its place, with the line number after
  // it as for a file.
  EXPECT_EQ(outcome.err,
            "hex2kit: -:2: Illegal function call (line of 2 characters is too short to be a record)\n");
}

TEST_F(CommandLine, DashWithDashOWritesTheNamedKitFile) {
  const CommandOutcome outcome =
      RunOnStandardStreams(directory, WorkedExampleHex(), {"-", "-o", Path("k.KIT")});
  EXPECT_EQ(outcome.status, 0) << outcome.err;
  // With the KIT text in a named file, standard output is free for the usual line, which the plain
  // - run must leave out.
  EXPECT_EQ(outcome.out, "OUTPUT IS IN THE FILE " + Path("k.KIT") + "\n");
  EXPECT_EQ(ReadTestFileIfAny(Path("k.KIT")), WorkedExampleKit());
}

}  // namespace
