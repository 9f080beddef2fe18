#pragma once
// Helpers for the dialog control tests: a gray dialog placed on the desktop of an 80x25 harness (not
// modal, so keys and clicks reach its focused control while the test looks on), screen coordinates of
// dialog cells, and a modal run through ExecuteDialog with a data record.
#include <gtest/gtest.h>

#include <functional>

#include "support/ui_harness.h"
#include "tui/desktop.h"
#include "tui/dialog.h"

namespace lecterna {

struct TControlsFixture : ::testing::Test {
    TUiHarness ui{80, 25};
    TDialog* dialog = nullptr;

    // A 60x16 dialog at desktop (5, 2): its cell (x, y) is screen (5 + x, 3 + y).
    void SetUp() override { dialog = new TDialog(TRect(5, 2, 65, 18), "Controls"); }
    void TearDown() override { delete dialog; }
    // A new empty dialog in place of the current one (for tables that build one per row).
    void Fresh() {
        delete dialog;
        SetUp();
    }
    template <class T>
    T* Add(T* view) {
        dialog->Insert(view);
        return view;
    }
    // Puts the dialog on the desktop with the first control focused.
    void Show() {
        dialog->SelectNext(false);
        Desktop->Insert(dialog);
        ui.Run();
    }
    int X(int x) const { return Shown()->Origin.X + x; }
    int Y(int y) const { return Shown()->Origin.Y + 1 + y; }
    // The dialog on screen: the fixture's, or the one Execute runs.
    const TDialog* Shown() const { return dialog ? dialog : running_; }
    void Keys(std::initializer_list<TKeyCode> keys) {
        for (TKeyCode k : keys) ui.Key(k);
    }
    // Runs the dialog through ExecuteDialog (which deletes it); see ExecuteWith below.
    std::uint16_t Execute(void* record, std::function<void()> input);

private:
    TDialog* running_ = nullptr;  // while Execute runs it
};

// Runs dialog modally with ExecuteDialog and the record from inside the harness loop; input queues
// what the user does once the dialog waits. Returns the dialog's result.
inline std::uint16_t ExecuteWith(TUiHarness& ui, TView* dialog, void* record, std::function<void()> input) {
    std::uint16_t result = 0;
    ui.Then([&] { result = ui.Program()->ExecuteDialog(dialog, record); });
    ui.Then([&] { input(); });
    ui.Run();
    return result;
}

inline std::uint16_t TControlsFixture::Execute(void* record, std::function<void()> input) {
    dialog->SelectNext(false);
    running_ = dialog;
    dialog = nullptr;
    std::uint16_t result = ExecuteWith(ui, running_, record, std::move(input));
    running_ = nullptr;
    return result;
}

}  // namespace lecterna
