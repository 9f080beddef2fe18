#include "app/help/help_keys.h"

#include <algorithm>

namespace lecterna {

namespace {

using enum THelpTopic;

// Rows of each topic stay together; within a topic they are shown as listed.
constexpr THelpKey kHelpKeys[] = {
    {Commands, "F1", "Shows the keys of the view in front."},
    {Commands, "Shift+F1", "Opens the user guide."},
    {Commands, "F3", "Opens a book, or any text file (All files)."},
    {Commands, "Alt+M", "Opens a manual page by its name, such as ls or printf(3)."},
    {Commands, "Ctrl+F3", "Closes the book."},
    {Commands, "Alt+S", "Searches the book for a text."},
    {Commands, "Alt+N", "Goes on to the next match."},
    {Commands, "Alt+B", "Goes back to the previous match."},
    {Commands, "Alt+F7", "Lists every match in the whole book."},
    {Commands, "Ctrl+G", "Goes to a line, a page (p12) or a percentage (50%)."},
    {Commands, "Alt+PgDn", "Opens the next chapter of the index."},
    {Commands, "Alt+PgUp", "Opens the previous chapter of the index."},
    {Commands, "Alt+Left", "Goes back to where you were before a jump."},
    {Commands, "Alt+Right", "Goes forward again."},
    {Commands, "Ctrl+P", "Shows or hides where the printed pages end."},
    {Commands, "Alt+P", "Prints the chapter in front."},
    {Commands, "Alt+V", "Shows the chapter in front as it prints, page by page."},
    {Commands, "F5", "Zooms the window in front."},
    {Commands, "Ctrl+F5", "Moves or sizes the window in front."},
    {Commands, "F6, Shift+F6", "Goes to the next or the previous window."},
    {Commands, "Alt+F3", "Closes the window in front."},
    {Commands, "F10", "Opens the menus."},
    {Commands, "Alt+letter", "Opens the menu of that letter."},
    {Commands, "Ctrl+Z", "Suspends the program to the shell; fg brings it back."},
    {Commands, "Alt+X", "Leaves the program."},

    {Menus, "Left, Right", "Goes to the next menu."},
    {Menus, "Up, Down", "Goes to the next item."},
    {Menus, "Enter", "Chooses the item."},
    {Menus, "letter", "Chooses the item with that highlighted letter."},
    {Menus, "Esc", "Closes the menu."},
    {Menus, "F10", "Leaves the menus."},

    {ChapterWindow, "Up, Down", "Scrolls by a line."},
    {ChapterWindow, "PgUp, PgDn", "Scrolls by a window."},
    {ChapterWindow, "Space, Shift+Space", "Pages down and up (Shift+Space: not on every terminal)."},
    {ChapterWindow, "Ctrl+PgUp", "Goes to the first line."},
    {ChapterWindow, "Ctrl+PgDn", "Goes to the last line."},
    {ChapterWindow, "Left, Right", "Scrolls sideways over lines wider than the window."},
    {ChapterWindow, "Home, End", "Goes to the first or the last line."},
    {ChapterWindow, "Esc", "Takes away the marks of a search."},
    {ChapterWindow, "Mouse wheel", "Scrolls the window under the mouse."},
    {ChapterWindow, "Tab, Shift+Tab", "Goes to the next or the previous link (a manual's)."},
    {ChapterWindow, "Enter, click", "Follows the link; Alt+Left comes back."},
    {ChapterWindow, "n, p, u", "In a manual: the next, the previous or the upper node."},
    {ChapterWindow, "t, l", "In a manual: the Top node, or the node last visited."},
    {ChapterWindow, "], [", "In a manual: the next or the previous node in order."},
    {ChapterWindow, "i", "In a manual: lists the index entries that hold a text."},
    {ChapterWindow, "d", "In a manual: the directory of every manual."},
    {ChapterWindow, "f, b", "Pages down and up."},
    {ChapterWindow, "j, k", "Scrolls down and up by a line."},
    {ChapterWindow, "d, u", "Scrolls down and up by half a window."},
    {ChapterWindow, "g or <, G or >", "Goes to the first or the last line."},
    {ChapterWindow, "/, ?", "Asks for a pattern; the window follows it as you type, Esc goes back."},
    {ChapterWindow, "n, N", "Searches again the same way or the other way."},
    {ChapterWindow, "m letter", "Marks the top line with the letter."},
    {ChapterWindow, "' letter", "Goes to the line marked with the letter ('' goes back)."},
    {ChapterWindow, "=", "Tells the lines in view and how far you have read."},
    {ChapterWindow, "F", "Follows the end of a text that grows; any key stops."},
    {ChapterWindow, "h", "Shows these keys."},
    {ChapterWindow, "q", "Closes the text; leaves the program if it was started on one."},

    {Dialog, "Tab, Shift+Tab", "Goes to the next or the previous control."},
    {Dialog, "Alt+letter", "Goes to the control with that highlighted letter."},
    {Dialog, "Down", "In a text field: shows the texts used before."},
    {Dialog, "Space", "Ticks a box or presses a button."},
    {Dialog, "Enter", "Presses the default button."},
    {Dialog, "Esc", "Closes the dialog without a change."},
};

// Keys this wide or less share their line with the text.
constexpr std::size_t kKeysColumn = 20;

void AddTopic(std::vector<std::string>& lines, THelpTopic topic) {
    if (!lines.empty()) lines.emplace_back();
    lines.emplace_back(HelpTopicHeading(topic));
    lines.emplace_back();
    for (const THelpKey& row : kHelpKeys) {
        if (row.Topic != topic) continue;
        std::string line = "  " + std::string(row.Keys);
        line.resize(std::max(line.size() + 1, kKeysColumn + 2), ' ');
        lines.push_back(line + std::string(row.Does));
    }
}

}  // namespace

std::span<const THelpKey> HelpKeys() { return kHelpKeys; }

std::string_view HelpTopicHeading(THelpTopic topic) {
    switch (topic) {
        case Menus: return "In the menus";
        case ChapterWindow: return "In a chapter window";
        case Dialog: return "In a dialog";
        case Commands: break;
    }
    return "Commands";
}

std::vector<std::string> HelpLines(THelpTopic topic) {
    std::vector<std::string> lines;
    AddTopic(lines, topic);
    if (topic != Commands) AddTopic(lines, Commands);
    return lines;
}

}  // namespace lecterna
