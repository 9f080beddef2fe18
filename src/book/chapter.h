#pragma once
// TChapter: one chapter section of a book together with its text, word-wrapped once at load time into
// Lines: one PString per display line (nullptr for an empty line), at most the wrap width long, holding no
// CR, LF or tab. The chapter owns Lines and every line in it. Viewers and print jobs borrow both.
//
// Reading is one pass: the file (as stored, or unpacked: gzip, xz, bzip2, zstd) -> the decoder (code
// page 437 as it is, UTF-8 as UTF-8) -> tab expansion and line ends -> the wrapper -> Lines, each
// byte written once into its line's place in the packed text. Keys of the chapter's section, else of the
// book section: TabSize (1 to 16; missing or out of range means 1, a tab reads as one space) and Encoding
// (UTF-8 or CP437 forces that reading; missing means UTF-8 when the whole file is valid UTF-8 or starts
// with a byte order mark, else code page 437).
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>

#include "book/line_starts.h"
#include "book/line_styles.h"
#include "book/profile_section.h"
#include "book/text_decoder.h"
#include "book/text_links.h"
#include "collections/form_feed_lines.h"
#include "collections/line_store.h"
#include "objects/function_ref.h"
#include "objects/stream.h"

namespace lecterna {

class TChapter;
class TChapterSource;
class TTextFeed;

// The message shown when a chapter file cannot be opened.
inline constexpr std::string_view kChapterOpenError = "Error opening chapter file.";

// Where the chapter's one message goes: the application shows it in an error box with a Cancel button.
// The message is kChapterOpenError when the file cannot be opened; otherwise it is the reason the text
// could not be read whole ("the compressed data is cut short"), to follow the file's name. The default
// does nothing. nullptr restores the default.
using TChapterErrorReporter = void (*)(std::string_view message, const TChapter& chapter);
void SetChapterErrorReporter(TChapterErrorReporter reporter);

// How a chapter's text is read when its own section does not say: the book section's TabSize and Encoding.
struct TTextSettings {
    std::uint8_t TabSize = 1;
    TEncoding Encoding = TEncoding::Auto;
    bool Highlights = false;  // read as text for a terminal: overstrike and SGR become styles (terminal_text.h)
};

// The TabSize, Encoding and Highlights (TRUE or FALSE) keys of section over defaults: a key that is missing or out of
// range keeps the default.
TTextSettings ReadTextSettings(const TProfileSection& section, TTextSettings defaults = {});

class TChapter : public TProfileSection {
public:
    // Empty when the name is empty, LowMemory reports low memory or the line store cannot be made.
    static std::unique_ptr<TChapter> Init(std::string_view name);
    ~TChapter() override;

    std::unique_ptr<TLineStore> Lines;  // never empty once constructed
    // The file of a loose text that no FILE value can name (a path of more than 255 bytes, or a name
    // ending in a space, which a FILE value loses): read in place of FILE when not empty.
    std::string Path;
    // The file the chapter reads: Path, or else the "FILE" key.
    std::string FileName() const { return Path.empty() ? GetString("FILE") : Path; }
    // The styles of the lines, for a text read with Highlights (overstrike and SGR); empty otherwise.
    TLineStyles Styles;
    // Finds the links of the lines when the text has any (text_links.h); empty for a text without links.
    std::shared_ptr<const TLinkFinder> Links;
    // Above 0 when the last LoadText stopped because the heap budget or the system refused a line: what was
    // read stays, the refused line and the rest of the file are missing (counted as 1: the rest is not read,
    // as reading it is what would take the time). The application tells the user as running out of memory.
    std::int64_t DroppedLines = 0;
    // Lines past the most a chapter holds (the store's MaxItems): counted, not kept, and reported.
    std::int64_t LeftOutLines = 0;
    // How the lines hold their characters since the last LoadText: Cp437, a byte each (every byte one
    // character, objects/cp437_text.h), or Utf8 (bytes that were not UTF-8 kept as U+EF80 to U+EFFF,
    // objects/utf8_text.h), wrapped then to WrapWidth screen columns. Never Auto.
    TEncoding ReadAs = TEncoding::Cp437;
    std::uint8_t WrapWidth = 0;
    // Characters of a UTF-8 text a code page 437 screen could only show as "?"; and whether the user has been
    // told.
    std::int64_t UnshownChars = 0;
    bool UnshownTold = false;
    // Bytes of a UTF-8 text that were not UTF-8 and are kept as characters, once the last LoadText read the
    // whole file; -1 while that is not known.
    std::int64_t KeptBytes = -1;

