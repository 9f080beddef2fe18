#include "tui/char_traits.h"

#include "objects/utf8_text.h"
#include "terminal/cell_text.h"

namespace lecterna::char_traits {

std::atomic<std::uint8_t> gBmp[0x10000];

std::uint8_t Learn(char32_t cp) {
    std::uint8_t bits = kKnown;
    if (CharColumns(cp) == 2) bits |= kWide;
    if (IsPlainChar(cp)) {
        bits |= kPlain;
        if (ShownChar(cp) == cp && KindOfChar(cp) != TCharKind::Mark) bits |= kAsItself;
    }
    // Every thread works out the same bits, so a race only does the work twice.
    if (cp < 0x10000) gBmp[cp].store(bits, std::memory_order_relaxed);
    return bits;
}

}  // namespace lecterna::char_traits
