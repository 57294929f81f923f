// Arbitrary bytes as a HEX file, through the record loop, its echo on the
// test console and the end steps. A stop of the run is an answer; a crash,
// a sanitizer report or a KIT file not framed by "$" is a fault.
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "console/system.h"
#include "convert/conversion_run.h"
#include "state/program_state.h"
#include "test_console.h"

namespace {

struct FuzzFiles {
  std::string hex;
  std::string kit;
};

const FuzzFiles& Files() {
  static const FuzzFiles files = [] {
    std::string pattern = (std::filesystem::temp_directory_path() / "hex2kit-fuzz-XXXXXX").string();
    if (mkdtemp(pattern.data()) == nullptr) std::abort();
    return FuzzFiles{pattern + "/F.HEX", pattern + "/F.KIT"};
  }();
  return files;
}

void WriteHexFile(const std::uint8_t* data, std::size_t size) {
  std::ofstream(Files().hex, std::ios::binary)
      .write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
}

std::string ReadKitFile() {
  std::ifstream file(Files().kit, std::ios::binary);
  return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

// Returns whether the run reached its normal end.
bool ConvertWithEcho(int echoOn) {
  ResetTestConsole();
  ResetProgramState();
  SetFileNaming(FileNaming::Host);
  Program.LineEnd = "\r\n";
  Program.KitFileName = "F.KIT";
  try {
    OpenForReading(HexChannel, Files().hex);
    OpenForWriting(KitChannel, Files().kit);
    Program.PendingText = "$ ";
    Program.EchoOn = echoOn;
    ConvertRecords();
    FinishConversion();
    return true;
  } catch (const RunTimeError&) {
    AbandonAllFiles();
    return false;
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  // The first byte chooses the echo; the rest is the HEX file.
  WriteHexFile(data + 1, size - 1);
  std::filesystem::remove(Files().kit);
  if (!ConvertWithEcho(data[0] & 1)) return 0;
  const std::string kit = ReadKitFile();
  if (kit.size() < 2 || kit.front() != '$' || kit.back() != '$') std::abort();
  return 0;
}
