// What reading a chapter may fail to keep is told, never lost without a word: a file that states no size is
// read to its end, one cut while it is read is reported, lines past the most a chapter holds are counted
// and reported, a load that runs out of budget leaves the reserve the rest of the program needs, and
// loose texts past the most chapters a book holds are counted with the first of them.
#include <gtest/gtest.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "book/book.h"
#include "book/chapter_source.h"
#include "book/loose_book.h"
#include "book/parallel_wrap.h"
#include "book/profile_entry.h"
#include "objects/heap.h"
#include "support/gzip.h"
#include "support/temp_dir.h"

namespace lecterna {
namespace {

using testing::Gzip;
using testing::TTempDir;

struct TMessages {
    static inline std::vector<std::string> said;
    static void Record(std::string_view message, const TChapter&) { said.emplace_back(message); }
};

class ChapterLoss : public ::testing::Test {
protected:
    void SetUp() override {
        TMessages::said.clear();
        SetChapterErrorReporter(TMessages::Record);
    }
    void TearDown() override {
        SetChapterErrorReporter(nullptr);
        SetParallelWrapFrom(0);
    }

    // A chapter over file, not yet loaded.
    std::unique_ptr<TChapter> ChapterOf(const std::string& file) {
        auto chapter = TChapter::Init("C");
        EXPECT_NE(chapter, nullptr);
        chapter->Insert(TProfileEntry::Init("FILE=" + file).release());
        return chapter;
    }

    static std::string Numbered(int lines) {
        std::string text;
        for (int i = 0; i < lines; ++i) text += "line " + std::to_string(i) + "\n";
        return text;
    }

