// Drives a full-screen program on a pseudo-terminal of 80 by 25 and times how long it takes to answer, so
// bench/compare.sh can time Lecterna and its peers through the real terminal path:
//   lecterna_pty [--runs N] [--quiet MS] [--start-quiet MS] [--until TEXT] [--first TEXT]... STEP... -- PROGRAM ARGS...
// The program is started N + 1 times (the first run is a warm-up and not counted). Each run first waits for
// the first screen: output that has gone quiet for the start-quiet time (default the quiet time), after
// TEXT appeared when --until is given. With --first, the first screen ends instead with the byte that completes
// the first of its TEXTs to come (for a program that keeps drawing, as one reading a pipe does; several, as a
// screen may write the same row in different ways). An answer is complete when the output has been quiet for the quiet
// time (default 250 ms). Then each STEP is done in order:
//   LABEL:BYTES         sends BYTES, waits until the output is quiet, and times from the send to the last
//                       byte of the answer
//   LABEL:BYTES:TEXT    the same, but the answer is only complete once TEXT appeared in it
// BYTES and TEXT take the escapes \e \r \n \t \\ and \xHH (write \x3a for a colon). A LABEL of "-" is not
// reported. After the last step the program must end within 5 seconds, or it is killed.
// Prints one line per label: "LABEL SECONDS BYTES", the median over the runs of the time and of the bytes
// the program wrote in answer; "start" is the time from the start of the program to its first screen. A last
// line "peak_rss_kb KB" gives the median of the program's peak resident size.
// Exit code 0 on success, 1 when a run fails (the program ended early, a TEXT never came), 2 on usage.
#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <string>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

struct TStep {
    std::string label;
    std::string bytes;
    std::string until;
};

struct TAnswer {
    double seconds = 0;
    long bytes = 0;
};

int Usage() {
    std::fprintf(
        stderr,
        "usage: lecterna_pty [--runs N] [--quiet MS] [--start-quiet MS] [--until TEXT] [--first TEXT]... STEP... "
        "-- PROGRAM ARGS...\n");
    return 2;
}

std::string Unescape(const std::string& text) {
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '\\' || i + 1 == text.size()) {
            out += text[i];
            continue;
        }
        const char c = text[++i];
        switch (c) {
            case 'e': out += '\x1b'; break;
            case 'r': out += '\r'; break;
            case 'n': out += '\n'; break;
            case 't': out += '\t'; break;
            case 'x':
                if (i + 2 < text.size()) {
                    out += static_cast<char>(std::strtol(text.substr(i + 1, 2).c_str(), nullptr, 16));
                    i += 2;
                }
                break;
            default: out += c;
        }
    }
    return out;
}

// Splits LABEL:BYTES[:TEXT] at its unescaped colons (escapes never hold a colon).
bool ParseStep(const std::string& arg, TStep& step) {
    const std::size_t a = arg.find(':');
    if (a == std::string::npos || a == 0) return false;
    const std::size_t b = arg.find(':', a + 1);
    step.label = arg.substr(0, a);
    step.bytes = Unescape(arg.substr(a + 1, b == std::string::npos ? std::string::npos : b - a - 1));
    step.until = b == std::string::npos ? std::string() : Unescape(arg.substr(b + 1));
    return true;
}

class TSession {
public:
    TSession(int master, pid_t child) : master_(master), child_(child) {}
    ~TSession() {
        if (child_ > 0) {
            kill(child_, SIGKILL);
            waitpid(child_, nullptr, 0);
        }
        close(master_);
    }

    // Reads until TEXT (if any) was seen and then quietMs passed without output or the program ended.
    // False when the program ended or 60 seconds passed before TEXT came.
    bool Answer(Clock::time_point from, const std::string& until, int quietMs, TAnswer& answer,
                const std::vector<std::string>& firsts = {}) {
        std::string seen;
        bool found = until.empty() && firsts.empty();
        Clock::time_point last = from;
        long bytes = 0;
        const Clock::time_point giveUp = from + std::chrono::seconds(60);
        for (;;) {
            pollfd fd{master_, POLLIN, 0};
            const int r = poll(&fd, 1, quietMs);
            if (r < 0 && errno == EINTR) continue;
            if (r == 0) {
                if (found) break;
                if (Clock::now() > giveUp) return false;
                continue;
            }
            char buf[65536];
            const ssize_t n = read(master_, buf, sizeof buf);
            if (n <= 0) {  // the program has ended
                if (!found) return false;
                break;
            }
            last = Clock::now();
            bytes += n;
            if (!found) {
                seen.append(buf, static_cast<std::size_t>(n));
                if (!firsts.empty()) {
                    for (const std::string& first : firsts) found = found || seen.find(first) != std::string::npos;
                    if (found) {
                        last = Clock::now();
                        break;
                    }
                    if (seen.size() > (1u << 20)) seen.erase(0, seen.size() - 256);
                    continue;
                }
                found = seen.find(until) != std::string::npos;
                if (seen.size() > (1u << 20)) seen.erase(0, seen.size() - until.size());
            }
        }
        answer.seconds = std::chrono::duration<double>(last - from).count();
        answer.bytes = bytes;
        return true;
    }

