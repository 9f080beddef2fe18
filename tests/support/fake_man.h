#pragma once
// A stand-in for the machine's man in a test's own folder: it writes each argument it got on a line of
// man.log, then MANWIDTH and MAN_KEEP_FORMATTING, and prints a short page in overstrike, headed as man's
// are ("LS(1)"), whose SEE ALSO names ls(1), printf(3) and nosuchpage(7); with -w first, it prints where
// such a page would lie. A name beginning with "nosuch" is not found (exit status 16, as man's).
#include <stdlib.h>

#include <optional>
#include <string>

#include "support/temp_dir.h"

namespace lecterna::testing {

inline constexpr const char* kFakeMan = R"(#!/bin/sh
log="$(dirname "$0")/../man.log"
: >"$log"
for a in "$@"; do printf '%s\n' "$a" >>"$log"; done
printf 'MANWIDTH=%s\nMAN_KEEP_FORMATTING=%s\n' "$MANWIDTH" "$MAN_KEEP_FORMATTING" >>"$log"
where=
[ "$1" = "-w" ] && where=1 && shift
section=1
[ "$1" = "-s" ] && section=$2
for name; do :; done
case "$name" in nosuch*) echo "No manual entry for $name" >&2; exit 16;; esac
[ -n "$where" ] && echo "/usr/share/man/man$section/$name.$section.gz" && exit 0
upper=$(printf '%s' "$name" | tr a-z A-Z)
printf '%s(%s)                 Fake Manual                 %s(%s)\n\n' "$upper" "$section" "$upper" "$section"
printf 'N\bNA\bAM\bME\bE\n       %s - a _\bf_\ba_\bk_\be page\n\n' "$name"
printf 'S\bSE\bEE\bE A\bAL\bLS\bSO\bO\n       l\bls\bs(1), printf(3), nosuchpage(7)\n'
)";

// Writes the fake man into dir's bin/ and puts that folder first on PATH while it lives.
class TFakeMan {
public:
    explicit TFakeMan(const TTempDir& dir) : log_(dir / "man.log") {
        dir.Write("bin/man", kFakeMan, 0755);
        if (const char* old = ::getenv("PATH")) path_ = old;
        const std::string path = dir / "bin" + (path_ ? ":" + *path_ : std::string());
        ::setenv("PATH", path.c_str(), 1);
    }
    ~TFakeMan() {
        if (path_)
            ::setenv("PATH", path_->c_str(), 1);
        else
            ::unsetenv("PATH");
    }
    TFakeMan(const TFakeMan&) = delete;
    TFakeMan& operator=(const TFakeMan&) = delete;

    // What the last run was given, one argument a line, then the two variables.
    std::string Log() const { return ReadFile(log_); }

private:
    std::string log_;
    std::optional<std::string> path_;
};

}  // namespace lecterna::testing
