#include "book/chapter.h"

#include <algorithm>
#include <span>
#include <string>
#include <vector>

#include "book/byte_scan.h"
#include "book/chapter_source.h"
#include "book/line_matcher.h"
#include "book/line_wrapper.h"
#include "book/parallel_wrap.h"
#include "book/terminal_text.h"
#include "book/text_feed.h"
#include "book/text_utils.h"
#include "book/utf8_lookout.h"
#include "objects/format.h"
#include "objects/heap.h"
#include "objects/pstring.h"
#include "objects/stream.h"
#include "system/cores.h"
#include "system/files.h"

namespace lecterna {

namespace {

constexpr std::size_t kChapterBuffer = 32768;

// Bytes in memory, given a buffer's worth at a time as a file's would be.
class TMemorySource final : public TChapterSource {
public:
    explicit TMemorySource(std::string_view bytes) : bytes_(bytes) {}
    std::string_view Next() override {
        std::string_view piece = bytes_.substr(0, kChapterBuffer);
        bytes_.remove_prefix(piece.size());
        return piece;
    }
    bool Complete() const override { return bytes_.empty(); }

private:
    std::string_view bytes_;
};

void ReportNothing(std::string_view, const TChapter&) {}

// Never null, as SetChapterErrorReporter puts ReportNothing in place of a null reporter, so it is
// called without a test.
TChapterErrorReporter gReporter = ReportNothing;

bool gReadOn = false;
// Chapters reading on. One at a time: each has threads and blocks of its own on their way.
int gReadingOn = 0;
// Lines read before LoadText returns when reading on: more than any screen shows.
constexpr std::int32_t kFirstLines = 1024;

// Opens the chapter file: as written, else as a DOS name. Empty unless it is an open regular file.
std::unique_ptr<TBufStream> OpenChapterFile(const std::string& path) {
    if (path.empty()) return {};
    auto stream = std::make_unique<TBufStream>(path, stOpenRead, kChapterBuffer);
    if (stream->Status != stOk) {
        std::string located = LocateBookFile(path);
        if (located != path) stream = std::make_unique<TBufStream>(located, stOpenRead, kChapterBuffer);
    }
    // A folder can open for reading too, so a good status alone does not prove a file.
    if (stream->Status != stOk || !stream->IsRegular()) return {};
    return stream;
}

// The size and time of change of the file path names (as written, else as a DOS name); -1 when there is none.
void NoteFileStatus(const std::string& path, std::int64_t& size, std::int64_t& time) {
    TPathStatus status;
    size = time = -1;
    if (path.empty() || !(StatPath(path, status) || StatPath(LocateBookFile(path), status)) || !status.Regular) return;
    size = status.Size;
    time = status.Time;
}

// A text read to its end, or to where its source failed: why it was cut short is told once.
void TellEnd(const TChapterSource& source, const TChapter& chapter, bool& whole) {
    if (std::string why = source.Reason(); !why.empty()) gReporter(why, chapter);
    whole = source.Complete();
}

// Lines go straight into the store's packed text, while the budget keeps its load reserve, and where the
// file's lines begin into starts when given. Once the store holds the most lines a chapter can, the rest
// are wrapped only to be counted.
class TStoreTarget final : public TLineWrapper::TTarget {
public:
    explicit TStoreTarget(TLineStore& store, TLineStarts* starts = nullptr) : store_(store), starts_(starts) {
        const std::size_t limit = HeapLimit(), reserve = LoadReserve();
        top_ = limit == SIZE_MAX ? SIZE_MAX : limit > reserve ? limit - reserve : 0;
    }
    char* Room() override { return full_ ? spare_ : store_.LineRoom(); }
    bool End(std::size_t length) override {
        if (full_) {
            ++leftOut_;
            return true;
        }
        if (near_ && (HeapUsed() > top_ || top_ - HeapUsed() <= length + sizeof(void*))) return false;
        if (store_.AppendLine(length)) {
            if (starts_) starts_->Append(!GoesOn);
            return true;
        }
        if (store_.Count < store_.MaxItems()) return false;  // memory refused
        store_.Reset();
        full_ = true;
        ++leftOut_;
        return true;
    }
    // Before bytes of text are fed: whether their lines could come near the reserve, so that each of them
    // must be weighed. A byte makes at most 16 bytes of line (a tab) or one empty line (a slot and its
    // index), so far from the top no line is.
    void Prepare(std::size_t bytes) {
        const std::size_t used = HeapUsed();
        near_ = top_ != SIZE_MAX && (used >= top_ || top_ - used < 64 * bytes + 4096);
    }
    // The lines past the most the store holds.
    std::int64_t LeftOut() const { return leftOut_; }

private:
    TLineStore& store_;
    TLineStarts* starts_;
    std::size_t top_;  // the budget's use where the reserve begins
    bool near_ = true;  // lines are weighed one by one
    bool full_ = false;
    std::int64_t leftOut_ = 0;
    char spare_[kMaxStringLength + 1];
};

// The store target, noting the styles of each line: the line is found in the plain text of the source
// line it came from (the wrapper only breaks it and drops blanks at the breaks), and the styles of those
// bytes become its spans.
class TStyledTarget final : public TLineWrapper::TTarget {
public:
    TStyledTarget(TStoreTarget& inner, TLineStore& store, TLineStyles& styles)
        : inner_(inner), store_(store), styles_(styles) {}
    void Source(std::string_view text, std::span<const TTextStyle> styles) {
        text_ = text;
        sourceStyles_ = styles;
        from_ = 0;
    }
    char* Room() override { return room_ = inner_.Room(); }
    bool End(std::size_t length) override {
        if (!sourceStyles_.empty() && length > 0 && room_) Note(std::string_view(room_, length));
        inner_.GoesOn = GoesOn;
        return inner_.End(length);
    }

private:
    void Note(std::string_view line) {
        const std::size_t at = text_.find(line, from_);
        if (at == std::string_view::npos) return;  // begun in an earlier piece of a very long line
        from_ = at + line.size();
        spans_.clear();
        for (std::size_t i = 0; i < line.size(); ++i) {
            const TTextStyle& style = sourceStyles_[at + i];
            if (!spans_.empty() && spans_.back().Style == style && spans_.back().Start + spans_.back().Length == i)
                ++spans_.back().Length;
            else if (!style.Plain())
                spans_.push_back({static_cast<std::uint16_t>(i), 1, style});
        }
        styles_.Add(store_.Count, spans_);
    }

