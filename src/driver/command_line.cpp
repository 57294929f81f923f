#include "driver/command_line.h"

#include <sys/stat.h>

#include <csignal>
#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

#include "console/stop/break_signal.h"
#include "console/system.h"
#include "convert/kit_writer.h"
#include "convert/record_loop.h"
#include "driver/program_driver.h"
#include "state/program_state.h"

namespace {
constexpr std::string_view UsageText =
    "Usage: hex2kit              the full-screen converter (needs a terminal)\n"
    "       hex2kit FILE...      convert each Intel HEX FILE into a KIT file beside it\n"
    "       hex2kit -            convert standard input, writing the KIT text to standard output\n"
    "       hex2kit --help       show this text\n"
    "       hex2kit --version    show the version\n"
    "The KIT file of FILE is FILE less its last four characters, followed by \".KIT\".\n";

void Print(std::FILE* stream, std::string_view text) {
  std::fwrite(text.data(), 1, text.size(), stream);
  std::fflush(stream);
}

struct Arguments {
  std::vector<std::string_view> files;
  std::string_view unknownOption;
  bool help = false;
  bool version = false;
};

Arguments ParseArguments(int argc, char** argv) {
  Arguments arguments;
  bool optionsEnded = false;
  for (int index = 1; index < argc; ++index) {
    const std::string_view argument = argv[index];
    if (optionsEnded || argument == "-" || !argument.starts_with('-')) {
      arguments.files.push_back(argument);
    } else if (argument == "--") {
      optionsEnded = true;
    } else if (argument == "--help") {
      arguments.help = true;
    } else if (argument == "--version") {
      arguments.version = true;
    } else if (arguments.unknownOption.empty()) {
      arguments.unknownOption = argument;
    }
  }
  return arguments;
}

// A fresh run with the echo off, as the screen run is after its questions.
void StartRun(std::string_view file) {
  ResetProgramState();
  Program.LineEnd = "\r\n";
  Program.HexFileName = file;
  Program.EchoOn = 0;
}

// The end steps of the screen run that touch the KIT file; the screen is
// not used here.
void FinishKitFile() {
  CloseKitLine("$");
  CloseAllFiles();
}

void ReportFailure(std::string_view file, std::string_view message) {
  std::string text = "hex2kit: ";
  text.append(file).append(": ").append(message).append("\n");
  Print(stderr, text);
}

// FILE.KIT would be its own KIT file: writing it would destroy the input.
bool IsSameFile(const std::string& first, const std::string& second) {
  struct stat a {};
  struct stat b {};
  if (stat(first.c_str(), &a) != 0 || stat(second.c_str(), &b) != 0) return false;
  return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

// A break requested from outside (SIGINT, SIGTERM, SIGHUP) while a file is
// converted: the command line has no screen to show "*Break*" on and no key
// to wait for, so it reports the file and stops.
struct Interrupted {};

// Opens the files of `file` ("-": the standard streams) and converts it as
// the screen run does with the echo off.
void ConvertFile(std::string_view file) {
  StartRun(file);
  if (file == "-") {
    OpenStandardInput(HexChannel);
    OpenStandardOutput(KitChannel);
    Program.PendingText = "$ ";
  } else {
    OpenFiles();
  }
  if (!ConvertRecordLines()) throw Interrupted{};
  FinishKitFile();
}

// Any stop inside gives up the files: no KIT file is left for this one.
bool ConvertGuarded(std::string_view file) {
  try {
    ConvertFile(file);
    return true;
  } catch (const RunTimeError& error) {
    AbandonAllFiles();
    ReportFailure(file, ErrorMessage(error.number));
  } catch (const Interrupted&) {
    AbandonAllFiles();
    ReportFailure(file, "interrupted");
  }
  return false;
}

bool ConvertNamedFile(std::string_view file) {
  const std::string kitName = KitFileNameOf(file);
  if (IsSameFile(std::string(file), kitName)) {
    ReportFailure(file, "would be replaced by its own KIT file " + kitName);
    return false;
  }
  if (!ConvertGuarded(file)) return false;
  Print(stdout, "OUTPUT IS IN THE FILE " + kitName + "\n");
  return true;
}

void OnBreakSignal(int) { RequestBreak(); }

// The record loop stops at the next record, so no temporary file is left
// beside a KIT file. Only for named files: a pipe being read could block
// the loop, and "-" has no file to clean up.
void CatchBreakSignals() {
  struct sigaction action {};
  action.sa_handler = OnBreakSignal;
  sigemptyset(&action.sa_mask);
  for (int signalNumber : {SIGINT, SIGTERM, SIGHUP}) sigaction(signalNumber, &action, nullptr);
}

int ConvertAll(const std::vector<std::string_view>& files) {
  SetFileNaming(FileNaming::Host);
  if (files.size() == 1 && files[0] == "-") return ConvertGuarded("-") ? 0 : 1;
  CatchBreakSignals();
  int status = 0;
  for (std::string_view file : files) {
    if (ConvertNamedFile(file)) continue;
    status = 1;
    if (BreakRequested()) break;  // the files after it are left alone
  }
  return status;
}

int UsageError(std::string_view problem) {
  Print(stderr, std::string("hex2kit: ").append(problem).append("\n"));
  Print(stderr, UsageText);
  return 2;
}

bool MixesStandardInput(const std::vector<std::string_view>& files) {
  if (files.size() < 2) return false;
  for (std::string_view file : files)
    if (file == "-") return true;
  return false;
}
}  // namespace

int RunCommandLine(int argc, char** argv) {
  if (argc <= 1) {
    Print(stderr, "hex2kit: the screen needs a terminal; give a FILE to convert, or see hex2kit --help\n");
    return 2;
  }
  const Arguments arguments = ParseArguments(argc, argv);
  if (!arguments.unknownOption.empty())
    return UsageError("unknown option " + std::string(arguments.unknownOption));
  if (arguments.help) {
    Print(stdout, UsageText);
    return 0;
  }
  if (arguments.version) {
    Print(stdout, "hex2kit " HEX2KIT_VERSION "\n");
    return 0;
  }
  if (arguments.files.empty()) return UsageError("no FILE given");
  if (MixesStandardInput(arguments.files)) return UsageError("- reads standard input and stands alone");
  return ConvertAll(arguments.files);
}
