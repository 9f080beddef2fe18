#!/bin/sh
# A user's session with the guide in a real terminal: open it by /b=, read two chapters, tile and
# cascade their windows, search and search next, print a chapter into a file, change the right margin in
# Printer setup and see the chapter wrapped anew, close the book, open it again by the Open dialog, live
# through a resize, and quit with exit code 0 and the terminal given back. Then a short run under LANG=C,
# where the frames come out of the terminal's line-drawing set and no UTF-8 is sent.
# Usage: product_use_test.sh PATH-TO-lecterna SOURCE-DIR
app=$(cd "$(dirname "$1")" && pwd)/$(basename "$1")
source_dir=$2
. "$(dirname "$0")/tmux_lib.sh"
tmux_require || exit 77

work="$TMUX_LIB_DIR/work"
mkdir -p "$work/guide" &&
    cp "$source_dir"/samples/guide/*.bk "$source_dir"/samples/guide/*.txt "$work/guide/" ||
    tmux_fail "cannot copy the guide"
book="$work/guide/guide.bk"
out="$work/out.prn"

# Pane row n (0 is the menu bar); whether rows FIRST to LAST show TEXT (grep options may come first);
# and a wait until TEXT has left the pane.
row() { tmux_capture | sed -n "$(($1 + 1))p"; }
rows_have() {
    first=$1 last=$2
    shift 2
    tmux_capture | sed -n "$((first + 1)),$((last + 1))p" | grep -q "$@"
}
pane_differs() { [ "$(tmux_capture)" != "$1" ]; }
gone() { ! tmux_lib_has_text "$1"; }
wait_gone() { tmux_lib_poll 10 gone "$1" || tmux_fail "\"$1\" stayed on the pane"; }
# The longest text in the front window when it fills the desktop: rows 2 to 22 without the frame's
# left side and the scroll bar at the right (chapter text is ASCII, so lengths are columns).
widest_row() {
    tmux_capture | sed -n '3,23p' | sed 's/^║//; s/ *[^ ]*$//' |
        awk '{ if (length > n) n = length } END { print n + 0 }'
}
narrow_enough() { [ "$(widest_row)" -le "$1" ]; }

tmux_start 80 25 "env TERM=xterm-256color LANG=C.UTF-8 LC_ALL=C.UTF-8 PS1='$ ' sh" ||
    tmux_fail "no tmux session"
tmux_wait_for '$'
tmux_send_line "cd '$work' && '$app' /b=guide/guide.bk /l=out.prn; echo EXIT=\$?"
tmux_wait_for 'File  Index  Edit  Window  Help'

# Two chapters from the Index menu by their hot letters; PgDn reads on in the second.
tmux_send M-i
tmux_wait_for 'Reading and searching'
tmux_send k
tmux_wait_for 'KEYS AND MENUS'
tmux_send M-i
tmux_wait_for 'Reading and searching'
tmux_send r
tmux_wait_for 'READING AND SEARCHING'
tmux_send NPage
wait_gone 'READING AND SEARCHING'

# Tile: both titles on the top frame row; Cascade: the front window one row and column further in.
tmux_send M-w
tmux_wait_for 'Cascade'
tmux_send t
tiled() { row 1 | grep -F 'Keys and menus' | grep -F -q 'Reading and searching'; }
tmux_lib_poll 10 tiled || tmux_fail "Tile did not put the windows side by side"
tmux_send M-w
tmux_wait_for 'Cascade'
tmux_send a
tmux_lib_poll 10 rows_have 2 2 -F 'Reading and searching' ||
    tmux_fail "Cascade did not step the front window in"

# Search the book for a text from the start; the hit's line is the front window's top line (the window
# may be a new one, a row or two further down). Search Next goes on to a later line.
tmux_send M-s
tmux_wait_for 'Text to find'
tmux_send C-y
tmux_send_text 'status line'
tmux_send Enter
wait_gone 'Text to find'
tmux_lib_poll 10 rows_have 2 5 -i 'status line' || tmux_fail "the match is not on the window's top line"
first=$(tmux_capture)
tmux_send M-n
tmux_lib_poll 10 pane_differs "$first" || tmux_fail "Search Next showed nothing new"
rows_have 2 5 -i 'status line' || tmux_capture | grep -F -q 'not found' ||
    tmux_fail "Search Next did not show a match"
tmux_capture | grep -F -q 'not found' && tmux_send Enter

# Print the front chapter into the print file named by /l=.
tmux_send M-p
tmux_wait_for 'printed to'
tmux_send Enter
wait_gone 'printed to'
tmux_lib_poll 10 test -s "$out" || tmux_fail "Alt+P printed nothing into $out"
tr -d '\r' <"$out" | grep -q 'Lecterna User Guide' || tmux_fail "the printed pages have no footer"
[ "$(tr -cd '\f' <"$out" | wc -c)" -ge 1 ] || tmux_fail "the printed chapter has no page end"

# Printer setup: the right margin from 72 to 40, so chapters are wrapped to 32 columns. Zoomed, the
# front window shows lines no wider than that.
tmux_send F5
[ "$(widest_row)" -gt 40 ] || tmux_fail "the chapter is narrow before the change: $(widest_row)"
tmux_send M-f
tmux_wait_for 'Printer setup...'
tmux_send r
tmux_wait_for 'Print Options'
tmux_send M-r
tmux_send End BSpace BSpace BSpace
tmux_send_text '40'
tmux_send Enter
wait_gone 'Print Options'
tmux_lib_poll 10 narrow_enough 32 ||
    tmux_fail "the chapter was not wrapped anew to 32 columns (widest $(widest_row))"
tr -d '\r' <"$book" | grep -q -x 'MarginRight=40' || tmux_fail "the book file does not hold the new margin"

# Close Book: the windows and the Index menu go.
tmux_send C-F3
tmux_wait_for 'File  Edit  Window  Help'
wait_gone 'KEYS AND MENUS'

# F3: the Open dialog; the book's path typed over the wildcard opens it again.
tmux_send F3
tmux_wait_for 'Open Book'
tmux_send C-y
tmux_send_text "$book"
tmux_send Enter
tmux_wait_for 'File  Index  Edit  Window  Help'
wait_gone 'Open Book'
# The book's windows of the last time come back, as they were.
tmux_lib_poll 10 rows_have 1 1 -F 'Keys and menus' || tmux_fail "the book's windows were not opened again"
tmux_send M-i
tmux_wait_for 'Reference and FAQ'
tmux_send p
tmux_wait_for 'PREFACE'

# A resize: the bars go to the new edges, the window stays on the desktop; back again, all is whole.
tmux_lib resize-window -t "$TMUX_LIB_TARGET" -x 60 -y 18
tmux_wait_format '#{pane_width}x#{pane_height}' 60x18
tmux_lib_poll 10 rows_have 17 17 -F 'Exit' ||
    tmux_fail "the status line is not on the last row after the resize"
rows_have 1 3 -F 'Preface' || tmux_fail "the window's title row is not below the menu bar"
tmux_lib resize-window -t "$TMUX_LIB_TARGET" -x 80 -y 25
tmux_wait_format '#{pane_width}x#{pane_height}' 80x25
tmux_lib_poll 10 rows_have 24 24 -F 'F10 Menu' || tmux_fail "the status line did not come back whole"

tmux_send M-x
tmux_wait_for 'EXIT=0'
tmux_wait_for 'Thank you for using Lecterna'
tmux_wait_format '#{alternate_on}#{mouse_any_flag}#{mouse_button_flag}#{mouse_sgr_flag}' 0000

# LANG=C: the same program without a UTF-8 locale (and nothing remembered from the runs before). The frames are drawn with the line-drawing set,
# which tmux keeps as its letters in a plain capture, and no UTF-8 byte reaches the terminal.
tmux_send_line "clear; LANG=C LC_ALL=C XDG_STATE_HOME='$TMUX_LIB_DIR/fresh' '$app' /b=guide/guide.bk; echo EXIT=\$?"
tmux_wait_for 'File  Index  Edit  Window  Help'
tmux_send M-i
tmux_wait_for 'Reference and FAQ'
tmux_send k
tmux_wait_for 'KEYS AND MENUS'
row 1 | grep -F -q 'Keys and menus' || tmux_fail "LANG=C: no window title"
row 1 | grep -q '^lq' || tmux_fail "LANG=C: the frame is not drawn with line drawing: $(row 1)"
tmux_capture | LC_ALL=C grep -q "$(printf '[\200-\377]')" && tmux_fail "LANG=C: UTF-8 reached the terminal"
tmux_send M-x
tmux_wait_for 'EXIT=0'

echo "product use e2e: passed"
