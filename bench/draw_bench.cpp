// Drawing a full screen of text through the framework: a view of 80x25 cells redrawn with one of two
// screens of lines in turn (so every flush sends the whole screen), flushed to the memory driver. A screen
// of CJK (40 wide characters a row), of accented Latin or of combining sequences must redraw about as fast
// as one of ASCII.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "terminal/memory_driver.h"
#include "tui/draw_buffer.h"
#include "tui/program.h"
#include "tui/view.h"

namespace lecterna {
namespace {

// The sample word of each script, repeated to fill a row of 80 columns.
const char* const kWords[] = {
    "lorem ipsum ",  // ASCII
    "K\u00f6ln \u00e6r\u00f8 ",  // Latin with accents
    "\u65e5\u672c\u8a9e\u306e\u6587",  // CJK: 10 columns a word
    "e\u0301te\u0301 a\u0308 ",  // combining sequences
};
const char* const kNames[] = {"ascii", "latin", "cjk", "combining"};

std::string RowOf(int script, int shift) {
    std::string row;
    for (int i = 0; i < 20; ++i) row += kWords[script];
    return std::to_string(shift) + row;
}

class TTextScreen : public TView {
public:
    TTextScreen(const TRect& r, int script) : TView(r) {
        for (int i = 0; i < 2; ++i)
            for (int y = 0; y < r.B.Y - r.A.Y; ++y) rows_[i].push_back(RowOf(script, i));
    }
    void Draw() override {
        for (int y = 0; y < Size.Y; ++y) {
            TDrawBuffer b;
            b.MoveStr(0, rows_[turn_][static_cast<std::size_t>(y)], 0x07);
            WriteLine(0, y, Size.X, 1, b);
        }
    }
    int turn_ = 0;
    std::vector<std::string> rows_[2];
};

void BM_DrawScreen(benchmark::State& state) {
    const int script = static_cast<int>(state.range(0));
    TMemoryDriver driver(80, 25);
    auto app = TProgram::Init(driver);
    auto* view = new TTextScreen(TRect(0, 0, 80, 25), script);
    app->Insert(view);
    for (auto _ : state) {
        view->turn_ ^= 1;
        view->DrawView();
        app->Screen().Flush();
    }
    state.SetLabel(kNames[script]);
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_DrawScreen)->DenseRange(0, 3)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace lecterna
