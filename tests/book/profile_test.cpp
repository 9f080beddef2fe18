// Profile files: the line syntax, the hard errors, lookups, the written form and safe saving.
#include "book/profile.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "book/profile_lines.h"
#include "book/safe_file.h"
#include "objects/heap.h"
#include "support/temp_dir.h"

namespace lecterna {
namespace {

using testing::ReadFile;
using testing::TTempDir;

// "[Name]key=value;key=value;[Next]..." for comparing a whole profile in one string.
std::string Dump(const TProfile& p) {
    // Sections and entries are read by index, not by name, so the string shows order, spelling and
    // duplicates; a lookup by name would stop at the first match and hide the second k of
    // "[S]k=1;k=2;".
    std::string out;
    for (int i = 0; i < p.Count(); ++i) {
        PProfileSection s = p.Section(i);
        out += "[" + s->Name + "]";
        for (int j = 0; j < s->Count(); ++j) out += s->Entry(j)->Key + "=" + s->Entry(j)->Value + ";";
    }
    return out;
}

// A row that is expected to load leaves fault and line at their defaults, which are also what the
// tests expect to find in the TLoadError after a good load. A row with a fault gives the 1-based
// line it is reported on, and its sections text is not compared.
struct TParseCase {
    const char* name;
    std::string text;
    std::string sections;  // Dump of the result when it loads
    TLoadFault fault = TLoadFault::None;
    int line = 0;
};

// The same rows drive the in-memory parse, the splitter fed in pieces and the load from disk, so a
// row added here has to hold for all three.
std::vector<TParseCase> ParseCases() {
    // With "k=" in front, the line is 300 characters long. The limit of 255 covers key, equals
    // sign and value together, so 255 - 2 = 253 characters of the value remain.
    std::string longValue(298, 'v');
    // Rows with a NUL pass the length to std::string, since a plain literal would end at the NUL
    // and the row would test a shorter text. Such a length must be counted again when the text
    // changes: "[S\0x]\r\n" is 7 bytes.
    return {
        {"empty file", "", ""},
        {"only blanks and comments", "  \r\n; note\r\n   ;x=1\r\n\r\n", ""},
        {"entry before any header", "; c\r\na=b\r\n[Book]\r\n", "", TLoadFault::EntryBeforeSection, 2},
        {"header forms", "[Book]\r\n[ book ]\r\n[BOOK\r\n", "[Book][book][BOOK]"},
        {"text after the bracket", "[Book] notes\r\n", "[Book notes]"},
        {"closing bracket alone is an entry without =", "[S]\r\nBook]\r\n", "", TLoadFault::EntryWithoutEquals, 2},
        {"a bracket in a value starts a section", "[S]\r\nTitle=Part [1]\r\nk=v\r\n", "[S][Title=Part 1]k=v;"},
        {"split at the first =", "[S]\r\n  a = b = c  \r\n", "[S]a=b = c;"},
        {"empty key", "[S]\r\n=x\r\n", "", TLoadFault::EmptyKey, 2},
        {"blank key", "[S]\r\n  = x\r\n", "", TLoadFault::EmptyKey, 2},
        {"empty value", "[S]\r\nx=\r\n", "[S]x=;"},
        {"empty section name", "[S]\r\n[]\r\n", "", TLoadFault::EmptySectionName, 2},
        {"blank section name", "[ ]\r\n", "", TLoadFault::EmptySectionName, 1},
        {"tab before a header is kept", "\t[Book]\r\nk=v\r\n", "[\tBook]k=v;"},
        {"tab before a comment makes an entry", "[S]\r\n\t;note\r\n", "", TLoadFault::EntryWithoutEquals, 2},
        {"tab before a comment with =", "[S]\r\n\t;a=b\r\n", "[S]\t;a=b;"},
        {"duplicates stay", "[S]\r\nk=1\r\nK=2\r\n[s]\r\n", "[S]k=1;K=2;[s]"},
        {"a 300-character line keeps 255", "[S]\r\nk=" + longValue + "\r\nz=1\r\n",
         "[S]k=" + longValue.substr(0, 253) + ";z=1;"},
        {"Ctrl-Z ends the text", "[S]\r\na=1\x1a\r\nb=2\r\n", "[S]a=1;"},
        {"Ctrl-Z after a line end", "[S]\r\na=1\r\n\x1a[junk\r\n", "[S]a=1;"},
        {"no final line end", "[S]\r\na=1", "[S]a=1;"},
        {"CR only", "[S]\ra=1\rb=2\r", "[S]a=1;b=2;"},
        {"LF only", "[S]\na=1\n\nb=2\n", "[S]a=1;b=2;"},
        // One rule whatever the first line end: a lone LF in a CR LF file no longer joins two lines.
        {"CR LF file with a lone LF", "[S]\r\na=1\nb=2\r\n", "[S]a=1;b=2;"},
        {"lone LF before the settings after it", "[BOOK]\r\nTitle=T\nMargins=on\r\n", "[BOOK]Title=T;Margins=on;"},
        {"LF first: every kind ends a line", "[S]\na=1\r\nb=2\rc=3\n", "[S]a=1;b=2;c=3;"},
        {"line numbers count every line end", "[S]\na=1\r\n\rbad\n", "", TLoadFault::EntryWithoutEquals, 4},
        {"line numbers with a lone LF", "[S]\r\na=1\nx\r\n\r\nbad\r\n", "", TLoadFault::EntryWithoutEquals, 3},
        {"LF CR is two line ends", "[S]\n\rbad\r\n", "", TLoadFault::EntryWithoutEquals, 3},
        // A NUL would cut a path short: the line is refused, wherever the NUL is.
        {"NUL in a FILE value", std::string("[S]\r\nFILE=notes.txt\0.prn\r\n", 26), "", TLoadFault::NulByte, 2},
        {"NUL at a value's end", std::string("[S]\r\na=1\r\nk=v\0\r\n", 16), "", TLoadFault::NulByte, 3},
        {"NUL in a key", std::string("[S]\r\nk\0ey=v\r\n", 13), "", TLoadFault::NulByte, 2},
        {"NUL in a header", std::string("[S\0x]\r\n", 7), "", TLoadFault::NulByte, 1},
        {"NUL in a comment is a comment's", std::string("[S]\r\n;a\0b\r\n", 11), "[S]"},
    };
}

TEST(ProfileParse, CasesOfTheSyntax) {
    for (const TParseCase& c : ParseCases()) {
        SCOPED_TRACE(c.name);
        TLoadError why;
        std::unique_ptr<TProfile> p = TProfile::InitFromText("x.bk", c.text, &why);
        EXPECT_EQ(why.Fault, c.fault);
        EXPECT_EQ(why.Line, c.line);
        // This is an assertion rather than an expectation because the comparison below relies on
        // it: a profile comes back exactly when no fault is expected.
        ASSERT_EQ(p != nullptr, c.fault == TLoadFault::None);
        if (p) {
            EXPECT_EQ(Dump(*p), c.sections);
        }
    }
}

TEST(ProfileParse, ChunkBoundariesDoNotChangeTheLines) {
    // The stream reader feeds the splitter in pieces; a CR LF or a Ctrl-Z may fall on any boundary.
    for (const TParseCase& c : ParseCases()) {
        SCOPED_TRACE(c.name);
        // Splits the text as a reader would, handing it over in pieces of the given size, and
        // records each line with its number. A wrong split and a wrong count therefore both show
        // up as a difference between two lists.
        auto collect = [](std::string_view text, std::size_t piece) {
            TProfileLines lines;
            std::vector<std::string> got;
            auto sink = [&](std::string_view line, int no) {
                // The line is copied into a string because the view is only known to be good
                // during the call.
                got.push_back(std::to_string(no) + ":" + std::string(line));
                return true;
            };
            for (std::size_t i = 0; i < text.size(); i += piece) lines.Feed(text.substr(i, piece), sink);
            // A last line without a line end, as in "[S]\r\na=1", has nothing after it to close
            // it, so the end of the input has to be announced.
            lines.Finish(sink);
            return got;
        };
        // A piece longer than the text gives one single feed, the reference for the others. Adding
        // 1 also keeps the step above zero for the empty text.
        std::vector<std::string> whole = collect(c.text, c.text.size() + 1);
        // Pieces of one byte cut at every boundary, so each CR LF is split. Pieces of two cut at
        // even offsets only, so a pair may arrive whole or torn depending on where it starts.
        EXPECT_EQ(collect(c.text, 1), whole);
        EXPECT_EQ(collect(c.text, 2), whole);
    }
}

// Runs the table through a real file, so the reading path must give the same faults, line numbers
// and sections as the parse from memory.
TEST(ProfileParse, FileLoadsLikeText) {
    TTempDir dir;
    for (const TParseCase& c : ParseCases()) {
        SCOPED_TRACE(c.name);
        TLoadError why;
        std::unique_ptr<TProfile> p = TProfile::Init(dir.Write("p.ini", c.text), &why);
        EXPECT_EQ(why.Fault, c.fault);
        EXPECT_EQ(why.Line, c.line);
        if (p) {
            EXPECT_EQ(Dump(*p), c.sections);
        }
    }
}

TEST(ProfileInit, RefusesWhatCannotBeRead) {
    TTempDir dir;
    std::string fifo = dir / "fifo";
    // Opening a FIFO for reading normally waits for a writer, and none comes here. A load that
    // simply opened it would hang this test instead of failing it.
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    struct TCase {
        const char* name;
        std::string path;
    } cases[] = {{"empty name", ""},
                 {"missing file", dir / "none.ini"},
                 {"folder", dir.Path()},
                 {"FIFO without a writer", fifo},
                 {"device", "/dev/null"}};
    // Whatever the path turns out to be, the caller gets one fault and one message; a device such
    // as /dev/null is refused too, though it could be opened and would read as an empty file.
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.name);
        TLoadError why;
        EXPECT_EQ(TProfile::Init(c.path, &why), nullptr);
        EXPECT_EQ(why.Fault, TLoadFault::Unreadable);
        EXPECT_EQ(LoadErrorMessage(why), "Error opening book file.");
    }
}

