#!/bin/sh
# A smoke run of the shipped Release program (make build): it starts with no dynamic loader where the
# build made it static, says its version, prints the sample guide in batch to the same bytes as the
# tested build, and opens the guide in a real terminal (tmux) and quits, leaving the shell's modes as
# they were.
# Usage: smoke-release.sh RELEASE-BUILD-DIR SOURCE-DIR [TESTED-BUILD-DIR]
set -u
app=$(cd "$1" && pwd)/lecterna
source_dir=$(cd "$2" && pwd)
tested=${3:+$(cd "$3" && pwd)}
. "$source_dir/tests/e2e/tmux_lib.sh"

fail() {
    echo "smoke: FAILED: $1"
    exit 1
}

[ -x "$app" ] || fail "no program at $app (run make build)"
if readelf -l "$app" 2>/dev/null | grep -q 'interpreter'; then
    echo "smoke: $app is dynamically linked (the static C library or zlib is missing here)"
else
    echo "smoke: $app is static"
fi
"$app" --version | grep -q '^Lecterna 1.0' || fail "--version"

mkdir "$TMUX_LIB_DIR/guide" && cp "$source_dir"/samples/guide/*.bk "$source_dir"/samples/guide/*.txt \
    "$TMUX_LIB_DIR/guide/" || fail "cannot copy the guide"
(cd "$TMUX_LIB_DIR" && "$app" --batch /p=guide/guide.bk /l=release.prn) || fail "batch print"
pages=$(tr -cd '\f' <"$TMUX_LIB_DIR/release.prn" | wc -c)
[ "$pages" -ge 10 ] || fail "the batch print holds $pages pages"
if [ -n "$tested" ]; then
    (cd "$TMUX_LIB_DIR" && "$tested/lecterna" --batch /p=guide/guide.bk /l=tested.prn) || fail "tested batch print"
    cmp "$TMUX_LIB_DIR/release.prn" "$TMUX_LIB_DIR/tested.prn" || fail "the Release build prints other bytes"
fi
echo "smoke: batch print of the guide, $pages pages"

tmux_require || exit 0
tmux_start 80 25 "env TERM=xterm-256color LANG=C.UTF-8 PS1='$ ' sh" || fail "no tmux session"
tmux_wait_for '$'
tmux_send_line "cd '$TMUX_LIB_DIR' && '$app' /b=guide/guide.bk; echo EXIT=\$?"
tmux_wait_for 'File  Index  Edit  Window  Help'
tmux_send M-x
tmux_wait_for 'EXIT=0'
echo "smoke: opened the guide in tmux and quit"
