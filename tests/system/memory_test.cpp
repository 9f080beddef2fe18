#include "system/memory.h"

#include <gtest/gtest.h>

#include <cstdint>

#include "support/temp_dir.h"

namespace lecterna {

TEST(Memory, DefaultHeapLimitLeavesAQuarterToTheSystem) {
    struct TCase {
        std::size_t physical;
        std::size_t limit;
    };
    const TCase cases[] = {
        {0, SIZE_MAX},  // unknown: no cap
        {std::size_t{24} << 30, std::size_t{18} << 30},
        {4096, 3072},
        {SIZE_MAX, SIZE_MAX / 4 * 3},  // no overflow
    };
    for (const TCase& row : cases) {
        SCOPED_TRACE(row.physical);
        EXPECT_EQ(DefaultHeapLimit(row.physical), row.limit);
    }
}

// A container's limit below the machine's memory is what the kernel's out-of-memory killer acts on.
TEST(Memory, DefaultHeapLimitTakesTheSmallerOfMachineAndControlGroup) {
    constexpr std::size_t G = std::size_t{1} << 30;
    struct TCase {
        std::size_t physical, cgroup, limit;
    } cases[] = {
        {64 * G, 4 * G, 3 * G}, {4 * G, 64 * G, 3 * G}, {0, 4 * G, 3 * G},  // the machine does not tell, the group does
        {8 * G, 0, 6 * G},      {0, 0, SIZE_MAX},
    };
    for (const TCase& row : cases) {
        SCOPED_TRACE(row.cgroup);
        EXPECT_EQ(DefaultHeapLimit(row.physical, row.cgroup), row.limit);
    }
}

TEST(Memory, ParsesControlGroupLimits) {
    struct TCase {
        const char* text;
        std::size_t bytes;
    } cases[] = {
        {"1073741824\n", 1073741824},
        {"max\n", 0},
        {"9223372036854771712\n", 0},  // v1's "unlimited"
        {"", 0},
        {"12x\n", 0},
        {"-5\n", 0},
        {"0\n", 0},
    };
    for (const TCase& row : cases) {
        SCOPED_TRACE(row.text);
        EXPECT_EQ(ParseCgroupLimit(row.text), row.bytes);
    }
}

// The tightest limit on the process's group or any parent, in v2's and v1's layouts.
TEST(Memory, FindsTheControlGroupLimitOfThisProcess) {
    testing::TTempDir mount;
    mount.Write("memory.max", "max\n");
    mount.Write("user.slice/memory.max", "2147483648\n");
    mount.Write("user.slice/app/memory.max", "max\n");
    EXPECT_EQ(CgroupMemoryLimit(mount.Path(), "0::/user.slice/app\n"), std::size_t{2147483648});
    EXPECT_EQ(CgroupMemoryLimit(mount.Path(), "0::/\n"), 0u);
    EXPECT_EQ(CgroupMemoryLimit(mount.Path(), ""), 0u);

    testing::TTempDir v1;
    v1.Write("memory/memory.limit_in_bytes", "9223372036854771712\n");
    v1.Write("memory/jobs/42/memory.limit_in_bytes", "536870912\n");
    const char* groups = "9:name=systemd:/\n4:cpu,memory:/jobs/42\n0::/\n";
    EXPECT_EQ(CgroupMemoryLimit(v1.Path(), groups), std::size_t{536870912});
    EXPECT_EQ(CgroupMemoryLimit(v1.Path(), "4:memory:/elsewhere\n"), 0u);  // only the unlimited root
}

TEST(Memory, ThisMachineReportsItsMemory) { EXPECT_GT(PhysicalMemory(), std::size_t{1} << 20); }

}  // namespace lecterna
