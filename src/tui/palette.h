#pragma once
// Colours. A view's palette is a string of bytes: entry i (1-based) maps the view's colour i to entry i of
// its owner's palette, and so on up to the application, whose palette holds the attribute bytes. A view
// without a palette (an empty one) passes its colour numbers through unchanged. A colour that leaves a
// palette's range, or maps to 0, shows in the error attribute.
//
// The application palette is laid out here, once; the layouts of window and dialog palettes below say what
// each of their entries means, so that every control can map its colours into them.
#include <cstdint>
#include <string_view>

namespace lecterna {

using TPalette = std::string_view;

inline constexpr std::uint8_t kErrorAttr = 0xCF;
// What a shadow leaves of the cells it falls on: their characters, in this attribute.
inline constexpr std::uint8_t kShadowAttr = 0x08;

// Application palette entries.
inline constexpr int apBackground = 1;  // the desktop pattern
inline constexpr int apMenu = 2;  // 6 entries, see the menu layout
inline constexpr int apBlueWindow = 8;  // 8 entries each, see the window layout
inline constexpr int apCyanWindow = 16;
inline constexpr int apGrayWindow = 24;
inline constexpr int apDialog = 32;  // 32 entries, see the dialog layout
inline constexpr int apSearchHit = 64;  // the found text in a chapter window, of every window kind
inline constexpr int apSearchMark = 65;  // the other places the search text stands
inline constexpr int apLink = 66;  // a link in a chapter window's text
inline constexpr int apLinkSelected = 67;  // the link Enter follows
inline constexpr int apSize = 67;

// Menu layout (menu bar, menu boxes and the status line map their colours 1..6 to these).
inline constexpr int mcNormal = 1;
inline constexpr int mcNormalShortcut = 2;
inline constexpr int mcDisabled = 3;
inline constexpr int mcSelected = 4;
inline constexpr int mcSelectedShortcut = 5;
inline constexpr int mcSelectedDisabled = 6;

// Window layout: the entries of a window's palette (blue, cyan and gray alike) and the first eight of a
// dialog's.
inline constexpr int wcFramePassive = 1;
inline constexpr int wcFrameActive = 2;
inline constexpr int wcFrameIcons = 3;
inline constexpr int wcScrollBarPage = 4;
inline constexpr int wcScrollBarControls = 5;
inline constexpr int wcScrollerNormal = 6;
inline constexpr int wcScrollerSelected = 7;
inline constexpr int wcSpare = 8;
// Window palettes only (a dialog's entries 9 on are its controls): the search marks of a chapter viewer.
inline constexpr int wcSearchHit = 9;
inline constexpr int wcSearchMark = 10;
// And its links.
inline constexpr int wcLink = 11;
inline constexpr int wcLinkSelected = 12;
inline constexpr int wcSize = 12;

// Dialog layout: entries 1..8 as the window layout, then the controls.
inline constexpr int dcStaticText = 9;
inline constexpr int dcLabelNormal = 10;
inline constexpr int dcLabelSelected = 11;
inline constexpr int dcLabelShortcut = 12;
inline constexpr int dcButtonNormal = 13;
inline constexpr int dcButtonDefault = 14;
inline constexpr int dcButtonSelected = 15;
inline constexpr int dcButtonDisabled = 16;
inline constexpr int dcButtonShortcut = 17;
inline constexpr int dcButtonShadow = 18;
inline constexpr int dcClusterNormal = 19;
inline constexpr int dcClusterSelected = 20;
inline constexpr int dcClusterShortcut = 21;
inline constexpr int dcClusterDisabled = 22;
inline constexpr int dcInputNormal = 23;
inline constexpr int dcInputSelected = 24;
inline constexpr int dcInputArrows = 25;
inline constexpr int dcHistoryArrow = 26;
inline constexpr int dcHistorySides = 27;
inline constexpr int dcListNormal = 28;
inline constexpr int dcListFocused = 29;
inline constexpr int dcListSelected = 30;
inline constexpr int dcListDivider = 31;
inline constexpr int dcInfoPane = 32;
inline constexpr int dcSize = 32;

// The application palettes: colour, and black and white for monochrome terminals.
TPalette AppColorPalette();
TPalette AppMonoPalette();

// The palettes of windows (wpBlueWindow ...) and of dialogs, mapping into the application palette.
TPalette BlueWindowPalette();
TPalette CyanWindowPalette();
TPalette GrayWindowPalette();
TPalette DialogPalette();

}  // namespace lecterna
