#!/bin/sh
# GNU Info manuals in a real terminal, on this machine's own: grep.info.gz named as a file, its links, n and
# the index looked up; find (a split manual) by name through INFOPATH, its last node, which lies in the
# last part, reached from the Index menu. Skipped where the manuals are not installed.
# Usage: manuals_test.sh PATH-TO-lecterna
app=$(cd "$(dirname "$1")" && pwd)/$(basename "$1")
. "$(dirname "$0")/tmux_lib.sh"
tmux_require || exit 77
info=/usr/share/info
[ -f "$info/grep.info.gz" ] && [ -f "$info/find.info.gz" ] && [ -f "$info/find.info-2.gz" ] || exit 77

tmux_start 100 30 "env TERM=tmux-256color LANG=C.UTF-8 LC_ALL=C.UTF-8 PS1='$ ' sh" || tmux_fail "no tmux session"
tmux_wait_for '$'
tmux_send_line "'$app' '$info/grep.info.gz'; echo EXIT=\$?"
tmux_wait_for 'Window  Manual  Help'
tmux_wait_for 'prints lines that contain a match'
tmux_capture | grep -q 'File: grep.info' && tmux_fail "the node header is shown"
# The first link in view is the menu's "Introduction".
tmux_send Tab
tmux_send Enter
tmux_wait_for '1 Introduction'
tmux_send n
tmux_wait_for '2 Invoking'
tmux_send l
tmux_wait_for '1 Introduction'
tmux_send i
tmux_send_text 'files-with-matches'
tmux_send Enter
tmux_wait_for 'Index "files-with-matches"'
tmux_send Enter
tmux_wait_for 'General Output Control'
tmux_send M-x
tmux_wait_for 'EXIT=0'

tmux_send_line clear
tmux_send_line "INFOPATH='$info' '$app' info:find; echo EXIT=\$?"
tmux_wait_for 'Window  Manual  Help'
tmux_wait_for 'GNU Findutils'
tmux_send M-i
tmux_send End
tmux_send Enter
tmux_wait_for 'This is a list of all of the primaries'
tmux_send t
tmux_wait_for 'GNU Findutils'
tmux_send M-x
tmux_wait_for 'EXIT=0'
