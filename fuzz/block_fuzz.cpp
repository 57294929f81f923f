// Arbitrary bytes as a HEX file, converted on the command line twice: line
// by line, and in blocks of a few bytes on worker threads. A crash, a
// sanitizer report, or any difference in the exit status, the messages or
// the KIT bytes is a fault.
#include <fcntl.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "convert/blocks/block_loop.h"
#include "driver/command_line.h"
#include "fuzz_conversion.h"

namespace {
struct Outcome {
  int status = 0;
  std::string messages;
  std::string kit;

  bool operator==(const Outcome&) const = default;
};

std::string ReadWhole(const std::string& path) {
  std::ifstream file(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

// hex2kit -o F.KIT F.HEX, its standard output and error in one file.
Outcome RunConversion() {
  const FuzzFiles& files = FuzzScratchFiles();
  const std::string messagesPath = files.kit + ".messages";
  std::filesystem::remove(files.kit);
  ResetTestConsole();
  std::vector<std::string> arguments = {"hex2kit", "-o", files.kit, files.hex};
  std::vector<char*> argv;
  for (std::string& argument : arguments) argv.push_back(argument.data());
  argv.push_back(nullptr);
  std::fflush(stdout);
  std::fflush(stderr);
  const int savedOut = dup(STDOUT_FILENO);
  const int savedErr = dup(STDERR_FILENO);
  const int messages = open(messagesPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
  dup2(messages, STDOUT_FILENO);
  dup2(messages, STDERR_FILENO);
  close(messages);
  Outcome outcome;
  outcome.status = RunCommandLine(static_cast<int>(arguments.size()), argv.data());
  std::fflush(stdout);
  std::fflush(stderr);
  dup2(savedOut, STDOUT_FILENO);
  dup2(savedErr, STDERR_FILENO);
  close(savedOut);
  close(savedErr);
  outcome.messages = ReadWhole(messagesPath);
  outcome.kit = ReadWhole(files.kit);
  return outcome;
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  // The first byte chooses the blocks: 1 to 64 bytes, 1 or 2 workers, 0 to
  // 3 blocks ahead; the rest is the HEX file.
  const BlockPlan plan{1U + (data[0] & 63U), 1U + (data[0] >> 6 & 1U), data[0] >> 7 & 1U ? 3U : 0U};
  WriteFuzzHexFile(std::string_view(reinterpret_cast<const char*>(data + 1), size - 1));
  const Outcome lineByLine = RunConversion();
  const ForcedBlockPlan forced(plan);
  if (!(RunConversion() == lineByLine)) std::abort();
  return 0;
}
