// Fuzzes the page loop: the first bytes choose the options, margins, page length and first page number,
// the rest is the text, one line per "\n". Every setting must end, print at most one page per text line,
// keep every page within its bounds, and print each text line exactly once, in order, unless a page has
// no room for text at all (then exactly one page is printed). With bit 0x40 of the first byte, form feeds
// in the text stay: they end pages, every page still has the same length and ends with the one form feed
// the device sends. The plain job kind, whose body lines go out
// as blocks and whose pages without an audience are only counted, must print and map exactly what the same
// kind prints through its hooks, on any block size.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "objects/collection.h"
#include "objects/pstring.h"
#include "print/collection_print_job.h"
#include "print/memory_device.h"
#include "print/page_map.h"
#include "print/page_number.h"

namespace lecterna {
namespace {

class TFuzzText : public TCollection {
public:
    TFuzzText() : TCollection(16, 64) {}
    ~TFuzzText() override { FreeAll(); }
    void FreeItem(void* item) override { DisposeStr(static_cast<PString>(item)); }
};

// Marks the header and footer, and numbers pages in roman on odd pages to reach that field too.
class TFuzzJob : public TCollectionPrintJob {
public:
    static std::unique_ptr<TFuzzJob> Init(PCollection list) {
        std::unique_ptr<TFuzzJob> job(new TFuzzJob);
        if (!job->InitCollection(list)) return nullptr;
        return job;
    }
    void PrintHeader() override {
        WriteChars("\x01");
        TCollectionPrintJob::PrintHeader();
    }
    void PrintPageNumber() override {
        WritePageNumberField(PageNo % 2 ? RomanPageNumber(PageNo) : std::to_string(PageNo));
        NextLine();
    }
};

// The plain kind with a body hook overridden by one that calls the original: it prints through the hooks.
class THookedJob : public TCollectionPrintJob {
public:
    static std::unique_ptr<TCollectionPrintJob> Init(PCollection list, bool hooked) {
        if (!hooked) return TCollectionPrintJob::Init(list);
        std::unique_ptr<THookedJob> job(new THookedJob);
        if (!job->InitCollection(list)) return nullptr;
        return job;
    }
    void PrintLine() override { TCollectionPrintJob::PrintLine(); }
};

void Check(bool ok) {
    if (!ok) __builtin_trap();
}

}  // namespace
}  // namespace lecterna

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace lecterna;
    if (size < 7) return 0;
    TFuzzText text;
    std::string_view rest(reinterpret_cast<const char*>(data) + 7, size - 7);
    const bool formFeeds = (data[0] & 0x40) != 0;
    std::vector<std::string> lines;
    while (!rest.empty() && text.Count() < kMaxCollectionSize) {
        std::size_t nl = rest.find('\n');
        std::string line(rest.substr(0, nl));
        for (char& c : line)
            if ((c == '\f' && !formFeeds) || c == '\r' || c == '\x01') c = '.';  // keep the marks readable
        if (line.size() > 255) line.resize(255);
        lines.push_back(line);
        text.Insert(NewStr(line));
        rest = nl == std::string_view::npos ? std::string_view() : rest.substr(nl + 1);
    }
    // The settings come from the first bytes.
    auto configure = [data](TPrintJob& j) {
        j.Options = data[0] & (poLineNumbers | poHeader | poFooter | poPageNumbers | poMargins);
        j.MarginTop = data[1];
        j.MarginBottom = data[2];
        j.MarginLeft = data[3];
        j.MarginRight = data[4];
        j.LinesPerPage = data[5];
        j.PageNo = data[6];
    };
    auto job = TFuzzJob::Init(&text);
    configure(*job);
    TMemoryPrintDevice device;
    job->Device = &device;
    job->Run();

    const std::string& bytes = device.Bytes();
    std::size_t pages = 0, lineEnds = 0;
    for (char c : bytes) pages += c == '\f', lineEnds += c == '\r';
    // A text of nothing but form feeds prints no page: no form feed makes an empty page.
    const bool onlyFormFeeds = std::all_of(lines.begin(), lines.end(), [](const std::string& l) {
        return !l.empty() && l.find_first_not_of('\f') == std::string::npos;
    });
    Check(onlyFormFeeds ? pages <= 1 : pages >= 1);
    Check(!lines.empty() || bytes.empty());
    Check(pages <= lines.size());
    Check(bytes.empty() || bytes.back() == '\f');
    Check(lineEnds <= pages * 1024);
    // Pages ended by a form feed are as long as the others.
    for (std::size_t at = 0, ends = 0; at < bytes.size(); ++at) {
        if (bytes[at] == '\r') ++ends;
        if (bytes[at] != '\f') continue;
        Check(ends * pages == lineEnds);
        ends = 0;
    }
    Check(job->PageNo == data[6] + static_cast<std::int64_t>(pages));
    Check(static_cast<std::size_t>(job->LineNo) == lineEnds);
    // With room for text, every line was printed, in order; without, one page at most (a form feed line
    // may still be passed over on it).
    if (PageShape(job->Options, job->MarginTop, job->MarginBottom).BodyLines > 0)
        Check(static_cast<std::size_t>(job->TextLine) >= lines.size());
    else
        Check(pages <= 1);

    std::string printed[2];
    std::vector<std::int32_t> mapped[2];
    for (int hooked = 0; hooked < 2; ++hooked) {
        auto plain = THookedJob::Init(&text, hooked != 0);
        configure(*plain);
        TMemoryPrintDevice out(1 + size % 301);
        plain->Device = &out;
        plain->Run();
        printed[hooked] = out.Bytes();

        auto counted = THookedJob::Init(&text, hooked != 0);
        configure(*counted);
        TPageMap map;
        TPageMapDevice device(*counted, map);
        counted->Device = &device;
        counted->Run();
        for (const TPageStart& p : map.Pages) mapped[hooked].push_back(p.FirstLine);
        mapped[hooked].push_back(static_cast<std::int32_t>(counted->LineNo));
    }
    Check(printed[0] == printed[1]);
    Check(mapped[0] == mapped[1]);
    return 0;
}
