// Many windows on the desktop: the redraw of the whole screen and the opening of one more window (what
// Search Next does per hit) with N windows open. Both must grow about linearly with N, not with N².
#include <benchmark/benchmark.h>

#include <memory>

#include "terminal/memory_driver.h"
#include "tui/application.h"
#include "tui/desktop.h"
#include "tui/window.h"

namespace lecterna {
namespace {

// A desktop of 120x40 with n windows of 40x12, cascaded as the viewer places them.
std::unique_ptr<TProgram> DesktopWith(TMemoryDriver& driver, int n) {
    auto app = TApplication::Init(driver);
    for (int i = 0; i < n; ++i) {
        TRect r(i % 70, i % 24, i % 70 + 40, i % 24 + 12);
        Desktop->Insert(new TWindow(r, "Chapter", wnNoNumber));
    }
    return app;
}

void BM_RedrawDesktop(benchmark::State& state) {
    TMemoryDriver driver(120, 40);
    auto app = DesktopWith(driver, static_cast<int>(state.range(0)));
    for (auto _ : state) app->RedrawScreen();
    state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_RedrawDesktop)->Arg(100)->Arg(1000)->Arg(4000)->Unit(benchmark::kMillisecond)->Complexity();

void BM_OpenOneMoreWindow(benchmark::State& state) {
    TMemoryDriver driver(120, 40);
    auto app = DesktopWith(driver, static_cast<int>(state.range(0)));
    for (auto _ : state) {
        auto* w = new TWindow(TRect(10, 5, 50, 17), "Hit", wnNoNumber);
        Desktop->Insert(w);
        Desktop->Delete(w);
        delete w;
    }
    state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_OpenOneMoreWindow)->Arg(100)->Arg(1000)->Arg(4000)->Unit(benchmark::kMillisecond)->Complexity();

}  // namespace
}  // namespace lecterna
