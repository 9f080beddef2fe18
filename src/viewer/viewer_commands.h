#pragma once
// Commands a chapter viewer sends for keys whose work lies outside its window (the application carries
// them out): the keys of a pager (viewer/chapter_viewer.h lists them), and following a link.
#include "tui/commands.h"

namespace lecterna {

inline constexpr TCommand cmCloseText = 150;  // q: close the text, or leave when started on one
inline constexpr TCommand cmFindForward = 151;  // /: ask for a text, search forward from the top line
inline constexpr TCommand cmFindBackward = 152;  // ?: the same backward
inline constexpr TCommand cmFindAgain = 153;  // n: the last search again, in its direction
inline constexpr TCommand cmFindAgainReverse = 154;  // N: the same the other way
inline constexpr TCommand cmWhereAmI = 155;  // =: the text, its lines shown and the share read
// Enter on a link, or a click: go to the viewer's FollowedLink (InfoPtr is the viewer).
inline constexpr TCommand cmFollowLink = 156;
// A plain key the chapter's links take (TLinkFinder::TakesKey): InfoInt the key, InfoPtr the viewer.
inline constexpr TCommand cmLinkKey = 157;
// F, and its menu item: the front chapter viewer follows the end of its text as it grows (the viewer takes it).
inline constexpr TCommand cmFollow = 158;

}  // namespace lecterna
