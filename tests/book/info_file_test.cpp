#include "book/info_file.h"

#include <gtest/gtest.h>

#include <map>
#include <string>

namespace lecterna {
namespace {

// A small manual: a preamble, two nodes (one after a form feed), a tag table and local variables.
const std::string kWhole =
    "This is t.info, produced by hand.\n\n"
    "\x1f\nFile: t.info,  Node: Top,  Next: Second Node,  Up: (dir)\n\nTop text.\n\n"
    "\x1f\f\nFile: t.info,  Node: Second Node,  Prev: Top,  Up: Top\n\nSecond text.\n"
    "\x1f\nTag Table:\nNode: Top\x7f"
    "35\nNode: Second Node\x7f"
    "99\n\x1f\nEnd Tag Table\n"
    "\x1f\nLocal Variables:\ncoding: utf-8\nEnd:\n";

std::vector<std::string> Names(const TInfoManual& manual) {
    std::vector<std::string> names;
    for (const TInfoNode& node : manual.Nodes) names.push_back(node.Name);
    return names;
}

const auto NoParts = [](const std::string&, std::string&) { return false; };

TEST(InfoFile, NodesInFileOrderTitledByName) {
    TInfoManual manual = ReadInfoManual(kWhole, NoParts);
    EXPECT_EQ(Names(manual), (std::vector<std::string>{"Top", "Second Node"}));
    EXPECT_TRUE(manual.Problems.empty());
    ASSERT_EQ(manual.Nodes.size(), 2u);
    // The header line is left out; the text runs to the next separator.
    EXPECT_EQ(InfoNodeText(manual, manual.Nodes[0]), "\nTop text.\n\n");
    EXPECT_EQ(InfoNodeText(manual, manual.Nodes[1]), "\nSecond text.\n");
}

TEST(InfoFile, HeaderAndSeparatorForms) {
    struct TCase {
        const char* name;
        std::string bytes;
        std::vector<std::string> nodes;
    };
    const TCase cases[] = {
        {"no separator", "Just text.\n", {}},
        {"separator at the start", "\x1f\nFile: a,  Node: A\nx\n", {"A"}},
        {"CR LF line ends", "\x1f\r\nFile: a,  Node: A,  Next: B\r\nx\r\n", {"A"}},
        {"0x1F without a newline is text", "\x1f\nFile: a,  Node: A\nx\x1fy\n", {"A"}},
        {"a tab ends the name", "\x1f\nFile: a,\tNode: A b\tNext: C\n", {"A b"}},
        {"a header without a node", "\x1f\nSomething else\n\x1f\nFile: a,  Node: B\n", {"B"}},
        {"a header at the end of the bytes", "\x1f\nFile: a,  Node: Last", {"Last"}},
        {"an empty node name", "\x1f\nFile: a,  Node: ,  Next: X\n", {}},
        {"a separator as the last byte", "\x1f\nFile: a,  Node: A\n\x1f", {"A"}},
    };
    for (const TCase& row : cases) {
        SCOPED_TRACE(row.name);
        TInfoFile file = ParseInfoFile(row.bytes);
        std::vector<std::string> names;
        for (const TInfoNode& node : file.Nodes) {
            names.push_back(node.Name);
            EXPECT_LE(node.Begin, node.End);
            EXPECT_LE(node.End, row.bytes.size());
        }
        EXPECT_EQ(names, row.nodes);
    }
}

// A split manual: the main file holds the indirect and tag tables, each part its nodes.
const std::string kSplitMain =
    "This is s.info.\n\x1f\nIndirect:\ns.info-1: 100\ns.info-2: 200\n"
    "\x1f\nTag Table:\n(Indirect)\nNode: Top\x7f"
    "100\nNode: Two\x7f"
    "150\nNode: Three\x7f"
    "200\n"
    "\x1f\nEnd Tag Table\n";
const std::map<std::string, std::string> kSplitParts = {
    {"s.info-1",
     "This is s.info.\n\x1f\nFile: s.info,  Node: Top,  Next: Two\n\nOne.\n\x1f\nFile: s.info,  Node: Two\n\nTwo.\n"},
    {"s.info-2", "This is s.info.\n\x1f\nFile: s.info,  Node: Three\n\nThree.\n"},
};

TEST(InfoFile, SplitManualReadThroughItsIndirectTable) {
    std::vector<std::string> asked;
    auto read = [&](const std::string& name, std::string& bytes) {
        asked.push_back(name);
        auto it = kSplitParts.find(name);
        if (it == kSplitParts.end()) return false;
        bytes = it->second;
        return true;
    };
    TInfoManual manual = ReadInfoManual(kSplitMain, read);
    EXPECT_EQ(asked, (std::vector<std::string>{"s.info-1", "s.info-2"}));
    EXPECT_EQ(Names(manual), (std::vector<std::string>{"Top", "Two", "Three"}));
    EXPECT_TRUE(manual.Problems.empty());
    ASSERT_EQ(manual.Nodes.size(), 3u);
    EXPECT_EQ(manual.Nodes[2].Part, 2u);
    EXPECT_EQ(InfoNodeText(manual, manual.Nodes[2]), "\nThree.\n");
}

TEST(InfoFile, MissingPartIsToldAndTheRestStays) {
    auto read = [&](const std::string& name, std::string& bytes) {
        if (name != "s.info-2") return false;
        bytes = kSplitParts.at(name);
        return true;
    };
    TInfoManual manual = ReadInfoManual(kSplitMain, read);
    EXPECT_EQ(Names(manual), (std::vector<std::string>{"Three"}));
    ASSERT_EQ(manual.Problems.size(), 1u);
    EXPECT_EQ(manual.Problems[0], "Part s.info-1 of the manual cannot be read; its nodes are missing.");
    EXPECT_EQ(InfoNodeText(manual, manual.Nodes[0]), "\nThree.\n");
}

TEST(InfoFile, DamagedTagTableIsToldAndNodesStay) {
    const std::string nodes = "\x1f\nFile: d,  Node: A\n\na\n\x1f\nFile: d,  Node: B\n\nb\n";
    struct TCase {
        const char* name;
        std::string table;
        bool damaged;
    };
    const TCase cases[] = {
        {"sound",
         "\x1f\nTag Table:\nNode: A\x7f"
         "0\nNode: B\x7f"
         "20\n\x1f\nEnd Tag Table\n",
         false},
        {"a line of noise",
         "\x1f\nTag Table:\nNode: A\x7f"
         "0\n#$%garbage\n\x1f\nEnd Tag Table\n",
         true},
        {"an offset not a number", "\x1f\nTag Table:\nNode: A\x7fxyz\n\x1f\nEnd Tag Table\n", true},
        {"no end",
         "\x1f\nTag Table:\nNode: A\x7f"
         "0\n",
         true},
        {"a node no separator begins",
         "\x1f\nTag Table:\nNode: Q\x7f"
         "0\n\x1f\nEnd Tag Table\n",
         true},
        {"cut inside an entry",
         "\x1f\nTag Table:\nNode: A\x7f"
         "0\nNode: B",
         true},
    };
    for (const TCase& row : cases) {
        SCOPED_TRACE(row.name);
        TInfoManual manual = ReadInfoManual(nodes + row.table, NoParts);
        EXPECT_EQ(Names(manual), (std::vector<std::string>{"A", "B"}));
        const bool told = !manual.Problems.empty() && manual.Problems[0] == kInfoTagTableDamaged;
        EXPECT_EQ(told, row.damaged);
        EXPECT_EQ(manual.Problems.size(), row.damaged ? 1u : 0u);
    }
}

TEST(InfoFile, NoNodeIsTold) {
    TInfoManual manual = ReadInfoManual("Not a manual at all.\n", NoParts);
    EXPECT_TRUE(manual.Nodes.empty());
    EXPECT_EQ(manual.Problems, (std::vector<std::string>{"The manual holds no node."}));
}

}  // namespace
}  // namespace lecterna