    // Replaces the lines with the text of the file FileName names, wrapped to width, read as
    // ReadTextSettings(*this, defaults) says. Width 0 leaves the chapter empty and opens nothing. A file
    // that cannot be opened as written is looked for with DOS separators and names in any case; when that
    // fails too, or it is not a regular file, the reporter gets the message once and the chapter stays
    // empty. Damaged compressed data, a read error and a file cut short while it is read are reported once with
    // the reason, keeping the lines before it. True when the whole file was read; after a read error the lines read
    // so far stay. When a line is refused for lack of memory or would eat into the budget's LoadReserve,
    // reading stops there (DroppedLines). Lines past the most the store holds are counted and reported
    // (LeftOutLines). When cancel is given it is asked after every chunk of the file; once it says yes,
    // reading stops there (the lines so far stay) and LoadText is false.
    using TCancel = TFunctionRef<bool()>;
    bool LoadText(std::uint8_t width, TTextSettings defaults = {}, const TCancel* cancel = nullptr);

    // Where the text comes from instead of the FILE key: a pipe read while the chapter is shown. LoadText
    // then wraps the bytes that have come so far, and Grow those that come after.
    std::shared_ptr<TTextFeed> Feed;
    // Or bytes in memory (a node of a manual): TextLength bytes of Text from TextFrom, which the chapter keeps
    // alive with the others that share them.
    std::shared_ptr<const std::string> Text;
    std::size_t TextFrom = 0;
    std::size_t TextLength = 0;
    // Asks every LoadText and Grow to note in Starts which lines begin a line of the file (for a text wrapped
    // for the screen, whose positions are told in the file's lines).
    bool TrackStarts = false;
    TLineStarts Starts;
    // The width of the last LoadText.
    std::uint8_t Width() const { return width_; }
    // Wrapped for the window it is shown in: a window of another width wraps it again (a loose text).
    bool FitsWindow = false;
    // Wraps the text again at width, as the last LoadText read it; false when it is wrapped so already.
    bool Rewrap(std::uint8_t width);
    // For a chapter read from a file: true when the file's size or time of change differs from what they were
    // when the last LoadText began (a log that grew, or was cut and written again).
    bool FileChanged() const;
    // Reads the file again as the last LoadText did.
    void Reload() { LoadText(width_, settings_); }
    // Positions in the file's own lines when Starts is kept, else in display lines: the file line (from 0)
    // display line row belongs to, the first display line of file line line, and the count of file lines.
    std::int32_t FileLineOf(std::int32_t row) const { return TrackStarts ? Starts.FileLineOf(row) : row; }
    std::int32_t RowOfFileLine(std::int32_t line) const { return TrackStarts ? Starts.FirstRowOf(line) : line; }
    std::int32_t FileLines() const { return TrackStarts ? Starts.FileLines() : Lines->Count; }
    // For a chapter with a Feed: wraps the bytes that came since the last LoadText or Grow, up to about most
    // of them (0: all), appending their lines; a text that turns out not to be UTF-8 is read again whole as
    // code page 437. Once the feed has ended and every byte is wrapped, the last line is ended. True when
    // lines were added or removed, or the text was just read to its end.
    bool Grow(std::size_t most = 0);
    // True while a Feed may bring more bytes or some wait to be wrapped, or the text is being read on.
    bool Growing() const;
    // True when bytes have come that Grow has not wrapped yet, or the feed has ended and Grow has not seen it,
    // or the text is being read on.
    bool Waiting() const;

