#include "system/memory.h"

#include <fcntl.h>
#include <sys/resource.h>
#include <unistd.h>

#include <charconv>
#include <cstdint>
#include <string>

#include "system/file_write.h"

namespace lecterna {
namespace {

// The smaller of two limits, 0 standing for none.
std::size_t Smaller(std::size_t a, std::size_t b) {
    if (a == 0) return b;
    if (b == 0) return a;
    return a < b ? a : b;
}

// The limit in the file at path, 0 for none (no such file, "max", or v1's huge "unlimited" value).
std::size_t LimitIn(const std::string& path) {
    std::string text;
    if (!ReadWholeFile(path, text)) return 0;
    return ParseCgroupLimit(text);
}

// The folder of the memory controller's group for this process below the mount, from /proc/self/cgroup
// lines "ID:CONTROLLERS:PATH": v2's "0::PATH" when v2 is true, else v1's line naming "memory".
std::string GroupPath(std::string_view cgroups, bool v2) {
    while (!cgroups.empty()) {
        std::size_t end = cgroups.find('\n');
        std::string_view line = cgroups.substr(0, end);
        cgroups.remove_prefix(end == std::string_view::npos ? cgroups.size() : end + 1);
        std::size_t first = line.find(':');
        std::size_t second = first == std::string_view::npos ? first : line.find(':', first + 1);
        if (second == std::string_view::npos) continue;
        std::string_view id = line.substr(0, first);
        std::string_view controllers = line.substr(first + 1, second - first - 1);
        std::string_view path = line.substr(second + 1);
        bool memory = false;
        for (std::size_t at = 0; at <= controllers.size();) {
            std::size_t comma = controllers.find(',', at);
            if (comma == std::string_view::npos) comma = controllers.size();
            if (controllers.substr(at, comma - at) == "memory") memory = true;
            at = comma + 1;
        }
        if (v2 ? (id == "0" && controllers.empty()) : memory) return std::string(path);
    }
    return {};
}

// The tightest limit on the group at path below mount and on each of its parents, file being the
// limit's name in each folder.
std::size_t TightestUp(const std::string& mount, std::string path, const char* file) {
    std::size_t limit = 0;
    for (;;) {
        while (!path.empty() && path.back() == '/') path.pop_back();
        limit = Smaller(limit, LimitIn(mount + path + "/" + file));
        if (path.empty()) return limit;
        std::size_t slash = path.rfind('/');
        path.resize(slash == std::string::npos ? 0 : slash);
    }
}

}  // namespace

std::size_t PhysicalMemory() {
    long pages = ::sysconf(_SC_PHYS_PAGES);
    long pageSize = ::sysconf(_SC_PAGESIZE);
    if (pages <= 0 || pageSize <= 0) return 0;
    auto p = static_cast<std::size_t>(pages);
    auto s = static_cast<std::size_t>(pageSize);
    return p > SIZE_MAX / s ? SIZE_MAX : p * s;
}

std::size_t ParseCgroupLimit(std::string_view text) {
    while (!text.empty() && (text.back() == '\n' || text.back() == ' ')) text.remove_suffix(1);
    std::uint64_t value = 0;
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size() || value == 0) return 0;
    // v1 writes "no limit" as the largest page-aligned signed 64-bit number.
    if (value >= (std::uint64_t{1} << 62)) return 0;
    return value > SIZE_MAX ? 0 : static_cast<std::size_t>(value);
}

std::size_t CgroupMemoryLimit(const std::string& mount, std::string_view cgroups) {
    std::size_t v2 = TightestUp(mount, GroupPath(cgroups, true), "memory.max");
    std::size_t v1 = TightestUp(mount + "/memory", GroupPath(cgroups, false), "memory.limit_in_bytes");
    return Smaller(v2, v1);
}

std::size_t CgroupMemoryLimit() {
    std::string cgroups;
    ReadWholeFile("/proc/self/cgroup", cgroups);
    return CgroupMemoryLimit("/sys/fs/cgroup", cgroups);
}

std::size_t DefaultHeapLimit(std::size_t physicalBytes, std::size_t cgroupBytes) {
    std::size_t memory = Smaller(physicalBytes, cgroupBytes);
    if (memory == 0) return SIZE_MAX;
    return memory / 4 * 3;
}

std::size_t AddressSpaceLeft() {
    rlimit limit{};
    if (getrlimit(RLIMIT_AS, &limit) != 0 || limit.rlim_cur == RLIM_INFINITY) return SIZE_MAX;
    // Its first number: the pages mapped. Read whole in one call, as /proc states no size.
    char statm[128] = {};
    std::size_t pages = 0;
    const int fd = ::open("/proc/self/statm", O_RDONLY | O_CLOEXEC);
    if (fd < 0) return SIZE_MAX;
    const ssize_t n = ::read(fd, statm, sizeof statm - 1);
    ::close(fd);
    if (n <= 0) return SIZE_MAX;
    std::from_chars(statm, statm + n, pages);
    const long page = sysconf(_SC_PAGESIZE);
    const std::size_t mapped = pages * static_cast<std::size_t>(page > 0 ? page : 4096);
    return limit.rlim_cur > mapped ? static_cast<std::size_t>(limit.rlim_cur) - mapped : 0;
}

}  // namespace lecterna
