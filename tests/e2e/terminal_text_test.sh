#!/bin/sh
# Text written for a terminal in a real terminal: a man page's overstrike shows as bold with no
# backspace left, SGR colours show as colours, and hostile sequences (a title, OSC 52 to the
# clipboard, clearing the screen) show as visible glyphs and never reach the terminal.
# Usage: terminal_text_test.sh PATH-TO-lecterna
app=$(cd "$(dirname "$1")" && pwd)/$(basename "$1")
. "$(dirname "$0")/tmux_lib.sh"
tmux_require || exit 77

# The man page as man writes it for a pager; where man is missing, the same overstrike by hand.
if ! MAN_KEEP_FORMATTING=1 MANWIDTH=80 man ls >"$TMUX_LIB_DIR/ls.txt" 2>/dev/null ||
    ! grep -q "$(printf 'N\bN')" "$TMUX_LIB_DIR/ls.txt"; then
    printf 'LS(1)\n\nN\bNA\bAM\bME\bE\n       ls - list directory contents\n' >"$TMUX_LIB_DIR/ls.txt"
fi
printf 'plain \033[31mREDTEXT\033[0m after\n\033]52;c;SEFDS0VE\007 clipboard\n\033]0;HACKED\007 title\n\033[2J clear\n' \
    >"$TMUX_LIB_DIR/hostile.txt"

tmux_start 80 25 "env TERM=tmux-256color LANG=C.UTF-8 LC_ALL=C.UTF-8 PS1='$ ' sh" || tmux_fail "no tmux session"
tmux_wait_for '$'
tmux_lib select-pane -t "$TMUX_LIB_TARGET" -T start
tmux_send_line "cd '$TMUX_LIB_DIR' && '$app' ls.txt; echo EXIT=\$?"
tmux_wait_for 'ls - list directory contents'
pane=$(tmux_capture)
echo "$pane" | grep -q 'NAME' || tmux_fail "no NAME"
echo "$pane" | grep -F -q '◘' && tmux_fail "a backspace shows"
# The colour in force where NAME begins is not that of the plain text after it.
row=$(tmux_lib capture-pane -e -p -t "$TMUX_LIB_TARGET" | grep 'NAME' | head -1)
text=$(tmux_lib capture-pane -e -p -t "$TMUX_LIB_TARGET" | grep 'ls - list' | head -1)
before=$(printf '%s' "${row%%NAME*}" | grep -o '\[[0-9;]*m' | tail -1)
plain=$(printf '%s' "${text%%ls - list*}" | grep -o '\[[0-9;]*m' | tail -1)
[ -n "$before" ] && [ "$before" != "$plain" ] || tmux_fail "NAME is not bold: '$before' as the text's '$plain'"
tmux_send q
tmux_wait_for 'EXIT=0'

tmux_send_line "clear; '$app' hostile.txt; echo SECOND=\$?"
tmux_wait_for 'REDTEXT'
# The colour is the driver's choice for red on the window (one that reads); it is not the plain text's.
row=$(tmux_lib capture-pane -e -p -t "$TMUX_LIB_TARGET" | grep 'REDTEXT' | head -1)
red=$(printf '%s' "${row%%REDTEXT*}" | grep -o '\[[0-9;]*m' | tail -1)
plain=$(printf '%s' "${row%%plain*}" | grep -o '\[[0-9;]*m' | tail -1)
[ -n "$red" ] && [ "$red" != "$plain" ] || tmux_fail "REDTEXT is not coloured: '$red' as the text's '$plain'"
pane=$(tmux_capture)
echo "$pane" | grep -F -q ']52;c;SEFDS0VE' || tmux_fail "the OSC 52 sequence is not shown"
echo "$pane" | grep -F -q ']0;HACKED' || tmux_fail "the title sequence is not shown"
echo "$pane" | grep -F -q '[2J clear' || tmux_fail "the clearing sequence is not shown"
echo "$pane" | grep -F -q 'File  Index' || tmux_fail "the screen was cleared"
[ "$(tmux_format '#{pane_title}')" = start ] || tmux_fail "the title changed to $(tmux_format '#{pane_title}')"
[ -z "$(tmux_lib list-buffers 2>/dev/null)" ] || tmux_fail "the clipboard was set: $(tmux_lib list-buffers)"
tmux_send q
tmux_wait_for 'SECOND=0'
