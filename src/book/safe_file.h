#pragma once
// Replacing a file's content without risking it. The new content goes to a fresh file in the same folder,
// is flushed to disk, takes the old file's permissions, owner and group and is renamed over the old file.
// The fresh file has one name per file replaced (".NAME.lecterna-save"), so one left by a save that was
// killed is replaced by the next save. A file with more than one hard link is rewritten in place, so that
// every link keeps seeing it: a complete copy of the old content (".NAME.lecterna-backup") is flushed
// first and removed once the new content is on disk.
// On any failure the old file stays whole and the status tells why, naming path; only when the in-place
// rewrite itself failed is the old content in the backup copy, whose path *backup then gives. A symbolic
// link is followed, so the file it names is replaced and the link stays. A read-only old file and a
// folder are refused (EACCES, EISDIR) before anything is written.
#include <string>
#include <string_view>

#include "system/status.h"

namespace lecterna {

TStatus ReplaceFileSafely(const std::string& path, std::string_view content, std::string* backup = nullptr);

// The same for a file the program keeps for itself (the state file): never through a link, always by
// rename, so a symbolic or hard link placed at path is replaced by the new file and what it named is left
// alone. The new file is made exclusively, without following a link, with mode 0600.
TStatus ReplaceOwnFile(const std::string& path, std::string_view content);

// The fresh file's and the backup's names for a file.
std::string SaveTempName(const std::string& path);
std::string SaveBackupName(const std::string& path);

// Test hook: makes the next replacements fail at a chosen step, as a full disk or a failing device would.
// Rewrite fails the in-place rewrite of a file with several links, after the backup is made.
enum class TSaveFault { None, Create, Write, Flush, Rename, Rewrite };
void SetSaveFault(TSaveFault fault);

}  // namespace lecterna
