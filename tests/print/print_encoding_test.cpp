// What each destination gets of a UTF-8 chapter: a print file UTF-8 with the file's own bad bytes back,
// the spooler UTF-8, a printer port code page 437 with look-alikes; and the page layout in screen columns.
#include <gtest/gtest.h>

#include <string>

#include "book/book.h"
#include "print/chapter_print_job.h"
#include "print/file_device.h"
#include "print/spooler_device.h"
#include "support/temp_dir.h"

namespace lecterna {
namespace {

using testing::ReadFile;
using testing::TTempDir;

// "Straße" as the header, "Köln" after it: margins 2 to 16, a header, no footer.
class PrintEncoding : public ::testing::Test {
protected:
    void Open(const std::string& text, const std::string& chapterKeys = "") {
        const std::string file = dir.Write("c.txt", text);
        const std::string bk =
            "[BOOK]\r\nMargins=on\r\nMarginLeft=2\r\nMarginRight=16\r\nMarginTop=0\r\n"
            "MarginBottom=6\r\nLinesPerPage=6\r\nHeader=on\r\n[Stra\xC3\x9F"
            "e K\xC3\xB6ln Bonn]\r\nFILE=" +
            file + "\r\n" + chapterKeys;
        book = TBook::Init(dir.Write("b.bk", bk));
        ASSERT_NE(book, nullptr);
    }
    void Print(TPrintDevice& device) {
        auto job = TChapterPrintJob::Init(book->Chapter(1), book.get());
        job->Device = &device;
        job->Run();
        EXPECT_TRUE(device.Finish());
    }
    // One page as the layout puts it: the header, then six body lines, each indented by two.
    static std::string Page(const std::string& header, std::vector<std::string> lines) {
        std::string page = "  " + header + "\r\n";
        lines.resize(6);
        for (const std::string& l : lines) page += "  " + l + "\r\n";
        return page + "\f";
    }

    TTempDir dir;
    std::unique_ptr<TBook> book;
};

// Greek, Cyrillic, CJK, a letter and its mark, and a byte that is not UTF-8 (read so by the key).
const std::string kText =
    "\xCE\xB1\xCE\xB2 \xD0\x96\xD0\xB8\xD0\xB7\xD0\xBD\xD1\x8C\r\n"
    "\xE6\x97\xA5\xE6\x97\xA5\xE6\x97\xA5\xE6\x97\xA5\xE6\x97\xA5\xE6\x97\xA5\xE6\x97\xA5\r\n"
    "e\xCC\x81t\xC3\xA9 \xFF!";
const std::string kCjk7 = "\xE6\x97\xA5\xE6\x97\xA5\xE6\x97\xA5\xE6\x97\xA5\xE6\x97\xA5\xE6\x97\xA5\xE6\x97\xA5";

TEST_F(PrintEncoding, AFileGetsUtf8WithTheBytesOfTheFile) {
    Open(kText, "Encoding=UTF-8\r\n");
    EXPECT_EQ(book->Chapter(1)->ReadAs, TEncoding::Utf8);
    EXPECT_EQ(book->Chapter(1)->KeptBytes, 1);  // the print job looks for it in each line
    TFilePrintDevice device(dir / "out.prn", false);
    Print(device);
    // 14 columns a line: seven CJK characters fill it (an empty line follows); the header is cut at 14.
    EXPECT_EQ(ReadFile(dir / "out.prn"), Page("Stra\xC3\x9F"
                                              "e K\xC3\xB6ln Bo",
                                              {"\xCE\xB1\xCE\xB2 \xD0\x96\xD0\xB8\xD0\xB7\xD0\xBD\xD1\x8C", kCjk7, "",
                                               "e\xCC\x81t\xC3\xA9 \xFF!"}));
}

// A text the loader found no kept byte in goes out with no look at its lines; one with the bytes of a
// kept-byte character itself gets them back as they were.
TEST_F(PrintEncoding, AFileGetsTheTextsBytesWhateverItKeeps) {
    struct Row {
        const char* name;
        std::string text;
        std::int64_t kept;
    };
    const Row rows[] = {
        {"clean UTF-8", "\xCE\xB1\xCE\xB2 ok", 0},
        {"ASCII only", "plain", 0},
        {"the bytes of U+EF80", "a\xEE\xBE\x80z", 3},
        {"a byte that is not UTF-8", "a\x80z", 1},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        Open(row.text, "Encoding=UTF-8\r\n");
        EXPECT_EQ(book->Chapter(1)->KeptBytes, row.kept);
        const std::string out = dir / (std::string("out-") + std::to_string(row.kept) + row.name[0] + ".prn");
        TFilePrintDevice device(out, false);
        Print(device);
        EXPECT_EQ(ReadFile(out), Page("Stra\xC3\x9F"
                                      "e K\xC3\xB6ln Bo",
                                      {row.text}));
    }
}

TEST_F(PrintEncoding, APortGetsCodePage437) {
    Open(kText, "Encoding=UTF-8\r\n");
    const std::string port = dir.Write("lpt", "");
    {
        TPortPrintDevice device("LPT1", port);
        Print(device);
    }
    // Letters it has as their bytes (e and its mark composed into one), others as "?", a wide one padded.
    EXPECT_EQ(ReadFile(port), Page("Stra\xE1"
                                   "e K\x94ln Bo",
                                   {"\xE0? ?????", "? ? ? ? ? ? ? ", "", "\x82t\x82 \xFF!"}));
}

TEST_F(PrintEncoding, TheSpoolerGetsUtf8) {
    Open(kText, "Encoding=UTF-8\r\n");
    const std::string lp = dir.Write("lp", "#!/bin/sh\ncat > \"" + (dir / "spooled") + "\"\n", 0755);
    TSpoolerPrintDevice device("lp", "Book", lp, 20000);
    Print(device);
    EXPECT_EQ(ReadFile(dir / "spooled"), Page("Stra\xC3\x9F"
                                              "e K\xC3\xB6ln Bo",
                                              {"\xCE\xB1\xCE\xB2 \xD0\x96\xD0\xB8\xD0\xB7\xD0\xBD\xD1\x8C", kCjk7, "",
                                               "e\xCC\x81t\xC3\xA9 \xEF\xBF\xBD!"}));
    EXPECT_EQ(device.Extent().Columns, 16);  // the widest line in columns, margin included
}

TEST_F(PrintEncoding, ACodePage437ChapterPrintsItsBytes) {
    Open("\x82t\x82 \xC9\xCD\xBB \x01\xFF");
    EXPECT_EQ(book->Chapter(1)->ReadAs, TEncoding::Cp437);
    TFilePrintDevice device(dir / "out.prn", false);
    Print(device);
    // The header is the book file's bytes, cut at 14 of them.
    EXPECT_EQ(ReadFile(dir / "out.prn"), Page("Stra\xC3\x9F"
                                              "e K\xC3\xB6ln ",
                                              {"\x82t\x82 \xC9\xCD\xBB \x01\xFF"}));
}

}  // namespace
}  // namespace lecterna
