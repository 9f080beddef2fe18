#include "app/shell/maker_texts.h"

#include <initializer_list>

namespace lecterna {
namespace {

std::string JoinLines(std::initializer_list<const char*> lines, const char* prefix, bool endLast) {
    std::string out;
    std::size_t n = 0;
    for (const char* line : lines) {
        out += prefix;
        out += line;
        if (++n < lines.size() || endLast) out += "\r\n";
    }
    return out;
}

}  // namespace

std::string FarewellText() {
    const std::string name = std::string("   ") + kMakerName;
    const std::string notice = std::string("   ") + kMakerNotice;
    return JoinLines(
        {"", "Thank you for using Lecterna from the Lecterna Project. You can reach us at:", "", name.c_str(),
         notice.c_str(), "   Lecterna Documentation Viewer/Printer, Version 1.0", "", kMakerGuide, "", kMakerManual},
        "", true);
}

std::string AboutText() {
    return JoinLines(
        {"Lecterna Documentation Viewer/Editor", "by", kMakerName, kMakerNotice, "",
         "For help and news of this program", "read its user guide and manual page:", "", kMakerGuide, kMakerManual},
        "\x03", false);
}

}  // namespace lecterna
