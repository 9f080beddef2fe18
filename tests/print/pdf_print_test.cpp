// Printing to PDF: the PDF holds the print file's pages line for line (pdftotext reads them back), on
// random jobs and on this machine's licence texts; the font is embedded; each chapter has an outline
// entry and each page its printed number as its label; several scripts set; destinations that cannot be
// written are told; and the paper comes from the system or the book.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include "book/book.h"
#include "objects/cp437_text.h"
#include "pdf_test_support.h"
#include "print/body_lines.h"
#include "print/book_print_job.h"
#include "print/chapter_print_job.h"
#include "print/collection_print_job.h"
#include "print/memory_device.h"
#include "print/paper_size.h"
#include "print/pdf_device.h"
#include "print/pdf_job_records.h"
#include "print/print_destination.h"
#include "print/print_queue.h"
#include "print_test_support.h"
#include "support/temp_dir.h"

namespace lecterna {
namespace {

using testing::Comparable;
using testing::PdfPages;
using testing::PdfPageTexts;
using testing::ReadFile;
using testing::SplitLines;
using testing::SplitPages;
using testing::TGeometry;
using testing::TTempDir;
using testing::TTextList;

class PdfPrint : public ::testing::Test {
protected:
    void SetUp() override { SetPdfMakerPath(LECTERNA_PDF_MAKER); }
    void TearDown() override { SetPdfMakerPath(""); }
};

// The print file's pages as UTF-8 lines.
std::vector<std::vector<std::string>> Utf8Pages(const std::string& bytes) {
    std::vector<std::vector<std::string>> pages = SplitPages(bytes);
    for (auto& page : pages)
        for (auto& line : page) {
            std::string utf8;
            AppendCp437AsUtf8(utf8, line);
            line = utf8;
        }
    return pages;
}

// Expects the PDF to hold exactly the print file's pages, each with the same lines.
void ExpectSamePages(const std::string& printFile, const std::string& pdf, const std::string& folder) {
    const auto pages = Utf8Pages(printFile);
    ASSERT_EQ(PdfPages(pdf), static_cast<long>(pages.size()));
    const std::vector<std::string> texts = PdfPageTexts(pdf, folder);
    ASSERT_EQ(texts.size(), pages.size());
    for (std::size_t p = 0; p < pages.size(); ++p)
        ASSERT_EQ(Comparable(SplitLines(texts[p])), Comparable(pages[p])) << "page " << p + 1;
}

// Runs a collection job over lines with geometry on device.
void RunJob(const std::vector<std::string>& lines, const TGeometry& g, std::int64_t firstPage, TPrintDevice& device,
            bool utf8 = false) {
    TTextList text(lines);
    auto job = TCollectionPrintJob::Init(&text);
    testing::Apply(*job, g);
    job->TextUtf8 = utf8;
    job->PageNo = firstPage;
    job->Device = &device;
    job->Run();
}

// A character a chapter may hold: mostly letters and spaces, now and then accented letters, box drawing
// and the Greek and mathematical signs of code page 437.
char RandomChar(std::mt19937& rng) {
    static const std::string kPlain =
        "abcdefghijklmnopqrstuvwxyz ABCDEFGHIJKLMNOPQRSTUVWXYZ 0123456789 .,;:!?'\"()-+=/*#";
    const int pick = static_cast<int>(rng() % 100);
    if (pick < 88) return kPlain[rng() % kPlain.size()];
    if (pick < 94) return static_cast<char>(0x80 + rng() % 0x30);  // accented letters, signs
    if (pick < 97) return static_cast<char>(0xB0 + rng() % 0x30);  // shades and box drawing
    return static_cast<char>(0xE0 + rng() % 0x1F);  // Greek and mathematics
}

TEST_F(PdfPrint, RandomJobsHoldThePrintFilesPagesLineForLine) {
    LECTERNA_NEED_TOOL("pdftotext");
    for (unsigned seed = 1; seed <= 8; ++seed) {
        SCOPED_TRACE("seed " + std::to_string(seed));
        std::mt19937 rng(seed);
        TGeometry g;
        g.options = poHeader * (rng() % 2) | poFooter * (rng() % 2) | poPageNumbers * (rng() % 2) | poMargins;
        g.top = static_cast<int>(rng() % 5);
        g.bottom = 20 + static_cast<int>(rng() % 50);
        g.linesPerPage = g.bottom + 2 + static_cast<int>(rng() % 6);
        g.left = static_cast<int>(rng() % 12);
        const int width = 20 + static_cast<int>(rng() % 100);
        g.right = g.left + width;
        std::vector<std::string> lines(50 + rng() % 400);
        for (auto& line : lines) {
            if (rng() % 6 == 0) continue;  // an empty line
            const int length = static_cast<int>(rng() % static_cast<unsigned>(width + 1));
            for (int i = 0; i < length; ++i) line += RandomChar(rng);
        }
        TTempDir dir;
        const std::string pdf = dir.Path() + "/job.pdf";
        const std::int64_t firstPage = 1 + rng() % 30;
        TMemoryPrintDevice printFile;
        RunJob(lines, g, firstPage, printFile);
        TPdfPrintDevice device(pdf, "Random", "");
        RunJob(lines, g, firstPage, device);
        ASSERT_TRUE(device.Finish()) << device.FailureMessage();
        EXPECT_EQ(device.Pages(), printFile.Pages());
        ExpectSamePages(printFile.Bytes(), pdf, dir.Path());
    }
}

// A book written to a fresh folder and opened as CurrentBook; each chapter names a file.
class TBookFiles {
public:
    // files: (name, content) written into the folder first.
    TBookFiles(const std::string& bookKeys, const std::vector<std::pair<std::string, std::string>>& chapters,
               const std::vector<std::pair<std::string, std::string>>& files = {}) {
        for (const auto& [name, content] : files) std::ofstream(dir_.Path() + "/" + name, std::ios::binary) << content;
        std::string bk = "[BOOK]\r\n" + bookKeys;
        // "{dir}" in a chapter's keys is the book's folder.
        for (auto [name, keys] : chapters) {
            for (std::size_t at; (at = keys.find("{dir}")) != std::string::npos;) keys.replace(at, 5, dir_.Path());
            bk += "[" + name + "]\r\n" + keys;
        }
        path_ = dir_.Path() + "/test.bk";
        std::ofstream(path_, std::ios::binary) << bk;
        book_ = TBook::Init(path_);
        CurrentBook = book_.get();
    }
    ~TBookFiles() { CurrentBook = nullptr; }
    TBook& Book() { return *book_; }
    std::string Folder() const { return dir_.Path(); }

private:
    TTempDir dir_;
    std::string path_;
    std::unique_ptr<TBook> book_;
};

// The licence texts of this machine, a few of them, each a chapter; the first numbered in roman.
std::vector<std::pair<std::string, std::string>> LicenceChapters() {
    std::vector<std::string> files;
    std::error_code ec;
    for (const auto& e : std::filesystem::directory_iterator("/usr/share/common-licenses", ec))
        if (e.is_regular_file(ec)) files.push_back(e.path().string());
    std::sort(files.begin(), files.end());
    if (files.size() > 5) files.resize(5);
    std::vector<std::pair<std::string, std::string>> chapters;
    for (std::size_t i = 0; i < files.size(); ++i) {
        const std::string name = files[i].substr(files[i].rfind('/') + 1);
        chapters.push_back({name, "FILE=" + files[i] + "\r\nShow=TRUE\r\nPageNumbers=TRUE\r\nStartPage=" +
                                      (i == 0   ? "1\r\nPageNumberStyle=ROMAN\r\n"
                                       : i == 1 ? "1\r\n"
                                                : "NEXT\r\n")});
    }
    return chapters;
}

const char kLicenceBookKeys[] =
    "Title=Licences\r\nLinesPerPage=66\r\nMargins=TRUE\r\nMarginLeft=8\r\nMarginRight=80\r\nMarginTop=3\r\n"
    "MarginBottom=60\r\nPageNumbers=TRUE\r\nHeader=TRUE\r\nFooter=TRUE\r\nTabSize=8\r\n";

TEST_F(PdfPrint, LicenceTextsReadBackLineForLineWithOutlineLabelsAndEmbeddedFont) {
    LECTERNA_NEED_TOOL("pdftotext");
    const auto chapters = LicenceChapters();
    if (chapters.size() < 3) GTEST_SKIP() << "/usr/share/common-licenses holds fewer than 3 texts";
    TBookFiles book(kLicenceBookKeys, chapters);
    const std::string pdf = book.Folder() + "/licences.pdf";
    TMemoryPrintDevice printFile;
    auto fileJob = TBookPrintJob::Init(&book.Book());
    fileJob->Device = &printFile;
    fileJob->Run();

    TPrintQueue queue(pdf);
    TPrintOutcome outcome = queue.Print(TBookPrintJob::Init(&book.Book()), {}, &book.Book());
    ASSERT_TRUE(outcome.Printed) << outcome.Message;
    EXPECT_EQ(outcome.Pages, printFile.Pages());
    EXPECT_EQ(outcome.Message, std::to_string(outcome.Pages) + " pages printed to " + pdf + ".");
    ExpectSamePages(printFile.Bytes(), pdf, book.Folder());

    const std::string info = testing::ToolOutput("pdfinfo", {pdf});
    EXPECT_NE(info.find("Title:           Licences"), std::string::npos) << info;
    EXPECT_NE(info.find("CreationDate:"), std::string::npos) << info;
    const std::string fonts = testing::ToolOutput("pdffonts", {pdf});
    EXPECT_NE(fonts.find("DejaVuSansMono"), std::string::npos) << fonts;
    for (const std::string& line : SplitLines(fonts)) {
        if (line.find("DejaVu") == std::string::npos) continue;
        EXPECT_NE(line.find(" yes yes yes "), std::string::npos) << line;
    }

    if (!testing::HaveTool("qpdf")) GTEST_SKIP() << "qpdf is not installed: outline and page labels not read back";
    const std::string json = testing::QpdfJson(pdf);
    std::vector<std::string> names;
    for (const auto& c : chapters) names.push_back(c.first);
    EXPECT_EQ(testing::OutlineTitles(json), names);
    // The first chapter's pages are i, ii, ...; the second starts at 1 and the rest go on from it.
    const std::vector<std::string> labels = testing::PageLabelRanges(json);
    ASSERT_GE(labels.size(), 3u);
    EXPECT_EQ(labels[0], "0 i");
    EXPECT_EQ(labels[1], "1 ii");
    const auto firstPages = Utf8Pages(printFile.Bytes());
    std::size_t romanPages = 0;
    while (romanPages < firstPages.size() &&
           std::any_of(firstPages[romanPages].begin(), firstPages[romanPages].end(),
                       [&](const std::string& l) { return l.find(chapters[0].first) != std::string::npos; }))
        ++romanPages;
    EXPECT_EQ(labels[romanPages], std::to_string(romanPages) + " D1") << json;
}

// A job spooled by hand in UTF-8, for the maker alone.
std::string Record(char kind, std::string_view payload) {
    char head[kPdfRecordHead];
    PdfRecordHead(kind, static_cast<std::uint32_t>(payload.size()), head);
    return std::string(head, sizeof head) + std::string(payload);
}

struct TMade {
    TProgramRun Run;
    std::string Pdf;
};

TMade MakePdf(const std::string& job, const std::string& folder, const std::vector<std::string>& args = {}) {
    const std::string jobPath = folder + "/job.rec";
    std::ofstream(jobPath, std::ios::binary) << job;
    TMade made;
    made.Pdf = folder + "/made.pdf";
    const int in = ::open(jobPath.c_str(), O_RDONLY | O_CLOEXEC);
    const int out = ::open(made.Pdf.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    made.Run = RunProgramTo(LECTERNA_PDF_MAKER, args, in, out);
    ::close(in);
    ::close(out);
    return made;
}

TEST_F(PdfPrint, SeveralScriptsSetInTheirColumns) {
    LECTERNA_NEED_TOOL("pdftotext");
    // Scripts the monospace font holds stay on the grid, character for character; those it lacks are
    // shaped and set by pango in a font that has them.
    const std::vector<std::string> gridLines = {
        "Latin: Grüße, naïve café, Œuvre, ŁÓDŹ",    "Greek: Καλημέρα κόσμε, αβγδε",
        "Cyrillic: Съешь же ещё этих мягких булок", "Box: ┌──┬──┐ │░▒│▓█│ └──┴──┘ ½ ≤ ∞",
        "Armenian: Բարեւ, Georgian: გამარჯობა",
    };
    const std::vector<std::string> shapedWords = {"שלום", "مرحبا"};
    std::string page;
    for (const auto& l : gridLines) page += l + "\r\n";
    page += "Hebrew: " + shapedWords[0] + " end\r\nArabic: " + shapedWords[1] + " end\r\n\f";
    const std::string job = Record(kPdfTitleRecord, "Scripts — Σ") + Record(kPdfEncodingRecord, "UTF-8") +
                            Record(kPdfLabelRecord, "1") + Record(kPdfDataRecord, page);
    TTempDir dir;
    const TMade made = MakePdf(job, dir.Path());
    ASSERT_TRUE(made.Run.Succeeded()) << made.Run.Errors;
    EXPECT_EQ(PdfPages(made.Pdf), 1);
    const std::vector<std::string> texts = PdfPageTexts(made.Pdf, dir.Path());
    ASSERT_EQ(texts.size(), 1u);
    const std::vector<std::string> lines = Comparable(SplitLines(texts[0]));
    ASSERT_GE(lines.size(), gridLines.size() + 2);
    for (std::size_t i = 0; i < gridLines.size(); ++i) EXPECT_EQ(lines[i], gridLines[i]);
    for (std::size_t i = 0; i < shapedWords.size(); ++i) {
        const std::string& line = lines[gridLines.size() + i];
        EXPECT_EQ(line.substr(line.size() - 3), "end") << line;
        EXPECT_NE(line.find(":"), std::string::npos) << line;
    }
    const std::string info = testing::ToolOutput("pdfinfo", {made.Pdf});
    EXPECT_NE(info.find("Scripts — Σ"), std::string::npos) << info;
}

TEST_F(PdfPrint, TextInUtf8AfterCodePage437) {
    LECTERNA_NEED_TOOL("pdftotext");
    TTempDir dir;
    const std::string pdf = dir.Path() + "/mixed.pdf";
    TPdfPrintDevice device(pdf, "Mixed", "");
    RunJob({"caf\x82 \xC9\xCD\xBB"}, TGeometry{}, 1, device);  // code page 437: "café ╔═╗"
    RunJob({"Grüße, Καλημέρα"}, TGeometry{}, 1, device, true);  // the job tells the device
    ASSERT_TRUE(device.Finish()) << device.FailureMessage();
    const std::vector<std::string> texts = PdfPageTexts(pdf, dir.Path());
    ASSERT_EQ(texts.size(), 2u);
    EXPECT_EQ(Comparable(SplitLines(texts[0])), std::vector<std::string>{"café ╔═╗"});
    EXPECT_EQ(Comparable(SplitLines(texts[1])), std::vector<std::string>{"Grüße, Καλημέρα"});
}

TEST_F(PdfPrint, OverstrikeIsBoldAndUnderline) {
    LECTERNA_NEED_TOOL("pdffonts");
    const std::string page = "N\bNA\bAM\bME\bE  _\bu_\bs_\be\r\nplain\r\n\f";
    TTempDir dir;
    const TMade made = MakePdf(Record(kPdfDataRecord, page), dir.Path());
    ASSERT_TRUE(made.Run.Succeeded()) << made.Run.Errors;
    EXPECT_NE(testing::ToolOutput("pdffonts", {made.Pdf}).find("DejaVuSansMono-Bold"), std::string::npos);
    const std::vector<std::string> texts = PdfPageTexts(made.Pdf, dir.Path());
    ASSERT_EQ(texts.size(), 1u);
    EXPECT_EQ(Comparable(SplitLines(texts[0])), (std::vector<std::string>{"NAME  use", "plain"}));
}

TEST(PrintStyles, OverstrikeTellsBoldAndUnderline) {
    const auto span = [](std::uint16_t start, std::uint16_t length, std::uint8_t flags) {
        TStyleSpan s;
        s.Start = start;
        s.Length = length;
        s.Style.Flags = flags;
        return s;
    };
    struct Row {
        const char* name;
        std::string text;
        std::vector<TStyleSpan> spans;
        bool utf8;
        std::string expected;
    };
    const Row rows[] = {
        {"no spans", "plain", {}, false, "plain"},
        {"colour only", "plain", {span(0, 5, kStyleReverse)}, false, "plain"},
        {"bold", "ab cd", {span(1, 3, kStyleBold)}, false, "ab\bb \b c\bcd"},
        {"underline and italic", "abc", {span(0, 1, kStyleUnderline), span(2, 1, kStyleItalic)}, false, "_\bab_\bc"},
        {"both", "x", {span(0, 1, kStyleBold | kStyleUnderline)}, false, "_\bx\bx"},
        {"UTF-8 characters whole",
         "\xC3\xB6\xE6\x97\xA5",
         {span(0, 5, kStyleBold)},
         true,
         "\xC3\xB6\b\xC3\xB6\xE6\x97\xA5\b\xE6\x97\xA5"},
        {"code page 437 bytes one by one", "\x94\x81", {span(0, 2, kStyleUnderline)}, false, "_\b\x94_\b\x81"},
        {"a control character stays", "a\fb", {span(0, 3, kStyleBold)}, false, "a\ba\fb\bb"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        std::string out;
        EXPECT_EQ(OverstrikeStyles(row.text, row.spans, row.utf8, out), row.expected);
    }
}

// A text read with Highlights keeps its styles beside plain lines: a print file gets the lines alone, the
// PDF its bold and underline, from SGR and overstrike alike, with the print file's lines.
TEST_F(PdfPrint, StylesOfAHighlightedTextAreBoldAndUnderline) {
    LECTERNA_NEED_TOOL("pdffonts");
    LECTERNA_NEED_TOOL("pdftotext");
    TBookFiles book("Title=Styles\r\nLinesPerPage=20\r\nMargins=TRUE\r\nMarginRight=60\r\nMarginBottom=16\r\n",
                    {{"Man", "FILE={dir}/man.txt\r\nHighlights=TRUE\r\n"}},
                    {{"man.txt", "\x1b[1mNAME\x1b[0m plain \x1b[4muse\x1b[0m\nN\bNo\bov\bve\ber\n"}});
    ASSERT_FALSE(book.Book().Chapter(1)->Styles.Empty());
    const std::string prn = book.Folder() + "/man.prn", pdf = book.Folder() + "/man.pdf";
    for (const std::string& out : {prn, pdf}) {
        TPrintQueue queue(out);
        const TPrintOutcome outcome = queue.Print(TChapterPrintJob::Init(book.Book().Chapter(1), CurrentBook));
        ASSERT_TRUE(outcome.Printed) << outcome.Message;
    }
    const std::string file = ReadFile(prn);
    EXPECT_EQ(file.substr(0, file.find("\r\n", file.find("\r\n") + 2)), "NAME plain use\r\nNover");
    EXPECT_NE(testing::ToolOutput("pdffonts", {pdf}).find("DejaVuSansMono-Bold"), std::string::npos);
    ExpectSamePages(file, pdf, book.Folder());
}

TEST_F(PdfPrint, PaperFromTheMakersArgumentAndTheSystem) {
    LECTERNA_NEED_TOOL("pdfinfo");
    TTempDir dir;
    const std::string job = Record(kPdfDataRecord, "one line\r\n\f");
    struct TCase {
        std::vector<std::string> args;
        const char* size;
    } cases[] = {{{"--paper=letter"}, "612 x 792 pts (letter)"},
                 {{"--paper=A4"}, "595 x 842 pts (A4)"},
                 {{"--paper=Legal"}, "612 x 1008 pts"}};
    for (const TCase& c : cases) {
        const TMade made = MakePdf(job, dir.Path(), c.args);
        ASSERT_TRUE(made.Run.Succeeded()) << made.Run.Errors;
        EXPECT_NE(testing::ToolOutput("pdfinfo", {made.Pdf}).find(c.size), std::string::npos) << c.args[0];
    }
    const TMade unknown = MakePdf(job, dir.Path(), {"--paper=napkin"});
    EXPECT_EQ(unknown.Run.ExitStatus, 2);
    EXPECT_EQ(unknown.Run.Errors, "Unknown paper size (napkin).\n");
    // A book's Paper line is outside bytes: shown safely.
    const TMade hostile = MakePdf(job, dir.Path(), {"--paper=\x1b]0;owned\x07"});
    EXPECT_EQ(hostile.Run.Errors, "Unknown paper size (^[]0;owned^G).\n");
}

TEST_F(PdfPrint, AJobCutShortIsToldNotMade) {
    TTempDir dir;
    const std::string whole = Record(kPdfDataRecord, "one line\r\n\f");
    const TMade made = MakePdf(whole.substr(0, whole.size() - 3), dir.Path());
    EXPECT_EQ(made.Run.ExitStatus, 1);
    EXPECT_EQ(made.Run.Errors, "The print job could not be read.\n");
}

TEST_F(PdfPrint, ARangeOfPagesKeepsItsChapterAndItsNumbers) {
    LECTERNA_NEED_TOOL("qpdf");
    std::string text;
    for (int i = 0; i < 100; ++i) text += "line " + std::to_string(i) + "\r\n";
    TBookFiles book(
        "Title=Range\r\nLinesPerPage=20\r\nMargins=TRUE\r\nMarginRight=60\r\nMarginBottom=16\r\n"
        "PageNumbers=TRUE\r\nFooter=TRUE\r\n",
        {{"Only", "FILE={dir}/only.txt\r\nPageNumbers=TRUE\r\nStartPage=1\r\n"}}, {{"only.txt", text}});
    const std::string pdf = book.Folder() + "/range.pdf";
    TPrintQueue queue(pdf);
    TPrintOutcome outcome = queue.Print(TChapterPrintJob::Init(book.Book().Chapter(1), CurrentBook), TPageRange{3, 4});
    ASSERT_TRUE(outcome.Printed) << outcome.Message;
    EXPECT_EQ(outcome.Pages, 2);
    EXPECT_EQ(PdfPages(pdf), 2);
    const std::string json = testing::QpdfJson(pdf);
    EXPECT_EQ(testing::OutlineTitles(json), std::vector<std::string>{"Only"});
    EXPECT_EQ(testing::PageLabelRanges(json), std::vector<std::string>{"0 D3"}) << json;
}

TEST(PaperSize, NamesInAnyCaseAndTheSystemsChoice) {
    struct TCase {
        const char* name;
        bool known;
        double width, height;
    } cases[] = {
        {"A4", true, 595, 842},     {"a4", true, 595, 842}, {"Letter", true, 612, 792}, {" letter ", true, 612, 792},
        {"LEGAL", true, 612, 1008}, {"A5", true, 420, 595}, {"", false, 0, 0},          {"napkin", false, 0, 0}};
    for (const TCase& c : cases) {
        TPaper paper;
        EXPECT_EQ(PaperByName(c.name, paper), c.known) << c.name;
        if (!c.known) continue;
        EXPECT_NEAR(paper.Width, c.width, 1) << c.name;
        EXPECT_NEAR(paper.Height, c.height, 1) << c.name;
    }
    const char* saved = std::getenv("PAPERSIZE");
    const std::string keep = saved ? saved : "";
    ::setenv("PAPERSIZE", "letter", 1);
    EXPECT_EQ(SystemPaper().Name, "Letter");
    ::setenv("PAPERSIZE", "a4", 1);
    EXPECT_EQ(SystemPaper().Name, "A4");
    // Without the variable, the file PAPERCONF names (else /etc/papersize), its first word not in a comment.
    ::unsetenv("PAPERSIZE");
    TTempDir dir;
    const std::string conf = dir.Path() + "/papersize";
    std::ofstream(conf) << "# the paper of this office\n  legal  \n";
    const char* savedConf = std::getenv("PAPERCONF");
    const std::string keepConf = savedConf ? savedConf : "";
    ::setenv("PAPERCONF", conf.c_str(), 1);
    EXPECT_EQ(SystemPaper().Name, "Legal");
    if (savedConf)
        ::setenv("PAPERCONF", keepConf.c_str(), 1);
    else
        ::unsetenv("PAPERCONF");
    if (saved)
        ::setenv("PAPERSIZE", keep.c_str(), 1);
    else
        ::unsetenv("PAPERSIZE");
}

TEST(PdfDestination, TellsAPdfFileByItsEnding) {
    struct TCase {
        const char* destination;
        bool pdf;
    } cases[] = {{"book.pdf", true},  {"/tmp/Book.PDF", true}, {"a.Pdf", true},      {"book.pdf.prn", false},
                 {"book.prn", false}, {".pdf", false},         {"/tmp/.pdf", false}, {"LPT1", false},
                 {"lp:pdf", false},   {"pdf", false}};
    for (const TCase& c : cases) EXPECT_EQ(IsPdfDestination(c.destination), c.pdf) << c.destination;
}

TEST_F(PdfPrint, DestinationsThatCannotBeWrittenAreToldAndLeftAlone) {
    TTempDir dir;
    const std::string folder = dir.Path() + "/folder.pdf";
    ::mkdir(folder.c_str(), 0755);
    struct TCase {
        std::string path;
        std::string maker;
        std::string message;
    } cases[] = {
        {dir.Path() + "/missing/out.pdf", LECTERNA_PDF_MAKER,
         "PDF file could not be written (out.pdf): No such file or directory."},
        {folder, LECTERNA_PDF_MAKER, "PDF file could not be written (folder.pdf): Is a directory."},
        {dir.Path() + "/out.pdf", dir.Path() + "/no-maker", "PDF maker not found (lecterna-pdf)."},
    };
    for (const TCase& c : cases) {
        TPdfPrintDevice device(c.path, "T", "", c.maker);
        EXPECT_EQ(device.Status(), stInitError) << c.path;
        EXPECT_EQ(device.FailureMessage(), c.message);
    }
    EXPECT_FALSE(std::filesystem::exists(dir.Path() + "/out.pdf"));

    // A maker that fails is told with what it said, and a queue reports it as the job's failure.
    const std::string failing = dir.Path() + "/failing-maker";
    std::ofstream(failing) << "#!/bin/sh\necho 'Out of ink.' >&2\nexit 1\n";
    ::chmod(failing.c_str(), 0755);
    TPrintQueue queue(dir.Path() + "/out.pdf");
    queue.SetDeviceOpener([&](std::string_view destination, bool) {
        return std::make_unique<TPdfPrintDevice>(std::string(destination), "T", "", failing);
    });
    TTextList text({"a line"});
    TPrintOutcome outcome = queue.Print(TCollectionPrintJob::Init(&text));
    EXPECT_TRUE(outcome.Failed);
    EXPECT_EQ(outcome.Message, "PDF maker failed (out.pdf): Out of ink.");
}

TEST_F(PdfPrint, OpenPrintDeviceGivesAPdfDeviceForAPdfPath) {
    TTempDir dir;
    auto device = OpenPrintDevice(dir.Path() + "/x.pdf", false);
    EXPECT_NE(dynamic_cast<TPdfPrintDevice*>(device.get()), nullptr);
    auto file = OpenPrintDevice(dir.Path() + "/x.prn", false);
    EXPECT_EQ(dynamic_cast<TPdfPrintDevice*>(file.get()), nullptr);
}

}  // namespace
}  // namespace lecterna
