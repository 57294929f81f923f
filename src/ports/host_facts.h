// What the process table and the installed programs tell of a port, read
// under `root` ("/" for the machine, a recorded tree for the tests).
// POSIX only: host_facts_posix.cpp.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "ports/port_entry.h"
#include "ports/port_hints.h"

// The processes (other than this one) with the device open, by PID, from
// the links in root/proc/PID/fd; the name is the process's own (comm).
std::vector<PortHolder> PortHolders(const std::filesystem::path& root, const std::string& device);
// The processes (other than this one) that hold a lock on the whole
// device, from root/proc/locks: the one a port is busy for.
std::vector<PortHolder> LockHolders(const std::filesystem::path& root, const std::string& device);
// brltty installed; ModemManager running.
HostFacts ReadHostFacts(const std::filesystem::path& root);
