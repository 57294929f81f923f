#include "driver/command_to_hex.h"

#include <string>
#include <string_view>

#include "console/system.h"
#include "driver/command_file_image.h"
#include "driver/command_output.h"

std::string ToHexUsageProblem(const CommandOptions& options) {
  if (options.files.size() != 1) return "--to-hex takes one FILE.KIT";
  return {};
}

int ConvertKitToHex(const CommandOptions& options) {
  const std::string_view file = options.files[0];
  const std::string_view output = options.output.empty() ? "-" : options.output;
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
