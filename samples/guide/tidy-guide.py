#!/usr/bin/env python3
"""Checks the guide book, and with --fix sets its line ends and its StartPage values.

    python3 tidy-guide.py          report what is wrong; exit status 1 when anything is
    python3 tidy-guide.py --fix    give every file its line ends, bring the StartPage lines of
                                   guide.bk up to date, then check

The checks: each file has the one kind of line end listed below; only cp437.txt holds bytes above 127;
no file holds control bytes other than its line ends; no line reaches 255 characters; a line that
starts with a space (a table row, a list item, an example) fits the book's width with one column
to spare; the StartPage of every numbered chapter continues the page count of the chapter before
it, as Print all numbers the pages; and the excerpt of guide.bk that writing.txt quotes matches it.

Chapters are wrapped and paginated here the way Lecterna does it: a line is broken after the last
space or comma that fits the width, a break character stays at the end of its line, the broken-off
head loses its leading spaces, and a page holds as many text lines as the page loop leaves room for.
"""
import math
import os
import re
import sys

HERE = os.path.dirname(os.path.abspath(__file__))

# File name on disk, its line end, and whether it is the one code page 437 chapter.
FILES = {
    "guide.bk": "CRLF",
    "preface.txt": "CRLF",
    "intro.txt": "CRLF",
    "keys.txt": "CRLF",
    "reading.txt": "LF",
    "printing.txt": "CRLF",
    "cmdline.txt": "CRLF",
    "writing.txt": "CRLF",
    "cp437.txt": "CRLF",
    "reference.txt": "CRLF",
    "colophon.txt": "CR",
    "testpage.txt": "CRLF",
}
CP437_FILE = "cp437.txt"
ENDS = {"CRLF": b"\r\n", "LF": b"\n", "CR": b"\r"}
BREAK_CHARS = " ,"


def split_lines(data):
    """The lines of a file and the set of line end kinds found in it."""
    kinds = set()
    for match in re.finditer(rb"\r\n|\r|\n", data):
        kinds.add({b"\r\n": "CRLF", b"\r": "CR", b"\n": "LF"}[match.group()])
    lines = re.split(rb"\r\n|\r|\n", data)
    if lines and lines[-1] == b"":
        lines.pop()
    return lines, kinds


def set_line_ends(name):
    path = os.path.join(HERE, name)
    with open(path, "rb") as f:
        data = f.read()
    lines, _ = split_lines(data)
    end = ENDS[FILES[name]]
    fixed = end.join(lines) + end
    if fixed != data:
        with open(path, "wb") as f:
            f.write(fixed)
        print("line ends set: %s (%s)" % (name, FILES[name]))


def read_book(path):
    """The sections of a book file as (name, {KEY: value}) in file order; comments skipped."""
    with open(path, "rb") as f:
        lines, _ = split_lines(f.read())
    sections = []
    for raw in lines:
        line = raw.decode("ascii").strip(" ")
        if not line or line.startswith(";"):
            continue
        if "[" in line:
            name = line.replace("[", "", 1).replace("]", "", 1).strip(" ")
            sections.append((name, {}))
        else:
            key, _, value = line.partition("=")
            sections[-1][1].setdefault(key.strip(" ").upper(), value.strip(" "))
    return sections


def as_bool(value):
    return value.upper() in ("T", "TRUE", "ON")


def as_byte(value):
    return max(0, min(255, int(value))) if re.fullmatch(r"[+-]?\d+", value or "") else 0


def wrap(lines, width):
    """Display lines of a chapter: each source line broken to the width, as the loader does."""
    out = []
    for line in lines:
        buf = ""
        for ch in line.replace("\t", " "):
            buf += ch
            if len(buf) == width:
                cut = max(buf.rfind(c) for c in BREAK_CHARS)
                if cut < 0:
                    out.append(buf)
                    buf = ""
                else:
                    out.append(buf[:cut + 1].lstrip(" "))
                    buf = buf[cut + 1:]
        out.append(buf)
    return out


def body_lines_per_page(book):
    """Text lines on one page: the slots the page loop gives to body lines."""
    margins = as_bool(book.get("MARGINS", ""))
    bottom = as_byte(book.get("MARGINBOTTOM", "")) if margins else 66
    top = as_byte(book.get("MARGINTOP", "")) if margins else 0
    header = as_bool(book.get("HEADER", ""))
    footer = as_bool(book.get("FOOTER", ""))
    numbers = as_bool(book.get("PAGENUMBERS", ""))
    line = top + (1 if header else 0)
    body = max(0, bottom - 1 - line)
    line = max(line, bottom - 1)
    if footer:
        line += 3 if numbers else 2
    elif numbers:
        line += 2
    body += max(0, bottom + 1 - line)
    return body


