// Manual pages by name: names, the references in a page's lines, and man run as a program.
#include "book/man_page.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <string>

#include "book/loose_book.h"
#include "book/man_book.h"
#include "book/text_links.h"
#include "support/fake_man.h"
#include "support/temp_dir.h"
#include "system/process.h"

namespace lecterna {
namespace {

using testing::TFakeMan;
using testing::TTempDir;

TEST(ManPage, NamesAndSections) {
    struct Row {
        const char* text;
        bool ok;
        const char* name;
        const char* section;
    } rows[] = {
        {"ls", true, "ls", ""},
        {"ls.1", true, "ls", "1"},
        {"ls(1)", true, "ls", "1"},
        {"printf(3p)", true, "printf", "3p"},
        {"File::Spec.3perl", true, "File::Spec", "3perl"},
        {"systemd.unit", true, "systemd.unit", ""},  // "unit" is no section
        {"systemd.unit.5", true, "systemd.unit", "5"},
        {"f(x)", true, "f(x)", ""},  // a name man may be asked for, though no page has it
        {"a;b", true, "a;b", ""},  // only ever an argument, never read by a shell
        {"$(reboot)", true, "$(reboot)", ""},
        {".1", true, ".1", ""},
        {"", false, "", ""},
        {"-x", false, "", ""},  // would be an option
        {"--help", false, "", ""},
        {"(1)", true, "(1)", ""},  // no name before the section: all of it the name
        {"../etc/passwd", false, "", ""},  // man reads a path as a file
        {"a b", false, "", ""},
        {"a\nb", false, "", ""},
        {"ls(1", true, "ls(1", ""},
        {"ls()", true, "ls()", ""},
        {"ls(12345678901)", true, "ls(12345678901)", ""},  // too long for a section
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.text);
        TManPageName page{"kept", "k"};
        EXPECT_EQ(ParseManPageName(r.text, page), r.ok);
        if (r.ok)
            EXPECT_EQ(page, (TManPageName{r.name, r.section}));
        else
            EXPECT_EQ(page, (TManPageName{"kept", "k"}));
    }
    TManPageName page;
    EXPECT_FALSE(ParseManPageName(std::string(256, 'a'), page));
    EXPECT_EQ(ManPageTitle({"ls", "1"}), "ls(1)");
    EXPECT_EQ(ManPageTitle({"ls", ""}), "ls");
}

TEST(ManPage, ArgumentsPutTheNameAfterTheEndOfOptions) {
    EXPECT_EQ(ManArguments({"ls", ""}), (std::vector<std::string>{"--", "ls"}));
    EXPECT_EQ(ManArguments({"printf", "3"}), (std::vector<std::string>{"-s", "3", "--", "printf"}));
}

TEST(ManPage, ReferencesInALine) {
    using Refs = std::vector<TManReference>;
    struct Row {
        const char* name;
        std::string line, before, after;
        Refs refs;
    } rows[] = {
        {"one", "       ls(1)", "", "", {{7, 12, {"ls", "1"}}}},
        {"a list",
         "dircolors(1), printf(3), systemd.unit(5)",
         "",
         "",
         {{0, 12, {"dircolors", "1"}}, {14, 23, {"printf", "3"}}, {25, 40, {"systemd.unit", "5"}}}},
        {"a hyphen in the name", "see git-log(1).", "", "", {{4, 14, {"git-log", "1"}}}},
        {"the typographic hyphen", "git\u2010log(1)", "", "", {{0, 12, {"git-log", "1"}}}},
        {"a section suffix",
         "foo(3p) and File::Spec(3perl)",
         "",
         "",
         {{0, 7, {"foo", "3p"}}, {12, 29, {"File::Spec", "3perl"}}}},
        {"prose", "f(x) = g(n) + h(1a2b3c4d5e) and (1) alone", "", "", {}},
        {"no name, or a blank before the section", "--(1) ls (1) ls(1 ls()", "", "", {}},
        {"leading dashes are no part of a name", "--ls(1)", "", "", {{2, 7, {"ls", "1"}}}},
        {"in brackets", "(see ls(1))", "", "", {{5, 10, {"ls", "1"}}}},
        {"broken at a hyphen, first part",
         "options in systemd.resource-",
         "",
         "           control(5)) may.",
         {{11, 28, {"systemd.resource-control", "5"}}}},
        {"broken at a hyphen, second part",
         "           control(5)) may.",
         "options in systemd.resource-",
         "",
         {{11, 21, {"systemd.resource-control", "5"}}}},
        {"broken by the formatter", "see sys\u2010", "", "  temctl(1).", {{4, 10, {"systemctl", "1"}}}},
        {"after a break by the formatter", "  temctl(1).", "see sys\u2010", "", {{2, 11, {"systemctl", "1"}}}},
        {"a dash alone ends no name", "prefixed with --", "", "   foo(1)", {}},
        {"the next line goes on with prose", "see sys-", "", "  tem and more", {}},
        {"a broken word is joined only at the start", "  and ls(1)", "see sys-", "", {{6, 11, {"ls", "1"}}}},
        {"a break in the middle of the line before does not count", "ls(1)", "a- b", "", {{0, 5, {"ls", "1"}}}},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        EXPECT_EQ(FindManReferences(r.line, r.before, r.after), r.refs);
    }
}

// A fake man on PATH: what it was given, and how the page comes back.
TEST(ManPage, FormatsWithTheManOnPath) {
    TTempDir dir;
    TFakeMan man(dir);
    struct Row {
        TManPageName page;
        int width;
        const char* log;
        const char* title;
        const char* problem;
    } rows[] = {
        {{"ls", ""}, 72, "--\nls\nMANWIDTH=72\nMAN_KEEP_FORMATTING=1\n", "ls(1)", ""},
        {{"printf", "3"}, 40, "-s\n3\n--\nprintf\nMANWIDTH=40\nMAN_KEEP_FORMATTING=1\n", "printf(3)", ""},
        {{"a;b $(x) `y`|z", ""},
         80,
         "--\na;b $(x) `y`|z\nMANWIDTH=80\nMAN_KEEP_FORMATTING=1\n",
         "a;b $(x) `y`|z",  // its header's first word holds no section
         ""},
        {{"nosuch", ""}, 80, "--\nnosuch\nMANWIDTH=80\nMAN_KEEP_FORMATTING=1\n", "", "No manual entry for nosuch."},
        {{"nosuch", "5"},
         80,
         "-s\n5\n--\nnosuch\nMANWIDTH=80\nMAN_KEEP_FORMATTING=1\n",
         "",
         "No manual entry for nosuch in section 5."},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.page.Name);
        TManPageText text = FormatManPage(r.page, r.width);
        EXPECT_EQ(man.Log(), r.log);
        EXPECT_EQ(text.Title, r.title);
        EXPECT_EQ(text.Problem, r.problem);
        EXPECT_EQ(text.Fd >= 0, *r.problem == 0);
        if (text.Fd < 0) continue;
        char head[64] = {};
        EXPECT_GT(read(text.Fd, head, sizeof head - 1), 0);
        EXPECT_NE(std::string(head).find("Fake Manual"), std::string::npos);
        close(text.Fd);
    }
}

