#pragma once
// Colours that can be read: the default palettes of the terminals the program is used in, the contrast
// ratio of two colours (relative luminance, as accessibility guidelines measure it), and the choice of a
// foreground that reads on a background when the classic one does not. Pure, so it is tested without a
// terminal.
#include <array>
#include <cstdint>

namespace lecterna {

struct TRgb {
    std::uint8_t r = 0, g = 0, b = 0;
    bool operator==(const TRgb&) const = default;
};

// The contrast ratio of two colours, from 1 (the same) to 21 (black and white).
double ContrastRatio(TRgb a, TRgb b);

// Text must reach this ratio against its background; a bold variant kept apart from plain text, this.
inline constexpr double kTextContrast = 4.5;
inline constexpr double kBoldContrast = 3.0;

// The sixteen colours as terminals number them (0 black, 1 red, ... 7 white, 8-15 the bright forms) in
// the default palettes of xterm, of VTE terminals and of the linux console.
using TPalette16 = std::array<TRgb, 16>;
const TPalette16& XtermPalette();
const TPalette16& VtePalette();
const TPalette16& ConsolePalette();

// Colour index of a 256-colour terminal (the cube and the grey ramp above 15 are the same in xterm, VTE
// terminals, konsole and tmux; below 16, xterm's palette).
TRgb Rgb256(int index);

// A terminal colour for text of a classic attribute: the colour number, and bold.
struct TTextColour {
    short colour = 7;
    bool bold = false;
};

// The foreground for classic attribute attr (foreground in the low nibble, background in the high) on a
// 256-colour terminal, and the background it stands on: colours near the classic ones that read, with
// bold where a bright colour had to give way. Dark grey (the look of what cannot be chosen) is left as
// it is, being meant to recede.
TTextColour TextColour256(std::uint8_t attr);
short BackgroundColour256(std::uint8_t attr);

// The same for a terminal of 16 colours (eight: of 8, bright foregrounds shown as bold), whose palette
// may be any of the three defaults: the classic colour where it reads in all of them, else the nearest
// that does, of the same kind (a colour for a colour, a grey for a grey) where one exists.
TTextColour TextColour16(std::uint8_t attr, bool eight);

}  // namespace lecterna