TEST(ProfileInit, MessagesNameTheLine) {
    TLoadError why;
    EXPECT_EQ(TProfile::InitFromText("x", "[S]\r\n\r\noops\r\n", &why), nullptr);
    EXPECT_EQ(LoadErrorMessage(why), "Error in book file, line 3.");
    EXPECT_EQ(LoadErrorMessage({TLoadFault::NoBookSection, 0}), "Not a book file: no BOOK section.");
    // Running out of memory gives an empty message even though a line is known, so callers must be
    // ready for a fault without text.
    EXPECT_EQ(LoadErrorMessage({TLoadFault::NoMemory, 1}), "");
}

TEST(ProfileInit, TooManySectionsIsRefused) {
    std::string text;
    // The loop includes the limit itself and so writes one section too many. With one header per
    // line, the first one that does not fit stands on line kMaxCollectionSize + 1.
    for (int i = 0; i <= kMaxCollectionSize; ++i) text += "[S" + std::to_string(i) + "]\r\n";
    TLoadError why;
    EXPECT_EQ(TProfile::InitFromText("x", text, &why), nullptr);
    EXPECT_EQ(why.Fault, TLoadFault::TooManyItems);
    EXPECT_EQ(why.Line, kMaxCollectionSize + 1);
}

TEST(ProfileMemory, LowMemoryFailsTheLoadCleanly) {
    // The limit is set relative to what is in use now, since earlier tests and the framework may
    // hold memory. It leaves one byte less than the safety pool, which is enough to make the load
    // fail at its first header.
    THeapLimitScope cap(HeapUsed() + kSafetyPoolSize - 1);
    TLoadError why;
    EXPECT_EQ(TProfile::InitFromText("x", "[S]\r\na=1\r\n", &why), nullptr);
    EXPECT_EQ(why.Fault, TLoadFault::NoMemory);
    EXPECT_EQ(why.Line, 1);
}

