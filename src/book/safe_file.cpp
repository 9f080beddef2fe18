#include "book/safe_file.h"

#include <unistd.h>

#include <cerrno>

#include "system/file_write.h"

namespace lecterna {

namespace {

TSaveFault gFault = TSaveFault::None;

// Names beside path: the folder, then "." + its name + suffix, the name cut so the whole stays a name.
std::string Beside(const std::string& path, std::string_view suffix) {
    std::string folder = FolderPart(path);
    std::size_t slash = path.rfind('/');
    std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
    constexpr std::size_t kNameMax = 255;
    if (name.size() + suffix.size() + 1 > kNameMax) name.resize(kNameMax - suffix.size() - 1);
    std::string prefix = slash == std::string::npos ? std::string() : folder == "/" ? "/" : folder + "/";
    return prefix + "." + name + std::string(suffix);
}

// A failure with errno set to error, so the caller can tell the user why.
bool Fail(int error) {
    errno = error;
    return false;
}

// The test faults fail as a full disk (making and writing) or a failing device (the rest) would.
bool Faulty(TSaveFault step) {
    if (gFault != step) return false;
    errno = step == TSaveFault::Create || step == TSaveFault::Write ? ENOSPC : EIO;
    return true;
}

bool WriteWhole(TWriteFile& file, std::string_view content) {
    return !Faulty(TSaveFault::Write) && file.Write(content) && !Faulty(TSaveFault::Flush) && file.Sync();
}

// Writes content to a fresh file and renames it over target.
bool ReplaceByRename(const std::string& target, std::string_view content, const TFileFacts& old) {
    std::string fresh = SaveTempName(target);
    TWriteFile file;
    if (Faulty(TSaveFault::Create) || !file.CreateFresh(fresh)) return false;
    file.TakeModeAndOwner(old);
    bool ok = WriteWhole(file, content);
    int error = errno;
    if (!file.Close() && ok) {
        ok = false;
        error = errno;
    }
    if (ok && (Faulty(TSaveFault::Rename) || !RenameFile(fresh, target))) {
        ok = false;
        error = errno;
    }
    if (!ok) {
        RemoveFile(fresh);
        return Fail(error);
    }
    SyncFolder(FolderPart(target));
    return true;
}

// A file with several links: a flushed backup copy of the old content, then the file rewritten in place.
bool RewriteInPlace(const std::string& target, std::string_view content, std::string_view oldContent,
                    std::string* backupPath) {
    std::string backup = SaveBackupName(target);
    {
        TWriteFile copy;
        if (Faulty(TSaveFault::Create) || !copy.CreateFresh(backup)) return false;
        bool ok = WriteWhole(copy, oldContent);
        int error = errno;
        if (!copy.Close() && ok) {
            ok = false;
            error = errno;
        }
        if (!ok) {
            RemoveFile(backup);
            return Fail(error);
        }
        SyncFolder(FolderPart(target));
    }
    TWriteFile file;
    bool ok = !Faulty(TSaveFault::Rewrite) && file.OpenExisting(target) && file.Write(content) &&
              file.Truncate(content.size()) && file.Sync();
    int error = errno;
    if (!file.Close() && ok) {
        ok = false;
        error = errno;
    }
    if (!ok) {
        if (backupPath) *backupPath = backup;
        return Fail(error);
    }
    RemoveFile(backup);
    return true;
}

}  // namespace

std::string SaveTempName(const std::string& path) { return Beside(path, ".lecterna-save"); }

std::string SaveBackupName(const std::string& path) { return Beside(path, ".lecterna-backup"); }

void SetSaveFault(TSaveFault fault) { gFault = fault; }

bool ReplaceFileSafely(const std::string& path, std::string_view content, std::string* backup) {
    if (backup) backup->clear();
    if (path.empty()) return Fail(ENOENT);
    std::string target = LinkTarget(path);
    TFileFacts old = FileFactsOf(target);
    // never put a file in place of a folder or device
    if (old.Exists && !old.Regular) return Fail(old.Folder ? EISDIR : EINVAL);
    // A file its owner made read-only is kept, although renaming over it (or running as root) would work.
    if (old.Exists && (!old.AnyWriteBit || !old.Writable)) return Fail(EACCES);
    if (old.Exists && old.Links > 1) {
        std::string oldContent;
        if (!ReadWholeFile(target, oldContent)) return false;
        return RewriteInPlace(target, content, oldContent, backup);
    }
    return ReplaceByRename(target, content, old);
}

bool ReplaceOwnFile(const std::string& path, std::string_view content) {
    if (path.empty()) return Fail(ENOENT);
    TFileFacts own;
    own.Exists = true;  // so the fresh file takes this mode rather than the umask's
    own.Mode = 0600;
    own.Owner = ::geteuid();
    own.Group = ::getegid();
    return ReplaceByRename(path, content, own);
}

}  // namespace lecterna