    TTempDir dir;
};

// A read that fails midway is told with the system's reason: /proc/self/mem opens as a regular file and
// fails its first read with EIO.
TEST_F(ChapterLoss, AReadErrorIsTold) {
    if (::access("/proc/self/mem", R_OK) != 0) GTEST_SKIP() << "no /proc/self/mem";
    auto chapter = ChapterOf("/proc/self/mem");
    EXPECT_FALSE(chapter->LoadText(80));
    ASSERT_EQ(TMessages::said.size(), 1u);
    EXPECT_EQ(TMessages::said[0], "it could not be read to its end (input/output error)");
}

// /proc files state a size of 0: they are read to their end all the same.
TEST_F(ChapterLoss, AFileThatStatesNoSizeIsReadToItsEnd) {
    for (const char* file : {"/proc/self/status", "/proc/cpuinfo"}) {
        SCOPED_TRACE(file);
        if (::access(file, R_OK) != 0) continue;
        auto chapter = ChapterOf(file);
        EXPECT_TRUE(chapter->LoadText(80));
        EXPECT_GT(chapter->Lines->Count, 1);
        EXPECT_TRUE(TMessages::said.empty());
    }
    ASSERT_EQ(::chdir("/"), 0);
}

// The file changes between two chunks (the cancel check runs after each): bytes added are read on, a file
// cut short is told once and the load is not whole; what was read before stays.
TEST_F(ChapterLoss, AFileChangedWhileItIsReadIsTold) {
    const std::string text = Numbered(20000);  // well over one 32 KB chunk
    struct TRow {
        const char* name;
        bool gzip;
        bool cut;
    } rows[] = {{"grows", false, false}, {"cut short", false, true}, {"gzip cut short", true, true}};
    for (const TRow& row : rows) {
        SCOPED_TRACE(row.name);
        TMessages::said.clear();
        const std::string bytes = row.gzip ? Gzip(text + text) : text;
        const std::string path = dir.Write(row.gzip ? "c.gz" : "c.txt", bytes);
        auto chapter = ChapterOf(path);
        bool changed = false;
        auto change = [&] {
            if (!changed) {
                changed = true;
                if (row.cut)
                    EXPECT_EQ(::truncate(path.c_str(), static_cast<off_t>(bytes.size() / 4)), 0);
                else
                    dir.Write("c.txt", text + "the last line\n");
            }
            return false;
        };
        const TChapter::TCancel cancel = change;
        const bool whole = chapter->LoadText(80, {}, &cancel);
        ASSERT_TRUE(changed);
        EXPECT_EQ(chapter->Line(0), "line 0");
        if (!row.cut) {
            EXPECT_TRUE(whole);
            EXPECT_TRUE(TMessages::said.empty());
            EXPECT_EQ(chapter->Lines->Count, 20001);
            EXPECT_EQ(chapter->Line(20000), "the last line");
            continue;
        }
        EXPECT_FALSE(whole);
        ASSERT_EQ(TMessages::said.size(), 1u);
        EXPECT_EQ(TMessages::said[0], kChangedWhileRead);
        EXPECT_LT(chapter->Lines->Count, 20000);
    }
}

// A store that holds at most 16,380 lines (one block) stands for the 268,304,400 of a real chapter: the
// lines that fit are kept, the rest counted exactly and told, on one core and on several, plain or gzip.
TEST_F(ChapterLoss, LinesPastTheMostAChapterHoldsAreCountedAndTold) {
    const std::string text = Numbered(20000);
    struct TRow {
        const char* name;
        bool gzip;
        bool cores;
    } rows[] = {{"one core", false, false}, {"several cores", false, true}, {"gzip", true, false}};
    for (const TRow& row : rows) {
        SCOPED_TRACE(row.name);
        TMessages::said.clear();
        SetParallelWrapFrom(row.cores ? 1 : 0);
        auto chapter = ChapterOf(dir.Write(row.gzip ? "c.gz" : "c.txt", row.gzip ? Gzip(text) : text));
        chapter->Lines = TLineStore::InitWithBlockSlots(10, 10, 1);
        ASSERT_NE(chapter->Lines, nullptr);
        EXPECT_FALSE(chapter->LoadText(80));
        ASSERT_EQ(chapter->Lines->Count, 16380);
        EXPECT_EQ(chapter->Line(16379), "line 16379");
        EXPECT_EQ(chapter->LeftOutLines, 20000 - 16380);
        EXPECT_EQ(chapter->DroppedLines, 0);
        ASSERT_EQ(TMessages::said.size(), 1u);
        EXPECT_EQ(TMessages::said[0], "a chapter holds at most 16,380 lines; 3,620 more lines are left out");
        // The store is usable: a search finds the last line kept.
        std::int32_t at = -1;
        EXPECT_TRUE(chapter->Search("LINE 16379", 0, chapter->Lines->Count - 1, at));
        EXPECT_EQ(at, 16379);
    }
}

// A load the budget cannot hold stops where the reserve begins, so the program can still open windows and
// dialogs over what was read (LowMemory stays false); the book opens whole once the cap is gone.
TEST_F(ChapterLoss, ALoadOutOfBudgetLeavesTheReserve) {
    const std::string path = dir.Write("c.txt", Numbered(200000));
    for (bool cores : {false, true}) {
        SCOPED_TRACE(cores ? "several cores" : "one core");
        SetParallelWrapFrom(cores ? 1 : 0);
        auto chapter = ChapterOf(path);
        const std::size_t base = HeapUsed();
        {
            THeapLimitScope cap(base + (std::size_t{1} << 20));
            chapter->LoadText(80);
            EXPECT_GT(chapter->DroppedLines, 0);
            EXPECT_GT(chapter->Lines->Count, 1000);
            EXPECT_GE(HeapLimit() - HeapUsed(), LoadReserve());
            EXPECT_FALSE(LowMemory());
            std::int32_t at = -1;
            EXPECT_TRUE(chapter->Search("LINE 999", 0, chapter->Lines->Count - 1, at));
        }
        EXPECT_TRUE(chapter->LoadText(80));
        EXPECT_EQ(chapter->Lines->Count, 200000);
    }
}

// 16,381 texts: the book holds 16,379 chapters (item 0 is its book section) and names what it left out.
TEST_F(ChapterLoss, LooseTextsPastTheMostABookHoldsAreCounted) {
    const std::string a = dir.Write("a.txt", "a\n"), b = dir.Write("b.txt", "b\n"), c = dir.Write("c.txt", "c\n");
    for (int extra : {0, 2}) {
        SCOPED_TRACE(extra);
        std::vector<std::string> texts(16379, a);
        if (extra) texts.insert(texts.end(), {b, c});
        // The book in another folder, so each FILE is the full path.
        auto book = InitLooseBook(texts, dir / "elsewhere", "T", nullptr, [](const TChapter&, int, int) {});
        ASSERT_NE(book, nullptr);
        EXPECT_EQ(book->Count(), 16380);
        EXPECT_EQ(book->LeftOutTexts, static_cast<std::size_t>(extra));
        EXPECT_EQ(book->FirstLeftOut, extra ? b : "");
        EXPECT_EQ(book->Chapter(16379)->Line(0), "a");
    }
}

// Texts whose names a FILE value cannot hold as they are all open and read: a name beginning or ending in a
// space, and a path of more than 255 bytes; each is titled by its name.
TEST_F(ChapterLoss, LooseTextsOfAnyNameAreRead) {
    std::string deep = "d";
    while (deep.size() < 400) deep += "/" + std::string(60, 'x');
    const std::vector<std::string> names = {"a.txt", " lead.txt", "trail.txt ", deep + "/b.txt"};
    std::vector<std::string> texts;
    for (const std::string& name : names)
        texts.push_back(dir.Write(name, "text " + std::to_string(texts.size()) + "\n"));
    ASSERT_GT(texts.back().size(), 433u);
    for (const std::string& folder : {dir.Path(), dir / "elsewhere"}) {
        SCOPED_TRACE(folder);
        ASSERT_EQ(::chdir(dir.Path().c_str()), 0);  // where relative FILE values resolve
        auto book = InitLooseBook(texts, folder, "T", nullptr, [](const TChapter&, int, int) {});
        ASSERT_NE(book, nullptr);
        ASSERT_EQ(book->Count(), 5);
        for (int c = 1; c <= 4; ++c) {
            SCOPED_TRACE(names[c - 1]);
            const TChapter& chapter = *book->Chapter(c);
            EXPECT_EQ(chapter.Line(0), "text " + std::to_string(c - 1));
            EXPECT_EQ(chapter.FileName().back(), names[c - 1].back());
        }
        EXPECT_EQ(book->Chapter(2)->Name, " lead.txt");
        EXPECT_TRUE(TMessages::said.empty());
    }
    ASSERT_EQ(::chdir("/"), 0);
}

}  // namespace
}  // namespace lecterna
