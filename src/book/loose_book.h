#pragma once
// Loose texts as a book: plain text files, or the text files of one folder, made into a book held in memory
// (a book section of default print settings and one chapter per file), so that everything after loading
// sees an ordinary book. Nothing is written until the user saves it as a book file.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "book/book.h"
#include "book/text_feed.h"

namespace lecterna {

// The book section of a loose book: a Linux text of up to 80 columns keeps its lines.
inline constexpr std::string_view kLooseBookSettings =
    "[BOOK]\r\nLinesPerPage=66\r\nMargins=TRUE\r\nMarginLeft=0\r\nMarginRight=80\r\nMarginTop=3\r\n"
    "MarginBottom=60\r\nHeader=TRUE\r\nFooter=TRUE\r\nPageNumbers=TRUE\r\nTabSize=8\r\n";

// True when path is a readable file whose first section is "[BOOK]" (in any case), as a book file's is.
bool IsBookFile(const std::string& path);

// True when the start of a file looks like text: no NUL byte in its first 64 KB. A compressed file (named
// so, or told by its first bytes) counts as text.
bool IsTextFile(const std::string& path);

// The texts a list of paths names, in order: a file as it is, a folder as its readable regular text files
// sorted by name (sub-folders not entered). Each is a full path; "-" (standard input) and pipes are kept.
std::vector<std::string> CollectTexts(const std::vector<std::string>& paths);
// The same into texts, asking cancel before each file: false, with texts incomplete, once it says yes.
bool CollectTexts(const std::vector<std::string>& paths, std::vector<std::string>& texts, TLoadCancel cancel);

// Builds the book of texts (full paths, as CollectTexts gives): one chapter per file, titled by its file
// name, its FILE key the name alone when it lies in folder (the book's folder, where a saved book goes) and
// its full path otherwise, or when the name would lose a space at an end. A text that neither names (a path
// past 255 bytes, or a name that ends in a space) is read from TChapter::Path, its FILE key the name only to
// show; such a book cannot be saved as a book file. The book's title is title; FileName is folder + "/" + a book name
// made from the first file's, with IsLoose() true until it is saved under a name. Chapters are loaded as by TBook::Init
// (relative FILE keys resolve against the current folder, which the caller makes folder). Empty, with *why Unreadable,
// when texts is empty. Texts past the most chapters a book holds are left out and counted (LeftOutTexts, FirstLeftOut).
std::unique_ptr<TBook> InitLooseBook(const std::vector<std::string>& texts, const std::string& folder,
                                     const std::string& title, TLoadError* why, TLoadProgress progress);
// With options: the texts wrapped for the screen, and "-" and pipes read while they are shown.
struct TLooseOptions {
    // The width to wrap at (the window's), the file's own lines counted; 0 wraps at the print width.
    std::uint8_t ScreenWidth = 0;
    // Long lines kept whole (up to 255 bytes a row) and scrolled sideways, never wrapped again for a window.
    bool Chop = false;
    // Called on a reading thread whenever more of a pipe has come (TTextFeed's arrived).
    std::function<void()> Arrived;
    // Texts already being read, by their place in texts (none there, or empty: read as the text names it):
    // such a chapter is titled by its text, which names no file ("ls(1)").
    std::vector<std::shared_ptr<TTextFeed>> Feeds;
};
// The same, stopping when cancel says so (asked as TBook::Init asks it): then empty, *why Cancelled.
std::unique_ptr<TBook> InitLooseBook(const std::vector<std::string>& texts, const std::string& folder,
                                     const std::string& title, TLoadError* why, TLoadProgress progress,
                                     TLoadCancel cancel, const TLooseOptions& options = {});

// Adds the chapter of text to book, a book of loose texts, after its last, as InitLooseBook makes it (read
// from feed when given); its text is not read yet (TBook::LoadChapter). Its book item index, or 0 with *why
// (NoMemory, or TooManyItems when the book holds no more chapters).
int AddLooseText(TBook& book, const std::string& text, const std::shared_ptr<TTextFeed>& feed,
                 const TLooseOptions& options, TLoadError* why);

// The title of the chapter of standard input.
inline constexpr std::string_view kStandardInputTitle = "standard input";
// What standard input is called: the page's name, as "ls(1)", when man hands its page on (it says so in
// MAN_PN), else kStandardInputTitle.
std::string StandardInputTitle();
// Whether a text of CollectTexts is read while it comes: "-" or a pipe.
bool IsStreamText(const std::string& text);

}  // namespace lecterna