    bool Send(const std::string& bytes) {
        std::size_t done = 0;
        while (done < bytes.size()) {
            const ssize_t n = write(master_, bytes.data() + done, bytes.size() - done);
            if (n < 0 && errno == EINTR) continue;
            if (n <= 0) return false;
            done += static_cast<std::size_t>(n);
        }
        return true;
    }

    // Waits up to 5 seconds for the program to end, reading what it still writes.
    bool Finish() {
        const Clock::time_point giveUp = Clock::now() + std::chrono::seconds(5);
        while (Clock::now() < giveUp) {
            int status = 0;
            rusage usage{};
            if (wait4(child_, &status, WNOHANG, &usage) == child_) {
                child_ = -1;
                peakKb_ = usage.ru_maxrss;
                return true;
            }
            pollfd fd{master_, POLLIN, 0};
            if (poll(&fd, 1, 20) > 0) {
                char buf[65536];
                if (read(master_, buf, sizeof buf) <= 0) usleep(1000);
            }
        }
        return false;
    }

    long PeakKb() const { return peakKb_; }

private:
    int master_;
    pid_t child_;
    long peakKb_ = 0;
};

bool Run(char** program, const std::vector<TStep>& steps, const std::string& firstUntil,
         const std::vector<std::string>& firsts, int startQuietMs, int quietMs,
         std::map<std::string, std::vector<TAnswer>>& answers) {
    winsize size{};
    size.ws_row = 25;
    size.ws_col = 80;
    int master = -1;
    const Clock::time_point start = Clock::now();
    const pid_t child = forkpty(&master, nullptr, nullptr, &size);
    if (child < 0) return false;
    if (child == 0) {
        execvp(program[0], program);
        _exit(127);
    }
    TSession session(master, child);
    TAnswer answer;
    if (!session.Answer(start, firstUntil, startQuietMs, answer, firsts)) return false;
    answers["start"].push_back(answer);
    for (const TStep& step : steps) {
        const Clock::time_point sent = Clock::now();
        if (!session.Send(step.bytes) || !session.Answer(sent, step.until, quietMs, answer)) {
            std::fprintf(stderr, "lecterna_pty: no answer to step %s\n", step.label.c_str());
            return false;
        }
        if (step.label != "-") answers[step.label].push_back(answer);
    }
    if (!session.Finish()) return false;
    answers["peak_rss_kb"].push_back({0, session.PeakKb()});
    return true;
}

template <typename T>
T Median(std::vector<T> values) {
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

}  // namespace

int main(int argc, char** argv) {
    int runs = 5;
    int quietMs = 250;
    int startQuietMs = -1;
    std::string firstUntil;
    std::vector<std::string> firsts;
    std::vector<TStep> steps;
    std::vector<std::string> order{"start"};
    int i = 1;
    for (; i < argc && std::strcmp(argv[i], "--") != 0; ++i) {
        const std::string arg = argv[i];
        if ((arg == "--runs" || arg == "--quiet" || arg == "--start-quiet" || arg == "--until" || arg == "--first") &&
            i + 1 < argc) {
            const std::string value = argv[++i];
            if (arg == "--runs") runs = std::max(1, std::atoi(value.c_str()));
            if (arg == "--quiet") quietMs = std::max(10, std::atoi(value.c_str()));
            if (arg == "--start-quiet") startQuietMs = std::max(10, std::atoi(value.c_str()));
            if (arg == "--until") firstUntil = Unescape(value);
            if (arg == "--first") firsts.push_back(Unescape(value));
            continue;
        }
        TStep step;
        if (!ParseStep(arg, step)) return Usage();
        if (step.label != "-" && std::find(order.begin(), order.end(), step.label) == order.end())
            order.push_back(step.label);
        steps.push_back(step);
    }
    if (i + 1 >= argc) return Usage();
    char** program = argv + i + 1;
    signal(SIGPIPE, SIG_IGN);

    std::map<std::string, std::vector<TAnswer>> answers;
    for (int r = 0; r <= runs; ++r) {
        std::map<std::string, std::vector<TAnswer>> one;
        if (!Run(program, steps, firstUntil, firsts, startQuietMs < 0 ? quietMs : startQuietMs, quietMs, one)) {
            std::fprintf(stderr, "lecterna_pty: run %d of %s failed\n", r, program[0]);
            return 1;
        }
        if (r == 0) continue;  // the warm-up
        for (auto& [label, list] : one) answers[label].insert(answers[label].end(), list.begin(), list.end());
    }
    for (const std::string& label : order) {
        std::vector<double> seconds;
        std::vector<long> bytes;
        for (const TAnswer& a : answers[label]) {
            seconds.push_back(a.seconds);
            bytes.push_back(a.bytes);
        }
        if (seconds.empty()) continue;
        std::printf("%s %.4f %ld\n", label.c_str(), Median(seconds), Median(bytes));
    }
    std::vector<long> peaks;
    for (const TAnswer& a : answers["peak_rss_kb"]) peaks.push_back(a.bytes);
    if (!peaks.empty()) std::printf("peak_rss_kb %ld\n", Median(peaks));
    return 0;
}
