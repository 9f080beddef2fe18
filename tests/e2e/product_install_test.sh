#!/bin/sh
# The install rules: everything is installed under a fresh prefix, the installed program answers
# --version with "Lecterna 1.0", the installed manual page renders with man -l, and the installed guide
# is a whole book that the installed program opens and reads.
# make install runs the same rules on a Release build of its own; here they run on the tested build, and
# make's dry run shows that PREFIX reaches them.
# Usage: product_install_test.sh BUILD-DIR SOURCE-DIR
build=$1
source_dir=$2
. "$(dirname "$0")/tmux_lib.sh"
prefix="$TMUX_LIB_DIR/prefix with space"

fail() {
    echo "FAILED: $1"
    exit 1
}

if command -v make >/dev/null 2>&1; then
    make -s -n -C "$source_dir" install PREFIX=/opt/lecterna-check 2>/dev/null |
        grep -q -- '--install .* --prefix /opt/lecterna-check' || fail "make install does not pass PREFIX on"
fi
cmake --install "$build" --prefix "$prefix" >"$TMUX_LIB_DIR/install.log" 2>&1 ||
    { cat "$TMUX_LIB_DIR/install.log"; fail "cmake --install"; }

for f in bin/lecterna share/man/man1/lecterna.1 share/lecterna/guide/guide.bk; do
    [ -f "$prefix/$f" ] || fail "$f was not installed"
done
[ -x "$prefix/bin/lecterna" ] || fail "the installed program is not executable"

# Every chapter file the guide names is installed beside it, matched in any case as the program does
# (and nothing of the build tree).
guide="$prefix/share/lecterna/guide"
grep -i '^FILE=' "$guide/guide.bk" | sed 's/^[^=]*=//' | tr -d '\r' | while read -r name; do
    ls "$guide" | grep -i -x -F -q -- "$name" || { echo "FAILED: chapter $name missing"; exit 1; }
done || exit 1
ls "$guide" | grep -q -v -e '\.bk$' -e '\.txt$' && fail "files other than the book were installed"

version=$("$prefix/bin/lecterna" --version) || fail "--version ended with an error"
[ "$version" = "Lecterna 1.0" ] || fail "--version printed \"$version\""

if command -v man >/dev/null 2>&1; then
    page=$(MANWIDTH=80 LANG=C.UTF-8 man -l "$prefix/share/man/man1/lecterna.1" 2>"$TMUX_LIB_DIR/man.err") ||
        fail "man -l failed: $(cat "$TMUX_LIB_DIR/man.err")"
    for text in NAME SYNOPSIS OPTIONS --version /b=book 'EXIT STATUS' FILES; do
        printf '%s\n' "$page" | grep -F -q -- "$text" || fail "the manual page lacks \"$text\""
    done
    # A roff mistake shows as a warning on stderr or as a raw request in the text.
    [ -s "$TMUX_LIB_DIR/man.err" ] && fail "man -l warned: $(cat "$TMUX_LIB_DIR/man.err")"
    printf '%s\n' "$page" | grep -E -q '^\.[A-Z]{1,2}( |$)' && fail "a roff request shows in the page"
else
    echo "man is not installed: the page rendering is not checked"
fi

# The installed program opens the installed guide (copied, as the README says) in a real terminal.
# Without tmux the run in a terminal cannot be checked: a skip, not a pass.
tmux_require || exit 77
cp -r "$prefix/share/lecterna/guide" "$TMUX_LIB_DIR/guide"
run="env TERM=xterm-256color LANG=C.UTF-8 LC_ALL=C.UTF-8 '$prefix/bin/lecterna'"
tmux_start 80 25 "$run /b='$TMUX_LIB_DIR/guide/guide.bk'" ||
    tmux_fail "no tmux session"
tmux_wait_for 'F10 Menu'
tmux_wait_for 'Index'
tmux_send M-x
tmux_wait_for 'Thank you for using Lecterna'
echo "product install: passed"
