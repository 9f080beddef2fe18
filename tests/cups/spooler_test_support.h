#pragma once
// Helpers for the spooler tests (their fresh folder is the shared one of support/temp_dir.h): an
// environment variable set for one test, a stand-in "lp" script that records what it was given, and the
// UTF-8 form a job's device bytes take on the way to the spooler.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <algorithm>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "book/book.h"
#include "objects/cp437_text.h"
#include "support/temp_dir.h"

namespace lecterna::testing {

// Sets an environment variable (nullopt: removes it) and puts the old value back at the end.
class TEnvScope {
public:
    TEnvScope(std::string name, std::optional<std::string> value) : name_(std::move(name)) {
        if (const char* old = std::getenv(name_.c_str())) old_ = old;
        if (value) {
            ::setenv(name_.c_str(), value->c_str(), 1);
        } else {
            ::unsetenv(name_.c_str());
        }
    }
    ~TEnvScope() {
        if (old_) {
            ::setenv(name_.c_str(), old_->c_str(), 1);
        } else {
            ::unsetenv(name_.c_str());
        }
    }
    TEnvScope(const TEnvScope&) = delete;
    TEnvScope& operator=(const TEnvScope&) = delete;

private:
    std::string name_;
    std::optional<std::string> old_;
};

// A stand-in spooler command named "lp" in dir: it writes its arguments one per line to dir/args and its
// standard input to dir/input, then runs tail (shell commands: what it says and how it ends).
inline std::string WriteFakeSpooler(const TTempDir& dir, std::string_view tail) {
    std::string script = "#!/bin/sh\nfor a in \"$@\"; do printf '%s\\n' \"$a\"; done > '" + (dir / "args") +
                         "'\ncat > '" + (dir / "input") + "'\n" + std::string(tail) + "\n";
    return dir.Write("lp", script, 0755);
}

inline std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> out;
    std::size_t start = 0;
    while (start < text.size()) {
        std::size_t end = text.find('\n', start);
        if (end == std::string::npos) end = text.size();
        out.push_back(text.substr(start, end - start));
        start = end + 1;
    }
    return out;
}

// The bytes a job sent to a plain device as the spooler gets them: CR, LF and form feed stay, every other
// byte becomes the UTF-8 of its glyph. (Book text never holds those three bytes.)
inline std::string SpooledForm(std::string_view deviceBytes) {
    std::string out;
    for (char c : deviceBytes) {
        if (c == '\r' || c == '\n' || c == '\f') {
            out += c;
        } else {
            AppendCp437AsUtf8(out, std::string_view(&c, 1));
        }
    }
    return out;
}

// The most line ends on one page and the most bytes on one line of a plain device's output.
inline std::pair<std::int64_t, std::int64_t> MeasurePages(std::string_view deviceBytes) {
    std::int64_t most = 0, widest = 0, lines = 0, column = 0;
    for (char c : deviceBytes) {
        if (c == '\n') {
            widest = std::max(widest, column);
            column = 0;
            most = std::max(most, ++lines);
        } else if (c == '\f') {
            lines = 0;
        } else if (c != '\r') {
            ++column;
        }
    }
    return {most, std::max(widest, column)};
}

struct TChapterSpec {
    std::string title;  // the section name, "~" marks included
    std::string keys;  // more "Key=value" lines of the section, each ended by CR LF
    std::vector<std::string> lines;  // the chapter file's lines, in code page 437
};

// A book written to a fresh folder and opened; CurrentBook points at it while the object lives.
class TBookOnDisk {
public:
    TBookOnDisk(const std::string& bookKeys, const std::vector<TChapterSpec>& chapters) {
        std::string bk = "[BOOK]\r\n" + bookKeys;
        for (std::size_t i = 0; i < chapters.size(); ++i) {
            std::string text;
            for (const auto& line : chapters[i].lines) text += line + "\r\n";
            std::string file = dir_.Write("ch" + std::to_string(i) + ".txt", text);
            bk += "[" + chapters[i].title + "]\r\nFILE=" + file + "\r\n" + chapters[i].keys;
        }
        path_ = dir_.Write("test.bk", bk);
        book_ = TBook::Init(path_);
        EXPECT_TRUE(book_) << "the test book did not open";
        CurrentBook = book_.get();
    }
    ~TBookOnDisk() { CurrentBook = nullptr; }
    TBookOnDisk(const TBookOnDisk&) = delete;
    TBookOnDisk& operator=(const TBookOnDisk&) = delete;

    TBook& Book() { return *book_; }
    PChapter Chapter(int i) { return book_->Chapter(i); }
    const std::string& Path() const { return path_; }
    const TTempDir& Dir() const { return dir_; }

private:
    TTempDir dir_;
    std::string path_;
    std::unique_ptr<TBook> book_;
};

}  // namespace lecterna::testing
