#!/bin/sh
# The options of a pager in a real terminal: -F writes a text that fits on the screen to standard
# output and ends at once (also when LECTERNA=-FRX asks, as git's LESS=FRX does), and shows a longer
# one; +N opens it at line N with -N numbering the lines; q leaves a run on one text; -X keeps off the
# alternate screen and leaves the last screen in place.
# Usage: pager_options_test.sh PATH-TO-lecterna
app=$(cd "$(dirname "$1")" && pwd)/$(basename "$1")
. "$(dirname "$0")/tmux_lib.sh"
tmux_require || exit 77

printf 'first short line\nsecond short line\n' >"$TMUX_LIB_DIR/short.txt"
i=1
while [ $i -le 60 ]; do
    echo "long text row $i"
    i=$((i + 1))
done >"$TMUX_LIB_DIR/long.txt"

tmux_start 80 25 "env TERM=tmux-256color LANG=C.UTF-8 LC_ALL=C.UTF-8 PS1='$ ' sh" || tmux_fail "no tmux session"
tmux_wait_for '$'
tmux_send_line "cd '$TMUX_LIB_DIR' && '$app' -F short.txt > out.txt; echo EXIT=\$?"
tmux_wait_for 'EXIT=0'
[ "$(cat "$TMUX_LIB_DIR/out.txt")" = "$(cat "$TMUX_LIB_DIR/short.txt")" ] ||
    tmux_fail "-F wrote: $(cat "$TMUX_LIB_DIR/out.txt")"
# Colours go out as colours (sequences of the program's own making), a hostile title as visible glyphs.
printf 'a \033[31mred\033[0m \033]0;HACKED\007 N\bNA\bA\n' >"$TMUX_LIB_DIR/coloured.txt"
tmux_send_line "'$app' -F coloured.txt > coloured.out; echo COLOURED=\$?"
tmux_wait_for 'COLOURED=0'
grep -q "$(printf 'a \033\\[0;31mred\033\\[0m')" "$TMUX_LIB_DIR/coloured.out" || tmux_fail "-F lost the colour: $(od -c "$TMUX_LIB_DIR/coloured.out")"
grep -q "$(printf '\033\\[0;1mNA\033\\[0m')" "$TMUX_LIB_DIR/coloured.out" || tmux_fail "-F lost the bold"
grep -q "$(printf '\033')]0;" "$TMUX_LIB_DIR/coloured.out" && tmux_fail "-F wrote the title sequence"
grep -q ']0;HACKED' "$TMUX_LIB_DIR/coloured.out" || tmux_fail "-F dropped the title's text"

tmux_send_line "clear; LECTERNA=-FRX '$app' short.txt; echo SECOND=\$?"
tmux_wait_for 'SECOND=0'
tmux_capture | grep -F -q 'second short line' || tmux_fail "LECTERNA=-FRX did not write the text"

tmux_send_line "clear; LECTERNA=-FRX '$app' -N +30 long.txt; echo THIRD=\$?"
tmux_wait_for 'line 30/60'
tmux_capture | grep -F -q '  30 long text row 30' || tmux_fail "+30 -N did not show line 30 numbered"
tmux_send q
tmux_wait_for 'THIRD=0'

# -X: drawn on the terminal's own screen, the last screen stays after q, the prompt below it; without it
# the shell's screen comes back as it was.
sed 's/long/other/' "$TMUX_LIB_DIR/long.txt" >"$TMUX_LIB_DIR/other.txt"  # no place remembered
tmux_send_line "clear; '$app' -X other.txt; echo FOURTH=\$?"
tmux_wait_for 'other text row 20'
[ "$(tmux_format '#{alternate_on}')" = 0 ] || tmux_fail "-X went to the alternate screen"
tmux_send q
tmux_wait_for 'FOURTH=0'
tmux_capture | grep -F -q 'other text row 20' || tmux_fail "-X did not leave the last screen"
sed 's/long/third/' "$TMUX_LIB_DIR/long.txt" >"$TMUX_LIB_DIR/third.txt"
tmux_send_line "clear; '$app' third.txt; echo FIFTH=\$?"
tmux_wait_for 'third text row 20'
[ "$(tmux_format '#{alternate_on}')" = 1 ] || tmux_fail "without -X the alternate screen was not used"
tmux_send q
tmux_wait_for 'FIFTH=0'
if tmux_capture | grep -F -q 'third text row 20'; then tmux_fail "without -X the last screen stayed"; fi
