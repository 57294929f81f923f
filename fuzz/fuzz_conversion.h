// What the fuzz targets of the conversion share: a scratch HEX and KIT file
// of their own, and one whole conversion of the HEX file on the test console.
#pragma once

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <string_view>

#include "console/system.h"
#include "convert/conversion_run.h"
#include "state/program_state.h"
#include "test_console.h"

struct FuzzFiles {
  std::string hex;
  std::string kit;
};

inline const FuzzFiles& FuzzScratchFiles() {
  static const FuzzFiles files = [] {
    std::string pattern = (std::filesystem::temp_directory_path() / "hex2kit-fuzz-XXXXXX").string();
    if (mkdtemp(pattern.data()) == nullptr) std::abort();
    return FuzzFiles{pattern + "/F.HEX", pattern + "/F.KIT"};
  }();
  return files;
}

inline void WriteFuzzHexFile(std::string_view hex) {
  std::ofstream(FuzzScratchFiles().hex, std::ios::binary)
      .write(hex.data(), static_cast<std::streamsize>(hex.size()));
}

inline std::string ReadFuzzKitFile() {
  std::ifstream file(FuzzScratchFiles().kit, std::ios::binary);
  return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

// Converts the scratch HEX file into the scratch KIT file with the echo on or
// off, from fresh program state; returns whether the run reached its normal
// end (a run-time stop is an answer, not a fault).
inline bool ConvertFuzzHexFile(int echoOn) {
  ResetTestConsole();
  ResetProgramState();
  SetFileNaming(FileNaming::Host);
  std::filesystem::remove(FuzzScratchFiles().kit);
  Program.LineEnd = "\r\n";
  Program.KitFileName = "F.KIT";
  try {
    OpenForReading(HexChannel, FuzzScratchFiles().hex);
    OpenForWriting(KitChannel, FuzzScratchFiles().kit);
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
