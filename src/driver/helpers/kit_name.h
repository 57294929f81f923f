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

// The KIT name as the directory holds it: where no file of exactly that
// name exists but one that differs from it only in case does, that file is
// the one replaced (as the screen run replaces it), unless FILE has a case
// twin beside it, whose KIT file it would be.
std::string KitNameAsStored(const std::string& kit, std::string_view file);

// The KIT file of FILE: OUTPUT when -o named one (as it is), else "-"
// (standard output) for "-" (standard input), else FILE's KIT name as
// stored.
std::string KitFileOf(std::string_view file, std::string_view output);
