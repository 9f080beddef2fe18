#pragma once
// Files the program keeps for itself (the state file) in a folder of its own, where another user or a
// link someone placed must never make it read or write anything else. Names are looked at without
// following a symbolic link at their last part; failures are results.
#include <cstddef>
#include <string>

namespace lecterna {

enum class TOwnCheck {
    Ok,
    Missing,  // nothing of that name (a file only; a folder is made)
    Link,  // a symbolic link
    WrongKind,  // not a folder, or not a regular file
    Foreign,  // owned by another user
    OthersWrite,  // its group or others may write to it
    TooLarge,  // a file longer than the reader takes
    Failed,  // the system refused (errno tells why)
};

// Makes folder and the folders above it as needed (new ones 0700), then checks it: a folder, not a link,
// owned by the effective user; its mode is then set to 0700, so nobody else can change its entries.
TOwnCheck PrepareOwnFolder(const std::string& folder);

// Reads path whole, opened without following a link and without blocking: it must be a regular file of
// the effective user that its group and others cannot write, of at most maxBytes by its size (told
// before a byte is read; a file that grows while read is cut there and TooLarge).
TOwnCheck ReadOwnFile(const std::string& path, std::size_t maxBytes, std::string& out);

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
