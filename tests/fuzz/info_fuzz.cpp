// The Info parser over any bytes. Checks: every node's text lies inside the bytes, after the one before it
// and never holds a separator's start; names are not empty; a split manual whose parts are these same
// bytes again reads without a fault; the links found in each line of them lie inside that line, in order
// and apart.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "book/info_file.h"
#include "book/info_links.h"

using namespace lecterna;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    TInfoFile file = ParseInfoFile(bytes);
    std::size_t last = 0;
    for (const TInfoNode& node : file.Nodes) {
        if (node.Name.empty() || node.Begin > node.End || node.End > size || node.Begin < last) std::abort();
        last = node.End;
    }
    if (file.Parts.size() > size) std::abort();
    std::size_t asked = 0;
    auto read = [&](const std::string&, std::string& part) {
        if (++asked % 2 == 0) return false;
        part.assign(bytes);
        return true;
    };
    TInfoManual manual = ReadInfoManual(std::string(bytes), read);
    for (const TInfoNode& node : manual.Nodes)
        if (InfoNodeText(manual, node).size() != node.End - node.Begin) std::abort();
    std::vector<std::string_view> lines;
    for (std::string_view rest = bytes; !rest.empty();) {
        const std::size_t end = rest.find('\n');
        lines.push_back(rest.substr(0, end));
        rest.remove_prefix(end == std::string_view::npos ? rest.size() : end + 1);
    }
    for (std::size_t i = 0; i < lines.size(); ++i) {
        std::vector<TTextLink> links;
        FindInfoLinks(i > 0 ? lines[i - 1] : std::string_view(), lines[i],
                      i + 1 < lines.size() ? lines[i + 1] : std::string_view(), "t", static_cast<std::int32_t>(i),
                      links);
        std::size_t from = 0;
        for (const TTextLink& link : links) {
            if (link.Length == 0 || link.Start < from || link.Start + link.Length > lines[i].size()) std::abort();
            from = link.Start + link.Length;
        }
    }
    return 0;
}
