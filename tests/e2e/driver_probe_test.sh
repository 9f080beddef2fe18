#!/bin/sh
# The ncurses driver in a real terminal: driver_probe under tmux draws code page 437 glyphs, decodes
# keys and a mouse click, follows a resize, lends the terminal to a shell command and takes it back, and
# shows what was drawn before long work while the work goes on, and gives the terminal back after q and
# after SIGTERM, SIGINT, SIGHUP, SIGSEGV and SIGABRT, also during that work.
# Usage: driver_probe_test.sh PATH-TO-driver_probe
probe=$1
. "$(dirname "$0")/tmux_lib.sh"
tmux_require || exit 77

# The shell is dash-like sh on purpose: it has no line editor that would mend the terminal modes itself.
tmux_start 80 25 "env TERM=tmux-256color LANG=C.UTF-8 LC_ALL=C.UTF-8 PS1='$ ' sh" || tmux_fail "no tmux session"
tmux_wait_for '$'

# What the terminal looks like while the probe has lent it out (key s): the shell's modes, and neither
# the alternate screen nor mouse reports.
cat >"$TMUX_LIB_DIR/lent.sh" <<LENT
stty -a | tr ' ;' '\\n\\n' | grep -x -e -icanon -e icanon -e -echo -e echo | sort | tr '\\n' ' ' >'$TMUX_LIB_DIR/lent'
tmux -S '$TMUX_LIB_SOCKET' display-message -p -t $TMUX_LIB_TARGET '#{alternate_on}#{mouse_sgr_flag}' >>'$TMUX_LIB_DIR/lent'
LENT

start_probe() {
    tmux_send_line "DRIVER_PROBE_SHELL='sh $TMUX_LIB_DIR/lent.sh' '$probe' --pid-file '$TMUX_LIB_DIR/pid'"
    tmux_wait_for READY
    tmux_wait_format '#{alternate_on}#{mouse_button_flag}#{mouse_sgr_flag}' 111
}

# The terminal modes as the shell has them, and the typed line echoed back.
check_restored() {
    tmux_wait_format '#{alternate_on}#{mouse_any_flag}#{mouse_button_flag}#{mouse_sgr_flag}' 0000
    # The screen is given back before the probe has ended; a line typed in between would be read by
    # the probe, not the shell, so wait for the probe to be gone.
    probe_pid=$(cat "$TMUX_LIB_DIR/pid")
    tries=0
    while kill -0 "$probe_pid" 2>/dev/null && [ "$tries" -lt 200 ]; do
        sleep 0.05
        tries=$((tries + 1))
    done
    tmux_send_line "echo MODES$1 \$(stty -a | tr ' ;' '\\n\\n' | grep -x -e -icanon -e icanon -e -echo -e echo | sort | tr '\\n' ' ')"
    tmux_wait_for "MODES$1 echo icanon"
    # The terminal echoes the typed command line itself only in the shell's modes.
    tmux_capture | grep -F -q "echo MODES$1 \$(stty" || tmux_fail "typed text is not echoed after $2"
}

start_probe
for glyph in '☺' '═' '░' '╔'; do
    tmux_capture | grep -F -q "$glyph" || tmux_fail "glyph $glyph missing"
done
# The scripts row as itself; the direction control never reaches the terminal.
tmux_capture | grep -F -q "$(printf '[日本|café|e\314\201|Ж|·x]')" || tmux_fail "scripts row not shown as itself"
[ "$(tmux_lib display-message -p -t "$TMUX_LIB_TARGET" '#{cursor_x}')" = 1 ] || tmux_fail "cursor misplaced"

# tmux key name, then what the probe shows for it.
while read -r key expected; do
    tmux_send "$key"
    tmux_wait_for "$expected"
done <<'KEYS'
F3 KEY 3D00
C-F3 KEY 6000 S04
M-F3 KEY 6A00 S08
M-x KEY 2D00 S08
Escape KEY 011B
BTab KEY 0F00 S03
C-a KEY 0001 S04
Enter KEY 1C0D
C-Up KEY 8D00 S04
KEYS
tmux_send_text 'é'
tmux_wait_for 'KEY 0082'
tmux_send_text "日"
tmux_wait_for "KEY FF00 U+65E5"
tmux_send_text "$(printf '\033[<0;11;6M\033[<0;11;6m')"
tmux_wait_for 'MOUSE DOWN 10 5 B1'
tmux_wait_for 'MOUSE UP 10 5 B0'
tmux_send_text "$(printf '\033[<0;21;8M\033[<0;21;8m\033[<0;21;8M\033[<0;21;8m')"
tmux_wait_for 'MOUSE DOWN 20 7 B1 DOUBLE'
tmux_lib resize-window -t "$TMUX_LIB_TARGET" -x 100 -y 30
tmux_wait_for 'RESIZE 100 30'
tmux_wait_for 'SIZE 100x30'

tmux_send s
tmux_wait_for RESUMED
[ "$(cat "$TMUX_LIB_DIR/lent")" = "echo icanon 00" ] ||
    tmux_fail "the shell did not get the terminal back: $(cat "$TMUX_LIB_DIR/lent")"
tmux_wait_format '#{alternate_on}#{mouse_button_flag}#{mouse_sgr_flag}' 111
tmux_capture | grep -F -q '☺ ════════ ░░░░░░░░ ╔' || tmux_fail "not redrawn after Resume"
tmux_send F5
tmux_wait_for 'KEY 3F00'
# What is drawn at the start of long work reaches the terminal while the work goes on.
tmux_send w
tmux_wait_for WORKING 1
tmux_capture | grep -F -q WORKED && tmux_fail "the screen drawn before the work came only after it"
tmux_wait_for WORKED

tmux_send q
check_restored 1 "q"
tmux_send_line 'echo QUIT=$?'
tmux_wait_for 'QUIT=0'

n=2
for signal in TERM INT HUP SEGV ABRT; do
    start_probe
    kill -"$signal" "$(cat "$TMUX_LIB_DIR/pid")"
    check_restored "$n" "SIG$signal"
    n=$((n + 1))
done
# A signal while the screen is held back or being sent during long work.
for pause in 0 0.05 0.1; do
    start_probe
    tmux_send w
    sleep "$pause"
    kill -TERM "$(cat "$TMUX_LIB_DIR/pid")"
    check_restored "$n" "SIGTERM $pause s into work"
    n=$((n + 1))
done

echo "driver_probe e2e: passed"
