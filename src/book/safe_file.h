#pragma once
// Replacing a file's content without risking it: the new content goes to a fresh file in the same folder,
// is flushed to disk, takes the old file's permissions and is renamed over the old file. On any failure
// the old file stays whole, the fresh file is removed and the result is false. A symbolic link is
// followed, so the file it names is replaced and the link stays. A read-only old file is not replaced.
// On failure errno tells why (EACCES for a read-only file, EISDIR for a folder).
#include <string>
#include <string_view>

namespace lecterna {

bool ReplaceFileSafely(const std::string& path, std::string_view content);

// Test hook: makes the next replacements fail at a chosen step, as a full disk or a failing device would.
enum class TSaveFault { None, Create, Write, Flush, Rename };
void SetSaveFault(TSaveFault fault);

}  // namespace lecterna
