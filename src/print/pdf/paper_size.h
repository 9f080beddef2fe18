#pragma once
// Paper sizes for PDF pages, in points (1/72 inch). The system's paper is the first of: the PAPERSIZE
// variable, the system paper file (libpaper where it is built in: PAPERCONF, /etc/papersize), the
// locale's LC_PAPER (only when a locale variable names one), and A4.
#include <string>
#include <string_view>

namespace lecterna {

struct TPaper {
    std::string Name;  // as the user would write it: "A4", "Letter"
    double Width = 0;
    double Height = 0;
};

// The paper of a name, in any case ("a4", "Letter", "legal", "A3", "A5", "B5", and any other libpaper
// knows); false for a name that is none.
bool PaperByName(std::string_view name, TPaper& paper);

// The system's paper, as above.
TPaper SystemPaper();

}  // namespace lecterna
