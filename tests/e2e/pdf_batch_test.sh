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

batch --print="$work/guide.bk" --port="$work/missing/guide.pdf"
status=$?
[ "$status" -eq 1 ] || fail "status $status for a folder that is not there"
expected="PDF file could not be written (guide.pdf): No such file or directory."
[ "$(cat "$work/err")" = "$expected" ] || fail "standard error: $(cat "$work/err")"
[ -e "$work/missing" ] && fail "a folder was made"
echo "PASS"
