// The chapter window and its viewer on the memory driver: titles, the scroll ranges of short and long
// chapters, keys and the wheel, empty and long lines, resizing, a chapter whose line count changes, the
// lines' ownership, and Store.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "objects/pstring.h"
#include "objects/stream.h"
#include "support/temp_dir.h"
#include "support/ui_harness.h"
#include "tui/desktop.h"
#include "tui/scroll_bar.h"
#include "viewer/chapter_window.h"
#include "viewer/search_marks.h"

namespace lecterna {
namespace {

// A chapter built in memory: "line 0", "line 1", ... (or the given texts; "" is stored as nullptr).
std::unique_ptr<TChapter> MakeChapter(std::string_view name, std::int32_t count) {
    auto c = TChapter::Init(name);
    for (std::int32_t i = 0; i < count; ++i) c->Lines->Insert(NewStr("line " + std::to_string(i)));
    return c;
}

std::unique_ptr<TChapter> MakeChapter(std::string_view name, const std::vector<std::string>& texts) {
    auto c = TChapter::Init(name);
    for (const auto& t : texts) c->Lines->Insert(NewStr(t));
    return c;
}

// An 80x25 program whose desktop covers rows 1 to 23; a window of 78x22 at the desktop's top left has a
// viewer of 76 columns and 20 rows, on screen from (1, 2).
struct ViewerTest : ::testing::Test {
    TUiHarness ui{80, 25};
    std::unique_ptr<TChapter> chapter;
    TChapterWindow* window = nullptr;

