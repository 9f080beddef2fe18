// The only file that includes curses.
#define NCURSES_NOMACROS 1
#define NCURSES_WIDECHAR 1
#include "terminal/ncurses_driver.h"

#include <curses.h>
#include <fcntl.h>
#include <langinfo.h>
#include <sys/ioctl.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <cwchar>
#include <string>
#include <vector>

#include "terminal/colour_map.h"
#include "terminal/cp437.h"
#include "terminal/input_decoder.h"
#include "terminal/terminal_guard.h"

namespace lecterna {
namespace {

constexpr char kMouseOn[] = "\x1b[?1000h\x1b[?1002h\x1b[?1006h";
constexpr char kMouseOff[] = "\x1b[?1006l\x1b[?1002l\x1b[?1000l";
constexpr TCell kBlank{' ', 0x07};

bool gOpen = false;  // curses drives one terminal per process
// The terminal's two ends: standard input and output, or the controlling terminal when either is
// redirected (gTty then holds it open).
int gInFd = STDIN_FILENO;
int gOutFd = STDOUT_FILENO;
FILE* gTty = nullptr;

std::int64_t NowMs() {
    timespec ts;
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return static_cast<std::int64_t>(ts.tv_sec) * 1000 + ts.tv_nsec / 1000000;
}

void WriteOut(const char* bytes) {
    std::size_t left = std::strlen(bytes);
    while (left > 0) {
        ssize_t n = write(gOutFd, bytes, left);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return;
        bytes += n;
        left -= static_cast<std::size_t>(n);
    }
}

void CloseTty() {
    if (gTty) std::fclose(gTty);
    gTty = nullptr;
    gInFd = STDIN_FILENO;
    gOutFd = STDOUT_FILENO;
}

// A terminfo string capability, empty when the terminal has none.
std::string Capability(const char* name) {
    char* value = tigetstr(name);
    if (value == nullptr || value == reinterpret_cast<char*>(-1)) return {};
    return value;
}

// How one byte is drawn: its character and the attributes that go with it (the line-drawing set).
struct TGlyph {
    wchar_t text[2] = {L' ', L'\0'};
    attr_t attrs = A_NORMAL;
};

TGlyph GlyphOf(std::uint8_t byte, bool utf8) {
    TGlyph glyph;
    if (utf8) {
        auto wc = static_cast<wchar_t>(Cp437ToUnicode(byte));
        if (wcwidth(wc) == 1) {
            glyph.text[0] = wc;
            return glyph;
        }
    }
    if (char letter = Cp437LineDrawing(byte)) {
        wchar_t text[CCHARW_MAX + 1] = {};
        attr_t attrs = A_NORMAL;
        short pair = 0;
        if (getcchar(NCURSES_WACS(letter), text, &attrs, &pair, nullptr) != ERR && text[0] != L'\0') {
            glyph.text[0] = text[0];
            glyph.attrs = attrs & A_ALTCHARSET;
            return glyph;
        }
    }
    glyph.text[0] = static_cast<wchar_t>(static_cast<unsigned char>(Cp437ToAscii(byte)));
    return glyph;
}

class TCursesScreen final : public TScreenDriver {
public:
    TCursesScreen(SCREEN* screen, bool utf8);
    ~TCursesScreen() override;

    int Width() const override { return width_; }
    int Height() const override { return height_; }
    void WriteRow(int x, int y, const TCell* cells, int count) override;
    void SetCursor(int x, int y) override;
    void SetCursorShape(TCursorShape shape) override { shape_ = shape; }
    void Flush() override;
    bool GetEvent(TInputEvent& event, int timeoutMs) override;
    void Suspend() override;
    void Resume() override;
    void Beep() override {
        if (!hungUp_) beep();
    }
    bool Lost() const override { return hungUp_; }
    bool HasColours() const override { return plan_.mode != TColourMode::Mono; }

private:
    void SetUpColours();
    cchar_t CellOf(const TCell& cell) const;
    void Blank();
    void TakeNewSize();
    void ResizeEvent(TInputEvent& event);
    bool ReadInput();
    void LoseTerminal();
    bool TakeBackAfterStop(TInputEvent& event);

