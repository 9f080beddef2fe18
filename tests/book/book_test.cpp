// Books and chapters: opening a book file, loading chapter files into wrapped lines, the chapter message,
// the wrap width from the margins, and the search.
#include "book/book.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

#include "book/text_utils.h"
#include "objects/heap.h"
#include "support/temp_dir.h"

namespace lecterna {
namespace {

using testing::TTempDir;

// Counts the chapter messages, remembering the last chapter named.
struct TReports {
    // Static because Record runs without an object. The values therefore outlast a test, and SetUp
    // has to clear them.
    static inline int count = 0;
    static inline std::string chapter;
    static void Record(std::string_view message, const TChapter& c) {
        // The wording is checked at each message, so a changed text fails in whichever test
        // provokes it, not in one place only.
        EXPECT_EQ(message, "Error opening chapter file.");
        ++count;
        chapter = c.Name;
    }
};

// Routes the chapter messages into TReports for the length of one test. A test can then tell a
// chapter that failed to load from one that is merely empty, since both have no lines.
class BookTest : public ::testing::Test {
protected:
    void SetUp() override {
        TReports::count = 0;
        TReports::chapter.clear();
        SetChapterErrorReporter(TReports::Record);
    }
    // Without this, Record would stay installed after the fixture is gone and would go on checking
    // and counting messages for tests that do not use it.
    void TearDown() override { SetChapterErrorReporter(nullptr); }

    // A book whose chapters are given as (name, file line) pairs after the book section's text.
    std::string WriteBook(std::string_view bookKeys, const std::vector<std::pair<std::string, std::string>>& chapters) {
        // The chapter headers are appended straight after bookKeys, so non-empty keys must end
        // with CR LF or the first header would run into the last key. The file is named book.bk
        // each time: a second call in one test replaces the first book's file.
        std::string text = "[BOOK]\r\n" + std::string(bookKeys);
        for (const auto& [name, file] : chapters) text += "[" + name + "]\r\n" + file + "\r\n";
        return dir.Write("book.bk", text);
    }

    // Reads through Line(), not Lines->At(), because an empty line is stored as a null pointer and
    // Line() turns that into "".
    static std::vector<std::string> LinesOf(const TChapter& c) {
        std::vector<std::string> out;
        for (std::int32_t i = 0; i < c.Lines->Count; ++i) out.emplace_back(c.Line(i));
        return out;
    }

    TTempDir dir;
};

TEST_F(BookTest, BookSectionFoundInAnyCaseOrRefused) {
    TLoadError why;
    auto book = TBook::Init(
        dir.Write("a.bk", "[book]\r\nTitle=T\r\n[Chapter 1]\r\nFILE=" + dir.Write("c.txt", "x") + "\r\n"), &why);
    ASSERT_NE(book, nullptr);
    // The book section counts as item 0, so one chapter makes a count of 2 and that chapter is
    // number 1.
    EXPECT_EQ(book->Count(), 2);
    EXPECT_EQ(book->GetString("Book", "Title"), "T");
    EXPECT_EQ(LinesOf(*book->Chapter(1)), std::vector<std::string>{"x"});

    EXPECT_EQ(TBook::Init(dir.Write("b.bk", "[Chapter 1]\r\nFILE=c.txt\r\n"), &why), nullptr);
    EXPECT_EQ(why.Fault, TLoadFault::NoBookSection);
    EXPECT_EQ(TBook::Init(dir / "missing.bk", &why), nullptr);
    EXPECT_EQ(why.Fault, TLoadFault::Unreadable);
    EXPECT_EQ(TBook::Init(dir.Write("c.bk", "[BOOK]\r\nbad line\r\n"), &why), nullptr);
    EXPECT_EQ(why.Fault, TLoadFault::EntryWithoutEquals);
    EXPECT_EQ(why.Line, 2);
    EXPECT_EQ(TReports::count, 0);
}

TEST_F(BookTest, ChapterFilesThatCannotBeReadGiveOneMessageEach) {
    std::string fifo = dir / "fifo";
    // Opening a FIFO to read normally waits until somebody writes to it, and /dev/zero never comes
    // to an end. If either were read like a plain file, this test would hang instead of failing.
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    ::mkdir((dir / "folder").c_str(), 0700);
    struct TCase {
        const char* name;
        std::string fileLine;
    } cases[] = {{"no FILE key", "Show=on"},
                 {"empty FILE", "FILE="},
                 {"missing file", "FILE=" + dir / "none.txt"},
                 {"a folder", "FILE=" + dir / "folder"},
                 {"a FIFO", "FILE=" + fifo},
                 {"a device", "FILE=/dev/zero"}};
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.name);
        // SetUp runs once for the whole test, not once for each case, so the count starts afresh
        // here.
        TReports::count = 0;
        // The good chapter follows the broken one to show that a failed chapter neither refuses
        // the book nor stops the later chapters from loading.
        auto book = TBook::Init(WriteBook("", {{"Broken", c.fileLine}, {"Good", "FILE=" + dir.Write("g.txt", "ok")}}));
        ASSERT_NE(book, nullptr);
        EXPECT_EQ(TReports::count, 1);
        EXPECT_EQ(TReports::chapter, "Broken");
        EXPECT_EQ(book->Chapter(1)->Lines->Count, 0);
        // Loading by hand fails again and reports again, which is why the count goes from 1 to 2:
        // the message belongs to each attempt and is not given once per chapter.
        EXPECT_FALSE(book->Chapter(1)->LoadText(255));
        EXPECT_EQ(TReports::count, 2);
        EXPECT_EQ(LinesOf(*book->Chapter(2)), std::vector<std::string>{"ok"});
    }
}