// A profile whose third section cannot be built, as when memory runs out part of the way.
class TFailingProfile : public TProfile {
public:
    TFailingProfile() : TProfile("x") {}
    // Counts each request, and the third gets null in place of a section; the others go to the
    // base class. The null stands for an allocation that failed.
    std::unique_ptr<TProfileSection> NewSection(std::string_view name) override {
        return ++made_ == 3 ? nullptr : TProfile::NewSection(name);
    }
    // Matches the whole line, so a test chooses the failing entry by its text and not by its
    // position.
    std::unique_ptr<TProfileEntry> NewEntry(std::string_view line) override {
        return line == "fail=1" ? nullptr : TProfile::NewEntry(line);
    }

private:
    // Kept per object, so a second profile in the same test starts counting from zero again.
    int made_ = 0;
};

TEST(ProfileMemory, SectionsBeforeTheFaultStayUntilDisposal) {
    TFailingProfile p;
    EXPECT_FALSE(p.LoadFrom("[A]\r\na=1\r\n[B]\r\nb=2\r\n[C]\r\nc=3\r\n"));
    EXPECT_EQ(p.LoadError().Fault, TLoadFault::NoMemory);
    EXPECT_EQ(p.LoadError().Line, 5);
    EXPECT_EQ(Dump(p), "[A]a=1;[B]b=2;");
    TFailingProfile q;
    EXPECT_FALSE(q.LoadFrom("[A]\r\na=1\r\n[B]\r\nfail=1\r\n"));
    EXPECT_EQ(q.LoadError().Line, 4);
    // [B] is missing although its header was read and its section made: a section joins the
    // profile only after its entries have been read. In the first profile [B] was finished before
    // [C] failed, so it is there.
    EXPECT_EQ(Dump(q), "[A]a=1;");
}

