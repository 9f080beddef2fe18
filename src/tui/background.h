#pragma once
// TBackground: the desktop's pattern, filling its bounds with one character.
#include "tui/view.h"

namespace lecterna {

inline constexpr char32_t kDesktopPattern = U'░';  // light shade

class TBackground : public TView {
public:
    TBackground(const TRect& bounds, char32_t pattern);
    void Draw() override;
    TPalette GetPalette() const override;  // colour 1: the application's background entry

    char32_t Pattern;
};
using PBackground = TBackground*;

}  // namespace lecterna
