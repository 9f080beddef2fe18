#!/bin/sh
# Starting where standard output or input is no terminal: with output to a file or a pipe the screen
# is drawn on the controlling terminal, keys work, and the farewell goes to the file or pipe; with input
# from a file likewise. Without a usable terminal the start-up message keeps its text and adds the cause
# on the next line: no terminal, an unknown or unset terminal type, one that cannot move the cursor.
# Usage: start_up_test.sh PATH-TO-lecterna SOURCE-DIR
app=$1
guide=$2/samples/guide/guide.bk
. "$(dirname "$0")/tmux_lib.sh"
tmux_require || exit 77

tmux_start 80 25 "env TERM=tmux-256color LANG=C.UTF-8 LC_ALL=C.UTF-8 PS1='$ ' sh" || tmux_fail "no tmux session"
tmux_wait_for '$'
out=$TMUX_LIB_DIR/out.txt
n=0

# Runs the program with the redirections $1, opens the first chapter from the Index, quits, and checks
# that what reached $out is the farewell alone.
run_redirected() {
    rm -f "$out"
    n=$((n + 1))
    tmux_send_line "clear; ASAN_OPTIONS=detect_leaks=0 '$app' /b='$guide' $1; echo DONE$n=\$?"
    tmux_wait_for 'F10 Menu'
    tmux_send M-i
    tmux_send Enter
    tmux_wait_for 'PREFACE'
    tmux_send M-x
    tmux_wait_for "DONE$n=0"
    grep -F -q 'Thank you for using Lecterna' "$out" || tmux_fail "$1: no farewell in the output: $(cat "$out")"
    grep -F -q 'PREFACE' "$out" && tmux_fail "$1: the screen went to the output"
}
run_redirected ">'$out'"
run_redirected "| cat >'$out'"
run_redirected "</dev/null >'$out'"

# A terminal another program left non-blocking: a screen larger than the terminal takes at once still
# comes out whole (the status line at the bottom of 250 by 70 cells).
if command -v python3 >/dev/null 2>&1; then
    cat >"$TMUX_LIB_DIR/nonblocking.py" <<'PY'
import fcntl, os, sys
fcntl.fcntl(1, fcntl.F_SETFL, fcntl.fcntl(1, fcntl.F_GETFL) | os.O_NONBLOCK)
os.execv(sys.argv[1], sys.argv[1:])
PY
    tmux_lib resize-window -t "$TMUX_LIB_TARGET" -x 250 -y 70
    n=$((n + 1))
    tmux_send_line "clear; ASAN_OPTIONS=detect_leaks=0 python3 '$TMUX_LIB_DIR/nonblocking.py' '$app' /b='$guide'; echo DONE$n=\$?"
    tmux_wait_for 'F10 Menu'
    tmux_send M-x
    tmux_wait_for "DONE$n=0"
    tmux_lib resize-window -t "$TMUX_LIB_TARGET" -x 80 -y 25
fi

# The message and its cause, for a terminal type given as $1 (empty: unset).
expect_cause() {
    rm -f "$out"
    n=$((n + 1))
    tmux_send_line "clear; TERM=$1 ASAN_OPTIONS=detect_leaks=0 '$app' >'$out' 2>/dev/null; echo DONE$n=\$?"
    tmux_wait_for "DONE$n=1"
    printf 'Error initializing critical program data.\r\n%s\r\n' "$2" | cmp -s - "$out" ||
        tmux_fail "TERM=$1: the message is: $(cat -A "$out")"
}
expect_cause foo "Unknown terminal type 'foo'."
expect_cause dumb "Terminal type 'dumb' cannot move the cursor."
expect_cause '' "No terminal type: TERM is not set."

# No controlling terminal at all: a new session without one.
if command -v setsid >/dev/null 2>&1; then
    ASAN_OPTIONS=detect_leaks=0 setsid "$app" </dev/null >"$out" 2>/dev/null
    status=$?
    [ "$status" = 1 ] || tmux_fail "no terminal: exit status $status"
    printf 'Error initializing critical program data.\r\nNo terminal.\r\n' | cmp -s - "$out" ||
        tmux_fail "no terminal: the message is: $(cat -A "$out")"
fi
exit 0
