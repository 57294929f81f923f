// The ports of a Linux machine: sysfs for what they are, the device node
// and this process's credentials for who may open them, /proc for who
// holds them.
#include <fcntl.h>
#include <grp.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

#include "ports/host_facts.h"
#include "ports/host_ports.h"
#include "ports/port_access.h"
#include "ports/port_lines.h"
#include "ports/sysfs_ports.h"

namespace {

// The entry belongs to the C library and may be overwritten by the next lookup, so the name is
// returned as a copy. A group without an entry is shown by its number.
std::string GroupName(gid_t group) {
  const struct group* entry = getgrgid(group);
  return entry != nullptr ? entry->gr_name : std::to_string(group);
}

std::string UserName(uid_t user) {
  const struct passwd* entry = getpwuid(user);
  return entry != nullptr ? entry->pw_name : std::to_string(user);
}

NodeFacts ReadNodeFacts(const std::string& device) {
  NodeFacts facts;
  struct stat node {};
  if (stat(device.c_str(), &node) != 0) return facts;
  // AT_EACCESS tests the effective user and groups, the ones an open would be judged by, and does
  // so without opening the port.
  facts.accessible = faccessat(AT_FDCWD, device.c_str(), R_OK | W_OK, AT_EACCESS) == 0;
  facts.owner = node.st_uid;
  facts.group = node.st_gid;
  // Only the nine permission bits are kept: a node with mode 020660 gives 0660.
  facts.mode = node.st_mode & 0777;
  facts.ownerName = UserName(node.st_uid);
  facts.groupName = GroupName(node.st_gid);
  return facts;
}

std::vector<unsigned> ProcessGroups() {
  // The effective group goes in first because getgroups is not bound to include it; it may
  // therefore appear twice.
  std::vector<unsigned> groups{static_cast<unsigned>(getegid())};
  const int count = getgroups(0, nullptr);
  std::vector<gid_t> listed(count > 0 ? static_cast<std::size_t>(count) : 0);
  // The first call only asked for the number. The list is used only if the second call returns
  // just as many; otherwise the effective group stands alone.
  if (count > 0 && getgroups(count, listed.data()) == count)
    groups.insert(groups.end(), listed.begin(), listed.end());
  return groups;
}

// Groups by the user database, which can differ from those the process runs with: someone just
// added to dialout is a member here, but ProcessGroups lacks the group until a new login.
std::vector<unsigned> MemberGroups(const struct passwd* user) {
  if (user == nullptr) return ProcessGroups();
  int count = 64;
  std::vector<gid_t> groups(static_cast<std::size_t>(count));
  // When 64 places are too few, the call fails and leaves the number needed in `count`; with 80
  // groups the list grows to 80 and the second try fits. If that fails too, the process's own
  // groups serve instead.
  if (getgrouplist(user->pw_name, user->pw_gid, groups.data(), &count) < 0) {
    groups.resize(static_cast<std::size_t>(count));
    if (getgrouplist(user->pw_name, user->pw_gid, groups.data(), &count) < 0) return ProcessGroups();
  }
  groups.resize(static_cast<std::size_t>(count));
  return {groups.begin(), groups.end()};
}

UserFacts ReadUserFacts() {
  UserFacts facts;
  facts.uid = geteuid();
  // `user` points to storage that later getpwuid calls reuse, so it must be used up before
  // UserName runs again.
  const struct passwd* user = getpwuid(facts.uid);
  facts.name = user != nullptr ? user->pw_name : std::to_string(facts.uid);
  facts.memberGroups = MemberGroups(user);
  facts.processGroups = ProcessGroups();
  // The first of the two groups that exists is taken, so dialout wins where both do.
  for (const char* name : {"dialout", "uucp"}) {
    if (const struct group* group = getgrnam(name)) {
      facts.serialGroup = name;
      facts.serialGroupId = group->gr_gid;
      break;
    }
  }
  return facts;
}

// The device node a name leads to: a /dev/serial link is followed.
std::string RealDevice(const std::string& port) {
  std::error_code error;
  // canonical fails for a name that does not exist; the name is then kept as given.
  const std::filesystem::path device = std::filesystem::canonical(port, error);
  return error ? port : device.string();
}

// A name of the kind a USB adapter gets, which moves when it is plugged in again.
bool LooksLikeUsbPort(const std::string& port) {
  for (const char* kind : {"/dev/ttyUSB", "/dev/ttyACM", "/dev/serial/"})
    if (port.starts_with(kind)) return true;
  return false;
}

}  // namespace

std::vector<PortEntry> ListHostPorts() {
  std::vector<PortEntry> ports = ListSysfsPorts("/");
  // User and host facts are the same for every port, so they are read once, before the loop.
  const UserFacts user = ReadUserFacts();
  const HostFacts host = ReadHostFacts("/");
  for (PortEntry& port : ports) {
    port.access = JudgeAccess(port.device, ReadNodeFacts(port.device), user);
    port.holders = PortHolders("/", port.device);
    // The hints come last, when the entry already has its access and holders.
    port.hints = PortHints(port, host);
  }
  return ports;
}

std::vector<std::string> NoUsbPortHints() { return MissingPortHints(ReadHostFacts("/")); }

std::string PermissionFix(const std::string& port) {
  const std::string device = RealDevice(port);
  return AccessAdvice(JudgeAccess(device, ReadNodeFacts(device), ReadUserFacts()));
}

std::string BusyFix(const std::string& port) {
  std::vector<PortHolder> holders = LockHolders("/", port);
  if (holders.empty()) holders = PortHolders("/", port);  // held by TIOCEXCL, which names no one
  std::string text = HoldersText(holders);
  const std::string device = RealDevice(port);
  for (const PortEntry& found : ListSysfsPorts("/")) {
    // The listing is searched by the resolved node, so a port given as a /dev/serial link still
    // finds its entry.
    if (found.device != device) continue;
    for (const std::string& hint : PortHints(found, ReadHostFacts("/")))
      text += (text.empty() ? "" : "; ") + hint;
  }
  return text;
}

std::string MissingPortFix(const std::string& port) {
  // For other names, such as /dev/ttyS0, advice about plugging in an adapter would not apply.
  if (!LooksLikeUsbPort(port)) return {};
  const std::string usb = UsbPortsNow(ListSysfsPorts("/"));
  // USB ports that are present now are the better answer, since the adapter may have come back
  // under another name; the hints are for when there are none.
  if (!usb.empty()) return usb;
  std::string text = "no USB serial port is plugged in";
  for (const std::string& hint : NoUsbPortHints()) text += "; " + hint;
  return text;
}
