// Chapter loading over any bytes and widths: the first byte is the width, the rest the chapter file. Every
// line must fit the width and hold no CR, LF or tab, and feeding the same text in pieces through the
// decoder and the wrapper must give the same lines (unless the text begins as compressed data does).
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "book/chapter.h"
#include "book/chapter_source.h"
#include "book/line_wrapper.h"
#include "book/text_decoder.h"
#include "objects/utf8_text.h"

using namespace lecterna;

namespace {

const std::string& ChapterPath() {
    // run.sh points TMPDIR at a folder it removes, since libFuzzer may end without running destructors.
    static const std::string path = [] {
        const char* dir = std::getenv("TMPDIR");
        return std::string(dir && *dir ? dir : "/tmp") + "/lecterna-chapter-fuzz-" + std::to_string(::getpid()) +
               ".txt";
    }();
    return path;
}

void WriteChapter(std::string_view text) {
    std::FILE* f = std::fopen(ChapterPath().c_str(), "wb");
    if (!f) std::abort();
    if (!text.empty() && std::fwrite(text.data(), 1, text.size(), f) != text.size()) std::abort();
    std::fclose(f);
}

struct TCleanup {
    ~TCleanup() { std::remove(ChapterPath().c_str()); }
} cleanup;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) return 0;
    const std::uint8_t width = data[0];
    std::string_view text(reinterpret_cast<const char*>(data + 1), size - 1);
    WriteChapter(text);

    auto chapter = TChapter::Init("Fuzz");
    chapter->Insert(TProfileEntry::Init("FILE=" + ChapterPath()).release());
    bool loaded = chapter->LoadText(width);
    if (width == 0) {
        if (loaded || chapter->Lines->Count != 0) std::abort();
        return 0;
    }
    // Text that begins as compressed data does is unpacked: its lines only have to fit.
    const bool packed = CompressionOf(text) != TCompression::None;
    if (!loaded && !packed) std::abort();
    std::vector<std::string> lines;
    for (std::int32_t i = 0; i < chapter->Lines->Count; ++i) {
        std::string_view line = chapter->Line(i);
        // Code page 437 a byte a column; UTF-8 in columns (a wide character alone may pass a width of 1).
        const std::size_t columns = chapter->ReadAs == TEncoding::Utf8 ? TextColumns(line) : line.size();
        if (line.size() > 255 || columns > std::max<std::size_t>(width, 2) ||
            line.find_first_of("\r\n\t") != std::string_view::npos)
            std::abort();
        lines.emplace_back(line);
    }
    if (packed) return 0;
    // The same text fed in pieces whose sizes come from the text itself: as UTF-8 while it is, else as
    // code page 437.
    auto inPieces = [&](TEncoding encoding, std::vector<std::string>& pieces) {
        pieces.clear();
        TLineWrapper wrapper(width, 1, encoding != TEncoding::Cp437);
        TTextDecoder decoder(encoding);
        auto sink = [&](std::string_view line) { pieces.emplace_back(line); };
        auto feed = [&](std::string_view bytes) { wrapper.Feed(bytes, sink); };
        for (std::size_t i = 0; i < text.size();) {
            std::size_t n = 1 + static_cast<unsigned char>(text[i]) % 7;
            if (!decoder.Feed(text.substr(i, n), feed)) return false;
            i += n;
        }
        if (!decoder.Finish(feed)) return false;
        wrapper.Finish(sink);
        return true;
    };
    std::vector<std::string> pieces;
    if (!inPieces(TEncoding::Auto, pieces) && !inPieces(TEncoding::Cp437, pieces)) std::abort();
    if (pieces != lines) std::abort();
    return 0;
}
