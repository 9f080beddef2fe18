// Several cores never fail where one core succeeds, under an address-space limit (ulimit -v): a chapter
// of a few megabytes is loaded in a child process with RLIMIT_AS set, once with the child's affinity cut
// to one processor (so it reads on one core) and once on every core this process may use. The least
// limit under which one core reads it whole is found by halving; all cores must then read it whole under
// that limit and every limit up to 256 MB above it, where threads' arenas and stacks would otherwise
// take what the load needs. Built without the sanitizers, which cannot run under such a limit.
// Exit 0 when it holds, 1 when not, 77 (skipped) on a machine of one processor.
#include <sched.h>
#include <stdlib.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <string>

#include "book/chapter.h"
#include "book/parallel_wrap.h"
#include "book/profile_entry.h"
#include "system/cores.h"

namespace {

using namespace lecterna;

constexpr int kLines = 100000;
constexpr std::size_t kMiB = std::size_t{1} << 20;

// Whether the chapter file loads whole in a child under limit bytes of address space.
bool LoadsWhole(const std::string& file, std::size_t limit, bool oneCore) {
    std::fflush(nullptr);
    const pid_t child = fork();
    if (child < 0) return false;
    if (child == 0) {
        if (oneCore) {
            cpu_set_t one;
            CPU_ZERO(&one);
            CPU_SET(sched_getcpu(), &one);
            if (sched_setaffinity(0, sizeof one, &one) != 0) _exit(2);
        }
        const rlimit cap{limit, limit};
        if (setrlimit(RLIMIT_AS, &cap) != 0) _exit(2);
        SetParallelWrapFrom(kMiB);
        auto chapter = TChapter::Init("C");
        if (!chapter) _exit(1);
        chapter->Insert(TProfileEntry::Init("FILE=" + file).release());
        const bool whole = chapter->LoadText(80) && chapter->Lines->Count == kLines;
        _exit(whole ? 0 : 1);
    }
    int status = 0;
    if (waitpid(child, &status, 0) != child) return false;
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

}  // namespace

int main() {
    if (UsableCores() < 2) {
        std::puts("address limit: skipped, this machine lets the test use one processor");
        return 77;
    }
    char path[] = "/tmp/lecterna-limit-XXXXXX";
    const int fd = mkstemp(path);
    if (fd < 0) return 1;
    close(fd);
    {
        std::ofstream out(path, std::ios::binary);
        for (int i = 0; i < kLines; ++i) out << "line " << i << " of a text read under an address-space limit\n";
    }
    std::size_t fails = 0, loads = std::size_t{2048} * kMiB;
    int status = 0;
    if (!LoadsWhole(path, loads, true)) {
        std::printf("address limit: one core cannot load the text under %zu MB\n", loads / kMiB);
        status = 1;
    }
    while (status == 0 && loads - fails > kMiB) {
        const std::size_t mid = fails + (loads - fails) / 2;
        (LoadsWhole(path, mid, true) ? loads : fails) = mid;
    }
    for (std::size_t extra = 0; status == 0 && extra <= 256 * kMiB; extra += 8 * kMiB)
        if (!LoadsWhole(path, loads + extra, false)) {
            std::printf("address limit: one core loads the text under %zu MB, all cores fail under %zu MB\n",
                        loads / kMiB, (loads + extra) / kMiB);
            status = 1;
        }
    if (status == 0)
        std::printf("address limit: one core needs %zu MB; all cores load whole from there to 256 MB more\n",
                    loads / kMiB);
    unlink(path);
    return status;
}
