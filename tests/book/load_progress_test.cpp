// Progress while a book loads: one call before each chapter is read, in book order, hidden chapters and
// chapters whose files are missing included, and none for a book that cannot be opened.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "book/book.h"
#include "support/temp_dir.h"

namespace lecterna {
namespace {

struct TCall {
    std::string name;
    int index, count;
    std::int32_t linesSoFar;  // of that chapter when told: not read yet
    bool operator==(const TCall&) const = default;
};

TEST(LoadProgress, OneCallBeforeEachChapter) {
    testing::TTempDir dir;
    // Chapter files by full path: they are read from the current folder otherwise.
    std::string a = dir.Write("a.txt", "one\r\ntwo\r\n");
    std::string c = dir.Write("c.txt", "three\r\n");
    std::string path = dir.Write("book.bk", "[BOOK]\r\nTitle=T\r\n[~A~lpha]\r\nFILE=" + a +
                                                "\r\nShow=TRUE\r\n[Hidden]\r\nFILE=" + dir.Path() +
                                                "/missing.txt\r\n[Gamma]\r\nFILE=" + c + "\r\nShow=TRUE\r\n");
    std::vector<TCall> calls;
    auto book = TBook::Init(path, nullptr, [&](const TChapter& c, int index, int count) {
        calls.push_back({c.Name, index, count, c.Lines->Count});
    });
    ASSERT_NE(book, nullptr);
    EXPECT_EQ(calls, (std::vector<TCall>{{"~A~lpha", 1, 4, 0}, {"Hidden", 2, 4, 0}, {"Gamma", 3, 4, 0}}));
    EXPECT_EQ(book->Chapter(1)->Lines->Count, 2);

    // Reloading tells the same steps again.
    calls.clear();
    book->LoadChapters([&](const TChapter& c, int index, int count) { calls.push_back({c.Name, index, count, 0}); });
    EXPECT_EQ(calls.size(), 3u);
}

TEST(LoadProgress, NoCallForABookThatCannotBeOpened) {
    testing::TTempDir dir;
    struct Row {
        const char* name;
        std::string path;
    } rows[] = {
        {"missing file", dir.Path() + "/none.bk"},
        {"no book section", dir.Write("x.bk", "[Chapter]\r\nFILE=a.txt\r\n")},
        {"no chapters", dir.Write("y.bk", "[BOOK]\r\nTitle=T\r\n")},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        int calls = 0;
        auto book = TBook::Init(r.path, nullptr, [&](const TChapter&, int, int) { ++calls; });
        EXPECT_EQ(calls, 0);
    }
}

}  // namespace
}  // namespace lecterna
