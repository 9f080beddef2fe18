// The whole application on the memory driver under bad books and low memory: each fault shows its box,
// the program keeps taking keys and quits normally, and nothing of a book outlives its closing. Also the
// soak: a 50-chapter book opened, read and closed a thousand times keeps resident memory flat.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <fstream>
#include <string>
#include <vector>

#include "app/app_test_harness.h"
#include "book/book.h"
#include "objects/heap.h"
#include "safety/safety_support.h"
#include "system/directory.h"
#include "terminal/keys.h"

namespace lecterna {
namespace {

using safety::BookText;
using safety::TScratch;

long ResidentKb() {
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind("VmRSS:", 0) == 0) return std::atol(line.c_str() + 6);
    return -1;
}

class AppFaultsTest : public ::testing::Test {
protected:
    void SetUp() override { startDir_ = GetCurDir(); }
    void TearDown() override {
        if (ui.Ok()) ui.App().CloseBook();
        ChDir(startDir_);
    }

    // Counts the boxes showing text while LoadBook runs; each is closed with Esc. At most `expected`
    // are answered; a box beyond them ends on its own (as cancelled) and is not counted.
    std::string lastBox;  // the screen of the last box LoadCounting saw
    int LoadCounting(const std::string& path, const std::string& text, int expected) {
        int seen = 0;
        for (int i = 0; i < expected; ++i)
            ui.Then([&, text] {
                if (ui.Contains(text)) ++seen;
                lastBox = ui.Screen();
                ui.Key(kbEsc);
            });
        ui.App().LoadBook(path);
        ui.Run();
        return seen;
    }

    // The program still answers: the File menu opens and closes, Alt+X quits.
    void ExpectStillRunning() {
        ui.Key(kbF10);
        ui.Key(kbDown);
        ui.Then([&] {
            EXPECT_TRUE(ui.Contains("Printer setup"));
            ui.Key(kbEsc);
            ui.Key(kbEsc);
        });
        EXPECT_FALSE(ui.Run());
        ui.Key(kbAltX);
        EXPECT_TRUE(ui.Run());
    }

    std::string Chapters(int count, int lines) {
        std::vector<std::pair<std::string, std::string>> list;
        for (int c = 1; c <= count; ++c) {
            std::string text;
            for (int i = 0; i < lines; ++i)
                text += "Chapter " + std::to_string(c) + " line " + std::to_string(i) + "\r\n";
            list.emplace_back("Chapter " + std::to_string(c), dir.Write("c" + std::to_string(c) + ".txt", text));
        }
        return dir.Write("book.bk", BookText("Title=T\r\nMargins=on\r\nMarginLeft=0\r\nMarginRight=60\r\n", list));
    }

