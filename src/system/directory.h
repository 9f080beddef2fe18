#pragma once
// The current directory.
#include <string>

namespace lecterna {

// The current directory as a full path without a trailing "/" (the root is "/"); "" when it cannot be
// read (for example after it was removed).
std::string GetCurDir();

// Makes dir current; false (and the current directory unchanged) when it does not exist or is no folder.
bool ChDir(const std::string& dir);

}  // namespace lecterna
