// The web build's side of a file being written, where emscripten's file
// systems have no unnamed files and no room set aside: the shared code
// names a temporary file itself, and the file grows as it is written.
#include "console/files/written_file.h"

int CreateUnnamedFile(const std::string&) { return -1; }

int NameUnnamedFile(int, const std::string&) { return -1; }

void SetRoomAside(int, std::uint64_t, std::uint64_t) {}
