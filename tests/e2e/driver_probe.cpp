// driver_probe: opens the ncurses driver, draws the framework's glyphs and a row of scripts in a few colours and shows
// every decoded event as a line of text ("KEY 3D00", "MOUSE DOWN 10 5 B1"), newest at the bottom. The key q quits with
// exit code 0 (2 when the terminal went away, 1 when it cannot be opened). The key s lends the terminal out: Suspend,
// run the shell command in $DRIVER_PROBE_SHELL, Resume, and log "RESUMED". The key w stands for long work: it logs
// "WORKING", draws, then works for 1.5 s without a look at the driver, and logs "WORKED". With --pid-file PATH it
// writes its process id there first, so a test can signal it.
#include <time.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <string>

#include "terminal/event_text.h"
#include "terminal/ncurses_driver.h"
#include "tui/draw_buffer.h"

namespace {

using lecterna::TCell;
using lecterna::TScreenDriver;

constexpr int kLogTop = 5;

// UTF-8 text, drawn as the framework draws it.
void Put(TScreenDriver& screen, int x, int y, const std::string& text, std::uint8_t attr) {
    lecterna::TDrawBuffer b;
    int n = b.MoveStr(0, text, attr);
    screen.WriteRow(x, y, b.Data(), n);
}

void Fill(TScreenDriver& screen, int x, int y, char32_t ch, int count, std::uint8_t attr) {
    for (int i = 0; i < count; ++i) {
        TCell cell{ch, attr};
        screen.WriteRow(x + i, y, &cell, 1);
    }
}

void Draw(TScreenDriver& screen, const std::deque<std::string>& log) {
    int w = screen.Width();
    for (int y = 0; y < screen.Height(); ++y) Fill(screen, 0, y, ' ', w, 0x07);
    Fill(screen, 0, 0, ' ', w, 0x1F);
    Put(screen, 1, 0, "driver_probe   q quits", 0x1F);
    // The glyph test row: a smiling face, a double line, a light shade, a box corner, in colours.
    Fill(screen, 1, 2, U'☺', 1, 0x0E);
    Fill(screen, 3, 2, U'═', 8, 0x0B);
    Fill(screen, 12, 2, U'░', 8, 0x70);
    Fill(screen, 21, 2, U'╔', 1, 0x4F);
    Put(screen, 23, 2, "SIZE " + std::to_string(w) + "x" + std::to_string(screen.Height()), 0x02);
    Put(screen, 1, 3, "READY", 0x0A);
    // Scripts: wide characters, a letter with a combining accent, a direction control (shown as a dot).
    Put(screen, 40, 3, "[\u65E5\u672C|caf\u00E9|e\u0301|\u0416|\u202Ex]", 0x07);
    int y = kLogTop;
    for (const std::string& line : log) Put(screen, 1, y++, line, 0x07);
    screen.SetCursor(1, 3);
    screen.SetCursorShape(lecterna::TCursorShape::Underline);
    screen.Flush();
}

bool WritePid(const char* path) {
    FILE* f = std::fopen(path, "w");
    if (f == nullptr) return false;
    std::fprintf(f, "%d\n", static_cast<int>(getpid()));
    return std::fclose(f) == 0;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc == 3 && std::strcmp(argv[1], "--pid-file") == 0 && !WritePid(argv[2])) {
        std::fprintf(stderr, "driver_probe: cannot write %s\n", argv[2]);
        return 1;
    }
    std::unique_ptr<TScreenDriver> screen = lecterna::TNcursesDriver::Init();
    if (!screen) {
        std::fprintf(stderr, "driver_probe: cannot open the terminal\n");
        return 1;
    }
    std::deque<std::string> log;
    Draw(*screen, log);
    lecterna::TInputEvent event;
    for (;;) {
        if (!screen->GetEvent(event, -1)) return 2;  // the terminal is gone
        bool key = event.kind == lecterna::TInputKind::Key;
        if (key && event.keyCode == 'q') break;
        if (key && event.keyCode == 's') {
            screen->Suspend();
            if (const char* command = std::getenv("DRIVER_PROBE_SHELL")) {
                int status = std::system(command);
                (void)status;  // the test reads what the command wrote
            }
            screen->Resume();
            log.push_back("RESUMED");
        } else if (key && event.keyCode == 'w') {
            log.push_back("WORKING");
            Draw(*screen, log);
            timespec work{1, 500000000};
            while (nanosleep(&work, &work) != 0) {
            }
            log.push_back("WORKED");
        } else {
            log.push_back(lecterna::EventText(event));
        }
        while (!log.empty() && static_cast<int>(log.size()) > screen->Height() - kLogTop) log.pop_front();
        Draw(*screen, log);
    }
    return 0;
}
