// The scripted test console: keys from a script, the screen model read back.
#pragma once

#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

#include "console/device.h"

// A blank screen model in NormalColour, no keys, no beeps, not redirected.
void ResetTestConsole();

void QueueKey(PcKey key);
void QueueKeys(std::initializer_list<PcKey> keys);
// Every byte of `text` as an ordinary key.
void QueueTyping(std::string_view text);
std::size_t KeysLeft();

int BeepCount();
// How often the screen was brought up to date at once (key waits, the end).
int ExactShowCount();
// Whether the run-time stop is to treat the console as redirected.
void SetConsoleRedirected(bool redirected);

// The 80 character codes of a row (1-based), as ReadScreenChar sees them.
std::string ScreenRowText(int row);
// Columns first to last (1-based, inclusive) of a row.
std::string ScreenCells(int row, int first, int last);
// The 80 attribute bytes of a row, as hexadecimal pairs joined by blanks.
std::string ScreenRowAttributes(int row);
// Rows 1-25, one string each.
std::vector<std::string> ScreenText();

// Thrown when the program waits for a key and the script has none left.
struct KeyScriptExhausted {};
