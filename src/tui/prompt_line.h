#pragma once
// The line at the foot of the screen used as a one-line dialog: a prompt that asks for a text, or a
// message that stays until the next key. Either stands in the status line's place (the last row when
// there is no status line) for as long as it runs, and then the status line shows again.
//
// TPromptLine: the prompt ("/") in the status line's colours, then an input field to the right edge.
// Enter ends it with cmOK, Esc (or Backspace in an empty field) with cmCancel; the field takes every
// other key (tui/input_line.h).
// TMessageLine: the message; the next key or mouse press ends it and is then handled as usual.
#include <functional>
#include <string>
#include <string_view>

#include "tui/group.h"
#include "tui/input_line.h"

namespace lecterna {

class TPromptLine : public TGroup {
public:
    // A prompt line over bounds (one row) asking with prompt for at most maxLen bytes, text put in first.
    TPromptLine(const TRect& bounds, std::string_view prompt, int maxLen, std::string_view text = {});

    void Draw() override;
    void HandleEvent(TEvent& event) override;
    // The dialog layout (palette.h), so the field has a dialog's input colours.
    TPalette GetPalette() const override;
    std::string Text() const;

    TInputLine* Input = nullptr;  // owned as a subview
    // Called after each key that changed the text, with the text.
    std::function<void(const std::string&)> OnEdit;

private:
    std::string prompt_;
};

class TMessageLine : public TView {
public:
    TMessageLine(const TRect& bounds, std::string_view message);

    void Draw() override;
    // Waits for a key or a mouse press, puts it back for the program and returns cmOK.
    std::uint16_t Execute() override;
    TPalette GetPalette() const override;

private:
    std::string message_;
};

// The row a prompt or message line takes: the status line's bounds, else the screen's last row.
TRect FootLineBounds();
// Asks on the foot line with prompt; true with text set when the user pressed Enter. text comes in as the
// text put in the field first.
// onEdit, when given, is told each change of the text while it is typed.
bool AskOnFootLine(std::string_view prompt, std::string& text, int maxLen = 255,
                   std::function<void(const std::string&)> onEdit = {});
// Shows message on the foot line until the next key or mouse press, which is then handled as usual.
void TellOnFootLine(std::string_view message);

}  // namespace lecterna
