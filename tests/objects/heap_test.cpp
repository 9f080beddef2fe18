#include "objects/heap.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <string>

#include "objects/pstring.h"

namespace lecterna {
namespace {

TEST(Heap, UnlimitedByDefault) {
    EXPECT_EQ(HeapLimit(), SIZE_MAX);
    EXPECT_FALSE(LowMemory());
    EXPECT_GT(MaxAvail(), std::size_t{1} << 40);
    EXPECT_EQ(MemAlloc(0), nullptr);
}

TEST(Heap, CapRefusesWhatDoesNotFit) {
    const std::size_t base = HeapUsed();
    THeapLimitScope cap(base + 10000);
    EXPECT_EQ(MaxAvail(), 10000u);

    void* a = MemAlloc(6000);
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(HeapUsed(), base + 6000);
    EXPECT_EQ(MaxAvail(), 4000u);
    EXPECT_TRUE(LowMemory());  // below the 4,096-byte safety pool

    EXPECT_EQ(MemAlloc(4001), nullptr);
    EXPECT_EQ(HeapUsed(), base + 6000);
    void* rest = MemAlloc(4000);  // the budget may be spent to the last byte
    ASSERT_NE(rest, nullptr);
    EXPECT_EQ(MaxAvail(), 0u);
    EXPECT_EQ(MemAlloc(1), nullptr);

    MemFree(rest, 4000);
    MemFree(a, 6000);
    MemFree(nullptr, 123);
    EXPECT_EQ(HeapUsed(), base);
    EXPECT_FALSE(LowMemory());
}

TEST(Heap, LowMemoryAtTheSafetyPoolEdge) {
    struct TCase {
        std::size_t left;
        bool low;
    };
    for (TCase row : {TCase{kSafetyPoolSize + 1, false}, TCase{kSafetyPoolSize, false},
                      TCase{kSafetyPoolSize - 1, true}, TCase{0, true}}) {
        SCOPED_TRACE(row.left);
        THeapLimitScope cap(HeapUsed() + row.left);
        EXPECT_EQ(MaxAvail(), row.left);
        EXPECT_EQ(LowMemory(), row.low);
    }
    // A limit set below what is in use leaves nothing, and no count wraps round.
    void* held = MemAlloc(100);
    {
        THeapLimitScope cap(HeapUsed() - 50);
        EXPECT_EQ(MaxAvail(), 0u);
        EXPECT_TRUE(LowMemory());
        EXPECT_EQ(MemAlloc(1), nullptr);
    }
    MemFree(held, 100);
    EXPECT_EQ(HeapLimit(), SIZE_MAX);  // the scope put the old limit back
}

TEST(Heap, ReallocFailingKeepsTheOldBlock) {
    const std::size_t base = HeapUsed();
    THeapLimitScope cap(base + 1000);
    auto* p = static_cast<char*>(MemAlloc(100));
    ASSERT_NE(p, nullptr);
    std::memset(p, 'x', 100);

    EXPECT_EQ(MemRealloc(p, 100, 1101), nullptr);  // 1,001 more would not fit
    EXPECT_EQ(MemRealloc(p, 100, 0), nullptr);  // refused too, nothing freed
    EXPECT_EQ(HeapUsed(), base + 100);
    EXPECT_EQ(std::string(p, 100), std::string(100, 'x'));

    p = static_cast<char*>(MemRealloc(p, 100, 1000));  // exactly the budget
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(HeapUsed(), base + 1000);
    EXPECT_EQ(std::string(p, 100), std::string(100, 'x'));

    p = static_cast<char*>(MemRealloc(p, 1000, 10));
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(HeapUsed(), base + 10);
    MemFree(p, 10);

    void* fresh = MemRealloc(nullptr, 0, 64);  // a null block allocates
    ASSERT_NE(fresh, nullptr);
    EXPECT_EQ(HeapUsed(), base + 64);
    MemFree(fresh, 64);
    EXPECT_EQ(HeapUsed(), base);
}

TEST(PString, EmptyIsNullAndLongIsCut) {
    EXPECT_EQ(NewStr(""), nullptr);
    EXPECT_EQ(StrView(nullptr), "");
    DisposeStr(nullptr);

    const std::size_t base = HeapUsed();
    std::string long300(300, 'a');
    long300[254] = 'Z';
    PString p = NewStr(long300);
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(StrView(p).size(), 255u);
    EXPECT_EQ(StrView(p).back(), 'Z');
    EXPECT_EQ(HeapUsed(), base + 256);  // length byte and bytes, nothing more
    DisposeStr(p);
    EXPECT_EQ(HeapUsed(), base);

    // Every byte value is kept, a zero byte and bytes above 127 included.
    std::string bytes("\0\x01\xFF\xB0 ~", 6);
    p = NewStr(bytes);
    EXPECT_EQ(StrView(p), bytes);
    DisposeStr(p);

    EXPECT_EQ(CutStr(long300).size(), 255u);
    EXPECT_EQ(CutStr("abc", 2), "ab");
}

TEST(PString, RefusedByTheBudget) {
    const std::size_t base = HeapUsed();
    THeapLimitScope cap(base + 5);
    EXPECT_EQ(NewStr("abcde"), nullptr);  // needs 6 bytes
    PString p = NewStr("abcd");
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(MaxAvail(), 0u);
    DisposeStr(p);
    EXPECT_EQ(HeapUsed(), base);
}

}  // namespace
}  // namespace lecterna