TEST_F(BookTest, ChapterTexts) {
    struct TCase {
        const char* name;
        std::string text;
        std::vector<std::string> lines;
    } cases[] = {
        {"empty file", "", {}},
        {"empty line between", "ab\r\n\r\ncd", {"ab", "", "cd"}},
        {"final CR LF", "ab\r\ncd\r\n", {"ab", "cd"}},
        {"a lone LF in a CR LF file", "ab\r\ncd\nef", {"ab", "cd", "ef"}},
        {"every kind of line end", "a\rb\nc\r\n\n\rd", {"a", "b", "c", "", "", "d"}},
        {"LF-only file", "ab\ncd\n\nef\n", {"ab", "cd", "", "ef"}},
        {"tab", "a\tb", {"a b"}},
        {"longer than the stream buffer", std::string(70000, 'q') + "\r\nz",
         [] {
             // A run without spaces is cut at the width of 255: 70000 / 255 gives 274 full lines
             // (69870 bytes), and the remaining 130 bytes make one more. With "z" that is 276
             // lines.
             std::vector<std::string> v(70000 / 255, std::string(255, 'q'));
             v.push_back(std::string(70000 % 255, 'q'));
             v.push_back("z");
             return v;
         }()},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.name);
        auto book = TBook::Init(WriteBook("", {{"C", "FILE=" + dir.Write("c.txt", c.text)}}));
        ASSERT_NE(book, nullptr);
        EXPECT_EQ(LinesOf(*book->Chapter(1)), c.lines);
        // 255 is the width the book itself used, as it has no Margins key, so the second load must
        // give the same lines.
        EXPECT_TRUE(book->Chapter(1)->LoadText(255));
        EXPECT_EQ(LinesOf(*book->Chapter(1)), c.lines);  // loading again replaces the lines
        // An index outside the chapter, on either side, gives an empty text, so callers cannot
        // tell it from an empty line by the text alone.
        EXPECT_EQ(book->Chapter(1)->Line(-1), "");
        EXPECT_EQ(book->Chapter(1)->Line(book->Chapter(1)->Lines->Count), "");
    }
    EXPECT_EQ(TReports::count, 0);
}

