/*
 * Turns an attribute byte into terminal colours, a pair number and flags. PlanColours first picks
 * a mode from the terminal's limits; LookOfAttr then converts both nibbles under that plan and
 * gets the number from PairOf. The numbering depends on the plan, so pairs have to be defined and
 * used under the same one.
 */
#include "terminal/colour_map.h"

namespace lecterna {
namespace {

// The attribute's colour order (blue 1, red 4) in the terminal's order (red 1, blue 4).
constexpr short kTerminalColour[8] = {0, 4, 2, 6, 1, 5, 3, 7};

short TerminalColour(int index, bool sixteen) {
    // Bright blue, index 9, becomes 4 + 8 = 12 with sixteen colours and plain 4 without.
    short base = kTerminalColour[index & 7];
    return (sixteen && (index & 8)) ? static_cast<short>(base + 8) : base;
}

}  // namespace

TColourPlan PlanColours(bool hasColours, int colours, int colourPairs) {
    TColourPlan plan;
    if (!hasColours) return plan;
    if (colours >= 16 && colourPairs >= 256) {
        plan.mode = TColourMode::Sixteen;
        // 256 combinations after pair 0 need 257 pairs; with exactly 256, pair 0 must carry one
        // itself.
        plan.pairZeroIsWhiteOnBlack = colourPairs < 257;
    } else if (colours >= 8 && colourPairs >= 64) {
        plan.mode = TColourMode::Eight;
        plan.pairZeroIsWhiteOnBlack = colourPairs < 65;
    }
    return plan;
}

short PairOf(short fg, short bg, const TColourPlan& plan) {
    int n = plan.Colours();
    if (n == 0) return 0;
    int index = fg * n + bg;
    if (!plan.pairZeroIsWhiteOnBlack) return static_cast<short>(index + 1);
    // With 8 colours, white on black (index 56) takes pair 0 and black on black takes 56, so
    // numbers 0 to 63 stay unique.
    int whiteOnBlack = 7 * n;
    if (index == whiteOnBlack) return 0;
    if (index == 0) return static_cast<short>(whiteOnBlack);
    return static_cast<short>(index);
}

TAttrLook LookOfAttr(std::uint8_t attr, const TColourPlan& plan) {
    TAttrLook look;
    int fg = attr & 0x0F;
    int bg = (attr >> 4) & 0x0F;
    switch (plan.mode) {
        case TColourMode::Mono:
            look.reverse = (bg & 7) != 0;
            look.bold = (fg & 8) != 0;
            return look;
        case TColourMode::Eight:
            look.fg = TerminalColour(fg, false);
            look.bg = TerminalColour(bg, false);
            look.bold = (fg & 8) != 0;
            break;
        case TColourMode::Sixteen:
            look.fg = TerminalColour(fg, true);
            look.bg = TerminalColour(bg, true);
            break;
    }
    look.pair = PairOf(look.fg, look.bg, plan);
    return look;
}

}  // namespace lecterna
