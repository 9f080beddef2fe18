#!/usr/bin/env bash
# Times Lecterna against the tools a user would pick instead, on the same deterministic corpus, and prints
# each ratio against its goal. Usage: bench/compare.sh [MB]   (default 100 million bytes)
# Environment: LECTERNA_BENCH_DIR (build folder, default build-bench), RUNS (runs per timing, default 5).
# Every timing is the median of RUNS wall-clock runs after one warm-up run, the files in the page cache.
set -euo pipefail

MB=${1:-100}
ROOT=$(cd "$(dirname "$0")/.." && pwd)
BUILD=${LECTERNA_BENCH_DIR:-$ROOT/build-bench}
RUNS=${RUNS:-5}
CLI=$BUILD/bench/lecterna_bench_cli
VIEWER_BENCH=$BUILD/bench/viewer_bench
export LC_ALL=C

[[ -x $CLI ]] || { echo "compare.sh: $CLI is missing; run make bench" >&2; exit 1; }
[[ $MB =~ ^[0-9]+$ && $MB -gt 0 ]] || { echo "usage: compare.sh [MB]" >&2; exit 2; }

WORK=$(mktemp -d "${TMPDIR:-/tmp}/lecterna-compare-XXXXXX")
trap 'rm -rf "$WORK"' EXIT
TEXT=$WORK/corpus.txt
BOOK=$WORK/corpus.bk
OUT=$WORK/out

"$CLI" corpus "$TEXT" "$MB"
printf '[BOOK]\r\nTitle=Title\r\nMargins=on\r\nMarginLeft=0\r\nMarginRight=60\r\nMarginTop=3\r\n' >"$BOOK"
printf 'MarginBottom=60\r\nLinesPerPage=66\r\nHeader=on\r\nFooter=on\r\nPageNumbers=on\r\n' >>"$BOOK"
printf '[Corpus]\r\nFILE=%s\r\nPageNumbers=on\r\nStartPage=1\r\n' "$TEXT" >>"$BOOK"
sync "$TEXT"            # no write-back of the new corpus while the timings run
cat "$TEXT" >/dev/null  # warm the page cache for every reader alike
TEXT_BYTES=$(stat -c %s "$TEXT")

# median CMD...: runs the command once untimed to warm up, then RUNS times, and prints the median wall
# time in seconds.
median() {
    local times=() start end
    "$@"
    for ((i = 0; i < RUNS; i++)); do
        start=$(date +%s%N)
        "$@"
        end=$(date +%s%N)
        times+=($((end - start)))
    done
    printf '%s\n' "${times[@]}" | sort -n | awk '{ t[NR] = $1 } END { printf "%.4f\n", t[int((NR + 1) / 2)] / 1e9 }'
}

run_load() { "$CLI" load "$BOOK" >/dev/null; }
run_fold() { fold -s -w 60 "$TEXT" >/dev/null; }
run_print() { "$CLI" print "$BOOK" "$OUT" >/dev/null; }
run_fold_pr() { fold -s -w 60 "$TEXT" | pr -l 66 -h Title >"$OUT"; }
# grep acts like -q when its output is /dev/null, so its count goes through a pipe.
run_grep() { grep -c -i -F 'printed matter' "$TEXT" | cat >/dev/null; }

ROWS=()
# row NAME OURS PEER GOAL: prints a table row with the ratio and whether it meets the goal.
row() {
    local verdict
    verdict=$(awk -v a="$2" -v b="$3" -v g="$4" 'BEGIN { r = a / b; printf "%.2f %s", r, (r <= g ? "met" : "MISSED") }')
    ROWS+=("$(printf '| %-28s | %10s | %10s | %6s | <= %-4s | %-6s |' "$1" "$2" "$3" "${verdict% *}" "$4" "${verdict#* }")")
}

echo "corpus: $TEXT_BYTES bytes, $RUNS runs per timing, $(nproc) cores, $(uname -sr)"
row "load (vs fold -s -w 60)" "$(median run_load)" "$(median run_fold)" 1.0
row "print (vs fold | pr)" "$(median run_print)" "$(median run_fold_pr)" 0.5
SEARCH=$("$CLI" search "$BOOK" 'printed matter' "$RUNS")
row "search (vs grep -c -i -F)" "$SEARCH" "$(median run_grep)" 1.0

PEAK_KB=$("$CLI" load "$BOOK" | awk '{ for (i = 1; i < NF; i++) if ($i == "peak_rss_kb") print $(i + 1) }')
PEAK_BYTES=$((PEAK_KB * 1024))
ROWS+=("$(awk -v p="$PEAK_BYTES" -v t="$TEXT_BYTES" 'BEGIN { r = p / t;
    printf "| %-28s | %10.1f | %10.1f | %6.2f | <= %-4s | %-6s |", "peak RSS, MB (vs text size)", p / 1e6, t / 1e6, r, "1.6", (r <= 1.6 ? "met" : "MISSED") }')")

if [[ -x $VIEWER_BENCH ]]; then
    # The cost of scrolling by a page must not grow with the chapter: 10,000,000 lines against 1,000.
    "$VIEWER_BENCH" --benchmark_filter='BM_ScrollPage' --benchmark_repetitions="$RUNS" \
        --benchmark_report_aggregates_only=true --benchmark_format=csv 2>/dev/null >"$WORK/viewer.csv" || true
    # CSV columns: name, iterations, real_time, cpu_time, time_unit; the median of the repetitions.
    SMALL=$(awk -F, '$1 ~ /BM_ScrollPage\/1000_median"?$/ { print $3 }' "$WORK/viewer.csv")
    LARGE=$(awk -F, '$1 ~ /BM_ScrollPage\/10000000_median"?$/ { print $3 }' "$WORK/viewer.csv")
    UNIT=$(awk -F, '$1 ~ /BM_ScrollPage\/1000_median"?$/ { print $5 }' "$WORK/viewer.csv")
    if [[ -n $SMALL && -n $LARGE ]]; then
        ROWS+=("$(awk -v a="$LARGE" -v b="$SMALL" -v u="$UNIT" 'BEGIN { r = a / b;
            printf "| %-28s | %10.1f | %10.1f | %6.2f | <= %-4s | %-6s |", "page scroll " u " (10M vs 1k)", a, b, r, "1.5", (r <= 1.5 ? "met" : "MISSED") }')")
    fi
else
    echo "(no viewer benchmark in $BUILD/bench: the scroll row is left out)"
fi

echo
echo "| measure                      |   lecterna |       peer |  ratio | goal    | result |"
echo "|------------------------------|------------|------------|--------|---------|--------|"
printf '%s\n' "${ROWS[@]}"
