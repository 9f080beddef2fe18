#!/bin/sh
# The real program in a real terminal (tmux) under faults: killed by any signal whose default action ends
# the process it gives the terminal back (main screen, mouse reports off, cursor shown, echo and line
# editing on, the shell prompt answers); a book whose chapter files are a FIFO and /dev/zero opens with one
# message naming both and nothing blocks; after a storm of a hundred size changes (with the user guide open in two chapter windows, and
# with an empty desktop) its screen is whole at the last size and it still takes keys and quits normally.
# Usage: terminal_faults_test.sh PATH-TO-lecterna
app=$(cd "$(dirname "$1")" && pwd)/$(basename "$1")
. "$(dirname "$0")/../e2e/tmux_lib.sh"
tmux_require || exit 77

tmux_start 80 25 "env TERM=tmux-256color LANG=C.UTF-8 LC_ALL=C.UTF-8 PS1='$ ' sh" || tmux_fail "no tmux session"
tmux_send_line 'ulimit -c 0'  # no core files from the signals that dump one
tmux_wait_for '$'
pidfile=$TMUX_LIB_DIR/pid

# Starts the program, with the arguments $1, in the foreground of the pane's shell (exec keeps the pid the
# file names) and waits for its screen. A shell of its own reports the exit status: the interactive one would drop the rest of
# the line after a child killed by SIGINT.
start_app() {
    rm -f "$pidfile"
    tmux_send_line "clear; cd '$TMUX_LIB_DIR' && sh -c 'sh -c \"echo \\\$\\\$ >$pidfile; exec $app $1\"; echo EXIT=\$?'"
    tmux_wait_for 'F10 Menu'
    tmux_wait_format '#{alternate_on}#{mouse_button_flag}#{mouse_sgr_flag}' 111
}

# The terminal is the shell's again: main screen, no mouse reports, echo and canonical input, a prompt
# that runs a command.
check_restored() {
    tmux_wait_format '#{alternate_on}#{mouse_any_flag}#{mouse_button_flag}#{mouse_sgr_flag}#{cursor_flag}' 00001
    tmux_send_line "echo MODES$1 \$(stty -a | tr ' ;' '\\n\\n' | grep -x -e -icanon -e icanon -e -echo -e echo | sort | tr '\\n' ' ')"
    tmux_wait_for "MODES$1 echo icanon" || tmux_fail "terminal not restored after $2"
}

# Chapter files that are no regular files: one message naming each, then the book is open with its Index
# menu and no box left.
mkfifo "$TMUX_LIB_DIR/fifo"
printf '[BOOK]\r\n[Fifo]\r\nFILE=fifo\r\nShow=on\r\n[Zero]\r\nFILE=/dev/zero\r\nShow=on\r\n' >"$TMUX_LIB_DIR/bad.bk"
tmux_send_line "clear; cd '$TMUX_LIB_DIR' && '$app' /b=bad.bk; echo EXIT=\$?"
tmux_wait_for 'Error opening chapter file.'
tmux_wait_for '/dev/zero: not a regular file.'
tmux_capture | grep -F -q 'fifo: not a regular file.' || tmux_fail "the FIFO is not named"
tmux_send Escape
no_box() { ! tmux_lib_has_text 'Error opening'; }
tmux_lib_poll 10 no_box || tmux_fail "a message box is left"
tmux_wait_for 'Index'
tmux_send M-x
tmux_wait_for 'EXIT=0'

n=1
# The exit status is 128 + the signal; a sanitizer build reports SIGSEGV, SIGBUS and SIGFPE itself and
# exits with 1.
for pair in TERM:15 INT:2 HUP:1 SEGV:11 QUIT:3 ILL:4 TRAP:5 ABRT:6 BUS:7 FPE:8 USR1:10 USR2:12 PIPE:13 ALRM:14 \
    STKFLT:16 XCPU:24 XFSZ:25 VTALRM:26 PROF:27 IO:29 PWR:30 SYS:31; do
    signal=${pair%:*}
    start_app
    kill -"${pair#*:}" "$(cat "$pidfile")"
    tmux_wait_for 'EXIT='
    status=$(tmux_capture | sed -n 's/^EXIT=\([0-9]*\)$/\1/p' | tail -1)
    [ "$status" = $((128 + ${pair#*:})) ] || { [ "$status" = 1 ] && case $signal in SEGV | BUS | FPE) true ;; *) false ;; esac; } ||
        tmux_fail "exit status $status after SIG$signal"
    check_restored "$n" "SIG$signal"
    n=$((n + 1))
done

# A hundred size changes as fast as tmux makes them, then one last size.
storm() {
    i=0
    while [ $i -lt 100 ]; do
        tmux_lib resize-window -t "$TMUX_LIB_TARGET" -x $((20 + (i * 37) % 140)) -y $((5 + (i * 23) % 50))
        i=$((i + 1))
    done
    tmux_lib resize-window -t "$TMUX_LIB_TARGET" -x "$1" -y "$2"
}

# With the user guide open in two chapter windows: afterwards both are on screen and scroll.
guide=$(cd "$(dirname "$0")/../../samples/guide" && pwd)/guide.bk
start_app "/b=$guide"
tmux_wait_for 'Index'
tmux_send M-i
tmux_send Enter
tmux_wait_for 'Preface'
tmux_send M-i
tmux_send Down
tmux_send Enter
tmux_wait_for 'What Lecterna is'
storm 100 35
tmux_lib_poll 10 sh -c "tmux -S '$TMUX_LIB_SOCKET' capture-pane -p -t $TMUX_LIB_TARGET | sed -n 35p | grep -F -q 'F10 Menu'" ||
    tmux_fail "the status line is not on the last row after the storm with windows"
tmux_capture | sed -n 1p | grep -F -q 'Index' || tmux_fail "no Index menu after the storm"
tmux_capture | grep -F -q 'What Lecterna is' || tmux_fail "the front chapter window is gone after the storm"
before=$(tmux_capture | md5sum)
tmux_send PageDown
tmux_lib_poll 10 sh -c "[ \"\$(tmux -S '$TMUX_LIB_SOCKET' capture-pane -p -t $TMUX_LIB_TARGET | md5sum)\" != '$before' ]" ||
    tmux_fail "PgDn did not scroll the chapter after the storm"
tmux_send M-x
tmux_wait_for 'EXIT=0'
check_restored "$n" "the resize storm with windows"
n=$((n + 1))

start_app
storm 90 30
tmux_lib_poll 10 sh -c "tmux -S '$TMUX_LIB_SOCKET' capture-pane -p -t $TMUX_LIB_TARGET | sed -n 30p | grep -F -q 'F10 Menu'" ||
    tmux_fail "the status line is not on the last row after the storm"
tmux_capture | sed -n 1p | grep -F -q 'File  Edit  Window  Help' || tmux_fail "no menu bar after the storm"
[ "$(tmux_capture | sed -n 15p | cut -c1-90 | grep -c '░░░░░░░░░░')" = 1 ] || tmux_fail "no desktop after the storm"
tmux_send F10
tmux_send Down
tmux_wait_for 'Printer setup...'
tmux_send Escape
tmux_send Escape
tmux_send M-x
tmux_wait_for 'EXIT=0'
check_restored "$n" "the resize storm"

echo "terminal faults e2e: passed"
