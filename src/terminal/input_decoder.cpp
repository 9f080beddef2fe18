#include "terminal/input_decoder.h"

#include <cstdlib>
#include <optional>

#include "objects/utf8_text.h"
#include "terminal/cp437.h"
#include "terminal/key_map.h"

namespace lecterna {
namespace {

constexpr char kEsc = 0x1B;
// Longer sequences are no key the program knows; bounding them keeps garbage from being held.
constexpr std::size_t kMaxSequence = 32;
constexpr int kMaxParams = 4;

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// The modifiers of an xterm modifier parameter (1 + bits); 0 and 1 mean none.
std::uint8_t ModsOfParam(int param) { return param > 1 ? static_cast<std::uint8_t>((param - 1) & 0x0F) : 0; }

TNamedKey FKey(int index) { return static_cast<TNamedKey>(static_cast<int>(TNamedKey::F1) + index); }

// Keys of the ESC [ n ~ form; false for numbers that name none.
bool TildeKey(int n, bool linuxConsole, TNamedKey& key, std::uint8_t& mods) {
    switch (n) {
        case 1:
        case 7: key = TNamedKey::Home; return true;
        case 2: key = TNamedKey::Ins; return true;
        case 3: key = TNamedKey::Del; return true;
        case 4:
        case 8: key = TNamedKey::End; return true;
        case 5: key = TNamedKey::PgUp; return true;
        case 6: key = TNamedKey::PgDn; return true;
        case 23: key = TNamedKey::F11; return true;
        case 24: key = TNamedKey::F12; return true;
        default: break;
    }
    if (n >= 11 && n <= 15)
        key = FKey(n - 11);
    else if (n >= 17 && n <= 21)
        key = FKey(n - 12);
    else {
        // Shifted F-keys: 25 26 28 29 31 32 33 34 (gaps as in the F6..F10 run).
        static constexpr int kShifted[] = {25, 26, 28, 29, 31, 32, 33, 34};
        int first = linuxConsole ? 0 : 2;  // rxvt sends Shift+F1 and F2 as F11 and F12
        for (int i = 0; i < 8; ++i) {
            if (kShifted[i] == n) {
                key = FKey(first + i);
                mods |= kModShift;
                return true;
            }
        }
        return false;
    }
    return true;
}

// Keys named by a character code with modifiers (CSI u and the xterm modifyOtherKeys form).
TKeyPress CodePress(int code, std::uint8_t mods) {
    if (code == 9 && (mods & kModShift)) return NamedKeyPress(TNamedKey::ShiftTab, mods);
    if (code >= 0x20 && code < 0x7F && (mods & kModCtrl)) {
        char c = static_cast<char>(code | 0x20);
        if (c >= 'a' && c <= 'z') {
            TKeyPress press = BytePress(static_cast<std::uint8_t>(CtrlKey(c)), mods);
            if (mods & (kModAlt | kModMeta)) press.code = GetAltCode(c);
            return press;
        }
    }
    if (code >= 0 && code < 0x80) return BytePress(static_cast<std::uint8_t>(code), mods);
    std::uint8_t byte = 0;
    if (UnicodeToCp437(static_cast<char32_t>(code), byte) && byte >= 0x80) return BytePress(byte, mods);
    return TKeyPress{};
}

struct TParams {
    int value[kMaxParams] = {};
    int count = 0;
    bool odd = false;  // a private marker or intermediate byte: no key of ours
    int At(int i, int otherwise) const { return i < count ? value[i] : otherwise; }
};

enum class TScan { Final, Incomplete, Broken, Overlong };

// Reads the parameters of a sequence from s[i]; on Final, i is at the final byte, on Broken at the byte
// that cannot be part of a sequence; Overlong when more than may be held has come without an end.
TScan ScanParams(std::string_view s, std::size_t& i, TParams& p) {
    bool sub = false;  // digits after ':' are sub-parameters, which no key of ours needs
    for (; i < s.size(); ++i) {
        // The limit counts from the sequence's start whatever the reads brought, so bytes that come at
        // once and bytes that come one by one end the same way.
        if (i > kMaxSequence) return TScan::Overlong;
        char c = s[i];
        if (IsDigit(c)) {
            if (sub) continue;
            if (p.count == 0) p.count = 1;
            int& v = p.value[p.count - 1];
            if (v < 100000) v = v * 10 + (c - '0');
        } else if (c == ';') {
            sub = false;
            if (p.count == 0) p.count = 1;
            if (p.count < kMaxParams)
                ++p.count;
            else
                p.odd = true;
        } else if (c == ':') {
            sub = true;
        } else if (c == '$') {
            return TScan::Final;  // rxvt's Shift form, ESC [ 2 $
        } else if ((c >= 0x3C && c <= 0x3F) || (c >= 0x20 && c <= 0x2F)) {
            p.odd = true;
        } else if (c >= 0x40 && c <= 0x7E) {
            return TScan::Final;
        } else {
            return TScan::Broken;
        }
    }
    return i > kMaxSequence ? TScan::Overlong : TScan::Incomplete;
}

// ScanParams for a decoding step: nothing when s[i] is the final byte; otherwise what the step returns
// (0 to wait for more bytes), with skipping set when the sequence ran too long to be held.
std::optional<std::size_t> ScanToFinal(std::string_view s, std::size_t& i, TParams& p, bool& skipping) {
    switch (ScanParams(s, i, p)) {
        case TScan::Incomplete: return 0;
        case TScan::Broken: return i;
        case TScan::Overlong: skipping = true; return i;
        case TScan::Final: break;
    }
    return std::nullopt;
}

// The cursor and F1..F4 keys that ESC [ and ESC O share, by final byte.
bool CommonKey(char final, TNamedKey& key) {
    switch (final) {
        case 'A': key = TNamedKey::Up; return true;
        case 'B': key = TNamedKey::Down; return true;
        case 'C': key = TNamedKey::Right; return true;
        case 'D': key = TNamedKey::Left; return true;
        case 'H': key = TNamedKey::Home; return true;
        case 'F': key = TNamedKey::End; return true;
        case 'P':
        case 'Q':
        case 'R':
        case 'S': key = FKey(final - 'P'); return true;
        default: return false;
    }
}

// rxvt's a..d finals: Up, Down, Right, Left.
TNamedKey RxvtArrow(char final) {
    static constexpr TNamedKey kArrows[] = {TNamedKey::Up, TNamedKey::Down, TNamedKey::Right, TNamedKey::Left};
    return kArrows[final - 'a'];
}

// The key of a complete ESC [ sequence; code kbNoKey for none. ESC [ 1 ; 5 R is Ctrl+F3: the program
// never asks for a cursor position report, so an R final is always a key.
TKeyPress CsiKey(const TParams& p, char final, std::uint8_t mods, bool linuxConsole) {
    TNamedKey key;
    if (CommonKey(final, key)) return NamedKeyPress(key, mods | ModsOfParam(p.At(1, 1)));
    if (final == 'Z') return NamedKeyPress(TNamedKey::ShiftTab, mods | ModsOfParam(p.At(1, 1)));
    if (final >= 'a' && final <= 'd') return NamedKeyPress(RxvtArrow(final), mods | kModShift);
    if (final == 'u') return CodePress(p.At(0, 0), mods | ModsOfParam(p.At(1, 1)));
    int n = p.At(0, 0);
    switch (final) {
        case '~':
            if (n == 27 && p.count >= 3) return CodePress(p.value[2], mods | ModsOfParam(p.value[1]));
            mods |= ModsOfParam(p.At(1, 1));
            break;
        case '$': mods |= kModShift; break;
        case '^': mods |= kModCtrl; break;
        case '@': mods |= kModCtrl | kModShift; break;
        default: return TKeyPress{};
    }
    if (!TildeKey(n, linuxConsole, key, mods)) return TKeyPress{};
    return NamedKeyPress(key, mods);
}

// The key of a complete ESC O sequence (application cursor and keypad keys, rxvt's Ctrl+arrows).
TKeyPress Ss3Key(const TParams& p, char final, std::uint8_t mods) {
    mods |= ModsOfParam(p.count > 0 ? p.value[p.count - 1] : 1);
    TNamedKey key;
    if (CommonKey(final, key)) return NamedKeyPress(key, mods);
    if (final >= 'a' && final <= 'd') return NamedKeyPress(RxvtArrow(final), mods | kModCtrl);
    if (final == 'M') return BytePress('\r', mods);
    if (final == 'X') return BytePress('=', mods);
    if (final >= 'j' && final <= 'y')
        return BytePress(static_cast<std::uint8_t>("*+,-./0123456789"[final - 'j']), mods);
    return TKeyPress{};
}

}  // namespace

int EscDelayFromText(const char* text) {
    if (text == nullptr || *text == '\0') return kDefaultEscDelayMs;
    char* end = nullptr;
    long ms = std::strtol(text, &end, 10);
    if (*end != '\0' || ms < 0 || ms > 10000 || !IsDigit(*text)) return kDefaultEscDelayMs;
    return static_cast<int>(ms);
}

TInputDecoder::TInputDecoder(const TDecoderOptions& options) : options_(options) {
    if (options_.escDelayMs < 0) options_.escDelayMs = 0;
}

void TInputDecoder::Feed(std::string_view bytes, std::int64_t nowMs) {
    if (bytes.empty()) return;
    Expire(nowMs);
    held_.append(bytes);
    heldTime_ = nowMs;
    Decode(false);
}

bool TInputDecoder::Next(TInputEvent& event, std::int64_t nowMs) {
    Expire(nowMs);
    if (ready_.empty()) return false;
    event = ready_.front();
    ready_.pop_front();
    return true;
}

int TInputDecoder::TimeoutMs(std::int64_t nowMs) const {
    if (held_.empty()) return -1;
    // Held bytes time out once more than the delay has passed, so the call back is one past it.
    std::int64_t left = heldTime_ + options_.escDelayMs + 1 - nowMs;
    return left < 0 ? 0 : static_cast<int>(left);
}

void TInputDecoder::Reset() {
    held_.clear();
    ready_.clear();
    skipping_ = false;
    mouse_.Reset();
}

void TInputDecoder::Expire(std::int64_t nowMs) {
    if (!held_.empty() && nowMs - heldTime_ > options_.escDelayMs) Decode(true);
}

void TInputDecoder::Decode(bool timedOut) {
    std::size_t pos = 0;
    while (pos < held_.size()) {
        std::size_t used = DecodeOne(std::string_view(held_).substr(pos), timedOut);
        if (used == 0) break;
        pos += used;
    }
    held_.erase(0, pos);
}

std::size_t TInputDecoder::DecodeOne(std::string_view s, bool timedOut) {
    if (skipping_) {
        // The rest of an overlong sequence, up to and with its final byte.
        auto c = static_cast<std::uint8_t>(s[0]);
        if (c == '$') {  // a final byte, as in ScanParams
            skipping_ = false;
            return 1;
        }
        if (c >= 0x20 && c <= 0x3F) return 1;
        skipping_ = false;
        if (c >= 0x40 && c <= 0x7E) return 1;
    }
    if (s[0] == kEsc) return Escape(s, timedOut);
    return Text(s, 0, 0, timedOut);
}

// s begins with ESC. Returns the bytes used, 0 to wait for more.
std::size_t TInputDecoder::Escape(std::string_view s, bool timedOut) {
    if (s.size() == 1) {
        if (!timedOut) return 0;
        PushPress(TKeyPress{kbEsc, 0});
        return 1;
    }
    char c1 = s[1];
    if (c1 == '[' || c1 == 'O') {
        std::size_t used = Sequence(s, 1, 0);
        if (used > 0 || !timedOut) return used;
        if (s.size() == 2) {
            PushByte(static_cast<std::uint8_t>(c1), kModAlt);  // Alt+[ or Alt+O
            return 2;
        }
        return s.size();  // a sequence cut short: drop it
    }
    if (c1 == kEsc) {
        // ESC ESC [ ... is a key with Alt (rxvt); otherwise the first ESC is a key of its own.
        if (s.size() == 2 && !timedOut) return 0;
        if (s.size() > 2 && (s[2] == '[' || s[2] == 'O')) {
            std::size_t used = Sequence(s.substr(1), 1, kModAlt);
            if (used > 0) return used + 1;
            if (!timedOut) return 0;
        }
        PushPress(TKeyPress{kbEsc, 0});
        return 1;
    }
    return Text(s, 1, kModAlt, timedOut);
}

// s[start] is '[' or 'O' after an ESC. Returns the bytes used from s[0], 0 when incomplete.
std::size_t TInputDecoder::Sequence(std::string_view s, std::size_t start, std::uint8_t mods) {
    return s[start] == '[' ? Csi(s, start + 1, mods) : Ss3(s, start + 1, mods);
}

std::size_t TInputDecoder::Csi(std::string_view s, std::size_t i, std::uint8_t mods) {
    if (i >= s.size()) return 0;
    char c = s[i];
    if (c == '[') {  // linux console F1..F5: ESC [ [ A .. E
        if (i + 1 >= s.size()) return 0;
        char f = s[i + 1];
        if (static_cast<std::uint8_t>(f) < 0x20) return i + 1;
        if (f >= 'A' && f <= 'E') PushPress(NamedKeyPress(FKey(f - 'A'), mods));
        return i + 2;
    }
    if (c == '<') return SgrMouse(s, i + 1);
    if (c == 'M') return OldMouse(s, i + 1);
    TParams p;
    std::size_t j = i;
    if (auto used = ScanToFinal(s, j, p, skipping_)) return *used;
    if (!p.odd) PushPress(CsiKey(p, s[j], mods, options_.linuxConsole));
    return j + 1;
}

std::size_t TInputDecoder::Ss3(std::string_view s, std::size_t i, std::uint8_t mods) {
    TParams p;
    std::size_t j = i;
    if (auto used = ScanToFinal(s, j, p, skipping_)) return *used;
    if (!p.odd) PushPress(Ss3Key(p, s[j], mods));
    return j + 1;
}

// ESC [ < code ; x ; y M (press, motion, wheel) or m (release), coordinates from 1.
std::size_t TInputDecoder::SgrMouse(std::string_view s, std::size_t i) {
    TParams p;
    std::size_t j = i;
    if (auto used = ScanToFinal(s, j, p, skipping_)) return *used;
    char f = s[j];
    if ((f == 'M' || f == 'm') && !p.odd && p.count == 3)
        PushMouse(TMouseReport{p.value[0], p.value[1] - 1, p.value[2] - 1, f == 'M'});
    return j + 1;
}

// The old form ESC [ M and three bytes, each 32 more than the code and 33 more than the 0-based cell,
// for terminals that do not know the SGR form. Its release names no button.
std::size_t TInputDecoder::OldMouse(std::string_view s, std::size_t i) {
    if (s.size() < i + 3) return 0;
    int code = static_cast<std::uint8_t>(s[i]) - 32;
    TMouseReport report{code, static_cast<std::uint8_t>(s[i + 1]) - 33, static_cast<std::uint8_t>(s[i + 2]) - 33, true};
    if (code < 0) return i + 3;
    if ((code & 3) == 3 && (code & 96) == 0) {
        mouse_.ReleaseAll();
        report.press = false;
    }
    PushMouse(report);
    return i + 3;
}

// One character at s[start]: a byte below 0x80, or a UTF-8 (else Latin-1) character, typed with mods.
std::size_t TInputDecoder::Text(std::string_view s, std::size_t start, std::uint8_t mods, bool timedOut) {
    auto c = static_cast<std::uint8_t>(s[start]);
    if (c < 0x80) {
        PushByte(c, mods);
        return start + 1;
    }
    if (!options_.utf8) {
        if (c >= 0xA0) PushChar(c, mods);
        return start + 1;
    }
    char32_t cp = 0;
    const int length = DecodeUtf8Char(s.substr(start), cp);
    if (length > 0) {
        PushChar(cp, mods);
        return start + static_cast<std::size_t>(length);
    }
    if (length == 0) return timedOut ? s.size() : 0;  // the rest may still come
    // Not UTF-8: the byte and the continuation bytes that came with it are dropped; the next byte that is
    // no continuation starts afresh.
    const std::size_t most = c >= 0xF0 && c <= 0xF4 ? 4 : c >= 0xE0 && c <= 0xEF ? 3 : c >= 0xC2 && c <= 0xDF ? 2 : 1;
    std::size_t end = start + 1;
    while (end < s.size() && end < start + most && (static_cast<std::uint8_t>(s[end]) & 0xC0) == 0x80) ++end;
    return end;
}

// A character above ASCII: itself, with its code page 437 byte as the key (so Alt+é and the classic
// character codes still work), or kbUnicodeChar. Never a control byte, which would stand for a control key.
void TInputDecoder::PushChar(char32_t cp, std::uint8_t mods) {
    std::uint8_t byte = 0;
    TKeyPress press;
    if (UnicodeToCp437(cp, byte) && byte >= 0x80) {
        press = BytePress(byte, mods);
    } else {
        press.code = kbUnicodeChar;
        press.shiftState = ShiftStateOf(mods);
    }
    PushPress(press, cp);
}

void TInputDecoder::PushByte(std::uint8_t byte, std::uint8_t mods) { PushPress(BytePress(byte, mods)); }

void TInputDecoder::PushPress(const TKeyPress& press, char32_t text) {
    if (press.code == kbNoKey) return;
    TInputEvent event;
    event.kind = TInputKind::Key;
    event.keyCode = press.code;
    event.shiftState = press.shiftState;
    event.text = text;
    ready_.push_back(event);
}

void TInputDecoder::PushMouse(const TMouseReport& report) {
    TInputEvent event;
    if (mouse_.Translate(report, heldTime_, event)) ready_.push_back(event);
}

}  // namespace lecterna
