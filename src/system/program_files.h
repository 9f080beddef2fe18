#pragma once
// Where the program finds its own files and keeps what it remembers between runs.
#include <string>

namespace lecterna {

// The full path of the running program's file; "" when the system does not tell it.
std::string ExecutablePath();

// The value of environment variable name; "" when it is not set.
std::string EnvironmentValue(const char* name);

// The folder for state kept between runs: $XDG_STATE_HOME/lecterna when that is an absolute path, else
// $HOME/.local/state/lecterna; "" when neither can be found. Nothing is created.
std::string StateFolder();

// Makes folder and the folders above it that are missing (mode 0700 for those made). True when it
// exists as a folder afterwards.
bool MakeFolders(const std::string& folder);

}  // namespace lecterna
