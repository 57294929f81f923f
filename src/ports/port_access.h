// Why a user may not open a device node, and the fix that helps: a group
// is named only when it has read and write on the node, and root's group
// is never one to join.
#pragma once

#include <string>
#include <vector>

#include "ports/port_entry.h"

struct NodeFacts {
  bool accessible = false;  // the system's own answer for this user
  unsigned owner = 0;
  unsigned group = 0;
  unsigned mode = 0;  // the permission bits
  std::string ownerName;
  std::string groupName;
};

struct UserFacts {
  unsigned uid = 0;
  std::string name;
  std::vector<unsigned> processGroups;  // the groups this login has now
  std::vector<unsigned> memberGroups;   // the groups the group database gives the user
  std::string serialGroup;              // the system's group for serial ports (dialout, uucp); may be empty
  unsigned serialGroupId = 0;
};

PortAccess JudgeAccess(const std::string& device, const NodeFacts& node, const UserFacts& user);