TEST_F(BookTest, EmptyLinesAreStoredAsNothing) {
    auto book = TBook::Init(WriteBook("", {{"C", "FILE=" + dir.Write("c.txt", "a\r\n\r\nb")}}));
    ASSERT_NE(book, nullptr);
    ASSERT_EQ(book->Chapter(1)->Lines->Count, 3);
    // Code that goes to the store directly must expect null for an empty line. The line still
    // takes its place in the count, so the numbers of the lines after it do not shift.
    EXPECT_EQ(book->Chapter(1)->Lines->At(1), nullptr);
}

TEST_F(BookTest, WrapWidthFromTheMargins) {
    std::string words;
    // Each word with its space is 6 bytes, 240 in all. At width 255 the x's make lines of 255 and
    // 45 and the words follow, so the chapter has more than two lines even at the greatest width.
    for (int i = 0; i < 40; ++i) words += "word" + std::to_string(i % 10) + " ";
    std::string file = "FILE=" + dir.Write("c.txt", std::string(300, 'x') + "\r\n" + words);
    struct TCase {
        const char* name;
        std::string keys;
        // The width is right minus left, 70 - 10 = 60, and 255 while the margins are off. A
        // difference below zero counts as 0, so 10 - 70 does not give -60. In the last case a
        // missing left margin counts as 0 and $FF is hexadecimal for 255.
        int width;
    } cases[] = {{"margins off", "Margins=off\r\nMarginLeft=10\r\nMarginRight=70\r\n", 255},
                 {"margins missing", "", 255},
                 {"margins 10 and 70", "Margins=on\r\nMarginLeft=10\r\nMarginRight=70\r\n", 60},
                 {"equal margins", "Margins=on\r\nMarginLeft=20\r\nMarginRight=20\r\n", 0},
                 {"right below left", "Margins=on\r\nMarginLeft=70\r\nMarginRight=10\r\n", 0},
                 {"right only", "Margins=true\r\nMarginRight=$FF\r\n", 255}};
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.name);
        auto book = TBook::Init(WriteBook(c.keys, {{"C", file}}));
        ASSERT_NE(book, nullptr);
        EXPECT_EQ(book->WrapWidth(), c.width);
        const TChapter& ch = *book->Chapter(1);
        if (c.width == 0) {
            EXPECT_EQ(ch.Lines->Count, 0);
            continue;
        }
        ASSERT_GT(ch.Lines->Count, 2);
        std::size_t longest = 0;
        for (std::int32_t i = 0; i < ch.Lines->Count; ++i) longest = std::max(longest, ch.Line(i).size());
        EXPECT_EQ(longest, static_cast<std::size_t>(c.width));
        // The first 300 bytes hold no space to break at, so the first line is cut at exactly the
        // width.
        EXPECT_EQ(ch.Line(0), std::string(c.width, 'x'));
    }
    EXPECT_EQ(TReports::count, 0);  // width 0 opens no file and says nothing
}

TEST_F(BookTest, LoadChaptersRewrapsAfterTheSettingsChange) {
    auto book = TBook::Init(WriteBook("Margins=off\r\nMarginLeft=0\r\nMarginRight=5\r\n",
                                      {{"C", "FILE=" + dir.Write("c.txt", "aaaa bbbb")}}));
    ASSERT_NE(book, nullptr);
    EXPECT_EQ(book->Chapter(1)->Lines->Count, 1);
    // The margins 0 and 5 were in the file from the start but did not count while Margins was off.
    // Now the width is 5: "aaaa " fills the first line, keeping its space, and "bbbb" goes to the
    // second.
    book->SetBoolean("Book", "Margins", true);
    book->LoadChapters();
    EXPECT_EQ(LinesOf(*book->Chapter(1)), (std::vector<std::string>{"aaaa ", "bbbb"}));
}

TEST_F(BookTest, BookSectionThatIsNotFirst) {
    auto book = TBook::Init(dir.Write("x.bk", "[Intro]\r\nFILE=" + dir.Write("i.txt", "intro") +
                                                  "\r\n[BOOK]\r\nTitle=T\r\n[Ch]\r\nFILE=" + dir.Write("c.txt", "ch") +
                                                  "\r\n"));
    ASSERT_NE(book, nullptr);
    EXPECT_EQ(book->Chapter(0)->Lines->Count, 0);  // item 0 is taken as the book section: never loaded
    EXPECT_EQ(TReports::count, 1);  // the BOOK section is loaded as a chapter and has no FILE
    EXPECT_EQ(TReports::chapter, "BOOK");
    EXPECT_EQ(LinesOf(*book->Chapter(2)), std::vector<std::string>{"ch"});
}

