// Arbitrary bytes as a HEX file, through the record loop, its echo on the
// test console and the end steps. A stop of the run is an answer; a crash,
// a sanitizer report, a KIT file not framed by "$", or a KIT file (or a
// stop) other than the model of the conversion gives, is a fault.
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <string>
#include <string_view>

#include "fuzz_conversion.h"
#include "kit_model.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  // The first byte chooses the echo; the rest is the HEX file.
  const std::string_view hex(reinterpret_cast<const char*>(data + 1), size - 1);
  WriteFuzzHexFile(hex);
  const std::optional<std::string> model = kit_model::Kit(hex);
  if (!ConvertFuzzHexFile(data[0] & 1)) {
    if (model) std::abort();
    return 0;
  }
  const std::string kit = ReadFuzzKitFile();
  if (kit.size() < 2 || kit.front() != '$' || kit.back() != '$') std::abort();
  if (!model || kit != *model) std::abort();
  return 0;
}
