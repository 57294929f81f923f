/*
 * Binds HexChannel to standard input or to the named file.
 */
#include "driver/helpers/hex_input.h"

#include "console/system.h"

void OpenHexInput(std::string_view file) {
  if (file == "-")
    OpenStandardInput(HexChannel);
  else
    OpenForReading(HexChannel, file);
}
