// Placeholder bodies until the driver and the selection land; delete with them.
#include "console/system.h"
#include "driver/program_driver.h"
#include "driver/screen_frame.h"
#include "select/file_picker.h"
#include "select/hex_listing.h"
#include "select/typed_name.h"

const std::string_view BannerLine;
const std::string_view ContactLine;
void SetNormalColour() {}
void SetHighlightColour() {}
void DrawScreenFrame() {}
void ProgramDriver() { EndProgram(0); }
void OpenFiles() {}
void FinishRun() { EndProgram(0); }
int RunInteractive() { return 0; }
ListingOutcome ListHexFiles() { return ListingOutcome::NoHexFile; }
void PickHexFile() {}
void EnterHexFileName() {}
