#include "print/pdf/paper_size.h"

#include <langinfo.h>
#include <locale.h>

#include <cctype>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <fstream>

#ifdef LECTERNA_HAVE_LIBPAPER
#include <paper.h>
#endif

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

// The paper a locale's LC_PAPER names by its size in millimetres.
bool LocalePaper(TPaper& paper) {
    const char* names[] = {"LC_ALL", "LC_PAPER", "LANG"};
    bool named = false;
    for (const char* n : names) {
        const char* v = std::getenv(n);
        if (v && *v) named = true;
    }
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
#endif
    return false;
}

}  // namespace

bool PaperByName(std::string_view name, TPaper& paper) {
    const std::string wanted = Lower(Trimmed(name));
    if (wanted.empty()) return false;
    for (const TKnownPaper& p : kPapers) {
        if (Lower(p.Name) == wanted) {
            paper = {p.Name, p.Width, p.Height};
            return true;
        }
    }
#ifdef LECTERNA_HAVE_LIBPAPER
    paperinit();
    const struct paper* info = paperinfo(wanted.c_str());
    bool found = info != nullptr;
    if (found) paper = {papername(info), paperpswidth(info), paperpsheight(info)};
    paperdone();
    return found;
#else
    return false;
#endif
}

TPaper SystemPaper() {
    TPaper paper;
    if (const char* env = std::getenv("PAPERSIZE"); env && PaperByName(env, paper)) return paper;
#ifdef LECTERNA_HAVE_LIBPAPER
    paperinit();
    // Only a paper the system names: libpaper's built-in default would hide the locale's.
    const char* file = systempapersizefile();
    std::ifstream named(file ? file : "/etc/papersize");
    char* system = named ? systempapername() : nullptr;
    paperdone();
    if (system) {
        const bool found = PaperByName(system, paper);
        std::free(system);
        if (found) return paper;
    }
#else
    std::ifstream named("/etc/papersize");
    for (std::string line; std::getline(named, line);) {
        const std::string word = Trimmed(line);
        if (word.empty() || word[0] == '#') continue;
        if (PaperByName(word, paper)) return paper;
        break;
    }
#endif
    if (LocalePaper(paper)) return paper;
    PaperByName("A4", paper);
    return paper;
}

}  // namespace lecterna
