/*
 * Writes and flushes a text, giving EIO when a failure left errno at 0, so that failure never
 * returns 0.
 */
#include "driver/helpers/stream_write.h"

#include <cerrno>

int WriteAll(std::FILE* stream, std::string_view text) {
  errno = 0;
  const bool written = std::fwrite(text.data(), 1, text.size(), stream) == text.size();
  const bool flushed = std::fflush(stream) == 0;
  if (written && flushed) return 0;
  const int failure = errno != 0 ? errno : EIO;
  std::clearerr(stream);
  return failure;
}
