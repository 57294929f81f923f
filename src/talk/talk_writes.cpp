/*
 * Pushes a whole text through an output that may fill up, by writing what fits and, when nothing
 * does, waiting for room with typed keys still served, until all is out, a write fails or the wait
 * is ended.
 */
#include "talk/talk_writes.h"

#include <algorithm>
#include <cerrno>

#include "console/files/host_files.h"
#include "console/files/input_wait.h"
#include "talk/talk_console.h"

namespace {

std::ptrdiff_t WriteSome(int descriptor, std::string_view bytes) {
  if (descriptor < 0) return WriteSomeToConsole(bytes);
  return WriteHostFile(descriptor, bytes.data(), std::min(bytes.size(), OutputPieceSize));
}

// Until there is room again; Written when there is.
WriteEnd AwaitRoom(int descriptor, const KeysWhileWaiting& keys) {
  for (;;) {
    switch (AwaitRoomOrKeys(descriptor)) {
      case TalkWake::Room:
        return WriteEnd::Written;
      case TalkWake::Keys:
        if (keys()) return WriteEnd::Left;
        break;
      case TalkWake::KeysEnded:
        return WriteEnd::Left;
      case TalkWake::Stopped:
        return WriteEnd::Stopped;
      case TalkWake::Kit:
      case TalkWake::TimedOut:
        break;
    }
  }
}

}  // namespace

WriteOutcome WriteAllWaiting(int descriptor, std::string_view bytes, const KeysWhileWaiting& keys) {
  while (!bytes.empty()) {
    const std::ptrdiff_t written = WriteSome(descriptor, bytes);
    if (written > 0) {
      bytes.remove_prefix(static_cast<std::size_t>(written));
      continue;
    }
    // errno says nothing after a write of 0, hence error 0.
    if (written == 0) return {WriteEnd::Failed, bytes.size(), 0};
    if (errno != EAGAIN && errno != EINTR) return {WriteEnd::Failed, bytes.size(), errno};
    // Written here means only that there is room. With 10 bytes, 4 taken and then Ctrl-], the
    // outcome is Left with 6 unwritten.
    const WriteEnd waited = AwaitRoom(descriptor, keys);
    if (waited != WriteEnd::Written) return {waited, bytes.size(), 0};
  }
  return {};
}
