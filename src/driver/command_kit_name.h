// The KIT file the command line writes for a FILE.
#pragma once

#include <string>
#include <string_view>

// Where the extension of FILE's last path component starts: the index of
// its last ".", when that is not the component's first character; npos when
// it has none. The components are split at the host's separators ("\\" too
// on Windows).
std::size_t ExtensionDotOf(std::string_view file);

// A FILE whose extension is .KIT, in any case: a KIT file, sent or read
// as it is.
bool IsKitFile(std::string_view file);

// FILE with that extension replaced by ".KIT", or ".KIT" added when it has
// none; always in FILE's own directory.
std::string KitNameOfPath(std::string_view file);

// The KIT file of FILE: OUTPUT when -o named one, else "-" (standard
// output) for "-" (standard input), else FILE's KIT name.
std::string KitFileOf(std::string_view file, std::string_view output);
