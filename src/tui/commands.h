#pragma once
// The framework's command numbers, in one place. Commands are 16-bit; the application's own commands use
// numbers the framework leaves free (100 and up, except the ranges reserved below).
#include <cstdint>

namespace lecterna {

using TCommand = std::uint16_t;

// Standard commands.
inline constexpr TCommand cmValid = 0;
inline constexpr TCommand cmQuit = 1;
inline constexpr TCommand cmError = 2;
inline constexpr TCommand cmMenu = 3;
inline constexpr TCommand cmClose = 4;
inline constexpr TCommand cmZoom = 5;
inline constexpr TCommand cmResize = 6;
inline constexpr TCommand cmNext = 7;
inline constexpr TCommand cmPrev = 8;
inline constexpr TCommand cmHelp = 9;

// Dialog results.
inline constexpr TCommand cmOK = 10;
inline constexpr TCommand cmCancel = 11;
inline constexpr TCommand cmYes = 12;
inline constexpr TCommand cmNo = 13;
inline constexpr TCommand cmDefault = 14;

// Editing commands, for controls that take text.
inline constexpr TCommand cmCut = 20;
inline constexpr TCommand cmCopy = 21;
inline constexpr TCommand cmPaste = 22;
inline constexpr TCommand cmUndo = 23;
inline constexpr TCommand cmClear = 24;

// Desktop arrangement.
inline constexpr TCommand cmTile = 25;
inline constexpr TCommand cmCascade = 26;

// Application commands with fixed numbers.
inline constexpr TCommand cmNew = 30;
inline constexpr TCommand cmOpen = 31;
inline constexpr TCommand cmSave = 32;
inline constexpr TCommand cmSaveAs = 33;
inline constexpr TCommand cmSaveAll = 34;
inline constexpr TCommand cmChangeDir = 35;
inline constexpr TCommand cmDosShell = 36;
inline constexpr TCommand cmCloseAll = 37;
inline constexpr TCommand cmSuspend = 38;  // stop as a job of the shell until fg

// File dialog results and controls.
inline constexpr TCommand cmFileOpen = 800;
inline constexpr TCommand cmFileReplace = 801;
inline constexpr TCommand cmFileClear = 802;
inline constexpr TCommand cmFileInit = 803;
inline constexpr TCommand cmChangeDirDone = 804;
inline constexpr TCommand cmRevert = 805;
inline constexpr TCommand cmFileFocused = 806;  // broadcast: InfoPtr the focused entry
inline constexpr TCommand cmFileDoubleClicked = 807;  // broadcast: an entry was chosen
inline constexpr TCommand cmDirFocused = 808;  // broadcast: InfoPtr the focused folder of a tree

// Broadcasts (evBroadcast) the framework sends.
inline constexpr TCommand cmReceivedFocus = 50;  // InfoPtr: the view that got the focus
inline constexpr TCommand cmReleasedFocus = 51;  // InfoPtr: the view that lost it
inline constexpr TCommand cmCommandSetChanged = 52;  // the enabled set changed (sent from Idle)
inline constexpr TCommand cmScrollBarChanged = 53;  // InfoPtr: the scroll bar, InfoInt: its new value
inline constexpr TCommand cmScrollBarClicked = 54;  // InfoPtr: the scroll bar
inline constexpr TCommand cmSelectWindowNum = 55;  // InfoInt: the window number to select
inline constexpr TCommand cmListItemSelected = 56;  // InfoPtr: the list viewer
inline constexpr TCommand cmRecordHistory = 60;  // input lines store their text in their history
inline constexpr TCommand cmIdle = 61;  // sent to the status line from Idle
inline constexpr TCommand cmGrabDefault = 62;  // a button becomes the default one
inline constexpr TCommand cmReleaseDefault = 63;  // it gives that back
inline constexpr TCommand cmHistoryChosen = 64;  // InfoPtr: the input line a history entry was put in

}  // namespace lecterna
