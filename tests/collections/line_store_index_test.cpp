// The packed line store keeps no slot per line but an index of line groups: every answer it gives (At,
// UncheckedAt, IndexOf, LineOf, the stored stream) must be the one the real slots give once the store leaves
// packed mode, and leaving it must cost the heap budget what the plain collection's changes cost.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include "collections/line_store.h"
#include "test_support.h"

namespace lecterna {
namespace {

using testing::HeapBalanced;
using testing::Text;
using testing::TStringStream;
using LineStoreIndex = HeapBalanced;

bool Append(TLineStore& s, const std::string& line) {
    char* room = s.LineRoom();
    if (!room) return false;
    std::memcpy(room, line.data(), line.size());
    return s.AppendLine(line.size());
}

// Stretches of lines of any length (0, 1 and 255 bytes among them), of 255-byte lines and of empty lines
// longer than a group, in random order.
std::vector<std::string> IndexLines(int count, unsigned seed) {
    std::mt19937 rng(seed);
    std::vector<std::string> lines;
    while (static_cast<int>(lines.size()) < count) {
        const unsigned kind = rng() % 6;
        const int stretch = kind == 0 ? 65 + static_cast<int>(rng() % 140) : 1 + static_cast<int>(rng() % 150);
        for (int i = 0; i < stretch && static_cast<int>(lines.size()) < count; ++i) {
            std::size_t length = 0;
            if (kind == 1) {
                length = 255;
            } else if (kind >= 2) {
                const unsigned pick = rng() % 10;
                length = pick == 0 ? 0 : pick == 1 ? 1 : pick == 2 ? 255 : rng() % 70;
            }
            std::string line(length, 'a');
            for (char& c : line) c = static_cast<char>('a' + rng() % 26);
            lines.push_back(line);
        }
    }
    return lines;
}

std::vector<std::string> Texts(THugeCollection& c) {
    std::vector<std::string> out;
    for (std::int32_t i = 0; i < c.Count; ++i) out.push_back(Text(c.At(i)));
    return out;
}

std::string Stored(TPagedCollection& c) {
    TStringStream s;
    c.Store(s);
    return s.bytes;
}

// Every eleventh byte of every run, with the line each maps to.
std::vector<std::int32_t> LinesOfRuns(const TLineStore& s) {
    std::vector<std::int32_t> out;
    for (std::size_t r = 0; r < s.Runs().size(); ++r)
        for (const char* p = s.Runs()[r].Begin; p <= s.Runs()[r].End; p += 11) out.push_back(s.LineOf(r, p));
    return out;
}

// ReadLines over ranges that start and end anywhere in a group, a whole group, and every line at once.
void ExpectReadLinesGive(const TLineStore& s, const std::vector<void*>& items) {
    const std::int32_t count = s.Count;
    std::vector<std::pair<std::int32_t, std::int32_t>> ranges = {{0, count}, {0, std::min(count, 64)}};
    std::mt19937 rng(static_cast<unsigned>(count) + 1);
    for (int n = 0; n < 300; ++n) {
        const auto first = static_cast<std::int32_t>(rng() % static_cast<unsigned>(count));
        ranges.emplace_back(first,
                            1 + static_cast<std::int32_t>(rng() % static_cast<unsigned>(std::min(count - first, 200))));
    }
    std::vector<const char*> read(static_cast<std::size_t>(count));
    for (const auto& [first, n] : ranges) {
        s.ReadLines(first, n, read.data());
        for (std::int32_t i = 0; i < n; ++i)
            ASSERT_EQ(static_cast<const void*>(read[i]), items[first + i]) << first << " + " << i;
    }
}

// LineOf told an earlier line by a forward scan, from the run's first line to the answer itself, gives what
// it gives untold.
void ExpectLineOfFromAgrees(const TLineStore& s) {
    for (std::size_t r = 0; r < s.Runs().size(); ++r) {
        const TLineStore::TRun& run = s.Runs()[r];
        for (const char* p = run.Begin; p < run.End; p += 11) {
            const std::int32_t line = s.LineOf(r, p);
            if (line < 0) continue;
            for (std::int32_t back : {0, 1, 15, 16, 17, 63, 64, 65, 200, 5000}) {
                const std::int32_t from = std::max(run.FirstLine, line - back);
                ASSERT_EQ(s.LineOf(r, p, from), line) << "run " << r << ", from " << from;
            }
        }
    }
}

TEST_F(LineStoreIndex, AnswersAsTheSlotsItStandsFor) {
    const std::vector<std::string> only255(200, std::string(255, 'z'));
    const std::vector<std::string> onlyEmpty(300, std::string());
    struct Row {
        const char* name;
        std::vector<std::string> lines;
        std::int32_t blockSlots;
        int emptyFirst;  // empty lines appended before any room was asked for
        bool groupInTwoChunks;  // some run begins inside a group
    };
    const Row rows[] = {
        {"many chunks, small blocks", IndexLines(20000, 3), 1000, 0, true},
        {"product blocks", IndexLines(9000, 5), kPagedBlockSlots, 0, true},
        {"blocks of 7, empty lines first", IndexLines(3000, 8), 7, 100, true},
        {"255-byte lines fill chunks to a group's end", only255, 64, 0, false},
        {"only empty lines", onlyEmpty, 5, 0, false},
        {"fewer lines than a group, after empty ones", IndexLines(5, 9), 3, 2, true},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        auto s = TLineStore::InitWithBlockSlots(10, 10, row.blockSlots);
        std::vector<std::string> expected(static_cast<std::size_t>(row.emptyFirst));
        for (int i = 0; i < row.emptyFirst; ++i) ASSERT_TRUE(s->AppendLine(0));
        for (const std::string& line : row.lines) ASSERT_TRUE(Append(*s, line));
        expected.insert(expected.end(), row.lines.begin(), row.lines.end());
        ASSERT_TRUE(s->Packed());
        ASSERT_EQ(Texts(*s), expected);

        bool midGroup = false;
        for (const TLineStore::TRun& run : s->Runs()) midGroup |= run.FirstLine % 64 != 0 && run.FirstLine > 0;
        EXPECT_EQ(midGroup, row.groupInTwoChunks);

        std::vector<void*> items;
        for (std::int32_t i = 0; i < s->Count; ++i) {
            items.push_back(s->At(i));
            ASSERT_EQ(s->UncheckedAt(i), items.back()) << i;
            ASSERT_EQ(items.back() == nullptr, expected[i].empty()) << i;
            if (items.back()) {
                ASSERT_EQ(s->IndexOf(items.back()), i);
                ASSERT_EQ(s->Status, 0);
            }
        }
        // Out of order too: forward and back, within a group and across groups.
        std::mt19937 rng(static_cast<unsigned>(s->Count));
        for (int n = 0; n < 4000; ++n) {
            const auto i = static_cast<std::int32_t>(rng() % static_cast<unsigned>(s->Count));
            ASSERT_EQ(s->At(i), items[i]) << i;
            if (i + 3 < s->Count) {
                ASSERT_EQ(s->At(i + 3), items[i + 3]) << i + 3;
            }
        }
        ExpectReadLinesGive(*s, items);
        const std::vector<std::int32_t> packedLines = LinesOfRuns(*s);
        ExpectLineOfFromAgrees(*s);
        const std::string packedStream = Stored(*s);

        ASSERT_TRUE(s->AtPut(0, s->At(0)));  // the same item: only the mode changes
        ASSERT_FALSE(s->Packed());
        for (std::int32_t i = 0; i < s->Count; ++i) {
            ASSERT_EQ(s->At(i), items[i]) << i;
            ASSERT_EQ(s->UncheckedAt(i), items[i]) << i;
        }
        ExpectReadLinesGive(*s, items);
        EXPECT_EQ(LinesOfRuns(*s), packedLines);
        ExpectLineOfFromAgrees(*s);
        EXPECT_EQ(Stored(*s), packedStream);
        for (std::int32_t i = 0; i < s->Count; i += 37) {
            if (items[i]) {
                EXPECT_EQ(s->IndexOf(items[i]), i);
            }
        }
    }
}

TEST_F(LineStoreIndex, IndexOfFindsOnlyLineStarts) {
    auto s = TLineStore::Init(10, 10);
    const std::vector<std::string> lines = IndexLines(500, 12);
    for (const std::string& line : lines) ASSERT_TRUE(Append(*s, line));
    std::int32_t longLine = 0;
    while (lines[longLine].size() < 2) ++longLine;
    auto* start = static_cast<char*>(s->At(longLine));
    PString foreign = NewStr(lines[longLine]);
    struct Row {
        const char* name;
        void* item;
        std::int32_t index;
        std::int16_t status;
    };
    const Row rows[] = {
        {"a line", start, longLine, 0},
        {"inside a line", start + 1, -1, hcNextAtLast},
        {"past the text", static_cast<char*>(s->At(s->Count - 1)) + 300, -1, hcNextAtLast},
        {"the same text elsewhere", foreign, -1, hcNextAtLast},
        {"nullptr", nullptr, -1, 0},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        s->Status = 0;
        EXPECT_EQ(s->IndexOf(row.item), row.index);
        EXPECT_EQ(s->Status, row.status);
    }
    s->Error(hcIndexError, 0);  // a recorded error stays and nothing is found
    EXPECT_EQ(s->IndexOf(start), -1);
    EXPECT_EQ(s->Status, hcIndexError);
    s->Reset();
    DisposeStr(foreign);
    EXPECT_TRUE(s->Packed());
}

// A change at the start, in the middle and at the end of a packed store against the same change of the
// collection filled with NewStr and Insert: the same answer, Status, items, capacity and budget, and both go
// on alike afterwards.
TEST_F(LineStoreIndex, LeavingPackedModeChangesWhatThePlainChangeChanges) {
    using TChange = std::function<bool(THugeCollection&, std::int32_t)>;
    struct Change {
        const char* name;
        TChange change;
    };
    const Change changes[] = {
        {"insert", [](THugeCollection& c, std::int32_t at) { return c.AtInsert(at, NewStr("inserted")); }},
        {"append", [](THugeCollection& c, std::int32_t) { return c.Insert(NewStr("appended")); }},
        {"replace", [](THugeCollection& c, std::int32_t at) { return c.AtReplace(at, NewStr("put")); }},
        {"free", [](THugeCollection& c, std::int32_t at) { return c.AtFree(at); }},
        {"free by identity", [](THugeCollection& c, std::int32_t at) { return c.Free(c.At(at)); }},
        {"pack", [](THugeCollection& c, std::int32_t) { return c.Pack(); }},
        {"bad index", [](THugeCollection& c, std::int32_t) { return c.AtDelete(c.Count); }},
    };
    const std::vector<std::string> lines = IndexLines(1000, 21);
    for (const Change& change : changes) {
        for (const std::int32_t at : {0, 500, 999}) {
            SCOPED_TRACE(std::string(change.name) + " at " + std::to_string(at));
            auto plain = TPagedCollection::InitWithBlockSlots(10, 10, 64);
            auto store = TLineStore::InitWithBlockSlots(10, 10, 64);
            for (const std::string& line : lines) {
                ASSERT_TRUE(plain->Insert(NewStr(line)));
                ASSERT_TRUE(Append(*store, line));
            }
            std::size_t used = HeapUsed();
            const bool plainDone = change.change(*plain, at);
            const std::size_t plainCost = HeapUsed() - used;
            used = HeapUsed();
            const bool storeDone = change.change(*store, at);
            const std::size_t storeCost = HeapUsed() - used;
            EXPECT_EQ(storeDone, plainDone);
            EXPECT_EQ(store->Status, plain->Status);
            EXPECT_EQ(storeCost, plainCost);
            EXPECT_EQ(store->Limit(), plain->Limit());
            EXPECT_FALSE(store->Packed());
            store->Reset();
            plain->Reset();
            ASSERT_EQ(Texts(*store), Texts(*plain));
            for (const std::string& line : {std::string("more"), std::string(), std::string(255, 'm')}) {
                ASSERT_TRUE(plain->Insert(NewStr(line)));
                ASSERT_TRUE(Append(*store, line));
            }
            ASSERT_EQ(Texts(*store), Texts(*plain));
            EXPECT_EQ(store->Limit(), plain->Limit());
            // Emptied, the store is packed again and fills as at first.
            ASSERT_TRUE(store->FreeAll());
            EXPECT_TRUE(store->Packed());
            for (std::int32_t i = 0; i < 70; ++i) ASSERT_TRUE(Append(*store, lines[i]));
            EXPECT_EQ(Texts(*store), std::vector<std::string>(lines.begin(), lines.begin() + 70));
        }
    }
}

TEST_F(LineStoreIndex, DeleteAllLeavesPackedModeAndKeepsTheCapacity) {
    auto s = TLineStore::InitWithBlockSlots(10, 10, 16);
    const std::vector<std::string> lines = IndexLines(100, 4);
    for (const std::string& line : lines) ASSERT_TRUE(Append(*s, line));
    const std::int32_t limit = s->Limit();
    ASSERT_TRUE(s->DeleteAll());
    EXPECT_FALSE(s->Packed());
    EXPECT_EQ(s->Count, 0);
    EXPECT_EQ(s->Limit(), limit);
    ASSERT_TRUE(Append(*s, "after"));
    EXPECT_EQ(Texts(*s), std::vector<std::string>{"after"});
}

// Under a cap, an insertion that must grow the capacity is refused or granted as the plain one is, whether
// the growth stays in the last block or adds one; the slots filled on leaving packed mode cost nothing.
TEST_F(LineStoreIndex, RefusalsUnderACapAreThoseOfThePlainCollection) {
    const std::vector<std::string> lines = IndexLines(200, 30);  // 200 items: a full capacity
    for (const std::int32_t blockSlots : {kPagedBlockSlots, 8, 50}) {
        SCOPED_TRACE(blockSlots);
        int refusals = 0;
        for (std::size_t grant = 0;; grant += 4) {
            auto plain = TPagedCollection::InitWithBlockSlots(10, 10, blockSlots);
            auto store = TLineStore::InitWithBlockSlots(10, 10, blockSlots);
            for (const std::string& line : lines) {
                ASSERT_TRUE(plain->Insert(NewStr(line)));
                ASSERT_TRUE(Append(*store, line));
            }
            ASSERT_EQ(store->Count, store->Limit());
            PString a = NewStr("extra"), b = NewStr("extra");
            bool plainDone, storeDone;
            std::size_t plainCost, storeCost;
            {
                const std::size_t before = HeapUsed();
                THeapLimitScope cap(before + grant);
                plainDone = plain->AtInsert(100, a);
                plainCost = HeapUsed() - before;
            }
            {
                const std::size_t before = HeapUsed();
                THeapLimitScope cap(before + grant);
                storeDone = store->AtInsert(100, b);
                storeCost = HeapUsed() - before;
            }
            ASSERT_EQ(storeDone, plainDone) << grant;
            ASSERT_EQ(store->Status, plain->Status) << grant;
            ASSERT_EQ(store->Limit(), plain->Limit()) << grant;
            ASSERT_EQ(store->Count, plain->Count) << grant;
            ASSERT_EQ(storeCost, plainCost) << grant;
            store->Reset();
            plain->Reset();
            ASSERT_EQ(Texts(*store), Texts(*plain)) << grant;
            if (!plainDone) {
                DisposeStr(a);
                DisposeStr(b);
                ++refusals;
                ASSERT_LT(grant, 1u << 20) << "never granted";
                continue;
            }
            break;
        }
        EXPECT_GT(refusals, 0);
    }
}

// The system may refuse the slots' memory when the store leaves packed mode: the change is refused as one
// the budget refuses, and the store stays packed with every line where it was.
TEST_F(LineStoreIndex, SlotsRefusedByTheSystemLeaveTheStorePacked) {
    struct TFault {
        TFault() { SetUndeferFault(true); }
        ~TFault() { SetUndeferFault(false); }
    };
    const std::vector<std::string> lines = IndexLines(3000, 17);
    struct Change {
        const char* name;
        std::function<bool(TLineStore&)> change;
    };
    const Change changes[] = {
        {"insert", [](TLineStore& s) { return s.AtInsert(5, nullptr); }},
        {"put", [](TLineStore& s) { return s.AtPut(2999, nullptr); }},
        {"delete", [](TLineStore& s) { return s.AtDelete(0); }},
        {"pack", [](TLineStore& s) { return s.Pack(); }},
        {"delete all", [](TLineStore& s) { return s.DeleteAll(); }},
    };
    for (const Change& change : changes) {
        SCOPED_TRACE(change.name);
        auto s = TLineStore::InitWithBlockSlots(10, 10, 100);
        for (const std::string& line : lines) ASSERT_TRUE(Append(*s, line));
        const std::size_t used = HeapUsed();
        const std::int32_t limit = s->Limit();
        {
            TFault fault;
            EXPECT_FALSE(change.change(*s));
        }
        EXPECT_EQ(s->Status, hcNoMemory);
        EXPECT_TRUE(s->Packed());
        EXPECT_EQ(HeapUsed(), used);
        EXPECT_EQ(s->Limit(), limit);
        s->Reset();
        ASSERT_EQ(Texts(*s), lines);
        EXPECT_TRUE(change.change(*s));  // granted once the system has the memory
        EXPECT_FALSE(s->Packed());
    }
}

}  // namespace
}  // namespace lecterna
