#!/bin/sh
# The Open dialog in a real terminal: F3 opens it on *.BK with the input line focused; Tab moves to the
# file list, where typing finds a folder and Enter goes into it; Alt+B (its label) goes back to the input
# line, where typed text shows and replaces the wildcard; Enter opens the book named in another case;
# Alt+F and Esc leave a second Open dialog without changing anything; Alt+X quits with exit code 0.
# Usage: dialogs_test.sh PATH-TO-lecterna SOURCE-DIR
app=$(cd "$(dirname "$1")" && pwd)/$(basename "$1")
source_dir=$2
. "$(dirname "$0")/tmux_lib.sh"
tmux_require || exit 77

# A folder of our own holding a copy of the sample book in Guide/ and a file the wildcard leaves out.
work="$TMUX_LIB_DIR/work"
mkdir -p "$work" && cp -r "$source_dir/samples/guide" "$work/Guide" && : > "$work/notes.txt" ||
    tmux_fail "cannot lay out the test folder"

cursor_is() { tmux_wait_format '#{cursor_x},#{cursor_y}' "$1"; }

tmux_start 80 25 "env TERM=tmux-256color LANG=C.UTF-8 LC_ALL=C.UTF-8 PS1='$ ' sh" || tmux_fail "no tmux session"
tmux_wait_for '$'
tmux_send_line "cd '$work' && '$app'; echo EXIT=\$?"
tmux_wait_for 'F10 Menu'

# F3: the dialog, centred on the desktop (its cell x, y is screen 14 + x, 2 + y). The input line at
# row 5 holds the wildcard, with the cursor after it; the list shows .. and Guide/, not notes.txt.
tmux_send F3
tmux_wait_for 'Open Book'
tmux_wait_for 'Guide/'
tmux_capture | grep -F -q 'notes.txt' && tmux_fail "notes.txt does not match *.BK"
tmux_capture | grep -F -q '*.BK' || tmux_fail "the input line does not show the wildcard"
cursor_is 22,5

# Tab to the list; "g" finds Guide/, Enter goes into it.
tmux_send Tab
tmux_send_text 'g'
tmux_send Enter
tmux_wait_for 'Guide/*.BK'
tmux_wait_for 'guide.bk'

# Alt+B: back to the input line; the typed name replaces the wildcard.
tmux_send M-b
tmux_send_text 'GUIDE.BK'
tmux_wait_for 'GUIDE.BK'
cursor_is 26,5

# Enter: the name in another case finds guide.bk and the book opens.
tmux_send Enter
tmux_wait_for 'File  Index  Edit  Window  Help'
tmux_capture | grep -F -q 'Open Book' && tmux_fail "the dialog did not close"

# A second Open: Alt+F reaches the list, Esc cancels, the book stays open.
tmux_send F3
tmux_wait_for 'Open Book'
tmux_send M-f
tmux_send Escape
tmux_lib_poll 10 sh -c "! tmux -S '$TMUX_LIB_SOCKET' capture-pane -p -t $TMUX_LIB_TARGET | grep -F -q 'Open Book'" ||
    tmux_fail "Esc did not close the dialog"
tmux_capture | grep -F -q 'File  Index  Edit  Window  Help' || tmux_fail "Cancel closed the book"

tmux_send M-x
tmux_wait_for 'EXIT=0'
echo "dialogs e2e: passed"
