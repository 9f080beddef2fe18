#!/bin/sh
# The search as you type in a real terminal: at the / prompt the window follows the first match of what
# is typed so far, Esc puts it back, Enter keeps the match; the Search dialog does the same as it is typed.
# Usage: live_search_test.sh PATH-TO-lecterna
app=$(cd "$(dirname "$1")" && pwd)/$(basename "$1")
. "$(dirname "$0")/tmux_lib.sh"
tmux_require || exit 77

awk 'BEGIN { for (i = 1; i <= 3000; i++) print (i == 2500 ? "the needle stands here" : (i == 900 ? "a Needle of another kind" : "plain line " i)) }' \
    > "$TMUX_LIB_DIR/hay.txt"

shows() { tmux_lib_poll 10 sh -c "tmux -S '$TMUX_LIB_SOCKET' capture-pane -p -t $TMUX_LIB_TARGET | grep -F -q '$1'"; }
hides() { tmux_lib_poll 10 sh -c "! tmux -S '$TMUX_LIB_SOCKET' capture-pane -p -t $TMUX_LIB_TARGET | grep -F -q '$1'"; }

tmux_start 80 25 "env TERM=tmux-256color LANG=C.UTF-8 LC_ALL=C.UTF-8 PS1='$ ' sh" || tmux_fail "no tmux session"
tmux_wait_for '$'
tmux_send_line "cd '$TMUX_LIB_DIR' && '$app' hay.txt; echo EXIT=\$?"
tmux_wait_for 'plain line 1 '

# Typed, not yet entered: the window is at the first match, case ignored while all letters are small.
tmux_send_text '/needle'
shows 'a Needle of another kind' || tmux_fail "the window did not follow the typed text"
hides 'plain line 1 ' || tmux_fail "the window did not move"
tmux_send_text ' s'
shows 'the needle stands here' || tmux_fail "the window did not follow the longer text"
tmux_send Escape
shows 'plain line 1 ' || tmux_fail "Esc did not put the window back"
hides 'the needle stands here' || tmux_fail "Esc left the match shown"

# Enter keeps the match.
tmux_send_text '/needle s'
shows 'the needle stands here' || tmux_fail "the window did not follow again"
tmux_send Enter
shows 'F10 Menu' || tmux_fail "the status line did not come back"
shows 'the needle stands here' || tmux_fail "Enter did not keep the match"

# The Search dialog: the window behind it follows too, and Cancel puts it back.
tmux_send g
shows 'plain line 1 ' || tmux_fail "g did not go to the top"
tmux_send M-s
tmux_wait_for 'Text to find'
tmux_send C-y
tmux_send_text 'stands'
shows 'the needle stands here' || tmux_fail "the window behind the dialog did not follow"
tmux_send Escape
shows 'plain line 1 ' || tmux_fail "Cancel did not put the window back"

tmux_send q
tmux_wait_for 'EXIT=0'
echo "live search e2e: passed"