    TStoreTarget& inner_;
    TLineStore& store_;
    TLineStyles& styles_;
    std::string_view text_;
    std::span<const TTextStyle> sourceStyles_;
    std::size_t from_ = 0;
    char* room_ = nullptr;
    std::vector<TStyleSpan> spans_;
};

// The reason told for a chapter cut at the most lines it holds.
std::string LeftOutReason(std::int32_t kept, std::int64_t leftOut) {
    return "a chapter holds at most " + GroupedNumber(kept) + " lines; " + GroupedNumber(leftOut) +
           (leftOut == 1 ? " more line is left out" : " more lines are left out");
}

}  // namespace

TTextSettings ReadTextSettings(const TProfileSection& section, TTextSettings defaults) {
    TTextSettings settings = defaults;
    if (PProfileEntry tab = section.FindEntry("TabSize")) {
        std::uint8_t size = ReadProfileByte(tab->Value);
        if (size >= 1 && size <= 16) settings.TabSize = size;
    }
    if (PProfileEntry encoding = section.FindEntry("Encoding")) {
        TEncoding e = ReadEncoding(encoding->Value);
        if (e != TEncoding::Auto) settings.Encoding = e;
    }
    if (section.FindEntry("Highlights")) settings.Highlights = section.GetBoolean("Highlights");
    return settings;
}

void SetChapterErrorReporter(TChapterErrorReporter reporter) { gReporter = reporter ? reporter : ReportNothing; }

std::unique_ptr<TChapter> TChapter::Init(std::string_view name) {
    if (!CanInit(name)) return {};
    std::unique_ptr<TChapter> chapter(new TChapter(name));
    chapter->Lines = TLineStore::Init(10, 10);
    if (!chapter->Lines) return {};
    return chapter;
}

TChapter::TChapter(std::string_view name) : TProfileSection(name) {}

// The wrapping of a fed text between one Grow and the next.
struct TChapter::TGrowth {
    TGrowth(TLineStore& store, TLineStarts* starts, TLineStyles& styles, std::uint8_t width, std::uint8_t tabSize,
            TEncoding encoding, bool terminal)
        : Target(store, starts),
          Styled(Target, store, styles),
          Wrapper(width, terminal ? 1 : tabSize, encoding != TEncoding::Cp437),  // a terminal's tabs are spaces
          Decoder(encoding),
          Terminal(tabSize, encoding != TEncoding::Cp437),
          Encoding(encoding),
          ForTerminal(terminal) {}
    // Decoded bytes on to the wrapper: through the terminal stage (overstrike, SGR) when the text is for one.
    void Feed(std::string_view bytes) {
        if (!ForTerminal) return Wrapper.Feed(bytes, Target);
        auto line = [&](std::string_view text, std::span<const TTextStyle> styles, bool ends) {
            Line(text, styles, ends);
        };
        Terminal.Feed(bytes, line);
    }
    void Finish() {
        if (!ForTerminal) return Wrapper.Finish(Target);
        auto line = [&](std::string_view text, std::span<const TTextStyle> styles, bool ends) {
            Line(text, styles, ends);
        };
        Terminal.Finish(line);
        Wrapper.Finish(Styled);
    }
    void Line(std::string_view text, std::span<const TTextStyle> styles, bool ends) {
        Styled.Source(text, styles);
        Wrapper.Feed(text, Styled);
        if (ends) Wrapper.Feed("\n", Styled);
    }
    TStoreTarget Target;
    TStyledTarget Styled;
    TLineWrapper Wrapper;
    TTextDecoder Decoder;
    TTerminalText Terminal;
    TEncoding Encoding;
    bool ForTerminal;
    std::int64_t From = 0;  // the feed's bytes wrapped so far
    std::size_t Charged = 0;  // of them, counted against the heap budget
    bool Ended = false;  // the last line is ended
    ~TGrowth() { MemUncharge(Charged); }
};

// A chapter read on cores while it is shown: the load and what it reads from. The load goes first.
struct TChapter::TCoreRead {
    ~TCoreRead() {
        if (Kept) --gReadingOn;
    }
    bool Kept = false;  // by a chapter that reads on: counted in gReadingOn
    std::unique_ptr<TChapterSource> Source;
    std::unique_ptr<TBufStream> Ahead;
    TParallelWrap How;
    std::unique_ptr<TCoreLoad> Load;
};

TChapter::~TChapter() = default;

void TChapter::SetReadOn(bool on) { gReadOn = on; }

bool TChapter::ReadingOn() const { return coreRead_ != nullptr; }

void TChapter::FinishReading() {
    while (coreRead_) Grow(0);
}

// Grow for a chapter read on cores: the next blocks, about most bytes of them (0: all).
bool TChapter::GrowOnCores(std::size_t most) {
    TCoreRead& read = *coreRead_;
    const std::size_t blocks = most == 0 ? 0 : std::max<std::size_t>(1, most / read.How.BlockBytes);
    switch (read.Load->Step(blocks)) {
        case TParallelOutcome::More: return true;
        case TParallelOutcome::Read: {
            UnshownChars = read.Load->Unshown();
            KeptBytes = read.Load->Kept();
            bool whole = false;
            TellEnd(*read.Source, *this, whole);
            coreRead_.reset();
            return true;
        }
        case TParallelOutcome::NotUtf8: {
            // Code page 437 text after all: read on again as such (that never ends so).
            coreRead_.reset();
            TTextSettings cp437 = settings_;
            cp437.Encoding = TEncoding::Cp437;
            LoadText(width_, cp437);
            return true;
        }
        case TParallelOutcome::ForTerminal: terminalControls_ = true; break;  // through the terminal stage
        case TParallelOutcome::Cancelled:
        case TParallelOutcome::OneCore: break;
    }
    // As one core would read it: again from the start, whole, or it would end here again.
    coreRead_.reset();
    const bool readOn = gReadOn;
    gReadOn = false;
    LoadText(width_, settings_);
    gReadOn = readOn;
    return true;
}

std::string_view TChapter::Line(std::int32_t index) const {
    if (index < 0 || index >= Lines->Count) return {};
    return StrView(static_cast<const char*>(Lines->At(index)));
}

std::shared_ptr<const TFormFeedLines> TChapter::FormFeedLines() const {
    std::lock_guard lock(formFeedsMutex_);
    if (!formFeeds_ || formFeedsCount_ != Lines->Count) {
        formFeeds_ = std::make_shared<const TFormFeedLines>(FindFormFeedLines(*Lines));
        formFeedsCount_ = Lines->Count;
    }
    return formFeeds_;
}

bool TChapter::LoadText(std::uint8_t width, TTextSettings defaults, const TCancel* cancel) {
    {
        std::lock_guard lock(formFeedsMutex_);
        formFeeds_.reset();
    }
    coreRead_.reset();
    growth_.reset();
    Lines->Reset();
    Lines->FreeAll();
    Starts.Clear();
    DroppedLines = 0;
    LeftOutLines = 0;
    UnshownChars = 0;
    KeptBytes = -1;
    Styles.Clear();
    width_ = width;
    if (width == 0) return false;
    const TTextSettings settings = ReadTextSettings(*this, defaults);
    highlights_ = settings.Highlights;
    settings_ = settings;
    bool whole = false;
    WrapWidth = width;
    ReadAs = settings.Encoding == TEncoding::Cp437 ? TEncoding::Cp437 : TEncoding::Utf8;
    if (ReadText(width, settings.TabSize, settings.Encoding, whole, cancel)) return whole;
    // Not UTF-8 after all: the file is code page 437 text.
    growth_.reset();
    Lines->Reset();
    Lines->FreeAll();
    Styles.Clear();
    LeftOutLines = 0;
    Starts.Clear();
    ReadAs = TEncoding::Cp437;
    ReadText(width, settings.TabSize, TEncoding::Cp437, whole, cancel);
    return whole;
}

bool TChapter::ReadText(std::uint8_t width, std::uint8_t tabSize, TEncoding encoding, bool& whole,
                        const TCancel* cancel) {
    whole = false;
    if (Feed) {
        whole = true;
        return ReadFed(width, tabSize, encoding);
    }
    if (Text) {
        TMemorySource source(std::string_view(*Text).substr(std::min(TextFrom, Text->size()), TextLength));
        return highlights_ ? ReadTerminalText(source, width, tabSize, encoding, whole, cancel)
                           : ReadSource(source, width, tabSize, encoding, whole, cancel) != TPlainRead::NotUtf8;
    }
    const std::string path = FileName();
    NoteFileStatus(path, readSize_, readTime_);
    std::unique_ptr<TBufStream> stream = OpenChapterFile(path);
    if (!stream) {
        gReporter(kChapterOpenError, *this);
        return true;
    }
    const bool gzip = IsGzipName(path);
    // Text for a terminal goes through its stage, on one core, only once an ESC or a BS shows it needs that:
    // read as plain text, the same lines come on every core.
    if (!highlights_ || !terminalControls_) {
        switch (ReadPlain(std::move(stream), gzip, width, tabSize, encoding, whole, cancel)) {
            case TPlainRead::Read: return true;
            case TPlainRead::NotUtf8: return false;
            case TPlainRead::ForTerminal: break;
        }
        terminalControls_ = true;
        Lines->Reset();
        Lines->FreeAll();
        Starts.Clear();
        stream = OpenChapterFile(path);
        if (!stream) {
            gReporter(kChapterOpenError, *this);
            return true;
        }
    }
    std::unique_ptr<TChapterSource> source = TChapterSource::Init(std::move(stream), gzip);
    if (!source) {
        DroppedLines = 1;
        return true;
    }
    return ReadTerminalText(*source, width, tabSize, encoding, whole, cancel);
}

TChapter::TPlainRead TChapter::ReadPlain(std::unique_ptr<TBufStream> stream, bool gzip, std::uint8_t width,
                                         std::uint8_t tabSize, TEncoding encoding, bool& whole, const TCancel* cancel) {
    const std::string path = FileName();
    // A long text is wrapped on several cores when that gives what one core gives; else it is read again.
    const std::int64_t fileBytes = stream->GetSize();
    if (const int workers = WrapWorkersFor(fileBytes); workers > 0) {
        if (std::unique_ptr<TChapterSource> source = TChapterSource::Init(std::move(stream), gzip)) {
            auto read = std::make_unique<TCoreRead>();
            read->Source = std::move(source);
            TParallelWrap& how = read->How;
            how.Width = width;
            how.TabSize = tabSize;
            how.Encoding = encoding;
            how.Workers = workers;
            how.BlockBytes = WrapBlockBytesFor(fileBytes);
            how.Starts = TrackStarts ? &Starts : nullptr;
            // A plain file is cheap to read twice: a look ahead finds a late byte that is not UTF-8 early.
            if (encoding == TEncoding::Auto && read->Source->Plain())
                if (const int lookouts = TUtf8Lookout::ThreadsFor(UsableCores()); lookouts > 0)
                    if ((read->Ahead = OpenChapterFile(path))) {
                        how.AheadFile = read->Ahead->Handle();
                        how.AheadBytes = fileBytes;
                        how.Lookouts = lookouts;
                    }
            how.PlainOnly = highlights_;
            read->Load = std::make_unique<TCoreLoad>(*read->Source, *Lines, read->How);
            if (read->Load->Start()) {
                TParallelOutcome outcome = TParallelOutcome::More;
                // Reading on: the first screenful now, the rest through Grow.
                const bool readOn = gReadOn && gReadingOn == 0;
                while (readOn && outcome == TParallelOutcome::More && Lines->Count < kFirstLines)
                    outcome = read->Load->Step(1, cancel);
                if (outcome == TParallelOutcome::More && readOn) {
                    read->Kept = true;
                    ++gReadingOn;
                    coreRead_ = std::move(read);
                    return TPlainRead::Read;
                }
                if (outcome == TParallelOutcome::More) outcome = read->Load->Step(0, cancel);
                switch (outcome) {
                    case TParallelOutcome::NotUtf8:
                        return TPlainRead::NotUtf8;  // read again as code page 437, on cores too
                    case TParallelOutcome::Cancelled: return TPlainRead::Read;
                    case TParallelOutcome::ForTerminal: return TPlainRead::ForTerminal;
                    case TParallelOutcome::Read:
                        UnshownChars = read->Load->Unshown();
                        KeptBytes = read->Load->Kept();
                        TellEnd(*read->Source, *this, whole);
                        return TPlainRead::Read;
                    case TParallelOutcome::OneCore:
                    case TParallelOutcome::More: break;
                }
            }
        }
        stream = OpenChapterFile(path);
        if (!stream) {
            gReporter(kChapterOpenError, *this);
            return TPlainRead::Read;
        }
    }
    std::unique_ptr<TChapterSource> source = TChapterSource::Init(std::move(stream), gzip);
    if (!source) {
        DroppedLines = 1;  // no memory even to start reading
        return TPlainRead::Read;
    }
    return ReadSource(*source, width, tabSize, encoding, whole, cancel);
}

TChapter::TPlainRead TChapter::ReadSource(TChapterSource& source, std::uint8_t width, std::uint8_t tabSize,
                                          TEncoding encoding, bool& whole, const TCancel* cancel) {
    TStoreTarget target(*Lines, TrackStarts ? &Starts : nullptr);
    TLineWrapper wrapper(width, tabSize, encoding != TEncoding::Cp437);
    TTextDecoder decoder(encoding);
    auto feed = [&](std::string_view bytes) { wrapper.Feed(bytes, target); };
    for (std::string_view chunk = source.Next(); !chunk.empty() && !wrapper.Stopped(); chunk = source.Next()) {
        if (highlights_ && HasTerminalControl(chunk.data(), chunk.data() + chunk.size()))
            return TPlainRead::ForTerminal;
        target.Prepare(chunk.size());
        if (!decoder.Feed(chunk, feed)) return TPlainRead::NotUtf8;
        // Asked at every chunk: the one who asks keeps the time and looks at the keys when it is due.
        if (cancel && (*cancel)()) {
            wrapper.Finish(target);
            return TPlainRead::Read;
        }
    }
    target.Prepare(kMaxStringLength + 16);  // what the decoder and the wrapper still hold
    if (!wrapper.Stopped() && !decoder.Finish(feed)) return TPlainRead::NotUtf8;
    wrapper.Finish(target);
    UnshownChars = decoder.Unshown();
    KeptBytes = decoder.Kept();
    if (wrapper.Stopped()) {
        ++DroppedLines;  // out of memory: keep what was read and stop
        Lines->Reset();
        return TPlainRead::Read;
    }
    if (target.LeftOut() > 0) {
        LeftOutLines = target.LeftOut();
        gReporter(LeftOutReason(Lines->Count, LeftOutLines), *this);
    }
    TellEnd(source, *this, whole);
    whole = whole && LeftOutLines == 0;
    return TPlainRead::Read;
}

bool TChapter::ReadTerminalText(TChapterSource& source, std::uint8_t width, std::uint8_t tabSize, TEncoding encoding,
                                bool& whole, const TCancel* cancel) {
    TStoreTarget store(*Lines, TrackStarts ? &Starts : nullptr);
    TStyledTarget target(store, *Lines, Styles);
    TLineWrapper wrapper(width, 1, encoding != TEncoding::Cp437);  // tabs are spaces already
    TTextDecoder decoder(encoding);
    TTerminalText terminal(tabSize, encoding != TEncoding::Cp437);  // overstrikes strike whole characters
    auto line = [&](std::string_view text, std::span<const TTextStyle> styles, bool ends) {
        target.Source(text, styles);
        wrapper.Feed(text, target);
        if (ends) wrapper.Feed("\n", target);
    };
    auto feed = [&](std::string_view bytes) { terminal.Feed(bytes, line); };
    for (std::string_view chunk = source.Next(); !chunk.empty() && !wrapper.Stopped(); chunk = source.Next()) {
        if (!decoder.Feed(chunk, feed)) return false;
        if (cancel && (*cancel)()) {
            terminal.Finish(line);
            wrapper.Finish(target);
            return true;
        }
    }
    if (!wrapper.Stopped() && !decoder.Finish(feed)) return false;
    terminal.Finish(line);
    wrapper.Finish(target);
    UnshownChars = decoder.Unshown();
    KeptBytes = decoder.Kept();
    if (wrapper.Stopped()) {
        ++DroppedLines;
        Lines->Reset();
        Styles.Truncate(Lines->Count);
        return true;
    }
    if (store.LeftOut() > 0) {
        LeftOutLines = store.LeftOut();
        gReporter(LeftOutReason(Lines->Count, LeftOutLines), *this);
    }
    TellEnd(source, *this, whole);
    whole = whole && LeftOutLines == 0;
    return true;
}

bool TChapter::FileChanged() const {
    if (Feed || readSize_ < 0) return false;
    std::int64_t size = -1, time = -1;
    NoteFileStatus(FileName(), size, time);
    return size >= 0 && (size != readSize_ || time != readTime_);
}

bool TChapter::Rewrap(std::uint8_t width) {
    if (width == 0 || width == width_) return false;
    LoadText(width, settings_);
    return true;
}

bool TChapter::ReadFed(std::uint8_t width, std::uint8_t tabSize, TEncoding encoding) {
    growth_ = std::make_unique<TGrowth>(*Lines, TrackStarts ? &Starts : nullptr, Styles, width, tabSize, encoding,
                                        highlights_);
    // What has come by now, not what keeps coming while it is wrapped: a fast producer must not hold the first
    // screen back. The rest is Grow's.
    return GrowStep(0, Feed->Size()) != TGrowStep::NotUtf8;  // LoadText reads it again as code page 437
}

bool TChapter::Growing() const { return coreRead_ || (growth_ && !growth_->Ended); }

bool TChapter::Waiting() const {
    if (coreRead_) return true;
    return growth_ && !growth_->Ended && Feed && (growth_->From < Feed->Size() || !Feed->Reading());
}

bool TChapter::Grow(std::size_t most) {
    if (coreRead_) return GrowOnCores(most);
    switch (GrowStep(most)) {
        case TGrowStep::Same: return false;
        case TGrowStep::Changed: return true;
        case TGrowStep::NotUtf8: break;
    }
    // Not UTF-8 after all: everything that came is read again as code page 437.
    TTextSettings cp437 = settings_;
    cp437.Encoding = TEncoding::Cp437;
    LoadText(width_, cp437);
    return true;
}

TChapter::TGrowStep TChapter::GrowStep(std::size_t most, std::int64_t until) {
    if (!growth_ || growth_->Ended || !Feed) return TGrowStep::Same;
    TGrowth& g = *growth_;
    const std::int32_t before = Lines->Count;
    const auto changed = [&] { return Lines->Count != before ? TGrowStep::Changed : TGrowStep::Same; };
    auto feed = [&](std::string_view bytes) { g.Feed(bytes); };
    const bool autoEncoding = g.Encoding == TEncoding::Auto;
    std::size_t done = 0;
    // The state is read before the bytes, so that none that came before the end is missed.
    const bool ended = !Feed->Reading();
    for (std::string_view piece = Feed->Piece(g.From); !piece.empty() && !g.Wrapper.Stopped();
         piece = Feed->Piece(g.From)) {
        if ((most > 0 && done >= most) || g.From >= until) return changed();
        if (static_cast<std::int64_t>(piece.size()) > until - g.From)
            piece = piece.substr(0, static_cast<std::size_t>(until - g.From));
        if (most > 0 && piece.size() > most - done) piece = piece.substr(0, most - done);
        if (!MemCharge(piece.size())) {
            ++DroppedLines;  // out of memory: keep what came and read no more
            Feed->Stop();
            g.Ended = true;
            return TGrowStep::Changed;
        }
        g.Charged += piece.size();
        g.From += static_cast<std::int64_t>(piece.size());
        done += piece.size();
        g.Target.Prepare(piece.size());
        if (!g.Decoder.Feed(piece, feed) && autoEncoding) return TGrowStep::NotUtf8;
    }
    if (g.Wrapper.Stopped()) {
        ++DroppedLines;
        Lines->Reset();
        Styles.Truncate(Lines->Count);
        Feed->Stop();
        g.Ended = true;
        return TGrowStep::Changed;
    }
    if (!ended || g.From < Feed->Size()) return changed();
    if (!g.Decoder.Finish(feed) && autoEncoding) return TGrowStep::NotUtf8;
    g.Finish();
    UnshownChars = g.Decoder.Unshown();
    KeptBytes = g.Decoder.Kept();
    g.Ended = true;
    if (const std::string why = Feed->Reason(); !why.empty()) gReporter(why, *this);  // damaged compressed data
    return TGrowStep::Changed;
}

bool TChapter::Search(std::string_view text, std::int32_t first, std::int32_t last, std::int32_t& line) const {
    if (first < 0 || first > last || last >= Lines->Count || Lines->Status < 0) return false;
    const TLineMatcher matcher(text, ReadAs);
    line = last + 1;
    return !ForEachMatchingLine(*this, matcher, first, last, [&line](std::int32_t found) {
        line = found;
        return false;
    });
}

}  // namespace lecterna
