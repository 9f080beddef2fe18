#include "app/maker_texts.h"

#include <initializer_list>

namespace lecterna {
namespace {

std::string JoinLines(std::initializer_list<const char*> lines, const char* prefix, bool endLast) {
    std::string out;
    std::size_t n = 0;
    for (const char* line : lines) {
        out += prefix;
        out += line;
        // n counts the lines written so far, so without endLast the tenth of ten gets no CR LF.
        if (++n < lines.size() || endLast) out += "\r\n";
    }
    return out;
}

}  // namespace

std::string FarewellText() {
    return JoinLines({"",
                      "Thank you for using Lecterna from the Lecterna Project. You can reach us at:",
                      "",
                      "   the Lecterna Project",
                      "   Lecterna Documentation Viewer/Printer",
                      "   Version 1.0",
                      "",
                      "Visit our web site at https://lecterna.example.org",
                      "",
                      "Electronic mail: lecterna@example.org"},
                     "", true);
}

std::string AboutText() {
    return JoinLines({"Lecterna Documentation Viewer/Editor",
                      "by",
                      "the Lecterna Project",
                      "Free software; see the README for terms. 2026",
                      "",
                      "Visit our web site for updates of our",
                      "libraries and free software:",
                      "",
                      "https://lecterna.example.org",
                      "ftp://ftp.example.org/lecterna"},
                     "\x03", false);
}

}  // namespace lecterna
