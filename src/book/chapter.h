#pragma once
// TChapter: one chapter section of a book together with its text, word-wrapped once at load time into
// Lines: one PString per display line (nullptr for an empty line), at most the wrap width long, holding no
// CR, LF or tab. The chapter owns Lines and every line in it. Viewers and print jobs borrow both.
#include <cstdint>
#include <memory>
#include <string_view>

#include "book/profile_section.h"
#include "collections/paged_collection.h"

namespace lecterna {

class TChapter;

// The message shown when a chapter file cannot be opened.
inline constexpr std::string_view kChapterOpenError = "Error opening chapter file.";

// Where the chapter's one message goes: the application shows it in an error box with a Cancel button.
// The default does nothing. nullptr restores the default.
using TChapterErrorReporter = void (*)(std::string_view message, const TChapter& chapter);
void SetChapterErrorReporter(TChapterErrorReporter reporter);

class TChapter : public TProfileSection {
public:
    // Empty when the name is empty, LowMemory reports low memory or the line store cannot be made.
    static std::unique_ptr<TChapter> Init(std::string_view name);
    ~TChapter() override;

    std::unique_ptr<TPagedCollection> Lines;  // never empty once constructed
    // Lines the last LoadText dropped because the heap budget or the store refused them: the chapter is
    // then incomplete, which the application tells the user as running out of memory.
    std::int64_t DroppedLines = 0;

    // Replaces the lines with the text of the file named by the "FILE" key, wrapped to width. Width 0
    // leaves the chapter empty and opens nothing. A file that cannot be opened as written is looked for
    // with DOS separators and names in any case; when that fails too, or it is not a regular file, the
    // reporter gets the message once and the chapter stays empty. True when the whole file was read; after
    // a read error the lines read so far stay. A line the store refuses for lack of memory is dropped and
    // counted in DroppedLines.
    bool LoadText(std::uint8_t width);

    // Looks for text (case folded for a to z) in lines first .. Count-1, setting line to the first hit.
    // False, with line untouched, when first is below 0 or above last, or last is not below Count.
    bool Search(std::string_view text, std::int32_t first, std::int32_t last, std::int32_t& line) const;

    // The text of line index; empty for an empty line or an index outside 0 .. Count-1.
    std::string_view Line(std::int32_t index) const;

protected:
    explicit TChapter(std::string_view name);
};
using PChapter = TChapter*;

}  // namespace lecterna
