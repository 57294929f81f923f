// The host name behind a short alias, shown on row 21 while the picker's bar
// is on the alias: AVR-BL~2 says which long-named file it stands for.
#pragma once

#include <string_view>

struct HostNameHint {
  bool shown = false;
};

// Shows the host name of the HEX file `hexFileName` when that name is a
// short alias, in NormalColour from column 3, cut at column 68; clears an
// earlier hint otherwise. Plain names show nothing.
void ShowHostNameHint(HostNameHint& hint, std::string_view hexFileName);
// Blanks columns 3-68 of row 21 when a hint is shown there.
void ClearHostNameHint(HostNameHint& hint);
