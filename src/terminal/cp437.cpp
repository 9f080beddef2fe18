#include "terminal/cp437.h"

#include "objects/utf8_text.h"

namespace lecterna {
namespace {

constexpr char kAscii[] =
    " ??????*????????"
    "><|????|^v><?-^v"
    " !\"#$%&'()*+,-./"
    "0123456789:;<=>?"
    "@ABCDEFGHIJKLMNO"
    "PQRSTUVWXYZ[\\]^_"
    "`abcdefghijklmno"
    "pqrstuvwxyz{|}~?"
    "CueaaaaceeeiiiAA"
    "E??ooouuyOU?????"
    "aiounNao????????"
    "###|++++++|+++++"
    "++++-++++++++-++"
    "+++++++++++#####"
    "????????????????"
    "?????????**?n?# ";
// Sixteen rows of 16 characters and the closing zero make 257; a lost character would shift the
// entries after it.
static_assert(sizeof kAscii == 257, "one stand-in per byte");

struct TLineGlyph {
    std::uint8_t byte;
    char letter;
};

constexpr TLineGlyph kLineDrawing[] = {
    {0xC4, 'q'}, {0xCD, 'q'}, {0xB3, 'x'}, {0xBA, 'x'}, {0xDA, 'l'}, {0xC9, 'l'}, {0xD5, 'l'}, {0xD6, 'l'}, {0xBF, 'k'},
    {0xBB, 'k'}, {0xB8, 'k'}, {0xB7, 'k'}, {0xC0, 'm'}, {0xC8, 'm'}, {0xD4, 'm'}, {0xD3, 'm'}, {0xD9, 'j'}, {0xBC, 'j'},
    {0xBE, 'j'}, {0xBD, 'j'}, {0xC3, 't'}, {0xCC, 't'}, {0xC6, 't'}, {0xC7, 't'}, {0xB4, 'u'}, {0xB9, 'u'}, {0xB5, 'u'},
    {0xB6, 'u'}, {0xC2, 'w'}, {0xCB, 'w'}, {0xD1, 'w'}, {0xD2, 'w'}, {0xC1, 'v'}, {0xCA, 'v'}, {0xCF, 'v'}, {0xD0, 'v'},
    {0xC5, 'n'}, {0xCE, 'n'}, {0xD8, 'n'}, {0xD7, 'n'}, {0xB0, 'a'}, {0xB1, 'a'}, {0xB2, 'a'}, {0xDB, '0'}, {0x04, '`'},
    {0x07, '~'}, {0xF9, '~'}, {0xFA, '~'}, {0xF8, 'f'}, {0xF1, 'g'}, {0xF3, 'y'}, {0xF2, 'z'}, {0xE3, '{'}, {0x9C, '}'},
    {0x1B, ','}, {0x11, ','}, {0x1A, '+'}, {0x10, '+'}, {0x19, '.'}, {0x1F, '.'}, {0x18, '-'}, {0x1E, '-'},
};

}  // namespace

char Cp437LineDrawing(std::uint8_t byte) {
    for (const TLineGlyph& glyph : kLineDrawing)
        if (glyph.byte == byte) return glyph.letter;
    // This is the number 0; the letter for 0xDB is the character '0', so a block is not mistaken
    // for no match.
    return 0;
}

char32_t Cp437ToUnicode(std::uint8_t byte) { return Cp437Glyph(byte); }

char Cp437ToAscii(std::uint8_t byte) { return kAscii[byte]; }

char AsciiLookAlike(char32_t cp) {
    if (cp >= 0x20 && cp < 0x7F) return static_cast<char>(cp);
    std::uint8_t byte = 0;
    if (UnicodeToCp437(cp, byte) && byte != 0) return kAscii[byte];
    bool shown = false;
    std::string_view text = Cp437ForText(cp, shown);
    if (shown && text.size() == 1) {
        auto c = static_cast<unsigned char>(text[0]);
        if (c >= 0x20 && c < 0x7F) return static_cast<char>(c);
        if (c >= 0x80 && kAscii[c] != '?') return kAscii[c];
    }
    const char32_t base = BaseLetter(cp);  // é is e
    if (base >= 0x20 && base < 0x7F) return static_cast<char>(base);
    return '?';
}

}  // namespace lecterna