TEST_F(BookTest, DosNamedChapterFile) {
    // The file is written in small letters with a slash but named in capitals with a backslash, so
    // finding it takes both a change of separator and a search that ignores case.
    dir.Write("dos/chap1.txt", "found");
    WriteBook("", {{"C", "FILE=dos\\CHAP1.TXT"}});
    // Chapter paths resolve against the current folder, which opening a book makes the book's own.
    std::string here = std::filesystem::current_path();
    ASSERT_EQ(::chdir(dir.Path().c_str()), 0);
    auto book = TBook::Init("book.bk");
    // The folder is put back before the book is checked, because a failing ASSERT leaves the test
    // at once and later tests would then start in the wrong folder.
    ASSERT_EQ(::chdir(here.c_str()), 0);
    ASSERT_NE(book, nullptr);
    EXPECT_EQ(LinesOf(*book->Chapter(1)), std::vector<std::string>{"found"});
    EXPECT_EQ(TReports::count, 0);
}

// Once the store refuses a line for lack of memory the rest of the file is left unread: what was read
// stays, in order, and the chapter counts itself incomplete.
TEST_F(BookTest, ALineRefusedForLackOfMemoryStopsTheReading) {
    std::string text;
    for (int i = 0; i < 2000; ++i) text += "line " + std::to_string(i) + "\r\n";
    auto book = TBook::Init(WriteBook("", {{"C", "FILE=" + dir.Write("c.txt", text)}}));
    ASSERT_NE(book, nullptr);
    TChapter& ch = *book->Chapter(1);
    ASSERT_EQ(ch.Lines->Count, 2000);
    // The old lines go before the limit is set. Otherwise HeapUsed() would include them, and the
    // load, which replaces them, could reuse their memory beyond the 8000 bytes meant for it. The
    // new lines hold 16890 bytes of text, so they cannot all fit.
    ch.Lines->FreeAll();
    {
        THeapLimitScope cap(HeapUsed() + 8000);
        EXPECT_FALSE(ch.LoadText(255));
        EXPECT_GT(ch.Lines->Count, 0);
        EXPECT_LT(ch.Lines->Count, 2000);
        EXPECT_GT(ch.DroppedLines, 0);
        EXPECT_EQ(ch.Lines->Status, 0);  // the store takes lines again once memory is back
        // Line i must still be "line i": the lines kept are an unbroken start of the file, with no
        // gap where one was refused and a shorter one taken later.
        for (std::int32_t i = 0; i < ch.Lines->Count; ++i) ASSERT_EQ(ch.Line(i), "line " + std::to_string(i));
    }
    // The limit ended with the block above, so this load has the memory to read the whole file and
    // sets the dropped count back to 0.
    EXPECT_TRUE(ch.LoadText(255));
    EXPECT_EQ(ch.Lines->Count, 2000);
    EXPECT_EQ(ch.DroppedLines, 0);
}

TEST_F(BookTest, LowMemoryRefusesTheBook) {
    std::string path = WriteBook("", {{"A", "FILE=a"}, {"B", "FILE=b"}});
    // Measured after the book file is written, so that the strings built for it do not use up the
    // small room left.
    THeapLimitScope cap(HeapUsed() + kSafetyPoolSize + 60);  // room for about one chapter's line store
    TLoadError why;
    EXPECT_EQ(TBook::Init(path, &why), nullptr);
    EXPECT_EQ(why.Fault, TLoadFault::NoMemory);
    EXPECT_GT(why.Line, 1);
}

