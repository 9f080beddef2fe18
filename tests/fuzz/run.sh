#!/bin/sh
# Builds the fuzz targets with clang and runs each over its seed corpus.
# Usage: run.sh SOURCE_DIR FUZZ_BUILD_DIR [SECONDS_PER_TARGET]   (default 5 seconds)
# LECTERNA_FUZZ_SEED sets libFuzzer's seed (default 1, so short runs are repeatable; 0 picks one at random).
# Exit 77 (skipped) when clang++ or its fuzzer runtime is missing.
set -eu
src=$1
build=$2
seconds=${3:-5}
seed=${LECTERNA_FUZZ_SEED:-1}

if ! command -v clang++ >/dev/null 2>&1; then
  echo "fuzz: skipped, clang++ is not installed (Debian packages clang and libclang-rt-14-dev)"
  exit 77
fi
probe=$(mktemp -d)
# The targets write their scratch files under TMPDIR: a folder of this run's, removed with it.
scratch=$(mktemp -d)
trap 'rm -rf "$probe" "$scratch"' EXIT
printf 'extern "C" int LLVMFuzzerTestOneInput(const unsigned char*, unsigned long) { return 0; }\n' >"$probe/p.cpp"
if ! clang++ -fsanitize=fuzzer "$probe/p.cpp" -o "$probe/p" >/dev/null 2>&1; then
  echo "fuzz: skipped, clang++ cannot link libFuzzer programs here (Debian package libclang-rt-14-dev)"
  exit 77
fi

mkdir -p "$build"
flags="-g -O1 -fno-omit-frame-pointer -fsanitize=fuzzer-no-link,address,undefined -fno-sanitize-recover=undefined"
cmake -S "$src" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE= -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_C_COMPILER=clang \
  -DLECTERNA_FUZZ=ON -DLECTERNA_SANITIZE=OFF -DCMAKE_CXX_FLAGS="$flags" \
  -DCMAKE_EXE_LINKER_FLAGS="-fsanitize=address,undefined" >"$build/configure.log" 2>&1 \
  || { cat "$build/configure.log"; exit 1; }
cmake --build "$build" --target fuzz_all >"$build/build.log" 2>&1 || { tail -50 "$build/build.log"; exit 1; }

status=0
for target in $(cat "$build/fuzz_targets.txt"); do
  work="$build/runs/$target"
  rm -rf "$work"
  mkdir -p "$work/found"
  # New inputs go to a scratch folder; the committed seeds are only read.
  if TMPDIR=$scratch "$build/tests/fuzz/$target" -max_total_time="$seconds" -seed="$seed" -timeout=10 -rss_limit_mb=2048 \
      -artifact_prefix="$work/" -print_final_stats=1 "$work/found" "$src/tests/fuzz/corpus/$target" \
      >"$work/log" 2>&1; then
    echo "fuzz: $target ok ($(grep -o 'stat::number_of_executed_units: *[0-9]*' "$work/log" | grep -o '[0-9]*$') runs)"
  else
    echo "fuzz: $target FAILED; the input is in $work, the log follows"
    tail -60 "$work/log"
    status=1
  fi
done
exit $status
