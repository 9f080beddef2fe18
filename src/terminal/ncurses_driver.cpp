// The only file that includes curses: of it only the terminal database is used (setupterm, the
// capabilities and tiparm). The screen is drawn by this driver itself, one write an update.
#define NCURSES_NOMACROS 1
#include "terminal/ncurses_driver.h"

#include <curses.h>
#include <fcntl.h>
#include <langinfo.h>
#include <poll.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <term.h>
#include <termios.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <clocale>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <cwchar>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "objects/cp437_text.h"
#include "objects/signal_free_thread.h"
#include "terminal/cell_text.h"
#include "terminal/colour_map.h"
#include "terminal/cp437.h"
#include "terminal/input_decoder.h"
#include "terminal/terminal_guard.h"

namespace lecterna {
namespace {

constexpr char kMouseOn[] = "\x1b[?1000h\x1b[?1002h\x1b[?1006h";
constexpr char kMouseOff[] = "\x1b[?1006l\x1b[?1002l\x1b[?1000l";
// Alt as an ESC prefix (xterm's metaSendsEscape), the terminal's own setting saved first and put back
// after; a terminal without the save gets the default, off. Never eight-bit meta input: Alt+X would
// then come as a Latin-1 letter, indistinguishable from a typed one. Other terminals ignore both.
constexpr char kAltEscOn[] = "\x1b[?1036s\x1b[?1036h";
constexpr char kAltEscOff[] = "\x1b[?1036l\x1b[?1036r";
constexpr TCell kBlank{' ', 0x07};
constexpr TCell kUnknown{0, 0xFF};  // a cell no view writes: what the terminal shows is not known
constexpr const char* kShapeCaps[3] = {"civis", "cnorm", "cvvis"};

bool gOpen = false;  // one terminal per process
// The terminal's two ends: standard input and output, or the controlling terminal when either is
// redirected (gTty then holds it open).
int gInFd = STDIN_FILENO;
int gOutFd = STDOUT_FILENO;
int gTty = -1;

std::int64_t NowMs() {
    timespec ts;
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return static_cast<std::int64_t>(ts.tv_sec) * 1000 + ts.tv_nsec / 1000000;
}

void WriteOut(const char* bytes, std::size_t left) {
    while (left > 0) {
        ssize_t n = write(gOutFd, bytes, left);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
            // A terminal left non-blocking by another program: wait until it takes more (a second at most).
            pollfd ready{gOutFd, POLLOUT, 0};
            if (poll(&ready, 1, 1000) > 0 && !(ready.revents & (POLLERR | POLLHUP | POLLNVAL))) continue;
            return;
        }
        if (n <= 0) return;
        bytes += n;
        left -= static_cast<std::size_t>(n);
    }
}

void WriteOut(const std::string& bytes) { WriteOut(bytes.data(), bytes.size()); }

void CloseTty() {
    if (gTty >= 0) close(gTty);
    gTty = -1;
    gInFd = STDIN_FILENO;
    gOutFd = STDOUT_FILENO;
}

// Without the padding marks ($<5>, $<2*/>): delays are for real serial lines and are not sent.
std::string WithoutPadding(const char* text) {
    std::string out;
    for (const char* p = text; *p; ++p) {
        if (p[0] == '$' && p[1] == '<') {
            const char* end = std::strchr(p, '>');
            if (end) {
                p = end;
                continue;
            }
        }
        out += *p;
    }
    return out;
}

// A terminfo string capability, empty when the terminal has none.
std::string Capability(const char* name) {
    char* value = tigetstr(name);
    if (value == nullptr || value == reinterpret_cast<char*>(-1)) return {};
    return WithoutPadding(value);
}

bool Flag(const char* name) { return tigetflag(name) > 0; }

// A parameterised capability with its numbers put in.
std::string WithParams(const std::string& cap, int a, int b = 0) {
    if (cap.empty()) return {};
    char* text = tiparm(cap.c_str(), a, b);
    return text ? WithoutPadding(text) : std::string();
}

// How one character is drawn: its bytes on the terminal, whether in the line-drawing set, and whether the
// terminal is known to move the cursor by the cell's width when it writes them.
struct TGlyph {
    char bytes[8] = {' ', 0, 0, 0, 0, 0, 0, 0};
    bool lineDrawing = false;
    bool exact = true;
    bool marks = false;  // the cell's combining marks follow the bytes
};

// The terminal's line-drawing characters for the VT100 letters (acsc: pairs of letter and character).
struct TLineSet {
    char of[128] = {};
    TLineSet() = default;
    explicit TLineSet(const std::string& acsc) {
        for (std::size_t i = 0; i + 1 < acsc.size(); i += 2) {
            auto letter = static_cast<unsigned char>(acsc[i]);
            if (letter < 128) of[letter] = acsc[i + 1];
        }
    }
};

// How a terminal shows text: UTF-8 as itself (a terminal whose locale is UTF-8), the code page's glyphs in
// UTF-8 (the linux console, whose font has those), or bytes (the line-drawing set and ASCII).
struct TCharSet {
    bool utf8 = true;
    bool cp437Only = false;
    TLineSet lineSet;
    bool haveLineSet = false;
};

void PutText(TGlyph& glyph, char32_t cp, std::size_t at = 0) {
    std::string text;
    AppendUtf8(text, cp);
    std::memcpy(glyph.bytes + at, text.data(), text.size());
    glyph.bytes[at + text.size()] = 0;
}

TGlyph GlyphOf(char32_t ch, int width, const TCharSet& set) {
    TGlyph glyph;
    std::uint8_t byte = 0;
    bool inCodePage = UnicodeToCp437(ch, byte);
    if (set.utf8 && (!set.cp437Only || inCodePage)) {
        int shown = wcwidth(static_cast<wchar_t>(ch));
        if (shown >= 1) {
            PutText(glyph, ch);
            glyph.marks = !set.cp437Only;
            if (shown != width) {
                // The terminal's width differs from ours: a narrow glyph in a wide cell is padded, and the
                // cursor is placed again after it.
                glyph.exact = false;
                if (shown == 1 && width == 2) std::strcat(glyph.bytes, " ");
            }
            return glyph;
        }
    }
    if (char letter = inCodePage ? Cp437LineDrawing(byte) : 0; letter && set.haveLineSet) {
        auto index = static_cast<unsigned char>(letter);
        if (index < 128 && set.lineSet.of[index]) {
            glyph.bytes[0] = set.lineSet.of[index];
            glyph.lineDrawing = true;
            return glyph;
        }
    }
    glyph.bytes[0] = AsciiLookAlike(ch);
    if (width == 2) glyph.bytes[1] = ' ';
    return glyph;
}

// Glyphs already worked out, by character: a frame or a page of one script asks for the same few.
class TGlyphCache {
public:
    const TGlyph& Of(char32_t ch, int width, const TCharSet& set) {
        TSlot& slot = slots_[(ch ^ (ch >> 10)) % kSlots];
        if (!slot.used || slot.ch != ch || slot.width != width) {
            slot.glyph = GlyphOf(ch, width, set);
            slot.ch = ch;
            slot.width = width;
            slot.used = true;
        }
        return slot.glyph;
    }

private:
    static constexpr std::size_t kSlots = 1024;
    struct TSlot {
        char32_t ch = 0;
        int width = 0;
        bool used = false;
        TGlyph glyph;
    };
    TSlot slots_[kSlots];
};

// The terminal modes the program runs in: bytes as typed, nothing echoed, output as written.
termios ProgramModes(termios modes) {
    modes.c_iflag &= ~static_cast<tcflag_t>(IXON | BRKINT | PARMRK | ICRNL | ISTRIP);
    modes.c_oflag &= ~static_cast<tcflag_t>(ONLCR);
    modes.c_lflag &= ~static_cast<tcflag_t>(ICANON | ISIG | IEXTEN | ECHO | ECHONL);
    modes.c_lflag |= NOFLSH;
    modes.c_cflag = (modes.c_cflag & ~static_cast<tcflag_t>(CSIZE)) | CS8;
    modes.c_cc[VMIN] = 1;
    modes.c_cc[VTIME] = 0;
    return modes;
}

// Appends a cell's marks when the terminal joins them all to the character (each takes no column for it);
// else they are left out, so the columns stay right.
void AppendMarksShown(std::string& out, std::uint16_t marks) {
    std::u32string run = MarkRun(marks);
    for (char32_t m : run)
        if (wcwidth(static_cast<wchar_t>(m)) != 0) return;
    for (char32_t m : run) AppendUtf8(out, m);
}

// The glyph of a plain ASCII cell.
const TGlyph& AsciiGlyph(char32_t ch) {
    static const auto table = [] {
        std::vector<TGlyph> t(128);
        for (int c = 0; c < 128; ++c)
            t[static_cast<std::size_t>(c)].bytes[0] = c >= 0x20 && c < 0x7F ? static_cast<char>(c) : ' ';
        return t;
    }();
    return table[ch & 0x7F];
}

class TTermScreen final : public TScreenDriver {
public:
    TTermScreen(const termios& shellModes, bool utf8, bool keepScreen);
    ~TTermScreen() override;