// Adds a loaded book of three chapters to the fixture. A failed ASSERT in SetUp keeps the test
// body from running, so the tests may use book without checking it.
class SearchTest : public BookTest {
protected:
    void SetUp() override {
        BookTest::SetUp();
        // Chapters 1 to 3; "Error" on chapter 2 line 5, chapter 3 lines 2 and 9.
        auto lines = [](std::initializer_list<int> hits, int count) {
            std::string t;
            for (int i = 0; i < count; ++i) {
                bool hit = std::find(hits.begin(), hits.end(), i) != hits.end();
                t += hit ? "an Error here\r\n" : (i % 3 == 0 ? "\r\n" : "plain text\r\n");
            }
            return t;
        };
        book = TBook::Init(WriteBook("", {{"One", "FILE=" + dir.Write("1.txt", lines({}, 4))},
                                          {"Two", "FILE=" + dir.Write("2.txt", lines({5}, 8))},
                                          {"Three", "FILE=" + dir.Write("3.txt", lines({2, 9}, 12))}}));
        ASSERT_NE(book, nullptr);
    }
    std::unique_ptr<TBook> book;
};

// Search takes its start from chapter and line and writes the hit back into them. The starting
// line itself counts, so a caller who wants the next hit must add 1 to the line: from 2:5 the hit
// is 2:5 again, from 2:6 it is 3:2.
TEST_F(SearchTest, BookSearch) {
    struct TCase {
        const char* name;
        const char* text;
        int chapter, line;
        bool found;
        // A miss leaves the place just after the last chapter, here 4:0, while a start outside the
        // book leaves both values as given.
        int chapterAfter, lineAfter;
    } cases[] = {
        {"upper case finds mixed case", "ERROR", 1, 0, true, 2, 5},
        {"small letters", "error", 1, 0, true, 2, 5},
        {"from the hit's line itself", "error", 2, 5, true, 2, 5},
        {"after the hit goes on to the next chapter", "error", 2, 6, true, 3, 2},
        {"start at chapter 3 line 7", "error", 3, 7, true, 3, 9},
        {"nothing after the last hit", "error", 3, 10, false, 4, 0},
        {"chapter index 0", "error", 0, 3, false, 0, 3},
        {"negative chapter index", "error", -1, 0, false, -1, 0},
        {"beyond the book", "error", 9, 0, false, 9, 0},
        {"line beyond the chapter moves on", "error", 2, 50, true, 3, 2},
        {"empty text never matches", "", 1, 0, false, 4, 0},
        {"empty lines never match", " ", 1, 0, true, 1, 1},
        {"text split across words is not found", "texthere", 1, 0, false, 4, 0},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.name);
        int chapter = c.chapter;
        std::int32_t line = c.line;
        EXPECT_EQ(book->Search(c.text, chapter, line), c.found);
        EXPECT_EQ(chapter, c.chapterAfter);
        EXPECT_EQ(line, c.lineAfter);
    }
}

TEST_F(SearchTest, ChapterSearchBounds) {
    const TChapter& two = *book->Chapter(2);
    struct TCase {
        const char* name;
        std::int32_t first, last;
        bool found;
        std::int32_t lineAfter;
    } cases[] = {{"whole chapter", 0, 7, true, 5},
                 {"last below first", 3, 2, false, -7},
                 {"first below 0", -1, 7, false, -7},
                 {"last at the count", 0, 8, false, -7},
                 {"the hit after the last line", 0, 4, false, 5},
                 {"the hit on the last line", 2, 5, true, 5},
                 {"after the hit", 6, 7, false, 8}};
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.name);
        std::int32_t line = -7;
        EXPECT_EQ(two.Search("ERROR", c.first, c.last, line), c.found);
        EXPECT_EQ(line, c.lineAfter);
    }
}

