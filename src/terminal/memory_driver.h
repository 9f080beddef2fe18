#pragma once
// The memory driver for tests: a screen of cells in memory that can be read back as text (rows of UTF-8)
// and attributes, and a queue of input events that tests fill. GetEvent never waits.
#include <deque>
#include <string>
#include <vector>

#include "terminal/driver.h"

namespace lecterna {

class TMemoryDriver : public TScreenDriver {
public:
    TMemoryDriver(int width = 80, int height = 25);

    int Width() const override { return width_; }
    int Height() const override { return height_; }
    void WriteRow(int x, int y, const TCell* cells, int count) override;
    void SetCursor(int x, int y) override;
    void SetCursorShape(TCursorShape shape) override { cursorShape_ = shape; }
    void Flush() override { ++flushes_; }
    bool GetEvent(TInputEvent& event, int timeoutMs) override;
    void Suspend() override { suspended_ = true; }
    void Resume() override { suspended_ = false; }
    void Beep() override { ++beeps_; }
    bool HasColours() const override { return colours_; }
    // A UTF-8 terminal shows every character; one that is not (SetUtf8(false)) shows only ASCII as itself.
    bool CanShow(char32_t cp) const override { return utf8_ || cp < 0x80; }
    bool ShowsEveryCharacter() const override { return utf8_; }
    void SetUtf8(bool utf8) { utf8_ = utf8; }
    bool Lost() const override { return lost_; }
    // The terminal hangs up: GetEvent returns nothing from now on, queued input is dropped.
    void HangUp() {
        lost_ = true;
        input_.clear();
    }
    // A terminal without colours, for tests of the black and white look.
    void SetColours(bool colours) { colours_ = colours; }

    // Queues a Resize event (sizes below 1 count as 1). As on a terminal, the size changes, and the
    // screen is cleared, when GetEvent reads it.
    void Resize(int width, int height);

    // Input for tests.
    void PushEvent(const TInputEvent& event) { input_.push_back(event); }
    void PushKey(TKeyCode code, std::uint8_t shiftState = 0);
    // Each character of text (UTF-8) as a typed key: ASCII bytes as their keys, other characters as the
    // input decoder gives them (their code page byte or kbUnicodeChar, with the character).
    void PushText(const std::string& text);
    void PushMouseDown(int x, int y, std::uint8_t buttons = mbLeftButton, bool doubleClick = false);
    void PushMouseUp(int x, int y);
    void PushMouseMove(int x, int y, std::uint8_t buttons = mbLeftButton);
    void PushClick(int x, int y, bool doubleClick = false);  // a press and a release
    void PushWheel(int x, int y, int wheel);
    bool InputEmpty() const { return input_.empty(); }
    std::size_t InputSize() const { return input_.size(); }

    // What is on screen; a blank cell for places off the screen.
    const TCell& Cell(int x, int y) const;
    std::uint8_t Attr(int x, int y) const { return Cell(x, y).attr; }
    // Row y as UTF-8 (a wide character once, for its two cells); trailing spaces kept.
    std::string RowText(int y) const;
    // count cells of row y from x as UTF-8 (the part on the screen).
    std::string Text(int x, int y, int count) const;
    // All rows joined with '\n', trailing spaces of each row removed.
    std::string ScreenText() const;
    // True when the text (UTF-8) appears anywhere on row y, or anywhere on screen.
    bool RowContains(int y, const std::string& text) const;
    bool Contains(const std::string& text) const;
    // The first place of text on screen; false when it is not there.
    bool Find(const std::string& text, int& x, int& y) const;

    int CursorX() const { return cursorX_; }
    int CursorY() const { return cursorY_; }
    TCursorShape CursorShape() const { return cursorShape_; }
    int Flushes() const { return flushes_; }
    int Beeps() const { return beeps_; }
    bool Suspended() const { return suspended_; }

private:
    int width_;
    int height_;
    std::vector<TCell> cells_;
    std::deque<TInputEvent> input_;
    int cursorX_ = 0;
    int cursorY_ = 0;
    TCursorShape cursorShape_ = TCursorShape::Hidden;
    int flushes_ = 0;
    int beeps_ = 0;
    bool suspended_ = false;
    bool colours_ = true;
    bool utf8_ = true;
    bool lost_ = false;
};

}  // namespace lecterna
