#!/bin/sh
# Loose texts in a real terminal: a folder holding text files, a binary file, a gzip'd text and a
# sub-folder opens as a book of its text files in name order (the .gz one read through zlib, the binary
# one and the sub-folder left out), with the first chapter's window open at once; a bare argument naming
# nothing ends with a message and status 2.
# Usage: loose_texts_test.sh PATH-TO-lecterna
app=$(cd "$(dirname "$1")" && pwd)/$(basename "$1")
. "$(dirname "$0")/tmux_lib.sh"
tmux_require || exit 77
command -v gzip >/dev/null 2>&1 || exit 77

dir="$TMUX_LIB_DIR/notes h"
mkdir -p "$dir/sub" || tmux_fail "cannot make the folder"
printf 'Alpha first line\nalpha second line\n' > "$dir/alpha.txt"
printf 'Beta packed line\n' > "$dir/beta.txt"
gzip "$dir/beta.txt"
printf 'MZ\000\001\002binary' > "$dir/core.bin"
printf 'Gamma\tafter a tab\n' > "$dir/gamma"
printf 'inside\n' > "$dir/sub/inner.txt"

tmux_start 80 25 "env TERM=tmux-256color LANG=C.UTF-8 LC_ALL=C.UTF-8 PS1='$ ' sh" || tmux_fail "no tmux session"
tmux_wait_for '$'
tmux_send_line "'$app' '$dir'; echo EXIT=\$?"
tmux_wait_for 'File  Index  Edit  Window  Help'
tmux_wait_for 'Alpha first line'
tmux_send M-i
tmux_wait_for 'beta.txt.gz'
pane=$(tmux_capture)
echo "$pane" | grep -q 'gamma' || tmux_fail "no chapter for the file without an extension"
echo "$pane" | grep -q 'core.bin' && tmux_fail "the binary file became a chapter"
echo "$pane" | grep -q 'inner.txt' && tmux_fail "the sub-folder was entered"
tmux_send Down
tmux_send Enter
tmux_wait_for 'Beta packed line'
tmux_send M-i
tmux_wait_for 'gamma'
tmux_send Down
tmux_send Down
tmux_send Enter
tmux_wait_for 'Gamma   after a tab'
tmux_send M-x
tmux_wait_for 'EXIT=0'

tmux_send_line clear
tmux_send_line "'$app' missin; echo EXIT=\$?"
tmux_wait_for 'EXIT=2'
tmux_capture | grep -q 'No file or folder named "missin".' || tmux_fail "no message for a missing file"