    TScratch dir;
    TAppHarness ui;
    std::string startDir_;
};

TEST_F(AppFaultsTest, ChapterFilesThatCannotBeReadAreNamedInOneBoxAndTheBookOpens) {
    const std::string fifo = dir / "fifo";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    ::mkdir((dir / "folder").c_str(), 0700);
    std::string binary;
    for (int i = 0; i < 4096; ++i) binary += static_cast<char>(i * 31);
    const std::string path = dir.Write("book.bk", BookText("", {{"Folder", dir / "folder"},
                                                                {"Fifo", fifo},
                                                                {"Zero", "/dev/zero"},
                                                                {"Binary", dir.Write("bin", binary)},
                                                                {"Good", dir.Write("g.txt", "good\r\n")}}));
    EXPECT_EQ(LoadCounting(path, "Error opening chapter file.", 1), 1);
    for (const std::string line : {"folder: a folder.", "fifo: not a regular file.", "/dev/zero: not a regular file."})
        EXPECT_NE(lastBox.find(line), std::string::npos) << line << "\n" << lastBox;
    ASSERT_NE(CurrentBook, nullptr);
    EXPECT_GT(CurrentBook->Chapter(4)->Lines->Count, 0);
    EXPECT_EQ(CurrentBook->Chapter(5)->Line(0), "good");
    ui.Command(1104);  // the binary chapter opens in its window like any other
    ui.Run();
    EXPECT_EQ(ui.App().WindowCount, 1);
    ExpectStillRunning();
}

TEST_F(AppFaultsTest, BookOf16381SectionsSaysWhichLineAndOpensNothing) {
    const std::string text = dir.Write("t.txt", "x\r\n");
    std::vector<std::pair<std::string, std::string>> chapters;
    for (int i = 1; i <= 16380; ++i) chapters.emplace_back("C" + std::to_string(i), text);
    const std::string path = dir.Write("big.bk", BookText("", chapters));
    EXPECT_EQ(LoadCounting(path, "Error in book file, line 49139.", 1), 1);
    EXPECT_EQ(CurrentBook, nullptr);
    ExpectStillRunning();
}

// The largest book the profile holds: 16,379 chapters in one Index menu, which opens, scrolls to its end
// and back, and opens the first chapter.
TEST_F(AppFaultsTest, LargestBookHasAUsableIndex) {
    const std::string text = dir.Write("t.txt", "x\r\n");
    std::vector<std::pair<std::string, std::string>> chapters;
    for (int i = 1; i <= 16379; ++i) chapters.emplace_back("C" + std::to_string(i), text);
    ui.App().LoadBook(dir.Write("most.bk", BookText("", chapters)));
    ui.Run();
    ASSERT_NE(CurrentBook, nullptr);
    ASSERT_EQ(CurrentBook->Count(), 16380);
    ui.Key(kbAltI);
    ui.Then([&] {
        EXPECT_TRUE(ui.Contains("C1"));
        ui.Key(kbEnd);
        ui.Key(kbUp);
        ui.Key(kbPgDn);
        ui.Key(kbHome);
        ui.Key(kbEnter);
    });
    ui.Run();
    EXPECT_EQ(ui.App().WindowCount, 1);
    EXPECT_NE(ui.Row(0).find("File"), std::string::npos);
    ExpectStillRunning();
}

// Under every cap, in steps, from nothing to more than the book needs: either the out-of-memory box and
// no book, or a book holding what fitted, with the same box when lines were dropped; closing it gives
// every byte back; the program goes on.
TEST_F(AppFaultsTest, OpeningUnderEveryHeapCapEndsWithADefinedOutcome) {
    const std::string path = Chapters(4, 50);
    const std::size_t base = HeapUsed();
    ui.App().LoadBook(path);
    ui.Run();
    ASSERT_NE(CurrentBook, nullptr);
    const std::size_t need = HeapUsed() - base;
    ui.App().CloseBook();
    ASSERT_EQ(HeapUsed(), base);

    int outOfMemory = 0, opened = 0, incomplete = 0;
    for (std::size_t room = 0; room <= need + 2 * kSafetyPoolSize; room += 97) {
        SCOPED_TRACE(room);
        {
            THeapLimitScope cap(base + room);
            const int boxes = LoadCounting(path, "Out of memory.", 1);
            if (CurrentBook) {
                ++opened;
                // A book missing lines says so with the same box; a whole one shows none.
                EXPECT_EQ(boxes, CurrentBook->DroppedLines() > 0 ? 1 : 0);
                if (CurrentBook->DroppedLines() > 0) ++incomplete;
                EXPECT_LE(HeapUsed(), base + room);
            } else {
                outOfMemory += boxes;
                EXPECT_EQ(boxes, 1);
            }
            ui.App().CloseBook();
        }
        ASSERT_EQ(HeapUsed(), base);
    }
    EXPECT_GT(outOfMemory, 0);
    EXPECT_GT(opened, 0);
    EXPECT_GT(incomplete, 0);
    ui.App().LoadBook(path);
    ui.Run();
    ASSERT_NE(CurrentBook, nullptr);
    EXPECT_EQ(CurrentBook->Chapter(4)->Lines->Count, 50);
    ExpectStillRunning();
}

// A book too big for the budget opens with what fitted after the out-of-memory box, and that is readable
// and searchable: its chapter window opens and a search finds a line of it, with no second box.
TEST_F(AppFaultsTest, WhatALoadOutOfMemoryReadStaysReadableAndSearchable) {
    const std::string path = Chapters(1, 100000);
    const std::size_t base = HeapUsed();
    THeapLimitScope cap(base + (std::size_t{1} << 20));
    EXPECT_EQ(LoadCounting(path, "Out of memory.", 1), 1);
    ASSERT_NE(CurrentBook, nullptr);
    ASSERT_GT(CurrentBook->DroppedLines(), 0);
    ASSERT_GT(CurrentBook->Chapter(1)->Lines->Count, 1000);
    int boxes = 0;
    auto countBox = [&] {
        if (ui.Contains("Out of memory.")) {
            ++boxes;
            ui.Key(kbEsc);
        }
    };
    ui.Command(1101);
    ui.Then(countBox);
    ui.Run();
    ASSERT_EQ(ui.App().WindowCount, 1);
    ui.Key(kbAltS);
    ui.Then(countBox);
    ui.Then([&] {
        EXPECT_TRUE(ui.Contains("Search")) << ui.Screen();
        ui.Key(CtrlKey('y'));
        ui.Text("line 999");
        ui.Key(kbEnter);
    });
    ui.Run();
    EXPECT_EQ(boxes, 0);
    EXPECT_TRUE(ui.Contains("Chapter 1 line 999")) << ui.Screen();
    ui.App().CloseBook();
    EXPECT_EQ(HeapUsed(), base);
}

TEST_F(AppFaultsTest, SoakOpenReadAndCloseAThousandTimes) {
    const std::string path = Chapters(50, 30);
    const std::size_t base = HeapUsed();
    long warmKb = 0;
    for (int round = 1; round <= 1000; ++round) {
        ui.App().LoadBook(path);
        ASSERT_NE(CurrentBook, nullptr) << round;
        ui.Command(1101);
        ui.Command(1100 + 1 + round % 50);
        ui.Key(kbPgDn);
        ui.Run();
        ui.App().CloseBook();
        ASSERT_EQ(HeapUsed(), base) << round;
        ASSERT_EQ(ui.App().WindowCount, 0);
        if (round == 100) warmKb = ResidentKb();
    }
    const long endKb = ResidentKb();
    ASSERT_GT(warmKb, 0);
    EXPECT_LE(endKb - warmKb, 2048) << "resident " << warmKb << " kB after 100 rounds, " << endKb << " kB after 1000";
    ExpectStillRunning();
}

}  // namespace
}  // namespace lecterna
