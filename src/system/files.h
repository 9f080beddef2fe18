#pragma once
// Looking at files by name.
#include <cstddef>
#include <cstdint>
#include <string>

namespace lecterna {

// True when path names a regular file (after following symbolic links).
bool IsRegularFile(const std::string& path);

// What a path names, after following symbolic links.
struct TPathStatus {
    bool Folder = false;
    bool Regular = false;
    std::int64_t Size = 0;  // bytes
    std::int64_t Time = 0;  // last change, seconds since 1970 (UTC)
};
// False when path names nothing that can be looked at.
bool StatPath(const std::string& path, TPathStatus& status);

// Reads up to count bytes of the open file fd from offset on into out, leaving its file position as it
// is (safe from several threads at once): the bytes read, fewer only at the end; -1 on a read error.
std::int64_t ReadFileAt(int fd, std::int64_t offset, char* out, std::size_t count);

// True when path names anything that exists.
bool PathExists(const std::string& path);

// True when path names a pipe, a FIFO or a socket (after following symbolic links): a text that is read
// while it comes, as /dev/stdin is when standard input is a pipe.
bool IsStreamFile(const std::string& path);
// True when standard input is a pipe, a FIFO, a socket or a regular file: something to show, not the
// terminal or /dev/null.
bool StandardInputIsText();

// Why a file cannot be opened for reading, in a few plain words: "not found", "permission denied",
// "a folder", "not a regular file", or the system's own text for a rarer cause; "cannot be read" when it
// opens now (it failed later, or the cause went away).
std::string FileFailureReason(const std::string& path);

// The system's text for an error number, starting in lower case ("no space left on device").
std::string SystemErrorText(int error);

// The name to open for a file named in a book. The path as written when it names an existing file.
// Otherwise backslashes are read as folder separators and each name that does not exist as written is
// matched against the entries of its folder without regard to case (a to z only), so "dos\CHAP1.TXT"
// finds dos/chap1.txt; of several such entries the first in byte order is taken. Gives the original path
// when nothing matches. Relative paths are taken from the current directory and stay relative; a drive
// letter such as "C:" is an ordinary name.
std::string LocateBookFile(const std::string& path);

}  // namespace lecterna
