#pragma once
// The links of an Info manual's text: menu entries ("* Name::", "* Label: Node.") and cross references
// ("*note Name::", "*Note Label: Node.", either naming another manual as "(manual)Node"), found in one
// line, with the line before and after for a reference or entry that goes on there. The header fields of
// a node (Next, Prev, Up) name nodes the same way.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "book/text_links.h"

namespace lecterna {

// The book name of a manual as the command line takes it: "info:" and the manual's name.
inline constexpr std::string_view kInfoScheme = "info:";
inline bool IsInfoName(std::string_view name) { return name.starts_with(kInfoScheme); }

// Where a node name leads from manual self: "(other)Node" opens info:other (its first node when Node is
// empty), any other name a node of self ("" for the first). Runs of blanks count as one space.
TLinkTarget InfoNodeTarget(std::string_view spec, std::string_view self);

// The links of line, which lies between before and after (empty at a node's ends); each one's Line is
// line. self is the manual's own name.
void FindInfoLinks(std::string_view before, std::string_view line, std::string_view after, std::string_view self,
                   std::int32_t lineIndex, std::vector<TTextLink>& links);

// The field ("Next", "Prev", "Up") of a node header line; empty when it has none.
std::string InfoHeaderField(std::string_view header, std::string_view field);

}  // namespace lecterna