// A chapter long enough for its lines to lie in several runs of packed text, searched from every line:
// the search over the runs finds what the plain search finds line by line, at run boundaries too. Lines of 0,
// 1 and 255 bytes come often, words longer than the width are cut, and the needle is planted at line starts
// and ends and split over line ends.
TEST_F(SearchTest, PackedRunsAgreeWithTheLineByLineSearch) {
    std::mt19937 rng(17);
    const char alphabet[] = {'p', 'P', 'r', 'R', 'i', 'n', 't', 'e', 'd', ' ', '\xE9'};
    const std::string needle = "PRINTED";
    std::string text;
    while (text.size() < 400000) {
        const std::size_t lengths[] = {0, 1, 255, 300, rng() % 256, rng() % 40};
        std::string line(lengths[rng() % 6], ' ');
        for (char& c : line) c = alphabet[rng() % sizeof alphabet];
        if (!line.empty() && rng() % 2) {
            // The whole word, or a part of it that a neighbouring line may complete.
            const std::string piece = rng() % 3 ? std::string("printed") : needle.substr(0, rng() % 7);
            const std::size_t n = std::min(piece.size(), line.size());
            const std::string part = rng() % 2 ? piece.substr(0, n) : piece.substr(piece.size() - n);
            line.replace(rng() % 2 ? 0 : line.size() - n, n, part);
        }
        if (line.size() > 7 && rng() % 3 == 0) {  // the word split over this line's end and the next one's start
            const std::size_t k = 1 + rng() % 6;
            line.replace(line.size() - k, k, needle.substr(0, k));
            text += line + "\n" + needle.substr(k) + " ";
            continue;
        }
        text += line + (rng() % 4 ? "\n" : "\r\n");
    }
    auto opened = TBook::Init(WriteBook("Margins=off\r\n", {{"Long", "FILE=" + dir.Write("long.txt", text)}}));
    ASSERT_NE(opened, nullptr);
    const TChapter& chapter = *opened->Chapter(1);
    ASSERT_TRUE(chapter.Lines->Packed());
    ASSERT_GT(chapter.Lines->Runs().size(), 3u);
    const std::int32_t count = chapter.Lines->Count;
    std::vector<std::int32_t> next(count + 1, -1);  // the plain search: the first hit from each line on
    for (std::int32_t i = count - 1; i >= 0; --i)
        next[i] = UpperCase(chapter.Line(i)).find(needle) != std::string::npos ? i : next[i + 1];
    for (std::int32_t first = 0; first < count; ++first) {
        std::int32_t line = -1;
        const bool found = chapter.Search("Printed", first, count - 1, line);
        ASSERT_EQ(found ? line : -1, next[first]) << "from line " << first;
        if (!found) {
            ASSERT_EQ(line, count);
        }
        const std::int32_t last = std::min(count - 1, first + static_cast<std::int32_t>(rng() % 300));
        const bool within = chapter.Search("Printed", first, last, line);  // a run may be cut after last
        const std::int32_t expected = next[first] >= 0 && next[first] <= last ? next[first] : -1;
        ASSERT_EQ(within ? line : -1, expected) << "from line " << first << " to " << last;
    }
}

// A cancel asked inside a giant chapter stops its load part-way; the answer holds for the rest.
TEST(BookCancel, StopsInsideOneLargeChapter) {
    TTempDir dir;
    std::string text;
    // 54 bytes a line make 10.8 million bytes in one chapter, so the cancel question has to come
    // up more than once while it loads.
    for (int i = 0; i < 200000; ++i) text += "A line of a long chapter, to be read in many chunks.\r\n";
    const std::string book = dir.Write("big.bk", "[BOOK]\r\n[Big]\r\nFILE=" + dir.Write("big.txt", text) + "\r\n");
    int asked = 0;
    TLoadError why;
    auto never = [](const TChapter&, int, int) {};
    // The first question is answered no and the second yes. As the book has a single chapter, a
    // load that asked only once for each chapter would never hear the yes.
    EXPECT_EQ(TBook::Init(book, &why, never, [&] { return ++asked > 1; }), nullptr);
    EXPECT_EQ(why.Fault, TLoadFault::Cancelled);
    // Exactly 2: after a yes the load must not ask again.
    EXPECT_EQ(asked, 2);
    // Without a cancel the same book loads whole.
    auto whole = TBook::Init(book, &why, never, [] { return false; });
    ASSERT_NE(whole, nullptr);
    EXPECT_EQ(whole->Chapter(1)->Lines->Count, 200000);
}

}  // namespace
}  // namespace lecterna
