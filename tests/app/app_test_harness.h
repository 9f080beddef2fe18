#pragma once
// The application on the memory driver, for the application tests: every command that reaches its
// dispatch is logged, and chapter windows can be opened without a book. TStartScreensHarness also ends
// the modal boxes shown while the application starts and keeps their screens.
#include <memory>
#include <string>
#include <vector>

#include "app/shell/app_commands.h"
#include "app/shell/book_viewer_app.h"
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

// The application with a drain hook from its first moment, so a box shown inside Init ends: each time
// such a loop runs dry its screen is added to screens (when given), and the loop ends as if cancelled.
class TStartScreensApp : public TLoggingApp {
public:
    static std::unique_ptr<TProgram> Make(TScreenDriver& driver, const TArguments& args,
                                          std::vector<std::string>* screens) {
        std::unique_ptr<TStartScreensApp> app(new TStartScreensApp(driver));
        auto* memory = dynamic_cast<TMemoryDriver*>(&driver);
        app->SetDrainHook([memory, screens] {
            if (screens && memory) screens->push_back(memory->ScreenText());
            return false;
        });
        if (!app->InitBookViewer(args)) return nullptr;
        return app;
    }

protected:
    explicit TStartScreensApp(TScreenDriver& driver) : TLoggingApp(driver) {}
};

class TStartScreensHarness : public TUiHarness {
public:
    TStartScreensHarness(std::vector<std::string> args, int width, int height, std::vector<std::string>* screens)
        : TUiHarness(width, height, [args, screens](TScreenDriver& d) {
              return TStartScreensApp::Make(d, TArguments(args), screens);
          }) {}
    TLoggingApp& App() { return *As<TLoggingApp>(); }
};

class TAppHarness : public TUiHarness {
public:
    explicit TAppHarness(std::vector<std::string> args = {}, int width = 80, int height = 25)
        : TUiHarness(width, height, [args](TScreenDriver& d) { return TLoggingApp::Make(d, TArguments(args)); }) {}
    TLoggingApp& App() { return *As<TLoggingApp>(); }
    std::vector<TCommand>& Commands() { return App().Commands; }
};

}  // namespace lecterna
