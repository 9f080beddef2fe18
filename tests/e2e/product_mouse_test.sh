#!/bin/sh
# The mouse in the real program, as the terminal reports it (SGR reports, which tmux passes on while
# the program has asked for them): a click on Index in the menu bar and one on a chapter opens it, the
# wheel scrolls it three lines a notch, a click on the scroll bar's down arrow one more, a drag on the
# title bar moves the window, the close icon closes it, and a click on Exit in the status line quits.
# Usage: product_mouse_test.sh PATH-TO-lecterna SOURCE-DIR
app=$(cd "$(dirname "$1")" && pwd)/$(basename "$1")
source_dir=$2
. "$(dirname "$0")/tmux_lib.sh"
tmux_require || exit 77

mkdir "$TMUX_LIB_DIR/guide" &&
    cp "$source_dir"/samples/guide/*.bk "$source_dir"/samples/guide/*.txt "$TMUX_LIB_DIR/guide/" ||
    tmux_fail "cannot copy the guide"

# SGR mouse reports at pane column x, row y (0-based, as tmux_capture numbers them).
press() { tmux_send_text "$(printf '\033[<0;%d;%dM' $(($1 + 1)) $(($2 + 1)))"; }
release() { tmux_send_text "$(printf '\033[<0;%d;%dm' $(($1 + 1)) $(($2 + 1)))"; }
drag() { tmux_send_text "$(printf '\033[<32;%d;%dM' $(($1 + 1)) $(($2 + 1)))"; }
# Press and release in one write: apart, a loaded machine could hold the button long enough for the
# scroll bar's auto-repeat.
click() {
    set -- $(($1 + 1)) $(($2 + 1))
    tmux_send_text "$(printf '\033[<0;%d;%dM\033[<0;%d;%dm' "$1" "$2" "$1" "$2")"
}
wheel_down() { tmux_send_text "$(printf '\033[<65;%d;%dM' $(($1 + 1)) $(($2 + 1)))"; }
row() { tmux_capture | sed -n "$(($1 + 1))p"; }
row_has() { row "$1" | grep -F -q -- "$2"; }
wait_row() { tmux_lib_poll 10 row_has "$1" "$2" || tmux_fail "row $1 does not show \"$2\""; }

# A long ESC delay: a report that reaches the program in two reads on a loaded machine is still one.
tmux_start 80 25 "env TERM=xterm-256color LANG=C.UTF-8 LC_ALL=C.UTF-8 ESCDELAY=500 PS1='$ ' sh" ||
    tmux_fail "no tmux session"
tmux_wait_for '$'
tmux_send_line "cd '$TMUX_LIB_DIR/guide' && '$app' /b=guide.bk; echo EXIT=\$?"
tmux_wait_for 'File  Index  Edit  Window  Help'
tmux_wait_format '#{mouse_sgr_flag}' 1

# "Index" stands at columns 8 to 12 of the bar; its box lists the chapters from row 2 on.
click 9 0
tmux_wait_for 'Keys and menus'
click 12 4
wait_row 2 'KEYS AND MENUS'

# The wheel over the text: three lines a notch; the down arrow at the bar's foot: one more.
wheel_down 30 10
wait_row 2 'the top of the screen'
click 79 22
wait_row 2 'a key of their own'

# Size/Move by the keyboard first (the window fills the desktop), then drag its title bar by 3 and 2.
tmux_send C-F5
tmux_send S-Left S-Left S-Left S-Left S-Left S-Up S-Up S-Up
tmux_send Enter
wait_row 1 'Keys and menus'
press 30 1
drag 33 3
release 33 3
moved() { row 3 | grep -q '^░░░╔.*Keys and menus'; }
tmux_lib_poll 10 moved || tmux_fail "the window did not move by 3 columns and 2 rows"

# The close icon "[■]" sits at columns 2 to 4 of the title row.
click 6 3
no_window() { ! tmux_lib_has_text 'Keys and menus ═'; }
tmux_lib_poll 10 no_window || tmux_fail "the close icon did not close the window"

# "Exit" on the status line.
click 3 24
tmux_wait_for 'EXIT=0'
tmux_wait_format '#{alternate_on}#{mouse_any_flag}#{mouse_button_flag}#{mouse_sgr_flag}' 0000

echo "product mouse e2e: passed"