    int Width() const override { return width_; }
    int Height() const override { return height_; }
    void WriteRow(int x, int y, const TCell* cells, int count) override;
    void SetCursor(int x, int y) override;
    void SetCursorShape(TCursorShape shape) override {
        std::lock_guard<std::mutex> hold(lock_);
        shape_ = shape;
    }
    void Flush() override;
    void KeepCurrent() override;
    bool GetEvent(TInputEvent& event, int timeoutMs) override;
    void Suspend() override;
    void Resume() override;
    void Beep() override {
        std::lock_guard<std::mutex> hold(lock_);
        if (!hungUp_ && !suspended_) WriteOut(bell_);
    }
    bool Lost() const override { return hungUp_; }
    void Wake() override { WakeInputWait(); }
    bool HasColours() const override { return plan_.mode != TColourMode::Mono; }
    bool CanShow(char32_t cp) const override;
    bool ShowsEveryCharacter() const override { return charSet_.utf8 && !charSet_.cp437Only; }

private:
    void SetUpColours();
    struct TLook {
        std::string fg, bg;  // the colour sequences
        short fgNumber = -1, bgNumber = -1;
        bool bold = false, reverse = false;
        bool made = false;
    };
    const TLook& LookOf(std::uint8_t attr);
    // Appends what changes the terminal's attribute from attr from (-1: not known) to attr to; true
    // when that began with sgr0.
    bool ChangeLook(std::string& out, int from, std::uint8_t to);
    void Render(std::string& out);
    void Update();
    void UpdateIfDue(std::int64_t now);
    void WakeFlusher();
    void RunFlusher();
    void StopFlusher();
    void Blank();
    void Forget();
    void TakeNewSize();
    void ResizeEvent(TInputEvent& event);
    bool ReadInput();
    void LoseTerminal();
    bool TakeBackAfterStop(TInputEvent& event);

