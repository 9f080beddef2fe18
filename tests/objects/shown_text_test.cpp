// Bytes from outside made safe for the terminal: controls visible, UTF-8 kept.
#include "objects/shown_text.h"

#include <gtest/gtest.h>

namespace lecterna {
namespace {

TEST(ShownSafely, ControlsBecomeVisibleAndUtf8Stays) {
    const struct {
        const char* name;
        std::string in, out;
    } rows[] = {
        {"plain", "ch1.txt: not found.", "ch1.txt: not found."},
        {"empty", "", ""},
        {"OSC 52 clipboard and title", "\x1b]52;c;aGk=\x07x.txt", "^[]52;c;aGk=^Gx.txt"},
        {"CSI", "\x1b[2J", "^[[2J"},
        {"tab, line end, CR", "a\tb\nc\rd", "a^Ib^Jc^Md"},
        {"NUL and DEL", std::string("a\0b\x7f", 4), "a^@b^?"},
        {"UTF-8 kept", "caf\xc3\xa9 \xe2\x80\x94 \xf0\x9f\x98\x80", "caf\xc3\xa9 \xe2\x80\x94 \xf0\x9f\x98\x80"},
        {"C1 CSI as UTF-8",
         "\xc2\x9b"
         "2J",
         "\\302\\2332J"},
        {"C1 CSI as a raw byte",
         "\x9b"
         "2J",
         "\\2332J"},
        {"Latin-1 byte", "caf\xe9", "caf\\351"},
        {"cut sequence at the end", "x\xe2\x80", "x\\342\\200"},
        {"overlong slash", "\xc0\xaf", "\\300\\257"},
        {"backslash and caret as they are", "a\\b^c", "a\\b^c"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(ShownSafely(row.in), row.out);
    }
}

}  // namespace
}  // namespace lecterna
