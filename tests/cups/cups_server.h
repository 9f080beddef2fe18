#pragma once
// A private CUPS scheduler for one test: cupsd started in the foreground as the current user, with its
// whole configuration, spool and logs in a fresh folder, listening on a free loopback port only, so it
// neither sees nor changes the machine's own printing. Queues print to files in that folder (FileDevice).
// The scheduler is stopped and the folder removed when the object goes.
#include <sys/types.h>

#include <string>
#include <string_view>
#include <vector>

#include "spooler_test_support.h"

namespace lecterna::testing {

class TCupsServer {
public:
    // Empty when the scheduler and its client commands are installed; else a note of what is missing.
    static std::string Missing();

    // Starts the scheduler and waits until it answers; Problem tells when it did not.
    TCupsServer();
    ~TCupsServer();
    TCupsServer(const TCupsServer&) = delete;
    TCupsServer& operator=(const TCupsServer&) = delete;

    bool Ready() const { return problem_.empty(); }
    const std::string& Problem() const { return problem_; }
    // "127.0.0.1:PORT", for CUPS_SERVER and the commands' -h.
    const std::string& Address() const { return address_; }

    // A queue that accepts jobs and prints to the file Output(name), driven by the PPD file at ppd.
    // False with *why (what lpadmin said) when it could not be made.
    bool AddQueue(std::string_view name, const std::string& ppd, std::string* why);
    // Makes a queue the scheduler's default.
    bool SetDefault(std::string_view name, std::string* why);
    // The file a queue prints to.
    std::string Output(std::string_view name) const { return dir_ / ("out/" + std::string(name)); }

    // Waits until the queue holds no job that is not done yet; false with *why when it took too long.
    bool WaitUntilDone(std::string_view queue, std::string* why);
    // The jobs done on a queue, one line each, oldest first.
    std::string DoneJobs(std::string_view queue);
    // Waits until at least count jobs are done on the queue; false with *why when it took too long.
    bool WaitForDoneJobs(std::string_view queue, std::size_t count, std::string* why);

    // The scheduler's error log, which tells every job's arguments at the debug level.
    std::string Log() const;
    // Its warnings and errors, to explain a failure.
    std::string LogTail() const;

private:
    bool Start(int port);
    void Stop();
    bool Admin(const std::vector<std::string>& args, std::string* why);

    TTempDir dir_;
    std::string address_;
    std::string problem_;
    pid_t pid_ = -1;
};

}  // namespace lecterna::testing
