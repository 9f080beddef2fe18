#pragma once
// The application on the memory driver, for the application tests: every command that reaches its
// dispatch is logged, and chapter windows can be opened without a book.
#include <memory>
#include <vector>

#include "app/app_commands.h"
#include "app/book_viewer_app.h"
#include "support/ui_harness.h"
#include "tui/desktop.h"
#include "viewer/chapter_window.h"

namespace lecterna {

class TLoggingApp : public TBookViewerApp {
public:
    static std::unique_ptr<TProgram> Make(TScreenDriver& driver, const TArguments& args) {
        std::unique_ptr<TLoggingApp> app(new TLoggingApp(driver));
        if (!app->InitBookViewer(args)) return nullptr;
        return app;
    }

    void HandleEvent(TEvent& event) override {
        if (event.What == evCommand) Commands.push_back(event.Command);
        TBookViewerApp::HandleEvent(event);
    }

    // A chapter window opened the way ShowChapter opens one.
    TChapterWindow* OpenChapterWindow(std::string_view title) {
        TRect r = Desktop->GetExtent();
        r.A.X += WindowCount;
        r.A.Y += WindowCount;
        TChapterWindow* w = TChapterWindow::InitTitle(r, title).release();
        if (!InsertWindow(w)) return nullptr;
        ++WindowCount;
        EnableCommands({cmClose, cmCloseAll});
        return w;
    }

    std::vector<TCommand> Commands;

protected:
    explicit TLoggingApp(TScreenDriver& driver) : TBookViewerApp(driver) {}
};

class TAppHarness : public TUiHarness {
public:
    explicit TAppHarness(std::vector<std::string> args = {}, int width = 80, int height = 25)
        : TUiHarness(width, height, [args](TScreenDriver& d) { return TLoggingApp::Make(d, TArguments(args)); }) {}
    TLoggingApp& App() { return *As<TLoggingApp>(); }
    std::vector<TCommand>& Commands() { return App().Commands; }
};

}  // namespace lecterna
