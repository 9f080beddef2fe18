#!/bin/sh
# The program under each terminal type a user may have: xterm-256color, tmux-256color, screen, linux and
# vt100. Each starts with the guide open, highlights File on F10 in a look of its own (on the vt100,
# which has no colours, the bar is reverse video and the highlight is not), opens a chapter from the
# Index menu, and quits with Alt+X and exit code 0. A type without a terminfo entry is skipped.
# Usage: product_terminals_test.sh PATH-TO-lecterna SOURCE-DIR
app=$(cd "$(dirname "$1")" && pwd)/$(basename "$1")
source_dir=$2
. "$(dirname "$0")/tmux_lib.sh"
tmux_require || exit 77

mkdir "$TMUX_LIB_DIR/guide" &&
    cp "$source_dir"/samples/guide/*.bk "$source_dir"/samples/guide/*.txt "$TMUX_LIB_DIR/guide/" ||
    tmux_fail "cannot copy the guide"

# The menu bar's row with its escape sequences; F10 changes only how it looks, so a change there is
# the highlight showing.
bar() { tmux_lib capture-pane -e -p -t "$TMUX_LIB_TARGET" -S 0 -E 0; }
bar_changed() { ! bar | cmp -s - "$TMUX_LIB_DIR/bar.before"; }

tmux_start 80 25 "env LANG=C.UTF-8 LC_ALL=C.UTF-8 PS1='$ ' sh" || tmux_fail "no tmux session"
tmux_wait_for '$'
tried=0
for term in xterm-256color tmux-256color screen linux vt100; do
    if ! infocmp "$term" >/dev/null 2>&1; then
        echo "no terminfo entry for $term: skipped"
        continue
    fi
    tried=$((tried + 1))
    # A clear screen first: the vt100 has no alternate screen, so what a run drew stays.
    tmux_send_line "printf '\\033[H\\033[2J'; echo CLEA''RED-$term"
    tmux_wait_for "CLEARED-$term"
    tmux_send_line "cd '$TMUX_LIB_DIR/guide' && TERM=$term '$app' /b=guide.bk; echo EXIT-$term=\$?"
    tmux_wait_for 'F10 Menu'
    tmux_wait_for 'File  Index  Edit  Window  Help'

    bar >"$TMUX_LIB_DIR/bar.before"
    tmux_send F10
    tmux_lib_poll 10 bar_changed || tmux_fail "$term: F10 changed nothing on the bar"
    if [ "$term" = vt100 ]; then
        case $(bar) in
        *'[7m'*) ;;
        *) tmux_fail "vt100: the bar is not in reverse video: $(bar | cat -v | cut -c1-200)" ;;
        esac
    fi
    tmux_send Escape

    tmux_send M-i
    tmux_wait_for 'Keys and menus'
    tmux_send k
    tmux_wait_for 'KEYS AND MENUS'
    tmux_send M-x
    tmux_wait_for "EXIT-$term=0"
    tmux_wait_for 'Thank you for using Lecterna'
    echo "$term: passed"
done
[ "$tried" -gt 0 ] || { echo "SKIPPED: no terminfo entry for any of the types"; exit 77; }
echo "product terminals e2e: passed"
