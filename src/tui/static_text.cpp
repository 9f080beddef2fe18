#include "tui/static_text.h"

#include "tui/static_text_layout.h"

namespace lecterna {

namespace {

constexpr char kStaticTextPalette[] = {dcStaticText};

}  // namespace

TStaticText::TStaticText(const TRect& bounds, std::string_view text) : TView(bounds), Text(text) {}

TPalette TStaticText::GetPalette() const { return TPalette(kStaticTextPalette, sizeof kStaticTextPalette); }

void TStaticText::Draw() {
    std::uint8_t color = LowAttr(GetColor(1));
    std::vector<TTextLine> lines = LayoutStaticText(GetText(), Size.X);
    for (int y = 0; y < Size.Y; ++y) {
        TDrawBuffer b;
        b.MoveChar(0, U' ', color, Size.X);
        if (y < static_cast<int>(lines.size())) b.MoveStr(lines[y].indent, lines[y].text, color);
        WriteLine(0, y, Size.X, 1, b);
    }
}

}  // namespace lecterna
