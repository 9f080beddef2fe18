#pragma once
// TBook: an open book. It is a profile whose sections are all chapters: item 0 is the book section
// ("BOOK", holding the print settings) and items 1 .. Count-1 are the chapters, whose names are their
// titles and whose "FILE" keys name their text files. Init reads the book file and then every chapter's
// text, so a book exists only fully read; it owns the chapters and their lines.
//
// Book section keys (looked up under "Book"): Title, LinesPerPage, Margins, MarginLeft, MarginRight,
// MarginTop, MarginBottom, PageNumbers, Header, Footer, Port. Chapter keys: FILE, Show, PageNumbers,
// StartPage, PageNumberStyle.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "book/chapter.h"
#include "book/profile.h"
#include "objects/function_ref.h"

namespace lecterna {

inline constexpr std::string_view kBookSection = "Book";

// Told before each chapter's text is read: the chapter, its book item index (1 .. count-1) and the count
// of book items. Called on the loading thread; it may draw but must not touch the book.
using TLoadProgress = TFunctionRef<void(const TChapter& chapter, int index, int count)>;
// Asked after each progress call: true stops the load there.
using TLoadCancel = TFunctionRef<bool()>;

class TBook : public TProfile {
public:
    // Reads the book at path (kept as FileName, which Save writes back to) and loads every chapter.
    // Empty when the file cannot be read, holds a hard error or has no "BOOK" section; *why says which.
    // Chapters whose files cannot be read stay empty (each reports its message once).
    static std::unique_ptr<TBook> Init(std::string_view path, TLoadError* why = nullptr);
    // The same, telling progress before each chapter is read.
    static std::unique_ptr<TBook> Init(std::string_view path, TLoadError* why, TLoadProgress progress);
    // The same, stopping before the next chapter when cancel says so: then empty, *why Cancelled.
    static std::unique_ptr<TBook> Init(std::string_view path, TLoadError* why, TLoadProgress progress,
                                       TLoadCancel cancel);

    // Every section is a chapter.
    std::unique_ptr<TProfileSection> NewSection(std::string_view name) override;

    // The chapter at index (0 .. Count-1; 0 is the book section), or nullptr.
    PChapter Chapter(int index) const { return static_cast<PChapter>(Section(index)); }

    // The wrap width: MarginRight - MarginLeft when "Margins" is on (0 when right is not above left),
    // else 255.
    std::uint8_t WrapWidth() const;
    // Reloads the text of chapters 1 .. Count-1 at WrapWidth; a chapter that fails stays empty or partial.
    void LoadChapters();
    void LoadChapters(TLoadProgress progress);
    // False when cancel stopped it; the chapters after that one are then empty.
    bool LoadChapters(TLoadProgress progress, TLoadCancel cancel);
    // Reads the text of the chapter at index (1 .. Count-1) as LoadChapters does; false when cancel stopped it.
    bool LoadChapter(int index, TLoadCancel cancel);
    // The lines the last load of every chapter dropped for lack of memory (TChapter::DroppedLines); above
    // 0 the book is incomplete.
    std::int64_t DroppedLines() const;
    // Reads the rest of every chapter still being read on (TChapter::FinishReading).
    void FinishReading();

    // Finds the next line holding text, from line `line` of chapter `chapter` on, then every later chapter
    // from line 0; never wraps round. On a hit both name it. Without one, chapter becomes Count and line 0;
    // a chapter below 1 returns false at once and changes nothing.
    bool Search(std::string_view text, int& chapter, std::int32_t& line) const;
    // Search backwards: the nearest line holding text at or before line `line` of chapter `chapter` (a
    // line past the chapter's end counts as its last, one below 0 starts at the chapter before), then
    // every earlier chapter from its last line; never wraps round. On a hit both name it; without one
    // both are left as given. A chapter outside 1 .. Count-1 returns false.
    bool SearchBack(std::string_view text, int& chapter, std::int32_t& line) const;

    // True for a book made in memory from loose texts (loose_book.h) that has not been saved as a book file.
    bool Loose = false;
    // For a loose book, what it was opened from: the folder (ending in "/") or the first text's full path.
    // The reader remembers its place by it, as it does a book file's by its path.
    std::string Origin;
    // For a book of loose texts: how many texts it left out, past the most chapters a book holds, and the
    // first of them in the order given (the rest follow it there); 0 when it holds them all.
    std::size_t LeftOutTexts = 0;
    std::string FirstLeftOut;
    // Above 0 for loose texts wrapped for the screen: LoadChapters wraps at this width instead of WrapWidth.
    std::uint8_t ScreenWidth = 0;

protected:
    explicit TBook(std::string_view path) : TProfile(path) {}
    // The width and the settings LoadChapters reads the chapters with.
    std::uint8_t LoadWidth() const { return ScreenWidth > 0 ? ScreenWidth : WrapWidth(); }
    TTextSettings LoadDefaults() const;

private:
    friend std::unique_ptr<TBook> InitLooseBook(const std::vector<std::string>& texts, const std::string& folder,
                                                const std::string& title, TLoadError* why, TLoadProgress progress,
                                                TLoadCancel cancel, const struct TLooseOptions& options);
    friend std::unique_ptr<TBook> InitInfoBook(const std::string& path, TLoadError* why,
                                               std::vector<std::string>& problems, TLoadProgress progress,
                                               TLoadCancel cancel);
    // The steps of Init before the chapters are read; false (with *why) when the book cannot be had.
    bool ReadBookFile(TLoadError* why);
};
using PBook = TBook*;

// While it lives, the chapters of book wrapped for the screen (only that chapter, when given) are wrapped at
// the book's print width, as a print job lays them out; after, they are wrapped for the screen again at the
// width they had. nullptr: none.
class TPrintWidthScope {
public:
    explicit TPrintWidthScope(TBook* book, const TChapter* only = nullptr);
    ~TPrintWidthScope();
    TPrintWidthScope(const TPrintWidthScope&) = delete;
    TPrintWidthScope& operator=(const TPrintWidthScope&) = delete;

private:
    TBook* book_;
    std::vector<std::uint8_t> widths_;  // by book item, 0 for a chapter left alone
};

// The open book, or nullptr. Owned by the command that opens and closes books, which disposes it.
extern PBook CurrentBook;

}  // namespace lecterna
