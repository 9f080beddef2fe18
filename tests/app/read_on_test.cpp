// A long chapter read on: the book opens with its first lines read, its window shows them while the rest is
// read between events, and a command (which may need the whole text) reads the rest first.
#include <gtest/gtest.h>

#include "app/shell/app_commands.h"
#include "book/book.h"
#include "book/parallel_wrap.h"
#include "reading_fixture.h"
#include "system/cores.h"
#include "viewer/chapter_window.h"

namespace lecterna {
namespace {

class ReadOnApp : public ReadingTest {
protected:
    void SetUp() override {
        ReadingTest::SetUp();
        SetParallelWrapFrom(std::int64_t{1} << 20);  // a shorter chapter than usual on several cores
        TChapter::SetReadOn(true);
    }
    void TearDown() override {
        TChapter::SetReadOn(false);
        SetParallelWrapFrom(0);
        ReadingTest::TearDown();
    }
};

TEST_F(ReadOnApp, ShowsTheFirstLinesAndACommandReadsTheRest) {
    if (UsableCores() < 2) GTEST_SKIP() << "one processor: chapters are read on one core only";
    std::string text;
    std::int32_t lines = 0;
    for (; text.size() < (std::size_t{4} << 20); ++lines)
        text += "line " + std::to_string(lines + 1) + " of the text\n";
    const std::string path = WriteBook("book.bk", {{"Long", text}});
    TReadingHarness& ui = Start();
    App().LoadBook(path);
    ASSERT_NE(CurrentBook, nullptr);
    PChapter chapter = CurrentBook->Chapter(1);
    EXPECT_TRUE(chapter->ReadingOn());
    EXPECT_LT(chapter->Lines->Count, lines);
    ui.Command(cmChapterBase + 1);
    ui.Run();
    auto* window = dynamic_cast<TChapterWindow*>(Desktop->First());
    ASSERT_NE(window, nullptr);
    EXPECT_TRUE(ui.Contains("line 1 of the text"));
    EXPECT_TRUE(ui.Contains("line 2 of the text"));
    // Page breaks shown: any command first reads the whole text.
    ui.Command(cmPageBreaks);
    ui.Run();
    EXPECT_FALSE(chapter->ReadingOn());
    EXPECT_EQ(chapter->Lines->Count, lines);
    EXPECT_TRUE(ui.Contains("line 1/" + std::to_string(lines)));
    ui.Key(kbCtrlEnd);
    ui.Run();
    EXPECT_TRUE(ui.Contains("line " + std::to_string(lines) + " of the text"));
}

}  // namespace
}  // namespace lecterna
