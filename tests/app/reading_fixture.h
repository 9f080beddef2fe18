#pragma once
// Books for the reading tests: a fixture that writes book files with their chapter files into a fresh
// temporary folder, runs the application on the memory driver with a command line, and puts back the
// current folder (which opening a book changes) and closes the book when the test ends.
//
// Modal boxes shown while the application starts (a book option that fails) are seen through
// StartScreens: the screen each time such a loop ran dry, after which it ended as if cancelled.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "app_test_harness.h"
#include "book/book.h"
#include "support/temp_dir.h"
#include "system/directory.h"

namespace lecterna {

struct TChapterSpec {
    std::string Title;
    std::string Text;  // the chapter file's bytes
    bool Show = true;
};

using TReadingHarness = TStartScreensHarness;

// A chapter file's text of count lines "filler 0", "filler 1", ..., CR LF each, with the given lines
// (counted from 0) replaced by their text.
inline std::string FillerLines(int count, const std::vector<std::pair<int, std::string>>& marked = {}) {
    std::string text;
    for (int i = 0; i < count; ++i) {
        std::string line = "filler " + std::to_string(i);
        for (const auto& [at, s] : marked)
            if (at == i) line = s;
        text += line + "\r\n";
    }
    return text;
}

class ReadingTest : public ::testing::Test {
protected:
    void SetUp() override { startDir_ = GetCurDir(); }
    void TearDown() override {
        if (ui_ && ui_->Ok()) ui_->App().CloseBook();
        ui_.reset();
        delete CurrentBook;  // only when a test left one without an application
        CurrentBook = nullptr;
        ChDir(startDir_);
    }

    // Writes the chapters as ch1.txt, ch2.txt, ... beside the book file name (relative to the folder),
    // each named by a relative FILE key; returns the book's full path.
    std::string WriteBook(const std::string& name, const std::vector<TChapterSpec>& chapters,
                          const std::string& bookKeys = "Title=Test book\r\n") {
        std::string dir = name.find('/') == std::string::npos ? "" : name.substr(0, name.rfind('/') + 1);
        std::string text = "[BOOK]\r\n" + bookKeys;
        for (std::size_t i = 0; i < chapters.size(); ++i) {
            std::string file = "ch" + std::to_string(i + 1) + ".txt";
            folder.Write(dir + file, chapters[i].Text);
            text += "[" + chapters[i].Title + "]\r\nFILE=" + file +
                    "\r\nShow=" + (chapters[i].Show ? "TRUE" : "FALSE") + "\r\n";
        }
        return folder.Write(name, text);
    }
    // n chapters "Chapter 1" .. "Chapter n", each of the given lines "c<i> line <j>".
    std::string WriteNumberedBook(const std::string& name, int n, int lines = 3) {
        std::vector<TChapterSpec> chapters;
        for (int i = 1; i <= n; ++i) {
            std::string text;
            for (int j = 0; j < lines; ++j) text += "c" + std::to_string(i) + " line " + std::to_string(j) + "\r\n";
            chapters.push_back({"Chapter " + std::to_string(i), text});
        }
        return WriteBook(name, chapters);
    }

    // Starts the application with args (80x25 unless given).
    TReadingHarness& Start(std::vector<std::string> args = {}, int width = 80, int height = 25) {
        startScreens.clear();
        if (ui_ && ui_->Ok()) ui_->App().CloseBook();
        ui_.reset();  // one program at a time
        ui_ = std::make_unique<TReadingHarness>(std::move(args), width, height, &startScreens);
        return *ui_;
    }
    TReadingHarness& Ui() { return *ui_; }
    TLoggingApp& App() { return ui_->App(); }

    // The menu bar's row.
    std::string Bar() { return ui_->Row(0); }

    testing::TTempDir folder;
    std::vector<std::string> startScreens;

private:
    std::string startDir_;
    std::unique_ptr<TReadingHarness> ui_;
};

}  // namespace lecterna