TEST(ProfileValues, Lookups) {
    auto p = TProfile::InitFromText("x",
                                    "[Book]\r\nTitle=Guide\r\nMargins=on\r\nLeft=12\r\nk=1\r\nk=2\r\n"
                                    "[book]\r\nTitle=Second\r\n");
    ASSERT_NE(p, nullptr);
    // Names are matched without regard to case, so "BOOK" finds "[Book]" at index 0 and the later
    // "[book]" can't be reached by name.
    EXPECT_EQ(p->SectionIndex("BOOK"), 0);
    EXPECT_EQ(p->SectionIndex("Chapter"), -1);
    EXPECT_EQ(p->FindSection("Chapter"), nullptr);
    EXPECT_EQ(p->GetString("book", "title"), "Guide");  // the first of two sections named alike
    EXPECT_EQ(p->GetString("Book", "k"), "1");
    // A missing key and a missing section both read as the empty string, and likewise as false and
    // 0 below. A caller that must tell a missing value from an empty one has to use the index or
    // section lookups.
    EXPECT_EQ(p->GetString("Book", "Missing"), "");
    EXPECT_EQ(p->GetString("Missing", "Title"), "");
    EXPECT_TRUE(p->GetBoolean("Book", "Margins"));
    EXPECT_FALSE(p->GetBoolean("Book", "Missing"));
    EXPECT_EQ(p->GetByte("Book", "Left"), 12);
    EXPECT_EQ(p->GetByte("Missing", "Left"), 0);
    // Key indexes start at 0 and count the entries in file order: Title is 0, Margins 1, Left 2.
    EXPECT_EQ(p->FindSection("Book")->KeyIndex("LEFT"), 2);
    EXPECT_EQ(p->FindSection("Book")->KeyIndex("Right"), -1);
}

