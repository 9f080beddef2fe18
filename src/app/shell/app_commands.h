#pragma once
// The application's own command numbers. The framework's commands (cmQuit, cmClose, cmCloseAll, cmOpen,
// cmDosShell, cmOK, ...) keep their framework numbers and come from tui/commands.h.
#include <cstdint>

namespace lecterna {

inline constexpr std::uint16_t cmCloseBook = 100;
inline constexpr std::uint16_t cmPrint = 101;
inline constexpr std::uint16_t cmPrintRange = 102;
inline constexpr std::uint16_t cmPrintAll = 103;
inline constexpr std::uint16_t cmSearch = 104;
inline constexpr std::uint16_t cmSearchNext = 105;
inline constexpr std::uint16_t cmPrinterSetup = 106;

// Finding and moving about in the book.
inline constexpr std::uint16_t cmSearchPrevious = 120;
inline constexpr std::uint16_t cmFindAll = 121;
inline constexpr std::uint16_t cmGoTo = 122;
inline constexpr std::uint16_t cmNextChapter = 123;
inline constexpr std::uint16_t cmPrevChapter = 124;
inline constexpr std::uint16_t cmBack = 125;
inline constexpr std::uint16_t cmForward = 126;
// Sent by the Find all list for the hit chosen (InfoPtr: its TMatchHit).
inline constexpr std::uint16_t cmOpenMatch = 127;

// Chapter commands: the chapter at book item index i has cmChapterBase + i up to cmChapterMax (the first
// 100 chapters); later chapters have cmFarChapterBase + i, above every other command, so that every
// chapter a book can hold has one.
inline constexpr std::uint16_t cmChapterBase = 1100;
inline constexpr std::uint16_t cmChapterMax = 1200;
inline constexpr std::uint16_t cmFarChapterBase = 40000;
inline constexpr int kNearChapters = cmChapterMax - cmChapterBase;

// The command of the chapter at book item index (1 and up).
constexpr std::uint16_t ChapterCommand(int index) {
    return static_cast<std::uint16_t>(index <= kNearChapters ? cmChapterBase + index : cmFarChapterBase + index);
}
// The book item index a chapter command names, or -1 for a command that is none.
constexpr int ChapterOfCommand(std::uint16_t command) {
    if (command >= cmChapterBase && command <= cmChapterMax) return command - cmChapterBase;
    if (command > cmFarChapterBase + kNearChapters) return command - cmFarChapterBase;
    return -1;
}

inline constexpr std::uint16_t cmAbout = 1301;

// Help > User guide (F1 and Help > Keys use the framework's cmHelp).
inline constexpr std::uint16_t cmUserGuide = 140;
// Window > Page breaks: the rules where printed pages end, on or off.
inline constexpr std::uint16_t cmPageBreaks = 141;
// File > Print preview.
inline constexpr std::uint16_t cmPrintPreview = 142;

// File > Open manual page.
inline constexpr std::uint16_t cmOpenManPage = 143;
// The Manual menu (app/manuals/): the node the header names, the manual's Top, the last node visited,
// the next and previous node in the manual's order, the index, the directory of manuals.
inline constexpr std::uint16_t cmNextNode = 160;
inline constexpr std::uint16_t cmPrevNode = 161;
inline constexpr std::uint16_t cmUpNode = 162;
inline constexpr std::uint16_t cmTopNode = 163;
inline constexpr std::uint16_t cmLastNode = 164;
inline constexpr std::uint16_t cmNodeForward = 165;
inline constexpr std::uint16_t cmNodeBackward = 166;
inline constexpr std::uint16_t cmIndexLookup = 167;
inline constexpr std::uint16_t cmManualDirectory = 168;
// Sent by the index list for the entry chosen (InfoPtr: its TMatchHit).
inline constexpr std::uint16_t cmOpenIndexEntry = 169;

// Help context of the File submenu.
inline constexpr std::uint16_t hcFileMenu = 1000;

}  // namespace lecterna
