// Manual pages by name on the memory driver, with a fake man on PATH: man:NAME on the command line and
// File > Open manual page (Alt+M).
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>

#include "app/shell/app_commands.h"
#include "book/text_feed.h"
#include "reading_fixture.h"
#include "support/fake_man.h"
#include "tui/desktop.h"
#include "viewer/chapter_window.h"

namespace lecterna {
namespace {

using testing::TFakeMan;

class ManPagesTest : public ReadingTest {
protected:
    // Waits until man's output is wrapped whole in every page of the book, then draws.
    void ReadToEnd() {
        ASSERT_NE(CurrentBook, nullptr);
        auto growing = [] {
            for (int i = 1; i < CurrentBook->Count(); ++i)
                if (CurrentBook->Chapter(i)->Growing()) return true;
            return false;
        };
        for (int i = 0; i < 5000 && growing(); ++i) {
            App().GrowTexts();
            ::usleep(1000);
        }
        ASSERT_FALSE(growing());
        Ui().Run();
    }
    std::string FrontTitle() {
        auto* front = dynamic_cast<TChapterWindow*>(Desktop->First());
        return front ? front->Title : "";
    }
    // Asks for a page with Alt+M; the screen after, with any box that came up, goes to *box.
    void AskFor(const std::string& name, std::string* box) {
        Ui().Key(kbAltM);
        Ui().Then([&] {
            EXPECT_TRUE(Ui().Contains("Open Manual Page"));
            Ui().Text(name);
            Ui().Key(kbEnter);
        });
        Ui().Then([&] {
            *box = Ui().Screen();
            Ui().Key(kbEnter);
        });
        Ui().Run();
    }
};

TEST_F(ManPagesTest, ThePageOfTheCommandLineOpensWithItsStyles) {
    TFakeMan man(folder);
    Start({"man:ls"});
    ReadToEnd();
    EXPECT_TRUE(startScreens.empty());
    EXPECT_EQ(man.Log(), "--\nls\nMANWIDTH=78\nMAN_KEEP_FORMATTING=1\n");  // the window's width inside its frame
    EXPECT_EQ(FrontTitle(), "ls(1)");
    EXPECT_EQ(CurrentBook->Chapter(1)->Name, "ls(1)");
    EXPECT_TRUE(CurrentBook->Loose);
    EXPECT_EQ(Ui().Row(4).substr(0, 8), "║NAME ");
    EXPECT_EQ(Ui().Row(5), "║       ls - a fake page" + std::string(55, ' ') + "▒");
    EXPECT_NE(Ui().Attr(1, 4), Ui().Attr(1, 5)) << "NAME is shown as plain text";
    EXPECT_NE(Ui().Attr(16, 5), Ui().Attr(13, 5)) << "fake is shown as plain text";
    EXPECT_TRUE(App().StartedOnOneText);  // q leaves, as it leaves man
}

TEST_F(ManPagesTest, AltMAsksForAPageAndAMissingOneLosesNothing) {
    TFakeMan man(folder);
    Start({"man:ls"});
    ReadToEnd();
    std::string box;
    AskFor("printf(3)", &box);
    ReadToEnd();
    EXPECT_EQ(man.Log(), "-s\n3\n--\nprintf\nMANWIDTH=78\nMAN_KEEP_FORMATTING=1\n");
    // The page joins the book of pages, in the same window; Back returns to the page before.
    EXPECT_EQ(FrontTitle(), "printf(3)");
    EXPECT_EQ(Desktop->Count(), 2);
    ASSERT_EQ(CurrentBook->Count(), 3);
    EXPECT_EQ(CurrentBook->Chapter(2)->Name, "printf(3)");
    Ui().Key(kbAltLeft);
    Ui().Run();
    EXPECT_EQ(FrontTitle(), "ls(1)");
    Ui().Key(kbAltRight);
    Ui().Run();
    EXPECT_EQ(FrontTitle(), "printf(3)");

    // A page man does not have, and names it could read as an option or a command: a box, the page stays.
    const struct {
        const char* typed;
        const char* message;
        const char* log;
    } rows[] = {
        {"nosuch", "No manual entry for nosuch.", "--\nnosuch\nMANWIDTH=78\nMAN_KEEP_FORMATTING=1\n"},
        {"nosuch.5", "No manual entry for nosuch in section 5.",
         "-s\n5\n--\nnosuch\nMANWIDTH=78\nMAN_KEEP_FORMATTING=1\n"},
        {"-k", "\"-k\" names no manual page.", ""},
        {"../../etc/passwd", "\"../../etc/passwd\" names no manual page.", ""},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.typed);
        ::unlink((folder / "man.log").c_str());
        AskFor(row.typed, &box);
        EXPECT_NE(box.find(row.message), std::string::npos) << box;
        EXPECT_EQ(man.Log(), row.log);
        ASSERT_NE(CurrentBook, nullptr);
        EXPECT_EQ(CurrentBook->Count(), 3);
        EXPECT_EQ(FrontTitle(), "printf(3)");
    }

