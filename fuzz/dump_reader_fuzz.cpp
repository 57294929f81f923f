// Arbitrary bytes as a kit's answer to a dump command. A fault is a crash,
// a sanitizer report, a hang, a line kept past its bound, more bytes read
// than the text can hold, a different result when the same bytes come in
// other pieces, or memory that does not come back the same from the Intel
// HEX file written of it.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "console/system.h"
#include "fuzz_conversion.h"
#include "receive/dump_reader.h"
#include "receive/hex_writer.h"

namespace {

void Require(bool condition) {
  if (!condition) std::abort();
}

bool SameImage(const MemoryImage& first, const MemoryImage& second) {
  if (first.byteCount != second.byteCount || first.pages.size() != second.pages.size()) return false;
  for (const auto& [number, page] : first.pages) {
    const auto found = second.pages.find(number);
    if (found == second.pages.end() || found->second.present != page.present) return false;
    for (std::uint32_t offset = 0; offset < ImagePageSize; ++offset)
      if (page.present.test(offset) && page.bytes[offset] != found->second.bytes[offset]) return false;
  }
  return true;
}

// The bytes in pieces of 1 to `largest` bytes; what the reader leaves of a
// piece is never given to it again.
void ReadInPieces(DumpReader& reader, std::string_view text, std::size_t largest) {
  std::size_t piece = 1;
  while (!text.empty()) {
    const std::string_view next = text.substr(0, piece);
    const std::size_t used = ReadDumpBytes(reader, next);
    Require(used <= next.size() && reader.line.size() <= DumpLineKept);
    Require(used == next.size() || reader.state != DumpState::Reading);
    if (used < next.size()) break;
    text.remove_prefix(next.size());
    piece = piece % largest + 1;
  }
  FinishDump(reader);
}

bool SameOutcome(const DumpReader& first, const DumpReader& second) {
  return first.state == second.state && first.dataLines == second.dataLines &&
         first.otherLines == second.otherLines && first.failedLine == second.failedLine &&
         first.problem == second.problem && first.wrapLine == second.wrapLine &&
         first.memory.conflictCount == second.memory.conflictCount &&
         SameImage(first.memory.image, second.memory.image);
}

// The memory written as Intel HEX and read back as a dump.
void RequireSameAfterWriting(const MemoryImage& image) {
  OpenForWriting(KitChannel, FuzzScratchFiles().kit);
  WriteIntelHex(image, KitChannel);
  CloseAllFiles();
  DumpReader again;
  const std::string hex = ReadFuzzKitFile();
  Require(ReadDumpBytes(again, hex) == hex.size() - 2);  // the end record's line end is left
  Require(again.state == DumpState::EndRecord && again.otherLines == 0 &&
          SameImage(image, again.memory.image));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  // The first byte chooses the pieces; the rest is what the kit sent.
  const std::string_view text(reinterpret_cast<const char*>(data + 1), size - 1);
  DumpReader whole;
  ReadDumpBytes(whole, text);
  FinishDump(whole);
  Require(whole.memory.image.byteCount <= text.size() / 2);
  DumpReader pieces;
  ReadInPieces(pieces, text, data[0] % 64 + 1);
  Require(SameOutcome(whole, pieces));
  if (whole.state != DumpState::Failed) {
    ResetTestConsole();
    SetFileNaming(FileNaming::Host);
    RequireSameAfterWriting(whole.memory.image);
  }
  return 0;
}
