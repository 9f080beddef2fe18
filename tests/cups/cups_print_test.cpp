// Printing through a real CUPS scheduler of our own, by the print queue: a chapter and a whole book reach a
// queue's device file byte for byte, every page in order, as UTF-8; the default queue and the job's title
// work; the text filter of a PDF printer keeps each of our pages on one sheet; and a queue that does not
// exist gives lp's word. Skipped, with a note, where CUPS is not installed.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "cups_fixture.h"
#include "print/book_print_job.h"
#include "print/chapter_print_job.h"
#include "print/print_queue.h"
#include "print/spooler_process.h"

namespace lecterna {
namespace {

using testing::ChapterText;
using testing::CupsPrinting;
using testing::Pages;
using testing::PlainPrint;
using testing::ReadFile;
using testing::SpooledForm;
using testing::TBookOnDisk;

TEST_F(CupsPrinting, ChapterAndBookReachTheQueueWholeAndInOrder) {
    ASSERT_NO_FATAL_FAILURE(AddQueue("q", std::string(LECTERNA_TEST_DATA) + "/passthrough.ppd"));
    TBookOnDisk book(
        "Title=Test Book \x82\r\nLinesPerPage=24\r\nMargins=TRUE\r\nMarginLeft=4\r\nMarginRight=60\r\n"
        "MarginTop=2\r\nMarginBottom=20\r\nHeader=TRUE\r\nFooter=TRUE\r\nPageNumbers=TRUE\r\n",
        {{"~F~irst \xC7", "PageNumbers=TRUE\r\nStartPage=1\r\n", ChapterText(1, 40)},
         {"~S~econd", "PageNumbers=TRUE\r\nStartPage=5\r\n", ChapterText(2, 55)},
         {"~T~hird", "", ChapterText(3, 9)}});

    TPrintQueue queue("lp:q");
    TPrintOutcome chapter = queue.Print(TChapterPrintJob::Init(book.Chapter(2), CurrentBook), {}, CurrentBook);
    ASSERT_TRUE(chapter.Printed) << chapter.Message;
    std::string expected = SpooledForm(PlainPrint(TChapterPrintJob::Init(book.Chapter(2), CurrentBook)));
    ExpectSamePages(Printed("q"), expected);
    EXPECT_EQ(static_cast<std::size_t>(chapter.Pages), Pages(expected).size());
    EXPECT_NE(expected.find("Test Book \u00e9"), std::string::npos) << "the footer went through as UTF-8";
    // The job's title reached the scheduler as UTF-8.
    EXPECT_NE(server_->Log().find("argv[3]=\"Test Book \u00e9\""), std::string::npos);

    // The whole book on the scheduler's default queue.
    std::string why;
    ASSERT_TRUE(server_->SetDefault("q", &why)) << why;
    queue.SetDestination("lp");
    TPrintOutcome whole = queue.Print(TBookPrintJob::Init(&book.Book()), {}, &book.Book());
    ASSERT_TRUE(whole.Printed) << whole.Message;
    std::string book_expected = SpooledForm(PlainPrint(TBookPrintJob::Init(&book.Book())));
    std::string printed = Printed("q");
    ExpectSamePages(printed, book_expected);
    // In order: every chapter's lines follow each other, and the chapters come in file order.
    std::size_t at = 0;
    for (int c = 1; c <= 3; ++c) {
        for (int l = 0; l < (c == 1 ? 40 : c == 2 ? 55 : 9); ++l) {
            std::string line = "Chapter " + std::to_string(c) + " line " + std::to_string(l) + " ";
            std::size_t next = printed.find(line, at);
            ASSERT_NE(next, std::string::npos) << line << "missing or out of order";
            at = next;
        }
    }
    EXPECT_EQ(testing::Lines(server_->DoneJobs("q")).size(), 2u);
}

TEST_F(CupsPrinting, TextFilterKeepsEveryPageOnOneSheet) {
    constexpr const char* kGenericPdfPpd = "/usr/share/ppd/cupsfilters/Generic-PDF_Printer-PDF.ppd";
    std::string pdfinfo = FindProgram("pdfinfo");
    if (!std::filesystem::exists(kGenericPdfPpd)) {
        GTEST_SKIP() << "no generic PDF printer driver (" << kGenericPdfPpd << ", Debian package cups-filters)";
    }
    if (pdfinfo.empty()) GTEST_SKIP() << "pdfinfo is not installed (Debian package poppler-utils)";
    ASSERT_NO_FATAL_FAILURE(AddQueue("pdf", kGenericPdfPpd));
    struct Row {
        const char* name;
        std::string keys;
        int width;
    } rows[] = {
        // Without margins a page is 68 lines, more than a sheet takes at 6 lines per inch.
        {"long pages", "Title=Long\r\nLinesPerPage=66\r\nFooter=TRUE\r\nPageNumbers=TRUE\r\n", 0},
        // Lines wider than A4 takes at 10 characters per inch.
        {"wide lines", "Title=Wide\r\nLinesPerPage=60\r\nMargins=TRUE\r\nMarginRight=130\r\nMarginBottom=58\r\n", 125},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        TBookOnDisk book(row.keys, {{"One", "PageNumbers=TRUE\r\nStartPage=1\r\n", ChapterText(1, 150, row.width)},
                                    {"Two", "", ChapterText(2, 70, row.width)}});
        TPrintQueue queue("lp:pdf");
        TPrintOutcome outcome = queue.Print(TBookPrintJob::Init(&book.Book()));
        ASSERT_TRUE(outcome.Printed) << outcome.Message;
        ASSERT_GT(outcome.Pages, 3);
        std::string why;
        ASSERT_TRUE(server_->WaitUntilDone("pdf", &why)) << why;
        TProgramRun info = RunProgram(pdfinfo, {server_->Output("pdf")}, -1, 30000);
        ASSERT_TRUE(info.Succeeded()) << info.Errors << server_->LogTail();
        EXPECT_NE(info.Output.find("Pages:           " + std::to_string(outcome.Pages) + "\n"), std::string::npos)
            << info.Output;
    }
}

TEST_F(CupsPrinting, MissingQueueGivesWhatLpSaid) {
    TBookOnDisk book("", {{"One", "", ChapterText(1, 3)}});
    TPrintQueue queue("lp:nosuch");
    TPrintOutcome outcome = queue.Print(TChapterPrintJob::Init(book.Chapter(1), CurrentBook));
    EXPECT_TRUE(outcome.Failed);
    EXPECT_FALSE(outcome.Printed);
    EXPECT_EQ(outcome.Message.rfind("Print spooler failed (lp:nosuch): lp: ", 0), 0u) << outcome.Message;

    // No default queue at all.
    queue.SetDestination("lp");
    outcome = queue.Print(TChapterPrintJob::Init(book.Chapter(1), CurrentBook));
    EXPECT_TRUE(outcome.Failed);
    EXPECT_EQ(outcome.Message.rfind("Print spooler failed (lp): lp: ", 0), 0u) << outcome.Message;
}

}  // namespace
}  // namespace lecterna
