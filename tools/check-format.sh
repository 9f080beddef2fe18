#!/bin/sh
# Lists the C++ files of src, tests and bench that clang-format would change; fails when there are any.
# Usage: check-format.sh SOURCE-DIR
# Skipped (exit 77) without clang-format 14, the version the tree is formatted with: other versions
# break lines differently.
cd "$1" || exit 1
if ! command -v clang-format >/dev/null 2>&1; then
    echo "format: skipped, clang-format is not installed (Debian package clang-format)"
    exit 77
fi
version=$(clang-format --version | sed -n 's/.*version \([0-9]*\).*/\1/p')
if [ "$version" != 14 ]; then
    echo "format: skipped, clang-format $version formats differently from the tree's version 14"
    exit 77
fi
bad=""
for f in $(find src tests bench -name '*.cpp' -o -name '*.h' | sort); do
    clang-format --style=file "$f" | cmp -s - "$f" || bad="$bad $f"
done
if [ -n "$bad" ]; then
    echo "format: these files differ from clang-format's layout (run: clang-format -i FILE):"
    for f in $bad; do echo "  $f"; done
    exit 1
fi
echo "format: passed"
