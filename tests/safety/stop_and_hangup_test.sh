#!/bin/sh
# The real program in tmux, stopped and continued, and with its terminal gone. Stopped by SIGTSTP or Ctrl+Z it gives
# the terminal back (main screen, mouse reports off, cursor shown, echo and line editing on) and the shell
# takes over; on fg it takes the terminal again (alternate screen, mouse reports, no echo) and draws the
# whole screen afresh. After a SIGSTOP, which it cannot see, fg brings it back the same way. With SIGHUP
# ignored, closing its terminal ends it within seconds instead of leaving it spinning.
# Usage: stop_and_hangup_test.sh PATH-TO-lecterna
app=$(cd "$(dirname "$1")" && pwd)/$(basename "$1")
. "$(dirname "$0")/../e2e/tmux_lib.sh"
tmux_require || exit 77
command -v bash >/dev/null 2>&1 || { echo "SKIPPED: bash is not installed"; exit 77; }

# bash for its job control: it puts its own modes back when a job stops.
tmux_start 80 25 "env TERM=tmux-256color LANG=C.UTF-8 LC_ALL=C.UTF-8 PS1='$ ' bash --norc --noprofile -i" ||
    tmux_fail "no tmux session"
tmux_wait_for '$'
pidfile=$TMUX_LIB_DIR/pid
tty_modes() {
    stty -a <"$(tmux_format '#{pane_tty}')" | tr ' ;' '\n\n' | grep -x -e -icanon -e icanon -e -echo -e echo | sort |
        tr '\n' ' '
}
program_modes() { [ "$(tty_modes)" = "-echo -icanon " ]; }
# The menu bar's top row with its colours: it reads as at the start once the program has left menu mode.
bar_row() { tmux_lib capture-pane -e -p -t "$TMUX_LIB_TARGET" | head -n 1; }

# The program alone on the command line: bash would run the rest of a list once it stops.
tmux_send_line "cd '$TMUX_LIB_DIR'"
tmux_send_line "sh -c 'echo \$\$ >$pidfile; exec $app'"
tmux_wait_for 'F10 Menu'
tmux_wait_format '#{alternate_on}#{mouse_button_flag}#{mouse_sgr_flag}' 111
idle_bar=$(bar_row)
bar_is_idle() { [ "$(bar_row)" = "$idle_bar" ]; }

n=1
# Stopped by kill -TSTP, by kill -STOP (which it cannot see), and by its own Ctrl+Z (File > Suspend).
for signal in TSTP STOP Ctrl+Z; do
    if [ "$signal" = Ctrl+Z ]; then tmux_send C-z; else kill -"$signal" "$(cat "$pidfile")"; fi
    tmux_wait_for 'Stopped'
    [ "$signal" = STOP ] || tmux_wait_format '#{alternate_on}#{mouse_any_flag}#{mouse_button_flag}#{mouse_sgr_flag}#{cursor_flag}' 00001
    tmux_send_line "clear; echo MODES$n \$(stty -a | tr ' ;' '\\n\\n' | grep -x -e -icanon -e icanon -e -echo -e echo | sort | tr '\\n' ' ')"
    tmux_wait_for "MODES$n echo icanon" || tmux_fail "terminal not given back on SIG$signal"
    tmux_send_line 'fg'
    # Everything is drawn again: the menu bar and the status line on the fresh alternate screen.
    tmux_wait_for 'F10 Menu'
    tmux_wait_for 'File  Edit  Window  Help'
    tmux_wait_format '#{alternate_on}#{mouse_button_flag}#{mouse_sgr_flag}' 111
    tmux_lib_poll 10 program_modes || tmux_fail "after SIG$signal and fg the terminal is in modes $(tty_modes)"
    # Keys are keys again, not echoed bytes.
    tmux_send F10
    tmux_send Down
    tmux_wait_for 'Printer setup...'
    tmux_send Escape
    tmux_send Escape
    # Keys the program has not read yet would go to the shell once it stops.
    tmux_lib_poll 10 bar_is_idle || tmux_fail "the menu bar did not leave menu mode"
    n=$((n + 1))
done
tmux_send M-x
# Typed before it has ended, the next line would be its keys.
tmux_wait_format '#{alternate_on}' 0
tmux_send_line 'echo EXIT=$?'
tmux_wait_for 'EXIT=0'

# Hang-up with SIGHUP ignored: the window and its terminal go, the program must follow.
rm -f "$pidfile"
tmux_lib new-window -d -t "$TMUX_LIB_TARGET" -n lost "sh -c 'trap \"\" HUP; echo \$\$ >$pidfile; exec $app'"
tmux_lib_poll 10 test -s "$pidfile" || tmux_fail "the program in the second window did not start"
pid=$(cat "$pidfile")
sleep 1
tmux_lib kill-window -t "$TMUX_LIB_TARGET:lost"
tmux_lib_poll 10 sh -c "! kill -0 $pid 2>/dev/null" || {
    kill -KILL "$pid"
    tmux_fail "the program went on after its terminal was closed"
}

echo "stop and hang-up e2e: passed"
