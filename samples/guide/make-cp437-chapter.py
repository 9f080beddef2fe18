#!/usr/bin/env python3
"""Writes cp437.txt, the guide's chapter on characters, as code page 437 bytes with CR LF line ends.

The chapter's text is kept here in UTF-8, so it can be edited in any editor; every character is turned
into its single code page 437 byte when the file is written. Run it from any folder:

    python3 make-cp437-chapter.py

Every line must fit the guide's text width of 64 columns with one to spare, and must use only characters
that code page 437 has (bytes 32 to 126 and 128 to 255: no control bytes, which a printer would obey).
"""
import os
import sys

WIDTH = 64  # MarginRight 72 minus MarginLeft 8 in guide.bk


def character_table():
    """The 16 by 14 table of the bytes 32 to 255, one row per high digit."""
    rows = ["      0 1 2 3 4 5 6 7 8 9 A B C D E F",
            "    ┌────────────────────────────────"]
    for high in range(2, 16):
        cells = []
        for low in range(16):
            byte = high * 16 + low
            # 127 and 255 show no glyph worth printing; 32 is the space itself.
            cells.append(" " if byte in (32, 127, 255) else bytes([byte]).decode("cp437"))
        rows.append(("  %X_│ %s" % (high, " ".join(cells))).rstrip())
    return rows


TEXT_BEFORE_TABLE = """\
CHARACTERS AND CODE PAGE 437

Lecterna reads every byte of a chapter file as one character of code page 437, the character set of the first IBM PC and of DOS. This chapter is written in that code page: its file holds the bytes of the frames and letters below, one byte for each.

If the boxes below look right, with clean corners and straight lines, your terminal and Lecterna agree on the characters.

In a terminal that is not set to UTF-8, for instance under LANG=C, Lecterna draws simpler stand-ins: plus signs, dashes and bars for the lines.


DOUBLE LINES

Frames of double lines are made of six characters, and five more join lines inside a frame:

    ╔═══════════╦═══════════╗
    ║ corner    ║ byte  201 ║    ╔  201    ╗  187
    ╠═══════════╬═══════════╣    ╚  200    ╝  188
    ║ line      ║ byte  205 ║    ═  205    ║  186
    ╚═══════════╩═══════════╝    ╠  204    ╣  185
                                 ╦  203    ╩  202
                                 ╬  206


SINGLE LINES

The same set exists with single lines, and the two can be mixed where a double line meets a single one:

    ┌──────┬──────┐    ╒══════╤══════╕    ╓──────╥──────╖
    │      │      │    │      │      │    ║      ║      ║
    ├──────┼──────┤    ╞══════╪══════╡    ╟──────╫──────╢
    │      │      │    │      │      │    ║      ║      ║
    └──────┴──────┘    ╘══════╧══════╛    ╙──────╨──────╜


A TABLE IN A FRAME

Here is the summary of the keys you need most, as a table that a book might hold:

  ╔══════════════════╤══════════╤═════════════════════════╗
  ║ Command          │ Key      │ What it does            ║
  ╠══════════════════╪══════════╪═════════════════════════╣
  ║ Open             │ F3       │ open a book             ║
  ║ Close            │ Ctrl+F3  │ close the book          ║
  ║ Print            │ Alt+P    │ print the front chapter ║
  ║ Search           │ Alt+S    │ find a text             ║
  ║ Search Next      │ Alt+N    │ find it again           ║
  ║ Zoom             │ F5       │ enlarge the window      ║
  ║ Next             │ F6       │ the next window         ║
  ║ Close window     │ Alt+F3   │ close the front window  ║
  ║ Exit             │ Alt+X    │ leave Lecterna          ║
  ╚══════════════════╧══════════╧═════════════════════════╝


SHADES AND BLOCKS

Four shades fill areas, and half blocks draw bars and edges:

    ░░░░░░  ▒▒▒▒▒▒  ▓▓▓▓▓▓  ██████    light, medium, dark, full
    ▀▀▀▀▀▀  ▄▄▄▄▄▄  ▌▌▌▌▌▌  ▐▐▐▐▐▐    upper, lower, left, right

A bar chart made of blocks, the pages of each chapter:

    Preface      ██
    Chapter 1    ████████
    Chapter 2    █████████████
    Chapter 3    █████
    Reference    ██████████████████████████████
                 ▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀


THE SCREEN, DRAWN IN CODE PAGE 437

Lecterna draws its own screen with the same characters. Here is a small picture of it, with the menu bar at the top, a chapter window on the desktop's light shade, and the status line at the bottom:

    File  Index  Edit  Window  Help
   ░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░
   ░╔═[■]══════ Keys and menus ════════════════╗░░░░░░
   ░║KEYS AND MENUS                            ■░░░░░░
   ░║                                          ░░░░░░░
   ░║Everything Lecterna does can be reached   ░░░░░░░
   ░║from the menu bar at the top of the       ░░░░░░░
   ░║screen, and the commands you use most     ░░░░░░░
   ░╚══════════════════════════════════════════╝░░░░░░
   ░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░
    Exit  F3 Open  Alt+F3 Close  Ctrl+F3 Close Book

The real window has a zoom icon at the right end of its title bar and arrows at both ends of its scroll bar. They are left out of this picture, because they are characters below 32, which a printer would take as commands rather than print.


ACCENTED LETTERS

Code page 437 has the accented letters of the western European languages, and a few more:

    café, crème brûlée, déjà vu, façade, naïve, Noël
    garçon, résumé, à la carte, fiancée, élève
    Zürich, Köln, Bücher, Mädchen, Fräulein, über
    Ångström, smörgåsbord, Æsop, Åland
    señor, jalapeño, piñata, mañana, ¿qué?, ¡olé!

The capitals with accents are only these eight: Ç Ü É Ä Å Æ Ö Ñ. The other accented letters have no capital form, so a heading in capitals leaves their accents out.


ACCENTS AND THE SEARCH

The search treats only the letters a to z as the same in both cases. A search for cafe does not find café, because e and é are different characters, and a search for ZÜRICH does not find Zürich, because ü and Ü are different characters too.

But a search for rich finds Zürich, and one for caf finds café.

How you type a letter such as é in the "Search" dialog depends on your terminal. A search for the plain letters next to it always works.


SIGNS AND GREEK LETTERS

Money:        ¢  £  ¥  ₧  ƒ
Fractions:    ½  ¼
Marks:        «  »  ¿  ¡  ª  º  °  ·  ∙
Mathematics:  ±  ≥  ≤  ÷  ≈  ≡  ∞  √  ⁿ  ²  ∩  ⌠  ⌡  ¬  ⌐
Greek:        α  ß  Γ  π  Σ  σ  µ  τ  Φ  Θ  Ω  δ  φ  ε

A few signs in use: the area of a circle is π·r², the sum of all x is Σx, and the room was 21°C ± 2°. Code page 437 has no times sign, so a book writes a raised dot instead.


THE WHOLE CODE PAGE

The table shows the character of every byte from 32 to 255. Find the row of the first hexadecimal digit and the column of the second: the letter é, for instance, is in row 8 and column 2, byte 82 in hexadecimal, 130 in decimal.
"""

