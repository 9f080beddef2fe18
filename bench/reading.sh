#!/usr/bin/env bash
# Times the loading of one chapter read the ways a chapter file can come: plain code page 437 text, the
# same text in UTF-8 (converted at load), the same text gzip'd, and long runs of blank lines (40, 120 and
# 240 million: loading must stay linear up to the line store's ceiling). Usage: bench/reading.sh [MB]
# (default 100 million bytes of corpus). Environment: LECTERNA_BENCH_DIR (build folder, default
# build-bench), RUNS (runs per timing, default 5), BLANK (the blank-line counts in millions, default
# "40 120 240"). Every timing is the median of RUNS wall-clock runs after one warm-up run.
set -euo pipefail

MB=${1:-100}
ROOT=$(cd "$(dirname "$0")/.." && pwd)
BUILD=${LECTERNA_BENCH_DIR:-$ROOT/build-bench}
RUNS=${RUNS:-5}
BLANK=${BLANK:-40 120 240}
CLI=$BUILD/bench/lecterna_bench_cli
export LC_ALL=C

[[ -x $CLI ]] || { echo "reading.sh: $CLI is missing; run make bench" >&2; exit 1; }
[[ $MB =~ ^[0-9]+$ && $MB -gt 0 ]] || { echo "usage: reading.sh [MB]" >&2; exit 2; }

WORK=$(mktemp -d "${TMPDIR:-/tmp}/lecterna-reading-XXXXXX")
trap 'rm -rf "$WORK"' EXIT

"$CLI" corpus "$WORK/plain.txt" "$MB"
# The same words with accented letters and typographic punctuation: two and three bytes each in UTF-8.
sed 's/book/b\xc3\xb6\xc3\xb6k/g; s/, /\xe2\x80\x94 /g; s/the /th\xc3\xa9 /g' "$WORK/plain.txt" >"$WORK/utf8.txt"
gzip -6 -c "$WORK/plain.txt" >"$WORK/plain.txt.gz"

book() {  # book NAME FILE: a book of one chapter wrapped to 60
    printf '[BOOK]\r\nTitle=T\r\nMargins=on\r\nMarginLeft=0\r\nMarginRight=60\r\n[C]\r\nFILE=%s\r\n' "$2" >"$WORK/$1.bk"
}
book plain "$WORK/plain.txt"
book utf8 "$WORK/utf8.txt"
book gz "$WORK/plain.txt.gz"
for n in $BLANK; do
    head -c "${n}000000" /dev/zero | tr '\0' '\n' >"$WORK/blank$n.txt"
    book "blank$n" "$WORK/blank$n.txt"
done
sync
cat "$WORK"/*.txt "$WORK"/*.gz >/dev/null

. "$ROOT/bench/bench_lib.sh"
load() { "$CLI" load "$WORK/$1.bk" >/dev/null; }
peak() { "$CLI" load "$WORK/$1.bk" | awk '{ for (i = 1; i < NF; i++) if ($i == "peak_rss_kb") printf "%.1f", $(i + 1) / 1000 }'; }
fold_plain() { fold -s -w 60 "$WORK/plain.txt" >/dev/null; }
fold_gz() { gzip -dc "$WORK/plain.txt.gz" | fold -s -w 60 >/dev/null; }

echo "corpus: $(stat -c %s "$WORK/plain.txt") bytes plain, $(stat -c %s "$WORK/utf8.txt") UTF-8," \
    "$(stat -c %s "$WORK/plain.txt.gz") gzip'd; $RUNS runs per timing, $(nproc) cores, $(uname -sr)"
printf '| %-24s | %9s | %9s | %6s | %9s |\n' "load" "Lecterna" "peer" "ratio" "peak MB"
printf '|%s|%s|%s|%s|%s|\n' "--------------------------" "-----------" "-----------" "--------" "-----------"
FOLD=$(median fold_plain)
row() {  # row NAME OURS PEER PEAK
    printf '| %-24s | %9s | %9s | %6s | %9s |\n' "$1" "$2" "$3" "$(awk -v a="$2" -v b="$3" 'BEGIN { printf "%.2f", a / b }')" "$4"
}
row "plain (vs fold -s -w 60)" "$(median load plain)" "$FOLD" "$(peak plain)"
row "UTF-8 (vs fold -s -w 60)" "$(median load utf8)" "$FOLD" "$(peak utf8)"
row "gzip (vs gzip -dc | fold)" "$(median load gz)" "$(median fold_gz)" "$(peak gz)"
FIRST=""
for n in $BLANK; do
    T=$(median load "blank$n")
    [[ -n $FIRST ]] || FIRST="$T/$n"
    # The peer column is the time the first count would take scaled to this one: linear means ratio 1.
    row "${n}M blank lines (linear)" "$T" "$(awk -v f="$FIRST" -v n="$n" 'BEGIN { split(f, a, "/"); printf "%.4f", a[1] * n / a[2] }')" "$(peak "blank$n")"
done
