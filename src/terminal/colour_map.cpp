#include "terminal/colour_map.h"

#include "terminal/colour_contrast.h"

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
    if (colours >= 256 && colourPairs >= 257) {
        plan.mode = TColourMode::TwoFiftySix;
    } else if (colours >= 16 && colourPairs >= 256) {
        plan.mode = TColourMode::Sixteen;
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
        case TColourMode::Sixteen: {
            const bool eight = plan.mode == TColourMode::Eight;
            const TTextColour text = TextColour16(attr, eight);
            look.fg = text.colour;
            look.bg = TerminalColour(bg, !eight);
            look.bold = text.bold;
            break;
        }
        case TColourMode::TwoFiftySix: {
            const TTextColour text = TextColour256(attr);
            look.fg = text.colour;
            look.bg = BackgroundColour256(attr);
            look.bold = text.bold;
            look.pair = static_cast<short>(attr + 1);
            return look;
        }
    }
    look.pair = PairOf(look.fg, look.bg, plan);
    return look;
}

}  // namespace lecterna
