#include "driver/command_to_hex.h"

#include <string>
#include <string_view>

#include "console/system.h"
#include "driver/helpers/file_image.h"
#include "driver/helpers/output.h"

std::string ToHexUsageProblem(const Settings& settings) {
  if (settings.files.size() != 1) return "--to-hex takes one FILE.KIT";
  if (settings.json && (settings.output.empty() || settings.output == "-"))
    return "--json cannot be used with HEX text on standard output; give -o HEX";
  return {};
}

int ConvertKitToHex(const Settings& settings) {
  const std::string_view file = settings.files[0];
  const std::string_view output = settings.output.empty() ? "-" : settings.output;
  if (file != "-" && output != "-" && IsSameHostFile(std::string(file), std::string(output))) {
    ReportFailure(file, "would be replaced by its own HEX file " + std::string(output));
    return 1;
  }
  // The whole file is read first, so that a line that does not parse
  // leaves no HEX text at all.
  MemoryImage image;
  if (!ReadKitFileImage(file, image) || !WriteHexFileOf(image, output)) return 1;
  if (output != "-") PrintOut("OUTPUT IS IN THE FILE " + std::string(output) + "\n");
  return 0;
}