    SCREEN* screen_;
    bool utf8_;
    TColourPlan plan_;
    TGlyph glyphs_[256];
    attr_t looks_[256] = {};
    short pairs_[256] = {};
    int width_ = 0;
    int height_ = 0;
    std::vector<TCell> shadow_;
    int cursorX_ = 0;
    int cursorY_ = 0;
    TCursorShape shape_ = TCursorShape::Hidden;
    int shownShape_ = -1;
    bool suspended_ = false;
    bool hungUp_ = false;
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

TCursesScreen::TCursesScreen(SCREEN* screen, bool utf8) : screen_(screen), utf8_(utf8), decoder_(DecoderOptions(utf8)) {
    raw();
    noecho();
    nonl();
    keypad(stdscr, FALSE);  // the decoder reads the bytes
    meta(stdscr, TRUE);
    intrflush(stdscr, FALSE);
    scrollok(stdscr, FALSE);
    typeahead(-1);  // curses must not look at input: that is ours
    SetUpColours();
    for (int b = 0; b < 256; ++b) glyphs_[b] = GlyphOf(static_cast<std::uint8_t>(b), utf8_);
    width_ = COLS;
    height_ = LINES;
    Blank();
    // Until the screen has been lent out once, curses writes at every cursor move: twenty writes and more
    // a page. Lending it out before the first draw makes every update one write.
    endwin();
    refresh();
    std::string reset = kMouseOff + Capability("rmcup") + Capability("cnorm") + Capability("sgr0") + Capability("op");
    SetTerminalResetBytes(reset);
    SetTerminalTakeBackBytes(Capability("smcup") + kMouseOn);
    SaveProgramModes();
    WriteOut(kMouseOn);
    HoldResizeSignal();
}

TCursesScreen::~TCursesScreen() {
    if (!suspended_ && !hungUp_) {
        WriteOut(kMouseOff);
        curs_set(1);
        endwin();
    }
    delscreen(screen_);
    SetTerminalGuardActive(false);
    DisarmTerminalGuard();
    CloseTty();
    gOpen = false;
}

void TCursesScreen::SetUpColours() {
    plan_ = PlanColours(has_colors(), 0, 0);
    if (has_colors() && start_color() != ERR) {
        plan_ = PlanColours(true, COLORS, COLOR_PAIRS);
        if (plan_.pairZeroIsWhiteOnBlack) assume_default_colors(COLOR_WHITE, COLOR_BLACK);
        int n = plan_.Colours();
        for (short fg = 0; fg < n; ++fg)
            for (short bg = 0; bg < n; ++bg) {
                short pair = PairOf(fg, bg, plan_);
                if (pair != 0) init_pair(pair, fg, bg);
            }
    } else {
        plan_ = PlanColours(false, 0, 0);
    }
    for (int a = 0; a < 256; ++a) {
        TAttrLook look = LookOfAttr(static_cast<std::uint8_t>(a), plan_);
        attr_t attrs = A_NORMAL;
        if (look.bold) attrs |= A_BOLD;
        if (look.reverse) attrs |= A_REVERSE;
        looks_[a] = attrs;
        pairs_[a] = look.pair;
    }
}

cchar_t TCursesScreen::CellOf(const TCell& cell) const {
    const TGlyph& glyph = glyphs_[cell.ch];
    cchar_t out;
    setcchar(&out, glyph.text, glyph.attrs | looks_[cell.attr], pairs_[cell.attr], nullptr);
    return out;
}

// Fills the screen with blanks of the plain attribute, so that the shadow and curses agree.
void TCursesScreen::Blank() {
    shadow_.assign(static_cast<std::size_t>(width_) * height_, kBlank);
    std::vector<cchar_t> row(static_cast<std::size_t>(width_), CellOf(kBlank));
    for (int y = 0; y < height_; ++y) mvwadd_wchnstr(stdscr, y, 0, row.data(), width_);
}

void TCursesScreen::WriteRow(int x, int y, const TCell* cells, int count) {
    if (suspended_ || hungUp_ || y < 0 || y >= height_ || cells == nullptr || count <= 0) return;
    // The part of [x, x + count) on the screen, as indexes into cells; wide arithmetic for any x.
    long long from = x < 0 ? -static_cast<long long>(x) : 0;
    long long to = std::min<long long>(count, static_cast<long long>(width_) - x);
    if (from >= to) return;
    int first = static_cast<int>(from);
    int last = static_cast<int>(to);
    TCell* shadow = shadow_.data() + static_cast<std::size_t>(y) * width_;
    cchar_t run[512];
    int i = first;
    while (i < last) {
        if (shadow[x + i] == cells[i]) {
            ++i;
            continue;
        }
        int start = i;
        int n = 0;
        while (i < last && n < 512 && !(shadow[x + i] == cells[i])) {
            shadow[x + i] = cells[i];
            run[n++] = CellOf(cells[i]);
            ++i;
        }
        mvwadd_wchnstr(stdscr, y, x + start, run, n);
    }
}

void TCursesScreen::SetCursor(int x, int y) {
    cursorX_ = x;
    cursorY_ = y;
}

void TCursesScreen::Flush() {
    if (suspended_ || hungUp_) return;
    bool onScreen = cursorX_ >= 0 && cursorX_ < width_ && cursorY_ >= 0 && cursorY_ < height_;
    int shape = (shape_ == TCursorShape::Hidden || !onScreen) ? 0 : shape_ == TCursorShape::Block ? 2 : 1;
    if (shape != shownShape_) {
        if (curs_set(shape) == ERR && shape == 2) curs_set(1);
        shownShape_ = shape;
    }
    leaveok(stdscr, shape == 0 ? TRUE : FALSE);
    if (onScreen) wmove(stdscr, cursorY_, cursorX_);
    wnoutrefresh(stdscr);
    doupdate();
}

void TCursesScreen::TakeNewSize() {
    winsize ws{};
    if (ioctl(gOutFd, TIOCGWINSZ, &ws) == 0 && ws.ws_row > 0 && ws.ws_col > 0) resizeterm(ws.ws_row, ws.ws_col);
    width_ = COLS;
    height_ = LINES;
    Blank();
    clearok(curscr, TRUE);  // the terminal may have moved what it showed
}

// Reads what the terminal has sent; false when it is gone.
bool TCursesScreen::ReadInput() {
    char buf[512];
    ssize_t n = read(gInFd, buf, sizeof buf);
    if (n < 0) return errno == EINTR || errno == EAGAIN;
    if (n == 0) return false;
    decoder_.Feed(std::string_view(buf, static_cast<std::size_t>(n)), NowMs());
    return true;
}

// The terminal is gone: nothing more is read from it or written to it, not even at the end.
void TCursesScreen::LoseTerminal() {
    hungUp_ = true;
    SetTerminalGuardActive(false);
}

// After a stop the guard has put the program's modes back; the screen is drawn again in full, at the
// size the terminal has now. Keys typed before the stop are still the user's. True (and a Resize event) when that size
// is new.
// Takes the terminal's new size and tells it as a resize event.
void TCursesScreen::ResizeEvent(TInputEvent& event) {
    TakeNewSize();
    event = TInputEvent{};
    event.kind = TInputKind::Resize;
    event.x = width_;
    event.y = height_;
}

bool TCursesScreen::TakeBackAfterStop(TInputEvent& event) {
    shownShape_ = -1;
    winsize ws{};
    if (ioctl(gOutFd, TIOCGWINSZ, &ws) == 0 && (ws.ws_row != height_ || ws.ws_col != width_)) {
        ResizeEvent(event);
        return true;
    }
    clearok(curscr, TRUE);
    wnoutrefresh(stdscr);
    doupdate();
    return false;
}

bool TCursesScreen::GetEvent(TInputEvent& event, int timeoutMs) {
    std::int64_t deadline = timeoutMs < 0 ? -1 : NowMs() + timeoutMs;
    bool waited = false;
    for (;;) {
        if (!suspended_ && !hungUp_ && TakeContinueSignal() && TakeBackAfterStop(event)) return true;
        if (!suspended_ && TakeResizeSignal()) {
            ResizeEvent(event);
            return true;
        }
        std::int64_t now = NowMs();
        if (decoder_.Next(event, now)) return true;
        if (hungUp_ || suspended_) return false;
        if (deadline >= 0 && now >= deadline && waited) return false;
        int wait = deadline < 0 ? -1 : static_cast<int>(deadline > now ? deadline - now : 0);
        int held = decoder_.TimeoutMs(now);
        if (held >= 0 && (wait < 0 || held < wait)) wait = held;
        bool hungUp = false;
        int r = WaitForInput(gInFd, wait, hungUp);
        waited = true;
        if ((r < 0 && errno != EINTR) || (r > 0 && (hungUp || !ReadInput()))) LoseTerminal();
    }
}

void TCursesScreen::Suspend() {
    if (suspended_ || hungUp_) return;
    WriteOut(kMouseOff);
    curs_set(1);
    shownShape_ = -1;
    endwin();
    SetTerminalGuardActive(false);
    ReleaseResizeSignal();
    suspended_ = true;
}

void TCursesScreen::Resume() {
    if (!suspended_) return;
    suspended_ = false;
    HoldResizeSignal();
    SetTerminalGuardActive(true);
    decoder_.Reset();
    refresh();  // back to the program's terminal modes
    SaveProgramModes();
    WriteOut(kMouseOn);
    winsize ws{};
    if (ioctl(gOutFd, TIOCGWINSZ, &ws) == 0 && (ws.ws_row != height_ || ws.ws_col != width_)) {
        // Reported as a Resize event by the next GetEvent, which takes the new size.
        PostResizeSignal();
        return;
    }
    clearok(curscr, TRUE);
    wnoutrefresh(stdscr);
    doupdate();
}

}  // namespace

std::unique_ptr<TScreenDriver> TNcursesDriver::Init() {
    std::string why;
    return Init(why);
}

std::unique_ptr<TScreenDriver> TNcursesDriver::Init(std::string& why) {
    why.clear();
    if (gOpen) {
        why = "the terminal is in use";
        return nullptr;
    }
    FILE* in = stdin;
    FILE* out = stdout;
    if (!isatty(STDIN_FILENO) || !isatty(STDOUT_FILENO)) {
        // Output to a file or a pipe (or input from one): the screen and the keys use the controlling
        // terminal, and standard output keeps only what is written after the screen is given back.
        int fd = open("/dev/tty", O_RDWR | O_NOCTTY | O_CLOEXEC);
        if (fd >= 0 && !isatty(fd)) {
            close(fd);
            fd = -1;
        }
        gTty = fd >= 0 ? fdopen(fd, "r+") : nullptr;
        if (!gTty) {
            if (fd >= 0) close(fd);
            why = "no terminal";
            return nullptr;
        }
        gInFd = gOutFd = fd;
        in = out = gTty;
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
    // Before curses starts, so that it keeps its hands off these signals and the modes saved are the
    // shell's.
    if (!ArmTerminalGuard(gInFd)) {
        CloseTty();
        why = "the terminal's modes cannot be read";
        return nullptr;
    }
    SCREEN* screen = newterm(nullptr, out, in);
    if (screen == nullptr) {
        DisarmTerminalGuard();
        CloseTty();
        why = std::string("unknown terminal type '") + term + "'";
        return nullptr;
    }
    if (Capability("cup").empty()) {  // no cursor addressing: no full-screen program
        endwin();
        delscreen(screen);
        DisarmTerminalGuard();
        CloseTty();
        why = std::string("terminal type '") + term + "' cannot move the cursor";
        return nullptr;
    }
    gOpen = true;
    return std::make_unique<TCursesScreen>(screen, utf8);
}

}  // namespace lecterna
