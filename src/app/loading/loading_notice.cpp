#include "app/loading/loading_notice.h"

#include <algorithm>

#include "book/text_utils.h"
#include "tui/desktop.h"
#include "tui/program.h"

namespace lecterna {

namespace {

constexpr std::string_view kLoadingText = "\x03Loading documentation files.\r\n\x03Please wait.";
constexpr int kWidth = 40, kHeight = 6, kGrownHeight = 8;
constexpr int kBarWidth = 30;
constexpr char kStaticTextPalette[] = {dcStaticText};

}  // namespace

// A row of kBarWidth cells: full blocks for the part done, light shade for the rest.
class TLoadingBar : public TView {
public:
    explicit TLoadingBar(const TRect& bounds) : TView(bounds) {}

    void SetDone(int done, int total) {
        done_ = std::clamp(done, 0, std::max(total, 0));
        total_ = std::max(total, 0);
        DrawView();
    }
    void Draw() override {
        std::uint8_t color = LowAttr(GetColor(1));
        int filled = total_ > 0 ? static_cast<int>(static_cast<long long>(Size.X) * done_ / total_) : 0;
        TDrawBuffer b;
        b.MoveChar(0, U'░', color, Size.X);
        b.MoveChar(0, U'█', color, filled);
        WriteLine(0, 0, Size.X, 1, b);
    }
    TPalette GetPalette() const override { return TPalette(kStaticTextPalette, sizeof kStaticTextPalette); }

private:
    int done_ = 0;
    int total_ = 0;
};

TLoadingNotice::TLoadingNotice(TProgram& program) : program_(program), start_(program.Now()) {
    dialog_ = new TDialog(TRect(0, 0, kWidth, kHeight), "");
    dialog_->Options |= ofCentered;
    auto* text = new TStaticText(TRect(0, 0, 28, 2), kLoadingText);
    text->Options |= ofCentered;
    dialog_->Insert(text);
    if (Desktop) Desktop->Insert(dialog_);
}

TLoadingNotice::~TLoadingNotice() {
    if (Desktop && dialog_->Owner == Desktop) Desktop->Delete(dialog_);
    delete dialog_;
}

void TLoadingNotice::Grow() {
    // Two rows more, the box kept centred on the desktop; the two lines stay where they stood.
    TRect r = dialog_->GetBounds();
    int y = Desktop ? std::max(0, (Desktop->Size.Y - kGrownHeight) / 2) : r.A.Y;
    dialog_->ChangeBounds(TRect(r.A.X, y, r.B.X, y + kGrownHeight));
    name_ = new TStaticText(TRect(2, 5, kWidth - 2, 6), "");
    bar_ = new TLoadingBar(TRect((kWidth - kBarWidth) / 2, 6, (kWidth + kBarWidth) / 2, 7));
    dialog_->Insert(name_);
    dialog_->Insert(bar_);
}

bool TLoadingNotice::GrowWhenDue(std::uint64_t now) {
    program_.Driver().KeepCurrent();  // the notice shows on the terminal while the load goes on
    if (ShowsProgress()) return true;
    if (now - start_ < kMomentMs) return false;
    Grow();
    ShowStep();
    keysLooked_ = now;  // the grown notice shows before the keys are first looked at
    return true;
}

bool TLoadingNotice::CancelAsked() {
    const std::uint64_t now = program_.Now();
    if (!GrowWhenDue(now)) return false;
    if (now - keysLooked_ < kKeysEveryMs) return false;
    keysLooked_ = now;
    return program_.CancelKeyWaiting();
}

void TLoadingNotice::Step(const TChapter& chapter, int index, int count) {
    chapter_ = ShownName(StripTildes(chapter.Name));
    index_ = index;
    count_ = count;
    if (ShowsProgress())
        ShowStep();
    else
        GrowWhenDue(program_.Now());
}

void TLoadingNotice::ShowStep() {
    // Built in place: a centred line is character 3 and then the text.
    name_->Text.assign(1, '\x03');
    name_->Text += chapter_;
    name_->DrawView();
    bar_->SetDone(index_ - 1, count_ - 1);
}

std::unique_ptr<TBook> ReadBookWithNotice(TLoadingNotice& notice, const TBookLocation& where, TLoadError& why,
                                          TBookReader read) {
    if (!EnterBookFolder(where)) {
        why.Fault = TLoadFault::Unreadable;
        return {};
    }
    auto step = [&](const TChapter& chapter, int index, int count) { notice.Step(chapter, index, count); };
    return read(step, [&] { return notice.CancelAsked(); });
}

std::unique_ptr<TBook> ReadBookWithNotice(TProgram& program, const TBookLocation& where, TLoadError& why,
                                          TBookReader read) {
    TLoadingNotice notice(program);
    return ReadBookWithNotice(notice, where, why, read);
}

}  // namespace lecterna
