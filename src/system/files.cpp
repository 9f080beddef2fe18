#include "system/files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <string_view>
#include <vector>

#include "objects/ascii_fold.h"
#include "system/directory.h"

namespace lecterna {
namespace {

// The entry of folder that equals name without regard to case, the first in byte order; "" for none.
std::string MatchEntry(const std::string& folder, std::string_view name) {
    std::vector<std::string> entries;
    // A folder that cannot be opened leaves entries empty and so reads as no match.
    ListDirectory(folder.empty() ? "." : folder, entries);
    std::string best;
    for (const std::string& candidate : entries)
        if (EqualNoCase(candidate, name) && (best.empty() || candidate < best)) best = candidate;
    return best;
}

}  // namespace

bool IsRegularFile(const std::string& path) {
    struct stat st {};
    return !path.empty() && ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

bool IsStreamFile(const std::string& path) {
    struct stat st {};
    return !path.empty() && ::stat(path.c_str(), &st) == 0 && (S_ISFIFO(st.st_mode) || S_ISSOCK(st.st_mode));
}

bool StandardInputIsText() {
    struct stat st {};
    return ::fstat(0, &st) == 0 && (S_ISFIFO(st.st_mode) || S_ISSOCK(st.st_mode) || S_ISREG(st.st_mode));
}

std::string SystemErrorText(int error) {
    switch (error) {
        // ENOTDIR means that a name used as a folder in the path is something else, so the path
        // leads to nothing.
        case ENOENT:
        case ENOTDIR: return "not found";
        case EACCES:
        case EPERM: return "permission denied";
        case EISDIR: return "a folder";
        default: break;
    }
    std::string text = std::strerror(error);
    // "No space left on device" reads on in lower case; a word in capitals ("I/O") keeps them.
    if (!text.empty() && text[0] >= 'A' && text[0] <= 'Z' && (text.size() < 2 || !(text[1] >= 'A' && text[1] <= 'Z')))
        text[0] = static_cast<char>(text[0] - 'A' + 'a');
    return text;
}

std::string FileFailureReason(const std::string& path) {
    if (path.empty()) return "not found";
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0) return SystemErrorText(errno);
    if (S_ISDIR(st.st_mode)) return "a folder";
    if (!S_ISREG(st.st_mode)) return "not a regular file";
    int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) return SystemErrorText(errno);
    ::close(fd);
    return "cannot be read";
}

bool StatPath(const std::string& path, TPathStatus& status) {
    struct stat st {};
    // On failure status keeps whatever the caller had in it.
    if (path.empty() || ::stat(path.c_str(), &st) != 0) return false;
    status.Folder = S_ISDIR(st.st_mode);
    status.Regular = S_ISREG(st.st_mode);
    status.Size = static_cast<std::int64_t>(st.st_size);
    status.Time = static_cast<std::int64_t>(st.st_mtime);
    return true;
}

bool PathExists(const std::string& path) {
    struct stat st {};
    return !path.empty() && ::stat(path.c_str(), &st) == 0;
}

std::string LocateBookFile(const std::string& path) {
    if (path.empty() || PathExists(path)) return path;
    std::string unixPath = path;
    for (char& c : unixPath)
        if (c == '\\') c = '/';

    // built holds the part of the path settled so far. With /books/one.txt on disk,
    // "/Books\ONE.TXT" takes it from "/" to "/books" to "/books/one.txt".
    std::string built = unixPath.front() == '/' ? "/" : "";
    std::size_t pos = 0;
    while (pos < unixPath.size()) {
        std::size_t slash = unixPath.find('/', pos);
        if (slash == std::string::npos) slash = unixPath.size();
        std::string_view part = std::string_view(unixPath).substr(pos, slash - pos);
        pos = slash + 1;
        if (part.empty()) continue;
        if (!built.empty() && built.back() != '/') built += '/';
        std::string exact = built + std::string(part);
        // "." and ".." are taken unchecked because ListDirectory leaves them out, so MatchEntry
        // could not find them.
        if (part == "." || part == ".." || PathExists(exact)) {
            built = std::move(exact);
            continue;
        }
        std::string match = MatchEntry(built, part);
        if (match.empty()) return path;
        built += match;
    }
    // The trailing slash is put back before the last check: stat refuses a regular file written
    // with one, and the original path is then returned.
    if (unixPath.back() == '/' && !built.empty() && built.back() != '/') built += '/';
    return PathExists(built) ? built : path;
}

std::int64_t ReadFileAt(int fd, std::int64_t offset, char* out, std::size_t count) {
    std::size_t done = 0;
    while (done < count) {
        const ssize_t n =
            ::pread(fd, out + done, count - done, static_cast<off_t>(offset + static_cast<std::int64_t>(done)));
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) return -1;
        if (n == 0) break;
        done += static_cast<std::size_t>(n);
    }
    return static_cast<std::int64_t>(done);
}

}  // namespace lecterna
