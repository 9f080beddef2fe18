// Books under a capped heap budget and books opened and closed many times: every cap gives one of the
// defined outcomes (no book with the out-of-memory fault, or a book whose chapters hold what fitted),
// nothing allocated stays behind, and the same book opens whole once memory is back. Resident memory
// stays flat over a thousand rounds.
#include <gtest/gtest.h>

#include <cstdint>
#include <fstream>
#include <string>
#include <vector>

#include "book/book.h"
#include "objects/heap.h"
#include "safety/safety_support.h"

// The sanitizer's quarantine keeps freed blocks on purpose; a small one lets resident size show leaks.
extern "C" const char* __asan_default_options() { return "quarantine_size_mb=4"; }

namespace lecterna {
namespace {

using safety::BookText;
using safety::TScratch;

// A book of chapters chapters, each of lines lines of about 40 bytes.
std::string WriteBook(const TScratch& dir, int chapters, int lines) {
    std::vector<std::pair<std::string, std::string>> list;
    for (int c = 1; c <= chapters; ++c) {
        std::string text;
        for (int i = 0; i < lines; ++i)
            text += i % 10 == 9 ? "\r\n"
                                : "Chapter " + std::to_string(c) + ", line " + std::to_string(i) + " of the text\r\n";
        list.emplace_back("Chapter " + std::to_string(c), dir.Write("c" + std::to_string(c) + ".txt", text));
    }
    return dir.Write("book.bk", BookText("Title=Soak\r\nMargins=on\r\nMarginLeft=0\r\nMarginRight=60\r\n", list));
}

std::int64_t LineCount(const TBook& book) {
    std::int64_t n = 0;
    for (int i = 1; i < book.Count(); ++i) n += book.Chapter(i)->Lines->Count;
    return n;
}

// Resident set size in kB (VmRSS), or -1.
long ResidentKb() {
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind("VmRSS:", 0) == 0) return std::atol(line.c_str() + 6);
    return -1;
}

TEST(MemoryFaults, EveryCapGivesADefinedOutcomeAndLeaksNothing) {
    TScratch dir;
    const std::string path = WriteBook(dir, 3, 60);
    const std::size_t base = HeapUsed();
    std::size_t need = 0;
    std::int64_t wholeLines = 0;
    {
        auto whole = TBook::Init(path);
        ASSERT_NE(whole, nullptr);
        need = HeapUsed() - base;
        wholeLines = LineCount(*whole);
    }
    ASSERT_EQ(HeapUsed(), base);
    int refused = 0, partial = 0;
    for (std::size_t room = 0; room <= need + kSafetyPoolSize; room += 37) {
        SCOPED_TRACE(room);
        {
            THeapLimitScope cap(base + room);
            TLoadError why;
            auto book = TBook::Init(path, &why);
            if (!book) {
                EXPECT_EQ(why.Fault, TLoadFault::NoMemory);
                ++refused;
            } else {
                EXPECT_LE(HeapUsed(), base + room);
                EXPECT_EQ(book->Count(), 4);
                const std::int64_t dropped = book->DroppedLines();
                // A chapter stops at its first refused line: whatever is missing is counted.
                EXPECT_EQ(dropped > 0, LineCount(*book) < wholeLines);
                if (dropped > 0) ++partial;
                // Every line kept is a line of the text, never a torn one.
                for (int c = 1; c < book->Count(); ++c)
                    for (std::int32_t i = 0; i < book->Chapter(c)->Lines->Count; ++i)
                        ASSERT_TRUE(book->Chapter(c)->Line(i).empty() ||
                                    book->Chapter(c)->Line(i).rfind("Chapter ", 0) == 0);
            }
        }
        ASSERT_EQ(HeapUsed(), base);
    }
    EXPECT_GT(refused, 0);
    EXPECT_GT(partial, 0);
    // Memory is back: the book opens whole.
    auto again = TBook::Init(path);
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(LineCount(*again), wholeLines);
}

TEST(MemoryFaults, ReloadingUnderACapKeepsTheBookUsable) {
    TScratch dir;
    auto book = TBook::Init(WriteBook(dir, 2, 400));
    ASSERT_NE(book, nullptr);
    const std::int64_t whole = LineCount(*book);
    {
        THeapLimitScope cap(HeapUsed() / 2);  // less than the book holds already
        book->LoadChapters();
        EXPECT_LT(LineCount(*book), whole);
        EXPECT_GT(book->DroppedLines(), 0);
        int chapter = 1;
        std::int32_t line = 0;
        book->Search("line 3", chapter, line);  // searches what is there, whatever that is
    }
    book->LoadChapters();
    EXPECT_EQ(LineCount(*book), whole);
    EXPECT_EQ(book->DroppedLines(), 0);
}

// Open and close a 50-chapter book a thousand times: after the first hundred rounds have warmed the
// allocator, resident memory no longer grows, and the budget is back at its base after every round.
TEST(MemoryFaults, SoakOpenAndCloseAThousandTimes) {
    TScratch dir;
    const std::string path = WriteBook(dir, 50, 40);
    const std::size_t base = HeapUsed();
    long warmKb = 0;
    for (int round = 1; round <= 1000; ++round) {
        {
            auto book = TBook::Init(path);
            ASSERT_NE(book, nullptr);
            ASSERT_EQ(book->Count(), 51);
        }
        ASSERT_EQ(HeapUsed(), base) << round;
        if (round == 100) warmKb = ResidentKb();
    }
    const long endKb = ResidentKb();
    ASSERT_GT(warmKb, 0);
    EXPECT_LE(endKb - warmKb, 2048) << "resident " << warmKb << " kB after 100 rounds, " << endKb << " kB after 1000";
}

}  // namespace
}  // namespace lecterna
