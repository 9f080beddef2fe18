#include "system/own_files.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "system/program_files.h"

namespace lecterna {
namespace {

TStatusKind CheckFacts(const struct stat& st, bool folder) {
    if (S_ISLNK(st.st_mode)) return TStatusKind::Link;
    if (folder ? !S_ISDIR(st.st_mode) : !S_ISREG(st.st_mode)) return TStatusKind::WrongKind;
    if (st.st_uid != ::geteuid()) return TStatusKind::Foreign;
    return TStatusKind::Ok;
}

TStatus Checked(TStatusKind kind, const std::string& path) {
    return kind == TStatusKind::Ok ? TStatus() : TStatus::Check(kind, path);
}

// Opening without following a link fails with ELOOP on one.
TStatus OpenFailure(const std::string& path) {
    return errno == ELOOP ? TStatus::Check(TStatusKind::Link, path) : TStatus::FromErrno(path);
}

// The facts of what fd opened, checked again, so that a name swapped meanwhile is not taken.
TStatus CheckOpened(int fd, const std::string& path, bool folder, struct stat& st) {
    if (::fstat(fd, &st) != 0) return TStatus::FromErrno(path);
    return Checked(CheckFacts(st, folder), path);
}

}  // namespace

TStatus PrepareOwnFolder(const std::string& folder) {
    struct stat st {};
    if (::lstat(folder.c_str(), &st) != 0) {
        if (errno != ENOENT || !MakeFolders(folder) || ::lstat(folder.c_str(), &st) != 0)
            return TStatus::FromErrno(folder);
    }
    if (TStatus status = Checked(CheckFacts(st, true), folder); !status) return status;
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0) return OpenFailure(folder);
    TStatus status = CheckOpened(fd, folder, true, st);
    if (status && (st.st_mode & 07777) != 0700 && ::fchmod(fd, 0700) != 0) status = TStatus::FromErrno(folder);
    ::close(fd);
    return status;
}

TStatus ReadOwnFile(const std::string& path, std::size_t maxBytes, std::string& out) {
    out.clear();
    const int fd = ::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) return errno == ENOENT ? TStatus::Check(TStatusKind::Missing, path) : OpenFailure(path);
    struct stat st {};
    TStatus status = CheckOpened(fd, path, false, st);
    if (status && (st.st_mode & (S_IWGRP | S_IWOTH)) != 0) status = TStatus::Check(TStatusKind::OthersWrite, path);
    if (status && static_cast<std::uint64_t>(st.st_size) > maxBytes)
        status = TStatus::Check(TStatusKind::TooLarge, path);
    char buf[65536];
    while (status) {
        const ssize_t n = ::read(fd, buf, sizeof buf);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) status = TStatus::FromErrno(path);
        if (n <= 0) break;
        out.append(buf, static_cast<std::size_t>(n));
        if (out.size() > maxBytes) status = TStatus::Check(TStatusKind::TooLarge, path);
    }
    ::close(fd);
    if (!status) out.clear();
    return status;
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
