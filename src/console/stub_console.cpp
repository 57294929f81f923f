// Placeholder bodies until the console model lands; delete with it.
#include "console/console.h"

void ClearScreen() {}
void SelectPage0() {}
void PlaceCursor(int, int) {}
void SetColours(int, int, int) {}
void WriteText(std::string_view, LineEndChoice) {}
void MoveToColumn(int) {}
// 32 is the space, so every position reads as blank, whatever WriteText was given.
int ReadScreenChar(int, int) { return 32; }
std::uint8_t ReadScreenAttribute(int, int) { return NormalAttribute; }
void ScrollWindowUp(int, int, int, int, std::uint8_t) {}
std::string PollKey() { return {}; }
// Returns at once instead of blocking, so a loop that waits here for a nonzero key never ends.
std::uint8_t WaitKey() { return 0; }
std::string ReadTypedLine() { return {}; }
void Beep() {}
void WriteStandardOutput(std::string_view) {}
#include "console/screen_model.h"
ScreenModel Screen;
