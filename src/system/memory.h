#pragma once
// The machine's memory as the program sees it, for the default heap budget: without a cap a chapter file of
// many gigabytes would take all the memory there is before any out-of-memory outcome could apply.
#include <cstddef>
#include <string>
#include <string_view>

namespace lecterna {

// The physical memory of the machine in bytes, 0 when the system does not tell.
std::size_t PhysicalMemory();

// The memory limit of the control group this process runs in (cgroup v2's memory.max or v1's
// memory.limit_in_bytes, its own group's or a parent's, whichever is tightest), 0 when there is none.
// The second form reads the groups under mount, the process's groups given as /proc/self/cgroup's text.
std::size_t CgroupMemoryLimit();
std::size_t CgroupMemoryLimit(const std::string& mount, std::string_view cgroups);
// A limit file's value in bytes; 0 for "max", v1's "unlimited" number, or anything unreadable.
std::size_t ParseCgroupLimit(std::string_view text);

// The address space this process may still map under its limit (RLIMIT_AS, which ulimit -v sets):
// the limit less what is mapped now. SIZE_MAX when there is no limit.
std::size_t AddressSpaceLeft();

// The heap budget: three quarters of the smaller of the machine's memory and the control group's limit
// (0 for either means unknown), leaving the rest to the system and to the program's own views and
// buffers, so that the kernel's out-of-memory killer never has to end the program. Unlimited (SIZE_MAX)
// when both are unknown.
std::size_t DefaultHeapLimit(std::size_t physicalBytes, std::size_t cgroupBytes = 0);

}  // namespace lecterna
