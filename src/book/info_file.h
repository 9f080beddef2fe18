#pragma once
// The nodes of a GNU Info manual, found in its bytes in memory (no file is opened here): a node begins at a
// byte 0x1F, optionally followed by a form feed, then a newline; its first line is the node header
// ("File: x.info,  Node: Top,  Next: ...") and the rest, up to the next separator, its text. Blocks whose
// header names no node (the tag table, the indirect table, local variables) are not nodes; the text before
// the first separator is the manual's preamble.
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "objects/function_ref.h"

namespace lecterna {

// The message for a tag table that does not read as one: the nodes are still found by their separators.
inline constexpr std::string_view kInfoTagTableDamaged = "The tag table is damaged; nodes are read in file order.";

struct TInfoNode {
    std::string Name;  // from the header's "Node:" field, spaces trimmed
    std::size_t Part = 0;  // which bytes it lies in: 0 the main file, n the n-th part of a split manual
    std::size_t Begin = 0;  // its text, the header line left out: [Begin, End) of those bytes
    std::size_t End = 0;
};

// What one file of a manual holds.
struct TInfoFile {
    std::vector<TInfoNode> Nodes;  // in file order, Part 0
    std::vector<std::string> Parts;  // the indirect table's file names, in order; empty for a whole manual
    std::vector<std::string> Tagged;  // the node names of the tag table, in its order
    bool HasTagTable = false;
    bool TagTableDamaged = false;  // a line that is no tag entry, or no "End Tag Table"
};

// The nodes, indirect table and tag table of one file's bytes. Any bytes are read; none make it fail.
TInfoFile ParseInfoFile(std::string_view bytes);

// A whole manual: its nodes in order across its parts, the bytes each part holds, and what went wrong.
struct TInfoManual {
    std::vector<std::string> Bytes;  // [0] the main file, then each part in the indirect table's order
    std::vector<TInfoNode> Nodes;
    std::vector<std::string> Problems;  // messages for the user, each a sentence
};

// Reads a part of a split manual by the name its indirect table gives (relative to the main file): false
// when it cannot be read.
using TInfoPartReader = TFunctionRef<bool(const std::string& name, std::string& bytes)>;

// The manual whose main file holds bytes: a split manual's parts are read through readPart in the indirect
// table's order; a part that cannot be read is told in Problems and its nodes are missing, the rest stay.
TInfoManual ReadInfoManual(std::string bytes, TInfoPartReader readPart);

// The node's text as its bytes.
std::string_view InfoNodeText(const TInfoManual& manual, const TInfoNode& node);

}  // namespace lecterna
