// Info manuals as books: nodes as chapters with the header hidden, a split manual read through its
// indirect table (packed parts too), a missing part and a damaged tag table told with the rest readable,
// a node name holding shell signs, the index entries, the keys that follow the header, and looking a
// manual up as info does.
#include "book/info_book.h"

#include <gtest/gtest.h>
#include <zlib.h>

#include "book/info_file.h"
#include "support/temp_dir.h"

namespace lecterna {
namespace {

std::string Node(const std::string& file, const std::string& header, const std::string& text) {
    return "\x1f\nFile: " + file + ",  Node: " + header + "\n" + text;
}

// A whole manual of three nodes, the last an index, with a tag table.
std::string Whole(bool damagedTags = false) {
    return "This is t.info, made for the tests.\n" +
           Node("t.info", "Top,  Next: Two $(rm -rf x); `y`,  Up: (dir)",
                "\nThe t manual\n************\n\n* Menu:\n\n* Two $(rm -rf x); `y`::   Second.\n* Index::\n") +
           Node("t.info", "Two $(rm -rf x); `y`,  Next: Index,  Prev: Top,  Up: Top",
                "\nSecond text, *note Top::.\nline 2\nline 3\nline 4\n") +
           Node("t.info", "Index,  Prev: Two $(rm -rf x); `y`,  Up: Top",
                std::string("\n", 1) + std::string("\0\b[index\0\b]\n", 12) +
                    "* Menu:\n\n* second text:   Two $(rm -rf x); `y`.   (line 5)\n"
                    "* top <1>:      Top.                  (line 3)\n") +
           "\x1f\nTag Table:\nNode: Top\x7f" + (damagedTags ? "x" : "40") +
           "\nNode: Index\x7f"
           "300\n\x1f\nEnd Tag Table\n";
}

std::vector<std::string> Titles(const TBook& book) {
    std::vector<std::string> titles;
    for (int i = 1; i < book.Count(); ++i) titles.push_back(book.Chapter(i)->Name);
    return titles;
}

std::string Gzip(const std::string& bytes) {
    std::string out(compressBound(bytes.size()) + 64, '\0');
    z_stream z{};
    deflateInit2(&z, 6, Z_DEFLATED, 31, 8, Z_DEFAULT_STRATEGY);
    z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(bytes.data()));
    z.avail_in = static_cast<uInt>(bytes.size());
    z.next_out = reinterpret_cast<Bytef*>(out.data());
    z.avail_out = static_cast<uInt>(out.size());
    deflate(&z, Z_FINISH);
    out.resize(z.total_out);
    deflateEnd(&z);
    return out;
}

std::unique_ptr<TBook> Open(const std::string& path, std::vector<std::string>& problems) {
    TLoadError why;
    return InitInfoBook(
        path, &why, problems, [](const TChapter&, int, int) {}, [] { return false; });
}

TEST(InfoBook, NodesAreChaptersWithoutTheirHeaders) {
    testing::TTempDir dir;
    std::vector<std::string> problems;
    auto book = Open(dir.Write("t.info.gz", Gzip(Whole())), problems);
    ASSERT_NE(book, nullptr);
    EXPECT_TRUE(problems.empty());
    EXPECT_EQ(Titles(*book), (std::vector<std::string>{"Top", "Two $(rm -rf x); `y`", "Index"}));
    EXPECT_EQ(book->GetString(kBookSection, "Title"), "The t manual");
    const TChapter& two = *book->Chapter(2);
    EXPECT_EQ(two.Line(0), "");
    EXPECT_EQ(two.Line(1), "Second text, *note Top::.");
    // The index marker is not shown.
    EXPECT_EQ(book->Chapter(3)->Line(1), "");
    EXPECT_EQ(book->Chapter(3)->Line(2), "* Menu:");
    const TInfoLinks* links = InfoLinksOf(two);
    ASSERT_NE(links, nullptr);
    EXPECT_EQ(links->Manual().Name, "t");
    ASSERT_EQ(links->Manual().Index.size(), 2u);
    EXPECT_EQ(links->Manual().Index[0].Text, "second text");
    EXPECT_EQ(links->Manual().Index[0].Node, "Two $(rm -rf x); `y`");
    EXPECT_EQ(links->Manual().Index[0].Line, 2);
    EXPECT_EQ(links->Manual().Index[1].Text, "top");
    std::vector<TTextLink> found;
    links->LinksOf(two, 1, found);
    ASSERT_EQ(found.size(), 1u);
    EXPECT_EQ(found[0].Target.Chapter, "Top");
}

TEST(InfoBook, KeysFollowTheHeader) {
    testing::TTempDir dir;
    std::vector<std::string> problems;
    auto book = Open(dir.Write("t.info", Whole()), problems);
    ASSERT_NE(book, nullptr);
    struct TCase {
        int chapter;
        char key;
        bool leads;
        TLinkTarget target;
    };
    const TCase cases[] = {
        {1, 'n', true, {"", "Two $(rm -rf x); `y`", 0}},
        {1, 'p', false, {}},
        {1, 'u', true, {"info:dir", "", 0}},
        {2, 'n', true, {"", "Index", 0}},
        {2, 'p', true, {"", "Top", 0}},
        {2, 'u', true, {"", "Top", 0}},
        {3, 'n', false, {}},
        {3, 't', true, {"", "Top", 0}},
        {3, 'x', false, {}},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(std::string(1, c.key) + " in " + std::to_string(c.chapter));
        TLinkTarget target;
        EXPECT_EQ(InfoLinksOf(*book->Chapter(c.chapter))->KeyLink(c.key, target), c.leads);
        if (c.leads) {
            EXPECT_EQ(target, c.target);
        }
    }
}

TEST(InfoBook, ASplitManualReadsItsPartsAndTellsAMissingOne) {
    testing::TTempDir dir;
    const std::string main =
        "preamble\n\x1f\nIndirect:\ns.info-1: 100\ns.info-2: 200\ns.info-3: 300\n"
        "\x1f\nTag Table:\n(Indirect)\nNode: Top\x7f"
        "100\n\x1f\nEnd Tag Table\n";
    dir.Write("s.info-1", Node("s.info", "Top,  Next: B", "\none\n") + Node("s.info", "B,  Prev: Top", "\nbee\n"));
    dir.Write("s.info-2.gz", Gzip(Node("s.info", "C,  Prev: B", "\nsee\n")));
    std::vector<std::string> problems;
    auto book = Open(dir.Write("s.info", main), problems);
    ASSERT_NE(book, nullptr);
    EXPECT_EQ(Titles(*book), (std::vector<std::string>{"Top", "B", "C"}));
    EXPECT_EQ(book->Chapter(3)->Line(1), "see");
    ASSERT_EQ(problems.size(), 1u);
    EXPECT_EQ(problems[0], "Part s.info-3 of the manual cannot be read; its nodes are missing.");
}

TEST(InfoBook, DamageIsToldAndWhatCanBeReadStays) {
    testing::TTempDir dir;
    std::vector<std::string> problems;
    auto book = Open(dir.Write("t.info", Whole(true)), problems);
    ASSERT_NE(book, nullptr);
    EXPECT_EQ(book->Count(), 4);
    EXPECT_EQ(problems, (std::vector<std::string>{std::string(kInfoTagTableDamaged)}));

    problems.clear();
    TLoadError why;
    EXPECT_EQ(InitInfoBook(
                  dir.Write("none.info", "no nodes here\n"), &why, problems, [](const TChapter&, int, int) {},
                  [] { return false; }),
              nullptr);
    EXPECT_EQ(problems, (std::vector<std::string>{"The manual holds no node."}));
    problems.clear();
    EXPECT_EQ(InitInfoBook(
                  dir / "missing.info", &why, problems, [](const TChapter&, int, int) {}, [] { return false; }),
              nullptr);
    EXPECT_EQ(why.Fault, TLoadFault::Unreadable);
}

TEST(InfoBook, ManualsAreLookedUpAsInfoDoes) {
    testing::TTempDir dir;
    const std::string a = dir.Path() + "/a", b = dir.Path() + "/b";
    dir.Write("a/only.info", "x");
    dir.Write("b/only.info.gz", "x");
    dir.Write("b/packed.info.xz", "x");
    dir.Write("b/plain", "x");
    dir.Write("b/dir", "x");
    EXPECT_EQ(InfoFolders(a + ":" + b), (std::vector<std::string>{a, b, "/usr/share/info", "/usr/local/share/info"}));
    EXPECT_EQ(InfoFolders(":" + a + "/"), (std::vector<std::string>{"/usr/share/info", "/usr/local/share/info", a}));
    EXPECT_EQ(InfoFolders(""), (std::vector<std::string>{"/usr/share/info", "/usr/local/share/info"}));
    const std::vector<std::string> folders{a, b};
    EXPECT_EQ(FindInfoManual("only", folders), a + "/only.info");
    EXPECT_EQ(FindInfoManual("packed", folders), b + "/packed.info.xz");
    EXPECT_EQ(FindInfoManual("plain", folders), b + "/plain");
    EXPECT_EQ(FindInfoManual("", folders), b + "/dir");
    EXPECT_EQ(FindInfoManual("nothing", folders), "");
    EXPECT_EQ(FindInfoManual(a + "/only.info", {}), a + "/only.info");

    EXPECT_TRUE(IsInfoFile(dir.Write("g.info.gz", "x")));
    EXPECT_TRUE(IsInfoFile(dir.Write("g.info-2", "x")));
    EXPECT_TRUE(IsInfoFile(dir.Write("dir", "x\n\x1f\nFile: dir,\tNode: Top\tThis is the top\n")));
    EXPECT_FALSE(IsInfoFile(dir.Write("notes.txt", "just text\n")));
    EXPECT_FALSE(IsInfoFile(dir.Write("g.information", "x")));
}

}  // namespace
}  // namespace lecterna
