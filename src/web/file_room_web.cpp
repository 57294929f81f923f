// The room a file takes in the web build. A file of the page's file system
// in memory holds every byte of its size (its st_blocks count units of
// st_blksize, not of 512 bytes), and grows by an eighth at a time, each
// step a copy of all it holds: the room set aside for a KIT file is given
// to it ahead, as a disk would keep it, and a copy of a large file in
// fresh memory is what costs. node's files are the host's own,
// as on the other POSIX hosts.
#include <emscripten.h>
#include <sys/stat.h>

#include <algorithm>

#include "console/files/written_file.h"

// clang-format off
EM_JS(int, web_file_in_memory, (int descriptor), {
  if (typeof MEMFS === "undefined") return 0;
  const stream = FS.getStream(descriptor);
  return stream && stream.node && stream.node.mount && stream.node.mount.type === MEMFS ? 1 : 0;
});
// The file's size is kept; a room that cannot be had is left to the writes.
// The room asked for comes a step at a time, each step a copy of all the
// file holds: it is at least doubled, as memory not yet written costs
// nothing.
EM_JS(void, web_keep_room_in_memory, (int descriptor, double end), {
  const node = FS.getStream(descriptor).node;
  const held = node.contents ? node.contents.length : 0;
  if (held >= end) return;
  try { MEMFS.expandFileStorage(node, Math.max(end, 2 * held)); } catch (tooLarge) {}
});
// clang-format on

std::uint64_t AllocatedBytesOf(int descriptor) {
  struct stat status {};
  if (fstat(descriptor, &status) != 0 || !S_ISREG(status.st_mode)) return 0;
  const auto size = static_cast<std::uint64_t>(status.st_size);
  if (web_file_in_memory(descriptor) != 0) return size;
  return std::min(static_cast<std::uint64_t>(status.st_blocks) * 512, size);
}

void SetRoomAside(int descriptor, std::uint64_t offset, std::uint64_t length) {
  if (web_file_in_memory(descriptor) != 0)
    web_keep_room_in_memory(descriptor, static_cast<double>(offset + length));
}
