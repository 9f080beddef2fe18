#include "system/memory.h"

#include <gtest/gtest.h>

#include <cstdint>

namespace lecterna {

TEST(Memory, DefaultHeapLimitLeavesAQuarterToTheSystem) {
    struct TCase {
        std::size_t physical;
        std::size_t limit;
    };
    const TCase cases[] = {
        {0, SIZE_MAX},                             // unknown: no cap
        {std::size_t{24} << 30, std::size_t{18} << 30},
        {4096, 3072},
        {SIZE_MAX, SIZE_MAX / 4 * 3},              // no overflow
    };
    for (const TCase& row : cases) {
        SCOPED_TRACE(row.physical);
        EXPECT_EQ(DefaultHeapLimit(row.physical), row.limit);
    }
}

TEST(Memory, ThisMachineReportsItsMemory) {
    EXPECT_GT(PhysicalMemory(), std::size_t{1} << 20);
}

}  // namespace lecterna
