// The line store's packed appending against the plain way of filling a chapter (NewStr, then Insert):
// the same items, the same capacity, the same heap budget at every step and the same line where memory
// runs out; and the runs that scans read.
#include "collections/line_store.h"

#include <gtest/gtest.h>

#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "test_support.h"

namespace lecterna {
namespace {

using testing::HeapBalanced;
using testing::Text;
using LineStore = HeapBalanced;

bool Append(TLineStore& s, const std::string& line) {
    char* room = s.LineRoom();
    if (!room) return false;
    std::memcpy(room, line.data(), line.size());
    return s.AppendLine(line.size());
}

// Lines of 0, 1 and 255 bytes and everything between, with runs of empty lines.
std::vector<std::string> SampleLines(int count, unsigned seed) {
    std::mt19937 rng(seed);
    std::vector<std::string> lines;
    for (int i = 0; i < count; ++i) {
        const unsigned kind = rng() % 8;
        const std::size_t length = kind == 0 ? 0 : kind == 1 ? 1 : kind == 2 ? 255 : rng() % 80;
        std::string line(length, 'a');
        for (char& c : line) c = static_cast<char>('a' + rng() % 26);
        lines.push_back(line);
    }
    return lines;
}

// Fills both ways under cap (extra bytes above what is in use) and stops at the first refusal.
struct TFilled {
    std::vector<std::string> lines;
    std::int32_t limit;
    std::size_t used;
};

TFilled FillPlain(const std::vector<std::string>& lines, std::int32_t blockSlots, std::size_t cap) {
    auto c = TPagedCollection::InitWithBlockSlots(10, 10, blockSlots);
    const std::size_t base = HeapUsed();
    TFilled out{};
    {
        THeapLimitScope limit(cap == SIZE_MAX ? SIZE_MAX : base + cap);
        for (const std::string& line : lines) {
            PString p = NewStr(line);
            if (!line.empty() && !p) break;
            if (!c->Insert(p)) {
                DisposeStr(p);
                break;
            }
        }
        out.used = HeapUsed() - base;
    }
    c->Reset();
    for (std::int32_t i = 0; i < c->Count; ++i) out.lines.push_back(Text(c->At(i)));
    out.limit = c->Limit();
    return out;
}

TFilled FillStore(const std::vector<std::string>& lines, std::int32_t blockSlots, std::size_t cap) {
    auto c = TLineStore::InitWithBlockSlots(10, 10, blockSlots);
    const std::size_t base = HeapUsed();
    TFilled out{};
    {
        THeapLimitScope limit(cap == SIZE_MAX ? SIZE_MAX : base + cap);
        for (const std::string& line : lines)
            if (!Append(*c, line)) break;
        out.used = HeapUsed() - base;
    }
    c->Reset();
    for (std::int32_t i = 0; i < c->Count; ++i) out.lines.push_back(Text(c->At(i)));
    out.limit = c->Limit();
    return out;
}

TEST_F(LineStore, AppendingMatchesNewStrAndInsertUnderEveryCap) {
    const std::vector<std::string> lines = SampleLines(700, 7);
    for (std::int32_t blockSlots : {kPagedBlockSlots, 7, 64}) {
        SCOPED_TRACE(blockSlots);
        const TFilled whole = FillPlain(lines, blockSlots, SIZE_MAX);
        ASSERT_EQ(whole.lines, lines);
        EXPECT_EQ(FillStore(lines, blockSlots, SIZE_MAX).used, whole.used);
        for (std::size_t cap = 0; cap <= whole.used + 64; cap += cap < 400 ? 1 : 97) {
            SCOPED_TRACE(cap);
            const TFilled plain = FillPlain(lines, blockSlots, cap);
            const TFilled store = FillStore(lines, blockSlots, cap);
            ASSERT_EQ(store.lines, plain.lines);
            ASSERT_EQ(store.limit, plain.limit);
            ASSERT_EQ(store.used, plain.used);
        }
    }
}

TEST_F(LineStore, RunsHoldEveryLineInOrder) {
    const std::vector<std::string> lines = SampleLines(40000, 11);  // several chunks
    auto s = TLineStore::InitWithBlockSlots(10, 10, 1000);
    for (const std::string& line : lines) ASSERT_TRUE(Append(*s, line));
    ASSERT_TRUE(s->Packed());
    ASSERT_GT(s->Runs().size(), 2u);
    std::int32_t next = 0;
    for (std::size_t r = 0; r < s->Runs().size(); ++r) {
        const TLineStore::TRun& run = s->Runs()[r];
        ASSERT_EQ(run.FirstLine, next);
        const char* p = run.Begin;
        for (std::int32_t i = run.FirstLine; i < run.EndLine; ++i) {
            if (lines[i].empty()) {
                ASSERT_EQ(s->At(i), nullptr);
                continue;
            }
            ASSERT_EQ(s->At(i), p) << i;
            ASSERT_EQ(Text(p), lines[i]);
            // Every byte of the line, length byte included, maps back to it.
            for (std::size_t k = 0; k <= lines[i].size(); k += 1 + lines[i].size() / 3)
                ASSERT_EQ(s->LineOf(r, p + k), i);
            p += lines[i].size() + 1;
        }
        ASSERT_EQ(p, run.End);
        ASSERT_EQ(s->LineOf(r, run.End), -1);
        next = run.EndLine;
    }
    EXPECT_EQ(next, s->Count);
}

TEST_F(LineStore, OtherItemsMixWithPackedLines) {
    auto s = TLineStore::Init(10, 10);
    ASSERT_TRUE(Append(*s, "packed one"));
    ASSERT_TRUE(s->Insert(NewStr("inserted")));
    EXPECT_FALSE(s->Packed());
    ASSERT_TRUE(Append(*s, "packed two"));
    ASSERT_TRUE(s->AtFree(0));  // a packed line gives back its charge
    ASSERT_EQ(s->Count, 2);
    EXPECT_EQ(Text(s->At(0)), "inserted");
    EXPECT_EQ(Text(s->At(1)), "packed two");
    ASSERT_TRUE(s->FreeAll());
    EXPECT_TRUE(s->Packed());
    EXPECT_TRUE(s->Runs().empty());
    ASSERT_TRUE(Append(*s, "again"));
    EXPECT_EQ(Text(s->At(0)), "again");
}

TEST_F(LineStore, APackedLineDeletedAndKeptIsGivenBackWithTheStore) {
    auto s = TLineStore::Init(10, 10);
    ASSERT_TRUE(Append(*s, "kept elsewhere"));
    ASSERT_TRUE(Append(*s, "freed"));
    ASSERT_TRUE(s->AtDelete(0));
    ASSERT_TRUE(s->FreeAll());
    // The test fixture checks the budget is back where it was once the store is gone.
}

}  // namespace
}  // namespace lecterna
