// GNU Info manuals in the application on the memory driver: opened by name (INFOPATH) and as a file, the
// Manual menu while one is open, n p u t l [ ] through a small manual, the index looked up and an entry
// opened, the directory's links to manuals, and a missing manual or a damaged one told.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "app/shell/app_commands.h"
#include "reading_fixture.h"
#include "tui/desktop.h"
#include "viewer/chapter_window.h"

namespace lecterna {
namespace {

std::string Node(const std::string& header, const std::string& text) {
    return "\x1f\nFile: t.info,  Node: " + header + "\n" + text;
}

// Top with two children (One, Two) and an index, in that order; One holds a reference to Two.
std::string Manual(bool damaged = false) {
    std::string ones;
    for (int i = 0; i < 40; ++i) ones += "one " + std::to_string(i) + "\n";
    return "This is t.info.\n" +
           Node("Top,  Next: One,  Up: (dir)",
                "\nThe t manual\n************\n\n* Menu:\n\n* One::    First.\n* Two::    Second.\n") +
           Node("One,  Next: Two,  Prev: Top,  Up: Top", "\nSee *note Two:: for more.\n" + ones) +
           Node("Two,  Next: Index,  Prev: One,  Up: Top", "\ntwo 0\ntwo 1\ntwo 2\ntwo 3\ntwo 4\ntwo 5\n") +
           Node("Index,  Prev: Two,  Up: Top", std::string("\n\0\b[index\0\b]\n", 13) +
                                                   "* Menu:\n\n* apple sauce:   Two.   (line 6)\n"
                                                   "* pear:          One.   (line 20)\n") +
           (damaged ? "\x1f\nTag Table:\nbroken\n" : "");
}

struct ManualsTest : ReadingTest {
    void SetUp() override {
        ReadingTest::SetUp();
        setenv("INFOPATH", folder.Path().c_str(), 1);
    }
    void TearDown() override {
        unsetenv("INFOPATH");
        ReadingTest::TearDown();
    }
    std::string FrontTitle() {
        TChapterWindow* w = FrontChapterWindow(Desktop);
        return w && w->Chapter() ? w->Chapter()->Name : "";
    }
    std::int32_t Top() { return FrontChapterWindow(Desktop)->TopLine(); }
    void Type(const std::string& keys) {
        for (char c : keys) Ui().Key(static_cast<TKeyCode>(static_cast<unsigned char>(c)));
        Ui().Run();
    }
};

TEST_F(ManualsTest, AManualByNameMovesAsInfoDoes) {
    folder.Write("t.info", Manual());
    Start({"info:t"});
    ASSERT_NE(CurrentBook, nullptr);
    EXPECT_TRUE(startScreens.empty());
    EXPECT_EQ(Bar().substr(0, 42), "  File  Index  Edit  Window  Manual  Help ");
    EXPECT_EQ(FrontTitle(), "Top");
    struct TStep {
        const char* keys;
        const char* node;
    };
    const TStep steps[] = {
        {"n", "One"}, {"n", "Two"}, {"p", "One"}, {"u", "Top"},     {"]", "One"},   {"]", "Two"},
        {"[", "One"}, {"t", "Top"}, {"l", "One"}, {"nnn", "Index"}, {"n", "Index"}, {"p", "Two"},
    };
    for (const TStep& step : steps) {
        SCOPED_TRACE(step.keys);
        Type(step.keys);
        EXPECT_EQ(FrontTitle(), step.node);
    }
    EXPECT_EQ(App().WindowCount, 1);  // every move in the same window
    // Closing the manual takes its menu away.
    App().CloseBook();
    Ui().Run();
    EXPECT_EQ(Bar().substr(0, 27), "  File  Edit  Window  Help ");
}

TEST_F(ManualsTest, LinksLeadToTheirNodes) {
    folder.Write("t.info", Manual());
    Start({"info:t"});
    ASSERT_NE(CurrentBook, nullptr);
    Ui().Key(kbTab);
    Ui().Key(kbTab);
    Ui().Key(kbEnter);
    Ui().Run();
    EXPECT_EQ(FrontTitle(), "Two");
    Type("p");
    Ui().Key(kbTab);
    Ui().Key(kbEnter);  // *note Two::
    Ui().Run();
    EXPECT_EQ(FrontTitle(), "Two");
    Ui().Key(kbAltLeft);
    Ui().Run();
    EXPECT_EQ(FrontTitle(), "One");
}

TEST_F(ManualsTest, TheIndexIsLookedUpAndAnEntryOpened) {
    folder.Write("t.info", Manual());
    Start({"info:t"});
    ASSERT_NE(CurrentBook, nullptr);
    std::string prompt;
    Ui().Text("ipear");
    Ui().Then([&] {
        prompt = Ui().Row(24);
        Ui().Key(kbEnter);
    });
    Ui().Run();
    EXPECT_EQ(prompt.substr(0, 18), "Index entry: pear ");
    EXPECT_TRUE(Ui().Contains("Index \"pear\": 1 entries"));
    EXPECT_TRUE(Ui().Contains("pear"));
    Ui().Key(kbEnter);
    Ui().Run();
    EXPECT_EQ(FrontTitle(), "One");
    EXPECT_EQ(Top(), 17);
    // A text no entry holds is told on the foot line.
    Ui().Text("iplum");
    Ui().Key(kbEnter);
    std::string told;
    Ui().Then([&] { told = Ui().Row(24); });
    Ui().Run();
    EXPECT_NE(told.find("No index entry holds \"plum\"."), std::string::npos) << told;
}

TEST_F(ManualsTest, TheDirectoryLinksToManuals) {
    folder.Write("t.info", Manual());
    folder.Write("dir",
                 "Directory\n\x1f\nFile: dir,\tNode: Top\tThe top\n\n* Menu:\n\n* T manual: (t).   Tests.\n"
                 "* Gone: (gone).   Not here.\n");
    Start({"info:"});
    ASSERT_NE(CurrentBook, nullptr);
    EXPECT_EQ(FrontTitle(), "Top");
    Ui().Key(kbTab);
    Ui().Key(kbEnter);
    Ui().Run();
    EXPECT_EQ(CurrentBook->Origin, "info:t");
    EXPECT_EQ(FrontTitle(), "Top");
    EXPECT_EQ(CurrentBook->Chapter(2)->Name, "One");
    // Back goes through the manual's own places, then into the directory the link came from.
    Type("n");
    EXPECT_EQ(FrontTitle(), "One");
    Type("l");
    EXPECT_EQ(FrontTitle(), "Top");
    Ui().Key(kbAltLeft);
    Ui().Run();
    EXPECT_EQ(CurrentBook->Origin, "info:");
    Type("n");  // the directory's Top has no next node: nothing moves
    EXPECT_EQ(CurrentBook->Origin, "info:");
    Ui().Key(kbTab);
    Ui().Key(kbEnter);
    Ui().Run();
    ASSERT_EQ(CurrentBook->Origin, "info:t");
    // u from Top goes up to the directory again, and d from any node.
    Type("u");
    EXPECT_EQ(CurrentBook->Origin, "info:dir");
    Ui().Key(kbTab);
    Ui().Key(kbEnter);
    Ui().Run();
    Type("nd");
    EXPECT_EQ(CurrentBook->Origin, "info:dir");
    Ui().Key(kbTab);
    Ui().Key(kbTab);
    Ui().Key(kbEnter);
    Ui().Then([&] {
        EXPECT_TRUE(Ui().Contains("No manual \"gone\" is installed."));
        Ui().Key(kbEnter);
    });
    Ui().Run();
    EXPECT_EQ(CurrentBook->Origin, "info:dir");  // the directory stays open
}

// Printer setup on a manual keeps its settings for the run: its nodes are read from memory, which no book
// file could name, so no Save As Book is offered and nothing is written.
TEST_F(ManualsTest, PrinterSetupOffersNoBookFileForAManual) {
    folder.Write("t.info", Manual());
    Start({"info:t"});
    ASSERT_NE(CurrentBook, nullptr);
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
    EXPECT_EQ(after.find("cannot be named"), std::string::npos) << after;
    ASSERT_NE(CurrentBook, nullptr);
    EXPECT_EQ(CurrentBook->Chapter(2)->Line(1), "See *note Two:: for more.");
    for (const auto& entry : std::filesystem::directory_iterator(folder.Path()))
        EXPECT_NE(entry.path().extension(), ".bk") << entry.path();
}

TEST_F(ManualsTest, AnInfoFileOpensAsAManualAndDamageIsTold) {
    const std::string path = folder.Write("sub/t.info", Manual(true));
    Start({path});
    ASSERT_NE(CurrentBook, nullptr);
    ASSERT_EQ(startScreens.size(), 1u);
    EXPECT_NE(startScreens[0].find("The tag table is damaged; nodes are read in file order."), std::string::npos);
    EXPECT_EQ(CurrentBook->Count(), 5);
    EXPECT_EQ(FrontTitle(), "Top");
}

TEST_F(ManualsTest, AMissingOrEmptyManualIsTold) {
    folder.Write("empty.info", "no nodes at all\n");
    struct TCase {
        const char* name;
        const char* message;
    };
    const TCase cases[] = {
        {"info:none", "No manual \"none\" is installed."},
        {"info:empty", "\"info:empty\" is no manual: The manual holds no node."},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.name);
        Start({c.name});
        EXPECT_EQ(CurrentBook, nullptr);
        ASSERT_EQ(startScreens.size(), 1u);
        EXPECT_NE(startScreens[0].find(c.message), std::string::npos) << startScreens[0];
    }
}

}  // namespace
}  // namespace lecterna
