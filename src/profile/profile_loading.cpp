// Finding the profile file in its places and reading it whole.
#include "profile/profile_loading.h"

#include <cerrno>
#include <cstring>

#include "console/files/host_files.h"
#include "profile/profile_places.h"
#include "profile/profile_trust.h"

namespace {

// More than this is not a file of profiles.
constexpr std::size_t LargestFile = 1024 * 1024;

// Success is judged by `problem` alone, so the caller must hand it in empty; `text` is appended
// to, not replaced.
bool ReadWholeFile(const std::string& path, std::string& text, std::string& problem) {
  const int file = OpenTrustedProfile(path, problem);
  if (file < 0) return false;
  char buffer[4096];
  std::ptrdiff_t count = 0;
  while ((count = ReadHostFile(file, buffer, sizeof buffer)) != 0) {
    // A read broken off by a signal has moved no bytes, so it is tried again.
    if (count < 0 && errno == EINTR) continue;
    if (count < 0) break;
    text.append(buffer, static_cast<std::size_t>(count));
    // Leaving here keeps `count` above 0, which is how the code below the loop tells an oversized
    // file from its end (0) or a failed read (negative).
    if (text.size() > LargestFile) break;
  }
  // The reason is taken before the file is closed, since closing may change errno.
  if (count < 0) problem = std::string("cannot read: ") + std::strerror(errno);
  if (count > 0) problem = "cannot read: larger than a file of profiles can be";
  CloseHostFile(file);
  return problem.empty();
}

}  // namespace

std::string FindProfilePath() {
  for (const std::string& path : ProfilePaths()) {
    // Links are followed, and a directory by that name does not hide a file in a later place.
    const std::optional<HostFileStatus> status = StatusOfHostPath(path, FollowLink::Yes);
    if (status && !status->isDirectory) return path;
  }
  return {};
}

std::vector<std::string> LoadProfileFile(const std::string& path, ProfileFile& file) {
  std::string text;
  std::string problem;
  if (!ReadWholeFile(path, text, problem)) return {path + ": " + problem};
  return ReadProfileText(text, path, file);
}

std::string ProfilePlacesText() {
  std::string text;
  for (const std::string& path : ProfilePaths()) text.append(text.empty() ? "" : ", ").append(path);
  return text;
}
