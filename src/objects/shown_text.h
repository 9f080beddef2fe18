#pragma once
// Bytes from outside the program (a file's text, a file name, another program's message) made safe to
// write to a terminal, for everything written to standard output and standard error: no such byte may
// reach the terminal as a control sequence. The full-screen program shows them as glyphs instead.
#include <string>
#include <string_view>

namespace lecterna {

// bytes with every control character visible: C0 controls as ^@ to ^_ (a tab as ^I, a line end as ^J),
// DEL as ^?, and the C1 controls U+0080 to U+009F and every byte that is not part of valid UTF-8 as \ooo
// (three octal digits). Valid UTF-8 otherwise passes unchanged.
std::string ShownSafely(std::string_view bytes);

}  // namespace lecterna
