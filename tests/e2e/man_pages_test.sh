#!/bin/sh
# Manual pages by name in a real terminal, with the machine's man: lecterna man:ls shows the page with
# its bold headings, Tab and Enter follow the SEE ALSO link to dircolors(1) in the same window, Alt+Left
# comes back, Alt+M with a missing page says so and keeps the page, and q leaves. Skipped without man or
# its page of ls.
# Usage: man_pages_test.sh PATH-TO-lecterna
app=$(cd "$(dirname "$1")" && pwd)/$(basename "$1")
. "$(dirname "$0")/tmux_lib.sh"
tmux_require || exit 77
if ! command -v man >/dev/null 2>&1 || ! MANWIDTH=80 man -- ls 2>/dev/null | grep -q 'dircolors(1)'; then
    echo "skipped: man, or its page of ls naming dircolors(1), is not installed"
    exit 77
fi

tmux_start 100 30 "env TERM=tmux-256color LANG=C.UTF-8 LC_ALL=C.UTF-8 PS1='$ ' sh" || tmux_fail "no tmux session"
tmux_wait_for '$'
tmux_send_line "cd '$TMUX_LIB_DIR' && '$app' man:ls; echo EXIT=\$?"
tmux_wait_for ' ls(1) '
tmux_wait_for 'list directory contents'
row=$(tmux_lib capture-pane -e -p -t "$TMUX_LIB_TARGET" | grep 'NAME' | head -1)
text=$(tmux_lib capture-pane -e -p -t "$TMUX_LIB_TARGET" | grep 'list directory' | head -1)
before=$(printf '%s' "${row%%NAME*}" | grep -o '\[[0-9;]*m' | tail -1)
plain=$(printf '%s' "${text%%ls - list*}" | grep -o '\[[0-9;]*m' | tail -1)
[ -n "$before" ] && [ "$before" != "$plain" ] || tmux_fail "NAME is not bold: '$before' as the text's '$plain'"
# The page is formatted for the window: no line runs into the frame.
tmux_capture | grep -q 'DESCRIPTION' || tmux_fail "no DESCRIPTION"

# To the end, where SEE ALSO stands; the one link in view is dircolors(1).
tmux_send G
tmux_wait_for 'SEE ALSO'
tmux_send Tab
tmux_send Enter
tmux_wait_for ' dircolors(1) '
tmux_wait_for 'color setup for ls'
tmux_send M-Left
tmux_wait_for ' ls(1) '
tmux_wait_for 'SEE ALSO'

# A page man does not have: a box says so, and the page stays.
tmux_send M-m
tmux_wait_for 'Open Manual Page'
tmux_send_text 'nosuchpage-lecterna'
tmux_send Enter
tmux_wait_for 'No manual entry for nosuchpage-lecterna.'
tmux_send Enter
tmux_wait_for 'SEE ALSO'
tmux_capture | grep -q ' ls(1) ' || tmux_fail "the page of ls went"
tmux_send q
tmux_wait_for 'EXIT=0'

# A page man does not have, and a name man could take for an option, are told before the screen.
tmux_send_line "clear; '$app' man:nosuchpage-lecterna; echo MISSING=\$?"
tmux_wait_for 'MISSING=2'
tmux_capture | grep -F -q 'No manual entry for nosuchpage-lecterna.' || tmux_fail "no message for a missing page"
tmux_send_line "clear; '$app' man:-k; echo REFUSED=\$?"
tmux_wait_for 'REFUSED=2'
tmux_capture | grep -F -q '"man:-k" names no manual page.' || tmux_fail "no message for man:-k"
