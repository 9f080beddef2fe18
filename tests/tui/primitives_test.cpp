// Rectangles, draw buffers, command sets and palette mapping.
#include <gtest/gtest.h>

#include <string>

#include "tui/command_set.h"
#include "tui/draw_buffer.h"
#include "tui/geometry.h"
#include "tui/group.h"

namespace lecterna {

namespace {

std::string Chars(const TDrawBuffer& b, int n) {
    std::string s;
    for (int i = 0; i < n; ++i) s += static_cast<char>(b[i].ch);
    return s;
}

// The letters stand for the two bytes of 0x7470: n for the low, normal one and h for the high,
// highlighted one. Any other attribute gives '?', which matches no expected string.
std::string Attrs(const TDrawBuffer& b, int n) {
    std::string s;
    for (int i = 0; i < n; ++i) s += b[i].attr == 0x70 ? 'n' : b[i].attr == 0x74 ? 'h' : '?';
    return s;
}

}  // namespace

TEST(Rect, Operations) {
    TRect r(2, 3, 10, 8);
    EXPECT_TRUE(r.Contains({2, 3}));
    EXPECT_FALSE(r.Contains({10, 3}));  // B is outside
    EXPECT_FALSE(r.Contains({5, 8}));
    TRect g = r;
    // Grow moves A and B in opposite directions: x goes from 2..10 to 1..11, while the negative y
    // shrinks 3..8 to 4..7.
    g.Grow(1, -1);
    EXPECT_EQ(g, TRect(1, 4, 11, 7));
    g.Move(-1, 2);
    EXPECT_EQ(g, TRect(0, 6, 10, 9));
    TRect i = r;
    i.Intersect(TRect(8, 0, 20, 4));
    EXPECT_EQ(i, TRect(8, 3, 10, 4));
    TRect none = r;
    // The larger A and the smaller B alone would give (20, 20) and (10, 8), an inside-out
    // rectangle. The result must instead collapse to a single point.
    none.Intersect(TRect(20, 20, 30, 30));
    EXPECT_TRUE(none.Empty());
    EXPECT_EQ(none.A, none.B);
    TRect u = r;
    u.Union(TRect(0, 5, 4, 12));
    EXPECT_EQ(u, TRect(0, 3, 10, 12));
    EXPECT_TRUE(TRect(3, 3, 3, 9).Empty());
    EXPECT_TRUE(TRect(5, 5, 2, 2).Empty());
}

TEST(DrawBuffer, MovesClipAtBothEnds) {
    TDrawBuffer b;
    b.MoveChar(0, U'.', 0x70, 10);
    EXPECT_EQ(b.MoveStr(8, "ab", 0), 2);
    EXPECT_EQ(Chars(b, 10), "........ab");
    EXPECT_EQ(b.MoveStr(TDrawBuffer::kMaxWidth - 2, "abcd", 0), 2);
    EXPECT_EQ(b.MoveCStr(TDrawBuffer::kMaxWidth - 1, "~x~yz", 0x7470), 1);
    b.MoveStr(-2, "xyz", 0x74);
    EXPECT_EQ(Chars(b, 3), "z..");
    EXPECT_EQ(b[0].attr, 0x74);
    EXPECT_EQ(b[1].attr, 0x70);
    b.MoveChar(2, U'\0', 0x74, 2);  // attributes only
    EXPECT_EQ(Chars(b, 4), "z...");
    EXPECT_EQ(b[3].attr, 0x74);
    b.MoveChar(TDrawBuffer::kMaxWidth - 1, U'#', 0x70, 100);
    EXPECT_EQ(b[TDrawBuffer::kMaxWidth - 1].ch, '#');
    b.MoveChar(5, U'!', 0x70, -3);  // nothing
    EXPECT_EQ(b[5].ch, '.');
    b.PutChar(-1, U'q');
    b.PutAttribute(TDrawBuffer::kMaxWidth, 0x11);
    b.PutChar(1, U'P');
    b.PutAttribute(1, 0x07);
    EXPECT_EQ(b[1].ch, 'P');
    EXPECT_EQ(b[1].attr, 0x07);
    const char raw[] = {'r', 0, 's'};
    b.MoveBuf(0, raw, 0x70, 3);
    EXPECT_EQ(b[1].ch, U' ');  // a NUL byte shows as a space, never as itself
}

TEST(DrawBuffer, MoveCStrHighlightsMarkedLetters) {
    struct Row {
        const char* text;
        const char* chars;
        const char* attrs;
        int written;
    } rows[] = {
        {"~F~ile", "File", "hnnn", 4},
        {"E~x~it", "Exit", "nhnn", 4},
        {"~Alt+F3~ Close", "Alt+F3 Close", "hhhhhhnnnnnn", 12},
        {"plain", "plain", "nnnnn", 5},
        {"~open", "open", "hhhh", 4},
        {"", "", "", 0},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.text);
        TDrawBuffer b;
        // The expected text has no tildes, so n is the visible width, which CStrLen must also
        // return. An unclosed tilde highlights the rest of the string.
        int n = static_cast<int>(std::string(r.chars).size());
        EXPECT_EQ(b.MoveCStr(0, r.text, 0x7470), r.written);
        EXPECT_EQ(Chars(b, n), r.chars);
        EXPECT_EQ(Attrs(b, n), r.attrs);
        EXPECT_EQ(CStrLen(r.text), n);
    }
}

