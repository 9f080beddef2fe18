#!/bin/sh
# The ncurses driver without UTF-8 or without colour: driver_probe under tmux with LANG=C shows the line
# drawing set and ASCII stand-ins; on a vt100 (no colour) highlights are reverse video, and on an
# 8-colour xterm the title bar keeps its blue background. An unknown or dumb terminal, or no terminal
# at all, is refused.
# Usage: driver_fallback_test.sh PATH-TO-driver_probe
probe=$1
. "$(dirname "$0")/tmux_lib.sh"
tmux_require || exit 77

tmux_start 80 25 "env LANG=C LC_ALL=C PS1='$ ' sh" || tmux_fail "no tmux session"
tmux_wait_for '$'

# Starts the probe for a terminal type on a clear screen (a vt100 has no alternate screen, so what the
# probe drew stays) and prints the glyph row with its attributes.
probe_row() {
    tmux_send_line "printf '\\033[H\\033[2J'; echo CLEA''RED-$1"
    tmux_wait_for "CLEARED-$1"
    tmux_lib_has_text READY && tmux_fail "screen not cleared"
    tmux_send_line "TERM=$1 '$probe'"
    tmux_wait_for READY
    tmux_lib capture-pane -e -p -t "$TMUX_LIB_TARGET" -S 2 -E 2
}

row=$(probe_row vt100)
# The smiling face has no stand-in but '?'; the double line, shade and corner come from the line-drawing
# set, which tmux shows by their letters q, a and l.
tmux_capture | grep -F -q '? qqqqqqqq aaaaaaaa l' || tmux_fail "vt100: glyph row not drawn with line drawing"
# Characters the terminal cannot show: a look-alike in their columns (é is e, a wide one ? and a space; the dot of a direction control is the set's bullet, ~).
tmux_capture | grep -F -q '[? ? |cafe|e|?|~x]' || tmux_fail "vt100: scripts row has no look-alikes"
case $row in
*'[7m'*aaaaaaaa*) ;;
*) tmux_fail "vt100: the grey shade row is not in reverse video: $row" ;;
esac
tmux_send q
tmux_wait_format '#{alternate_on}' 0

probe_row xterm >/dev/null
title=$(tmux_lib capture-pane -e -p -t "$TMUX_LIB_TARGET" -S 0 -E 0)
case $title in
*'44m'*driver_probe*) ;;
*) tmux_fail "xterm: the title bar is not blue: $title" ;;
esac
tmux_send q
tmux_wait_format '#{alternate_on}' 0

# Terminals the driver refuses: exit code 1 and a message, no exit from inside curses.
tmux_send_line "TERM=nosuchterm '$probe'; echo UNKNOWN=\$?"
tmux_wait_for 'UNKNOWN=1'
tmux_send_line "TERM=dumb '$probe'; echo DUMB=\$?"
tmux_wait_for 'DUMB=1'
tmux_send_line "setsid -w '$probe' </dev/null; echo NOTTY=\$?"
tmux_wait_for 'NOTTY=1'
[ "$(tmux_capture | grep -c 'driver_probe: cannot open the terminal')" = 3 ] || tmux_fail "refusals not reported"

echo "driver fallback e2e: passed"
