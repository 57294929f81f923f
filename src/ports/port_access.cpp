/*
 * Turns facts about a device node and a user into a verdict and, for a refusal, a reason and where
 * possible a command that helps. JudgeAccess picks the path: an accessible node is granted at
 * once, one whose non-root group can read and write goes to GroupAccess, and the rest go to
 * NodeAccess. Nothing here asks the system, so both fact structs must be filled beforehand.
 */
#include "ports/port_access.h"

#include <algorithm>
#include <utility>

namespace {

constexpr unsigned GroupReadWrite = 060;
constexpr unsigned OwnerReadWrite = 0600;

bool Holds(const std::vector<unsigned>& groups, unsigned group) {
  return std::find(groups.begin(), groups.end(), group) != groups.end();
}

// Three octal digits, the owner's first: for 0640 the shifts by 6, 3 and 0 leave 6, 4 and 0, so
// the text is "640". Bits above 0777 are dropped.
std::string ModeText(unsigned mode) {
  std::string text;
  for (int shift = 6; shift >= 0; shift -= 3) text += static_cast<char>('0' + ((mode >> shift) & 7));
  return text;
}

PortAccess Denied(std::string reason, std::string fix) {
  return {true, false, std::move(reason), std::move(fix)};
}

PortAccess GroupAccess(const NodeFacts& node, const UserFacts& user) {
  const std::string& group = node.groupName;
  if (!Holds(user.memberGroups, node.group))
    return Denied("not in group " + group,
                  "sudo usermod -aG " + group + " " + user.name + ", then log in again");
  // A user added to a group is in the database at once, but a running login keeps the groups it
  // started with; hence the two lists and this second test.
  if (!Holds(user.processGroups, node.group))
    return Denied("in group " + group + " only since you last logged in",
                  "log in again (or run newgrp " + group + ")");
  return Denied("refused although you are in group " + group, {});
}

// No group that may be joined: the node's group and mode have to change.
PortAccess NodeAccess(const std::string& device, const NodeFacts& node, const UserFacts& user) {
  const std::string reason = "only " + node.ownerName + " may open it (" + node.ownerName + ":" +
                             node.groupName + ", mode " + ModeText(node.mode) + ")";
  // The owner is judged by the owner bits alone, so no group change would help here.
  if (node.owner == user.uid && (node.mode & OwnerReadWrite) != OwnerReadWrite)
    return Denied("it is yours but has mode " + ModeText(node.mode), "chmod u+rw " + device);
  if (user.serialGroup.empty())
    return Denied(reason, "sudo chown " + user.name + " " + device + " (until it is made again)");
  const std::string& group = user.serialGroup;
  std::string fix = "sudo chgrp " + group + " " + device + " && sudo chmod g+rw " + device +
                    " (a udev rule with GROUP=\"" + group + "\", MODE=\"0660\" keeps it so)";
  if (!Holds(user.memberGroups, user.serialGroupId))
    fix += ", then sudo usermod -aG " + group + " " + user.name + " and log in again";
  return Denied(reason, fix);
}

}  // namespace

PortAccess JudgeAccess(const std::string& device, const NodeFacts& node, const UserFacts& user) {
  if (node.accessible) return {true, true, {}, {}};
  // Both bits must be set: 0640 & 060 gives 040, so a group that may only read falls through to
  // NodeAccess.
  if (node.group != 0 && (node.mode & GroupReadWrite) == GroupReadWrite) return GroupAccess(node, user);
  return NodeAccess(device, node, user);
}
