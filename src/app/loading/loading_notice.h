#pragma once
// TLoadingNotice: the notice on the desktop while a book loads. It is not modal and handles no events:
// it is drawn at once when made, and again at each step of the load, and taken away (removed from the
// desktop and deleted) when the object goes.
//
// At first it holds its two centred lines, "Loading documentation files." and "Please wait.". When
// loading takes longer than a moment (kMomentMs on the program's clock since the notice came up), the
// notice grows by two rows and shows, below the two lines, the name of the chapter being read and a bar
// of the chapters read so far, and Esc or Ctrl+C stops the load. The load asks CancelAsked as often as it
// likes (every chunk of a file, every file of a folder): the notice keeps the time, so it grows and looks
// at the keys when they are due however long one chapter takes.
#include <cstdint>
#include <string>

#include "app/loading/book_location.h"
#include "book/book.h"
#include "book/chapter.h"
#include "tui/dialog.h"
#include "tui/static_text.h"

namespace lecterna {

class TProgram;
class TLoadingBar;

class TLoadingNotice {
public:
    static constexpr std::uint64_t kMomentMs = 300;
    // Once grown, the keys are looked at no more often than this, the first time this long after.
    static constexpr std::uint64_t kKeysEveryMs = 50;

    // Shows the notice on the desktop of program (borrowed; it must outlive the notice).
    explicit TLoadingNotice(TProgram& program);
    ~TLoadingNotice();
    TLoadingNotice(const TLoadingNotice&) = delete;
    TLoadingNotice& operator=(const TLoadingNotice&) = delete;

    // Before chapter index of count book items is read (item 0 being the book section): shows its name
    // and the bar once the moment has passed.
    void Step(const TChapter& chapter, int index, int count);

    // True when the user asked to stop the load with Esc or Ctrl+C. Keeps the terminal current and grows
    // the notice once the moment has passed; the keys are looked at only once it has grown, so keys typed
    // ahead of a quick load keep their meaning.
    bool CancelAsked();

    // Whether the chapter name and bar are showing.
    bool ShowsProgress() const { return name_ != nullptr; }

private:
    // Grows the notice once the moment has passed; true when it shows the progress.
    bool GrowWhenDue(std::uint64_t now);
    void Grow();
    void ShowStep();

    TProgram& program_;
    TDialog* dialog_ = nullptr;  // owned until the destructor deletes it
    TStaticText* name_ = nullptr;  // subviews of dialog_ once grown
    TLoadingBar* bar_ = nullptr;
    std::uint64_t start_ = 0;
    std::uint64_t keysLooked_ = 0;  // when the keys were last looked at, or the notice grew
    std::string chapter_;  // the last step's chapter name, without hot key marks
    int index_ = 0, count_ = 0;
};

// Reads a book behind the loading notice, with where's folder made current first: read gets the notice's
// step and cancel check. Empty, with why Unreadable, when the folder cannot be entered.
using TBookReader = TFunctionRef<std::unique_ptr<TBook>(TLoadProgress step, TLoadCancel cancel)>;
std::unique_ptr<TBook> ReadBookWithNotice(TProgram& program, const TBookLocation& where, TLoadError& why,
                                          TBookReader read);
// The same behind a notice already up (one that showed while the texts were gathered).
std::unique_ptr<TBook> ReadBookWithNotice(TLoadingNotice& notice, const TBookLocation& where, TLoadError& why,
                                          TBookReader read);

}  // namespace lecterna
