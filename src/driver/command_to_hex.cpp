/*
 * Converts one KIT file to Intel HEX by way of a memory image: the file is read whole into the
 * image, the image is written out, and a result line is printed if the HEX text went to a file.
 * ConvertKitToHex takes settings.files[0] unchecked, so ToHexUsageProblem must have passed first.
 */
#include "driver/command_to_hex.h"

#include <string>
#include <string_view>
#include <vector>

#include "console/hex_text.h"
#include "console/system.h"
#include "driver/helpers/file_image.h"
#include "driver/helpers/json_lines.h"
#include "driver/helpers/output.h"

std::string ToHexUsageProblem(const Settings& settings) {
  if (settings.files.size() != 1) return "--to-hex takes one FILE.KIT";
  if (settings.json && (settings.output.empty() || settings.output == "-"))
    return "--json cannot be used with HEX text on standard output; give -o HEX";
  return {};
}

namespace {

// The line that names the HEX file, or with --json {"file","hex",
// "data_bytes","ranges"}.
void PrintWritten(std::string_view file, std::string_view output, const MemoryImage& image) {
  if (!JsonLines()) {
    PrintOut("OUTPUT IS IN THE FILE " + std::string(output) + "\n");
    return;
  }
  const std::vector<AddressRange> ranges = ImageRanges(image);
  // One width serves every range, chosen by the end of the last: up to FFFF gives four digits,
  // while an end of 10000 makes a start of 8000 print as 00008000.
  const int digits = !ranges.empty() && ranges.back().last > 0xFFFF ? 8 : 4;
  JsonObject line;
  line["file"] = file;
  line["hex"] = output;
  line["data_bytes"] = image.byteCount;
  line["ranges"] = JsonObject::array();
  for (const AddressRange& range : ranges)
    line["ranges"].push_back(
        {{"start", HexNumberText(range.first, digits)}, {"end", HexNumberText(range.last, digits)}});
  PrintJsonLine(line);
}

}  // namespace

int ConvertKitToHex(const Settings& settings) {
  const std::string_view file = settings.files[0];
  const std::string_view output = settings.output.empty() ? "-" : settings.output;
  // A "-" on either side names no file, so there is nothing to compare.
  if (file != "-" && output != "-" && IsSameHostFile(std::string(file), std::string(output))) {
    ReportFailure(file, "would be replaced by its own HEX file " + std::string(output));
    return 1;
  }
  // The whole file is read first, so that a line that does not parse
  // leaves no HEX text at all.
  MemoryImage image;
  if (!ReadKitFileImage(file, image) || !WriteHexFileOf(image, output)) return 1;
  // On standard output the HEX text stands alone, with no result line mixed into it.
  if (output != "-") PrintWritten(file, output, image);
  return 0;
}