TEST(ManPage, AsksManWhetherItHasAPage) {
    TTempDir dir;
    TFakeMan man(dir);
    EXPECT_EQ(ManPageProblem({"ls", ""}), "");
    EXPECT_EQ(man.Log(), "-w\n--\nls\nMANWIDTH=\nMAN_KEEP_FORMATTING=\n");
    EXPECT_EQ(ManPageProblem({"nosuch", "3"}), "No manual entry for nosuch in section 3.");
    EXPECT_EQ(man.Log(), "-w\n-s\n3\n--\nnosuch\nMANWIDTH=\nMAN_KEEP_FORMATTING=\n");
}

TEST(ManPage, WithoutManTheMessageSaysSo) {
    TTempDir dir;
    const char* old = getenv("PATH");
    const std::string kept = old ? old : "";
    setenv("PATH", dir.Path().c_str(), 1);
    TManPageText text = FormatManPage({"ls", ""}, 80);
    const std::string asked = ManPageProblem({"ls", ""});
    setenv("PATH", kept.c_str(), 1);
    EXPECT_EQ(asked, "Manual pages cannot be shown: the program man is not installed.");
    EXPECT_EQ(text.Fd, -1);
    EXPECT_EQ(text.Problem, "Manual pages cannot be shown: the program man is not installed.");
}

// The machine's own man, where there is one with the page.
TEST(ManPage, FormatsARealPage) {
    if (FindProgram("man").empty()) GTEST_SKIP() << "man is not installed";
    TManPageText text = FormatManPage({"ls", ""}, 60);
    if (text.Fd < 0) GTEST_SKIP() << "no page for ls: " << text.Problem;
    EXPECT_EQ(text.Title, "ls(1)");
    std::string bytes(4096, '\0');
    const ssize_t got = read(text.Fd, bytes.data(), bytes.size());
    close(text.Fd);
    ASSERT_GT(got, 0);
    bytes.resize(static_cast<std::size_t>(got));
    EXPECT_NE(bytes.find("N\bNA\bAM\bME\bE"), std::string::npos) << "no overstrike";
    for (std::size_t from = 0, to; from < bytes.size(); from = to + 1) {
        to = bytes.find('\n', from);
        if (to == std::string::npos) break;
        std::size_t columns = 0;
        for (std::size_t i = from; i < to; ++i) {
            const auto c = static_cast<unsigned char>(bytes[i]);
            if (c == '\b')
                --columns;
            else if ((c & 0xC0) != 0x80)
                ++columns;
        }
        EXPECT_LE(columns, 60u) << bytes.substr(from, to - from);
    }
}

