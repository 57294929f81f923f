#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <system_error>

#include "ports/host_facts.h"

namespace fs = std::filesystem;

namespace {

bool SameFile(const struct stat& a, const struct stat& b) {
  // Two character device nodes are the same port when their device numbers agree, even under
  // different inodes. Other files are compared by file system and inode.
  if (S_ISCHR(a.st_mode) && S_ISCHR(b.st_mode)) return a.st_rdev == b.st_rdev;
  return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

// A PID directory's number; 0 for any other entry of /proc.
long PidOf(const fs::path& entry) {
  // The digits are checked first because strtol alone would read a name such as 12abc as 12.
  const std::string name = entry.filename().string();
  if (name.empty() || !std::all_of(name.begin(), name.end(), [](char c) { return c >= '0' && c <= '9'; }))
    return 0;
  return std::strtol(name.c_str(), nullptr, 10);
}

std::string FirstLine(const fs::path& file) {
  std::ifstream in(file);
  std::string line;
  std::getline(in, line);
  return line;
}

// /proc/PID/fd of another user's process is closed to all but root: only
// what the system shows is named.
bool HoldsOpen(const fs::path& process, const struct stat& device) {
  std::error_code error;
  for (const auto& fd : fs::directory_iterator(process / "fd", error)) {
    struct stat target {};
    // stat follows the link to the open file itself; a descriptor closed in the meantime fails
    // here and is passed over.
    if (stat(fd.path().c_str(), &target) == 0 && SameFile(target, device)) return true;
  }
  return false;
}

}  // namespace

std::vector<PortHolder> PortHolders(const fs::path& root, const std::string& device) {
  std::vector<PortHolder> holders;
  struct stat node {};
  // The leading slash has to go: joining `root` with an absolute path would discard `root` and
  // look at the real machine.
  const fs::path devicePath = root / fs::path(device).relative_path();
  if (stat(devicePath.c_str(), &node) != 0) return holders;
  std::error_code error;
  for (const auto& process : fs::directory_iterator(root / "proc", error)) {
    const long pid = PidOf(process.path());
    if (pid == 0 || pid == static_cast<long>(getpid()) || !HoldsOpen(process.path(), node)) continue;
    holders.push_back({pid, FirstLine(process.path() / "comm")});
  }
  // Directory order is unspecified, so sorting by PID keeps the answer stable.
  std::sort(holders.begin(), holders.end(),
            [](const PortHolder& a, const PortHolder& b) { return a.pid < b.pid; });
  return holders;
}

// A lock's file as /proc/locks writes it: major:minor (hex) of the file
// system, then the inode.
std::string LockedFileKey(const struct stat& node) {
  // This uses the file system holding the node (st_dev), not the port's own device number
  // (st_rdev). Major 0, minor 5 and inode 412 give 00:05:412.
  char key[64];
  std::snprintf(key, sizeof key, "%02x:%02x:%lu", major(node.st_dev), minor(node.st_dev),
                static_cast<unsigned long>(node.st_ino));
  return key;
}

std::vector<PortHolder> LockHolders(const fs::path& root, const std::string& device) {
  std::vector<PortHolder> holders;
  struct stat node {};
  if (stat((root / fs::path(device).relative_path()).c_str(), &node) != 0) return holders;
  const std::string key = LockedFileKey(node);
  std::ifstream locks(root / "proc" / "locks");
  for (std::string line; std::getline(locks, line);) {
    std::istringstream fields(line);
    std::string number, kind, mode, access, file;
    long pid = 0;
    // A waiter's line has "->" after the number: it holds nothing yet.
    if (!(fields >> number >> kind >> mode >> access >> pid >> file) || kind != "FLOCK" || file != key)
      continue;
    if (pid <= 0 || pid == static_cast<long>(getpid())) continue;
    // A process may hold more than one lock on the port (each open file
    // its own): it is named once.
    const bool named = std::any_of(holders.begin(), holders.end(),
                                   [pid](const PortHolder& holder) { return holder.pid == pid; });
    if (!named) holders.push_back({pid, FirstLine(root / "proc" / std::to_string(pid) / "comm")});
  }
  return holders;
}

HostFacts ReadHostFacts(const fs::path& root) {
  HostFacts facts;
  std::error_code error;
  for (const char* place : {"usr/bin/brltty", "usr/sbin/brltty", "bin/brltty", "sbin/brltty"})
    facts.brlttyInstalled = facts.brlttyInstalled || fs::exists(root / place, error);
  for (const auto& process : fs::directory_iterator(root / "proc", error)) {
    if (PidOf(process.path()) == 0) continue;
    // The kernel cuts comm to 15 characters; this name has 12, so comparing the whole name works.
    if (FirstLine(process.path() / "comm") == "ModemManager") {
      facts.modemManagerRunning = true;
      break;
    }
  }
  return facts;
}
