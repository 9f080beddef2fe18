#pragma once
// Files the program keeps for itself (the state file) in a folder of its own, where another user or a
// link someone placed must never make it read or write anything else. Names are looked at without
// following a symbolic link at their last part. Failures are statuses naming the file: a check that
// failed by its kind (Missing for a file only, a folder is made; Link, WrongKind, Foreign, OthersWrite,
// TooLarge), or System with the system's error number.
#include <cstddef>
#include <string>

#include "system/status.h"

namespace lecterna {

// Makes folder and the folders above it as needed (new ones 0700), then checks it: a folder, not a link,
// owned by the effective user; its mode is then set to 0700, so nobody else can change its entries.
TStatus PrepareOwnFolder(const std::string& folder);

// Reads path whole, opened without following a link and without blocking: it must be a regular file of
// the effective user that its group and others cannot write, of at most maxBytes by its size (told
// before a byte is read; a file that grows while read is cut there and TooLarge).
TStatus ReadOwnFile(const std::string& path, std::size_t maxBytes, std::string& out);

// An exclusive lock between processes, held from Lock to the end of the object: flock on a lock file
// (made 0600 if missing, never through a link). Lock waits for another holder to let go.
class TOwnLock {
public:
    TOwnLock() = default;
    ~TOwnLock();
    TOwnLock(const TOwnLock&) = delete;
    TOwnLock& operator=(const TOwnLock&) = delete;
    bool Lock(const std::string& path);

private:
    int fd_ = -1;
};

}  // namespace lecterna
