// The host calls behind a file being written: an unnamed file that gets its
// name only at the end, the permission bits of the file it replaces, and
// room set aside on the disk.
#pragma once

#include <cstdint>
#include <string>

// A file with no name in `directory`, for writing, so that a run killed
// however hard leaves nothing behind; -1 where the file system or the host
// cannot make one that can be named later (the caller then names a
// temporary file itself).
int CreateUnnamedFile(const std::string& directory);
// Gives the unnamed file open on `descriptor` the name `path`, which must
// not exist yet. 0, or the host's error number (EEXIST: the name is taken).
int NameUnnamedFile(int descriptor, const std::string& path);

// The permission bits (rwx for owner, group, others) that a file replacing
// the existing file at `path` keeps of it: only a file of this process's
// user gives its bits, and never the write bits for group and others that
// the umask takes away. False when nothing is kept (no file there, or
// another user's): the new file then has the bits the umask gives.
bool KeptPermissionBits(const std::string& path, std::uint32_t& bits);
// Gives the file open on `descriptor` these permission bits, where the file
// system keeps them.
void SetPermissionBits(int descriptor, std::uint32_t bits);

// Marks the file open on `descriptor` as in use for as long as it is open:
// a lock that the host drops when the process ends, however it ends.
void MarkInUse(int descriptor);
// True when the temporary file at `path`, whose name says process
// `process` made it, is the leftover of a run that has ended: a plain file
// of this process's user, its process gone and its mark of use dropped.
bool IsLeftoverOfEndedRun(const std::string& path, unsigned long process);

// Sets room aside for `length` bytes from `offset` without changing the
// file's size; a disk without that much room takes what fits.
void SetRoomAside(int descriptor, std::uint64_t offset, std::uint64_t length);
// The bytes of disk that the file open on `descriptor` takes, at most its
// size: a sparse file takes far less than its size. 0 when it is not a
// plain file.
std::uint64_t AllocatedBytesOf(int descriptor);