def check_file(name, width, problems):
    with open(os.path.join(HERE, name), "rb") as f:
        data = f.read()
    lines, kinds = split_lines(data)
    if kinds != {FILES[name]} and lines:
        problems.append("%s: line ends %s, wanted %s" % (name, "+".join(sorted(kinds)), FILES[name]))
    for number, raw in enumerate(lines, 1):
        where = "%s line %d" % (name, number)
        if any(b < 32 for b in raw):
            problems.append("%s: control byte" % where)
        if name != CP437_FILE and any(b > 127 for b in raw):
            problems.append("%s: byte above 127" % where)
        if len(raw) >= 255:
            problems.append("%s: %d characters" % (where, len(raw)))
        if name.endswith(".txt") and raw.startswith(b" ") and len(raw) >= width:
            problems.append("%s: indented line of %d columns, the width is %d" % (where, len(raw), width))
    return [raw.decode("cp437") for raw in lines]


def page_plan(sections, width, problems, fix):
    """Pages per chapter and the StartPage each numbered chapter should have."""
    book = sections[0][1]
    per_page = body_lines_per_page(book)
    expected = {}
    next_page = None
    print("%-36s %7s %6s %6s" % ("chapter", "lines", "pages", "start"))
    for name, keys in sections[1:]:
        file_name = keys.get("FILE", "").lower()
        with open(os.path.join(HERE, file_name), "rb") as f:
            source, _ = split_lines(f.read())
        count = len(wrap([raw.decode("cp437") for raw in source], width))
        pages = math.ceil(count / per_page) if count else 0
        numbered = as_bool(keys.get("PAGENUMBERS", ""))
        roman = keys.get("PAGENUMBERSTYLE", "").upper() == "ROMAN"
        start = ""
        if numbered and not roman:
            if next_page is None:
                next_page = as_byte(keys.get("STARTPAGE", "")) or 1
            expected[name] = next_page
            start = str(next_page)
            if as_byte(keys.get("STARTPAGE", "")) != next_page and not fix:
                problems.append("[%s]: StartPage=%s, the count says %d" % (name, keys.get("STARTPAGE"), next_page))
            next_page += pages
        print("%-36s %7d %6d %6s" % (name, count, pages, start))
    if next_page is not None and next_page - 1 > 255:
        problems.append("the book ends on page %d; StartPage cannot pass 255" % (next_page - 1))
    return expected


def fix_start_pages(expected):
    """Rewrites the StartPage lines of guide.bk; everything else of the file stays as it is."""
    path = os.path.join(HERE, "guide.bk")
    with open(path, "rb") as f:
        lines, _ = split_lines(f.read())
    section = None
    out = []
    for raw in lines:
        text = raw.decode("ascii")
        stripped = text.strip(" ")
        if "[" in stripped and not stripped.startswith(";"):
            section = stripped.replace("[", "", 1).replace("]", "", 1).strip(" ")
        elif section in expected and stripped.upper().startswith("STARTPAGE"):
            text = "StartPage=%d" % expected[section]
        out.append(text.encode("ascii"))
    data = b"\r\n".join(out) + b"\r\n"
    with open(path, "rb") as f:
        old = f.read()
    if data != old:
        with open(path, "wb") as f:
            f.write(data)
        print("StartPage lines brought up to date in guide.bk")


def check_listing(sections, problems):
    """The excerpt of guide.bk quoted in writing.txt must say what guide.bk says."""
    with open(os.path.join(HERE, "writing.txt"), "rb") as f:
        lines, _ = split_lines(f.read())
    text = [raw.decode("ascii") for raw in lines]
    start = next(i for i, line in enumerate(text) if line.startswith("Here is the book file of this guide"))
    end = next(i for i, line in enumerate(text) if line.startswith("Open guide.bk in a text editor"))
    quoted = [line[4:] for line in text[start:end] if line.startswith("    ")]
    with open(os.path.join(HERE, "guide.bk"), "rb") as f:
        book_lines = {raw.decode("ascii") for raw in split_lines(f.read())[0]}
    actual = dict(sections)
    section = None
    for line in quoted:
        if line.startswith(";"):
            if line not in book_lines:
                problems.append("writing.txt quotes a comment that guide.bk lacks: " + line)
        elif line.startswith("["):
            section = line.strip("[]")
            if section not in actual:
                problems.append("writing.txt quotes a section that guide.bk lacks: " + line)
        elif section in actual:
            key, _, value = line.partition("=")
            if actual[section].get(key.upper()) != value:
                problems.append("writing.txt quotes [%s] %s, guide.bk differs" % (section, line))


def main(argv):
    fix = "--fix" in argv[1:]
    if fix:
        for name in FILES:
            set_line_ends(name)
    problems = []
    sections = read_book(os.path.join(HERE, "guide.bk"))
    book = sections[0][1]
    width = as_byte(book["MARGINRIGHT"]) - as_byte(book["MARGINLEFT"])
    for name in FILES:
        check_file(name, width, problems)
    listed = {keys.get("FILE", "").lower() for _, keys in sections[1:]}
    for name in FILES:
        if name.endswith(".txt") and name not in listed:
            problems.append("%s is named by no chapter of guide.bk" % name)
    expected = page_plan(sections, width, problems, fix)
    if fix:
        fix_start_pages(expected)
        sections = read_book(os.path.join(HERE, "guide.bk"))
    check_listing(sections, problems)
    for problem in problems:
        print("problem: " + problem)
    print("%d problem(s)" % len(problems))
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