    // Reading on (for the program on a screen; off by default): a chapter file read on several cores gives
    // LoadText its first screenful of lines and the rest is left to Grow, which appends more blocks on each
    // call, so that the first screen need not wait for a long text. Until the last block is in, the chapter
    // is Growing and ReadingOn; the lines, the budget's charges and every outcome are those of reading it
    // whole (a text that turns out not to be UTF-8, or that the budget cannot surely hold, is read again from
    // the start within one Grow). Whatever needs the whole text (search, printing, the page map) calls
    // FinishReading first.
    static void SetReadOn(bool on);
    bool ReadingOn() const;
    // Reads the rest of a text being read on, now.
    void FinishReading();

    // Looks for text (case folded for a to z) in lines first .. last, setting line to the first hit, or to
    // last + 1 when none holds it. False, with line untouched, when first is below 0 or above last, or last
    // is not below Count.
    bool Search(std::string_view text, std::int32_t first, std::int32_t last, std::int32_t& line) const;

    // The text of line index; empty for an empty line or an index outside 0 .. Count-1.
    std::string_view Line(std::int32_t index) const;

    // The lines that hold form feeds, found on the first call after the text was loaded; safe from any
    // thread that does not change the lines meanwhile.
    std::shared_ptr<const TFormFeedLines> FormFeedLines() const;

protected:
    explicit TChapter(std::string_view name);

private:
    // One reading of the file with the given settings. False when Auto found the file is not UTF-8 (the
    // lines read so far stay for the caller to clear); whole tells whether every byte was read.
    bool ReadText(std::uint8_t width, std::uint8_t tabSize, TEncoding encoding, bool& whole, const TCancel* cancel);
    enum class TPlainRead { Read, NotUtf8, ForTerminal };
    // The same from source, on one core; with highlights_, ForTerminal at the first ESC or BS.
    TPlainRead ReadSource(TChapterSource& source, std::uint8_t width, std::uint8_t tabSize, TEncoding encoding,
                          bool& whole, const TCancel* cancel);
    // The same for text for a terminal, from source (chapter_terminal.cpp): one core, styles kept.
    bool ReadTerminalText(TChapterSource& source, std::uint8_t width, std::uint8_t tabSize, TEncoding encoding,
                          bool& whole, const TCancel* cancel);
    // ReadText of a plain text from stream, on several cores when it is long. With highlights_, ForTerminal
    // as soon as an ESC or a BS shows it must be read through the terminal stage (the caller clears the lines).
    TPlainRead ReadPlain(std::unique_ptr<TBufStream> stream, bool gzip, std::uint8_t width, std::uint8_t tabSize,
                         TEncoding encoding, bool& whole, const TCancel* cancel);
    bool highlights_ = false;  // the reading under way is of text for a terminal
    bool terminalControls_ = false;  // an earlier reading met an ESC or a BS: the terminal stage from the start

    mutable std::mutex formFeedsMutex_;
    mutable std::shared_ptr<const TFormFeedLines> formFeeds_;  // for formFeedsCount_ lines
    mutable std::int32_t formFeedsCount_ = -1;
    // ReadText for a chapter with a Feed.
    bool ReadFed(std::uint8_t width, std::uint8_t tabSize, TEncoding encoding);
    struct TGrowth;
    enum class TGrowStep { Same, Changed, NotUtf8 };
    // Wraps up to most bytes (0: any number) of those before offset until of the feed.
    TGrowStep GrowStep(std::size_t most, std::int64_t until = INT64_MAX);
    std::unique_ptr<TGrowth> growth_;  // the wrapping of a Feed, carried from one Grow to the next
    struct TCoreRead;
    std::unique_ptr<TCoreRead> coreRead_;  // a text being read on
    bool GrowOnCores(std::size_t most);
    std::uint8_t width_ = 0;
    TTextSettings settings_;  // of the last LoadText
    std::int64_t readSize_ = -1, readTime_ = -1;  // of the file, when the last LoadText began; -1: none
};
using PChapter = TChapter*;

}  // namespace lecterna
