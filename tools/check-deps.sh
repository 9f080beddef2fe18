#!/bin/sh
# Checks that the Debian packages the build needs are installed and prints the line that installs the rest.
# Usage: check-deps.sh [bench]
missing=""
need() { command -v "$1" >/dev/null 2>&1 || missing="$missing $2"; }
need cmake cmake
need ninja ninja-build
need g++ g++
need tmux tmux
[ -e /usr/include/ncursesw/curses.h ] || [ -e /usr/include/curses.h ] || missing="$missing libncurses-dev"
[ -e /usr/include/gtest/gtest.h ] || missing="$missing libgtest-dev"
[ -e /usr/include/gmock/gmock.h ] || missing="$missing libgmock-dev"
# make bench also needs Google Benchmark.
if [ "${1:-}" = bench ]; then
  [ -e /usr/include/benchmark/benchmark.h ] || missing="$missing libbenchmark-dev"
fi
if [ -n "$missing" ]; then
  echo "Lecterna needs these Debian packages:$missing" >&2
  echo "Install them with:" >&2
  echo "  sudo apt-get install -y$missing" >&2
  exit 1
fi
