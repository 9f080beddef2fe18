#!/bin/sh
# Printing a book to PDF from a script: no terminal, no display. The PDF has the print file's page count,
# the paper of PAPERSIZE, and a destination that cannot be written fails with one line and status 1.
# Usage: pdf_batch_test.sh LECTERNA SOURCE_DIR. Skipped (77) without pdfinfo.
set -u
program=$1
source=$2
command -v pdfinfo >/dev/null 2>&1 || { echo "pdfinfo is not installed (poppler-utils)"; exit 77; }
work=$(mktemp -d "${TMPDIR:-/tmp}/lecterna-pdf-XXXXXX")
trap 'rm -rf "$work"' EXIT
cp "$source"/samples/guide/*.bk "$source"/samples/guide/*.txt "$work"/
fail() { echo "FAIL: $*"; exit 1; }

# batch ARGS...: the program with no terminal (its own session, no input) and no display.
batch() {
    env -u DISPLAY -u WAYLAND_DISPLAY setsid "$program" --batch "$@" </dev/null >"$work/out" 2>"$work/err"
}

batch --print="$work/guide.bk" --port="$work/guide.prn" || fail "print file: $(cat "$work/err")"
pages=$(tr -cd '\f' <"$work/guide.prn" | wc -c)
[ "$pages" -gt 10 ] || fail "the print file has $pages pages"

PAPERSIZE=letter batch --print="$work/guide.bk" --port="$work/guide.pdf" || fail "PDF: $(cat "$work/err")"
[ -s "$work/out" ] && fail "standard output: $(cat "$work/out")"
[ -s "$work/err" ] && fail "standard error: $(cat "$work/err")"
pdfinfo "$work/guide.pdf" >"$work/info" 2>&1 || fail "pdfinfo: $(cat "$work/info")"
grep -q "^Pages: *$pages\$" "$work/info" || fail "not $pages pages: $(cat "$work/info")"
grep -q "^Page size: *612 x 792 pts" "$work/info" || fail "not on letter paper: $(cat "$work/info")"
grep -q "^Title: *Lecterna User Guide" "$work/info" || fail "no title: $(cat "$work/info")"

# A relative path is where the command was given, as for a print file.
(cd "$work" && batch --print=guide.bk --port=Relative.PDF) || fail "relative PDF: $(cat "$work/err")"
pdfinfo "$work/Relative.PDF" >/dev/null 2>&1 || fail "no Relative.PDF"

# A text in UTF-8 is set as itself, title and lines, not read as code page 437.
name=$(printf 'Scripts \316\243.txt')
printf 'K\303\266ln caf\303\251\n\316\243\316\277\317\206\316\277\317\202 \320\226\n' >"$work/$name"
batch --print="$work/$name" --port="$work/scripts.pdf" || fail "UTF-8 PDF: $(cat "$work/err")"
if command -v pdftotext >/dev/null 2>&1; then
    pdftotext -layout "$work/scripts.pdf" "$work/scripts.txt"
    for word in "Köln café" "Σοφος Ж" "Scripts Σ.txt"; do
        grep -q -F "$word" "$work/scripts.txt" || fail "\"$word\" not in the PDF: $(cat "$work/scripts.txt")"
    done
fi

batch --print="$work/guide.bk" --port="$work/missing/guide.pdf"
status=$?
[ "$status" -eq 1 ] || fail "status $status for a folder that is not there"
expected="PDF file could not be written (guide.pdf): No such file or directory."
[ "$(cat "$work/err")" = "$expected" ] || fail "standard error: $(cat "$work/err")"
[ -e "$work/missing" ] && fail "a folder was made"
echo "PASS"
