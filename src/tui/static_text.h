#pragma once
// TStaticText: text in a dialog that the user cannot change. It is laid out to the view's width: CR, LF
// and CR LF break lines, long lines wrap at blanks, and a line that begins with character 3 is centred
// (see static_text_layout.h). Rows beyond the text, and lines beyond the view, are blank or cut.
#include <string>
#include <string_view>

#include "tui/view.h"

namespace lecterna {

class TStaticText : public TView {
public:
    TStaticText(const TRect& bounds, std::string_view text);

    void Draw() override;
    TPalette GetPalette() const override;
    // The text to show; kinds that fill in parameters override it.
    virtual std::string GetText() const { return Text; }

    std::string Text;
};
using PStaticText = TStaticText*;

}  // namespace lecterna
