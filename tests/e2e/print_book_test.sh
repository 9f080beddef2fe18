#!/bin/sh
# Printing the sample book at start in a real terminal: /p= with /l= naming a print file (a relative path,
# taken from the folder the program starts in) prints the whole guide and leaves it open; the file holds
# its pages: every page LinesPerPage lines, each ended by CR LF, and a form feed after each, with every
# chapter's title as a page header. A second run replaces the file rather than adding to it.
# Usage: print_book_test.sh PATH-TO-lecterna SOURCE-DIR
app=$(cd "$(dirname "$1")" && pwd)/$(basename "$1")
source_dir=$2
. "$(dirname "$0")/tmux_lib.sh"
tmux_require || exit 77

# A copy of the guide, so that nothing can change the repository's.
mkdir "$TMUX_LIB_DIR/guide" &&
    cp "$source_dir"/samples/guide/*.bk "$source_dir"/samples/guide/*.txt "$TMUX_LIB_DIR/guide/" ||
    tmux_fail "cannot copy the guide"
book="$TMUX_LIB_DIR/guide/guide.bk"
out="$TMUX_LIB_DIR/out.prn"
lines_per_page=$(tr -d '\r' < "$book" | sed -n 's/^LinesPerPage=//p' | head -n 1)

run_print() {
    tmux_send_line "cd '$TMUX_LIB_DIR' && '$app' /p=guide/guide.bk /l=out.prn; echo EXIT=\$?"
    tmux_wait_for 'File  Index  Edit  Window  Help'
    # The book is printed before the first key is read, and the box that says so is up.
    tmux_wait_for 'pages printed to'
    tmux_send Enter
    tmux_send M-f
    tmux_wait_for 'Printer setup...'
    tmux_send Escape
    [ -s "$out" ] || tmux_fail "no print file"
    [ ! -e "$TMUX_LIB_DIR/guide/out.prn" ] ||
        tmux_fail "the print file went to the book's folder"
    tmux_send M-x
    tmux_wait_for 'EXIT=0'
    tmux_send_line clear
}

tmux_start 80 25 "env TERM=tmux-256color LANG=C.UTF-8 LC_ALL=C.UTF-8 PS1='$ ' sh" || tmux_fail "no tmux session"
tmux_wait_for '$'
run_print

pages=$(tr -cd '\f' < "$out" | wc -c)
lines=$(wc -l < "$out")
crlf=$(grep -c "$(printf '\r')\$" "$out")
[ "$pages" -ge 10 ] || tmux_fail "only $pages pages"
[ "$lines" -eq $((pages * lines_per_page)) ] || tmux_fail "$lines lines on $pages pages of $lines_per_page"
[ "$crlf" -eq "$lines" ] || tmux_fail "$crlf of $lines lines end in CR LF"
[ "$(tail -c 1 "$out" | od -An -c | tr -d ' ')" = '\f' ] ||
    tmux_fail "the last page is not ended by a form feed"
# Each chapter section's title, without its "~" marks, heads a page.
tr -d '\r' < "$book" | sed -n 's/^\[\(.*\)\]$/\1/p' | grep -v -x -i 'book' | tr -d '~' |
    while read -r title; do
        tr -d '\r' < "$out" | sed 's/^ *//' | grep -q -F -x -- "$title" ||
            { echo "FAILED: no page headed \"$title\""; exit 1; }
    done || exit 1
grep -q 'Lecterna User Guide' "$out" || tmux_fail "no footer with the book's title"

size=$(wc -c < "$out")
run_print
[ "$(wc -c < "$out")" -eq "$size" ] ||
    tmux_fail "a second run added to the print file instead of replacing it"

echo "print book e2e: passed ($pages pages)"
