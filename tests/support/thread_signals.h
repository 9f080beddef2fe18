#pragma once
// The signals the other threads of this process block, read from /proc: a test starts a helper thread
// and asks whether it takes the program's signals.
#include <dirent.h>
#include <signal.h>
#include <unistd.h>

#include <cstdint>
#include <fstream>
#include <string>
#include <vector>

namespace lecterna::testing {

// The blocked-signal mask (bit n - 1 for signal n) of each thread but the calling one.
inline std::vector<std::uint64_t> OtherThreadsBlocked() {
    std::vector<std::uint64_t> masks;
    const std::string self = std::to_string(gettid());
    if (DIR* dir = opendir("/proc/self/task")) {
        while (dirent* entry = readdir(dir)) {
            const std::string tid = entry->d_name;
            if (tid == "." || tid == ".." || tid == self) continue;
            std::ifstream status("/proc/self/task/" + tid + "/status");
            for (std::string line; std::getline(status, line);)
                if (line.rfind("SigBlk:", 0) == 0) masks.push_back(std::stoull(line.substr(7), nullptr, 16));
        }
        closedir(dir);
    }
    return masks;
}

// Whether mask blocks the signals the program handles on its main thread.
inline bool BlocksProgramSignals(std::uint64_t mask) {
    for (int sig : {SIGINT, SIGTERM, SIGHUP, SIGQUIT, SIGTSTP, SIGWINCH, SIGCONT, SIGPIPE})
        if (!(mask >> (sig - 1) & 1)) return false;
    return true;
}

}  // namespace lecterna::testing
