// Search with Unicode's simple case folding: scripts in UTF-8 lines and in code page 437 lines, matches of
// whole characters, texts typed in code page 437, and a book of both kinds searched forwards, backwards and
// whole.
#include "book/search_text.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "book/book.h"
#include "book/find_all.h"
#include "support/temp_dir.h"

namespace lecterna {
namespace {

using testing::TTempDir;

constexpr std::size_t npos = std::string_view::npos;

TEST(SearchText, ScriptsFoldAndMatchWholeCharacters) {
    constexpr TEncoding U = TEncoding::Utf8, C = TEncoding::Cp437;
    struct TCase {
        const char* name;
        std::string typed;
        std::string line;
        TEncoding lines;
        std::size_t at;
        std::size_t length;
    } cases[] = {
        {"ASCII as before", "error", "an ERROR", U, 3, 5},
        {"Latin with accents", "k\u00f6ln", "in K\u00d6LN", U, 3, 5},
        {"Greek capitals", "\u03c3\u03bf\u03c6\u03b9\u03b1", "\u03a3\u039f\u03a6\u0399\u0391", U, 0, 10},
        {"Greek final sigma", "\u03c2", "\u039f\u03a3", U, 2, 2},
        {"Greek sigma finds final sigma", "\u03a3", "\u03bb\u03bf\u03b3\u03bf\u03c2", U, 8, 2},
        {"Cyrillic", "\u043c\u043e\u0441\u043a\u0432\u0430", "\u041c\u041e\u0421\u041a\u0412\u0410!", U, 0, 12},
        {"Cyrillic yo", "\u0401\u041b\u041a\u0410", "\u0451\u043b\u043a\u0430", U, 0, 8},
        {"CJK", "\u65e5\u672c", "\u6771\u4eac\u3068\u65e5\u672c\u8a9e", U, 9, 6},
        {"emoji", "\U0001F600", "ok \U0001F600", U, 3, 4},
        {"no sharp s for ss (simple folding)", "STRASSE", "stra\u00dfe", U, npos, 0},
        {"a letter is not part of one with a mark", "cafe", "cafe\u0301", U, npos, 0},
        {"a letter with its mark is found whole", "cafe\u0301", "CAFE\u0301!", U, 0, 6},
        {"a mark is no letter of its own", "e", "e\u0301 e", U, 4, 1},
        {"not UTF-8 typed: code page 437", "k\x94ln", "K\u00d6LN", U, 0, 5},
        {"code page 437 lines fold too", "k\u00f6ln", "in K\x99LN", C, 3, 4},
        {"code page 437 lines, Greek the page holds", "\u03a3", "x\xE4", C, 1, 1},
        {"code page 437 lines lack the character", "\u65e5", "?", C, npos, 0},
        {"empty", "", "x", U, npos, 0},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.name);
        const TSearchText needle(c.typed, c.lines);
        std::size_t length = 0;
        EXPECT_EQ(needle.Find(c.line, 0, length), c.at);
        if (c.at != npos) {
            EXPECT_EQ(length, c.length);
        }
    }
    // From a later place on: the next match only.
    const TSearchText sigma("\u03c3", TEncoding::Utf8);
    std::size_t length = 0;
    EXPECT_EQ(sigma.Find("\u03a3\u03c3\u03c2", 1, length), 2u);
    EXPECT_EQ(sigma.Find("\u03a3\u03c3\u03c2", 3, length), 4u);
}

std::unique_ptr<TBook> MakeBook(TTempDir& dir, const std::vector<std::string>& texts) {
    std::string bk = "[BOOK]\r\nMargins=on\r\nMarginLeft=0\r\nMarginRight=20\r\n";
    for (std::size_t c = 0; c < texts.size(); ++c) {
        const std::string name = "c" + std::to_string(c + 1) + ".txt";
        bk += "[Chapter " + std::to_string(c + 1) + "]\r\nFILE=" + dir.Write(name, texts[c]) + "\r\n";
    }
    return TBook::Init(dir.Write("b.bk", bk));
}

// Each script loaded, wrapped to 20 columns and searched in a book, by its capitals and its small letters.
TEST(SearchText, ABookOfScriptsIsSearchedThroughItsChapters) {
    TTempDir dir;
    auto book = MakeBook(dir, {
                                  "Greek: \u03b7 \u03b3\u03bb\u03ce\u03c3\u03c3\u03b1 \u03ba\u03b1\u03b9 "
                                  "\u039b\u039f\u0393\u039f\u03a3\r\n",
                                  "Cyrillic: \u041f\u0420\u0418\u0412\u0415\u0422 \u043c\u0438\u0440\r\n",
                                  "code page 437: K\x99LN und K\x94ln\r\n",
                                  "CJK \u65e5\u672c\u8a9e\u65e5\u672c\u8a9e\u65e5\u672c\u8a9e\u65e5\u672c\u8a9e\r\n",
                              });
    ASSERT_NE(book, nullptr);
    EXPECT_EQ(book->Chapter(3)->ReadAs, TEncoding::Cp437);
    // "CJK " and twelve wide characters: wrapped after the space, then cut after ten of them (20 columns).
    ASSERT_EQ(book->Chapter(4)->Lines->Count, 3);
    EXPECT_EQ(book->Chapter(4)->Line(2), "\u672c\u8a9e");
    struct TCase {
        const char* typed;
        int chapter;
        std::int32_t line;
        std::size_t lines;  // Find all
    } cases[] = {
        {"\u03bb\u03bf\u03b3\u03bf\u03c2", 1, 1, 1},  // "LOGOS" wrapped to the second line
        {"\u043f\u0440\u0438\u0432\u0435\u0442", 2, 0, 1},
        {"\u041c\u0418\u0420", 2, 1, 1},  // a full line of 20 columns: wrapped at its last space
        {"k\u00f6ln", 3, 0, 2},
        {"\u8a9e\u65e5", 4, 1, 1},
        {"\u8a9e", 4, 1, 2},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.typed);
        int chapter = 1;
        std::int32_t line = 0;
        ASSERT_TRUE(book->Search(c.typed, chapter, line));
        EXPECT_EQ(chapter, c.chapter);
        EXPECT_EQ(line, c.line);
        int back = book->Count() - 1;
        std::int32_t backLine = 100;
        ASSERT_TRUE(book->SearchBack(c.typed, back, backLine));
        EXPECT_EQ(back, c.chapter);
        EXPECT_EQ(FindAllMatches(*book, c.typed).Hits.size(), c.lines);
    }
}

}  // namespace
}  // namespace lecterna
