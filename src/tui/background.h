#pragma once
// TBackground: the desktop's pattern, filling its bounds with one character.
#include "tui/view.h"

namespace lecterna {

inline constexpr char kDesktopPattern = static_cast<char>(0xB0);  // light shade

class TBackground : public TView {
public:
    TBackground(const TRect& bounds, char pattern);
    void Draw() override;
    TPalette GetPalette() const override;  // colour 1: the application's background entry

    char Pattern;
};
using PBackground = TBackground*;

}  // namespace lecterna
