// The line store's packed appending against the plain way of filling a chapter (NewStr, then Insert):
// the same items, the same capacity, the same heap budget at every step and the same line where memory
// runs out; and the runs that scans read.
#include "collections/line_store.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <random>
#include <string>
#include <string_view>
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

// Lines packed as a block of the bulk form: the texts cut between lines at random places, the lines' places
// given or not.
struct TBlockOf {
    std::vector<std::string> texts;
    std::vector<std::string_view> views;
    std::vector<std::uint64_t> empty;
    std::vector<std::uint32_t> places;
    TLineStore::TPackedBlock block;

    TBlockOf(const std::vector<std::string>& lines, std::size_t from, std::size_t to, std::mt19937& rng) {
        empty.assign((to - from + 63) / 64 + 1, 0);
        texts.emplace_back();
        for (std::size_t i = from; i < to; ++i) {
            const std::string& line = lines[i];
            places.push_back(static_cast<std::uint32_t>(block.Bytes));
            block.Longest = std::max(block.Longest, line.size());
            if (line.empty()) {
                empty[(i - from) / 64] |= std::uint64_t{1} << ((i - from) % 64);
                continue;
            }
            if (rng() % 300 == 0) texts.emplace_back();
            texts.back() += static_cast<char>(line.size());
            texts.back() += line;
            block.Bytes += line.size() + 1;
        }
        places.push_back(static_cast<std::uint32_t>(block.Bytes));
        for (const std::string& t : texts) views.emplace_back(t);
        block.Texts = views;
        block.Empty = empty.data();
        if (rng() % 3 != 0) block.Places = places.data();
        block.Lines = static_cast<std::int32_t>(to - from);
    }
};

// Everything a reader of the store can see: the lines, the capacity, the charges, the runs and their bytes.
void ExpectSameStores(TLineStore& a, TLineStore& b) {
    ASSERT_EQ(a.Count, b.Count);
    EXPECT_EQ(a.Limit(), b.Limit());
    EXPECT_EQ(a.Longest(), b.Longest());
    EXPECT_EQ(a.Packed(), b.Packed());
    ASSERT_EQ(a.Runs().size(), b.Runs().size());
    for (std::size_t r = 0; r < a.Runs().size(); ++r) {
        const TLineStore::TRun &x = a.Runs()[r], &y = b.Runs()[r];
        ASSERT_EQ(x.FirstLine, y.FirstLine);
        ASSERT_EQ(x.EndLine, y.EndLine);
        ASSERT_EQ(std::string_view(x.Begin, x.End - x.Begin), std::string_view(y.Begin, y.End - y.Begin)) << r;
        for (const char* p = x.Begin; p < x.End; p += 1 + static_cast<unsigned char>(*p))
            ASSERT_EQ(a.LineOf(r, p), b.LineOf(r, y.Begin + (p - x.Begin)));
    }
    for (std::int32_t i = 0; i < a.Count; ++i) ASSERT_EQ(Text(a.At(i)), Text(b.At(i))) << i;
}

TEST_F(LineStore, BlocksAppendAsLineByLine) {
    std::vector<std::string> lines = SampleLines(60000, 3);  // several chunks
    lines.insert(lines.begin(), 3, std::string());  // the first block: empty lines only, no bytes to charge
    for (std::int32_t blockSlots : {kPagedBlockSlots, 1000, 7}) {
        SCOPED_TRACE(blockSlots);
        std::mt19937 rng(blockSlots);
        auto byLine = TLineStore::InitWithBlockSlots(10, 10, blockSlots);
        auto byBlock = TLineStore::InitWithBlockSlots(10, 10, blockSlots);
        const std::size_t base = HeapUsed();
        for (const std::string& line : lines) ASSERT_TRUE(Append(*byLine, line));
        const std::size_t lineUsed = HeapUsed() - base;
        // Blocks of 1 to 5,000 lines, now and then a line appended alone between them.
        for (std::size_t from = 0; from < lines.size();) {
            if (from > 0 && rng() % 4 == 0) {
                ASSERT_TRUE(Append(*byBlock, lines[from++]));
                continue;
            }
            const std::size_t to = from == 0 ? 3 : std::min(lines.size(), from + 1 + rng() % 5000);
            TBlockOf packed(lines, from, to, rng);
            ASSERT_TRUE(byBlock->AppendBlock(packed.block));
            from = to;
        }
        EXPECT_EQ(HeapUsed() - base - lineUsed, lineUsed);
        ExpectSameStores(*byBlock, *byLine);
    }
}

TEST_F(LineStore, ARefusedBlockLeavesNothing) {
    const std::vector<std::string> lines = SampleLines(3000, 5);
    std::mt19937 rng(1);
    for (std::uint16_t delta : {std::uint16_t{10}, std::uint16_t{0}}) {
        SCOPED_TRACE(delta);
        auto s = TLineStore::Init(10, delta);
        ASSERT_TRUE(Append(*s, lines[0]));
        const std::int32_t limit = s->Limit();
        const std::size_t used = HeapUsed();
        TBlockOf packed(lines, 1, lines.size(), rng);
        {
            // No room for the block's bytes, or (Delta 0) no growth beyond the capacity.
            THeapLimitScope cap(delta == 0 ? SIZE_MAX : used + packed.block.Bytes / 2);
            EXPECT_FALSE(s->AppendBlock(packed.block));
        }
        EXPECT_EQ(s->Count, 1);
        EXPECT_EQ(s->Limit(), limit);
        EXPECT_EQ(HeapUsed(), used);
        EXPECT_EQ(Text(s->At(0)), lines[0]);
        s->Reset();
        ASSERT_TRUE(Append(*s, lines[1]));  // still usable line by line
        EXPECT_EQ(Text(s->At(1)), lines[1]);
    }
}

}  // namespace
}  // namespace lecterna
