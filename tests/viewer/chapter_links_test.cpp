// Links in the chapter viewer on the memory driver: drawn in their colours, Tab and Shift+Tab through the
// chapter and round, scrolled into view, Enter and a click following one, and a chapter without links
// leaving those keys alone.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "objects/pstring.h"
#include "support/ui_harness.h"
#include "tui/desktop.h"
#include "viewer/chapter_window.h"

namespace lecterna {
namespace {

// Each "[name]" of a line is a link to the chapter "name".
class TBracketLinks : public TLinkFinder {
public:
    void LinksOf(const TChapter& chapter, std::int32_t line, std::vector<TTextLink>& links) const override {
        const std::string_view text = chapter.Line(line);
        for (std::size_t at = text.find('['); at != std::string_view::npos; at = text.find('[', at + 1)) {
            const std::size_t end = text.find(']', at);
            if (end == std::string_view::npos) break;
            TTextLink link;
            link.Line = line;
            link.Start = static_cast<std::uint16_t>(at);
            link.Length = static_cast<std::uint16_t>(end + 1 - at);
            link.Target.Chapter = std::string(text.substr(at + 1, end - at - 1));
            links.push_back(link);
        }
    }
};

struct LinksTest : ::testing::Test {
    TUiHarness ui{80, 25};
    std::unique_ptr<TChapter> chapter;
    TChapterWindow* window = nullptr;

    // A window of 20 viewer rows (on screen from row 2, column 1) over texts.
    TChapterViewer* Open(const std::vector<std::string>& texts, bool links = true) {
        chapter = TChapter::Init("Links");
        for (const auto& t : texts) chapter->Lines->Insert(t.empty() ? nullptr : NewStr(t));
        if (links) chapter->Links = std::make_shared<TBracketLinks>();
        window = TChapterWindow::Init(TRect(0, 0, 78, 22), chapter.get()).release();
        Desktop->Insert(window);
        ui.Run();
        return window->Viewer;
    }
    std::string Selected() const {
        const TTextLink* link = window->Viewer->SelectedLink();
        return link ? link->Target.Chapter : "";
    }
    void Press(TKeyCode key, int times = 1) {
        for (int i = 0; i < times; ++i) ui.Key(key);
        ui.Run();
    }
};

TEST_F(LinksTest, LinksShowInTheirColourAndTheSelectedOneInItsOwn) {
    Open({"see [alpha] and [beta]", "plain"});
    const std::uint8_t plain = ui.Attr(1, 2);
    const std::uint8_t link = ui.Attr(5, 2);
    EXPECT_NE(link, plain);
    for (int x = 5; x <= 11; ++x) EXPECT_EQ(ui.Attr(x, 2), link) << x;  // "[alpha]" from column 4
    EXPECT_EQ(ui.Attr(12, 2), plain);
    EXPECT_EQ(ui.Attr(17, 2), link);
    Press(kbTab);
    EXPECT_EQ(Selected(), "alpha");
    const std::uint8_t selected = ui.Attr(5, 2);
    EXPECT_NE(selected, link);
    EXPECT_NE(selected, plain);
    EXPECT_EQ(ui.Attr(17, 2), link);
}

TEST_F(LinksTest, TabAndShiftTabGoThroughTheChapterAndRound) {
    std::vector<std::string> texts{"[a] [b]", "", "[c]"};
    for (int i = 0; i < 40; ++i) texts.push_back("filler " + std::to_string(i));
    texts.push_back("[far]");
    TChapterViewer* viewer = Open(texts);
    struct Step {
        TKeyCode key;
        std::string selected;
        std::int32_t top;
    };
    const Step steps[] = {
        {kbTab, "a", 0}, {kbTab, "b", 0},         {kbTab, "c", 0},      {kbTab, "far", 24},
        {kbTab, "a", 0}, {kbShiftTab, "far", 24}, {kbShiftTab, "c", 2}, {kbShiftTab, "b", 0},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.selected);
        Press(step.key);
        EXPECT_EQ(Selected(), step.selected);
        EXPECT_EQ(viewer->Delta.Y, step.top);
    }
}

TEST_F(LinksTest, TabStartsFromTheWindowWhenTheSelectedLinkIsOutOfView) {
    std::vector<std::string> texts{"[first]"};
    for (int i = 0; i < 30; ++i) texts.push_back(i == 25 ? "[later]" : "filler");
    TChapterViewer* viewer = Open(texts);
    Press(kbTab);
    EXPECT_EQ(Selected(), "first");
    viewer->ScrollTo(0, 22);
    Press(kbTab);
    EXPECT_EQ(Selected(), "later");
}

TEST_F(LinksTest, EnterAndAClickFollowALink) {
    TChapterViewer* viewer = Open({"see [alpha] and [beta]", "[gamma]"});
    Press(kbEnter);  // nothing selected: nothing followed
    EXPECT_TRUE(viewer->FollowedLink.Target.Chapter.empty());
    Press(kbTab);
    Press(kbTab);
    Press(kbEnter);
    EXPECT_EQ(viewer->FollowedLink.Target.Chapter, "beta");
    ui.Click(3, 3);  // "[gamma]" from column 0, on screen from column 1
    ui.Run();
    EXPECT_EQ(viewer->FollowedLink.Target.Chapter, "gamma");
    EXPECT_EQ(Selected(), "gamma");
    ui.Click(30, 2);  // past the links
    ui.Run();
    EXPECT_EQ(viewer->FollowedLink.Target.Chapter, "gamma");
}

TEST_F(LinksTest, AChapterWithoutLinksLeavesTabToTheWindow) {
    TChapterViewer* viewer = Open({"see [alpha]"}, false);
    const std::uint8_t plain = ui.Attr(1, 2);
    EXPECT_EQ(ui.Attr(5, 2), plain);
    EXPECT_FALSE(viewer->SelectLink(1));
    Press(kbTab);
    EXPECT_EQ(viewer->SelectedLink(), nullptr);
}

TEST_F(LinksTest, LinksFollowTheColumnsOfUtf8TextAndSidewaysScrolling) {
    TChapterViewer* viewer = Open({"ééé [x]", std::string(100, '-')});
    viewer->SetUtf8Lines(true);
    viewer->DrawView();
    ui.Run();
    const std::uint8_t link = ui.Attr(5, 2);
    EXPECT_NE(ui.Attr(4, 2), link);
    EXPECT_EQ(ui.Attr(7, 2), link);
    viewer->ScrollTo(2, 0);
    ui.Run();
    EXPECT_EQ(ui.Attr(3, 2), link);
    EXPECT_NE(ui.Attr(2, 2), link);
}

}  // namespace
}  // namespace lecterna
