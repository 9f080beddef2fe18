#pragma once
// The shared harness for screen tests: a program on a TMemoryDriver of a chosen size, input pushed as keys,
// mouse events and commands, the event loop run until the input runs dry, and the screen read back.
//
//   TUiHarness ui(80, 25);                  // a TApplication; or pass a factory for your own program:
//   TUiHarness ui(80, 25, [](TScreenDriver& d) { return TBookViewerApp::Init(d, args); });
//   ui.Key(kbF10); ui.Run();                // handles every waiting event, never blocks
//   EXPECT_EQ(ui.Row(0).substr(0, 6), " File ");
//   EXPECT_EQ(ui.Attr(1, 0), 0x74);
//
// Modal loops (dialogs, menus, window dragging) read the same input. When it runs dry inside one, the next
// step given to Then runs (inspect the screen, push more input); when no step is left the modal loop ends
// with cmCancel and a held mouse button counts as released, so Run always returns:
//
//   ui.Key(kbAltH); ui.Key(kbEnter);         // opens the About box
//   ui.Then([&] { EXPECT_TRUE(ui.Contains("About")); ui.Key(kbEsc); });
//   ui.Run();
//
// Golden screens: tests/screens/<name>.txt holds the memory driver's ScreenText() (rows joined by a line
// feed, trailing blanks cut, glyphs in UTF-8) and a final line feed. ExpectScreen(ui.Driver(), "name")
// compares the screen with it; run the test with LECTERNA_UPDATE_SCREENS=1 to (re)write the file, then
// look at the diff before committing it. A missing file fails and prints the screen it would hold.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <deque>
#include <fstream>
#include <functional>
#include <memory>
#include <sstream>
#include <string>

#include "terminal/memory_driver.h"
#include "tui/application.h"

namespace lecterna {

class TUiHarness {
public:
    using TFactory = std::function<std::unique_ptr<TProgram>(TScreenDriver&)>;

    explicit TUiHarness(int width = 80, int height = 25, TFactory make = {}) : driver_(width, height) {
        if (make)
            program_ = make(driver_);
        else
            program_ = TApplication::Init(driver_);
        if (!program_) return;
        program_->SetClock([this] { return now_; });
        program_->SetDrainHook([this] { return RunStep(); });
        program_->RunUntilIdle();
    }
    ~TUiHarness() { program_.reset(); }
    TUiHarness(const TUiHarness&) = delete;
    TUiHarness& operator=(const TUiHarness&) = delete;

    bool Ok() const { return program_ != nullptr; }
    TMemoryDriver& Driver() { return driver_; }
    TProgram* Program() { return program_.get(); }
    template <class T>
    T* As() {
        return dynamic_cast<T*>(program_.get());
    }

    // Input, queued until Run.
    void Key(TKeyCode code, std::uint8_t shift = 0) { driver_.PushKey(code, shift); }
    void Text(const std::string& text) { driver_.PushText(text); }
    void Click(int x, int y, bool doubleClick = false) {
        driver_.PushMouseDown(x, y, mbLeftButton, doubleClick);
        driver_.PushMouseUp(x, y);
    }
    void Press(int x, int y, bool doubleClick = false) { driver_.PushMouseDown(x, y, mbLeftButton, doubleClick); }
    void Move(int x, int y) { driver_.PushMouseMove(x, y, mbLeftButton); }
    void Release(int x, int y) { driver_.PushMouseUp(x, y); }
    void Wheel(int x, int y, int wheel) { driver_.PushWheel(x, y, wheel); }
    void Resize(int width, int height) { driver_.Resize(width, height); }
    // A command event, as a menu item or a status key would put it. It goes into the program's event
    // queue, which is read before the driver's input: push keys that should come first in an earlier Run.
    void Command(TCommand command) {
        TEvent e;
        e.SetCommand(evCommand, command);
        program_->PutEvent(e);
    }
    // A step to run when the input next runs dry (see above).
    void Then(std::function<void()> step) { steps_.push_back(std::move(step)); }
    // Moves the clock that mouse auto-repeat reads.
    void Advance(std::uint64_t ms) { now_ += ms; }

    // Handles every waiting event and step; true when the program was asked to quit.
    bool Run() { return program_ && program_->RunUntilIdle(); }

    // The screen.
    std::string Row(int y) const { return driver_.RowText(y); }
    std::string Text(int x, int y, int count) const { return driver_.Text(x, y, count); }
    std::string Screen() const { return driver_.ScreenText(); }
    std::uint8_t Attr(int x, int y) const { return driver_.Attr(x, y); }
    char32_t Char(int x, int y) const { return driver_.Cell(x, y).ch; }
    bool Contains(const std::string& text) const { return driver_.Contains(text); }

private:
    bool RunStep() {
        if (steps_.empty()) return false;
        auto step = std::move(steps_.front());
        steps_.pop_front();
        step();
        return true;
    }

    TMemoryDriver driver_;
    std::unique_ptr<TProgram> program_;
    std::deque<std::function<void()>> steps_;
    std::uint64_t now_ = 0;
};

// Compares the screen with tests/screens/<name>.txt (see above).
inline void ExpectScreen(const TMemoryDriver& driver, const std::string& name) {
    std::string path = std::string(LECTERNA_SOURCE_DIR) + "/tests/screens/" + name + ".txt";
    std::string actual = driver.ScreenText() + "\n";
    const char* update = std::getenv("LECTERNA_UPDATE_SCREENS");
    if (update && std::string(update) == "1") {
        std::ofstream out(path, std::ios::binary | std::ios::trunc);
        out << actual;
        if (!out) ADD_FAILURE() << "cannot write " << path;
        return;
    }
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        ADD_FAILURE() << "no golden screen " << path << " (run with LECTERNA_UPDATE_SCREENS=1 to write it):\n"
                      << actual;
        return;
    }
    std::stringstream expected;
    expected << in.rdbuf();
    EXPECT_EQ(expected.str(), actual) << "screen differs from " << path;
}

}  // namespace lecterna
