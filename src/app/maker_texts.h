#pragma once
// The texts that name the program's maker: the farewell written to standard output after a normal run,
// and the lines of the About box.
#include <string>

namespace lecterna {

// Ten lines, each ended by CR LF.
std::string FarewellText();

// Ten lines separated by CR LF, each beginning with character 3 so the static text centres it.
std::string AboutText();

}  // namespace lecterna
