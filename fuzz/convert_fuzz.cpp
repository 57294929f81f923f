// Arbitrary bytes as a HEX file, through the record loop, its echo on the
// test console and the end steps. A stop of the run is an answer; a crash,
// a sanitizer report or a KIT file not framed by "$" is a fault.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "fuzz_conversion.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  // The first byte chooses the echo; the rest is the HEX file.
  WriteFuzzHexFile(std::string_view(reinterpret_cast<const char*>(data + 1), size - 1));
  if (!ConvertFuzzHexFile(data[0] & 1)) return 0;
  const std::string kit = ReadFuzzKitFile();
  if (kit.size() < 2 || kit.front() != '$' || kit.back() != '$') std::abort();
  return 0;
}
