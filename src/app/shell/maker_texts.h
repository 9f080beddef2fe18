#pragma once
// The texts that name the program's maker: the farewell written to standard output after a normal run,
// and the lines of the About box.
#include <string>

namespace lecterna {

// The maker lines that the farewell, the About box and the usage screen share: the maker's name, its
// legal notice, and where the user finds help (the program has no web site or mail address of its own).
inline constexpr const char* kMakerName = "the Lecterna Project";
inline constexpr const char* kMakerNotice = "Free software; see the README for terms. 2026";
inline constexpr const char* kMakerGuide = "User guide: Help > User guide";
inline constexpr const char* kMakerManual = "Manual page: man lecterna";

// Ten lines, each ended by CR LF.
std::string FarewellText();

// Ten lines separated by CR LF, each beginning with character 3 so the static text centres it.
std::string AboutText();

}  // namespace lecterna