TEST(CommandSet, AnyNumber) {
    TCommandSet s{cmOK, 1100, 65535};
    EXPECT_TRUE(s.Has(cmOK));
    EXPECT_TRUE(s.Has(1100));
    EXPECT_TRUE(s.Has(65535));
    EXPECT_FALSE(s.Has(0));
    // Ranges include both ends: 1200 is switched on here, and 1150 is switched off below while
    // 1149 stays.
    s.EnableRange(1100, 1200);
    EXPECT_TRUE(s.Has(1200));
    s.DisableRange(1150, 1200);
    EXPECT_TRUE(s.Has(1149));
    EXPECT_FALSE(s.Has(1150));
    TCommandSet t{cmOK};
    EXPECT_EQ((s & t), t);
    s -= t;
    EXPECT_FALSE(s.Has(cmOK));
    EXPECT_FALSE((s | t).IsEmpty());
    EXPECT_TRUE(TCommandSet{}.IsEmpty());
}

TEST(Palette, ColoursMapThroughEveryOwner) {
    // owner maps 1 -> 3 and 2 -> 1; outer holds the attributes.
    struct TPal : TGroup {
        TPal(std::string p) : TGroup(TRect(0, 0, 10, 10)), pal(std::move(p)) {}
        TPalette GetPalette() const override { return pal; }
        std::string pal;
    };
    TPal outer(std::string("\x1F\x2E\x3D", 3));
    auto* inner = new TPal(std::string("\x03\x01", 2));
    // The length is passed explicitly because the palette contains a zero byte, which would
    // otherwise end the string after two entries.
    auto* leaf = new TPal(std::string("\x02\x01\x00\x05", 4));
    outer.Insert(inner);
    inner->Insert(leaf);
    EXPECT_EQ(leaf->MapColor(1), 0x1F);  // leaf 1 -> inner 2 -> outer 1
    EXPECT_EQ(leaf->MapColor(2), 0x3D);  // leaf 2 -> inner 1 -> outer 3
    // The two bytes are mapped separately and keep their places: low 01 gives 1F and high 02 gives
    // 3D.
    EXPECT_EQ(leaf->GetColor(0x0201), 0x3D1F);
    EXPECT_EQ(leaf->MapColor(3), kErrorAttr);  // maps to 0
    EXPECT_EQ(leaf->MapColor(4), kErrorAttr);  // 5 is beyond inner's palette
    // Entries are numbered from 1 and leaf has four, so both 9 and 0 fall outside its own palette.
    EXPECT_EQ(leaf->MapColor(9), kErrorAttr);
    EXPECT_EQ(leaf->MapColor(0), kErrorAttr);
}

}  // namespace lecterna
