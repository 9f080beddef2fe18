#pragma once
// How the ncurses driver shows the classic attribute byte (foreground in the low nibble, background in
// the high) on a terminal with a given number of colours and colour pairs. Pure, so it is tested without
// a terminal; colour numbers are the terminal's (0 black, 1 red, 2 green, 3 yellow, 4 blue, 5 magenta,
// 6 cyan, 7 white, 8-15 their bright forms).
#include <cstdint>

namespace lecterna {

enum class TColourMode : std::uint8_t {
    Mono,  // no colours: reverse video for attributes whose background is not black, bold for bright
    Eight,  // 8 colours, bright foregrounds as bold, background bit 3 dropped
    Sixteen,  // 16 colours for foreground and background
    TwoFiftySix,  // the 256-colour palette: colours near the classic ones, chosen to read
};

struct TColourPlan {
    TColourMode mode = TColourMode::Mono;
    // Too few pairs for one per combination past pair 0: pair 0 is then set to white on black (the
    // plain 0x07 look) and black on black takes the number white on black would have had.
    bool pairZeroIsWhiteOnBlack = false;
    int Colours() const {
        switch (mode) {
            case TColourMode::Mono: return 0;
            case TColourMode::Eight: return 8;
            case TColourMode::Sixteen: return 16;
            case TColourMode::TwoFiftySix: return 256;
        }
        return 0;
    }
};

struct TAttrLook {
    short fg = 7;
    short bg = 0;
    short pair = 0;
    bool bold = false;
    bool reverse = false;
};

TColourPlan PlanColours(bool hasColours, int colours, int colourPairs);
// Text reads on its background in every colour mode (colour_contrast.h): a classic colour that would not
// gives way to the nearest that does. In the 256-colour mode pair is the attribute's own (attr + 1).
TAttrLook LookOfAttr(std::uint8_t attr, const TColourPlan& plan);
// The pair number of a foreground and background colour (as the terminal numbers them) in a plan.
short PairOf(short fg, short bg, const TColourPlan& plan);

}  // namespace lecterna