    TChapterViewer* Open(std::unique_ptr<TChapter> c, TRect bounds = TRect(0, 0, 78, 22)) {
        chapter = std::move(c);
        window = TChapterWindow::Init(bounds, chapter.get()).release();
        Desktop->Insert(window);
        ui.Run();
        return window->Viewer;
    }
    TScrollBar* VBar() const { return window->Viewer->VScrollBar; }
    TScrollBar* HBar() const { return window->Viewer->HScrollBar; }
    // The text of viewer row y (76 cells).
    std::string ViewerRow(int y) const { return ui.Text(1, 2 + y, 76); }
    static std::string Padded(const std::string& s) { return s + std::string(76 - s.size(), ' '); }
    void Press(TKeyCode key, int times = 1) {
        for (int i = 0; i < times; ++i) ui.Key(key);
        ui.Run();
    }
};

TEST_F(ViewerTest, TitleDropsHotKeyMarksAndIsCutTo80) {
    Open(MakeChapter("~I~ntroduction", 1));
    EXPECT_EQ(window->Title, "Introduction");
    EXPECT_EQ(chapter->Name, "~I~ntroduction");  // the index menu still needs the mark
    EXPECT_TRUE(ui.Row(1).find(" Introduction ") != std::string::npos);
    EXPECT_EQ(window->Number, wnNoNumber);
    EXPECT_TRUE(window->Options & ofTileable);
    EXPECT_EQ(window->Flags, wfMove | wfGrow | wfClose | wfZoom);

    auto longTitle = TChapterWindow::InitTitle(TRect(0, 0, 40, 10), std::string(100, 'x'));
    ASSERT_NE(longTitle, nullptr);
    EXPECT_EQ(longTitle->Title, std::string(80, 'x'));
}

TEST_F(ViewerTest, NoWindowWithoutAChapter) { EXPECT_EQ(TChapterWindow::Init(TRect(0, 0, 40, 10), nullptr), nullptr); }

TEST_F(ViewerTest, ChapterWindowScreen) {
    auto c = MakeChapter("~G~etting started", {"Lecterna shows books.", "", "  An indented line.", "\x01\x02 bytes"});
    Open(std::move(c), TRect(2, 1, 50, 12));
    ExpectScreen(ui.Driver(), "chapter_window");
}

TEST_F(ViewerTest, EmptyAndShortChaptersCannotScroll) {
    struct Row {
        const char* name;
        std::int32_t lines;
    } rows[] = {{"no lines", 0}, {"10 lines in 20 rows", 10}, {"exactly 20 lines", 20}};
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        auto* v = Open(MakeChapter("C", r.lines));
        Press(kbPgDn);
        Press(kbDown);
        EXPECT_EQ(VBar()->Max, 0);
        EXPECT_EQ(v->Delta.Y, 0);
        for (int y = 0; y < 20; ++y)
            EXPECT_EQ(ViewerRow(y), Padded(y < r.lines ? "line " + std::to_string(y) : "")) << "row " << y;
        TView::Destroy(window);
        ui.Run();
    }
}

TEST_F(ViewerTest, HundredLinesScrollTo80AndPgDnMoves19) {
    auto* v = Open(MakeChapter("C", 100));
    EXPECT_EQ(VBar()->Min, 0);
    EXPECT_EQ(VBar()->Max, 80);
    EXPECT_EQ(VBar()->PgStep, 19);
    Press(kbPgDn);
    EXPECT_EQ(v->Delta.Y, 19);
    EXPECT_EQ(ViewerRow(0), Padded("line 19"));
    Press(kbDown);
    EXPECT_EQ(v->Delta.Y, 20);
    Press(kbCtrlPgDn);
    EXPECT_EQ(v->Delta.Y, 80);
    EXPECT_EQ(ViewerRow(19), Padded("line 99"));
    Press(kbPgDn);
    EXPECT_EQ(v->Delta.Y, 80);
    Press(kbPgUp);
    EXPECT_EQ(v->Delta.Y, 61);
    Press(kbCtrlPgUp);
    EXPECT_EQ(v->Delta.Y, 0);
}

TEST_F(ViewerTest, WheelScrollsThreeLinesANotch) {
    auto* v = Open(MakeChapter("C", 100));
    ui.Wheel(10, 5, 1);
    ui.Wheel(10, 5, 1);
    ui.Run();
    EXPECT_EQ(v->Delta.Y, 6);
    ui.Wheel(10, 5, -1);
    ui.Run();
    EXPECT_EQ(v->Delta.Y, 3);
    for (int i = 0; i < 40; ++i) ui.Wheel(10, 5, 1);
    ui.Run();
    EXPECT_EQ(v->Delta.Y, 80);  // stops at the last page
}

// A line wider than the window is cut at its edge; the longest line sets how far Right and Ctrl+Right
// scroll (Home and End go to the first and last line).
TEST_F(ViewerTest, EmptyLinesAreBlankAndLongLinesScrollSideways) {
    std::string wide(200, 'w');
    wide[75] = 'E';  // the last visible column
    wide[76] = 'X';  // the first one cut off
    wide[199] = 'Z';
    auto* v = Open(MakeChapter("C", {"first", "", wide, "last"}));
    EXPECT_EQ(ViewerRow(0), Padded("first"));
    EXPECT_EQ(ViewerRow(1), Padded(""));
    EXPECT_EQ(ViewerRow(2), wide.substr(0, 76));
    EXPECT_EQ(ui.Text(77, 4, 1), "▒");  // the scroll bar beside it is untouched
    EXPECT_EQ(HBar()->Max, 200 - 76);
    Press(kbRight, 3);
    EXPECT_EQ(v->Delta.X, 3);
    EXPECT_EQ(ViewerRow(2), wide.substr(3, 76));
    EXPECT_EQ(ViewerRow(0), Padded("st"));
    Press(kbCtrlRight, 3);
    EXPECT_EQ(v->Delta.X, 200 - 76);
    EXPECT_EQ(ViewerRow(2), wide.substr(200 - 76));  // ends at its last byte
    Press(kbCtrlLeft, 3);
    EXPECT_EQ(ViewerRow(2), wide.substr(0, 76));
}

// A UTF-8 chapter: characters drawn as themselves, two cells for a wide one, marks of the search on the
// columns of the match, and sideways scrolling by columns.
TEST_F(ViewerTest, Utf8LinesShowTheirCharactersAndMarksByColumns) {
    auto c = MakeChapter("C", {"K\u00f6ln \u65e5\u672c\u8a9e e\u0301!"});
    c->ReadAs = TEncoding::Utf8;
    c->WrapWidth = 76;
    SetSearchMarks("\u672C\u8A9E", c.get(), 0);
    Open(std::move(c));
    EXPECT_EQ(ui.Char(1, 2), U'K');
    EXPECT_EQ(ui.Char(2, 2), U'\u00f6');
    EXPECT_EQ(ui.Char(6, 2), U'\u65e5');
    EXPECT_EQ(ui.Char(8, 2), U'\u672c');
    EXPECT_EQ(ui.Char(13, 2), U'e');
    EXPECT_EQ(ui.Char(14, 2), U'!');
    const std::uint8_t plain = ui.Attr(1, 2);
    for (int x = 6; x <= 12; ++x) {
        SCOPED_TRACE(x);
        EXPECT_EQ(ui.Attr(x, 2) != plain, x >= 8 && x <= 11);  // the hit: two wide characters
    }
    EXPECT_EQ(HBar()->Max, 0);  // 14 columns, though the line holds more bytes
    ClearSearchMarks();
}

TEST_F(ViewerTest, Utf8LinesScrollSidewaysByColumns) {
    auto c = MakeChapter("C", {"K\u00f6ln \u65e5\u672c\u8a9e e\u0301!"});
    c->ReadAs = TEncoding::Utf8;
    c->WrapWidth = 76;
    auto* v = Open(std::move(c), TRect(0, 0, 10, 10));  // a viewer of 8 columns
    EXPECT_EQ(HBar()->Max, 14 - 8);
    v->ScrollTo(5, 0);
    ui.Run();
    EXPECT_EQ(ui.Char(1, 2), U'\u65e5');  // from column 5
    v->ScrollTo(6, 0);
    ui.Run();
    EXPECT_EQ(ui.Char(1, 2), U' ');  // the right half of a wide character
    EXPECT_EQ(ui.Char(2, 2), U'\u672c');
    EXPECT_EQ(ui.Char(7, 2), U'e');  // with its mark
}

// The sideways range of UTF-8 lines is their widest in columns, though other lines hold more bytes, and
// follows lines that come later.
TEST_F(ViewerTest, Utf8RangeIsTheWidestLineInColumns) {
    const std::string cjk = "\u65e5\u672c\u8a9e\u65e5\u672c\u8a9e";  // 18 bytes, 12 columns
    const std::string marks = "e\u0301e\u0301e\u0301e\u0301e\u0301e\u0301";  // 18 bytes, 6 columns
    const struct {
        const char* name;
        std::vector<std::string> lines;
        int widest;
    } cases[] = {
        {"wide characters first", {cjk, "abcdefghijklmno", marks}, 15},
        {"more bytes after the widest", {"abcdefghijklmn", marks, cjk + "\u00e9"}, 14},
        {"widest last", {marks, cjk, cjk + "abcd"}, 16},
        {"one column a character", {"\u00e9\u00e9\u00e9\u00e9\u00e9\u00e9\u00e9\u00e9\u00e9\u00e9", ""}, 10},
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(row.name);
        auto c = MakeChapter("C", row.lines);
        c->ReadAs = TEncoding::Utf8;
        Open(std::move(c), TRect(0, 0, 10, 10));  // a viewer of 8 columns
        EXPECT_EQ(HBar()->Max, row.widest - 8);
        chapter->Lines->Insert(NewStr(std::string(30, 'x')));
        Desktop->Redraw();
        EXPECT_EQ(HBar()->Max, 30 - 8);
        TView::Destroy(window);
        ui.Run();
    }
}

// A UTF-8 text read from its file and wrapped again narrower: the range is measured again.
TEST_F(ViewerTest, Utf8RangeFollowsARewrap) {
    testing::TTempDir dir;
    std::string text;
    for (int i = 0; i < 50; ++i) text += "\u65e5\u672c\u8a9e\u306e\u6587 \u00e9t\u00e9 word word word\n";
    auto c = TChapter::Init("C");
    c->Path = dir.Write("t.txt", text);
    ASSERT_TRUE(c->LoadText(20));
    ASSERT_EQ(c->ReadAs, TEncoding::Utf8);
    Open(std::move(c), TRect(0, 0, 10, 10));
    EXPECT_EQ(HBar()->Max, 20 - 8);
    chapter->Rewrap(12);
    Desktop->Redraw();
    EXPECT_EQ(HBar()->Max, 11 - 8);  // "日本語の文 ": "été" does not fit after it
    chapter->Rewrap(30);
    Desktop->Redraw();
    EXPECT_EQ(HBar()->Max, 29 - 8);  // each line whole
}

// A text for a terminal: its colours and overstrikes stand on the cells of the characters they cover, wide
// ones and ones with marks too, also when the lines are wrapped or scrolled sideways. "S" is a styled cell.
TEST_F(ViewerTest, StylesStandOnTheirCharactersCells) {
    const struct {
        const char* name;
        std::string text;
        int width;  // of the viewer
        int scroll;
        std::string rows;  // the cells of each display line in sight, rows split by "|"
    } cases[] = {
        {"colour on wide characters", "\u65e5\u672c\x1b[31m\u8a9e\u306e\x1b[0m\u6587", 20, 0, "....SSSS.."},
        {"colour after a mark", "e\u0301\x1b[31mx\x1b[0my", 20, 0, ".S."},
        {"colour over a mark", "\x1b[31me\u0301\x1b[0m\u65e5", 20, 0, "S.."},
        {"colour over accented letters", "K\x1b[1m\u00f6ln\x1b[0m \u00e6r", 20, 0, ".SSS..."},
        {"bold by overstrike", "\u65e5\b\u65e5\u672c \u00e9\b\u00e9", 20, 0, "SS...S"},
        {"wrapped: the spans go with their line",
         "\u65e5\u672c\u8a9e\u306e \x1b[32m\u6587\u5b57\x1b[0m ab\x1b[4mcd\x1b[0m", 20, 0, ".........|SSSS...SS"},
        {"scrolled sideways: a wide character cut by either edge is a plain blank",
         "\u65e5\u672c\x1b[31m\u8a9e\u306e\x1b[0m\u6587", 6, 3, ".SSSS."},
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(row.name);
        testing::TTempDir dir;
        auto c = TChapter::Init("C");
        c->Path = dir.Write("t.txt", row.text + "\n");
        TTextSettings settings;
        settings.Highlights = true;
        ASSERT_TRUE(c->LoadText(12, settings));
        ASSERT_EQ(c->ReadAs, TEncoding::Utf8);
        auto* v = Open(std::move(c), TRect(0, 0, row.width + 2, 10));
        v->ScrollTo(row.scroll, 0);
        ui.Run();
        const std::uint8_t plain = ui.Attr(1, 9);  // a row past the text
        std::string shown;
        for (int y = 0; y < chapter->Lines->Count; ++y) {
            if (y > 0) shown += '|';
            const int columns = static_cast<int>(TextColumns(chapter->Line(y))) - row.scroll;
            for (int x = 0; x < std::min(columns, row.width); ++x) shown += ui.Attr(1 + x, 2 + y) == plain ? '.' : 'S';
        }
        EXPECT_EQ(shown, row.rows);
        TView::Destroy(window);
        ui.Run();
    }
}

TEST_F(ViewerTest, ControlBytesShowAsGlyphs) {
    Open(MakeChapter("C", {std::string("\x01\x0C\x1A", 3)}));
    EXPECT_EQ(ui.Char(1, 2), U'☺');
    EXPECT_EQ(ui.Char(2, 2), U'♀');
    EXPECT_EQ(ui.Char(3, 2), U'→');
    EXPECT_EQ(ui.Attr(1, 2), ui.Attr(20, 2));  // one colour for the whole row
}

TEST_F(ViewerTest, ResizingKeepsTheTopLineAsFarAsTheRangeAllows) {
    auto* v = Open(MakeChapter("C", 100));
    Press(kbCtrlPgDn);
    ASSERT_EQ(v->Delta.Y, 80);
    TRect smaller(0, 0, 40, 12);
    window->Locate(smaller);
    ui.Run();
    EXPECT_EQ(v->Size, TPoint(38, 10));
    EXPECT_EQ(VBar()->Max, 90);
    EXPECT_EQ(v->Delta.Y, 80);
    EXPECT_EQ(ui.Text(1, 2, 7), "line 80");
    TRect taller(0, 0, 78, 23);
    window->Locate(taller);
    ui.Run();
    EXPECT_EQ(v->Size, TPoint(76, 21));
    EXPECT_EQ(VBar()->Max, 79);
    EXPECT_EQ(v->Delta.Y, 79);
    EXPECT_EQ(ViewerRow(20), Padded("line 99"));
}

TEST_F(ViewerTest, LongChapterScrollsToItsLastLine) {
    auto* v = Open(MakeChapter("C", 100'000));
    EXPECT_EQ(VBar()->Max, 99'980);
    Press(kbCtrlPgDn);
    EXPECT_EQ(v->Delta.Y, 99'980);
    EXPECT_EQ(ViewerRow(19), Padded("line 99999"));
    v->ScrollTo(0, 40'000);
    ui.Run();
    EXPECT_EQ(v->Delta.Y, 40'000);
    EXPECT_EQ(ViewerRow(0), Padded("line 40000"));
}

TEST_F(ViewerTest, LimitFollowsARewrappedChapter) {
    auto* v = Open(MakeChapter("C", 30));
    EXPECT_EQ(VBar()->Max, 10);
    // More lines, as after re-wrapping to a narrower width; the desktop is redrawn afterwards.
    for (int i = 30; i < 60; ++i) chapter->Lines->Insert(NewStr("line " + std::to_string(i)));
    Desktop->Redraw();
    EXPECT_EQ(VBar()->Max, 40);
    Press(kbCtrlPgDn);
    EXPECT_EQ(v->Delta.Y, 40);
    EXPECT_EQ(ViewerRow(19), Padded("line 59"));
    // Fewer lines: the range shrinks and the top line comes back within it.
    chapter->Lines->FreeAll();
    for (int i = 0; i < 25; ++i) chapter->Lines->Insert(NewStr("new " + std::to_string(i)));
    Desktop->Redraw();
    EXPECT_EQ(VBar()->Max, 5);
    EXPECT_EQ(v->Delta.Y, 5);
    EXPECT_EQ(ViewerRow(19), Padded("new 24"));
    // A key reaching the viewer also finds the new count, before any redraw.
    for (int i = 25; i < 35; ++i) chapter->Lines->Insert(NewStr("new " + std::to_string(i)));
    Press(kbCtrlPgDn);
    EXPECT_EQ(v->Delta.Y, 15);
}

TEST_F(ViewerTest, GetLineTakesStartAndWidth) {
    auto* v = Open(MakeChapter("C", {"abcdef", ""}));
    struct Row {
        const char* name;
        std::int32_t index;
        std::uint8_t start;
        std::uint16_t width;
        const char* expected;
    } rows[] = {
        {"whole", 0, 0, 76, "abcdef"},        {"start 1 is start 0", 0, 1, 76, "abcdef"},
        {"from the third", 0, 3, 76, "cdef"}, {"cut to width", 0, 2, 3, "bcd"},
        {"start past the end", 0, 9, 76, ""}, {"empty line", 1, 0, 76, ""},
        {"below the first", -1, 0, 76, ""},   {"past the last", 2, 0, 76, ""},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        EXPECT_EQ(v->GetLine(r.index, r.start, r.width), r.expected);
    }
    EXPECT_EQ(chapter->Lines->Status, 0);  // asking past the end must not lock the chapter's lines
}

TEST_F(ViewerTest, OwnsOnlyTheLinesHandedOver) {
    auto* v = Open(MakeChapter("C", 5));
    // Lines handed over after a chapter: the chapter's lines are not freed, the new ones are owned.
    auto lines = TPagedCollection::Init(10, 10);
    lines->Insert(NewStr("own"));
    window->SetLines(std::move(lines));
    ui.Run();
    EXPECT_EQ(v->Chapter, chapter.get());
    EXPECT_EQ(v->Limit.Y, 1);
    EXPECT_EQ(ViewerRow(0), Padded("own"));
    EXPECT_EQ(chapter->Lines->Count, 5);
    window->SetLines(nullptr);  // frees "own"; a leak or a double free shows under the sanitizers
    EXPECT_EQ(v->Lines, nullptr);
    EXPECT_EQ(v->Limit.Y, 0);
}

TEST_F(ViewerTest, SetChapterNullKeepsTheLimit) {
    auto* v = Open(MakeChapter("C", 50));
    v->SetChapter(nullptr);
    EXPECT_EQ(v->Lines, nullptr);
    EXPECT_EQ(v->Limit.Y, 50);
    Desktop->Redraw();
    EXPECT_EQ(ViewerRow(0), Padded(""));
}

// A stream that keeps what is written.
class TRecordingStream : public TStream {
public:
    std::string bytes;
    void Read(void*, std::size_t) override { Error(stReadError, 0); }
    void Write(const void* buf, std::size_t count) override { bytes.append(static_cast<const char*>(buf), count); }
    std::int64_t GetPos() override { return static_cast<std::int64_t>(bytes.size()); }
    std::int64_t GetSize() override { return static_cast<std::int64_t>(bytes.size()); }
    void Seek(std::int64_t) override {}
};

TEST_F(ViewerTest, StoreWritesTheLinesOnlyWhenAsked) {
    auto* v = Open(MakeChapter("~T~itle", {"abc", ""}));
    TRecordingStream plain;
    window->Store(plain);
    EXPECT_NE(plain.bytes.find("\x05Title"), std::string::npos);
    EXPECT_EQ(plain.bytes.find("abc"), std::string::npos);

    v->Options |= 0xF000;
    TRecordingStream withLines;
    window->Store(withLines);
    // The count and the two lines, each as a length byte and its bytes, close the record.
    EXPECT_EQ(withLines.bytes.substr(plain.bytes.size()), std::string("\x02\0\0\0\x03"
                                                                      "abc\0",
                                                                      9));
}

}  // namespace
}  // namespace lecterna
