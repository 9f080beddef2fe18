#include "system/shell.h"

#include <cstdlib>

#include "system/process.h"

namespace lecterna {

std::string UserShell() {
    const char* shell = std::getenv("SHELL");
    return shell && *shell ? shell : "/bin/sh";
}

int RunShell() { return RunAttached(UserShell()); }

}  // namespace lecterna
