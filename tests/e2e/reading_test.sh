#!/bin/sh
# Reading the sample book in a real terminal: /b= with a relative path opens it, a chapter opens from
# the Index menu, PgDn scrolls it, Alt+S searches the book and shows the match on the window's top line,
# Ctrl+F3 closes the book and its windows, and Alt+X quits with exit code 0.
# Usage: reading_test.sh PATH-TO-lecterna SOURCE-DIR
app=$(cd "$(dirname "$1")" && pwd)/$(basename "$1")
source_dir=$2
. "$(dirname "$0")/tmux_lib.sh"
tmux_require || exit 77

# Pane row n (0 is the menu bar).
row() { tmux_capture | sed -n "$(($1 + 1))p"; }

tmux_start 80 25 "env TERM=tmux-256color LANG=C.UTF-8 LC_ALL=C.UTF-8 PS1='$ ' sh" || tmux_fail "no tmux session"
tmux_wait_for '$'
tmux_send_line "cd '$source_dir' && '$app' /b=samples/guide/guide.bk; echo EXIT=\$?"
tmux_wait_for 'F10 Menu'
tmux_wait_for 'File  Index  Edit  Window  Help'

# The Index menu lists the shown chapters; K opens "Keys and menus".
tmux_send M-i
tmux_wait_for 'Keys and menus'
tmux_send k
tmux_wait_for 'KEYS AND MENUS'
row 2 | grep -F -q 'KEYS AND MENUS' || tmux_fail "the chapter does not start on the top line"

# PgDn moves the top line by a page: the heading leaves the window.
tmux_send NPage
tmux_lib_poll 10 sh -c "! tmux -S '$TMUX_LIB_SOCKET' capture-pane -p -t $TMUX_LIB_TARGET | grep -F -q 'KEYS AND MENUS'" ||
    tmux_fail "PgDn did not scroll"
tmux_capture | grep -F -q 'Keys and menus' || tmux_fail "the window title went away"

# Alt+S: the Search dialog; the first line holding "arranged" in any case (a heading of the preface)
# comes to the top of a new window, just under its title.
tmux_send M-s
tmux_wait_for 'Text to find'
tmux_send_text 'arranged'
tmux_send Enter
tmux_lib_poll 10 sh -c "! tmux -S '$TMUX_LIB_SOCKET' capture-pane -p -t $TMUX_LIB_TARGET | grep -F -q 'Text to find'" ||
    tmux_fail "the Search dialog did not close"
tmux_lib_poll 10 sh -c "tmux -S '$TMUX_LIB_SOCKET' capture-pane -p -t $TMUX_LIB_TARGET | grep -A1 -F '═ Preface ═' | tail -n 1 | grep -F -q '║HOW THIS GUIDE IS ARRANGED'" ||
    tmux_fail "the match is not on the top line"

# Ctrl+F3 closes the book: no Index menu, no window.
tmux_send C-F3
tmux_wait_for 'File  Edit  Window  Help'
tmux_capture | grep -F -q '╔' && tmux_fail "a chapter window is still open"

tmux_send M-x
tmux_wait_for 'EXIT=0'
echo "reading e2e: passed"
