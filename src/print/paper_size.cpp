#include "print/paper_size.h"

#include <langinfo.h>
#include <locale.h>

#include <cctype>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <fstream>

namespace lecterna {
namespace {

struct TKnownPaper {
    const char* Name;
    double Width;
    double Height;
};
constexpr TKnownPaper kPapers[] = {
    {"A3", 842, 1191}, {"A4", 595, 842}, {"A5", 420, 595}, {"B5", 499, 709}, {"Letter", 612, 792}, {"Legal", 612, 1008},
};

std::string Lower(std::string_view s) {
    std::string out;
    for (char c : s) out += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

std::string Trimmed(std::string_view s) {
    while (!s.empty() && std::isspace(static_cast<unsigned char>(s.front()))) s.remove_prefix(1);
    while (!s.empty() && std::isspace(static_cast<unsigned char>(s.back()))) s.remove_suffix(1);
    return std::string(s);
}

// The paper a paper file names: its first word that is not in a comment.
bool FilePaper(const std::string& path, TPaper& paper) {
    std::ifstream file(path);
    for (std::string line; std::getline(file, line);) {
        const std::string word = Trimmed(line.substr(0, line.find('#')));
        if (!word.empty()) return PaperByName(word.substr(0, word.find_first_of(" \t")), paper);
    }
    return false;
}

// The paper whose size in millimetres the locale's LC_PAPER gives.
bool LocalePaper(TPaper& paper) {
    bool named = false;
    for (const char* n : {"LC_ALL", "LC_PAPER", "LANG"})
        if (const char* v = std::getenv(n); v && *v) named = true;
    if (!named) return false;
#ifdef __GLIBC__
    locale_t loc = newlocale(LC_PAPER_MASK, "", static_cast<locale_t>(0));
    if (loc == static_cast<locale_t>(0)) return false;
    // glibc gives the sizes as integers in the pointer's place.
    const auto height = static_cast<int>(reinterpret_cast<std::intptr_t>(nl_langinfo_l(_NL_PAPER_HEIGHT, loc)));
    const auto width = static_cast<int>(reinterpret_cast<std::intptr_t>(nl_langinfo_l(_NL_PAPER_WIDTH, loc)));
    freelocale(loc);
    for (const TKnownPaper& p : kPapers) {
        if (std::abs(p.Width * 25.4 / 72 - width) < 2 && std::abs(p.Height * 25.4 / 72 - height) < 2) {
            paper = {p.Name, p.Width, p.Height};
            return true;
        }
    }
#else
    (void)paper;
#endif
    return false;
}

}  // namespace

bool PaperByName(std::string_view name, TPaper& paper) {
    const std::string wanted = Lower(Trimmed(name));
    for (const TKnownPaper& p : kPapers) {
        if (Lower(p.Name) == wanted) {
            paper = {p.Name, p.Width, p.Height};
            return true;
        }
    }
    return false;
}

std::string PaperNames() { return "A3, A4, A5, B5, Letter or Legal"; }

TPaper SystemPaper() {
    TPaper paper;
    if (const char* env = std::getenv("PAPERSIZE"); env && *env && PaperByName(env, paper)) return paper;
    const char* conf = std::getenv("PAPERCONF");
    if (FilePaper(conf && *conf ? conf : "/etc/papersize", paper)) return paper;
    if (LocalePaper(paper)) return paper;
    PaperByName("A4", paper);
    return paper;
}

}  // namespace lecterna