// A book of pages: each chapter's references are links to the pages they name, but for the page itself; a
// page followed is added as a chapter, found again by its name, and a missing one adds nothing.
TEST(ManPage, BookOfPagesLinksAndGrows) {
    TTempDir dir;
    TFakeMan man(dir);
    auto never = [] { return false; };
    auto noProgress = [](const TChapter&, int, int) {};
    TLoadError why;
    std::string problem;
    TLooseOptions options;
    options.ScreenWidth = 70;
    std::unique_ptr<TBook> book = InitManBook({"ls", ""}, dir.Path(), &why, &problem, noProgress, never, options);
    ASSERT_NE(book, nullptr) << problem;
    auto readWhole = [&](int index) {
        PChapter page = book->Chapter(index);
        for (int i = 0; i < 5000 && page->Growing(); ++i) {
            page->Grow();
            ::usleep(1000);
        }
        ASSERT_FALSE(page->Growing());
    };
    readWhole(1);
    PChapter ls = book->Chapter(1);
    EXPECT_EQ(ls->Name, "ls(1)");
    EXPECT_EQ(ls->Line(6), "       ls(1), printf(3), nosuchpage(7)");
    ASSERT_NE(ls->Links, nullptr);
    std::vector<TTextLink> links;
    for (std::int32_t line = 0; line < ls->Lines->Count; ++line) ls->Links->LinksOf(*ls, line, links);
    ASSERT_EQ(links.size(), 2u);  // ls(1), and the header's LS(1), are the page itself
    EXPECT_EQ(links[0].Target, (TLinkTarget{"man:printf(3)", "", 0}));
    EXPECT_EQ(links[0].Line, 6);
    EXPECT_EQ(links[0].Start, 14);
    EXPECT_EQ(links[0].Length, 9);
    EXPECT_EQ(links[1].Target, (TLinkTarget{"man:nosuchpage(7)", "", 0}));

    EXPECT_EQ(book->WrapWidth(), 80);  // a page narrower than the print width prints as it is

    options.ScreenWidth = 100;  // the window grew: the book prints as wide as its widest page
    EXPECT_EQ(AddManPage(*book, {"printf", "3"}, &why, &problem, never, options), 2);
    EXPECT_EQ(man.Log(), "-s\n3\n--\nprintf\nMANWIDTH=100\nMAN_KEEP_FORMATTING=1\n");
    EXPECT_EQ(book->WrapWidth(), 100);
    readWhole(2);
    EXPECT_EQ(book->Chapter(2)->Name, "printf(3)");
    EXPECT_NE(book->Chapter(2)->Links, nullptr);
    EXPECT_EQ(ManPageChapter(*book, {"printf", "3"}), 2);
    EXPECT_EQ(ManPageChapter(*book, {"PRINTF", ""}), 2);  // any section, any case
    EXPECT_EQ(ManPageChapter(*book, {"printf", "1"}), 0);
    EXPECT_EQ(ManPageChapter(*book, {"ls", "1"}), 1);
    EXPECT_EQ(ManPageChapter(*book, {"l", ""}), 0);

    EXPECT_EQ(AddManPage(*book, {"nosuchpage", "7"}, &why, &problem, never, options), 0);
    EXPECT_EQ(problem, "No manual entry for nosuchpage in section 7.");
    EXPECT_EQ(book->Count(), 3);
}

// A page man hands on through a pipe is titled with the name man gives in MAN_PN; anything else there is
// no page name and leaves the pipe's own title.
TEST(ManPageTitle, StandardInputTakesThePageNameManGives) {
    const struct {
        const char* value;  // nullptr: not set
        const char* title;
    } rows[] = {
        {nullptr, "standard input"},
        {"ls(1)", "ls(1)"},
        {"systemd.unit(5)", "systemd.unit(5)"},
        {"", "standard input"},
        {"ls", "standard input"},
        {"(1)", "standard input"},
        {"a b(1)", "standard input"},
        {"\x1b]0;x(1)", "standard input"},
    };
    const char* before = std::getenv("MAN_PN");
    const std::string saved = before ? before : "";
    for (const auto& row : rows) {
        SCOPED_TRACE(row.value ? row.value : "(unset)");
        if (row.value)
            setenv("MAN_PN", row.value, 1);
        else
            unsetenv("MAN_PN");
        EXPECT_EQ(StandardInputTitle(), row.title);
    }
    if (before)
        setenv("MAN_PN", saved.c_str(), 1);
    else
        unsetenv("MAN_PN");
}

}  // namespace
}  // namespace lecterna
