// Following links in the application on the memory driver: into another chapter of the book in the same
// window, back with Alt+Left, into another book and back out of it, and to a chapter the book does not have.
#include <gtest/gtest.h>

#include "app/shell/app_commands.h"
#include "reading_fixture.h"
#include "tui/desktop.h"
#include "viewer/chapter_window.h"

namespace lecterna {
namespace {

// Each line "-> book|chapter|line" of a chapter is a link over its whole length.
class TArrowLinks : public TLinkFinder {
public:
    void LinksOf(const TChapter& chapter, std::int32_t line, std::vector<TTextLink>& links) const override {
        const std::string text(chapter.Line(line));
        if (text.rfind("-> ", 0) != 0) return;
        TTextLink link;
        link.Line = line;
        link.Length = static_cast<std::uint16_t>(text.size());
        const std::size_t bar = text.find('|', 3), bar2 = text.find('|', bar + 1);
        link.Target.Book = text.substr(3, bar - 3);
        link.Target.Chapter = text.substr(bar + 1, bar2 - bar - 1);
        link.Target.Line = std::stoi(text.substr(bar2 + 1));
        links.push_back(link);
    }
};

struct LinkFollowTest : ReadingTest {
    TChapterWindow* Front() { return FrontChapterWindow(Desktop); }
    std::string FrontTitle() { return Front() && Front()->Viewer->Chapter ? Front()->Viewer->Chapter->Name : ""; }
    void Follow(int tabs) {
        for (int i = 0; i < tabs; ++i) Ui().Key(kbTab);
        Ui().Key(kbEnter);
        Ui().Run();
    }
};

TEST_F(LinkFollowTest, ALinkShowsItsChapterInTheSameWindowAndBackReturns) {
    const std::string book = WriteBook("b.bk", {{"One", "-> |Two|5\r\n-> |Nowhere|0\r\n"}, {"Two", FillerLines(40)}});
    Start({book});
    ASSERT_NE(CurrentBook, nullptr);
    CurrentBook->Chapter(1)->Links = std::make_shared<TArrowLinks>();
    Ui().Command(ChapterCommand(1));
    Ui().Run();
    ASSERT_EQ(FrontTitle(), "One");
    TChapterWindow* window = Front();
    Follow(1);
    EXPECT_EQ(Front(), window);
    EXPECT_EQ(FrontTitle(), "Two");
    EXPECT_EQ(window->Viewer->Delta.Y, 5);
    Ui().Key(kbAltLeft);
    Ui().Run();
    EXPECT_EQ(FrontTitle(), "One");
    EXPECT_EQ(App().WindowCount, 1);
    // A chapter the book does not have: said, and nothing moves.
    Ui().Key(kbTab);
    Ui().Key(kbTab);
    Ui().Key(kbEnter);
    Ui().Then([&] {
        EXPECT_TRUE(Ui().Contains("There is no \"Nowhere\" here."));
        Ui().Key(kbEnter);
    });
    Ui().Run();
    EXPECT_EQ(FrontTitle(), "One");
}

TEST_F(LinkFollowTest, ALinkIntoAnotherBookOpensIt) {
    const std::string other = WriteBook("other/o.bk", {{"Far", "far 0\r\n"}, {"Farther", FillerLines(30)}});
    const std::string book = WriteBook("b.bk", {{"One", "-> " + other + "|Farther|3\r\n"}});
    Start({book});
    ASSERT_NE(CurrentBook, nullptr);
    CurrentBook->Chapter(1)->Links = std::make_shared<TArrowLinks>();
    Ui().Command(ChapterCommand(1));
    Ui().Run();
    Follow(1);
    ASSERT_NE(CurrentBook, nullptr);
    EXPECT_EQ(CurrentBook->FileName, other);
    EXPECT_EQ(FrontTitle(), "Farther");
    EXPECT_EQ(Front()->Viewer->Delta.Y, 3);
    // Back opens the book the link came from again, where it was.
    Ui().Key(kbAltLeft);
    Ui().Run();
    ASSERT_NE(CurrentBook, nullptr);
    EXPECT_EQ(CurrentBook->FileName, book);
    EXPECT_EQ(FrontTitle(), "One");
}

}  // namespace
}  // namespace lecterna
