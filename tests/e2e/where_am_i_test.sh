#!/bin/sh
# Reading comforts in a real terminal, on a copy of the sample book: F1 shows the keys of a chapter
# window and of a dialog and Esc closes it; the frame tells the line and page and follows PgDn; Ctrl+P
# draws the page rules; Alt+V opens the print preview; and a second run reopens the book's window where
# it was and offers the search text of the first run under Down in the Search dialog. What is remembered
# goes to the test's own folder (tmux_lib.sh sets XDG_STATE_HOME).
# Usage: where_am_i_test.sh PATH-TO-lecterna SOURCE-DIR
app=$(cd "$(dirname "$1")" && pwd)/$(basename "$1")
source_dir=$2
. "$(dirname "$0")/tmux_lib.sh"
tmux_require || exit 77

mkdir -p "$TMUX_LIB_DIR/guide" && cp "$source_dir"/samples/guide/*.bk "$source_dir"/samples/guide/*.txt "$TMUX_LIB_DIR/guide/"
gone() { tmux_lib_poll 10 sh -c "! tmux -S '$TMUX_LIB_SOCKET' capture-pane -p -t $TMUX_LIB_TARGET | grep -F -q '$1'"; }
row() { tmux_capture | sed -n "$(($1 + 1))p"; }

tmux_start 80 25 "env TERM=tmux-256color LANG=C.UTF-8 LC_ALL=C.UTF-8 PS1='$ ' sh" || tmux_fail "no tmux session"
tmux_wait_for '$'
tmux_send_line "cd '$TMUX_LIB_DIR' && '$app' /b=guide/guide.bk; echo EXIT=\$?"
tmux_wait_for 'File  Index  Edit  Window  Help'
tmux_send M-i
tmux_wait_for 'Keys and menus'
tmux_send k
tmux_wait_for 'KEYS AND MENUS'
row 1 | grep -F -q 'line 1/' || tmux_fail "the frame does not tell the line"

# F1 in a chapter window, then in a dialog; a search in this chapter (its scope is Chapter).
tmux_send F1
tmux_wait_for 'In a chapter window'
tmux_send End
tmux_wait_for 'Leaves the program.' || tmux_fail "the keys window lacks the commands"
tmux_send Escape
gone 'In a chapter window' || tmux_fail "Esc did not close the keys window"
tmux_send M-s
tmux_wait_for 'Text to find'
tmux_send F1
tmux_wait_for 'In a dialog'
tmux_send Escape
gone 'In a dialog' || tmux_fail "Esc did not close the dialog's keys"
tmux_capture | grep -F -q 'Text to find' || tmux_fail "the dialog went with the keys window"
tmux_send_text 'status line'
tmux_send M-c
tmux_send Enter
gone 'Text to find' || tmux_fail "the Search dialog did not close"

# The frame follows the top line; Ctrl+P rules the page ends; Alt+V previews the pages.
tmux_send C-PageUp
tmux_lib_poll 10 sh -c "tmux -S '$TMUX_LIB_SOCKET' capture-pane -p -t $TMUX_LIB_TARGET | sed -n 2p | grep -F -q 'line 1/'" ||
    tmux_fail "Ctrl+PgUp did not go to line 1"
tmux_send NPage
tmux_lib_poll 10 sh -c "tmux -S '$TMUX_LIB_SOCKET' capture-pane -p -t $TMUX_LIB_TARGET | sed -n 2p | grep -F -q 'line 21/'" ||
    tmux_fail "the frame did not follow PgDn"
tmux_send C-p NPage
tmux_wait_for '── p. '
tmux_send C-p
gone '── p. ' || tmux_fail "Ctrl+P did not take the rules away"
tmux_send M-v
tmux_wait_for 'Preview: Keys and menus'
tmux_capture | grep -F -q ' page 1 of ' || tmux_fail "the preview shows no page edge"
tmux_send M-F3
gone 'Preview: Keys and menus' || tmux_fail "the preview did not close"
tmux_send M-x
tmux_wait_for 'EXIT=0'
[ -f "$XDG_STATE_HOME/lecterna/state" ] || tmux_fail "nothing was remembered"
grep -F -q 'Text=status line' "$XDG_STATE_HOME/lecterna/state" || tmux_fail "the search text was not remembered"

# A second run: the window is back at its line, and Down in the Search dialog offers the old text.
tmux_send_line "clear; '$app' /b=guide/guide.bk; echo EXIT=\$?"
tmux_wait_for 'File  Index  Edit  Window  Help'
tmux_lib_poll 10 sh -c "tmux -S '$TMUX_LIB_SOCKET' capture-pane -p -t $TMUX_LIB_TARGET | sed -n 2p | grep -F 'Keys and menus' | grep -F -q 'line 41/'" ||
    tmux_fail "the window did not come back at its line"
tmux_send M-s
tmux_wait_for 'Text to find'
tmux_send Down
tmux_wait_for 'status line'
tmux_send Escape Escape
gone 'Text to find' || tmux_fail "the Search dialog did not close"
tmux_send M-x
tmux_wait_for 'EXIT=0'
