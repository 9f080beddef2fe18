#!/bin/sh
# Printing the sample book at start in a real terminal: /p= with /l= naming a print file (a relative path,
# taken from the folder the program starts in) prints the whole guide and leaves it open; the file holds
# its pages: every page LinesPerPage lines, each ended by CR LF, and a form feed after each, with every
# chapter's title as a page header. A second run asks before it replaces the file (the run did not write
# it), and then replaces it rather than adding to it.
# Usage: print_book_test.sh PATH-TO-lecterna SOURCE-DIR
app=$(cd "$(dirname "$1")" && pwd)/$(basename "$1")
source_dir=$2
. "$(dirname "$0")/tmux_lib.sh"
tmux_require || exit 77

# A copy of the guide, so that nothing can change the repository's.
mkdir "$TMUX_LIB_DIR/guide" &&
    cp "$source_dir"/samples/guide/*.bk "$source_dir"/samples/guide/*.txt "$TMUX_LIB_DIR/guide/" ||
    tmux_fail "cannot copy the guide"
book="$TMUX_LIB_DIR/guide/guide.bk"
out="$TMUX_LIB_DIR/out.prn"
lines_per_page=$(tr -d '\r' < "$book" | sed -n 's/^LinesPerPage=//p' | head -n 1)

run_print() {
    tmux_send_line "cd '$TMUX_LIB_DIR' && '$app' /p=guide/guide.bk /l=out.prn; echo EXIT=\$?"
    tmux_wait_for 'File  Index  Edit  Window  Help'
    if [ "$1" = replace ]; then
        tmux_wait_for "Replace $out?"
        tmux_send Enter
    fi
    # The book is printed before the first key is read, and the box that says so is up.
    tmux_wait_for 'pages printed to'
    tmux_send Enter
    tmux_send M-f
    tmux_wait_for 'Printer setup...'
    tmux_send Escape
    [ -s "$out" ] || tmux_fail "no print file"
    [ ! -e "$TMUX_LIB_DIR/guide/out.prn" ] ||
        tmux_fail "the print file went to the book's folder"
    tmux_send M-x
    tmux_wait_for 'EXIT=0'
    tmux_send_line clear
}

tmux_start 80 25 "env TERM=tmux-256color LANG=C.UTF-8 LC_ALL=C.UTF-8 PS1='$ ' sh" || tmux_fail "no tmux session"
tmux_wait_for '$'
run_print

pages=$(tr -cd '\f' < "$out" | wc -c)
lines=$(wc -l < "$out")
crlf=$(grep -c "$(printf '\r')\$" "$out")
[ "$pages" -ge 10 ] || tmux_fail "only $pages pages"
[ "$lines" -eq $((pages * lines_per_page)) ] || tmux_fail "$lines lines on $pages pages of $lines_per_page"
[ "$crlf" -eq "$lines" ] || tmux_fail "$crlf of $lines lines end in CR LF"
[ "$(tail -c 1 "$out" | od -An -c | tr -d ' ')" = '\f' ] ||
    tmux_fail "the last page is not ended by a form feed"
# Each chapter section's title, without its "~" marks, heads a page.
tr -d '\r' < "$book" | sed -n 's/^\[\(.*\)\]$/\1/p' | grep -v -x -i 'book' | tr -d '~' |
    while read -r title; do
        tr -d '\r' < "$out" | sed 's/^ *//' | grep -q -F -x -- "$title" ||
            { echo "FAILED: no page headed \"$title\""; exit 1; }
    done || exit 1
grep -q 'Lecterna User Guide' "$out" || tmux_fail "no footer with the book's title"

size=$(wc -c < "$out")
run_print replace
[ "$(wc -c < "$out")" -eq "$size" ] ||
    tmux_fail "a second run added to the print file instead of replacing it"

# From a script: without a terminal (a new session, as cron runs it), and with --batch in one, the same
# pages go to the print file with no screen and no farewell; a failure is one line on standard error and
# exit status 1.
batch="$TMUX_LIB_DIR/batch.prn"
(cd "$TMUX_LIB_DIR" && setsid -w "$app" --print=guide/guide.bk --port=batch.prn </dev/null \
    >"$TMUX_LIB_DIR/stdout" 2>"$TMUX_LIB_DIR/stderr") || tmux_fail "the print without a terminal failed"
cmp -s "$batch" "$out" || tmux_fail "the print without a terminal differs from the one in the terminal"
[ ! -s "$TMUX_LIB_DIR/stdout" ] && [ ! -s "$TMUX_LIB_DIR/stderr" ] ||
    tmux_fail "the print without a terminal wrote: $(cat "$TMUX_LIB_DIR/stdout" "$TMUX_LIB_DIR/stderr")"
rm -f "$batch"
tmux_send_line "cd '$TMUX_LIB_DIR' && '$app' --batch /p=guide/guide.bk /l=batch.prn >stdout 2>stderr; echo BATCH=\$?"
tmux_wait_for 'BATCH=0'
cmp -s "$batch" "$out" || tmux_fail "--batch printed other pages than the program in the terminal"
[ ! -s "$TMUX_LIB_DIR/stdout" ] || tmux_fail "--batch wrote to standard output: $(cat "$TMUX_LIB_DIR/stdout")"
status=0
setsid -w "$app" /p="$TMUX_LIB_DIR/guide/guide.bk" /l=LPT3 </dev/null >"$TMUX_LIB_DIR/stdout" \
    2>"$TMUX_LIB_DIR/stderr" || status=$?
[ "$status" -eq 1 ] || tmux_fail "a port without a device gave exit status $status"
[ "$(cat "$TMUX_LIB_DIR/stderr")" = "Printer not ready (LPT3)." ] ||
    tmux_fail "a port without a device said: $(cat "$TMUX_LIB_DIR/stderr")"
[ ! -s "$TMUX_LIB_DIR/stdout" ] || tmux_fail "a failed batch print wrote to standard output"

echo "print book e2e: passed ($pages pages)"
