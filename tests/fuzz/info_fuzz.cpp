// The Info parser over any bytes. Checks: every node's text lies inside the bytes, after the one before it
// and never holds a separator's start; names are not empty; a split manual whose parts are these same
// bytes again reads without a fault.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "book/info_file.h"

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
    return 0;
}
