// The web build's side of a file being written, where emscripten's file
// systems have no unnamed files: the shared code names a temporary file
// itself (the room set aside is file_room_web.cpp's).
#include "console/files/written_file.h"

int CreateUnnamedFile(const std::string&) { return -1; }

int NameUnnamedFile(int, const std::string&) { return -1; }
