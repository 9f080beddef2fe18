// The links of an Info manual's lines: each form of menu entry and cross reference, in this manual and
// another, going on in the next line, index entries with their lines, and the node header's fields.
#include "book/info_links.h"

#include <gtest/gtest.h>

namespace lecterna {
namespace {

struct TLinkCase {
    const char* name;
    std::string before, line, after;
    // The links expected: their text in the line, and where they lead.
    struct TWant {
        std::string text;
        std::string book;
        std::string chapter;
        std::int32_t line = 0;
    };
    std::vector<TWant> want;
};

TEST(InfoLinks, EachFormLeadsToItsNode) {
    const TLinkCase cases[] = {
        {"menu name", "", "* Name::       What it is.", "", {{"Name", "", "Name"}}},
        {"menu label", "", "* Label: The Node.   What it is.", "", {{"Label", "", "The Node"}}},
        {"menu other manual", "", "* Label: (other)Far Node.  It.", "", {{"Label", "info:other", "Far Node"}}},
        {"menu whole manual", "", "* grep: (grep).            Print lines.", "", {{"grep", "info:grep", ""}}},
        {"menu own manual by name", "", "* Back: (t)Top.", "", {{"Back", "", "Top"}}},
        {"menu node in next line", "", "* A long label:", "     The Node.", {{"A long label", "", "The Node"}}},
        {"menu line", "", "* Menu:", "", {}},
        {"note name", "", "See *note Name:: for more.", "", {{"*note Name::", "", "Name"}}},
        {"Note label", "", "*Note Label: Some Node. And on.", "", {{"*Note Label: Some Node", "", "Some Node"}}},
        {"note in brackets",
         "",
         "is used (*note Other Options::).",
         "",
         {{"*note Other Options::", "", "Other Options"}}},
        {"note other manual", "", "*note (find)Top:: is", "", {{"*note (find)Top::", "info:find", "Top"}}},
        {"note label other manual",
         "",
         "*note ls: (coreutils)ls invocation, and",
         "",
         {{"*note ls: (coreutils)ls invocation", "info:coreutils", "ls invocation"}}},
        {"two notes", "", "*note A:: and *note B::.", "", {{"*note A::", "", "A"}, {"*note B::", "", "B"}}},
        {"note begun here",
         "",
         "more in *Note",
         "     Environment Variables::.",
         {{"*Note", "", "Environment Variables"}}},
        {"note label begun here", "", "see *note the", "label: Node Name.", {{"*note the", "", "Node Name"}}},
        {"note ended here",
         "more in *Note",
         "     Environment Variables::.  Then",
         "",
         {{"Environment Variables::", "", "Environment Variables"}}},
        {"note ended here, name split",
         "see *note Character",
         "Encoding::.",
         "",
         {{"Encoding::", "", "Character Encoding"}}},
        {"no note", "", "a notebook, *notes and *note", "", {}},
        {"index entry",
         "",
         "* --after-context:                       Context Line Control.",
         "                                                              (line  15)",
         {{"--after-context", "", "Context Line Control", 12}}},
        {"index entry on one line",
         "",
         "* --:          Other Options.       (line   7)",
         "",
         {{"--", "", "Other Options", 4}}},
    };
    for (const TLinkCase& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<TTextLink> links;
        FindInfoLinks(c.before, c.line, c.after, "t", 7, links);
        ASSERT_EQ(links.size(), c.want.size());
        for (std::size_t i = 0; i < links.size(); ++i) {
            EXPECT_EQ(links[i].Line, 7);
            EXPECT_EQ(c.line.substr(links[i].Start, links[i].Length), c.want[i].text);
            EXPECT_EQ(links[i].Target.Book, c.want[i].book);
            EXPECT_EQ(links[i].Target.Chapter, c.want[i].chapter);
            EXPECT_EQ(links[i].Target.Line, c.want[i].line);
        }
    }
}

TEST(InfoLinks, HeaderFields) {
    const std::string header = "File: t.info,  Node: Two,  Next: (other)Far Node,  Prev: One,\tUp: Top";
    EXPECT_EQ(InfoHeaderField(header, "Next"), "(other)Far Node");
    EXPECT_EQ(InfoHeaderField(header, "Prev"), "One");
    EXPECT_EQ(InfoHeaderField(header, "Up"), "Top");
    EXPECT_EQ(InfoHeaderField("File: t.info,  Node: Top,  Up: (dir)", "Next"), "");
    EXPECT_EQ(InfoNodeTarget("(dir)", "t"), (TLinkTarget{"info:dir", "", 0}));
    EXPECT_EQ(InfoNodeTarget("  Two   Words ", "t"), (TLinkTarget{"", "Two Words", 0}));
}

}  // namespace
}  // namespace lecterna
