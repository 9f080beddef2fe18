#pragma once
// The keys the F1 help window lists: one table of rows, each naming the view it belongs to, the keys and
// what they do. A new command adds its row to the table in help_keys.cpp (the topic kCommands for a key
// that works everywhere outside dialogs), and the help shows it from then on.
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace lecterna {

// The view a help row belongs to.
enum class THelpTopic { Commands, Menus, ChapterWindow, Dialog };

struct THelpKey {
    THelpTopic Topic;
    std::string_view Keys;  // as the menus write them: "Ctrl+F3", "Alt+Left"
    std::string_view Does;  // a short sentence ending with a full stop
};

// Every row, in the order shown.
std::span<const THelpKey> HelpKeys();

// The heading of a topic's part of the help ("In a chapter window").
std::string_view HelpTopicHeading(THelpTopic topic);

// The help text for the view in front: the rows of topic under its heading, then (unless topic is
// Commands) the commands that work everywhere. Each row is the keys in a column of their own and what
// they do; a heading line is followed by a line of its own; parts are parted by an empty line.
std::vector<std::string> HelpLines(THelpTopic topic);

}  // namespace lecterna
