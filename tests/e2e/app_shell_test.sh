#!/bin/sh
# The application in a real terminal: it starts with its menu bar and status line, F10 opens the menu
# bar and Esc leaves it, Alt+H opens the Help menu, Alt+X quits with exit code 0, the farewell text is
# printed after the screen is given back, and the terminal is as the shell had it. Help switches end
# with exit code 0 before the screen is taken; without a usable terminal the start-up fails with exit 1.
# Usage: app_shell_test.sh PATH-TO-lecterna
app=$(cd "$(dirname "$1")" && pwd)/$(basename "$1")  # the test runs it from a folder of its own
. "$(dirname "$0")/tmux_lib.sh"
tmux_require || exit 77

tmux_start 80 25 "env TERM=tmux-256color LANG=C.UTF-8 LC_ALL=C.UTF-8 PS1='$ ' sh" || tmux_fail "no tmux session"
tmux_wait_for '$'
tmux_send_line "cd '$TMUX_LIB_DIR' && '$app'; echo EXIT=\$?"
tmux_wait_for 'F10 Menu'
tmux_wait_format '#{alternate_on}#{mouse_button_flag}#{mouse_sgr_flag}' 111
tmux_capture | grep -F -q 'File  Edit  Window  Help' || tmux_fail "no menu bar"
tmux_capture | grep -F -q '░░░░' || tmux_fail "no desktop pattern"

# F10 highlights the bar; Down drops the File menu; Esc twice leaves the menus.
tmux_send F10
tmux_send Down
tmux_wait_for 'Printer setup...'
tmux_send Escape
tmux_send Escape
tmux_lib_poll 10 sh -c "! tmux -S '$TMUX_LIB_SOCKET' capture-pane -p -t $TMUX_LIB_TARGET | grep -F -q 'Printer setup'" ||
    tmux_fail "the File menu did not close"

# Alt+H opens Help, Enter shows the About box, Esc closes it.
tmux_send M-h
tmux_wait_for 'About...'
tmux_send Enter
tmux_wait_for 'About Lecterna'
tmux_wait_for 'User guide: Help > User guide'
tmux_send Escape
tmux_lib_poll 10 sh -c "! tmux -S '$TMUX_LIB_SOCKET' capture-pane -p -t $TMUX_LIB_TARGET | grep -F -q 'About Lecterna'" ||
    tmux_fail "the About box did not close"

tmux_send M-x
tmux_wait_for 'EXIT=0'
tmux_wait_for 'Thank you for using Lecterna'
tmux_wait_for 'Manual page: man lecterna'
tmux_wait_format '#{alternate_on}#{mouse_any_flag}#{mouse_button_flag}#{mouse_sgr_flag}' 0000
tmux_send_line "echo MODES \$(stty -a | tr ' ;' '\\n\\n' | grep -x -e -icanon -e icanon -e -echo -e echo | sort | tr '\\n' ' ')"
tmux_wait_for 'MODES echo icanon'

# Help switches end with exit code 0 before the screen is taken; a terminal the program cannot use
# gives the start-up failure message and exit code 1.
n=0
for arg in '/?:Usage:  Lecterna' '-h:Usage: lecterna' '/H:Usage:  Lecterna' 'help:Usage:  Lecterna' \
    '--help:Usage: lecterna'; do
    n=$((n + 1))
    usage="$TMUX_LIB_DIR/usage$n"
    tmux_send_line "'$app' '${arg%%:*}' >'$usage'; echo HELP$n=\$? \$(grep -c -F '${arg#*:}' '$usage')"
    tmux_wait_for "HELP$n=0 1"
done
tmux_send_line "clear"
tmux_send_line "TERM=dumb '$app'; echo DUMB=\$?"
tmux_wait_for 'DUMB=1'
tmux_send_line "setsid -w '$app' </dev/null; echo NOTTY=\$?"
tmux_wait_for 'NOTTY=1'
# Not -x: under load the shell's prompt can share the line the message starts.
[ "$(tmux_capture | grep -c -F 'Error initializing critical program data.')" = 2 ] ||
    tmux_fail "the start-up failure message is missing"

echo "app shell e2e: passed"
