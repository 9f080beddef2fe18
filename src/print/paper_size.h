#pragma once
// Paper sizes for PDF pages, in points (1/72 inch). The system's paper is the first of: the PAPERSIZE
// variable; the paper file that PAPERCONF names, else /etc/papersize (the files libpaper reads: the first
// word that is not a comment); the size of the locale's LC_PAPER, when a locale variable names one; A4.
#include <string>
#include <string_view>

namespace lecterna {

struct TPaper {
    std::string Name;  // as the user would write it: "A4", "Letter"
    double Width = 0;
    double Height = 0;
};

// The paper of a name in any case: "A3", "A4", "A5", "B5", "Letter" or "Legal"; false for any other.
bool PaperByName(std::string_view name, TPaper& paper);

// The names PaperByName knows, for a message: "A3, A4, A5, B5, Letter or Legal".
std::string PaperNames();

// The system's paper, as above.
TPaper SystemPaper();

}  // namespace lecterna
