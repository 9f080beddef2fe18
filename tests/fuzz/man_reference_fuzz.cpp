// The man page reference finder over any three lines (split at the first two newlines of the input).
// Checks: every span lies in the line, after the one before it; every page has a name man may be given and a
// section; a name parsed from any bytes is one man may be given.
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "book/man_page.h"

using namespace lecterna;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string_view rest(reinterpret_cast<const char*>(data), size);
    std::string_view lines[3];
    for (int i = 0; i < 3; ++i) {
        const std::size_t end = i < 2 ? rest.find('\n') : std::string_view::npos;
        lines[i] = rest.substr(0, end);
        rest = end == std::string_view::npos ? std::string_view() : rest.substr(end + 1);
    }
    std::size_t last = 0;
    for (const TManReference& ref : FindManReferences(lines[1], lines[0], lines[2])) {
        if (ref.Begin < last || ref.Begin >= ref.End || ref.End > lines[1].size()) std::abort();
        if (ref.Page.Name.empty() || !IsManSection(ref.Page.Section)) std::abort();
        last = ref.End;
    }
    TManPageName page;
    if (ParseManPageName(lines[0], page) && (!IsManPageName(page.Name) || page.Name.starts_with("-"))) std::abort();
    return 0;
}
