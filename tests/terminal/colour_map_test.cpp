#include "terminal/colour_map.h"

#include <gtest/gtest.h>

#include <map>
#include <utility>

namespace lecterna {
namespace {

TEST(ColourMap, PlanFollowsColoursAndPairs) {
    struct TRow {
        const char* name;
        bool hasColours;
        int colours, pairs;
        TColourMode mode;
        bool pairZero;
    } rows[] = {
        {"no colour (vt100)", false, 0, 0, TColourMode::Mono, false},
        {"8 colours, 64 pairs (xterm, linux)", true, 8, 64, TColourMode::Eight, true},
        {"8 colours, 256 pairs", true, 8, 256, TColourMode::Eight, false},
        {"16 colours, 256 pairs", true, 16, 256, TColourMode::Sixteen, true},
        {"256 colours, 65536 pairs (xterm-256color)", true, 256, 65536, TColourMode::TwoFiftySix, false},
        {"256 colours, 256 pairs", true, 256, 256, TColourMode::Sixteen, true},
        {"many colours, 64 pairs", true, 256, 64, TColourMode::Eight, true},
        {"too few pairs", true, 8, 32, TColourMode::Mono, false},
    };
    for (const TRow& row : rows) {
        SCOPED_TRACE(row.name);
        TColourPlan plan = PlanColours(row.hasColours, row.colours, row.pairs);
        EXPECT_EQ(plan.mode, row.mode);
        EXPECT_EQ(plan.pairZeroIsWhiteOnBlack, row.pairZero);
    }
}

TEST(ColourMap, LookOfAttributes) {
    const TColourPlan sixteen = PlanColours(true, 16, 256);
    const TColourPlan many = PlanColours(true, 256, 65536);
    const TColourPlan eight = PlanColours(true, 8, 64);
    const TColourPlan mono = PlanColours(false, 0, 0);
    struct TRow {
        const char* name;
        std::uint8_t attr;
        const TColourPlan& plan;
        short fg, bg;
        bool bold, reverse;
    } rows[] = {
        {"16: white on blue", 0x1F, sixteen, 15, 4, false, false},
        {"16: light grey on black", 0x07, sixteen, 7, 0, false, false},
        {"16: yellow on red", 0x4E, sixteen, 11, 1, false, false},
        {"16: black on cyan", 0x30, sixteen, 0, 6, false, false},
        {"16: bright background", 0xF0, sixteen, 0, 15, false, false},
        {"16: yellow on grey reads as blue", 0x7E, sixteen, 4, 7, false, false},
        {"16: white on grey reads as blue, apart from black text", 0x7F, sixteen, 4, 7, false, false},
        {"16: dark grey recedes as it is", 0x78, sixteen, 8, 7, false, false},
        {"256: white on blue", 0x1F, many, 231, 19, false, false},
        {"256: yellow on grey reads as a dark colour", 0x7E, many, 22, 252, true, false},
        {"8: bright as bold", 0x1F, eight, 7, 4, true, false},
        {"8: yellow is bold brown", 0x0E, eight, 3, 0, true, false},
        {"8: yellow on grey reads as blue", 0x7E, eight, 4, 7, false, false},
        {"8: background bit 3 dropped", 0xF0, eight, 0, 7, false, false},
        {"mono: plain", 0x07, mono, 7, 0, false, false},
        {"mono: bright", 0x0F, mono, 7, 0, true, false},
        {"mono: highlight on grey", 0x70, mono, 7, 0, false, true},
        {"mono: white on blue", 0x1F, mono, 7, 0, true, true},
        {"mono: dark grey shadow", 0x08, mono, 7, 0, true, false},
    };
    for (const TRow& row : rows) {
        SCOPED_TRACE(row.name);
        TAttrLook look = LookOfAttr(row.attr, row.plan);
        if (row.plan.mode != TColourMode::Mono) {
            EXPECT_EQ(look.fg, row.fg);
            EXPECT_EQ(look.bg, row.bg);
        } else {
            EXPECT_EQ(look.pair, 0);
        }
        EXPECT_EQ(look.bold, row.bold);
        EXPECT_EQ(look.reverse, row.reverse);
    }
}

// Every colour combination gets its own pair, within what the terminal has, and pair 0 (which curses
// keeps for the default colours) only when it was set to white on black.
TEST(ColourMap, PairsAreDistinctAndInRange) {
    struct TRow {
        const char* name;
        int colours, pairs;
    } rows[] = {{"8/64", 8, 64}, {"8/65", 8, 65}, {"16/256", 16, 256}, {"16/257", 16, 257}, {"256/65536", 256, 65536}};
    for (const TRow& row : rows) {
        SCOPED_TRACE(row.name);
        TColourPlan plan = PlanColours(true, row.colours, row.pairs);
        std::map<short, std::pair<short, short>> owner;
        for (int attr = 0; attr < 256; ++attr) {
            TAttrLook look = LookOfAttr(static_cast<std::uint8_t>(attr), plan);
            EXPECT_GE(look.pair, 0);
            EXPECT_LT(look.pair, row.pairs);
            auto [it, fresh] = owner.emplace(look.pair, std::make_pair(look.fg, look.bg));
            EXPECT_EQ(it->second, std::make_pair(look.fg, look.bg)) << "pair " << look.pair << " shared";
            if (look.pair == 0) {
                EXPECT_TRUE(plan.pairZeroIsWhiteOnBlack);
                EXPECT_EQ(look.fg, 7);
                EXPECT_EQ(look.bg, 0);
            }
        }
        // Colours that give way to ones that read share those ones' pairs; 256 colours number by attribute.
        if (plan.mode == TColourMode::TwoFiftySix)
            EXPECT_EQ(owner.size(), 256u);
        else
            EXPECT_LE(owner.size(), static_cast<std::size_t>(plan.Colours() * plan.Colours()));
    }
}

}  // namespace
}  // namespace lecterna
