// A text that grows: a chapter fed from a pipe wraps what has come, Grow adds what comes after, and the
// lines are those of the same text read from a file; where the file's lines begin is kept for a text wrapped
// for the screen; a text that turns out not to be UTF-8 is read again as code page 437.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "book/book.h"
#include "book/line_starts.h"
#include "book/loose_book.h"
#include "book/text_feed.h"
#include "support/compress.h"
#include "support/gzip.h"
#include "support/temp_dir.h"

namespace lecterna {
namespace {

std::vector<std::string> LinesOf(const TChapter& c) {
    std::vector<std::string> out;
    for (std::int32_t i = 0; i < c.Lines->Count; ++i) out.emplace_back(c.Line(i));
    return out;
}

// Grows chapter until its feed has ended and every byte is wrapped (a few seconds at most).
void GrowToEnd(TChapter& chapter) {
    for (int i = 0; i < 5000 && chapter.Growing(); ++i) {
        if (!chapter.Grow(1000)) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    ASSERT_FALSE(chapter.Growing());
}

// A chapter whose feed reads a pipe; the test writes into write.
struct TPipeChapter {
    std::unique_ptr<TChapter> Chapter = TChapter::Init("pipe");
    int Write = -1;
    explicit TPipeChapter(bool track = true) {
        int fds[2];
        EXPECT_EQ(pipe(fds), 0);
        Write = fds[1];
        Chapter->Feed = TTextFeed::Start(fds[0]);
        Chapter->TrackStarts = track;
    }
    ~TPipeChapter() { Close(); }
    void Put(std::string_view bytes) { ASSERT_EQ(write(Write, bytes.data(), bytes.size()), ssize_t(bytes.size())); }
    void Close() {
        if (Write >= 0) close(Write);
        Write = -1;
    }
};

TEST(GrowingText, PiecesGrowIntoTheLinesOfTheWholeText) {
    std::string text;
    for (int i = 0; i < 3000; ++i)
        text += "line " + std::to_string(i) + (i % 4 ? " with words enough to wrap at twenty\n" : "\r\n");
    testing::TTempDir dir;
    const std::string book =
        "[BOOK]\r\nMargins=on\r\nMarginLeft=0\r\nMarginRight=20\r\n[C]\r\nFILE=" + dir.Write("c.txt", text) + "\r\n";
    auto whole = TBook::Init(dir.Write("b.bk", book));
    ASSERT_NE(whole, nullptr);

    TTextFeed::SetBlockBytes(4096);  // pieces cross the feed's blocks
    TPipeChapter pipe;
    pipe.Chapter->LoadText(20);
    EXPECT_TRUE(pipe.Chapter->Growing());
    EXPECT_EQ(pipe.Chapter->Lines->Count, 0);
    for (std::size_t at = 0; at < text.size(); at += 777) pipe.Put(text.substr(at, 777));
    pipe.Close();
    GrowToEnd(*pipe.Chapter);
    TTextFeed::SetBlockBytes(0);
    EXPECT_EQ(LinesOf(*pipe.Chapter), LinesOf(*whole->Chapter(1)));
    // The file's own lines, however the rows wrap.
    const TLineStarts& starts = pipe.Chapter->Starts;
    EXPECT_EQ(starts.Rows(), pipe.Chapter->Lines->Count);
    EXPECT_EQ(starts.FileLines(), 3000);
    for (int line : {0, 1, 4, 1234, 2999}) {
        SCOPED_TRACE(line);
        const std::int32_t row = starts.FirstRowOf(line);
        EXPECT_EQ(pipe.Chapter->Line(row).substr(0, 5 + std::to_string(line).size()), "line " + std::to_string(line));
        EXPECT_EQ(starts.FileLineOf(row), line);
        if (line % 4) {
            EXPECT_EQ(starts.FileLineOf(row + 1), line);  // a wrapped row of the same line
        }
    }
    // Wrapped again at another width from the bytes that came: the same file lines.
    pipe.Chapter->LoadText(60);
    EXPECT_FALSE(pipe.Chapter->Growing());
    EXPECT_EQ(pipe.Chapter->Starts.FileLines(), 3000);
    EXPECT_EQ(pipe.Chapter->Line(pipe.Chapter->Starts.FirstRowOf(2999)),
              "line 2999 with words enough to wrap at twenty");
}

TEST(GrowingText, TheLastLineWaitsForItsEndOrTheEndOfTheText) {
    TPipeChapter pipe;
    pipe.Chapter->LoadText(60);
    pipe.Put("one\ntw");
    for (int i = 0; i < 2000 && pipe.Chapter->Lines->Count < 1; ++i) {
        pipe.Chapter->Grow();
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    EXPECT_EQ(LinesOf(*pipe.Chapter), std::vector<std::string>{"one"});
    pipe.Put("o");
    pipe.Close();
    GrowToEnd(*pipe.Chapter);
    EXPECT_EQ(LinesOf(*pipe.Chapter), (std::vector<std::string>{"one", "two"}));
}

TEST(GrowingText, StoppedReadingKeepsWhatCame) {
    TPipeChapter pipe;
    pipe.Chapter->LoadText(60);
    pipe.Put("kept\n");
    for (int i = 0; i < 2000 && pipe.Chapter->Lines->Count < 1; ++i) {
        pipe.Chapter->Grow();
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    pipe.Chapter->Feed->Stop();
    GrowToEnd(*pipe.Chapter);
    EXPECT_EQ(pipe.Chapter->Feed->State(), TTextFeed::TState::Stopped);
    EXPECT_EQ(LinesOf(*pipe.Chapter), std::vector<std::string>{"kept"});
}

TEST(GrowingText, TextThatIsNotUtf8IsReadAgainAsCodePage437) {
    TPipeChapter pipe;
    pipe.Chapter->LoadText(60);
    pipe.Put("caf\xC3\xA9\n");
    for (int i = 0; i < 2000 && pipe.Chapter->Lines->Count < 1; ++i) {
        pipe.Chapter->Grow();
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    ASSERT_EQ(pipe.Chapter->Lines->Count, 1);
    pipe.Put("na\xEFve\n");  // a lone byte above 127: not UTF-8
    pipe.Close();
    GrowToEnd(*pipe.Chapter);
    EXPECT_EQ(LinesOf(*pipe.Chapter), (std::vector<std::string>{"caf\xC3\xA9", "na\xEFve"}));
}

// A pipe of text for a terminal (man's output): overstrike becomes styles, however the bytes come.
TEST(GrowingText, TextForATerminalKeepsItsStyles) {
    TPipeChapter pipe;
    TTextSettings settings;
    settings.Highlights = true;
    pipe.Chapter->LoadText(60, settings);
    const std::string text = "N\bNA\bAM\bME\bE\n       ls - list\n";
    for (char c : text) pipe.Put(std::string(1, c));
    pipe.Close();
    GrowToEnd(*pipe.Chapter);
    EXPECT_EQ(LinesOf(*pipe.Chapter), (std::vector<std::string>{"NAME", "       ls - list"}));
    ASSERT_EQ(pipe.Chapter->Styles.Of(0).size(), 1u);
    EXPECT_EQ(pipe.Chapter->Styles.Of(0)[0].Length, 4);
    EXPECT_TRUE(pipe.Chapter->Styles.Of(1).empty());
    EXPECT_EQ(pipe.Chapter->Starts.FileLines(), 2);
}

TEST(LineStarts, CountsAndFindsFileLinesAcrossWords) {
    TLineStarts starts;
    std::vector<bool> model;
    for (int i = 0; i < 1000; ++i) {
        const bool begins = i == 0 || i % 7 == 0 || (i > 300 && i < 500 && i % 97 == 0);
        starts.Append(begins);
        model.push_back(begins);
    }
    int line = -1;
    for (int row = 0; row < 1000; ++row) {
        if (model[static_cast<std::size_t>(row)]) {
            ++line;
            ASSERT_EQ(starts.FirstRowOf(line), row);
        }
        ASSERT_EQ(starts.FileLineOf(row), line);
    }
    EXPECT_EQ(starts.FileLines(), line + 1);
    starts.Truncate(500);
    EXPECT_EQ(starts.Rows(), 500);
    EXPECT_EQ(starts.FileLineOf(499), starts.FileLineOf(497));
    EXPECT_EQ(starts.FirstRowOf(1000000), starts.FirstRowOf(starts.FileLines() - 1));
}

}  // namespace
}  // namespace lecterna

namespace lecterna {
namespace {

std::string gReported;
void Remember(std::string_view message, const TChapter&) { gReported = std::string(message); }

// Compressed data through a pipe is read as the text it holds, whatever kind its first bytes tell, and
// however the bytes come; data cut short keeps what came and says why, as a file's does; a text that only
// begins like compressed data stays as it is.
TEST(GrowingText, CompressedDataThroughAPipeReadsAsItsText) {
    std::string text;
    for (int i = 0; i < 2000; ++i) text += "line " + std::to_string(i) + " with words enough to wrap at twenty\n";
    struct TRow {
        const char* name;
        std::string bytes;
        std::size_t piece;  // written in pieces of this many bytes
        std::string reason;
        std::string shown;  // the text expected: empty for text
    } rows[] = {
        {"gzip", testing::Gzip(text), 1, "", ""},
        {"xz", testing::Xz(text), 3, "", ""},
        {"bzip2", testing::Bzip2(text), 5, "", ""},
        {"zstd", testing::Zstd(text), 1000, "", ""},
        {"gzip cut short", testing::Gzip(text).substr(0, 2000), 100, "the compressed data is cut short", "-"},
        {"like bzip2, but text", "BZh9 is not bzip2\n", 1, "", "BZh9 is not bzip2\n"},
        {"a gzip byte alone", "\x1F", 1, "", "\x1F"},
    };
    SetChapterErrorReporter(Remember);
    for (const TRow& row : rows) {
        SCOPED_TRACE(row.name);
        gReported.clear();
        TPipeChapter pipe(false);
        pipe.Chapter->LoadText(20);
        for (std::size_t at = 0; at < row.bytes.size(); at += row.piece) pipe.Put(row.bytes.substr(at, row.piece));
        pipe.Close();
        GrowToEnd(*pipe.Chapter);
        EXPECT_EQ(gReported, row.reason);
        if (row.shown == "-") {
            EXPECT_GT(pipe.Chapter->Lines->Count, 0);  // what came before the cut
            continue;
        }
        const std::string expected = row.shown.empty() ? text : row.shown;
        testing::TTempDir dir;
        auto file = TChapter::Init("file");
        file->Path = dir.Write("c.txt", expected);
        file->LoadText(20);
        EXPECT_EQ(LinesOf(*pipe.Chapter), LinesOf(*file));
    }
    SetChapterErrorReporter(nullptr);
}

}  // namespace
}  // namespace lecterna
