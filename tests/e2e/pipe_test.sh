#!/bin/sh
# Texts from a pipe in a real terminal: the first lines show while the producer is still writing, End
# follows the text as it grows, Esc stops reading and keeps what came, a producer that dies leaves what it
# wrote, binary bytes show harmlessly, "-" and /dev/stdin name standard input, the program serves as
# man's pager, and leaving writes nothing after the shell's screen is given back.
# Usage: pipe_test.sh PATH-TO-lecterna
app=$(cd "$(dirname "$1")" && pwd)/$(basename "$1")
. "$(dirname "$0")/tmux_lib.sh"
tmux_require || exit 77

tmux_start 80 25 "env TERM=tmux-256color LANG=C.UTF-8 LC_ALL=C.UTF-8 PS1='$ ' sh" || tmux_fail "no tmux session"
tmux_wait_for '$'

# Leaves the program and checks it said nothing more: the line after the exit status is the prompt.
leave() {
    tmux_send M-x
    tmux_wait_for 'EXIT=0'
    tmux_capture | grep -q 'Thank you\|Lecterna 1.0' && tmux_fail "a farewell was written after a piped text"
    tmux_send_line clear
    tmux_wait_format '#{cursor_y}' 0
}

# The texts are written with a pair of empty quotes inside, so that the command line typed never matches them.
# A slow producer: the first line shows at once, the second when it comes.
tmux_send_line "(echo FI''RST; sleep 3; echo SEC''OND) | '$app'; echo EXIT=\$?"
tmux_wait_for 'FIRST' 2
tmux_capture | grep -q 'SECOND' && tmux_fail "the second line came before it was written"
tmux_wait_for 'line 1/1'
tmux_wait_for 'SECOND' 6
tmux_wait_for 'line 1/2'
leave

# End while the text is read: the view stays at the end as more comes.
tmux_send_line "(seq 1 5; sleep 1; seq 6 300; sleep 1; seq 301 400; sleep 3) | '$app' -; echo EXIT=\$?"
tmux_wait_for 'line 1/5'
tmux_send End
tmux_wait_for '400' 8
tmux_capture | true
tmux_capture | grep -q 'line 3[0-9][0-9]/400' || tmux_fail "End did not follow the text to its end"
leave

# Esc while reading: reading stops, what came stays and nothing after it is shown.
tmux_send_line "(echo BEF''ORE; sleep 2; echo AF''TER) | '$app' /dev/stdin; echo EXIT=\$?"
tmux_wait_for 'BEFORE'
tmux_send Escape
sleep 3
tmux_capture | grep -q 'AFTER' && tmux_fail "Esc did not stop reading"
tmux_capture | grep -q 'line 1/1' || tmux_fail "what came before Esc is gone"
leave

# A producer killed midway leaves the lines it wrote.
tmux_send_line "sh -c 'echo ONE; echo TW""O; kill -9 \$\$; echo THR""EE' | '$app'; echo EXIT=\$?"
tmux_wait_for 'TWO'
tmux_wait_for 'line 1/2'
tmux_capture | grep -q 'THREE' && tmux_fail "a line after the kill"
leave

# Binary bytes: every byte value, shown without harm to the terminal.
tmux_send_line "awk 'BEGIN { for (i = 0; i < 256; i++) printf \"%c\", i; print \"\"; print \"tail line\" }' | '$app'; echo EXIT=\$?"
tmux_wait_for 'line 1/4'  # four lines of the text, shown in seven rows
tmux_wait_for 'standard input'
tmux_capture | grep -q 'File  Index  Edit  Window  Help' || tmux_fail "the binary text moved the screen"
leave
tmux_send_line "echo still here"
tmux_wait_for 'still here'

# As man's pager.
if command -v man >/dev/null 2>&1 && man -w ls >/dev/null 2>&1; then
    tmux_send_line clear
    tmux_send_line "MANPAGER='$app' man ls; echo EXIT=\$?"
    tmux_wait_for 'list directory contents' 10
    tmux_wait_for 'LS(1)'
    leave
fi
exit 0
