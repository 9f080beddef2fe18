#pragma once
// The fixture of the tests against a real CUPS: a private scheduler per test with CUPS_SERVER pointing at
// it (skipped, with a note of what is missing, where CUPS is not installed), and what the tests compare:
// a book's chapter text, the pages of a printout, and what a job prints on a plain device.
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "cups_server.h"
#include "print/memory_device.h"
#include "spooler_test_support.h"

namespace lecterna::testing {

// Chapter n's lines: numbered, with code page 437 letters and line drawing.
inline std::vector<std::string> ChapterText(int n, int lines, int width = 0) {
    std::vector<std::string> text;
    for (int l = 0; l < lines; ++l) {
        std::string line = "Chapter " + std::to_string(n) + " line " + std::to_string(l) + " caf\x82 \xC4\xC5\xC4";
        if (width > 0) line.resize(static_cast<std::size_t>(width), '=');
        text.push_back(line);
    }
    return text;
}

// A printout split after each form feed.
inline std::vector<std::string> Pages(const std::string& bytes) {
    std::vector<std::string> pages;
    std::size_t start = 0;
    while (start < bytes.size()) {
        std::size_t ff = bytes.find('\f', start);
        if (ff == std::string::npos) ff = bytes.size() - 1;
        pages.push_back(bytes.substr(start, ff + 1 - start));
        start = ff + 1;
    }
    return pages;
}

// What a job prints on a plain device.
template <typename Job>
std::string PlainPrint(std::unique_ptr<Job> job) {
    TMemoryPrintDevice device;
    job->Device = &device;
    job->Run();
    return device.Bytes();
}

class CupsPrinting : public ::testing::Test {
protected:
    void SetUp() override {
        std::string missing = TCupsServer::Missing();
        if (!missing.empty()) GTEST_SKIP() << "Printing through CUPS is not tested here: " << missing << ".";
        server_ = std::make_unique<TCupsServer>();
        ASSERT_TRUE(server_->Ready()) << server_->Problem();
        cupsServer_.emplace_back(std::make_unique<TEnvScope>("CUPS_SERVER", server_->Address()));
        // The default queue is the scheduler's, not one a variable names.
        cupsServer_.emplace_back(std::make_unique<TEnvScope>("LPDEST", std::nullopt));
        cupsServer_.emplace_back(std::make_unique<TEnvScope>("PRINTER", std::nullopt));
    }

    void AddQueue(const std::string& name, const std::string& ppd) {
        std::string why;
        ASSERT_TRUE(server_->AddQueue(name, ppd, &why)) << why;
    }

    // The queue's device file once its jobs are done.
    std::string Printed(const std::string& queue) {
        std::string why;
        EXPECT_TRUE(server_->WaitUntilDone(queue, &why)) << why;
        return ReadFile(server_->Output(queue));
    }

    void ExpectSamePages(const std::string& printed, const std::string& expected) {
        std::vector<std::string> got = Pages(printed), want = Pages(expected);
        ASSERT_EQ(got.size(), want.size()) << server_->LogTail();
        for (std::size_t i = 0; i < want.size(); ++i) {
            SCOPED_TRACE("page " + std::to_string(i + 1));
            EXPECT_EQ(got[i], want[i]);
        }
    }

    std::unique_ptr<TCupsServer> server_;
    std::vector<std::unique_ptr<TEnvScope>> cupsServer_;
};

}  // namespace lecterna::testing
