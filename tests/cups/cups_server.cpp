/*
 * Runs a throwaway cupsd on a loopback port and drives it with the CUPS client commands, which get
 * its address through -h. The constructor lays out the folders and calls Start up to three times;
 * Start writes both configuration files, spawns the daemon and polls until its log and lpstat
 * agree that it is up. pid_ is positive only while there is a child to reap, and a successful
 * start leaves problem_ empty, which is what Ready reports. The waiting methods then poll lpstat
 * until a deadline, and failures are explained from the error log.
 */
#include "cups_server.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <signal.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstring>
#include <filesystem>
#include <thread>
#include <vector>

#include "print/spooler_process.h"

// Handed to posix_spawn, so that cupsd inherits the test's environment.
extern char** environ;

namespace lecterna::testing {
namespace {

using Clock = std::chrono::steady_clock;

// These limits are reached only by a failing run: each loop returns as soon as its condition
// holds.
constexpr auto kStartLimit = std::chrono::seconds(30);
constexpr auto kJobLimit = std::chrono::seconds(90);
constexpr auto kPollStep = std::chrono::milliseconds(50);

// A program of the CUPS packages: on PATH, or in the administrators' folders a user's PATH may lack.
std::string Tool(std::string_view name) {
    std::string found = FindProgram(name);
    // The first hit wins, so PATH comes before these folders. A name with a slash is not searched
    // for: FindProgram just checks that file.
    for (const char* dir : {"/usr/sbin/", "/usr/local/sbin/", "/sbin/", "/usr/bin/"}) {
        if (found.empty()) found = FindProgram(dir + std::string(name));
    }
    return found;
}

constexpr const char* kPassThroughFilter = "/usr/lib/cups/filter/gziptoany";

// A loopback port nobody listens on now.
int FreePort() {
    int s = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    // The port stays zero, which lets the kernel pick an unused one; getsockname reads the choice
    // back. The socket is closed before cupsd binds the port, so another process can slip in
    // between.
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t len = sizeof addr;
    int port = -1;
    if (s >= 0 && ::bind(s, reinterpret_cast<sockaddr*>(&addr), sizeof addr) == 0 &&
        ::getsockname(s, reinterpret_cast<sockaddr*>(&addr), &len) == 0) {
        port = ntohs(addr.sin_port);
    }
    if (s >= 0) ::close(s);
    return port;
}

std::string FilesConf(const std::string& root) {
    std::string conf;
    // Only the first entry spells out std::pair; it fixes the element type for the rest. With root
    // /tmp/x the first line becomes "ServerRoot /tmp/x/etc".
    for (auto [key, sub] : {std::pair{"ServerRoot", "etc"},
                            {"RequestRoot", "spool"},
                            {"TempDir", "spool/tmp"},
                            {"CacheDir", "cache"},
                            {"StateDir", "state"},
                            {"ErrorLog", "log/error_log"},
                            {"AccessLog", "log/access_log"},
                            {"PageLog", "log/page_log"}}) {
        conf += std::string(key) + " " + root + "/" + sub + "\n";
    }
    // Without this cupsd refuses the file: devices that AddQueue gives its queues.
    return conf + "FileDevice Yes\n";
}

std::string DaemonConf(int port) {
    // MaxLogSize 0 turns log rotation off, so Log finds the whole history in one file, the line
    // Start looks for included.
    return "Listen 127.0.0.1:" + std::to_string(port) +
           "\n"
           "Browsing No\n"
           "LogLevel debug\n"
           "DefaultAuthType None\n"
           "WebInterface No\n"
           "MaxLogSize 0\n"
           "<Location />\n  Order allow,deny\n  Allow all\n</Location>\n"
           // Anyone on the loopback may manage queues: the test runs as whoever runs it, root or not.
           "<Policy default>\n  <Limit All>\n    Order allow,deny\n    Allow all\n  </Limit>\n</Policy>\n";
}

}  // namespace

std::string TCupsServer::Missing() {
    std::string missing;
    for (const char* tool : {"cupsd", "lpadmin", "lpstat", "lp"}) {
        if (Tool(tool).empty()) missing += std::string(missing.empty() ? "" : ", ") + tool;
    }
    // The filter is looked for only when all four commands are there, so the note names either
    // commands or the filter.
    if (missing.empty() && FindProgram(kPassThroughFilter).empty()) missing = kPassThroughFilter;
    return missing.empty() ? "" : missing + " not installed (Debian packages cups and cups-client)";
}

TCupsServer::TCupsServer() {
    for (const char* sub : {"etc", "spool/tmp", "cache", "state", "log", "out"}) {
        std::filesystem::create_directories(dir_ / sub);
    }
    // Run as root, the scheduler hands jobs to filters under its own user, which must reach these.
    ::chmod(dir_.Path().c_str(), 0755);
    ::chmod((dir_ / "out").c_str(), 0777);
    // When all three attempts fail, problem_ keeps the reason of the last one, and the caller has
    // to ask Ready.
    for (int attempt = 0; attempt < 3; ++attempt) {
        if (Start(FreePort())) return;  // a port taken meanwhile ends the scheduler: try another
    }
}

// Runs before dir_ is destroyed, so the scheduler is gone when its folder is removed.
TCupsServer::~TCupsServer() { Stop(); }

bool TCupsServer::Start(int port) {
    problem_.clear();
    if (port <= 0) {
        problem_ = "no free port";
        return false;
    }
    address_ = "127.0.0.1:" + std::to_string(port);
    dir_.Write("etc/cups-files.conf", FilesConf(dir_.Path()));
    dir_.Write("etc/cupsd.conf", DaemonConf(port));
    std::string cupsd = Tool("cupsd"), conf = dir_ / "etc/cupsd.conf", files = dir_ / "etc/cups-files.conf";
    // argv wants writable pointers, hence the named strings that outlive the spawn. -f keeps cupsd
    // in the foreground, so pid_ is the scheduler itself and not a parent that has already left.
    std::vector<char*> argv = {cupsd.data(), const_cast<char*>("-f"), const_cast<char*>("-c"),
                               conf.data(),  const_cast<char*>("-s"), files.data(),
                               nullptr};
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    std::string log = dir_ / "log/cupsd.out";
    posix_spawn_file_actions_addopen(&actions, 1, log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    // Actions run in the order added: stdout is the log file by now, and stderr joins it.
    posix_spawn_file_actions_adddup2(&actions, 1, 2);
    int err = posix_spawn(&pid_, cupsd.c_str(), &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    // posix_spawn returns the error number and does not promise a usable pid on failure, so pid_
    // is reset before Stop could signal it.
    if (err != 0) {
        pid_ = -1;
        problem_ = "cupsd did not start: " + std::string(std::strerror(err));
        return false;
    }
    for (auto deadline = Clock::now() + kStartLimit; Clock::now() < deadline;) {
        // Our own scheduler, not another test's that took the port first.
        bool listening = Log().find("Listening to " + address_ + " ") != std::string::npos;
        TProgramRun run = RunProgram(Tool("lpstat"), {"-h", address_, "-r"}, -1, 10000);
        // Both signs are needed: the log line shows that this cupsd has the port, the answer that
        // it serves requests. The space after the address keeps port 4000 from matching 40001.
        if (listening && run.Succeeded() && run.Output.find("scheduler is running") != std::string::npos) return true;
        int status = 0;
        // The child is reaped here, so its number may be reused; pid_ must forget it.
        if (::waitpid(pid_, &status, WNOHANG) == pid_) {
            pid_ = -1;
            problem_ = "cupsd ended at start: " + ReadFile(log) + LogTail();
            return false;
        }
        std::this_thread::sleep_for(kPollStep);
    }
    problem_ = "cupsd did not answer on " + address_ + ": " + LogTail();
    // Still running but silent: stopped now, or the next attempt would overwrite pid_ and leave it
    // behind.
    Stop();
    return false;
}

void TCupsServer::Stop() {
    // Also keeps kill from getting -1, which would signal every process the user may signal.
    if (pid_ <= 0) return;
    ::kill(pid_, SIGTERM);
    // Ten seconds to end in good order; after that SIGKILL, which cannot be caught, so the last
    // wait may block.
    for (auto deadline = Clock::now() + std::chrono::seconds(10); Clock::now() < deadline;) {
        if (::waitpid(pid_, nullptr, WNOHANG) == pid_) {
            pid_ = -1;
            return;
        }
        std::this_thread::sleep_for(kPollStep);
    }
    ::kill(pid_, SIGKILL);
    ::waitpid(pid_, nullptr, 0);
    pid_ = -1;
}

bool TCupsServer::Admin(const std::vector<std::string>& args, std::string* why) {
    std::vector<std::string> all = {"-h", address_};
    all.insert(all.end(), args.begin(), args.end());
    TProgramRun run = RunProgram(Tool("lpadmin"), all, -1, 30000);
    if (run.Succeeded()) return true;
    if (why) *why = "lpadmin: " + run.Errors + " (exit " + std::to_string(run.ExitStatus) + ")";
    return false;
}

bool TCupsServer::AddQueue(std::string_view name, const std::string& ppd, std::string* why) {
    // The place of -E matters: after -p it enables the queue and accepts jobs, before it lpadmin
    // would take it as a request for encryption.
    return Admin({"-p", std::string(name), "-E", "-v", "file://" + Output(name), "-P", ppd}, why);
}

bool TCupsServer::SetDefault(std::string_view name, std::string* why) { return Admin({"-d", std::string(name)}, why); }

bool TCupsServer::WaitUntilDone(std::string_view queue, std::string* why) {
    for (auto deadline = Clock::now() + kJobLimit; Clock::now() < deadline;) {
        TProgramRun run = RunProgram(Tool("lpstat"), {"-h", address_, "-o", std::string(queue)}, -1, 10000);
        // A failed lpstat may print nothing too, so its success counts as well. A queue that never
        // had a job passes at once: submit first, then wait.
        if (run.Succeeded() && run.Output.empty()) return true;
        std::this_thread::sleep_for(kPollStep);
    }
    if (why) *why = "the jobs on " + std::string(queue) + " did not end: " + LogTail();
    return false;
}

std::string TCupsServer::DoneJobs(std::string_view queue) {
    // -W has to stand before the -o it applies to. A failed run is not told apart from an empty
    // list.
    return RunProgram(Tool("lpstat"), {"-h", address_, "-W", "completed", "-o", std::string(queue)}, -1, 10000).Output;
}

bool TCupsServer::WaitForDoneJobs(std::string_view queue, std::size_t count, std::string* why) {
    for (auto deadline = Clock::now() + kJobLimit; Clock::now() < deadline;) {
        if (Lines(DoneJobs(queue)).size() >= count) return true;
        std::this_thread::sleep_for(kPollStep);
    }
    if (why)
        *why = "fewer than " + std::to_string(count) + " jobs were done on " + std::string(queue) + ": " + LogTail();
    return false;
}

std::string TCupsServer::Log() const { return ReadFile(dir_ / "log/error_log"); }

std::string TCupsServer::LogTail() const {
    std::string log = Log();
    // The warnings and errors say why; the debug lines around them are too many.
    std::string out;
    std::size_t start = 0;
    while (start < log.size()) {
        std::size_t end = log.find('\n', start);
        if (end == std::string::npos) end = log.size();
        if (log.compare(start, 2, "E ") == 0 || log.compare(start, 2, "W ") == 0) {
            // The + 1 takes the line break along; on a last line without one, substr stops at the
            // end of the log.
            out += log.substr(start, end - start + 1);
        }
        start = end + 1;
    }
    // Keeps the newest 4000 bytes, so the first line may be cut.
    return out.size() > 4000 ? out.substr(out.size() - 4000) : out;
}

}  // namespace lecterna::testing
