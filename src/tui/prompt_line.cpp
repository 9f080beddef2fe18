#include "tui/prompt_line.h"

#include <algorithm>
#include <memory>

#include "objects/utf8_text.h"
#include "tui/commands.h"
#include "tui/draw_buffer.h"
#include "tui/palette.h"
#include "tui/program.h"

namespace lecterna {

namespace {

// The prompt in front of the field, in the dialog's static text colour.
class TPromptText : public TView {
public:
    TPromptText(const TRect& bounds, std::string_view text) : TView(bounds), text_(text) {}
    void Draw() override {
        TDrawBuffer b;
        std::uint8_t color = LowAttr(GetColor(dcStaticText));
        b.MoveChar(0, U' ', color, Size.X);
        b.MoveStr(0, text_, color);
        WriteLine(0, 0, Size.X, 1, b);
    }

private:
    std::string text_;
};

// The static text colour of a dialog, so a message looks like the status line beneath.
constexpr char kMessagePalette[] = {apDialog + dcStaticText - 1};

}  // namespace

TPromptLine::TPromptLine(const TRect& bounds, std::string_view prompt, int maxLen, std::string_view text)
    : TGroup(bounds), prompt_(prompt) {
    int promptWidth = std::min(static_cast<int>(TextColumns(prompt_)), std::max(Size.X - 3, 0));
    Insert(new TPromptText(TRect(0, 0, promptWidth, 1), prompt_));
    Input = new TInputLine(TRect(promptWidth, 0, Size.X, 1), maxLen);
    Insert(Input);
    Input->SetText(text);
}

void TPromptLine::Draw() { TGroup::Draw(); }

TPalette TPromptLine::GetPalette() const { return DialogPalette(); }

void TPromptLine::HandleEvent(TEvent& event) {
    // Backspace with nothing left to take away gives the prompt up, as Esc does.
    if (event.What == evKeyDown && event.KeyCode == kbBack && Input && Input->Data.empty()) {
        EndModal(cmCancel);
        ClearEvent(event);
        return;
    }
    const std::string before = Text();
    TGroup::HandleEvent(event);
    if (OnEdit && Text() != before) OnEdit(Text());
    if (event.What != evKeyDown) return;
    if (event.KeyCode == kbEnter) {
        EndModal(cmOK);
        ClearEvent(event);
    } else if (event.KeyCode == kbEsc) {
        EndModal(cmCancel);
        ClearEvent(event);
    }
}

std::string TPromptLine::Text() const { return Input ? Input->Data : std::string(); }

TMessageLine::TMessageLine(const TRect& bounds, std::string_view message) : TView(bounds), message_(message) {}

void TMessageLine::Draw() {
    TDrawBuffer b;
    std::uint8_t color = LowAttr(GetColor(1));
    b.MoveChar(0, U' ', color, Size.X);
    b.MoveStr(1, message_, color);
    WriteLine(0, 0, Size.X, 1, b);
}

TPalette TMessageLine::GetPalette() const { return TPalette(kMessagePalette, sizeof kMessagePalette); }

std::uint16_t TMessageLine::Execute() {
    for (;;) {
        TEvent event;
        GetEvent(event);
        if (event.What == evKeyDown || event.What == evMouseDown || (event.What == evCommand)) {
            PutEvent(event);
            return cmOK;
        }
        if (event.What == evNothing && TProgram::InputExhausted()) return cmCancel;
    }
}

TRect FootLineBounds() {
    if (StatusLine) return StatusLine->GetBounds();
    if (!Application) return TRect(0, 0, 0, 0);
    TRect r = Application->GetExtent();
    r.A.Y = std::max(r.B.Y - 1, 0);
    return r;
}

bool AskOnFootLine(std::string_view prompt, std::string& text, int maxLen,
                   std::function<void(const std::string&)> onEdit) {
    if (!Application) return false;
    auto line = std::make_unique<TPromptLine>(FootLineBounds(), prompt, maxLen, text);
    line->OnEdit = std::move(onEdit);
    if (Application->ExecView(line.get()) != cmOK) return false;
    text = line->Text();
    return true;
}

void TellOnFootLine(std::string_view message) {
    if (!Application) return;
    auto line = std::make_unique<TMessageLine>(FootLineBounds(), message);
    Application->ExecView(line.get());
}

}  // namespace lecterna