    termios shellModes_;
    termios programModes_;
    bool utf8_;
    TColourPlan plan_;
    TCharSet charSet_;
    std::unique_ptr<TGlyphCache> glyphs_ = std::make_unique<TGlyphCache>();
    TLook looks_[256];  // made when first drawn with
    std::string cup_, sgr0_, op_, bold_, rev_, setaf_, setab_, smacs_, rmacs_, clear_, bell_;
    bool sgr0EndsLines_ = true;  // the attribute sequences leave the line-drawing set
    std::string enter_, leave_;  // taking the terminal and giving it back
    bool lastCellWraps_ = false;  // writing the bottom right cell would scroll the screen
    // Output held back is sent by the program before it waits for input, or by the flusher thread once
    // the work since the last input has gone on for kHoldMs (a long load still shows its notice). The
    // lock keeps the screen to one thread at a time.
    std::mutex lock_;
    bool held_ = false;  // flushed, not yet sent
    std::int64_t busySince_ = 0;  // the last time output was sent or input came
    std::thread flusher_;
    std::condition_variable flusherWake_;
    bool flusherIdle_ = false;  // waiting for output to be held
    bool flusherStop_ = false;
    bool waited_ = false;  // the flusher is started only once the first screen is out
    bool mayHold_ = true;  // false when the flusher cannot run: then every flush is sent at once
    int width_ = 0;
    int height_ = 0;
    std::vector<TCell> shadow_;  // what the program drew
    std::vector<TCell> shown_;  // what the terminal shows
    std::vector<bool> rowDirty_;
    bool clearFirst_ = true;  // the terminal's screen is to be cleared before the next update
    std::string out_;
    int cursorX_ = 0;
    int cursorY_ = 0;
    TCursorShape shape_ = TCursorShape::Hidden;
    int shownShape_ = -1;
    std::string shapes_[3];  // hidden, underline, block
    bool suspended_ = false;
    bool hungUp_ = false;
    bool keepScreen_ = false;
    TInputDecoder decoder_;
};

TDecoderOptions DecoderOptions(bool utf8) {
    TDecoderOptions options;
    options.escDelayMs = EscDelayFromText(std::getenv("ESCDELAY"));
    options.utf8 = utf8;
    const char* term = std::getenv("TERM");
    options.linuxConsole = term != nullptr && std::strncmp(term, "linux", 5) == 0;
    return options;
}

TTermScreen::TTermScreen(const termios& shellModes, bool utf8, bool keepScreen)
    : shellModes_(shellModes),
      programModes_(ProgramModes(shellModes)),
      utf8_(utf8),
      keepScreen_(keepScreen),
      decoder_(DecoderOptions(utf8)) {
    SetUpColours();
    std::string acsc = Capability("acsc");
    smacs_ = Capability("smacs");
    rmacs_ = Capability("rmacs");
    charSet_.utf8 = utf8;
    charSet_.cp437Only = DecoderOptions(utf8).linuxConsole;
    charSet_.lineSet = TLineSet(acsc);
    charSet_.haveLineSet = !acsc.empty() && !smacs_.empty();
    cup_ = Capability("cup");
    sgr0_ = Capability("sgr0");
    op_ = Capability("op");
    sgr0EndsLines_ = rmacs_.empty() || sgr0_.find(rmacs_) != std::string::npos;
    bold_ = Capability("bold");
    rev_ = Capability("rev");
    clear_ = Capability("clear");
    bell_ = Capability("bel");
    if (bell_.empty()) bell_ = "\a";
    lastCellWraps_ = Flag("am") && !Flag("xenl");
    for (int shape = 0; shape < 3; ++shape) shapes_[shape] = Capability(kShapeCaps[shape]);
    if (shapes_[2].empty()) shapes_[2] = shapes_[1];
    winsize ws{};
    if (ioctl(gOutFd, TIOCGWINSZ, &ws) == 0 && ws.ws_row > 0 && ws.ws_col > 0) {
        width_ = ws.ws_col;
        height_ = ws.ws_row;
    } else {
        width_ = std::max(tigetnum("cols"), 1);
        height_ = std::max(tigetnum("lines"), 1);
    }
    Blank();
    // In: the alternate screen, keys as plain bytes (as the decoder reads them), Alt as an ESC prefix,
    // mouse reports, the cursor hidden. Out: all of that undone, as the shell had it.
    // Kept on the terminal's own screen, there is no alternate one to go to and back from.
    const std::string smcup = keepScreen ? std::string() : Capability("smcup");
    const std::string rmcup = keepScreen ? std::string() : Capability("rmcup");
    enter_ = smcup + Capability("enacs") + Capability("rmkx") + kAltEscOn + kMouseOn;
    leave_ = std::string(kMouseOff) + kAltEscOff + sgr0_ + op_ + shapes_[1] + rmcup + Capability("rmkx");
    SetTerminalResetBytes(std::string(kMouseOff) + kAltEscOff + rmcup + shapes_[1] + sgr0_ + op_);
    SetTerminalTakeBackBytes(smcup + kAltEscOn + kMouseOn);
    tcsetattr(gInFd, TCSADRAIN, &programModes_);
    SaveProgramModes();
    // One write: the screen itself follows with the first update.
    WriteOut(enter_ + shapes_[0]);
    shownShape_ = 0;
    HoldResizeSignal();
    busySince_ = NowMs();
}

TTermScreen::~TTermScreen() {
    StopFlusher();
    if (!suspended_ && !hungUp_) {
        // The last screen stays; what the shell writes next goes below it.
        WriteOut(keepScreen_ ? leave_ + WithParams(cup_, height_ - 1, 0) + "\r\n" : leave_);
        tcsetattr(gInFd, TCSADRAIN, &shellModes_);
    }
    SetTerminalGuardActive(false);
    DisarmTerminalGuard();
    del_curterm(cur_term);
    CloseTty();
    gOpen = false;
}

bool TTermScreen::CanShow(char32_t cp) const {
    if (cp < 0x80) return true;
    std::uint8_t byte = 0;
    bool inCodePage = UnicodeToCp437(cp, byte);
    if (charSet_.utf8) return !charSet_.cp437Only || inCodePage;
    return inCodePage && Cp437LineDrawing(byte) != 0 && charSet_.haveLineSet;
}

void TTermScreen::SetUpColours() {
    setaf_ = Capability("setaf");
    setab_ = Capability("setab");
    int colours = tigetnum("colors");
    int pairs = tigetnum("pairs");
    bool has = !setaf_.empty() && !setab_.empty() && colours >= 8 && pairs > 0;
    plan_ = PlanColours(has, has ? colours : 0, has ? pairs : 0);
}

const TTermScreen::TLook& TTermScreen::LookOf(std::uint8_t attr) {
    TLook& look = looks_[attr];
    if (!look.made) {
        TAttrLook of = LookOfAttr(attr, plan_);
        look.bold = of.bold;
        look.reverse = of.reverse;
        if (plan_.mode != TColourMode::Mono) {
            look.fg = WithParams(setaf_, of.fg);
            look.bg = WithParams(setab_, of.bg);
            look.fgNumber = of.fg;
            look.bgNumber = of.bg;
        }
        look.made = true;
    }
    return look;
}

bool TTermScreen::ChangeLook(std::string& out, int from, std::uint8_t to) {
    const TLook& next = LookOf(to);
    if (from >= 0) {
        const TLook& now = LookOf(static_cast<std::uint8_t>(from));
        // Bold and reverse are only ever turned off by sgr0; colours and the turning on go alone.
        if ((!now.bold || next.bold) && (!now.reverse || next.reverse)) {
            if (next.bold && !now.bold) out += bold_;
            if (next.reverse && !now.reverse) out += rev_;
            if (next.fgNumber != now.fgNumber) out += next.fg;
            if (next.bgNumber != now.bgNumber) out += next.bg;
            return false;
        }
    }
    out += sgr0_;
    if (next.bold) out += bold_;
    if (next.reverse) out += rev_;
    out += next.fg;
    out += next.bg;
    return true;
}

// Fills the screen with blanks of the plain attribute and forgets what the terminal shows.
void TTermScreen::Blank() {
    std::size_t n = static_cast<std::size_t>(width_) * height_;
    shadow_.assign(n, kBlank);
    Forget();
}

// The terminal is cleared and drawn in full at the next update.
void TTermScreen::Forget() {
    shown_.assign(shadow_.size(), kUnknown);
    rowDirty_.assign(static_cast<std::size_t>(height_), true);
    clearFirst_ = true;
    shownShape_ = -1;
}

void TTermScreen::WriteRow(int x, int y, const TCell* cells, int count) {
    std::lock_guard<std::mutex> hold(lock_);
    if (suspended_ || hungUp_ || y < 0 || y >= height_ || cells == nullptr || count <= 0) return;
    // The part of [x, x + count) on the screen, as indexes into cells; wide arithmetic for any x.
    long long from = x < 0 ? -static_cast<long long>(x) : 0;
    long long to = std::min<long long>(count, static_cast<long long>(width_) - x);
    if (from >= to) return;
    TCell* shadow = shadow_.data() + static_cast<std::size_t>(y) * width_ + x;
    for (long long i = from; i < to; ++i) shadow[i] = cells[i];
    rowDirty_[static_cast<std::size_t>(y)] = true;
}

void TTermScreen::SetCursor(int x, int y) {
    std::lock_guard<std::mutex> hold(lock_);
    cursorX_ = x;
    cursorY_ = y;
}

void TTermScreen::Flush() {
    std::lock_guard<std::mutex> hold(lock_);
    if (suspended_ || hungUp_) return;
    bool starting = !held_;
    held_ = true;
    if (!mayHold_) {
        Update();
        return;
    }
    UpdateIfDue(NowMs());
    if (held_ && starting) WakeFlusher();
}

// The bytes that bring the terminal from what it shows to what was drawn, and the cursor.
void TTermScreen::Render(std::string& out) {
    if (clearFirst_) {
        out += sgr0_;
        out += op_;
        out += clear_;
        clearFirst_ = false;
    }
    int look = -1;  // the attribute the terminal draws with, when known
    int inLines = -1;  // whether in the line-drawing set: -1 not known
    int atX = -1, atY = -1;  // where the terminal's cursor is, when known
    for (int y = 0; y < height_; ++y) {
        if (!rowDirty_[static_cast<std::size_t>(y)]) continue;
        rowDirty_[static_cast<std::size_t>(y)] = false;
        const TCell* want = shadow_.data() + static_cast<std::size_t>(y) * width_;
        TCell* shown = shown_.data() + static_cast<std::size_t>(y) * width_;
        int last = (lastCellWraps_ && y == height_ - 1) ? width_ - 1 : width_;
        for (int x = 0; x < last; ++x) {
            // A wide character is drawn whole from its left half, when either half changed.
            bool wide = want[x].width == 2 && x + 1 < width_;
            if (want[x] == shown[x] && (!wide || want[x + 1] == shown[x + 1])) continue;
            if (want[x].Continues()) {  // a lone half (never drawn so): a space
                shown[x] = want[x];
                continue;
            }
            if (wide && x + 1 >= last) wide = false;  // the bottom right cell would scroll the screen
            if (atX != x || atY != y) {
                out += WithParams(cup_, y, x);
                atX = x;
                atY = y;
            }
            const TCell& cell = want[x];
            char32_t ch = cell.width == 2 && !wide ? U' ' : cell.ch;
            const TGlyph& glyph =
                ch < 0x80 && cell.marks == 0 ? AsciiGlyph(ch) : glyphs_->Of(ch, wide ? 2 : 1, charSet_);
            if (look != cell.attr) {
                bool reset = ChangeLook(out, look, cell.attr);
                look = cell.attr;
                if (reset) inLines = sgr0EndsLines_ ? 0 : -1;
            }
            if (inLines != (glyph.lineDrawing ? 1 : 0)) {
                out += glyph.lineDrawing ? smacs_ : rmacs_;
                inLines = glyph.lineDrawing ? 1 : 0;
            }
            out += glyph.bytes;
            if (glyph.marks && cell.marks) AppendMarksShown(out, cell.marks);
            shown[x] = cell;
            if (wide) {
                shown[x + 1] = want[x + 1];
                ++x;
                ++atX;
            }
            ++atX;
            if (atX >= width_ || !glyph.exact) atX = -1;  // at the margin the terminal may or may not have wrapped
        }
    }
    if (inLines == 1) out += rmacs_;
    bool onScreen = cursorX_ >= 0 && cursorX_ < width_ && cursorY_ >= 0 && cursorY_ < height_;
    int shape = (shape_ == TCursorShape::Hidden || !onScreen) ? 0 : shape_ == TCursorShape::Block ? 2 : 1;
    if (shape != 0) out += WithParams(cup_, cursorY_, cursorX_);
    if (shape != shownShape_) {
        out += shapes_[shape];
        shownShape_ = shape;
    }
}

// Sends what was drawn. With the lock held.
void TTermScreen::Update() {
    held_ = false;
    if (suspended_ || hungUp_) return;
    out_.clear();
    Render(out_);
    WriteOut(out_);
    busySince_ = NowMs();
}

void TTermScreen::UpdateIfDue(std::int64_t now) {
    if (held_ && now - busySince_ >= kHoldMs) Update();
}

void TTermScreen::KeepCurrent() {
    std::lock_guard<std::mutex> hold(lock_);
    UpdateIfDue(NowMs());
}

void TTermScreen::WakeFlusher() {
    if (flusher_.joinable()) {
        if (flusherIdle_) flusherWake_.notify_one();
        return;
    }
    // Before the first wait the load behind the loading notice calls KeepCurrent: a thread started then
    // would cost the first screen more than it could save.
    if (!waited_) return;
    try {
        flusher_ = StartSignalFreeThread([this] { RunFlusher(); });
    } catch (...) {
        mayHold_ = false;
        Update();
    }
}

void TTermScreen::RunFlusher() {
    std::unique_lock<std::mutex> hold(lock_);
    while (!flusherStop_) {
        if (!held_) {
            flusherIdle_ = true;
            flusherWake_.wait(hold);
            flusherIdle_ = false;
            continue;
        }
        std::int64_t now = NowMs();
        if (now - busySince_ >= kHoldMs) {
            // Not while a signal handler gives the terminal back: nothing may follow its reset bytes.
            if (BeginOtherThreadOutput()) {
                Update();
                EndOtherThreadOutput();
                continue;
            }
            flusherWake_.wait_for(hold, std::chrono::milliseconds(kHoldMs));
            continue;
        }
        flusherWake_.wait_for(hold, std::chrono::milliseconds(busySince_ + kHoldMs - now));
    }
}

void TTermScreen::StopFlusher() {
    if (!flusher_.joinable()) return;
    {
        std::lock_guard<std::mutex> hold(lock_);
        flusherStop_ = true;
    }
    flusherWake_.notify_one();
    flusher_.join();
}

void TTermScreen::TakeNewSize() {
    winsize ws{};
    if (ioctl(gOutFd, TIOCGWINSZ, &ws) == 0 && ws.ws_row > 0 && ws.ws_col > 0) {
        width_ = ws.ws_col;
        height_ = ws.ws_row;
    }
    Blank();  // the terminal may have moved what it showed
}

// Reads what the terminal has sent; false when it is gone.
bool TTermScreen::ReadInput() {
    char buf[512];
    ssize_t n = read(gInFd, buf, sizeof buf);
    if (n < 0) return errno == EINTR || errno == EAGAIN;
    if (n == 0) return false;
    decoder_.Feed(std::string_view(buf, static_cast<std::size_t>(n)), NowMs());
    return true;
}

// The terminal is gone: nothing more is read from it or written to it, not even at the end.
void TTermScreen::LoseTerminal() {
    hungUp_ = true;
    SetTerminalGuardActive(false);
}

// Takes the terminal's new size and tells it as a resize event.
void TTermScreen::ResizeEvent(TInputEvent& event) {
    TakeNewSize();
    event = TInputEvent{};
    event.kind = TInputKind::Resize;
    event.x = width_;
    event.y = height_;
}

// After a stop the guard has put the program's modes back; the screen is drawn again in full, at the
// size the terminal has now. Keys typed before the stop are still the user's. True (and a Resize event)
// when that size is new.
bool TTermScreen::TakeBackAfterStop(TInputEvent& event) {
    winsize ws{};
    if (ioctl(gOutFd, TIOCGWINSZ, &ws) == 0 && (ws.ws_row != height_ || ws.ws_col != width_)) {
        ResizeEvent(event);
        return true;
    }
    Forget();
    Update();
    return false;
}

bool TTermScreen::GetEvent(TInputEvent& event, int timeoutMs) {
    std::unique_lock<std::mutex> hold(lock_);
    std::int64_t deadline = timeoutMs < 0 ? -1 : NowMs() + timeoutMs;
    bool waited = false;
    for (;;) {
        if (!suspended_ && !hungUp_ && TakeContinueSignal() && TakeBackAfterStop(event)) return true;
        if (!suspended_ && TakeResizeSignal()) {
            ResizeEvent(event);
            return true;
        }
        std::int64_t now = NowMs();
        if (decoder_.Next(event, now)) {
            busySince_ = now;
            return true;
        }
        if (hungUp_ || suspended_) return false;
        if (TakeWake()) {
            // Woken for something new to show: what is drawn goes out now, not after the hold time.
            if (held_) Update();
            return false;
        }
        if (deadline >= 0 && now >= deadline && waited) {
            UpdateIfDue(now);
            return false;
        }
        int wait = deadline < 0 ? -1 : static_cast<int>(deadline > now ? deadline - now : 0);
        int held = decoder_.TimeoutMs(now);
        if (held >= 0 && (wait < 0 || held < wait)) wait = held;
        // Whoever waits for input has finished drawing: the terminal gets it now.
        if (wait != 0) {
            if (held_) Update();
            waited_ = true;
        }
        bool hungUp = false;
        hold.unlock();
        int r = WaitForInput(gInFd, wait, hungUp);
        hold.lock();
        waited = true;
        if ((r < 0 && errno != EINTR) || (r > 0 && (hungUp || !ReadInput()))) LoseTerminal();
    }
}

void TTermScreen::Suspend() {
    std::lock_guard<std::mutex> hold(lock_);
    if (suspended_ || hungUp_) return;
    held_ = false;  // all of it is sent again on Resume
    WriteOut(leave_);
    tcsetattr(gInFd, TCSADRAIN, &shellModes_);
    SetTerminalGuardActive(false);
    ReleaseResizeSignal();
    suspended_ = true;
}

void TTermScreen::Resume() {
    std::lock_guard<std::mutex> hold(lock_);
    if (!suspended_) return;
    suspended_ = false;
    HoldResizeSignal();
    SetTerminalGuardActive(true);
    decoder_.Reset();
    tcsetattr(gInFd, TCSADRAIN, &programModes_);
    SaveProgramModes();
    WriteOut(enter_);
    shownShape_ = -1;
    winsize ws{};
    if (ioctl(gOutFd, TIOCGWINSZ, &ws) == 0 && (ws.ws_row != height_ || ws.ws_col != width_)) {
        // Reported as a Resize event by the next GetEvent, which takes the new size.
        PostResizeSignal();
        return;
    }
    Forget();
    Update();
}

}  // namespace

