#!/bin/sh
# tools/check-layers.py over a copy of the source tree: it passes as the tree is, and fails, naming the
# file and line, once an include that goes up or sideways is planted.
# Usage: layers_test.sh SOURCE-DIR
check="$1/tools/check-layers.py"
T=$(mktemp -d)
trap 'rm -rf "$T"' EXIT
failures=0

fresh() {
    rm -rf "$T/tree" && mkdir -p "$T/tree" && cp -R "$1/src" "$T/tree/src"
}
expect() {  # expect WHAT STATUS PATTERN
    python3 "$check" "$T/tree" >"$T/out" 2>&1
    status=$?
    if [ "$status" != "$2" ] || ! grep -q -e "$3" "$T/out"; then
        echo "FAIL: $1: status $status, wanted $2 and \"$3\" in:"
        cat "$T/out"
        failures=$((failures + 1))
    fi
}

fresh "$1"
expect "the tree as it is" 0 "layers: passed"

fresh "$1"
printf '#include "app/shell/book_viewer_app.h"\n' >>"$T/tree/src/objects/format.cpp"
expect "objects including app" 1 "src/objects/format.cpp:[0-9]*: objects/ may not include app/"

fresh "$1"
printf '#include "tui/view.h"\n' >>"$T/tree/src/book/book.h"
expect "book including tui" 1 "src/book/book.h:[0-9]*: book/ may not include tui/"

fresh "$1"
printf '#include "viewer/chapter_window.h"\n' >>"$T/tree/src/print/page_map.cpp"
expect "print including viewer, a layer beside it" 1 "print/ may not include viewer/"

fresh "$1"
mkdir -p "$T/tree/src/app/extra"
printf '#include "objects/format.h"\n#include "print/page_map.h"\n' >"$T/tree/src/app/extra/new_part.cpp"
expect "app including layers below it, from a sub-folder" 0 "layers: passed"

[ "$failures" = 0 ] && echo "layers check: passed"
[ "$failures" = 0 ]
