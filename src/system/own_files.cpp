#include "system/own_files.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "system/program_files.h"

namespace lecterna {
namespace {

TOwnCheck CheckFacts(const struct stat& st, bool folder) {
    if (S_ISLNK(st.st_mode)) return TOwnCheck::Link;
    if (folder ? !S_ISDIR(st.st_mode) : !S_ISREG(st.st_mode)) return TOwnCheck::WrongKind;
    if (st.st_uid != ::geteuid()) return TOwnCheck::Foreign;
    return TOwnCheck::Ok;
}

}  // namespace

TOwnCheck PrepareOwnFolder(const std::string& folder) {
    struct stat st {};
    if (::lstat(folder.c_str(), &st) != 0) {
        if (errno != ENOENT || !MakeFolders(folder)) return TOwnCheck::Failed;
        if (::lstat(folder.c_str(), &st) != 0) return TOwnCheck::Failed;
    }
    if (TOwnCheck check = CheckFacts(st, true); check != TOwnCheck::Ok) return check;
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0) return errno == ELOOP ? TOwnCheck::Link : TOwnCheck::Failed;
    // Checked again on what was opened, so a folder swapped meanwhile is not taken.
    TOwnCheck check = ::fstat(fd, &st) == 0 ? CheckFacts(st, true) : TOwnCheck::Failed;
    if (check == TOwnCheck::Ok && (st.st_mode & 07777) != 0700 && ::fchmod(fd, 0700) != 0) check = TOwnCheck::Failed;
    ::close(fd);
    return check;
}

TOwnCheck ReadOwnFile(const std::string& path, std::size_t maxBytes, std::string& out) {
    out.clear();
    const int fd = ::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) {
        if (errno == ENOENT) return TOwnCheck::Missing;
        return errno == ELOOP ? TOwnCheck::Link : TOwnCheck::Failed;
    }
    struct stat st {};
    TOwnCheck check = ::fstat(fd, &st) == 0 ? CheckFacts(st, false) : TOwnCheck::Failed;
    if (check == TOwnCheck::Ok && (st.st_mode & (S_IWGRP | S_IWOTH)) != 0) check = TOwnCheck::OthersWrite;
    if (check == TOwnCheck::Ok && static_cast<std::uint64_t>(st.st_size) > maxBytes) check = TOwnCheck::TooLarge;
    char buf[65536];
    while (check == TOwnCheck::Ok) {
        const ssize_t n = ::read(fd, buf, sizeof buf);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) check = TOwnCheck::Failed;
        if (n <= 0) break;
        out.append(buf, static_cast<std::size_t>(n));
        if (out.size() > maxBytes) check = TOwnCheck::TooLarge;
    }
    const int error = errno;
    ::close(fd);
    if (check != TOwnCheck::Ok) out.clear();
    errno = error;
    return check;
}

TOwnLock::~TOwnLock() {
    if (fd_ >= 0) ::close(fd_);  // lets the lock go
}

bool TOwnLock::Lock(const std::string& path) {
    if (fd_ >= 0) return true;
    fd_ = ::open(path.c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC, 0600);
    if (fd_ < 0) return false;
    struct stat st {};
    bool locked = false;
    if (::fstat(fd_, &st) == 0 && S_ISREG(st.st_mode)) {
        int r;
        do {
            r = ::flock(fd_, LOCK_EX);
        } while (r != 0 && errno == EINTR);
        locked = r == 0;
    }
    if (!locked) {
        ::close(fd_);
        fd_ = -1;
        return false;
    }
    return true;
}

}  // namespace lecterna
