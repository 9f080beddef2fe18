#!/bin/sh
# Finding and moving about in a real terminal: the match drawn in a colour of its own, Search Previous
# and its not-found box, Find all and a row opened from it, Go to with a bad page and then a line, the
# next chapter with Alt+PgDn, Back with Alt+Left, End and Space in a chapter window.
# Usage: finding_test.sh PATH-TO-lecterna
app=$(cd "$(dirname "$1")" && pwd)/$(basename "$1")
. "$(dirname "$0")/tmux_lib.sh"
tmux_require || exit 77

book=$TMUX_LIB_DIR/find.bk
{
    i=1
    while [ $i -le 80 ]; do
        case $i in
            5) echo "the first error stands here" ;;
            40) echo "a second Error, and ERROR again" ;;
            *) echo "plain line $i" ;;
        esac
        i=$((i + 1))
    done
} > "$TMUX_LIB_DIR/one.txt"
printf 'second chapter text\nwith an error at its end\n' > "$TMUX_LIB_DIR/two.txt"
printf '[BOOK]\nTitle=Find\n[One]\nFILE=one.txt\nShow=TRUE\n[Two]\nFILE=two.txt\nShow=TRUE\n' > "$book"

pane() { tmux_capture; }
# The pane row that holds TEXT is the one just under the front window's title row.
top_line_is() { pane | grep -A1 -F "$1" | tail -n 1 | grep -F -q "$2"; }

tmux_start 80 25 "env TERM=tmux-256color LANG=C.UTF-8 LC_ALL=C.UTF-8 PS1='$ ' sh" || tmux_fail "no tmux session"
tmux_wait_for '$'
tmux_send_line "cd '$TMUX_LIB_DIR' && '$app' /b=find.bk; echo EXIT=\$?"
tmux_wait_for 'F10 Menu'

# Search: the match is on the top line, and drawn in attributes of its own (an SGR right before it).
tmux_send M-s
tmux_wait_for 'Text to find'
tmux_send_text 'error'
tmux_send Enter
tmux_wait_for 'the first error stands here'
tmux_lib_poll 10 sh -c "tmux -S '$TMUX_LIB_SOCKET' capture-pane -e -p -t $TMUX_LIB_TARGET | grep -q 'first \(.\[[0-9;]*m\)\{1,\}error'" ||
    tmux_fail "the match is not highlighted"

# Search Previous before the first match: the not-found box.
tmux_send M-b
tmux_wait_for '"error" not found.'
tmux_send Enter
tmux_lib_poll 10 sh -c "! tmux -S '$TMUX_LIB_SOCKET' capture-pane -p -t $TMUX_LIB_TARGET | grep -F -q 'not found.'" ||
    tmux_fail "the box did not close"

# Find all: three lines; the third row opens chapter Two with its line on top.
tmux_send M-F7
tmux_wait_for 'Find all "error": 3 lines'
tmux_send Down Down Enter
tmux_wait_for '═ Two ═'
top_line_is '═ Two ═' 'second chapter text' || tmux_fail "Find all did not open the line's chapter"

# Go to in chapter One: a page it does not print is refused, then line 40 goes on top.

tmux_send M-i
sleep 1
tmux_send Enter
tmux_wait_for '═ One ═'
tmux_send C-g
tmux_wait_for 'Go To'
tmux_send_text 'p9'
tmux_send Enter
tmux_wait_for 'This chapter prints pages 1 to'
tmux_send Enter
tmux_send C-y
tmux_send_text '40'
tmux_send Enter
tmux_lib_poll 10 sh -c "tmux -S '$TMUX_LIB_SOCKET' capture-pane -p -t $TMUX_LIB_TARGET | grep -A1 -F '═ One ═' | tail -n 1 | grep -F -q 'a second Error'" ||
    tmux_fail "Go to did not put line 40 on top"

# Alt+PgDn shows the next chapter in the front window; Alt+Left goes back to line 40 of One.
tmux_send M-NPage
tmux_lib_poll 10 sh -c "tmux -S '$TMUX_LIB_SOCKET' capture-pane -p -t $TMUX_LIB_TARGET | grep -A1 -F '═ Two ═' | tail -n 1 | grep -F -q 'second chapter text'" ||
    tmux_fail "Alt+PgDn did not show the next chapter"
tmux_send M-Left
tmux_lib_poll 10 sh -c "tmux -S '$TMUX_LIB_SOCKET' capture-pane -p -t $TMUX_LIB_TARGET | grep -A1 -F '═ One ═' | tail -n 1 | grep -F -q 'a second Error'" ||
    tmux_fail "Alt+Left did not go back"

# Home, then Space pages down; End shows the last line.
tmux_send Home
tmux_wait_for 'plain line 1 '
tmux_send Space
tmux_lib_poll 10 sh -c "! tmux -S '$TMUX_LIB_SOCKET' capture-pane -p -t $TMUX_LIB_TARGET | grep -F -q 'plain line 1 '" ||
    tmux_fail "Space did not page down"
tmux_send End
tmux_wait_for 'plain line 80'

tmux_send M-x
tmux_wait_for 'EXIT=0'
echo "finding e2e: passed"
