#pragma once
// Writing files with care, the operating system's side of a safe save: what a file is, a fresh file made
// exclusively (never through a link someone placed), writing, flushing to disk, renaming and removing.
// Each call that can fail gives a status naming the file and the system's error number.
#include <cstdint>
#include <string>
#include <string_view>

#include "system/status.h"

namespace lecterna {

// What a path names, after following symbolic links.
struct TFileFacts {
    bool Exists = false;
    bool Regular = false;
    bool Folder = false;
    bool Writable = false;  // for this process (access W_OK)
    bool AnyWriteBit = false;  // the owner, group or others may write, by its mode
    std::uint32_t Mode = 0;  // permission bits
    std::uint32_t Owner = 0;
    std::uint32_t Group = 0;
    std::uint64_t Links = 0;  // hard links
};
TFileFacts FileFactsOf(const std::string& path);

// The file a path names, through a symbolic link when it is one; path itself otherwise.
std::string LinkTarget(const std::string& path);

// The folder part of a path: "." for a bare name, "/" for one in the root.
std::string FolderPart(const std::string& path);

// A file open for writing; closed by Close or the destructor.
class TWriteFile {
public:
    TWriteFile() = default;
    ~TWriteFile();
    TWriteFile(const TWriteFile&) = delete;
    TWriteFile& operator=(const TWriteFile&) = delete;

    // Makes path anew: a leftover regular file or link of that name is removed first, then the file is
    // created exclusively (a name that comes back meanwhile makes this fail).
    TStatus CreateFresh(const std::string& path);
    // Opens an existing regular file to rewrite it in place (its links and inode stay).
    TStatus OpenExisting(const std::string& path);
    bool IsOpen() const { return fd_ >= 0; }

    TStatus Write(std::string_view bytes);
    TStatus Truncate(std::uint64_t size);
    TStatus Sync();
    // The permissions and, where allowed, the owner and group of facts; set-id bits go when the owner
    // cannot be kept. Without facts of an old file: the mode a new file gets under the umask.
    void TakeModeAndOwner(const TFileFacts& facts);
    // Success when the file was not open.
    TStatus Close();

private:
    int fd_ = -1;
    std::string path_;  // the open file's, for its status
};

// The whole content of a file.
TStatus ReadWholeFile(const std::string& path, std::string& out);

// A failed rename names from, the file that did not get its new name.
TStatus RenameFile(const std::string& from, const std::string& to);
bool RemoveFile(const std::string& path);
// Flushes a folder's entries to disk (after a rename in it).
void SyncFolder(const std::string& folder);

}  // namespace lecterna
