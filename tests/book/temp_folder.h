#pragma once
// The temporary folder helper now lives in support/temp_dir.h, shared by every test folder; these names
// stay only for the tests that still use them.
#include <string>

#include "support/temp_dir.h"

namespace lecterna::testing {

using TTempFolder = TTempDir;

inline std::string ReadBytes(const std::string& path) { return ReadFile(path); }

}  // namespace lecterna::testing
