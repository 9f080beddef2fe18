#!/bin/sh
# Alt keys in a real xterm with its stock settings, on a private X server: Alt+X leaves the program.
# xterm sends Alt as an ESC prefix only when the program asks for it, so this is where the terminal's
# own Alt handling is tested (tmux always sends the prefix).
# Usage: xterm_alt_test.sh PATH-TO-lecterna
lecterna=$1
for tool in xterm Xvfb xdotool; do
    if ! command -v $tool >/dev/null 2>&1; then
        echo "SKIPPED: $tool is not installed (Debian packages xterm, xvfb, xdotool)"
        exit 77
    fi
done
dir=$(mktemp -d "${TMPDIR:-/tmp}/lecterna-xterm.XXXXXX") || exit 1
xvfb=
xterm_pid=
cleanup() {
    [ -n "$xterm_pid" ] && kill "$xterm_pid" 2>/dev/null
    [ -n "$xvfb" ] && kill "$xvfb" 2>/dev/null
    rm -rf "$dir"
}
trap cleanup EXIT
trap 'exit 1' INT TERM HUP

# The server picks a free display itself and names it on the descriptor given.
Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp 3>"$dir/display" >/dev/null 2>&1 &
xvfb=$!
tries=0
while [ ! -s "$dir/display" ]; do
    tries=$((tries + 1))
    [ $tries -gt 100 ] && { echo "SKIPPED: Xvfb did not start"; exit 77; }
    sleep 0.1
done
DISPLAY=:$(cat "$dir/display")
export DISPLAY

printf 'A plain text.\nIts second line.\n' >"$dir/text.txt"
XDG_STATE_HOME="$dir/state" LANG=C.UTF-8 LC_ALL=C.UTF-8 xterm -geometry 100x30 \
    -e sh -c "'$lecterna' '$dir/text.txt'; echo \$? >'$dir/exit'" >/dev/null 2>&1 &
xterm_pid=$!

# Alt+X until the program has gone (the first ones may come before it has taken the terminal).
tries=0
while [ ! -s "$dir/exit" ]; do
    tries=$((tries + 1))
    if [ $tries -gt 20 ]; then
        echo "FAILED: Alt+X did not leave the program in xterm"
        exit 1
    fi
    xdotool search --sync --class xterm windowfocus >/dev/null 2>&1
    sleep 1
    xdotool key alt+x >/dev/null 2>&1
    sleep 0.5
done
status=$(cat "$dir/exit")
[ "$status" = 0 ] || { echo "FAILED: exit status $status after Alt+X"; exit 1; }
echo "PASSED: Alt+X left the program in xterm after $tries tries"