TEXT_AFTER_TABLE = """\

The bytes 32 to 126 are ASCII, and read the same in every character set. The bytes 128 to 255 are those of code page 437. Byte 127 and byte 255 show nothing useful and are left blank here.

The bytes 1 to 31 have pictures on the screen as well: a smiling face, the four card suits, notes, arrows and others. A printer takes them as commands, though, so a book should not use them, and this chapter does not show them.

Bytes 9, 10 and 13 are the tab and the two line ends, which never show as characters.


WRITING SUCH A CHAPTER

You need an editor that saves in code page 437, or a way to convert. The simplest way is to write in UTF-8, as usual, and convert the file:

    iconv -f UTF-8 -t CP437 chapter.txt > chapter-437.txt

This chapter is made that way, by a small script that holds its text in UTF-8 and writes every character as its code page 437 byte. To see this file as UTF-8 outside Lecterna, convert it back:

    iconv -f CP437 -t UTF-8 cp437.txt | less
"""


def chapter_lines():
    return TEXT_BEFORE_TABLE.split("\n") + character_table() + TEXT_AFTER_TABLE.split("\n")


def check(lines):
    """Short lines must fit the text width with one column to spare; paragraphs must stay under 255."""
    problems = []
    for number, line in enumerate(lines, 1):
        if any(ord(c) < 32 for c in line):
            problems.append("line %d holds a control character" % number)
        for c in line:
            try:
                c.encode("cp437")
            except UnicodeEncodeError:
                problems.append("line %d: %r is not in code page 437" % (number, c))
        looks_short = line.startswith(" ") or len(line) < WIDTH + 10
        if looks_short and len(line) >= WIDTH:
            problems.append("line %d is %d columns, the text is %d" % (number, len(line), WIDTH))
        if len(line) >= 255:
            problems.append("line %d is longer than 254 characters" % number)
    return problems


def main():
    lines = chapter_lines()
    while lines and lines[-1] == "":
        lines.pop()
    problems = check(lines)
    if problems:
        print("\n".join(problems), file=sys.stderr)
        return 1
    data = "\r\n".join(lines).encode("cp437") + b"\r\n"
    target = os.path.join(os.path.dirname(os.path.abspath(__file__)), "cp437.txt")
    with open(target, "wb") as out:
        out.write(data)
    print("wrote %s: %d lines, %d bytes" % (target, len(lines), len(data)))
    return 0


if __name__ == "__main__":
    sys.exit(main())
