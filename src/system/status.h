#pragma once
// TStatus: how a call on a file went, as a value the caller gets back rather than errno read afterwards,
// which any call in between may change. It carries the kind of failure, the system's error number and
// the file the user asked for, from system/ up to the one place that makes the message box text.
#include <string>
#include <string_view>

namespace lecterna {

// "FILE: REASON." as the messages tell a file and why it failed; the file alone without a reason.
std::string FileDetail(std::string_view file, std::string_view reason);

// Error is the errno value for System and Refused, 0 for the checks of a file the program keeps for
// itself (system/own_files.h), whose kind alone tells why.
enum class TStatusKind {
    Ok,
    System,  // the system refused (Error tells why)
    Refused,  // the program declined, the file being read-only or not a regular file (Error tells why)
    Missing,  // nothing of that name
    Link,  // a symbolic link
    WrongKind,  // not a folder, or not a regular file
    Foreign,  // owned by another user
    OthersWrite,  // its group or others may write to it
    TooLarge,  // a file longer than the reader takes
};

class TStatus {
public:
    TStatus() = default;  // success
    static TStatus Failure(int error, std::string file = {}) { return {TStatusKind::System, error, std::move(file)}; }
    static TStatus Refusal(int error, std::string file = {}) { return {TStatusKind::Refused, error, std::move(file)}; }
    // A check of file that failed: kind is neither Ok nor System nor Refused.
    static TStatus Check(TStatusKind kind, std::string file) { return {kind, 0, std::move(file)}; }
    // A failure of the system call that just failed: errno read at once.
    static TStatus FromErrno(std::string file = {});

    bool Ok() const { return Kind == TStatusKind::Ok; }
    explicit operator bool() const { return Ok(); }
    // The same failure told of another file: the one the user named rather than a helper file beside it.
    TStatus About(std::string file) const;

    // "FILE: no space left on device." in the house voice, the system's words in lower case.
    std::string Detail() const;

    TStatusKind Kind = TStatusKind::Ok;
    int Error = 0;  // the errno value; 0 on success
    std::string File;

private:
    TStatus(TStatusKind kind, int error, std::string file) : Kind(kind), Error(error), File(std::move(file)) {}
};

}  // namespace lecterna
