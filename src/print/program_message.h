#pragma once
// What a program the print layer ran (the spooler, the PDF maker) wrote on standard error, made into
// one line of code page 437 for a message box: blanks and control characters run together into single
// spaces, and a long text is cut with "...".
#include <string>
#include <string_view>

namespace lecterna {

std::string ProgramMessageLine(std::string_view said);

}  // namespace lecterna
