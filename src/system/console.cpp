#include "system/console.h"

#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

#include <cerrno>

#include "objects/shown_text.h"

namespace lecterna {
namespace {

int gConsoleFd = STDOUT_FILENO;

// Waits until fd takes bytes again; false when it never will.
bool WaitWritable(int fd) {
    pollfd p{fd, POLLOUT, 0};
    int r;
    do {
        r = ::poll(&p, 1, -1);
    } while (r < 0 && errno == EINTR);
    return r > 0 && !(p.revents & (POLLERR | POLLNVAL));
}

}  // namespace

bool TerminalAvailable() {
    int fd = ::open("/dev/tty", O_RDWR | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) return false;
    ::close(fd);
    return true;
}

bool WriteAll(int fd, std::string_view bytes) {
    while (!bytes.empty()) {
        ssize_t n = ::write(fd, bytes.data(), bytes.size());
        if (n > 0) {
            bytes.remove_prefix(static_cast<std::size_t>(n));
            continue;
        }
        if (n < 0 && errno == EINTR) continue;
        if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK) && WaitWritable(fd)) continue;
        // A write that returns 0 also ends here, so the loop cannot spin on a descriptor that
        // takes nothing.
        return false;
    }
    return true;
}

bool WriteMessageLine(int fd, std::string_view message) { return WriteAll(fd, ShownSafely(message) + "\n"); }

bool ConsoleWrite(std::string_view bytes) { return WriteAll(gConsoleFd, bytes); }

TConsoleRedirect::TConsoleRedirect(int fd) : saved_(gConsoleFd) { gConsoleFd = fd; }
TConsoleRedirect::~TConsoleRedirect() { gConsoleFd = saved_; }

}  // namespace lecterna
