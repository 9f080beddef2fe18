/*
 * Wraps the system's directory calls, turning a failure into an empty string or false.
 */
#include "system/directory.h"

#include <dirent.h>
#include <unistd.h>

#include <cerrno>
#include <string_view>

namespace lecterna {

std::string GetCurDir() {
    std::vector<char> buf(256);
    while (!::getcwd(buf.data(), buf.size())) {
        // Only ERANGE means the buffer was too short. It doubles from 256 bytes, and the last try
        // is made with 2 MiB.
        if (errno != ERANGE || buf.size() > (1u << 20)) return {};
        buf.resize(buf.size() * 2);
    }
    // Linux marks a directory that is no longer reachable with "(unreachable)"; that is no path.
    if (buf[0] != '/') return {};
    return buf.data();
}

bool ChDir(const std::string& dir) { return !dir.empty() && ::chdir(dir.c_str()) == 0; }

bool CanListDirectory(const std::string& dir) {
    DIR* d = ::opendir(dir.c_str());
    if (!d) return false;
    ::closedir(d);
    return true;
}

bool ListDirectory(const std::string& dir, std::vector<std::string>& names) {
    names.clear();
    DIR* d = ::opendir(dir.c_str());
    if (!d) return false;
    while (const dirent* e = ::readdir(d)) {
        // The entry may be overwritten by the next readdir, so names receives a copy.
        std::string_view name = e->d_name;
        if (name != "." && name != "..") names.emplace_back(name);
    }
    ::closedir(d);
    return true;
}

}  // namespace lecterna
