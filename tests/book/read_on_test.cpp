// Reading on: a chapter read on cores gives its first lines at once and the rest through Grow. While it
// grows, what is there is the start of what reading it whole gives, line for line, and a search over it
// finds what the whole text's search finds there; once read, the lines, the dropped count, the characters
// not shown, the encoding and the budget's use are those of reading it whole, also for a text that a late
// byte shows to be code page 437 and under budgets that run out on the way.
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "book/book.h"
#include "book/parallel_wrap.h"
#include "objects/heap.h"
#include "support/temp_dir.h"
#include "support/text_pieces.h"
#include "system/cores.h"

namespace lecterna {
namespace {

struct TRead {
    std::vector<std::string> Lines;
    std::int64_t Dropped = 0, Unshown = 0;
    std::size_t Used = 0;
    TEncoding ReadAs = TEncoding::Auto;
    int Steps = 0;  // the Grow calls it took
};

std::vector<std::string> LinesOf(const TChapter& c) {
    std::vector<std::string> lines;
    for (std::int32_t i = 0; i < c.Lines->Count; ++i) lines.emplace_back(c.Line(i));
    return lines;
}

// Loads the book's chapter, reading on or not. check runs after LoadText and after each Grow while it grows.
template <class Check>
TRead Load(const std::string& bookFile, std::size_t cap, bool readOn, Check check) {
    TRead r;
    const std::size_t before = HeapUsed();
    {
        THeapLimitScope scope(cap == SIZE_MAX ? SIZE_MAX : before + cap);
        TChapter::SetReadOn(readOn);
        std::unique_ptr<TBook> book = TBook::Init(bookFile);
        TChapter::SetReadOn(false);
        if (!book || book->Count() < 2) return r;
        TChapter& c = *book->Chapter(1);
        check(c);
        while (c.ReadingOn()) {
            EXPECT_TRUE(c.Growing());
            EXPECT_TRUE(c.Waiting());
            c.Grow(std::size_t{64} << 10);
            ++r.Steps;
            check(c);
        }
        EXPECT_FALSE(c.Growing());
        r.Lines = LinesOf(c);
        r.Dropped = c.DroppedLines;
        r.Unshown = c.UnshownChars;
        r.ReadAs = c.ReadAs;
        r.Used = HeapUsed() - before;
    }
    return r;
}

TEST(ReadOn, GrowsToWhatReadingWholeGives) {
    if (UsableCores() < 2) GTEST_SKIP() << "one processor: chapters are read on one core only";
    struct TFrom {  // a shorter chapter than usual on several cores, to keep the test quick
        TFrom() { SetParallelWrapFrom(std::int64_t{1} << 20); }
        ~TFrom() { SetParallelWrapFrom(0); }
    } from;
    testing::TTempDir dir;
    std::mt19937 rng(23);
    std::vector<std::string> pieces = testing::TextPieces();
    pieces.insert(pieces.end(), {"\n\n", "\xC3\xA9t\xC3\xA9 ", "printed matter "});
    std::string clean;
    while (clean.size() < (std::size_t{3} << 20)) clean += pieces[rng() % pieces.size()];
    const std::string late = clean.substr(0, clean.size() * 98 / 100) + "\xFF" + clean.substr(clean.size() * 98 / 100);
    struct TCase {
        const char* name;
        const std::string* text;
        std::size_t cap;
    };
    const TCase cases[] = {
        {"clean", &clean, SIZE_MAX},
        {"a late byte that is not UTF-8", &late, SIZE_MAX},
        {"a budget that runs out on the way", &clean, std::size_t{2} << 20},
        {"a late byte the budget does not reach", &late, std::size_t{2} << 20},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string file = dir.Write("c.txt", *c.text);
        const std::string bookFile =
            dir.Write("b.bk", "[BOOK]\r\nMargins=on\r\nMarginLeft=0\r\nMarginRight=60\r\n[C]\r\nFILE=" + file + "\r\n");
        const TRead whole = Load(bookFile, c.cap, false, [](TChapter& ch) { EXPECT_FALSE(ch.ReadingOn()); });
        ASSERT_FALSE(whole.Lines.empty());
        int checks = 0;
        const TRead on = Load(bookFile, c.cap, true, [&](TChapter& ch) {
            // What is there so far is the start of the whole text, and a search over it agrees.
            ++checks;
            const std::vector<std::string> now = LinesOf(ch);
            ASSERT_LE(now.size(), whole.Lines.size());
            if (ch.ReadAs == whole.ReadAs) {
                for (std::size_t i = 0; i < now.size(); i += 97) ASSERT_EQ(now[i], whole.Lines[i]) << "line " << i;
            }
            if (ch.Lines->Count == 0) return;
            std::int32_t found = -1;
            const bool hit = ch.Search("printed matter", 0, ch.Lines->Count - 1, found);
            std::int32_t expected = 0;
            while (expected < ch.Lines->Count &&
                   whole.Lines[static_cast<std::size_t>(expected)].find("printed matter") == std::string::npos)
                ++expected;
            if (ch.ReadAs == whole.ReadAs && now.size() == static_cast<std::size_t>(ch.Lines->Count)) {
                EXPECT_EQ(hit, expected < ch.Lines->Count);
                if (hit) {
                    EXPECT_EQ(found, expected);
                }
            }
        });
        EXPECT_GT(checks, 0);
        EXPECT_EQ(on.Lines, whole.Lines);
        EXPECT_EQ(on.Dropped, whole.Dropped);
        EXPECT_EQ(on.Unshown, whole.Unshown);
        EXPECT_EQ(on.ReadAs, whole.ReadAs);
        EXPECT_EQ(on.Used, whole.Used);
        if (c.cap == SIZE_MAX && c.text == &clean) {
            EXPECT_GT(on.Steps, 1);  // the rest came through Grow
        }
    }
}

// FinishReading reads the rest at once; a new LoadText (another width) ends the reading on first.
TEST(ReadOn, FinishReadingAndLoadingAgainEndIt) {
    if (UsableCores() < 2) GTEST_SKIP() << "one processor: chapters are read on one core only";
    struct TFrom {
        TFrom() { SetParallelWrapFrom(std::int64_t{1} << 20); }
        ~TFrom() { SetParallelWrapFrom(0); }
    } from;
    testing::TTempDir dir;
    std::string text;
    for (int i = 0; text.size() < (std::size_t{2} << 20); ++i) text += "line " + std::to_string(i) + " of the text\n";
    const std::string file = dir.Write("c.txt", text);
    const std::string bookFile =
        dir.Write("b.bk", "[BOOK]\r\nMargins=on\r\nMarginLeft=0\r\nMarginRight=60\r\n[C]\r\nFILE=" + file + "\r\n");
    TChapter::SetReadOn(true);
    std::unique_ptr<TBook> book = TBook::Init(bookFile);
    ASSERT_TRUE(book && book->Count() == 2);
    TChapter& c = *book->Chapter(1);
    EXPECT_TRUE(c.ReadingOn());
    book->FinishReading();
    EXPECT_FALSE(c.ReadingOn());
    EXPECT_EQ(c.Line(c.Lines->Count - 1), "line " + std::to_string(c.Lines->Count - 1) + " of the text");
    c.LoadText(40);
    EXPECT_TRUE(c.ReadingOn());
    c.LoadText(60);  // the reading on at 40 ends; this one starts afresh
    TChapter::SetReadOn(false);
    c.FinishReading();
    EXPECT_EQ(c.Line(c.Lines->Count - 1), "line " + std::to_string(c.Lines->Count - 1) + " of the text");
    book.reset();  // a book closed while reading on stops its threads
}

}  // namespace
}  // namespace lecterna
