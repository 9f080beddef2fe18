#!/bin/sh
# Builds tsan_tests with ThreadSanitizer and runs it; any report fails the test.
# Usage: run.sh SOURCE_DIR TSAN_BUILD_DIR
# Exit 77 (skipped) when the compiler cannot link a ThreadSanitizer program here.
set -eu
src=$1
build=$2

probe=$(mktemp -d)
trap 'rm -rf "$probe"' EXIT
printf '#include <thread>\nint main() { std::thread([] {}).join(); }\n' >"$probe/p.cpp"
if ! c++ -fsanitize=thread "$probe/p.cpp" -o "$probe/p" >/dev/null 2>&1 || ! "$probe/p" >/dev/null 2>&1; then
  echo "tsan: skipped, no ThreadSanitizer runtime here (Debian package libtsan2 with g++)"
  exit 77
fi

mkdir -p "$build"
flags="-g -O1 -fno-omit-frame-pointer -fsanitize=thread"
cmake -S "$src" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE= -DLECTERNA_TSAN=ON -DLECTERNA_SANITIZE=OFF \
  -DCMAKE_CXX_FLAGS="$flags" -DCMAKE_EXE_LINKER_FLAGS="-fsanitize=thread" >"$build/configure.log" 2>&1 \
  || { cat "$build/configure.log"; exit 1; }
cmake --build "$build" --target tsan_tests -j "${JOBS:-4}" >"$build/build.log" 2>&1 \
  || { tail -50 "$build/build.log"; exit 1; }
TSAN_OPTIONS="halt_on_error=1 exitcode=66 second_deadlock_stack=1" "$build/tests/tsan/tsan_tests" --gtest_brief=1