TEST(ProfileValues, AsBoolean) {
    // The accepted words are compared whole and without regard to case, so "tru" and "onn" fail.
    // "yes", "Y" and "1" count as false, which matters to anyone editing a file by hand.
    struct TCase {
        const char* value;
        bool expected;
    } cases[] = {{"true", true}, {"On", true}, {"t", true}, {"TRUE", true}, {"yes", false},
                 {"1", false},   {"Y", false}, {"", false}, {"tru", false}, {"onn", false}};
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.value);
        auto e = TProfileEntry::Init(std::string("k=") + c.value);
        ASSERT_NE(e, nullptr);
        EXPECT_EQ(e->AsBoolean(), c.expected);
    }
}

TEST(ProfileValues, AsByte) {
    // Two limits apply in turn. The text must first be a whole number that fits a signed 32-bit
    // integer, otherwise the result is 0; then it is clamped to 0..255. So 2147483647 gives 255,
    // but 2147483648 gives 0. A $ marks hexadecimal and may follow a sign: "+$1f" is 16 + 15 = 31.
    // Spaces around the number are dropped, a tab is not.
    struct TCase {
        const char* value;
        int expected;
    } cases[] = {{"12", 12},
                 {"+7", 7},
                 {"$FF", 255},
                 {"$ff", 255},
                 {"12abc", 0},
                 {"0x10", 0},
                 {"abc", 0},
                 {"-", 0},
                 {"+", 0},
                 {"$", 0},
                 {"", 0},
                 {"300", 255},
                 {"-1", 0},
                 {"-0", 0},
                 {"0012", 12},
                 {"+$1f", 31},
                 {" 12 ", 12},
                 {"1 2", 0},
                 {"2147483647", 255},
                 {"2147483648", 0},
                 {"-2147483648", 0},
                 {"4294967296", 0},
                 {"$7FFFFFFF", 255},
                 {"$FFFFFFFF", 0},
                 {"$-1", 0},
                 {"--1", 0},
                 {"1.5", 0},
                 {"255", 255},
                 {"256", 255},
                 {"\t12", 0}};
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.value);
        // The function is called on the bare text, so the spaces in " 12 " reach it; an entry
        // parsed from a line would already have lost them.
        EXPECT_EQ(ReadProfileByte(c.value), c.expected);
    }
}

TEST(ProfileValues, SettersChangeOnlyWhatExists) {
    auto p = TProfile::InitFromText("x", "[Book]\r\nk=1\r\nk=2\r\nFlag=on\r\n");
    ASSERT_NE(p, nullptr);
    // The key is found without regard to case but keeps its spelling, only the first k changes,
    // and the spaces stay, whereas parsing a line would trim them.
    p->SetString("Book", "K", "  spaced  ");
    // Setting a missing key, or a key in a missing section, does nothing: no entry or section is
    // added, as the dump below shows.
    p->SetString("Book", "Missing", "x");
    p->SetString("Missing", "k", "x");
    p->SetBoolean("Book", "Flag", false);
    // Booleans are stored as the words FALSE and TRUE, so the earlier spelling "on" is lost once a
    // flag has been set.
    EXPECT_EQ(p->GetString("Book", "Flag"), "FALSE");
    EXPECT_FALSE(p->GetBoolean("Book", "Flag"));
    p->SetBoolean("Book", "Flag", true);
    EXPECT_EQ(p->GetString("Book", "Flag"), "TRUE");
    EXPECT_TRUE(p->GetBoolean("Book", "Flag"));
    EXPECT_EQ(Dump(*p), "[Book]k=  spaced  ;k=2;Flag=TRUE;");
    p->SetString("Book", "k", std::string(300, 'x'));
    // The setter limits the value alone to 255 characters, while the parser's limit of 255 is for
    // the whole line, key included.
    EXPECT_EQ(p->GetString("Book", "k").size(), 255u);
    p->SetString("Book", "k", "");
    EXPECT_EQ(p->GetString("Book", "k"), "");
    EXPECT_EQ(p->GetByte("Book", "k"), 0);
}

