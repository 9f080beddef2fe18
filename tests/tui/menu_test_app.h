#pragma once
// A small program with a menu bar and a status line for the menu, status line and dialog tests. Every
// command that reaches the program is logged, so a test can check what a key or click issued.
#include <memory>
#include <vector>

#include "support/ui_harness.h"
#include "tui/menu_bar.h"
#include "tui/status_line.h"

namespace lecterna {

// Commands of the test menus; cmTestClose starts disabled.
inline constexpr TCommand cmTestOpen = 200, cmTestClose = 201, cmTestPrint = 202, cmTestSearch = 203, cmTestNext = 204,
                          cmTestAbout = 205, cmTestHidden = 206, cmTestOff = 207;

class TMenuTestApp : public TApplication {
public:
    static std::unique_ptr<TProgram> Make(TScreenDriver& driver) {
        std::unique_ptr<TMenuTestApp> app(new TMenuTestApp(driver));
        if (!app->InitProgram()) return nullptr;
        TView::DisableCommands({cmTestClose, cmTestOff});
        app->RunUntilIdle();
        return app;
    }

    //  File: Open F3 | Close Ctrl+F3 (disabled) | --- | Print | Exit Alt+X
    //  Edit: Search Alt+S | Search Next
    //  Help: About
    void InitMenuBar() override {
        TRect r = GetExtent();
        r.B.Y = r.A.Y + 1;
        // clang-format off
        MenuBar = new TMenuBar(r, NewMenu(
            NewSubMenu("~F~ile", 0, NewMenu(
                NewItem("~O~pen", "F3", kbF3, cmTestOpen, 0,
                NewItem("~C~lose", "Ctrl+F3", kbCtrlF3, cmTestClose, 0,
                NewLine(
                NewItem("~P~rint", "", kbNoKey, cmTestPrint, 0,
                NewItem("E~x~it", "Alt+X", kbAltX, cmQuit, 0)))))),
            NewSubMenu("~E~dit", 0, NewMenu(
                NewItem("~S~earch", "Alt+S", kbAltS, cmTestSearch, 0,
                NewItem("Search ~N~ext", "", kbNoKey, cmTestNext, 0))),
            NewSubMenu("~H~elp", 0, NewMenu(
                NewItem("~A~bout...", "", kbNoKey, cmTestAbout, 0)))))));
        // clang-format on
    }

    //  F3 Open | (hidden) Alt+P | Alt+F4 Off (disabled) | F10 Menu
    void InitStatusLine() override {
        TRect r = GetExtent();
        r.A.Y = r.B.Y - 1;
        // clang-format off
        StatusLine = new TStatusLine(r, NewStatusDef(0, 0xFFFF,
            NewStatusKey("~F3~ Open", kbF3, cmTestOpen,
            NewStatusKey("", kbAltP, cmTestHidden,
            NewStatusKey("~Alt+F4~ Off", kbAltF4, cmTestOff,
            NewStatusKey("~F10~ Menu", kbF10, cmMenu))))));
        // clang-format on
    }

    void HandleEvent(TEvent& event) override {
        if (event.What == evCommand && event.Command >= cmTestOpen) Issued.push_back(event.Command);
        TApplication::HandleEvent(event);
    }

    TMenuBar* Bar() { return static_cast<TMenuBar*>(MenuBar); }

    std::vector<TCommand> Issued;

protected:
    explicit TMenuTestApp(TScreenDriver& driver) : TApplication(driver) {}
};

// A harness running TMenuTestApp.
class TMenuHarness : public TUiHarness {
public:
    TMenuHarness(int width = 60, int height = 16) : TUiHarness(width, height, TMenuTestApp::Make) {}
    TMenuTestApp& App() { return *As<TMenuTestApp>(); }
    std::vector<TCommand>& Issued() { return App().Issued; }
};

}  // namespace lecterna
