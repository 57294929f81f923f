/*
 * Appends bytes to a file through one descriptor; a negative one means no log is open, and
 * appending then does nothing.
 */
#include "talk/kit_log.h"

#include <cerrno>
#include <cstring>

#include "console/files/host_files.h"
#include "talk/talk_console.h"

KitLog::~KitLog() {
  if (file_ >= 0) CloseHostFile(file_);
}

bool KitLog::Open(const std::string& path) {
  file_ = OpenHostFileForAppending(path);
  path_ = path;
  if (file_ < 0) problem_ = std::strerror(errno);
  return file_ >= 0;
}

void KitLog::Append(std::string_view bytes) {
  while (file_ >= 0 && !bytes.empty()) {
    const std::ptrdiff_t written = WriteHostFile(file_, bytes.data(), bytes.size());
    if (written < 0 && errno == EINTR) continue;
    if (written <= 0) {
      problem_ = written < 0 ? std::strerror(errno) : "the disk is full";
      ShowOnConsole("\r\nhex2kit: " + path_ + ": the log is not written any more: " + problem_ + "\r\n");
      CloseHostFile(file_);
      // Later appends now do nothing, and the destructor does not close the descriptor again.
      file_ = -1;
      return;
    }
    // A write may take only part: 3 of 10 bytes leaves 7.
    bytes.remove_prefix(static_cast<std::size_t>(written));
  }
}
