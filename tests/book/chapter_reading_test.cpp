// How a chapter file is read: UTF-8 found and kept, or forced either way by a key; tab sizes from the
// chapter's section or the book's; gzip files read like the plain ones and damage reported; and the
// loader's in-place path giving exactly the lines of the wrapper's plain one.
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <utility>
#include <vector>

#include "book/book.h"
#include "book/line_wrapper.h"
#include "book/text_decoder.h"
#include "support/compress.h"
#include "support/gzip.h"
#include "support/temp_dir.h"
#include "support/text_pieces.h"

namespace lecterna {
namespace {

using testing::Gzip;
using testing::TTempDir;

// These tests write a small book file and one chapter file into a temporary folder, open them
// through TBook::Init and compare the chapter's lines and its count of unshown characters with
// literal values, with another form of the same text, or with lines made by driving the decoder
// and the wrapper by hand. The fixture installs a reporter before each test and removes it
// afterwards. That reporter is a static function with no object of its own, so messages gather in
// a static list that must be emptied before it is counted. The TextDecoder tests need no book and
// feed the decoder directly.
struct TMessages {
    static inline std::vector<std::string> said;
    static void Record(std::string_view message, const TChapter&) { said.emplace_back(message); }
};

class ChapterReading : public ::testing::Test {
protected:
    // The list is static and outlives a test, so it is emptied here; otherwise messages from one
    // test would be counted in the next.
    void SetUp() override {
        TMessages::said.clear();
        SetChapterErrorReporter(TMessages::Record);
    }
    void TearDown() override { SetChapterErrorReporter(nullptr); }

    // Opens a one-chapter book over text with the given BOOK and chapter keys (each "Key=value\r\n").
    std::unique_ptr<TBook> Open(std::string_view text, std::string_view bookKeys = "",
                                std::string_view chapterKeys = "", std::string_view name = "c.txt", int width = 60) {
        // The path returned by Write goes into the FILE key. The name matters too: the tests pass
        // one ending in .gz or .GZ to have the bytes unpacked.
        const std::string file = dir.Write(name, text);
        // A left margin of 0 and a right margin of width make the chapter wrap at exactly width
        // columns. The caller's keys are pasted in directly, so each must bring its own line end,
        // or the next section header would join it.
        const std::string book = "[BOOK]\r\nMargins=on\r\nMarginLeft=0\r\nMarginRight=" + std::to_string(width) +
                                 "\r\n" + std::string(bookKeys) + "[C]\r\nFILE=" + file + "\r\n" +
                                 std::string(chapterKeys);
        return TBook::Init(dir.Write("b.bk", book));
    }

    // Copies each line into a string of its own, so that whole chapters can be compared with one
    // EXPECT_EQ.
    static std::vector<std::string> LinesOf(const TChapter& c) {
        std::vector<std::string> out;
        for (std::int32_t i = 0; i < c.Lines->Count; ++i) out.emplace_back(c.Line(i));
        return out;
    }