TEST(ProfileSave, WrittenForm) {
    auto p = TProfile::InitFromText("x",
                                    "; a comment\r\n\r\n[ Book ] notes\r\n key = value \r\nk=1\r\nk=2\r\n"
                                    "\r\n[Chapter]\r\nFILE=a.txt\r\n[Empty]\r\n");
    ASSERT_NE(p, nullptr);
    p->SetString("Book", "Missing", "x");
    // The text is rebuilt from sections and entries, so comments and the original blank lines are
    // gone, and a blank line follows each section. "[ Book ] notes" loses its brackets and outer
    // spaces, but the spaces on both sides of the closing bracket remain, hence the two in "Book
    // notes".
    EXPECT_EQ(p->SavedForm(),
              "[Book  notes]\r\nkey=value\r\nk=1\r\nk=2\r\n\r\n"
              "[Chapter]\r\nFILE=a.txt\r\n\r\n"
              "[Empty]\r\n\r\n");
}

TEST(ProfileSave, RoundTripKeepsSectionsAndEntries) {
    TTempDir dir;
    // The input collects forms that change meaning on the first load: the bracket in the Title
    // line turns it into a section, and the tabs become part of a section name and a key. After
    // that the written form must read back unchanged.
    std::string path = dir.Write("book.bk", "[Book]\nTitle = A [x] b\n\t[Tab]\n\tk=v\n[Ch 1]\na= b = c\nk=\nk=2\n");
    auto first = TProfile::Init(path);
    ASSERT_NE(first, nullptr);
    ASSERT_TRUE(first->Save());
    EXPECT_EQ(ReadFile(path), first->SavedForm());
    auto second = TProfile::Init(path);
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(Dump(*second), Dump(*first));
    // Comparing the two loads would also pass if both were wrong in the same way, so the first is
    // checked against a literal as well.
    EXPECT_EQ(Dump(*first), "[Book][Title = A x b][\tTab]\tk=v;[Ch 1]a=b = c;k=;k=2;");
}

