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

// The test faults fail as a full disk (making and writing) or a failing device (the rest) would.
TStatus Faulty(TSaveFault step, const std::string& file) {
    if (gFault != step) return {};
    return TStatus::Failure(step == TSaveFault::Create || step == TSaveFault::Write ? ENOSPC : EIO, file);
}

// The first failure of a step and the close after it; a failed close loses what was written.
TStatus Closed(TWriteFile& file, TStatus status) {
    TStatus closed = file.Close();
    return status.Ok() ? closed : status;
}

TStatus WriteWhole(TWriteFile& file, std::string_view content, const std::string& name) {
    TStatus status = Faulty(TSaveFault::Write, name);
    if (status) status = file.Write(content);
    if (status) status = Faulty(TSaveFault::Flush, name);
    if (status) status = file.Sync();
    return Closed(file, status);
}

TStatus MadeFresh(TWriteFile& file, const std::string& name) {
    TStatus status = Faulty(TSaveFault::Create, name);
    return status ? file.CreateFresh(name) : status;
}

// Writes content to a fresh file and renames it over target.
TStatus ReplaceByRename(const std::string& target, std::string_view content, const TFileFacts& old) {
    std::string fresh = SaveTempName(target);
    TWriteFile file;
    if (TStatus made = MadeFresh(file, fresh); !made) return made;
    file.TakeModeAndOwner(old);
    TStatus status = WriteWhole(file, content, fresh);
    if (status) status = Faulty(TSaveFault::Rename, fresh);
    if (status) status = RenameFile(fresh, target);
    if (!status) {
        RemoveFile(fresh);
        return status;
    }
    SyncFolder(FolderPart(target));
    return {};
}

// A file with several links: a flushed backup copy of the old content, then the file rewritten in place.
TStatus RewriteInPlace(const std::string& target, std::string_view content, std::string_view oldContent,
                       std::string* backupPath) {
    std::string backup = SaveBackupName(target);
    {
        TWriteFile copy;
        if (TStatus made = MadeFresh(copy, backup); !made) return made;
        if (TStatus written = WriteWhole(copy, oldContent, backup); !written) {
            RemoveFile(backup);
            return written;
        }
        SyncFolder(FolderPart(target));
    }
    TWriteFile file;
    TStatus status = Faulty(TSaveFault::Rewrite, target);
    if (status) status = file.OpenExisting(target);
    if (status) status = file.Write(content);
    if (status) status = file.Truncate(content.size());
    if (status) status = file.Sync();
    status = Closed(file, status);
    if (!status) {
        if (backupPath) *backupPath = backup;
        return status;
    }
    RemoveFile(backup);
    return {};
}

TStatus ReplaceTarget(const std::string& path, std::string_view content, std::string* backup) {
    if (path.empty()) return TStatus::Failure(ENOENT);
    std::string target = LinkTarget(path);
    TFileFacts old = FileFactsOf(target);
    // never put a file in place of a folder or device
    if (old.Exists && !old.Regular) return TStatus::Refusal(old.Folder ? EISDIR : EINVAL);
    // A file its owner made read-only is kept, although renaming over it (or running as root) would work.
    if (old.Exists && (!old.AnyWriteBit || !old.Writable)) return TStatus::Refusal(EACCES);
    if (old.Exists && old.Links > 1) {
        std::string oldContent;
        if (TStatus read = ReadWholeFile(target, oldContent); !read) return read;
        return RewriteInPlace(target, content, oldContent, backup);
    }
    return ReplaceByRename(target, content, old);
}

}  // namespace

std::string SaveTempName(const std::string& path) { return Beside(path, ".lecterna-save"); }

std::string SaveBackupName(const std::string& path) { return Beside(path, ".lecterna-backup"); }

void SetSaveFault(TSaveFault fault) { gFault = fault; }

TStatus ReplaceFileSafely(const std::string& path, std::string_view content, std::string* backup) {
    if (backup) backup->clear();
    // Told of the file the user named, not of the fresh file or the link's target.
    return ReplaceTarget(path, content, backup).About(path);
}

TStatus ReplaceOwnFile(const std::string& path, std::string_view content) {
    if (path.empty()) return TStatus::Failure(ENOENT);
    TFileFacts own;
    own.Exists = true;  // so the fresh file takes this mode rather than the umask's
    own.Mode = 0600;
    own.Owner = ::geteuid();
    own.Group = ::getegid();
    return ReplaceByRename(path, content, own).About(path);
}

}  // namespace lecterna
