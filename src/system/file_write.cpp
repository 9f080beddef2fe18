#include "system/file_write.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>

namespace lecterna {

TFileFacts FileFactsOf(const std::string& path) {
    TFileFacts facts;
    struct stat st {};
    if (path.empty() || ::stat(path.c_str(), &st) != 0) return facts;
    facts.Exists = true;
    facts.Regular = S_ISREG(st.st_mode);
    facts.Folder = S_ISDIR(st.st_mode);
    // access also answers no on a read-only file system, which the mode bits behind AnyWriteBit do
    // not show.
    facts.Writable = ::access(path.c_str(), W_OK) == 0;
    facts.AnyWriteBit = (st.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) != 0;
    facts.Mode = st.st_mode & 07777;
    facts.Owner = st.st_uid;
    facts.Group = st.st_gid;
    facts.Links = st.st_nlink;
    return facts;
}

std::string LinkTarget(const std::string& path) {
    struct stat st {};
    // lstat looks at the link itself, where stat would already have followed it. A link whose
    // target is missing fails in realpath and comes back as path.
    if (::lstat(path.c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) return path;
    char* real = ::realpath(path.c_str(), nullptr);
    if (!real) return path;
    std::string target = real;
    std::free(real);
    return target;
}

std::string FolderPart(const std::string& path) {
    std::size_t slash = path.rfind('/');
    if (slash == std::string::npos) return ".";
    if (slash == 0) return "/";
    return path.substr(0, slash);
}

TWriteFile::~TWriteFile() { Close(); }

TStatus TWriteFile::CreateFresh(const std::string& path) {
    Close();
    struct stat st {};
    if (::lstat(path.c_str(), &st) == 0 && (S_ISREG(st.st_mode) || S_ISLNK(st.st_mode))) ::unlink(path.c_str());
    fd_ = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd_ < 0) return TStatus::FromErrno(path);
    path_ = path;
    return {};
}

TStatus TWriteFile::OpenExisting(const std::string& path) {
    Close();
    fd_ = ::open(path.c_str(), O_WRONLY | O_NOFOLLOW | O_CLOEXEC | O_NONBLOCK);
    if (fd_ < 0) return TStatus::FromErrno(path);
    path_ = path;
    struct stat st {};
    if (::fstat(fd_, &st) != 0 || !S_ISREG(st.st_mode)) {
        Close();
        return TStatus::Refusal(EINVAL, path);
    }
    return {};
}

TStatus TWriteFile::Write(std::string_view bytes) {
    while (!bytes.empty()) {
        ssize_t n = ::write(fd_, bytes.data(), bytes.size());
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) return TStatus::FromErrno(path_);
        // a write that takes nothing has no errno: the device is full
        if (n == 0) return TStatus::Failure(ENOSPC, path_);
        bytes.remove_prefix(static_cast<std::size_t>(n));
    }
    return {};
}

TStatus TWriteFile::Truncate(std::uint64_t size) {
    if (::ftruncate(fd_, static_cast<off_t>(size)) != 0) return TStatus::FromErrno(path_);
    return {};
}

TStatus TWriteFile::Sync() {
    if (::fsync(fd_) != 0) return TStatus::FromErrno(path_);
    return {};
}

void TWriteFile::TakeModeAndOwner(const TFileFacts& facts) {
    if (!facts.Exists) {
        // The umask can be read only by setting it, so the next call puts it back. A mask of 022
        // gives 0666 & ~022 = 0644.
        mode_t mask = ::umask(0);
        ::umask(mask);
        ::fchmod(fd_, 0666 & ~mask);
        return;
    }
    // Owner first: fchown clears the set-id bits, which the mode then puts back.
    bool ownerKept = true;
    if (facts.Owner != ::geteuid() || facts.Group != ::getegid())
        ownerKept = ::fchown(fd_, facts.Owner, facts.Group) == 0;
    ::fchmod(fd_, ownerKept ? facts.Mode : facts.Mode & 0777);
}

TStatus TWriteFile::Close() {
    if (fd_ < 0) return {};
    TStatus status = ::close(fd_) == 0 ? TStatus() : TStatus::FromErrno(path_);
    fd_ = -1;
    path_.clear();
    return status;
}

TStatus ReadWholeFile(const std::string& path, std::string& out) {
    out.clear();
    int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) return TStatus::FromErrno(path);
    char buf[65536];
    for (;;) {
        ssize_t n = ::read(fd, buf, sizeof buf);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            TStatus status = n == 0 ? TStatus() : TStatus::FromErrno(path);
            ::close(fd);
            return status;
        }
        out.append(buf, static_cast<std::size_t>(n));
    }
}

TStatus RenameFile(const std::string& from, const std::string& to) {
    if (::rename(from.c_str(), to.c_str()) != 0) return TStatus::FromErrno(from);
    return {};
}

bool RemoveFile(const std::string& path) { return ::unlink(path.c_str()) == 0; }

void SyncFolder(const std::string& folder) {
    int dfd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dfd < 0) return;
    ::fsync(dfd);
    ::close(dfd);
}

}  // namespace lecterna
