#pragma once
// Books for the print command tests: a fixture that writes a book and its chapter files into a fresh
// temporary folder, starts the application on the memory driver with a command line, and can tell what a
// chapter or the whole book prints (the bytes a memory device receives), so the tests compare what
// reached a destination with it. Boxes shown while the application starts are recorded in StartScreens.
// The current folder (which opening a book changes), the open book and the save fault hook are put back
// when the test ends.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "app/shell/app_commands.h"
#include "app_test_harness.h"
#include "book/book.h"
#include "book/safe_file.h"
#include "print/book_print_job.h"
#include "print/chapter_print_job.h"
#include "print/memory_device.h"
#include "print/page_range_device.h"
#include "support/temp_dir.h"
#include "system/directory.h"

namespace lecterna {

// The application at 80x25; boxes shown while it starts end and leave their screens.
class TPrintingHarness : public TStartScreensHarness {
public:
    TPrintingHarness(std::vector<std::string> args, std::vector<std::string>* screens)
        : TStartScreensHarness(std::move(args), 80, 25, screens) {}
};

struct TChapterFile {
    std::string Title;
    std::string Text;  // the chapter file's bytes
    std::string Keys = "";  // more keys of its section, each line ending in CR LF
};

class PrintTest : public ::testing::Test {
protected:
    void SetUp() override { startDir_ = GetCurDir(); }
    void TearDown() override {
        SetSaveFault(TSaveFault::None);
        if (ui_ && ui_->Ok()) ui_->App().CloseBook();
        ui_.reset();
        ChDir(startDir_);
    }

    // The book "book.bk" (or name, relative to the folder) with bookKeys in its BOOK section and each
    // chapter in ch1.txt, ch2.txt, ... beside it; returns the book's full path.
    std::string WriteBook(const std::string& bookKeys, const std::vector<TChapterFile>& chapters,
                          const std::string& name = "book.bk") {
        const std::size_t slash = name.rfind('/');
        const std::string dir = slash == std::string::npos ? "" : name.substr(0, slash + 1);
        std::string text = "[BOOK]\r\n" + bookKeys;
        for (std::size_t i = 0; i < chapters.size(); ++i) {
            const std::string file = "ch" + std::to_string(i + 1) + ".txt";
            folder.Write(dir + file, chapters[i].Text);
            text += "[" + chapters[i].Title + "]\r\nFILE=" + file + "\r\nShow=TRUE\r\n" + chapters[i].Keys;
        }
        return folder.Write(name, text);
    }

    // count numbered lines "<prefix> line 1" .. "<prefix> line <count>", each ending in CR LF.
    static std::string Lines(const std::string& prefix, int count) {
        std::string text;
        for (int i = 1; i <= count; ++i) text += prefix + " line " + std::to_string(i) + "\r\n";
        return text;
    }

    TPrintingHarness& Start(std::vector<std::string> args) {
        StartScreens.clear();
        if (ui_ && ui_->Ok()) ui_->App().CloseBook();
        ui_.reset();
        ui_ = std::make_unique<TPrintingHarness>(std::move(args), &StartScreens);
        return *ui_;
    }
    TPrintingHarness& Ui() { return *ui_; }
    TLoggingApp& App() { return ui_->App(); }

    // Opens the window of chapter index (1 for the first chapter) as the Index menu does.
    void OpenChapter(int index) {
        ui_->Command(static_cast<TCommand>(cmChapterBase + index));
        ui_->Run();
    }

    // What the open book's chapter index prints, only the pages in range.
    static std::string ChapterBytes(int index, TPageRange range = {}) {
        TMemoryPrintDevice device;
        auto job = TChapterPrintJob::Init(CurrentBook->Chapter(index), CurrentBook);
        TPageRangeDevice filtered(device, *job, range);
        job->Device = &filtered;
        job->Run();
        return device.Bytes();
    }
    // What the whole open book prints.
    static std::string BookBytes() {
        TMemoryPrintDevice device;
        auto job = TBookPrintJob::Init(CurrentBook);
        job->Device = &device;
        job->Run();
        return device.Bytes();
    }

    // Runs Print All with a device opener that records each destination opened (memory devices stand in
    // for them); gives the destinations in order.
    std::vector<std::string> PrintAllDestinations() {
        auto opened = std::make_shared<std::vector<std::string>>();  // outlives this call with the opener
        App().Printing.PortMissing = [](std::string_view) { return false; };  // memory devices stand in for ports
        App().Printing.Queue->SetDeviceOpener([opened](std::string_view destination, bool) {
            opened->emplace_back(destination);
            return std::unique_ptr<TPrintDevice>(new TMemoryPrintDevice);
        });
        Ui().Command(cmPrintAll);
        Ui().Run();
        return *opened;
    }

    static bool Enabled(TCommand command) { return TView::CommandEnabled(command); }

    testing::TTempDir folder;
    std::vector<std::string> StartScreens;

private:
    std::string startDir_;
    std::unique_ptr<TPrintingHarness> ui_;
};

}  // namespace lecterna
