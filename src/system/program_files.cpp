/*
 * Finds paths through the system and the environment, reporting failure as an empty string or
 * false. StateFolder only puts a path together; MakeFolders is the one that changes the disk.
 */
#include "system/program_files.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <vector>

namespace lecterna {

std::string ExecutablePath() {
    std::vector<char> buf(4096);
    ssize_t n = ::readlink("/proc/self/exe", buf.data(), buf.size());
    // readlink cuts a long path without an error, so a result that fills all 4096 bytes may be
    // incomplete and is refused.
    if (n <= 0 || static_cast<std::size_t>(n) >= buf.size()) return {};
    return std::string(buf.data(), static_cast<std::size_t>(n));
}

std::string EnvironmentValue(const char* name) {
    const char* value = std::getenv(name);
    return value ? std::string(value) : std::string();
}

std::string StateFolder() {
    // A relative XDG path is to be ignored, so a program started elsewhere never writes beside it.
    std::string base = EnvironmentValue("XDG_STATE_HOME");
    if (base.empty() || base[0] != '/') {
        std::string home = EnvironmentValue("HOME");
        if (home.empty() || home[0] != '/') return {};
        base = home + "/.local/state";
    }
    while (base.size() > 1 && base.back() == '/') base.pop_back();
    return base + "/lecterna";
}

bool MakeFolders(const std::string& folder) {
    if (folder.empty()) return false;
    struct stat st {};
    if (::stat(folder.c_str(), &st) == 0) return S_ISDIR(st.st_mode);
    std::size_t slash = folder.find_last_of('/');
    // With only /a present, /a/b/c recurses up to /a, then makes /a/b and /a/b/c on the way back.
    if (slash != std::string::npos && slash > 0 && !MakeFolders(folder.substr(0, slash))) return false;
    // EEXIST means something appeared since the first stat, which need not be a folder, hence the
    // second.
    if (::mkdir(folder.c_str(), 0700) == 0 || errno == EEXIST)
        return ::stat(folder.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
    return false;
}

}  // namespace lecterna