    // A name holding a shell's characters reaches man as one argument, and runs nothing.
    ::unlink((folder / "man.log").c_str());
    AskFor("x;touch${IFS}ran|y", &box);
    ReadToEnd();
    EXPECT_EQ(man.Log(), "--\nx;touch${IFS}ran|y\nMANWIDTH=78\nMAN_KEEP_FORMATTING=1\n");
    EXPECT_EQ(FrontTitle(), "x;touch${IFS}ran|y(1)");
    EXPECT_NE(::access((folder / "ran").c_str(), F_OK), 0);

    // Another kind of book gives way to a book of the page.
    Start({folder.Write("notes.txt", "notes\n")});
    AskFor("ls", &box);
    ReadToEnd();
    ASSERT_EQ(CurrentBook->Count(), 2);
    EXPECT_EQ(CurrentBook->Chapter(1)->Name, "ls(1)");
    EXPECT_EQ(FrontTitle(), "ls(1)");
}

// A SEE ALSO entry is a link: Tab and Enter open its page in the same window, as a chapter of the book,
// Back returns; a link to a page man does not have says so and keeps the page.
TEST_F(ManPagesTest, SeeAlsoLinksOpenTheirPagesInTheSameWindow) {
    TFakeMan man(folder);
    Start({"man:ls"});
    ReadToEnd();
    Ui().Key(kbTab);
    Ui().Key(kbEnter);
    Ui().Run();
    ReadToEnd();
    EXPECT_EQ(man.Log(), "-s\n3\n--\nprintf\nMANWIDTH=78\nMAN_KEEP_FORMATTING=1\n");
    EXPECT_EQ(FrontTitle(), "printf(3)");
    EXPECT_EQ(Desktop->Count(), 2);  // one window and the background: the same window
    ASSERT_EQ(CurrentBook->Count(), 3);
    EXPECT_EQ(CurrentBook->Chapter(2)->Name, "printf(3)");
    EXPECT_EQ(CurrentBook->Chapter(2)->Line(3), "       printf - a fake page");
    Ui().Key(kbAltLeft);
    Ui().Run();
    EXPECT_EQ(FrontTitle(), "ls(1)");

    // Twice Tab: the link after printf(3), to a page there is none of.
    std::string box;
    Ui().Key(kbTab);
    Ui().Key(kbTab);
    Ui().Key(kbEnter);
    Ui().Then([&] {
        box = Ui().Screen();
        Ui().Key(kbEnter);
    });
    Ui().Run();
    EXPECT_NE(box.find("No manual entry for nosuchpage in section 7."), std::string::npos) << box;
    EXPECT_EQ(FrontTitle(), "ls(1)");
    EXPECT_EQ(CurrentBook->Count(), 3);

    // A page the book holds already is shown again, not formatted anew.
    ::unlink((folder / "man.log").c_str());
    Ui().Key(kbTab);
    Ui().Key(kbEnter);
    Ui().Run();
    EXPECT_EQ(FrontTitle(), "printf(3)");
    EXPECT_EQ(man.Log(), "");
    EXPECT_EQ(CurrentBook->Count(), 3);
}

// Printer setup on a page keeps its settings for the run: a page names no file a book could hold, so no
// Save As Book is offered; the page, read again, keeps its text and its links.
TEST_F(ManPagesTest, PrinterSetupOffersNoBookFileForAPage) {
    TFakeMan man(folder);
    Start({"man:ls"});
    ReadToEnd();
    std::string after;
    Ui().Command(cmPrinterSetup);
    Ui().Then([&] {
        Ui().Key(kbEnter);  // Print Options as they are
        Ui().Then([&] {
            after = Ui().Screen();
            Ui().Key(kbEsc);
        });
    });
    Ui().Run();
    EXPECT_EQ(after.find("Save As Book"), std::string::npos) << after;
    ASSERT_NE(CurrentBook, nullptr);
    EXPECT_TRUE(CurrentBook->Loose);
    EXPECT_EQ(CurrentBook->Chapter(1)->Line(3), "       ls - a fake page");
    EXPECT_NE(CurrentBook->Chapter(1)->Links, nullptr);
    for (const auto& entry : std::filesystem::directory_iterator(folder.Path()))
        EXPECT_NE(entry.path().extension(), ".bk") << entry.path();
}

}  // namespace
}  // namespace lecterna
