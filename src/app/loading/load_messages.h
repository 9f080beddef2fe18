#pragma once
// The texts of the boxes that tell why a book, a chapter file or a save failed. Each keeps the book
// layer's own first line and adds, on lines of their own, the file and the reason in a few words
// ("guide.bk: not found."), so the user can see which file to mend.
#include <string>
#include <string_view>
#include <vector>

#include "book/chapter.h"
#include "book/load_error.h"
#include "system/status.h"

namespace lecterna {

// At most this many chapter files are listed in one box; the rest are counted.
inline constexpr std::size_t kListedChapterFailures = 8;

// The box for a book that could not be built from path; empty where the caller shows the out-of-memory
// box instead.
std::string BookLoadMessage(const TLoadError& why, std::string_view path);

// The line naming a chapter file that could not be opened, with why: "<FILE>: <reason>.", or
// "<chapter>: no FILE key." when it names none. Looks at the file, so call it while the book's folder
// is current.
std::string ChapterFailureLine(const TChapter& chapter);

// The heading of a box whose chapter files all opened but could not be read whole.
inline constexpr std::string_view kChapterReadError = "Error reading chapter file.";

// heading ("Error opening chapter file.") with the lines of ChapterFailureLine, the first
// kListedChapterFailures of them and then how many more.
std::string ChapterFailuresMessage(const std::vector<std::string>& lines, std::string_view heading = kChapterOpenError);

// While it lives, the chapter files that cannot be opened are gathered here (it is the chapters'
// reporter), so a load tells them all in one box at its end instead of a box each. One at a time.
class TChapterFailures {
public:
    TChapterFailures();
    ~TChapterFailures();
    TChapterFailures(const TChapterFailures&) = delete;
    TChapterFailures& operator=(const TChapterFailures&) = delete;

    // The error box listing them; nothing when there are none. Headed "Error opening chapter file." when a
    // file could not be opened (Unopened), else kChapterReadError; its button is OK when a chapter opens
    // with part of its text (Partial), else Cancel.
    void Show() const;

    std::vector<std::string> Lines;  // ChapterFailureLine of each, in the order met
    bool Partial = false;  // a file opened but could not be read whole
    bool Unopened = false;  // a file could not be opened
};

// "Error saving book file." with the file and the system's reason of a failed save, and where the old
// content was kept when the save left a backup copy.
std::string SaveFailureMessage(const TStatus& status, std::string_view backup = {});

}  // namespace lecterna
