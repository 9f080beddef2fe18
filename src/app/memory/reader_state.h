#pragma once
// What the reader remembers between runs: the search texts (newest first) and, per book by its absolute
// path, the chapter windows that were open (chapter item index, top line, bounds), front window first.
// It holds no text of any book. It lives in one small file in the profile syntax,
// $XDG_STATE_HOME/lecterna/state (else ~/.local/state/lecterna/state):
//
//   [Search]            one Text= per search text, newest first
//   Text=needle
//   Options=3           the search's options (bits), when any, after its text
//   [Book]              one section per book, the most recently closed first
//   Path=/home/me/books/guide.bk
//   Window=3,120,0,0,80,23      chapter, top line, then the bounds A.X, A.Y, B.X, B.Y
//
// The file is UTF-8 with LF line ends; search texts are kept as UTF-8 (one typed in code page 437, or
// read from an older file of code page 437 and CR LF, is turned into UTF-8). Values are written with "%XX"
// for "%", "[", "]", control bytes, bytes that are no part of a UTF-8 character and blanks at either end,
// so any text reads back as it was; a value longer than a profile line holds (255) is not kept. A missing,
// unreadable or damaged file reads as an empty state, and entries that make no sense are skipped, so
// nothing in the file can stop the program or reach beyond the book it names. The file is replaced
// safely (a new file, then a rename) and a failure to write it is not reported.
//
// Nothing is read or written through a link. The folder is made 0700; a folder or file that is a link,
// of another user, or (the file) writable by others is refused: the load says so once and nothing is
// remembered for the rest of the run. A file larger than kMaxStateFileSize is set aside unread (renamed
// to "state.too-large") and the run goes on with an empty state. Saving reads the file again under a lock
// and keeps what another instance wrote meanwhile: the books this run remembered win, the others stay.
//
// The program remembers only once EnableReaderState(true) was called (the main block does); the tests
// of other things never touch the user's files.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace lecterna {

struct TWindowState {
    int Chapter = 0;  // the chapter's item index in the book (1 and up)
    std::int32_t TopLine = 0;  // 0-based
    int AX = 0, AY = 0, BX = 0, BY = 0;  // the window's bounds on the desktop
};

struct TReaderState {
    std::vector<std::string> SearchTexts;  // newest first
    std::vector<std::uint16_t> SearchTags;  // beside SearchTexts, the options of each; 0 where missing
    std::uint16_t SearchTag(std::size_t i) const { return i < SearchTags.size() ? SearchTags[i] : 0; }
    struct TBookState {
        std::string Path;
        std::vector<TWindowState> Windows;  // front first
    };
    std::vector<TBookState> Books;  // most recently closed first

    // The remembered windows of the book at path, or nullptr.
    const std::vector<TWindowState>* FindBook(std::string_view path) const;
    // Remembers windows for path, as the most recent book; the oldest books beyond kMaxBooks go.
    void SetBook(std::string_view path, std::vector<TWindowState> windows);

    std::vector<std::string> Changed;  // the paths SetBook was given: what this run remembered itself
};

// What is saved when disk holds what another instance wrote since ours was read: our search texts, then
// disk's that we lack; the books of ours.Changed as ours has them, then disk's others, in order.
TReaderState MergeReaderState(const TReaderState& disk, const TReaderState& ours);

inline constexpr std::size_t kMaxRememberedBooks = 100;
inline constexpr std::size_t kMaxRememberedWindows = 100;
inline constexpr std::size_t kMaxSearchTexts = 255;
inline constexpr std::size_t kMaxStateFileSize = 1 << 20;  // a larger file is no state of ours

// The state in text, and the text of a state. Parsing never fails: what it cannot read it skips.
TReaderState ParseReaderState(std::string_view text);
std::string FormatReaderState(const TReaderState& state);

// The state file's path; "" when no folder for it can be found.
std::string ReaderStatePath();
// The state from the file; empty when remembering is off or the file is missing, unreadable, damaged,
// refused or set aside. *told gets the one message for a refused or set-aside file (else "").
TReaderState LoadReaderState(std::string* told = nullptr);
// Writes state to the file (making its folder); false when remembering is off or it could not be written.
bool SaveReaderState(const TReaderState& state);

void EnableReaderState(bool on);
bool ReaderStateEnabled();

}  // namespace lecterna
