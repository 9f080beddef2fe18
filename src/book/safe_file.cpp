#include "book/safe_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>

namespace lecterna {

namespace {

TSaveFault gFault = TSaveFault::None;

// The file a path names, through a symbolic link when it is one.
std::string ResolveTarget(const std::string& path) {
    struct stat st {};
    if (::lstat(path.c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) return path;
    char* real = ::realpath(path.c_str(), nullptr);
    if (!real) return path;
    std::string target = real;
    std::free(real);
    return target;
}

std::string FolderOf(const std::string& path) {
    std::size_t slash = path.rfind('/');
    if (slash == std::string::npos) return ".";
    if (slash == 0) return "/";
    return path.substr(0, slash);
}

bool WriteAll(int fd, std::string_view content) {
    if (gFault == TSaveFault::Write) {
        errno = ENOSPC;
        return false;
    }
    while (!content.empty()) {
        ssize_t n = ::write(fd, content.data(), content.size());
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        content.remove_prefix(static_cast<std::size_t>(n));
    }
    return true;
}

mode_t NewFileMode() {
    mode_t mask = ::umask(0);
    ::umask(mask);
    return 0666 & ~mask;
}

// Gives the fresh file the old one's permissions and owner (the owner only where allowed).
void TakeOver(int fd, bool hadOld, const struct stat& old) {
    if (!hadOld) {
        ::fchmod(fd, NewFileMode());
        return;
    }
    ::fchmod(fd, old.st_mode & 07777);
    if (old.st_uid != ::geteuid() || old.st_gid != ::getegid()) {
        if (::fchown(fd, old.st_uid, old.st_gid) != 0) ::fchmod(fd, old.st_mode & 0777);
    }
}

void SyncFolder(const std::string& folder) {
    int dfd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dfd < 0) return;
    ::fsync(dfd);
    ::close(dfd);
}

// A failure with errno set to error, so the caller can tell the user why.
bool Fail(int error) {
    errno = error;
    return false;
}

}  // namespace

void SetSaveFault(TSaveFault fault) { gFault = fault; }

bool ReplaceFileSafely(const std::string& path, std::string_view content) {
    if (path.empty()) return Fail(ENOENT);
    std::string target = ResolveTarget(path);
    struct stat old {};
    bool hadOld = ::stat(target.c_str(), &old) == 0;
    // never put a file in place of a folder or device
    if (hadOld && !S_ISREG(old.st_mode)) return Fail(S_ISDIR(old.st_mode) ? EISDIR : EINVAL);
    // A file its owner made read-only is kept, although renaming over it (or running as root) would work.
    if (hadOld && ((old.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0 || ::access(target.c_str(), W_OK) != 0))
        return Fail(EACCES);
    std::string folder = FolderOf(target);
    std::string fresh = (folder == "/" ? std::string() : folder) + "/.lecterna-save-XXXXXX";
    if (gFault == TSaveFault::Create) return Fail(ENOSPC);
    int fd = ::mkostemp(fresh.data(), O_CLOEXEC);
    if (fd < 0) return false;
    TakeOver(fd, hadOld, old);
    errno = EIO;  // the test faults below fail as a device would
    bool ok = WriteAll(fd, content) && gFault != TSaveFault::Flush && ::fsync(fd) == 0;
    int error = errno;
    if (::close(fd) != 0 && ok) {
        ok = false;
        error = errno;
    }
    if (ok && (gFault == TSaveFault::Rename || ::rename(fresh.c_str(), target.c_str()) != 0)) {
        ok = false;
        error = gFault == TSaveFault::Rename ? EIO : errno;
    }
    if (!ok) {
        ::unlink(fresh.c_str());
        return Fail(error);
    }
    SyncFolder(folder);
    return true;
}

}  // namespace lecterna
