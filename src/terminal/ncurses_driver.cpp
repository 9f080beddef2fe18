// The only file that includes curses.
#define NCURSES_NOMACROS 1
#define NCURSES_WIDECHAR 1
#include "terminal/ncurses_driver.h"

#include <curses.h>
#include <fcntl.h>
#include <langinfo.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <bitset>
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

#include "terminal/colour_map.h"
#include "terminal/cp437.h"
#include "terminal/input_decoder.h"
#include "terminal/terminal_guard.h"

namespace lecterna {
namespace {

constexpr char kMouseOn[] = "\x1b[?1000h\x1b[?1002h\x1b[?1006h";
constexpr char kMouseOff[] = "\x1b[?1006l\x1b[?1002l\x1b[?1000l";
constexpr TCell kBlank{' ', 0x07};
constexpr const char* kShapeCaps[3] = {"civis", "cnorm", "cvvis"};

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
        if (!hungUp_) beep();
    }
    bool Lost() const override { return hungUp_; }
    bool HasColours() const override { return plan_.mode != TColourMode::Mono; }

private:
    void SetUpColours();
    cchar_t CellOf(const TCell& cell);
    void Update();
    void UpdateIfDue(std::int64_t now);
    void WakeFlusher();
    void RunFlusher();
    void StopFlusher();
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
    short fgs_[256] = {};
    short bgs_[256] = {};
    std::bitset<257> pairsMade_;  // pairs are made when first drawn with: a screen uses a handful
    // Output held back is sent by the program before it waits for input, or by the flusher thread once
    // the work since the last input has gone on for kHoldMs (a long load still shows its notice). The
    // lock keeps curses and what follows to one thread at a time.
    std::mutex lock_;
    bool held_ = false;  // wnoutrefresh'd, not yet sent
    std::int64_t busySince_ = 0;  // the last time output was sent or input came
    std::thread flusher_;
    std::condition_variable flusherWake_;
    bool flusherIdle_ = false;  // waiting for output to be held
    bool flusherStop_ = false;
    bool waited_ = false;  // the flusher is started only once the first screen is out
    bool mayHold_ = true;  // false when the flusher cannot run: then every flush is sent at once
    int width_ = 0;
    int height_ = 0;
    std::vector<TCell> shadow_;
    int cursorX_ = 0;
    int cursorY_ = 0;
    TCursorShape shape_ = TCursorShape::Hidden;
    int shownShape_ = -1;
    int wantShape_ = 0;
    std::string shapes_[3];  // hidden, underline, block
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
    for (int shape = 0; shape < 3; ++shape) shapes_[shape] = Capability(kShapeCaps[shape]);
    if (shapes_[2].empty()) shapes_[2] = shapes_[1];
    // Until the screen has been lent out once, curses writes at every cursor move: twenty writes and more
    // a page. Lending it out before the first draw makes every update one write.
    endwin();
    refresh();
    std::string reset = kMouseOff + Capability("rmcup") + Capability("cnorm") + Capability("sgr0") + Capability("op");
    SetTerminalResetBytes(reset);
    SetTerminalTakeBackBytes(Capability("smcup") + kMouseOn);
    SaveProgramModes();
    // Mouse reports on and the cursor hidden in one write; the screen follows with the first update.
    WriteOut((kMouseOn + shapes_[0]).c_str());
    shownShape_ = 0;
    HoldResizeSignal();
    busySince_ = NowMs();
}

TCursesScreen::~TCursesScreen() {
    StopFlusher();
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
        fgs_[a] = look.fg;
        bgs_[a] = look.bg;
    }
    pairsMade_.reset();
    pairsMade_.set(0);
}

cchar_t TCursesScreen::CellOf(const TCell& cell) {
    const TGlyph& glyph = glyphs_[cell.ch];
    short pair = pairs_[cell.attr];
    if (!pairsMade_.test(static_cast<std::size_t>(pair))) {
        init_pair(pair, fgs_[cell.attr], bgs_[cell.attr]);
        pairsMade_.set(static_cast<std::size_t>(pair));
    }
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
    std::lock_guard<std::mutex> hold(lock_);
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
    std::lock_guard<std::mutex> hold(lock_);
    cursorX_ = x;
    cursorY_ = y;
}

void TCursesScreen::Flush() {
    std::lock_guard<std::mutex> hold(lock_);
    if (suspended_ || hungUp_) return;
    bool onScreen = cursorX_ >= 0 && cursorX_ < width_ && cursorY_ >= 0 && cursorY_ < height_;
    int shape = (shape_ == TCursorShape::Hidden || !onScreen) ? 0 : shape_ == TCursorShape::Block ? 2 : 1;
    wantShape_ = shape;
    leaveok(stdscr, shape == 0 ? TRUE : FALSE);
    if (onScreen) wmove(stdscr, cursorY_, cursorX_);
    wnoutrefresh(stdscr);
    bool starting = !held_;
    held_ = true;
    if (!mayHold_) {
        Update();
        return;
    }
    UpdateIfDue(NowMs());
    if (held_ && starting) WakeFlusher();
}

// Sends what curses holds. With the lock held.
void TCursesScreen::Update() {
    held_ = false;
    if (suspended_ || hungUp_) return;
    if (wantShape_ != shownShape_) {
        if (!shapes_[wantShape_].empty()) WriteOut(shapes_[wantShape_].c_str());
        shownShape_ = wantShape_;
    }
    doupdate();
    busySince_ = NowMs();
}

void TCursesScreen::UpdateIfDue(std::int64_t now) {
    if (held_ && now - busySince_ >= kHoldMs) Update();
}

void TCursesScreen::KeepCurrent() {
    std::lock_guard<std::mutex> hold(lock_);
    UpdateIfDue(NowMs());
}

void TCursesScreen::WakeFlusher() {
    if (flusher_.joinable()) {
        if (flusherIdle_) flusherWake_.notify_one();
        return;
    }
    // Before the first wait the load behind the loading notice calls KeepCurrent: a thread started then
    // would cost the first screen more than it could save.
    if (!waited_) return;
    // Signals are the program's: the flusher takes none of them.
    sigset_t all, before;
    sigfillset(&all);
    pthread_sigmask(SIG_BLOCK, &all, &before);
    try {
        flusher_ = std::thread([this] { RunFlusher(); });
    } catch (...) {
        mayHold_ = false;
        Update();
    }
    pthread_sigmask(SIG_SETMASK, &before, nullptr);
}

void TCursesScreen::RunFlusher() {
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

void TCursesScreen::StopFlusher() {
    if (!flusher_.joinable()) return;
    {
        std::lock_guard<std::mutex> hold(lock_);
        flusherStop_ = true;
    }
    flusherWake_.notify_one();
    flusher_.join();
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
    Update();
    return false;
}

bool TCursesScreen::GetEvent(TInputEvent& event, int timeoutMs) {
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

void TCursesScreen::Suspend() {
    std::lock_guard<std::mutex> hold(lock_);
    if (suspended_ || hungUp_) return;
    WriteOut(kMouseOff);
    curs_set(1);
    shownShape_ = -1;
    held_ = false;  // all of it is sent again on Resume
    endwin();
    SetTerminalGuardActive(false);
    ReleaseResizeSignal();
    suspended_ = true;
}

void TCursesScreen::Resume() {
    std::lock_guard<std::mutex> hold(lock_);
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
    Update();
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