std::unique_ptr<TScreenDriver> TNcursesDriver::Init() {
    std::string why;
    return Init(why);
}

std::unique_ptr<TScreenDriver> TNcursesDriver::Init(std::string& why, bool keepScreen) {
    why.clear();
    if (gOpen) {
        why = "the terminal is in use";
        return nullptr;
    }
    if (!isatty(STDIN_FILENO) || !isatty(STDOUT_FILENO)) {
        // Output to a file or a pipe (or input from one): the screen and the keys use the controlling
        // terminal, and standard output keeps only what is written after the screen is given back.
        int fd = open("/dev/tty", O_RDWR | O_NOCTTY | O_CLOEXEC);
        if (fd >= 0 && !isatty(fd)) {
            close(fd);
            fd = -1;
        }
        if (fd < 0) {
            why = "no terminal";
            return nullptr;
        }
        gTty = fd;
        gInFd = gOutFd = fd;
    }
    // Only the categories the program uses: the character set, and the language of system messages.
    // Loading every category cost dozens of file opens at each start where locales are not archived.
    std::setlocale(LC_CTYPE, "");
    std::setlocale(LC_MESSAGES, "");
    bool utf8 = std::strcmp(nl_langinfo(CODESET), "UTF-8") == 0;
    const char* term = std::getenv("TERM");
    if (!term || !*term) {
        CloseTty();
        why = "no terminal type: TERM is not set";
        return nullptr;
    }
    // Before the modes change, so that the modes saved are the shell's.
    if (!ArmTerminalGuard(gInFd)) {
        CloseTty();
        why = "the terminal's modes cannot be read";
        return nullptr;
    }
    termios shellModes{};
    tcgetattr(gInFd, &shellModes);
    int found = 0;
    if (setupterm(term, gOutFd, &found) != OK || found != 1) {
        DisarmTerminalGuard();
        CloseTty();
        why = std::string("unknown terminal type '") + term + "'";
        return nullptr;
    }
    if (Capability("cup").empty()) {  // no cursor addressing: no full-screen program
        del_curterm(cur_term);
        DisarmTerminalGuard();
        CloseTty();
        why = std::string("terminal type '") + term + "' cannot move the cursor";
        return nullptr;
    }
    gOpen = true;
    return std::make_unique<TTermScreen>(shellModes, utf8, keepScreen);
}

}  // namespace lecterna