    TTempDir dir;
};

TEST_F(ChapterReading, TextKeepsItsCharacters) {
    constexpr TEncoding U = TEncoding::Utf8, C = TEncoding::Cp437;
    struct TRow {
        const char* name;
        std::string text, keys, line;
        TEncoding readAs;
        std::int64_t unshown;  // characters a code page 437 screen cannot show
    };
    const TRow rows[] = {
        {"Latin with accents", "\xC3\x86var Arnfj\xC3\xB6r\xC3\xB0", "", "\xC3\x86var Arnfj\xC3\xB6r\xC3\xB0", U, 1},
        {"box drawing, Greek, symbols", "\xE2\x94\x80\xCE\xB1\xC2\xB1\xC2\xB0\xC2\xBD", "",
         "\xE2\x94\x80\xCE\xB1\xC2\xB1\xC2\xB0\xC2\xBD", U, 0},
        {"Cyrillic", "\xD0\x96\xD0\xB8\xD0\xB7\xD0\xBD\xD1\x8C", "", "\xD0\x96\xD0\xB8\xD0\xB7\xD0\xBD\xD1\x8C", U, 5},
        {"CJK and emoji", "\xE4\xB8\xAD\xF0\x9F\x98\x80!", "", "\xE4\xB8\xAD\xF0\x9F\x98\x80!", U, 2},
        {"a combining mark", "e\xCC\x81t\xC3\xA9", "", "e\xCC\x81t\xC3\xA9", U, 1},
        {"look-alike punctuation",
         "\xE2\x80\x98q\xE2\x80\x99 a\xE2\x80\x93"
         "b",
         "",
         "\xE2\x80\x98q\xE2\x80\x99 a\xE2\x80\x93"
         "b",
         U, 0},
        {"a byte order mark is dropped",
         "\xEF\xBB\xBF"
         "abc\xC3\xA9",
         "", "abc\xC3\xA9", U, 0},
        {"after a mark a bad byte is kept",
         "\xEF\xBB\xBF"
         "a\xFF"
         "b",
         "",
         "a\xEE\xBF\xBF"
         "b",
         U, 1},
        {"the keeping code points keep their bytes", "<\xEE\xBE\x80>", "", "<\xEE\xBF\xAE\xEE\xBE\xBE\xEE\xBE\x80>", U,
         3},
        {"not UTF-8: code page 437 as it is", "\x82t\x82 \xC3\xA9", "", "\x82t\x82 \xC3\xA9", C, 0},
        {"a sequence cut at the end: code page 437", "ab\xC3", "", "ab\xC3", C, 0},
        {"forced CP437 keeps valid UTF-8 bytes", "caf\xC3\xA9", "Encoding=CP437\r\n", "caf\xC3\xA9", C, 0},
        {"forced CP437 keeps the mark", "\xEF\xBB\xBFx", "Encoding=cp437\r\n", "\xEF\xBB\xBFx", C, 0},
        {"forced UTF-8 keeps bad bytes", "\x82t\xC3\xA9", "Encoding=UTF-8\r\n", "\xEE\xBE\x82t\xC3\xA9", U, 1},
        {"an unknown value leaves the choice", "\x82t\x82", "Encoding=latin1\r\n", "\x82t\x82", C, 0},
        {"plain ASCII", "plain", "", "plain", U, 0},
    };
    for (const TRow& row : rows) {
        for (bool inBook : {false, true}) {
            SCOPED_TRACE(std::string(row.name) + (inBook ? " (key in BOOK)" : " (key in the chapter)"));
            auto book = inBook ? Open(row.text, row.keys) : Open(row.text, "", row.keys);
            ASSERT_NE(book, nullptr);
            EXPECT_EQ(LinesOf(*book->Chapter(1)), std::vector<std::string>{row.line});
            EXPECT_EQ(book->Chapter(1)->ReadAs, row.readAs);
            EXPECT_EQ(book->Chapter(1)->UnshownChars, row.unshown);
        }
    }
    EXPECT_TRUE(TMessages::said.empty());
}

TEST_F(ChapterReading, TheChaptersKeyWinsOverTheBooks) {
    auto book = Open("\tx\xC3\xA9", "TabSize=8\r\nEncoding=CP437\r\n", "TabSize=4\r\nEncoding=UTF-8\r\n");
    ASSERT_NE(book, nullptr);
    EXPECT_EQ(LinesOf(*book->Chapter(1)), std::vector<std::string>{"    x\xC3\xA9"});
    book = Open("\tx", "TabSize=8\r\n", "TabSize=0\r\n");  // out of range: the book's stands
    EXPECT_EQ(LinesOf(*book->Chapter(1)), std::vector<std::string>{"        x"});
    book = Open("\tx", "TabSize=17\r\n");  // out of range: the classic single space
    EXPECT_EQ(LinesOf(*book->Chapter(1)), std::vector<std::string>{" x"});
}

TEST_F(ChapterReading, TabSizesAndColumns) {
    struct TRow {
        int tabSize;
        std::string text;
        std::vector<std::string> lines;
    };
    // A tab runs to the next multiple of the size, and a full step when it already stands on one.
    // With size 3, ab is at column 2 and gets one space, while abc is at column 3 and gets three.
    const TRow rows[] = {
        {1, "a\tb\t\tc", {"a b  c"}},
        {2, "a\tb", {"a b"}},
        {3, "ab\tc\r\nabc\td", {"ab c", "abc   d"}},
        {8, "\tone\r\n12345678\ttwo", {"        one", "12345678        two"}},
        {16, "x\ty", {"x               y"}},
    };
    for (const TRow& row : rows) {
        SCOPED_TRACE(row.tabSize);
        auto book = Open(row.text, "TabSize=" + std::to_string(row.tabSize) + "\r\n");
        ASSERT_NE(book, nullptr);
        EXPECT_EQ(LinesOf(*book->Chapter(1)), row.lines);
    }
}

TEST_F(ChapterReading, GzipReadsAsThePlainFile) {
    std::string text;
    std::mt19937 rng(3);
    // Every line starts with a letter, so a lone CR is never followed by an LF and each pass adds
    // exactly one line end. The longest line comes to 41 columns once its tab is expanded, so none
    // wraps at 60.
    for (int i = 0; i < 30000; ++i) {
        text += "line " + std::to_string(rng() % 100000) + (i % 3 ? "\tcaf\xC3\xA9 words and more words" : "");
        text += i % 5 == 0 ? "\n" : i % 7 == 0 ? "\r" : "\r\n";
    }
    auto plain = Open(text, "TabSize=8\r\n");
    // The upper-case ending checks that the letter case of the name does not matter.
    auto packed = Open(Gzip(text), "TabSize=8\r\n", "", "c.txt.GZ");
    ASSERT_NE(plain, nullptr);
    ASSERT_NE(packed, nullptr);
    // A fixed count, so that the comparison below cannot pass on two empty chapters.
    EXPECT_EQ(plain->Chapter(1)->Lines->Count, 30000);
    EXPECT_EQ(LinesOf(*packed->Chapter(1)), LinesOf(*plain->Chapter(1)));
    // Members written one after another read as one text.
    auto twice = Open(Gzip(text) + Gzip(text), "TabSize=8\r\n", "", "d.gz");
    // The text ends with a line end, so the second copy starts on a new line and the count doubles
    // exactly.
    EXPECT_EQ(twice->Chapter(1)->Lines->Count, 2 * plain->Chapter(1)->Lines->Count);
    EXPECT_TRUE(TMessages::said.empty());
}

TEST_F(ChapterReading, DamagedGzipIsReportedWithTheReason) {
    std::string text;
    for (int i = 0; i < 5000; ++i) text += "some line of text number " + std::to_string(i) + "\n";
    const std::string gz = Gzip(text);
    std::string flipped = gz;
    // XOR with a nonzero value changes the byte whatever it was, so this row can never be an
    // undamaged file.
    flipped[gz.size() / 2] = static_cast<char>(flipped[gz.size() / 2] ^ 0x55);
    // said is only the start of the expected message; the damaged rows stop at the bracket because
    // the detail after it may vary. Cutting four bytes removes the length field that ends a gzip
    // member, so the text is complete but its end is not. An empty file counts as cut short, not
    // as an empty chapter.
    struct TRow {
        const char* name;
        std::string bytes;
        const char* said;
        bool truncated;  // only then is all that came out before the end good text
    } rows[] = {
        {"cut short", gz.substr(0, gz.size() / 2), "the compressed data is cut short", true},
        {"without its check", gz.substr(0, gz.size() - 4), "the compressed data is cut short", true},
        {"empty", "", "the compressed data is cut short", true},
        {"a byte changed", flipped, "the compressed data is damaged (", false},
        {"not gzip at all", text, "the compressed data is damaged (", false},
    };
    for (const TRow& row : rows) {
        SCOPED_TRACE(row.name);
        // SetUp runs once for the whole test, not for each row, so the list is emptied here.
        TMessages::said.clear();
        auto book = Open(row.bytes, "", "", "c.gz");
        // A damaged chapter does not keep the book from opening.
        ASSERT_NE(book, nullptr);
        ASSERT_EQ(TMessages::said.size(), 1u);
        // rfind with position 0 can match only at the start, which makes this a starts-with test.
        EXPECT_EQ(TMessages::said[0].rfind(row.said, 0), 0u) << TMessages::said[0];
        // This comes after the messages are counted, so anything a further load reports cannot
        // upset that count. The width is the one Open used.
        EXPECT_FALSE(book->Chapter(1)->LoadText(60));
        if (!row.truncated) continue;
        // What came before the end stays, line for line.
        const std::vector<std::string> lines = LinesOf(*book->Chapter(1));
        // The last line may have been cut in the middle, so it is left out. Writing i + 1 < size
        // also copes with no lines at all, where size - 1 would wrap round to a huge number.
        for (std::size_t i = 0; i + 1 < lines.size(); ++i)
            ASSERT_EQ(lines[i], "some line of text number " + std::to_string(i));
    }
}

// xz, bzip2 and zstd, told by their first bytes whatever the name, read as gzip does: the same lines, the
// same messages for data cut short or damaged, and the lines before the damage kept.
TEST_F(ChapterReading, OtherCompressedKindsReadAsGzipDoes) {
    std::string text;
    for (int i = 0; i < 20000; ++i) text += "some line of text number " + std::to_string(i) + "\tand words\n";
    auto gzipped = Open(Gzip(text), "TabSize=8\r\n", "", "c.gz");
    ASSERT_NE(gzipped, nullptr);
    const std::vector<std::string> expected = LinesOf(*gzipped->Chapter(1));
    ASSERT_EQ(expected.size(), 20000u);
    struct TKind {
        const char* name;
        std::string (*pack)(std::string_view);
        const char* file;
    } kinds[] = {
        {"xz", testing::Xz, "c.txt.xz"},
        {"bzip2", testing::Bzip2, "c.bz2"},
        {"zstd", testing::Zstd, "c.zst"},
        {"xz named as plain text", testing::Xz, "c.txt"},
        {"zstd named as gzip's", testing::Zstd, "c.txt"},
    };
    for (const TKind& kind : kinds) {
        SCOPED_TRACE(kind.name);
        TMessages::said.clear();
        const std::string packed = kind.pack(text);
        auto whole = Open(packed, "TabSize=8\r\n", "", kind.file);
        ASSERT_NE(whole, nullptr);
        EXPECT_EQ(LinesOf(*whole->Chapter(1)), expected);
        EXPECT_TRUE(TMessages::said.empty());
        // Two streams one after another read as one text.
        auto twice = Open(packed + packed, "TabSize=8\r\n", "", kind.file);
        EXPECT_EQ(twice->Chapter(1)->Lines->Count, 40000);
        EXPECT_TRUE(TMessages::said.empty());

        std::string flipped = packed;
        flipped[packed.size() / 2] = static_cast<char>(flipped[packed.size() / 2] ^ 0x55);
        struct TDamage {
            const char* name;
            std::string bytes;
            const char* said;
        } damages[] = {
            {"cut short", packed.substr(0, packed.size() / 2), "the compressed data is cut short"},
            {"without its last bytes", packed.substr(0, packed.size() - 3), "the compressed data is cut short"},
            {"a byte changed", flipped, "the compressed data is damaged ("},
        };
        for (const TDamage& damage : damages) {
            SCOPED_TRACE(damage.name);
            TMessages::said.clear();
            auto book = Open(damage.bytes, "TabSize=8\r\n", "", kind.file);
            ASSERT_NE(book, nullptr);
            ASSERT_EQ(TMessages::said.size(), 1u);
            EXPECT_EQ(TMessages::said[0].rfind(damage.said, 0), 0u) << TMessages::said[0];
            EXPECT_EQ(TMessages::said[0].find('\n'), std::string::npos);
            EXPECT_FALSE(book->Chapter(1)->LoadText(60, {8}));
            // What came before the damage is good text, line for line.
            const std::vector<std::string> lines = LinesOf(*book->Chapter(1));
            if (std::string_view(damage.said).find("cut short") == std::string_view::npos) continue;
            ASSERT_LE(lines.size(), expected.size());
            for (std::size_t i = 0; i + 1 < lines.size(); ++i) ASSERT_EQ(lines[i], expected[i]);
        }
    }
}

// The chapter's in-place path against the wrapper's plain one, on texts built to put line ends, wraps,
// tabs and UTF-8 sequences on the stream buffer's and the store's boundaries.
TEST_F(ChapterReading, InPlaceLoadingMatchesThePlainWrapper) {
    std::mt19937 rng(21);
    const std::vector<std::string> pieces = testing::TextPieces();
    for (int round = 0; round < 24; ++round) {
        const int width = round % 4 == 0 ? 255 : round % 4 == 1 ? 1 : 1 + static_cast<int>(rng() % 80);
        const int tab = 1 + static_cast<int>(rng() % 16);
        std::string text;
        const std::size_t size = round < 4 ? 32768 * 3 + round : 5000 + rng() % 90000;
        while (text.size() < size) text += pieces[rng() % pieces.size()];
        text.resize(size);
        SCOPED_TRACE("round " + std::to_string(round) + " width " + std::to_string(width));
        auto book = Open(text, "TabSize=" + std::to_string(tab) + "\r\n", "", "c.txt", width);
        ASSERT_NE(book, nullptr);
        std::vector<std::string> expected;
        TLineWrapper wrapper(static_cast<std::uint8_t>(width), static_cast<std::uint8_t>(tab), true);
        TTextDecoder decoder(TEncoding::Auto);
        auto sink = [&](std::string_view line) { expected.emplace_back(line); };
        auto feed = [&](std::string_view bytes) { wrapper.Feed(bytes, sink); };
        bool utf8 = decoder.Feed(text, feed) && decoder.Finish(feed);
        wrapper.Finish(sink);
        if (!utf8) {  // a cut sequence made it code page 437: start again as such
            expected.clear();
            TLineWrapper again(static_cast<std::uint8_t>(width), static_cast<std::uint8_t>(tab));
            again.Feed(text, sink);
            again.Finish(sink);
        }
        ASSERT_EQ(LinesOf(*book->Chapter(1)), expected);
    }
}

TEST(TextDecoder, SplitAnywhereGivesTheSameBytes) {
    const std::string text =
        "\xEF\xBB\xBF"
        "a\xC3\xA9\xE2\x80\x94\xF0\x9F\x98\x80z\xE4\xB8\xAD";
    std::string whole;
    TTextDecoder one(TEncoding::Auto);
    auto all = [&](std::string_view b) { whole += b; };
    ASSERT_TRUE(one.Feed(text, all));
    ASSERT_TRUE(one.Finish(all));
    EXPECT_EQ(whole, "a\xC3\xA9\xE2\x80\x94\xF0\x9F\x98\x80z\xE4\xB8\xAD");
    for (std::size_t cut = 0; cut <= text.size(); ++cut) {
        for (std::size_t cut2 = cut; cut2 <= text.size(); ++cut2) {
            std::string got;
            TTextDecoder d(TEncoding::Auto);
            auto out = [&](std::string_view b) { got += b; };
            ASSERT_TRUE(d.Feed(text.substr(0, cut), out));
            ASSERT_TRUE(d.Feed(text.substr(cut, cut2 - cut), out));
            ASSERT_TRUE(d.Feed(text.substr(cut2), out));
            ASSERT_TRUE(d.Finish(out));
            ASSERT_EQ(got, whole) << cut << " " << cut2;
            ASSERT_EQ(d.Unshown(), 2);
        }
    }
}

// A long text is converted in slices: fed whole, it gives what small pieces give, sequences cut at any place.
TEST(TextDecoder, ALongTextFedWholeGivesWhatSmallPiecesGive) {
    std::mt19937 rng(3);
    const std::string pieces[] = {"word ",        "\n",  "\xC3\xA9", "\xE2\x80\x94", "\xF0\x9F\x98\x80",
                                  "\xE4\xB8\xAD", "\xFF"};
    for (TEncoding encoding : {TEncoding::Auto, TEncoding::Utf8}) {
        for (bool bad : {false, true}) {
            // The draw leaves out the last piece, \xFF, so the text is valid UTF-8 unless the byte
            // is inserted below.
            std::string text;
            while (text.size() < 300000) text += pieces[rng() % (std::size(pieces) - 1)];
            if (bad) text.insert(text.size() / 2, "\xFF");
            // Feeds piece bytes at a time and stops at the first failure. A piece as long as the
            // text makes a single Feed.
            auto decode = [&](std::size_t piece, std::string& got) {
                TTextDecoder d(encoding);
                auto out = [&](std::string_view b) { got += b; };
                bool ok = true;
                for (std::size_t at = 0; ok && at < text.size(); at += piece)
                    ok = d.Feed(std::string_view(text).substr(at, piece), out);
                return std::pair(ok && d.Finish(out), d.Unshown());
            };
            std::string whole, small;
            // Seven is not a multiple of 2, 3 or 4, so the cuts drift through sequences of each
            // length.
            const auto a = decode(text.size(), whole), b = decode(7, small);
            EXPECT_EQ(a.first, b.first);
            // Only Auto gives up at a bad byte; forced UTF-8 puts a ? there and goes on.
            EXPECT_EQ(a.first, !(bad && encoding == TEncoding::Auto));
            // After a failure the output is only partial and may depend on the piece size, so it
            // is not compared.
            if (a.first) {
                EXPECT_EQ(whole, small);
                EXPECT_EQ(a.second, b.second);
            }
        }
    }
}

// The hyphen and surrounding spaces are optional, and an empty or unknown value falls back to Auto
// rather than failing.
TEST(TextDecoder, EncodingValues) {
    EXPECT_EQ(ReadEncoding("UTF-8"), TEncoding::Utf8);
    EXPECT_EQ(ReadEncoding(" utf8 "), TEncoding::Utf8);
    EXPECT_EQ(ReadEncoding("CP437"), TEncoding::Cp437);
    EXPECT_EQ(ReadEncoding("437"), TEncoding::Cp437);
    EXPECT_EQ(ReadEncoding(""), TEncoding::Auto);
    EXPECT_EQ(ReadEncoding("UTF-16"), TEncoding::Auto);
}

}  // namespace
}  // namespace lecterna
