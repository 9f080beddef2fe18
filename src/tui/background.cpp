#include "tui/background.h"

namespace lecterna {

TBackground::TBackground(const TRect& bounds, char32_t pattern) : TView(bounds), Pattern(pattern) {
    GrowMode = gfGrowHiX | gfGrowHiY;
}

void TBackground::Draw() {
    TDrawBuffer b;
    // One row in the buffer serves all Size.Y rows that WriteLine fills.
    b.MoveChar(0, Pattern, LowAttr(GetColor(1)), Size.X);
    WriteLine(0, 0, Size.X, Size.Y, b);
}

TPalette TBackground::GetPalette() const {
    static constexpr char kPalette[] = {static_cast<char>(apBackground)};
    return TPalette(kPalette, sizeof kPalette);
}

}  // namespace lecterna
