#include "terminal/input_decoder.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "terminal/event_text.h"

namespace lecterna {
namespace {

using namespace std::string_literals;
// A separate literal, because a hex escape takes in the hex digits that follow it: ESC "1" is two
// bytes, while "\x1b1" would be read as one escape.
#define ESC "\x1b"

// One read from the terminal: bytes that arrive together, at a time in milliseconds.
struct TFeed {
    std::string bytes;
    std::int64_t atMs;
};

// Everything the decoder yields by drainMs, as "KEY 3D00, MOUSE DOWN 10 5 B1".
std::string Decode(TInputDecoder& decoder, const std::vector<TFeed>& feeds, std::int64_t drainMs) {
    std::string out;
    TInputEvent event;
    // One feed can hold several events, so Next is asked until it has no more.
    auto drain = [&](std::int64_t now) {
        while (decoder.Next(event, now)) out += (out.empty() ? "" : ", ") + EventText(event);
    };
    // The decoder is not asked between two feeds. When "x" comes 26 ms after an ESC, it has to see
    // from the times alone that the ESC had run out before.
    for (const TFeed& feed : feeds) {
        decoder.Feed(feed.bytes, feed.atMs);
        drain(feed.atMs);
    }
    // No new bytes here, only a later time: this is what releases a lone Esc or drops a sequence
    // that was cut short.
    drain(drainMs);
    return out;
}

// Draining at 1000 ms is far beyond the default delay of 25 ms, so nothing is still held when the
// text is returned.
std::string DecodeAll(const std::string& bytes, const TDecoderOptions& options = {}) {
    TInputDecoder decoder(options);
    return Decode(decoder, {{bytes, 0}}, 1000);
}

// All bytes carry the time 0. Only the splitting differs from DecodeAll, and no delay can run out
// between two bytes.
std::string DecodeByteByByte(const std::string& bytes) {
    TInputDecoder decoder;
    std::vector<TFeed> feeds;
    for (char c : bytes) feeds.push_back({std::string(1, c), 0});
    return Decode(decoder, feeds, 1000);
}

// Also used for the mouse rows. bytes is a std::string so that a row can hold a NUL, and an empty
// expected text means that no event may come.
struct TKeyRow {
    const char* name;
    std::string bytes;
    const char* expected;
};

const std::vector<TKeyRow> kKeyRows = {
    // Plain bytes.
    {"CR is Enter", "\r", "KEY 1C0D"},
    {"LF is Enter", "\n", "KEY 1C0D"},
    {"Tab", "\t", "KEY 0F09"},
    {"DEL is Backspace", "\x7f", "KEY 0E08"},
    {"BS is Backspace", "\x08", "KEY 0E08"},
    {"Ctrl+A", "\x01", "KEY 0001 S04"},
    {"Ctrl+Z", "\x1a", "KEY 001A S04"},
    {"letters and space", "aA ", "KEY 0061, KEY 0041, KEY 0020"},
    {"NUL is no key", "\0"s, ""},
    // Function keys: xterm, tmux and screen send F1-F4 as ESC O, the rest as ESC [ n ~.
    {"F1", ESC "OP", "KEY 3B00"},
    {"F2", ESC "OQ", "KEY 3C00"},
    {"F3", ESC "OR", "KEY 3D00"},
    {"F4", ESC "OS", "KEY 3E00"},
    {"F5", ESC "[15~", "KEY 3F00"},
    {"F6", ESC "[17~", "KEY 4000"},
    {"F7", ESC "[18~", "KEY 4100"},
    {"F8", ESC "[19~", "KEY 4200"},
    {"F9", ESC "[20~", "KEY 4300"},
    {"F10", ESC "[21~", "KEY 4400"},
    {"F11", ESC "[23~", "KEY 8500"},
    {"F12", ESC "[24~", "KEY 8600"},
    {"rxvt F1", ESC "[11~", "KEY 3B00"},
    {"rxvt F4", ESC "[14~", "KEY 3E00"},
    {"linux F1", ESC "[[A", "KEY 3B00"},
    {"linux F5", ESC "[[E", "KEY 3F00"},
    // Cursor and editing keys.
    {"Up", ESC "[A", "KEY 4800"},
    {"Down", ESC "[B", "KEY 5000"},
    {"Right", ESC "[C", "KEY 4D00"},
    {"Left", ESC "[D", "KEY 4B00"},
    {"Up, application mode", ESC "OA", "KEY 4800"},
    {"Home ESC [ H", ESC "[H", "KEY 4700"},
    {"End ESC [ F", ESC "[F", "KEY 4F00"},
    {"Home ESC O H", ESC "OH", "KEY 4700"},
    {"End ESC O F", ESC "OF", "KEY 4F00"},
    {"Home ESC [ 1 ~", ESC "[1~", "KEY 4700"},
    {"End ESC [ 4 ~", ESC "[4~", "KEY 4F00"},
    {"rxvt Home", ESC "[7~", "KEY 4700"},
    {"rxvt End", ESC "[8~", "KEY 4F00"},
    {"Ins", ESC "[2~", "KEY 5200"},
    {"Del", ESC "[3~", "KEY 5300"},
    {"PgUp", ESC "[5~", "KEY 4900"},
    {"PgDn", ESC "[6~", "KEY 5100"},
    {"keypad Enter", ESC "OM", "KEY 1C0D"},
    {"keypad digit", ESC "Oq", "KEY 0031"},
    // Modifier forms.
    {"Shift+F1", ESC "[1;2P", "KEY 5400 S03"},
    {"Ctrl+F3 is R, never a position report", ESC "[1;5R", "KEY 6000 S04"},
    {"Alt+F3", ESC "[1;3R", "KEY 6A00 S08"},
    {"Shift+F5", ESC "[15;2~", "KEY 5800 S03"},
    {"Ctrl+F10", ESC "[21;5~", "KEY 6700 S04"},
    {"Shift+F12", ESC "[24;2~", "KEY 8800 S03"},
    {"Ctrl+F12", ESC "[24;5~", "KEY 8A00 S04"},
    {"Alt+F12", ESC "[24;3~", "KEY 8C00 S08"},
    {"Ctrl+Alt+F1 takes the Alt code", ESC "[1;7P", "KEY 6800 S0C"},
    {"Meta counts as Alt", ESC "[1;9P", "KEY 6800 S08"},
    {"old Shift+F1", ESC "O2P", "KEY 5400 S03"},
    {"Ctrl+Up", ESC "[1;5A", "KEY 8D00 S04"},
    {"Ctrl+Down", ESC "[1;5B", "KEY 9100 S04"},
    {"Ctrl+Right", ESC "[1;5C", "KEY 7400 S04"},
    {"Ctrl+Left", ESC "[1;5D", "KEY 7300 S04"},
    {"Ctrl+Home", ESC "[1;5H", "KEY 7700 S04"},
    {"Ctrl+End", ESC "[1;5F", "KEY 7500 S04"},
    {"Ctrl+PgUp", ESC "[5;5~", "KEY 8400 S04"},
    {"Ctrl+PgDn", ESC "[6;5~", "KEY 7600 S04"},
    {"Ctrl+Ins", ESC "[2;5~", "KEY 9200 S04"},
    {"Ctrl+Del", ESC "[3;5~", "KEY 9300 S04"},
    {"Shift+Up keeps the arrow code", ESC "[1;2A", "KEY 4800 S03"},
    {"Shift+End", ESC "[1;2F", "KEY 4F00 S03"},
    {"Shift+Ins", ESC "[2;2~", "KEY 0500 S03"},
    {"Shift+Del", ESC "[3;2~", "KEY 0700 S03"},
    {"Alt+Left", ESC "[1;3D", "KEY 9B00 S08"},
    {"Alt+Right", ESC "[1;3C", "KEY 9D00 S08"},
    {"Alt+PgUp", ESC "[5;3~", "KEY 9900 S08"},
    {"Alt+PgDn", ESC "[6;3~", "KEY A100 S08"},
    {"Alt+Up keeps the arrow code", ESC "[1;3A", "KEY 4800 S08"},
    {"Ctrl+Shift+Right", ESC "[1;6C", "KEY 7400 S07"},
    {"Shift+Tab", ESC "[Z", "KEY 0F00 S03"},
    // rxvt's shifted forms.
    {"rxvt Shift+Ins", ESC "[2$", "KEY 0500 S03"},
    {"rxvt Shift+Home", ESC "[7$", "KEY 4700 S03"},
    {"rxvt Ctrl+Home", ESC "[7^", "KEY 7700 S04"},
    {"rxvt Ctrl+End", ESC "[8^", "KEY 7500 S04"},
    {"rxvt Ctrl+PgUp", ESC "[5^", "KEY 8400 S04"},
    {"rxvt Ctrl+Shift+Ins", ESC "[2@", "KEY 9200 S07"},
    {"rxvt Shift+Up", ESC "[a", "KEY 4800 S03"},
    {"rxvt Shift+Left", ESC "[d", "KEY 4B00 S03"},
    {"rxvt Ctrl+Up", ESC "Oa", "KEY 8D00 S04"},
    {"rxvt Ctrl+Right", ESC "Oc", "KEY 7400 S04"},
    {"rxvt Ctrl+F1", ESC "[11^", "KEY 5E00 S04"},
    {"rxvt Shift+F3", ESC "[25~", "KEY 5600 S03"},
    {"rxvt Shift+F10", ESC "[34~", "KEY 5D00 S03"},
    {"rxvt Shift+F11", ESC "[23$", "KEY 8700 S03"},
    {"rxvt Ctrl+Shift+F3", ESC "[25^", "KEY 6000 S07"},
    {"rxvt Alt+Up", ESC ESC "[A", "KEY 4800 S08"},
    {"rxvt Alt+F3", ESC ESC "[13~", "KEY 6A00 S08"},
    // Alt as ESC and the key.
    {"Alt+X", ESC "x", "KEY 2D00 S08"},
    {"Alt+Shift+X", ESC "X", "KEY 2D00 S08"},
    {"Alt+1", ESC "1", "KEY 7800 S08"},
    {"Alt+0", ESC "0", "KEY 8100 S08"},
    {"Alt+-", ESC "-", "KEY 8200 S08"},
    {"Alt+=", ESC "=", "KEY 8300 S08"},
    {"Alt+Space", ESC " ", "KEY 0200 S08"},
    {"Alt+comma keeps the character", ESC ",", "KEY 002C S08"},
    {"Alt+Backspace", ESC "\x7f", "KEY 0E08 S08"},
    {"Ctrl+Alt+A", ESC "\x01", "KEY 0001 S0C"},
    {"Alt with a UTF-8 letter", ESC "\xc3\xa9", "KEY 0082 S08 U+00E9"},
    // Keys named by character code.
    {"CSI u Alt+x", ESC "[120;3u", "KEY 2D00 S08"},
    {"CSI u Ctrl+Enter", ESC "[13;5u", "KEY 1C0D S04"},
    {"modifyOtherKeys Ctrl+a", ESC "[27;5;97~", "KEY 0001 S04"},
    // UTF-8 text comes as its characters, with the code page 437 byte as the key where there is one.
    {"e acute", "\xc3\xa9", "KEY 0082 U+00E9"},
    {"A umlaut", "\xc3\x84", "KEY 008E U+00C4"},
    {"sharp s", "\xc3\x9f", "KEY 00E1 U+00DF"},
    {"light shade", "\xe2\x96\x91", "KEY 00B0 U+2591"},
    // What the code page lacks is kbUnicodeChar with the character as typed.
    {"curly quote as itself", "\xe2\x80\x9c", "KEY FF00 U+201C"},
    {"euro", "\xe2\x82\xac", "KEY FF00 U+20AC"},
    {"Cyrillic", "\xd0\x96", "KEY FF00 U+0416"},
    {"CJK", "\xe6\x97\xa5", "KEY FF00 U+65E5"},
    {"a combining mark", "e\xcc\x81", "KEY 0065, KEY FF00 U+0301"},
    {"a glyph of a control byte is no control key", "\xe2\x98\xba", "KEY FF00 U+263A"},
    {"house glyph of 0x7F", "\xe2\x8c\x82", "KEY FF00 U+2302"},
    {"zero-width space as typed", "\xe2\x80\x8b", "KEY FF00 U+200B"},
    {"four-byte character, text goes on",
     "\xf0\x9f\x98\x80"
     "a",
     "KEY FF00 U+1F600, KEY 0061"},
    {"stray continuation byte",
     "\xa9"
     "a",
     "KEY 0061"},
    {"lead cut by ASCII",
     "\xc3"
     "a",
     "KEY 0061"},
    {"overlong slash", "\xc0\xaf", ""},
    {"surrogate", "\xed\xa0\x80", ""},
    {"overlong three bytes, text goes on",
     "\xe0\x80\x80"
     "a",
     "KEY 0061"},
    {"past U+10FFFF, text goes on",
     "\xf4\x90\x80\x80"
     "a",
     "KEY 0061"},
    {"a sequence cut by the next one", "\xe2\x82\xc3\xa9", "KEY 0082 U+00E9"},
    {"0xFF", "\xff", ""},
    // Streams and sequences that are no key.
    {"keys in a row",
     "a" ESC "[A"
     "b" ESC "OR",
     "KEY 0061, KEY 4800, KEY 0062, KEY 3D00"},
    {"unknown n ~", ESC "[99~", ""},
    {"device attributes reply", ESC "[?1;2c", ""},
    {"paste bracket",
     ESC "[200~"
         "x",
     "KEY 0078"},
    {"sequence broken by CR", ESC "[1;5\r", "KEY 1C0D"},
    {"a long sequence is dropped whole", ESC "[" + std::string(40, '1') + "~a", "KEY 0061"},
    {"an endless sequence is not held for ever", ESC "[" + std::string(40, ';') + "~a", "KEY 0061"},
};

TEST(InputDecoder, DecodesKeyForms) {
    for (const TKeyRow& row : kKeyRows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(DecodeAll(row.bytes), row.expected);
    }
}

// Terminals may hand a sequence over in pieces: each row gives the same events byte by byte.
TEST(InputDecoder, SameEventsWhenBytesComeOneByOne) {
    for (const TKeyRow& row : kKeyRows) {
        SCOPED_TRACE(row.name);
        // Compared with the whole decoding and not with the table, so a failure here alone points
        // to state kept between feeds.
        EXPECT_EQ(DecodeByteByByte(row.bytes), DecodeAll(row.bytes));
    }
}

// Every F-key in the xterm form with no modifier, Shift, Ctrl and Alt.
TEST(InputDecoder, FunctionKeyMatrix) {
    // The four code tables and tilde share one index: entry f belongs to key F(f + 1), so their
    // order must not change.
    const TKeyCode plain[] = {kbF1, kbF2, kbF3, kbF4, kbF5, kbF6, kbF7, kbF8, kbF9, kbF10, kbF11, kbF12};
    const TKeyCode shift[] = {kbShiftF1, kbShiftF2, kbShiftF3, kbShiftF4,  kbShiftF5,  kbShiftF6,
                              kbShiftF7, kbShiftF8, kbShiftF9, kbShiftF10, kbShiftF11, kbShiftF12};
    const TKeyCode ctrl[] = {kbCtrlF1, kbCtrlF2, kbCtrlF3, kbCtrlF4,  kbCtrlF5,  kbCtrlF6,
                             kbCtrlF7, kbCtrlF8, kbCtrlF9, kbCtrlF10, kbCtrlF11, kbCtrlF12};
    const TKeyCode alt[] = {kbAltF1, kbAltF2, kbAltF3, kbAltF4,  kbAltF5,  kbAltF6,
                            kbAltF7, kbAltF8, kbAltF9, kbAltF10, kbAltF11, kbAltF12};
    // The numbers skip 16 and 22, so they cannot be computed from f. F1 to F4 are sent with a
    // letter below; their entries keep the index in step.
    const int tilde[] = {11, 12, 13, 14, 15, 17, 18, 19, 20, 21, 23, 24};
    struct TMod {
        const char* param;
        const TKeyCode* codes;
        // These constants are states, not key codes. kbCtrlShift is Ctrl alone here: modifier 5 is
        // the form that the table above expects as S04.
        std::uint8_t shiftState;
    } mods[] = {{"1", plain, 0}, {"2", shift, kbShift}, {"5", ctrl, kbCtrlShift}, {"3", alt, kbAltShift}};
    for (int f = 0; f < 12; ++f) {
        for (const TMod& mod : mods) {
            // F3 with Ctrl (f = 2) becomes ESC [ 1 ; 5 R, and F10 with Ctrl (f = 9) becomes ESC [
            // 21 ; 5 ~. Modifier 1 means none and must give the plain key.
            std::string bytes = f < 4 ? ESC "[1;" + std::string(mod.param) + static_cast<char>('P' + f)
                                      : ESC "[" + std::to_string(tilde[f]) + ";" + mod.param + "~";
            SCOPED_TRACE("F" + std::to_string(f + 1) + " modifier " + mod.param);
            TInputEvent want;
            want.kind = TInputKind::Key;
            want.keyCode = mod.codes[f];
            want.shiftState = mod.shiftState;
            // The expected event goes through EventText as well, so the key constants are compared
            // without writing their numbers here.
            EXPECT_EQ(DecodeAll(bytes), EventText(want));
        }
    }
}

// The same bytes mean other keys on the Linux console: ESC [ 25 ~ is Shift+F1 here but Shift+F3 in
// rxvt, and ESC [ 34 ~ is Shift+F8 instead of Shift+F10. That is why an option has to tell the
// decoder which terminal it serves.
TEST(InputDecoder, LinuxConsoleShiftedFunctionKeys) {
    TDecoderOptions linux;
    linux.linuxConsole = true;
    EXPECT_EQ(DecodeAll(ESC "[25~", linux), "KEY 5400 S03");
    EXPECT_EQ(DecodeAll(ESC "[34~", linux), "KEY 5B00 S03");
    EXPECT_EQ(DecodeAll(ESC "[23~", linux), "KEY 8500");
}

struct TTimedRow {
    const char* name;
    int escDelayMs;
    std::vector<TFeed> feeds;
    std::int64_t drainMs;
    const char* expected;
};

TEST(InputDecoder, EscTimeout) {
    const std::vector<TTimedRow> rows = {
        {"Alt+X at the 25 ms edge", 25, {{ESC, 0}, {"x", 25}}, 25, "KEY 2D00 S08"},
        {"lone Esc just past the edge", 25, {{ESC, 0}, {"x", 26}}, 26, "KEY 011B, KEY 0078"},
        {"Esc held until the delay is over", 25, {{ESC, 0}}, 25, ""},
        {"Esc once the delay is over", 25, {{ESC, 0}}, 26, "KEY 011B"},
        {"ESCDELAY of 100 ms", 100, {{ESC, 1000}, {"x", 1090}}, 1090, "KEY 2D00 S08"},
        {"ESCDELAY of 0: same millisecond only", 0, {{ESC, 5}, {"x", 5}}, 5, "KEY 2D00 S08"},
        {"ESCDELAY of 0: one ms later", 0, {{ESC, 5}, {"x", 6}}, 6, "KEY 011B, KEY 0078"},
        {"sequence split in time", 25, {{ESC "[", 0}, {"1;5R", 20}}, 20, "KEY 6000 S04"},
        {"delay counts from the last byte", 25, {{ESC "[1", 0}, {";5", 20}, {"R", 40}}, 40, "KEY 6000 S04"},
        {"ESC O alone is Alt+O", 25, {{ESC "O", 0}}, 100, "KEY 1800 S08"},
        {"ESC [ alone is Alt+[", 25, {{ESC "[", 0}}, 100, "KEY 005B S08"},
        {"a cut sequence is dropped", 25, {{ESC "[1;5", 0}, {"a", 100}}, 100, "KEY 0061"},
        {"two quick Escs", 25, {{ESC ESC, 0}}, 100, "KEY 011B, KEY 011B"},
        {"Esc then a late arrow", 25, {{ESC, 0}, {ESC "[A", 50}}, 50, "KEY 011B, KEY 4800"},
        {"Esc, then ESC [ cut short", 25, {{ESC ESC "[", 0}}, 100, "KEY 011B, KEY 005B S08"},
        {"UTF-8 in two reads", 25, {{"\xc3", 0}, {"\xa9", 10}}, 10, "KEY 0082 U+00E9"},
        {"UTF-8 lead alone is dropped", 25, {{"\xc3", 0}, {"a", 100}}, 100, "KEY 0061"},
        {"old mouse report in pieces", 25, {{ESC "[M", 0}, {" !!", 5}}, 5, "MOUSE DOWN 0 0 B1"},
    };
    for (const TTimedRow& row : rows) {
        SCOPED_TRACE(row.name);
        TDecoderOptions options;
        options.escDelayMs = row.escDelayMs;
        TInputDecoder decoder(options);
        EXPECT_EQ(Decode(decoder, row.feeds, row.drainMs), row.expected);
    }
}

TEST(InputDecoder, TimeoutTellsWhenToCallBack) {
    TInputDecoder decoder;
    TInputEvent event;
    // -1 means that nothing is waiting for time to pass.
    EXPECT_EQ(decoder.TimeoutMs(0), -1);
    decoder.Feed("a" ESC, 100);
    // What came before the ESC is ready at once.
    ASSERT_TRUE(decoder.Next(event, 100));
    EXPECT_EQ(EventText(event), "KEY 0061");
    EXPECT_FALSE(decoder.Next(event, 100));
    // The ESC came at 100 and may still be joined at 125, so it is released at 126: 26 ms from
    // 100, 6 from 120. Later times give 0, never a negative number that could be taken for "no
    // wait".
    EXPECT_EQ(decoder.TimeoutMs(100), 26);
    EXPECT_EQ(decoder.TimeoutMs(120), 6);
    EXPECT_EQ(decoder.TimeoutMs(126), 0);
    EXPECT_EQ(decoder.TimeoutMs(500), 0);
    EXPECT_FALSE(decoder.Next(event, 125));
    ASSERT_TRUE(decoder.Next(event, 126));
    EXPECT_EQ(EventText(event), "KEY 011B");
    EXPECT_EQ(decoder.TimeoutMs(126), -1);

    decoder.Feed(ESC "x", 200);
    // The result is -1 although Alt+X has not been fetched yet: TimeoutMs speaks only of held
    // bytes. A caller has to empty Next before it waits.
    EXPECT_EQ(decoder.TimeoutMs(200), -1);
    decoder.Feed(ESC, 300);
    decoder.Reset();
    EXPECT_EQ(decoder.TimeoutMs(300), -1);
    // Reset has thrown away both the unread Alt+X and the held ESC, so even a much later time
    // brings nothing.
    EXPECT_FALSE(decoder.Next(event, 1000));
}

TEST(InputDecoder, EscDelayFromText) {
    // The whole text must be a number from 0 to 10000. Anything else gives the default of 25, so
    // 10001 is not cut down to 10000, and "50ms" does not count as 50. The null pointer is what
    // getenv gives for an unset variable.
    const std::vector<std::pair<const char*, int>> rows = {
        {nullptr, 25}, {"", 25},   {"100", 100}, {"0", 0},     {"10000", 10000},
        {"10001", 25}, {"-5", 25}, {"abc", 25},  {"50ms", 25}, {" 5", 25},
    };
    for (const auto& [text, ms] : rows) {
        // The trace cannot print a null pointer as text.
        SCOPED_TRACE(text ? text : "(null)");
        EXPECT_EQ(EscDelayFromText(text), ms);
    }
}

TEST(InputDecoder, SgrMouse) {
    // The first number is the button (0 left, 1 middle, 2 right, 3 none) plus 4 for Shift, 8 for
    // Alt, 16 for Ctrl, 32 for motion and 64 for the wheel: 80 is wheel up with Ctrl. Columns and
    // rows count from 1 and are given from 0. B names the pressed button in a DOWN and those still
    // held in an UP. The old form sends each value as a byte plus 32: '`' is 96, so 64, wheel up,
    // and '+' is 43, so 11, cell 10.
    const std::vector<TKeyRow> rows = {
        {"press is 0-based", ESC "[<0;11;6M", "MOUSE DOWN 10 5 B1"},
        {"release", ESC "[<0;11;6m", "MOUSE UP 10 5 B0"},
        {"right button", ESC "[<2;5;5M", "MOUSE DOWN 4 4 B2"},
        {"middle button", ESC "[<1;5;5M", "MOUSE DOWN 4 4 B4"},
        {"press, drag, release", ESC "[<0;1;1M" ESC "[<32;2;1M" ESC "[<32;3;2M" ESC "[<0;3;2m",
         "MOUSE DOWN 0 0 B1, MOUSE MOVE 1 0 B1, MOUSE MOVE 2 1 B1, MOUSE UP 2 1 B0"},
        {"plain motion", ESC "[<35;3;4M", "MOUSE MOVE 2 3 B0"},
        {"wheel up", ESC "[<64;3;4M", "MOUSE WHEEL 2 3 -1"},
        {"wheel down", ESC "[<65;3;4M", "MOUSE WHEEL 2 3 +1"},
        {"sideways wheel ignored", ESC "[<66;3;4M" ESC "[<67;3;4M", ""},
        {"extra buttons ignored", ESC "[<128;3;4M", ""},
        {"Shift", ESC "[<4;1;1M", "MOUSE DOWN 0 0 B1 S03"},
        {"Alt", ESC "[<8;1;1M", "MOUSE DOWN 0 0 B1 S08"},
        {"Ctrl with wheel", ESC "[<80;1;1M", "MOUSE WHEEL 0 0 -1 S04"},
        {"release leaves the other button held", ESC "[<0;1;1M" ESC "[<2;2;1M" ESC "[<0;2;1m",
         "MOUSE DOWN 0 0 B1, MOUSE DOWN 1 0 B2, MOUSE UP 1 0 B2"},
        {"far cells", ESC "[<0;300;200M", "MOUSE DOWN 299 199 B1"},
        {"zero coordinates clamp", ESC "[<0;0;0M", "MOUSE DOWN 0 0 B1"},
        {"two fields is no report",
         ESC "[<0;1M"
             "a",
         "KEY 0061"},
        {"old form press and release", ESC "[M !!" ESC "[M#\"#", "MOUSE DOWN 0 0 B1, MOUSE UP 1 2 B0"},
        {"old form wheel", ESC "[M`++", "MOUSE WHEEL 10 10 -1"},
    };
    for (const TKeyRow& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(DecodeAll(row.bytes), row.expected);
        EXPECT_EQ(DecodeByteByByte(row.bytes), row.expected);
    }
}

// Takes cells counted from 0, as the events print them, and adds the 1 that the report needs. code
// 0 is the left button, 2 the right one and 64 the wheel.
std::string Press(int x, int y, int code = 0) {
    return ESC "[<" + std::to_string(code) + ";" + std::to_string(x + 1) + ";" + std::to_string(y + 1) + "M";
}
std::string Release(int x, int y) { return ESC "[<0;" + std::to_string(x + 1) + ";" + std::to_string(y + 1) + "m"; }

TEST(InputDecoder, DoubleClick) {
    // The second press must hit the same cell with the same button at most 300 ms after the first.
    // A double click uses up both presses: of those at 0, 100, 200 and 250 ms, the second and
    // fourth are double, and the third is not, though it is only 100 ms after the second. A wheel
    // step in between changes nothing. A clock that goes back from 500 to 400 gives -100 ms, which
    // is below 300 but must not count.
    const std::vector<TTimedRow> rows = {
        {"second press within 300 ms",
         25,
         {{Press(4, 2), 0}, {Release(4, 2), 50}, {Press(4, 2), 300}},
         300,
         "MOUSE DOWN 4 2 B1, MOUSE UP 4 2 B0, MOUSE DOWN 4 2 B1 DOUBLE"},
        {"301 ms is too late", 25, {{Press(4, 2), 0}, {Press(4, 2), 301}}, 301, "MOUSE DOWN 4 2 B1, MOUSE DOWN 4 2 B1"},
        {"another cell", 25, {{Press(4, 2), 0}, {Press(5, 2), 100}}, 100, "MOUSE DOWN 4 2 B1, MOUSE DOWN 5 2 B1"},
        {"another button", 25, {{Press(4, 2), 0}, {Press(4, 2, 2), 100}}, 100, "MOUSE DOWN 4 2 B1, MOUSE DOWN 4 2 B2"},
        {"a third press starts anew",
         25,
         {{Press(1, 1), 0}, {Press(1, 1), 100}, {Press(1, 1), 200}, {Press(1, 1), 250}},
         250,
         "MOUSE DOWN 1 1 B1, MOUSE DOWN 1 1 B1 DOUBLE, MOUSE DOWN 1 1 B1, MOUSE DOWN 1 1 B1 DOUBLE"},
        {"wheel between presses does not count",
         25,
         {{Press(1, 1), 0}, {Press(1, 1, 64), 50}, {Press(1, 1), 100}},
         100,
         "MOUSE DOWN 1 1 B1, MOUSE WHEEL 1 1 -1, MOUSE DOWN 1 1 B1 DOUBLE"},
        {"time going back is no double click",
         25,
         {{Press(1, 1), 500}, {Press(1, 1), 400}},
         400,
         "MOUSE DOWN 1 1 B1, MOUSE DOWN 1 1 B1"},
    };
    for (const TTimedRow& row : rows) {
        SCOPED_TRACE(row.name);
        TInputDecoder decoder;
        EXPECT_EQ(Decode(decoder, row.feeds, row.drainMs), row.expected);
    }
}

// Any bytes at any times: no fault, nothing held for ever, and a key after them still decodes.
TEST(InputDecoder, SurvivesGarbage) {
    TInputDecoder decoder;
    std::uint32_t seed = 12345;
    // A small generator with a fixed seed, so a failure comes again on the next run. It uses the
    // upper bits because the low bits of such a generator repeat after a few steps. The unsigned
    // arithmetic wraps by definition.
    auto next = [&seed] {
        seed = seed * 1103515245u + 12345u;
        return (seed >> 16) & 0x7FFF;
    };
    // Seven of eight bytes come from these pieces of real sequences, so the decoder often gets
    // deep into one before it breaks; purely random bytes would seldom get past the ESC.
    const std::string alphabet = "\x1b[O<;~$^@0123456789ABCDMmPRZabcdu\xc3\xa9\xe2\x80\x7f\r";
    std::int64_t now = 0;
    TInputEvent event;
    for (int round = 0; round < 5000; ++round) {
        std::string chunk;
        int len = 1 + next() % 12;
        for (int i = 0; i < len; ++i)
            chunk += next() % 8 == 0 ? static_cast<char>(next() & 0xFF) : alphabet[next() % alphabet.size()];
        // Steps of 0 to 39 ms fall on both sides of the 25 ms delay, so some cut sequences are
        // joined by the next chunk and others run out.
        now += next() % 40;
        decoder.Feed(chunk, now);
        while (decoder.Next(event, now)) {
        }
    }
    now += 1000;
    // After a second without bytes, whatever was held must have come out or been dropped; the loop
    // also shows that Next does stop giving events.
    while (decoder.Next(event, now)) {
    }
    EXPECT_EQ(decoder.TimeoutMs(now), -1);
    // Sent without a Reset, so a state left over from the garbage would spoil this F3.
    EXPECT_EQ(Decode(decoder, {{ESC "OR", now}}, now + 1000), "KEY 3D00");
}

}  // namespace
}  // namespace lecterna
