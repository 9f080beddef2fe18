#include "book/chapter.h"

#include <string>

#include "book/line_wrapper.h"
#include "book/text_search.h"
#include "book/text_utils.h"
#include "objects/pstring.h"
#include "objects/stream.h"
#include "system/files.h"

namespace lecterna {

namespace {

constexpr std::size_t kChapterBuffer = 32768;

void ReportNothing(std::string_view, const TChapter&) {}

TChapterErrorReporter gReporter = ReportNothing;

// Opens the chapter file: as written, else as a DOS name. Empty unless it is an open regular file.
std::unique_ptr<TBufStream> OpenChapterFile(const std::string& path) {
    if (path.empty()) return {};
    auto stream = std::make_unique<TBufStream>(path, stOpenRead, kChapterBuffer);
    if (stream->Status != stOk) {
        std::string located = LocateBookFile(path);
        if (located != path) stream = std::make_unique<TBufStream>(located, stOpenRead, kChapterBuffer);
    }
    if (stream->Status != stOk || !stream->IsRegular()) return {};
    return stream;
}

}  // namespace

void SetChapterErrorReporter(TChapterErrorReporter reporter) { gReporter = reporter ? reporter : ReportNothing; }

std::unique_ptr<TChapter> TChapter::Init(std::string_view name) {
    if (!CanInit(name)) return {};
    std::unique_ptr<TChapter> chapter(new TChapter(name));
    chapter->Lines = TPagedCollection::Init(10, 10);
    if (!chapter->Lines) return {};
    return chapter;
}

TChapter::TChapter(std::string_view name) : TProfileSection(name) {}

TChapter::~TChapter() = default;

std::string_view TChapter::Line(std::int32_t index) const {
    if (index < 0 || index >= Lines->Count) return {};
    return StrView(static_cast<const char*>(Lines->At(index)));
}

bool TChapter::LoadText(std::uint8_t width) {
    Lines->Reset();
    if (Lines->Count > 0) Lines->FreeAll();
    DroppedLines = 0;
    if (width == 0) return false;
    std::unique_ptr<TBufStream> stream = OpenChapterFile(GetString("FILE"));
    if (!stream) {
        gReporter(kChapterOpenError, *this);
        return false;
    }
    auto store = [this](std::string_view text) {
        PString line = NewStr(text);
        if (!text.empty() && !line) {  // no memory for the text: the line is dropped
            ++DroppedLines;
            return;
        }
        if (!Lines->Insert(line)) {
            DisposeStr(line);
            ++DroppedLines;
            Lines->Reset();  // let later lines in if memory comes back
        }
    };
    TLineWrapper wrapper(width);
    const std::int64_t size = stream->GetSize();
    std::int64_t read = 0;
    while (read < size) {
        std::string_view chunk = stream->Peek();
        if (chunk.empty()) break;  // a read error, or the file shrank
        if (static_cast<std::int64_t>(chunk.size()) > size - read) chunk = chunk.substr(0, size - read);
        wrapper.Feed(chunk, store);
        stream->Consume(chunk.size());
        read += static_cast<std::int64_t>(chunk.size());
    }
    wrapper.Finish(store);
    return stream->Status == stOk && read == size;
}

bool TChapter::Search(std::string_view text, std::int32_t first, std::int32_t last, std::int32_t& line) const {
    if (first < 0 || first > last || last >= Lines->Count || Lines->Status < 0) return false;
    const std::string upper = UpperCase(text);
    for (line = first; line < Lines->Count; ++line)
        if (ContainsUpper(StrView(static_cast<const char*>(Lines->UncheckedAt(line))), upper)) return true;
    return false;
}

}  // namespace lecterna