TEST(ProfileSave, KeepsPermissionsAndFollowsLinks) {
    TTempDir dir;
    std::string path = dir.Write("real.bk", "[Book]\r\nTitle=Old\r\n");
    // 0640 differs from the usual mode of a new file, so a save that swaps in a fresh file without
    // copying the mode is noticed.
    ASSERT_EQ(::chmod(path.c_str(), 0640), 0);
    std::string link = dir / "link.bk";
    ASSERT_EQ(::symlink(path.c_str(), link.c_str()), 0);
    auto p = TProfile::Init(link);
    ASSERT_NE(p, nullptr);
    p->SetString("Book", "Title", "New");
    ASSERT_TRUE(p->Save());
    struct stat st {};
    // lstat looks at the link itself and stat below at its target. Renaming a new file onto the
    // link's own path would turn the link into a regular file and leave real.bk with the old
    // title.
    ASSERT_EQ(::lstat(link.c_str(), &st), 0);
    EXPECT_TRUE(S_ISLNK(st.st_mode));
    ASSERT_EQ(::stat(path.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 07777, 0640u);
    EXPECT_EQ(ReadFile(path), "[Book]\r\nTitle=New\r\n\r\n");
    // The two names are the book and the link, so the save has left no working file behind.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.Path()), {}), 2);
}

// Runs save without the power to write into read-only folders: root ignores folder permissions, so a
// root test runs it in a child process that has given up root.
bool SaveUnprivileged(const TProfile& p) {
    if (::geteuid() != 0) return p.Save().Ok();
    pid_t child = ::fork();
    if (child == 0) {
        bool ok = ::setgid(65534) == 0 && ::setuid(65534) == 0 && p.Save();
        ::_exit(ok ? 0 : 1);
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

TEST(ProfileSave, ReadOnlyFolderKeepsTheOldFile) {
    TTempDir dir;
    // The comment line would not survive a save, so its presence afterwards shows that the file
    // was not rewritten at all.
    const std::string old = "; keep me\r\n[Book]\r\nTitle=Old\r\n";
    std::string path = dir.Write("book.bk", old);
    auto p = TProfile::Init(path);
    ASSERT_NE(p, nullptr);
    p->SetString("Book", "Title", "New");
    ASSERT_EQ(::chmod(path.c_str(), 0644), 0);
    // Without write permission on the folder no new file can be created beside the book. The file
    // itself stays writable for its owner, so a normal user's save must fail here instead of
    // falling back to writing in place.
    ASSERT_EQ(::chmod(dir.Path().c_str(), 0555), 0);
    EXPECT_FALSE(SaveUnprivileged(*p));
    EXPECT_EQ(ReadFile(path), old);
    // A failed save leaves the edit in memory, so the user can try again.
    EXPECT_EQ(p->GetString("Book", "Title"), "New");
}

TEST(ProfileSave, ReadOnlyFileIsNotReplaced) {
    TTempDir dir;
    const std::string old = "[Book]\r\nTitle=Old\r\n";
    std::string path = dir.Write("book.bk", old);
    auto p = TProfile::Init(path);
    ASSERT_NE(p, nullptr);
    p->SetString("Book", "Title", "New");
    // Renaming over a file needs write permission on the folder, not on the file, so a save by
    // replacement would succeed unless it looked at the file's mode first.
    ASSERT_EQ(::chmod(path.c_str(), 0444), 0);
    EXPECT_FALSE(p->Save());  // refused for root too: the file's own mode says no
    ::chmod(path.c_str(), 0644);
    EXPECT_EQ(ReadFile(path), old);
}

TEST(ProfileSave, FailureAtAnyStepKeepsTheOldFile) {
    TTempDir dir;
    const std::string old = "[Book]\r\nTitle=Old\r\n";
    for (TSaveFault fault : {TSaveFault::Create, TSaveFault::Write, TSaveFault::Flush, TSaveFault::Rename}) {
        SCOPED_TRACE(static_cast<int>(fault));
        std::string path = dir.Write("book.bk", old);
        auto p = TProfile::Init(path);
        ASSERT_NE(p, nullptr);
        p->SetString("Book", "Title", "New");
        SetSaveFault(fault);
        bool saved = p->Save().Ok();
        SetSaveFault(TSaveFault::None);
        EXPECT_FALSE(saved);
        EXPECT_EQ(ReadFile(path), old);
        EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.Path()), {}), 1);
    }
}

std::size_t EntriesIn(const std::string& folder) {
    // The iterator leaves out "." and ".." but lists other names that begin with a dot, so the
    // hidden working and backup files are counted.
    return static_cast<std::size_t>(std::distance(std::filesystem::directory_iterator(folder), {}));
}

// A save killed half-way leaves its fresh file; the next save of the same book uses the same name and so
// replaces it instead of adding another.
TEST(ProfileSave, ALeftoverOfAKilledSaveIsReplaced) {
    TTempDir dir;
    std::string path = dir.Write("book.bk", "[Book]\r\nTitle=Old\r\n");
    // Planted under the exact name the save will use, with its text cut short, as if writing had
    // stopped in the middle.
    dir.Write(".book.bk.lecterna-save", "[Book]\r\nTitle=Half");
    auto p = TProfile::Init(path);
    ASSERT_NE(p, nullptr);
    p->SetString("Book", "Title", "New");
    EXPECT_TRUE(p->Save());
    EXPECT_EQ(ReadFile(path), "[Book]\r\nTitle=New\r\n\r\n");
    EXPECT_EQ(EntriesIn(dir.Path()), 1u);
    // The working file lies in the book's own folder, because a rename can replace a file only
    // within one file system.
    EXPECT_EQ(SaveTempName("/a/b.bk"), "/a/.b.bk.lecterna-save");
    EXPECT_EQ(SaveTempName("b.bk"), ".b.bk.lecterna-save");
    // A dot in front and the 14-character suffix would make 270 characters, more than the 255 that
    // common file systems allow for a name, so the long name has to be shortened.
    EXPECT_EQ(SaveTempName(std::string(255, 'x')).size(), 255u);  // still one name
}

// Root saving another user's book leaves it theirs.
TEST(ProfileSave, KeepsOwnerAndGroup) {
    if (::geteuid() != 0) GTEST_SKIP() << "needs root to give a file to another user";
    TTempDir dir;
    std::string path = dir.Write("book.bk", "[Book]\r\nTitle=Old\r\n");
    ASSERT_EQ(::chown(path.c_str(), 65534, 65534), 0);
    ASSERT_EQ(::chmod(path.c_str(), 0640), 0);
    auto p = TProfile::Init(path);
    ASSERT_NE(p, nullptr);
    p->SetString("Book", "Title", "New");
    ASSERT_TRUE(p->Save());
    struct stat st {};
    ASSERT_EQ(::stat(path.c_str(), &st), 0);
    // A file newly created by root belongs to root, so a save by replacement has to hand owner and
    // group over to the new file.
    EXPECT_EQ(st.st_uid, 65534u);
    EXPECT_EQ(st.st_gid, 65534u);
    EXPECT_EQ(st.st_mode & 07777, 0640u);
}

// A book file with several hard links is rewritten in place, so every link shows the new content; a
// backup copy of the old content is made first and removed afterwards, and left, and named, when the
// rewrite fails.
TEST(ProfileSave, HardLinkedFileIsRewrittenInPlaceBehindABackup) {
    const std::string old = "[Book]\r\nTitle=Old\r\n";
    const std::string now = "[Book]\r\nTitle=New\r\n\r\n";
    struct Row {
        const char* name;
        TSaveFault fault;
        bool saved;
        const char* content;  // of both links afterwards
        bool backupLeft;
    } rows[] = {
        {"no fault", TSaveFault::None, true, "new", false},
        {"the backup cannot be made", TSaveFault::Create, false, "old", false},
        {"the backup cannot be written", TSaveFault::Write, false, "old", false},
        {"the backup cannot be flushed", TSaveFault::Flush, false, "old", false},
        {"the rewrite fails", TSaveFault::Rewrite, false, "old", true},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        TTempDir dir;
        std::string path = dir.Write("book.bk", old);
        std::string other = dir / "other.bk";
        ASSERT_EQ(::link(path.c_str(), other.c_str()), 0);
        struct stat before {};
        ASSERT_EQ(::stat(path.c_str(), &before), 0);
        auto p = TProfile::Init(path);
        ASSERT_NE(p, nullptr);
        p->SetString("Book", "Title", "New");
        SetSaveFault(r.fault);
        std::string backup = "stale";
        bool saved = p->Save(&backup).Ok();
        SetSaveFault(TSaveFault::None);
        EXPECT_EQ(saved, r.saved);
        const std::string& expected = std::string(r.content) == "new" ? now : old;
        EXPECT_EQ(ReadFile(path), expected);
        EXPECT_EQ(ReadFile(other), expected);
        struct stat after {};
        ASSERT_EQ(::stat(path.c_str(), &after), 0);
        EXPECT_EQ(after.st_ino, before.st_ino);
        EXPECT_EQ(after.st_nlink, 2u);
        if (r.backupLeft) {
            EXPECT_EQ(backup, dir / ".book.bk.lecterna-backup");
            EXPECT_EQ(ReadFile(backup), old);
            EXPECT_EQ(EntriesIn(dir.Path()), 3u);
        } else {
            EXPECT_EQ(backup, "");
            EXPECT_EQ(EntriesIn(dir.Path()), 2u);
        }
    }
}

TEST(ProfileSave, NeverReplacesAFolder) {
    TTempDir dir;
    // The profile is parsed from memory, so the folder's path serves merely as its file name and
    // is first used when saving.
    auto p = TProfile::InitFromText(dir.Path(), "[Book]\r\n");
    ASSERT_NE(p, nullptr);
    EXPECT_FALSE(p->Save());
    EXPECT_TRUE(std::filesystem::is_directory(dir.Path()));
}

}  // namespace
}  // namespace lecterna
