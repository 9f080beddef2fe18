#!/usr/bin/env bash
# Times Lecterna against the tools a user would pick instead, on the same deterministic corpora, and prints
# each ratio against its goal. Usage: bench/compare.sh [MB]   (default 100 million bytes)
# Environment: LECTERNA_BENCH_DIR (build folder, default build-bench), RUNS (runs per timing, default 5),
# CORPORA (default "docs synthetic": the corpus shaped like documentation, the synthetic one, or both),
# PDF_MB (size of the corpus printed to PDF, default 10; 0 leaves the PDF rows out), PDF_RUNS (runs of
# the slow PDF peers, default 1), BIG_MB (a docs corpus of that size for the first-screen rows, e.g. 1000;
# default 0 leaves them out; made in the work folder, so it needs that much free disk), ONLY=print (the
# load and print rows alone, for a quick look at a large corpus).
# Every timing is the median of RUNS wall-clock runs after one warm-up run, the files in the page cache.
# The terminal rows run the real program on a pseudo-terminal of 80 by 25 (bench/lecterna_pty); the
# write() counts need strace and are left out without it.
set -euo pipefail

MB=${1:-100}
ROOT=$(cd "$(dirname "$0")/.." && pwd)
BUILD=${LECTERNA_BENCH_DIR:-$ROOT/build-bench}
RUNS=${RUNS:-5}
CORPORA=${CORPORA:-docs synthetic}
CLI=$BUILD/bench/lecterna_bench_cli
PTY=$BUILD/bench/lecterna_pty
PROGRAM=$BUILD/lecterna
VIEWER_BENCH=$BUILD/bench/viewer_bench
export LC_ALL=C
export TERM=xterm-256color

[[ -x $CLI ]] || { echo "compare.sh: $CLI is missing; run make bench" >&2; exit 1; }
[[ $MB =~ ^[0-9]+$ && $MB -gt 0 ]] || { echo "usage: compare.sh [MB]" >&2; exit 2; }

WORK=$(mktemp -d "${TMPDIR:-/tmp}/lecterna-compare-XXXXXX")
trap 'rm -rf "$WORK"' EXIT
OUT=$WORK/out
ABSENT='printed matter'

# book TEXT BOOK: writes a book of one chapter over TEXT: margins 0/60, header, footer, page numbers.
book() {
    printf '[BOOK]\r\nTitle=Title\r\nMargins=on\r\nMarginLeft=0\r\nMarginRight=60\r\nMarginTop=3\r\n' >"$2"
    printf 'MarginBottom=60\r\nLinesPerPage=66\r\nHeader=on\r\nFooter=on\r\nPageNumbers=on\r\n' >>"$2"
    printf '[Corpus]\r\nFILE=%s\r\nShow=TRUE\r\nPageNumbers=on\r\nStartPage=1\r\n' "$1" >>"$2"
}

. "$ROOT/bench/bench_lib.sh"

run_load() { "$CLI" load "$BOOK" >/dev/null; }
run_fold() { fold -s -w 60 "$TEXT" >/dev/null; }
run_print() { "$CLI" print "$BOOK" "$OUT" >/dev/null; }
run_fold_pr() { fold -s -w 60 "$TEXT" | pr -l 66 -h Title >"$OUT"; }
# The same on the first two cores only, as a smaller machine has them (the peers pinned alike).
run_load2() { taskset -c 0,1 "$CLI" load "$BOOK" >/dev/null; }
run_fold2() { taskset -c 0,1 fold -s -w 60 "$TEXT" >/dev/null; }
run_print2() { taskset -c 0,1 "$CLI" print "$BOOK" "$OUT" >/dev/null; }
run_fold_pr2() { taskset -c 0,1 fold -s -w 60 "$TEXT" | taskset -c 0,1 pr -l 66 -h Title >"$OUT"; }
# grep acts like -q when its output is /dev/null, so its count goes through a pipe.
run_grep() { grep -c -i -F "$ABSENT" "$TEXT" | cat >/dev/null; }
PATTERN='[Zz]qx[0-9]+y'
COMMON=the
run_grep_e() { grep -c -E "$PATTERN" "$TEXT" | cat >/dev/null; }
run_grep_ie() { grep -c -i -E "$PATTERN" "$TEXT" | cat >/dev/null; }
run_grep_count() { grep -o -i -F "$COMMON" "$TEXT" | wc -l >/dev/null; }
run_grep_n() { grep -n "$COMMON" "$TEXT" | cat >/dev/null; }

ROWS=()
# row NAME OURS PEER GOAL: a table row with the ratio and whether it meets the goal.
row() {
    local verdict
    verdict=$(awk -v a="$2" -v b="$3" -v g="$4" 'BEGIN { r = a / b; printf "%.2f %s", r, (r <= g ? "met" : "MISSED") }')
    ROWS+=("$(printf '| %-44s | %10s | %10s | %6s | <= %-4s | %-6s |' "$1" "$2" "$3" "${verdict% *}" "$4" \
        "${verdict#* }")")
}

# mem_row NAME KB: a table row of a peak resident size against the text and the goal MEM_GOAL.
mem_row() {
    [[ -n $2 ]] || return 0  # a build whose pty driver does not tell
    ROWS+=("$(awk -v p="$(($2 * 1024))" -v t="$TEXT_BYTES" -v g="$MEM_GOAL" -v n="$1" 'BEGIN { r = p / t;
        printf "| %-44s | %10.1f | %10.1f | %6.2f | <= %-4s | %-6s |", n, p / 1e6, t / 1e6, r, g,
            (r <= g ? "met" : "MISSED") }')")
}

# pty_time LABEL ARGS...: the median seconds of LABEL from lecterna_pty ARGS.
pty_time() {
    local label=$1
    shift
    "$PTY" --runs "$RUNS" "$@" | awk -v l="$label" '$1 == l { print $2 }'
}

# writes_per_key N KEY QUIT FIRST PROGRAM...: write() calls per KEY, from strace -c over N presses less
# none, after the keys FIRST (steps separated by spaces).
writes_per_key() {
    local n=$1 key=$2 quit=$3 first=$4 steps=() counts=()
    shift 4
    for presses in 0 "$n"; do
        read -r -a steps <<<"$first"
        for ((k = 0; k < presses; k++)); do steps+=("-:$key"); done
        "$PTY" --runs 1 --start-quiet "$OPEN_QUIET" --quiet 150 "${steps[@]}" "-:$quit" -- \
            strace -f -c -e trace=write -o "$WORK/strace" "$@" >/dev/null
        counts+=("$(awk '$NF == "write" { print $4 }' "$WORK/strace")")
    done
    awk -v a="${counts[0]:-0}" -v b="${counts[1]:-0}" -v n="$n" 'BEGIN { printf "%.1f\n", (b - a) / n }'
}

CORES=$(nproc)
echo "$CORES cores, $(uname -sr), $RUNS runs per timing"
for KIND in $CORPORA; do
    TEXT=$WORK/$KIND.txt
    BOOK=$WORK/$KIND.bk
    if [[ $KIND == docs ]]; then "$CLI" corpus "$TEXT" "$MB" docs; else "$CLI" corpus "$TEXT" "$MB"; fi
    book "$TEXT" "$BOOK"
    sync "$TEXT"            # no write-back of the new corpus while the timings run
    cat "$TEXT" >/dev/null  # warm the page cache for every reader alike
    TEXT_BYTES=$(stat -c %s "$TEXT")
    LINES=$("$CLI" load "$BOOK" | awk '{ for (i = 1; i < NF; i++) if ($i == "lines") print $(i + 1) }')
    echo "$KIND corpus: $TEXT_BYTES bytes, $LINES display lines of $(awk -v b="$TEXT_BYTES" -v l="$LINES" \
        'BEGIN { printf "%.1f", b / l }') bytes on average"

    row "$KIND: load (vs fold -s -w 60)" "$(median run_load)" "$(median run_fold)" 0.35
    row "$KIND: print (vs fold | pr)" "$(median run_print)" "$(median run_fold_pr)" 0.2
    if ((CORES > 2)) && command -v taskset >/dev/null; then
        row "$KIND: load, 2 cores (vs fold)" "$(median run_load2)" "$(median run_fold2)" 0.35
        row "$KIND: print, 2 cores (vs fold | pr)" "$(median run_print2)" "$(median run_fold_pr2)" 0.2
    fi
    [[ ${ONLY:-} == print ]] && continue
    if [[ $KIND == docs ]]; then
        # The same text with one byte that is not UTF-8 at 99 %: read as code page 437 in the end.
        LATE=$WORK/late.txt
        head -c $((TEXT_BYTES * 99 / 100)) "$TEXT" >"$LATE"
        printf '\377' >>"$LATE"
        tail -c +$((TEXT_BYTES * 99 / 100 + 1)) "$TEXT" >>"$LATE"
        book "$LATE" "$WORK/late.bk"
        sync "$LATE"
        cat "$LATE" >/dev/null
        run_late() { "$CLI" load "$WORK/late.bk" >/dev/null; }
        row "$KIND: load, non-UTF-8 byte at 99% (vs clean)" "$(median run_late)" "$(median run_load)" 1.2
    fi
    # A loose text wrapped for a window of 80 columns, wrapped again for 60 (a resize).
    row "$KIND: re-wrap a loose text (vs fold -s -w 60)" "$("$CLI" rewrap "$TEXT" "$RUNS" |
        awk '{ for (i = 1; i < NF; i++) if ($i == "rewrap_s") print $(i + 1) }')" "$(median run_fold)" 0.5
    GREP=$(median run_grep)
    row "$KIND: search (vs grep -c -i -F)" "$("$CLI" search "$BOOK" "$ABSENT" "$RUNS")" "$GREP" 0.5

    GREP_N=$(median run_grep_n)
    row "$KIND: Find all \"$COMMON\" (vs grep -n)" "$("$CLI" findall "$BOOK" "$COMMON" "$RUNS" |
        awk '{ print $4 }')" "$GREP_N" 0.2

    PEAK_KB=$("$CLI" load "$BOOK" | awk '{ for (i = 1; i < NF; i++) if ($i == "peak_rss_kb") print $(i + 1) }')
    MEM_GOAL=$( ((TEXT_BYTES >= 100000000)) && echo 1.25 || echo 1.4)
    mem_row "$KIND: peak RSS, MB (vs text)" "$PEAK_KB"

    if [[ -x $PTY && -x $PROGRAM ]]; then
        # Through the real program: open the book, then Alt+S, the text, Enter, until the answer is shown.
        # The quiet time outlasts the load, which draws nothing while it reads.
        OPEN_QUIET=$((2000 + MB * 10))
        row "$KIND: search on the terminal (vs grep)" "$(pty_time search --start-quiet "$OPEN_QUIET" '-:\es' \
            "-:$ABSENT" 'search:\r:not found' '-:\r' '-:\ex' -- "$PROGRAM" "/b=$BOOK")" "$GREP" 0.5
        # A pattern that is not there, case matched (Alt+R, Alt+A) and then ignored (Alt+R alone).
        row "$KIND: pattern search on the terminal (vs grep -c -E)" "$(pty_time search --start-quiet \
            "$OPEN_QUIET" '-:\es' "-:$PATTERN" '-:\er' '-:\ea' 'search:\r:not found' '-:\r' '-:\ex' -- \
            "$PROGRAM" "/b=$BOOK")" "$(median run_grep_e)" 1.0
        row "$KIND: pattern search, case ignored (vs grep -c -i -E)" "$(pty_time search --start-quiet \
            "$OPEN_QUIET" '-:\es' "-:$PATTERN" '-:\er' 'search:\r:not found' '-:\r' '-:\ex' -- \
            "$PROGRAM" "/b=$BOOK")" "$(median run_grep_ie)" 1.0
        # A common word: from Enter to the frame's count of its matches over the book.
        row "$KIND: count of \"$COMMON\" on the terminal (vs grep -o -i -F | wc -l)" "$(pty_time count \
            --start-quiet "$OPEN_QUIET" '-:\es' "-:$COMMON" 'count:\r:match 1 of' '-:\ex' -- \
            "$PROGRAM" "/b=$BOOK")" "$(median run_grep_count)" 0.5
        # Find all of a common word: from Alt+F7 to the last byte of the list's window, after a search for
        # it. No text is awaited: only the cells that change are written, so the title may come in pieces.
        row "$KIND: Find all \"$COMMON\" on the terminal (vs grep -n)" "$(pty_time findall --start-quiet \
            "$OPEN_QUIET" '-:\es' "-:$COMMON" '-:\r' 'findall:\e[18;3~' '-:\ex' -- \
            "$PROGRAM" "/b=$BOOK")" "$GREP_N" 0.2
        OPEN=$("$PTY" --runs "$RUNS" --start-quiet "$OPEN_QUIET" '-:\ex' -- "$PROGRAM" "/b=$BOOK")
        row "$KIND: open on the terminal (vs fold)" "$(awk '$1 == "start" { print $2 }' <<<"$OPEN")" \
            "$(median run_fold)" 0.35
        mem_row "$KIND: program's peak RSS, MB (vs text)" "$(awk '$1 == "peak_rss_kb" { print $2 }' <<<"$OPEN")"
        if [[ $KIND == docs ]] && command -v less >/dev/null; then
            # The corpus through a pipe, End pressed once the first screen is shown: to the last byte of the
            # screen at the text's end (the sum of the medians of the two), against less +G, which shows
            # nothing until it has read the pipe to its end.
            PIPED=$("$PTY" --runs "$RUNS" --first 'standard input' 'end:\e[F' '-:q' -- \
                sh -c 'cat "$1" | exec "$0"' "$PROGRAM" "$TEXT" | awk '{ t[$1] = $2 } END { printf "%.4f\n", t["start"] + t["end"] }')
            row "$KIND: cat | lecterna, End (vs cat | less +G)" "$PIPED" "$(pty_time start --start-quiet "$OPEN_QUIET" \
                '-:q' -- sh -c 'cat "$1" | exec less +G' sh "$TEXT")" 1.2
        fi
        if [[ $KIND == docs ]] && command -v strace >/dev/null; then
            # The book open, its chapter shown from the Index menu, then 20 PgDn.
            PGDN=$(writes_per_key 20 '\e[6~' '\ex' '-:\ei -:\r' "$PROGRAM" "/b=$BOOK" 2>/dev/null)
            LESS_PGDN=-
            command -v less >/dev/null && LESS_PGDN=$(writes_per_key 20 '\e[6~' 'q' '' less "$TEXT" 2>/dev/null)
            ROWS+=("$(printf '| %-44s | %10s | %10s | %6s | <= %-4s | %-6s |' "write() calls per PgDn (vs less)" \
                "$PGDN" "$LESS_PGDN" "-" 2 "$(awk -v a="$PGDN" 'BEGIN { print (a <= 2 ? "met" : "MISSED") }')")")
        fi
    fi
done

[[ ${ONLY:-} == print ]] && PDF_MB=0
if [[ ${PDF_MB:-10} -gt 0 && -x $PROGRAM && -x $BUILD/lecterna-pdf ]]; then
    # The docs corpus of PDF_MB (default 10) MB printed to PDF by the real program in batch, against the
    # text-to-PDF chains a user would pick: paps and enscript, both through ps2pdf. The peers take minutes,
    # so each chain is timed PDF_RUNS times (default 1). The program runs from a copy beside a maker that
    # records its own peak size; memory is set against the text plus the two font files it embeds.
    PDF_TEXT=$WORK/pdf.txt
    PDF_BOOK=$WORK/pdf.bk
    "$CLI" corpus "$PDF_TEXT" "${PDF_MB:-10}" docs
    book "$PDF_TEXT" "$PDF_BOOK"
    mkdir -p "$WORK/bin"
    cp "$PROGRAM" "$WORK/bin/lecterna"
    printf '#!/bin/sh
exec /usr/bin/time -f %%M -o %s %s "$@"
' "$WORK/maker.kb" "$BUILD/lecterna-pdf" \
        >"$WORK/bin/lecterna-pdf"
    chmod +x "$WORK/bin/lecterna-pdf"
    cat "$PDF_TEXT" >/dev/null
    run_pdf() { "$WORK/bin/lecterna" --batch --print="$PDF_BOOK" --port="$WORK/out.pdf"; }
    run_paps() { fold -s -w 60 "$PDF_TEXT" | pr -l 66 | paps 2>/dev/null | ps2pdf - "$WORK/paps.pdf"; }
    run_enscript() { enscript -q -o - "$PDF_TEXT" | ps2pdf - "$WORK/enscript.pdf"; }
    PDF_OURS=$(median run_pdf)
    # slow CMD...: the median of PDF_RUNS runs without a warm-up run (the text is in the page cache).
    slow() {
        local times=() start end
        for ((i = 0; i < ${PDF_RUNS:-1}; i++)); do
            start=$(date +%s%N)
            "$@"
            end=$(date +%s%N)
            times+=($((end - start)))
        done
        printf '%s\n' "${times[@]}" | sort -n | awk '{ t[NR] = $1 } END { printf "%.4f\n", t[int((NR + 1) / 2)] / 1e9 }'
    }
    if command -v paps >/dev/null && command -v ps2pdf >/dev/null; then
        row "docs ${PDF_MB:-10} MB: to PDF (vs fold | pr | paps | ps2pdf)" "$PDF_OURS" "$(slow run_paps)" 0.5
    fi
    if command -v enscript >/dev/null && command -v ps2pdf >/dev/null; then
        row "docs ${PDF_MB:-10} MB: to PDF (vs enscript | ps2pdf)" "$PDF_OURS" "$(slow run_enscript)" 0.5
    fi
    if [[ -x /usr/bin/time ]]; then
        # The program's own peak: the same job to a print file (a PDF's peak would take the maker's in, as
        # the largest of the process and the children it waited for). The maker's is its own.
        "$WORK/bin/lecterna" --batch --print="$PDF_BOOK" --port="$WORK/out.pdf"
        MAKER_KB=$(tail -1 "$WORK/maker.kb")
        VIEWER_KB=$(/usr/bin/time -f %M "$WORK/bin/lecterna" --batch --print="$PDF_BOOK" --port="$WORK/out.prn" \
            2>&1 >/dev/null | tail -1)
        FONTS=$(cat /usr/share/fonts/truetype/dejavu/DejaVuSansMono.ttf \
            /usr/share/fonts/truetype/dejavu/DejaVuSansMono-Bold.ttf 2>/dev/null | wc -c)
        SAVED_TEXT=${TEXT_BYTES:-0}
        TEXT_BYTES=$(($(stat -c %s "$PDF_TEXT") + FONTS))
        MEM_GOAL=1.25
        mem_row "to PDF: program's peak RSS, MB (vs text+font)" "$VIEWER_KB"
        mem_row "to PDF: maker's peak RSS, MB (vs text+font)" "$MAKER_KB"
        TEXT_BYTES=$SAVED_TEXT
    fi
fi

if [[ ${ONLY:-} != print && -x $PTY && -x $PROGRAM ]] && command -v less >/dev/null; then
    # A book of one short chapter: from the start of the program to its first screen, against less FILE.
    printf 'Lecterna\nA short text.\n' >"$WORK/tiny.txt"
    printf '[BOOK]\r\nTitle=Tiny\r\n[Tiny]\r\nFILE=%s\r\nShow=TRUE\r\n' "$WORK/tiny.txt" >"$WORK/tiny.bk"
    TINY=$(pty_time start --quiet 100 '-:\ex' -- "$PROGRAM" "/b=$WORK/tiny.bk")
    LESS_TINY=$(pty_time start --quiet 100 '-:q' -- less "$WORK/tiny.txt")
    row "start to first screen (vs less)" "$TINY" "$LESS_TINY" 1.0
fi

if [[ ${ONLY:-} != print && -x $PTY && -x $PROGRAM ]] && command -v info >/dev/null; then
    # The coreutils manual (grep's where it is missing) from the start of the program to its first screen,
    # against info on the same manual.
    MANUAL=coreutils
    [[ -n $(info -w coreutils 2>/dev/null) && $(info -w coreutils) != *"*manpages*"* ]] || MANUAL=grep
    OPEN_MANUAL=$(pty_time start --quiet 100 '-:\ex' -- "$PROGRAM" "info:$MANUAL")
    INFO_MANUAL=$(pty_time start --quiet 100 '-:q' -- info "$MANUAL")
    row "$MANUAL manual to first screen (vs info)" "$OPEN_MANUAL" "$INFO_MANUAL" 1.0
fi

# first_screens TEXT BOOK LABEL: from the start to the first screen of a book over TEXT, and to its chapter's
# first screen (Alt+I, Enter), each against less TEXT to its first screen. The program remembers nothing
# (no state folder), so every run starts alike.
first_screens() {
    local ours less_first
    ours=$("$PTY" --runs "$RUNS" --start-quiet 500 --quiet 100 '-:\ei' 'open:\r' '-:\ex' -- \
        env HOME= XDG_STATE_HOME= "$PROGRAM" "/b=$2")
    less_first=$(pty_time start --start-quiet 500 --quiet 100 '-:q' -- less "$1")
    row "$3: first screen of the book (vs less)" "$(awk '$1 == "start" { print $2 }' <<<"$ours")" "$less_first" 2.0
    row "$3: ... and of its chapter (vs less)" "$(awk '$1 == "start" { s = $2 } $1 == "open" { o = $2 }
        END { printf "%.4f", s + o }' <<<"$ours")" "$less_first" 2.0
    MEM_GOAL=0.3 TEXT_BYTES=$(stat -c %s "$1") mem_row "$3: program's peak RSS, MB (vs text)" \
        "$(awk '$1 == "peak_rss_kb" { print $2 }' <<<"$ours")"
}

if [[ ${ONLY:-} != print && -x $PTY && -x $PROGRAM ]] && command -v less >/dev/null; then
    if [[ $CORPORA == *docs* ]]; then first_screens "$WORK/docs.txt" "$WORK/docs.bk" "docs ${MB} MB"; fi
    if [[ ${BIG_MB:-0} -gt 0 ]]; then
        "$CLI" corpus "$WORK/big.txt" "$BIG_MB" docs
        book "$WORK/big.txt" "$WORK/big.bk"
        sync "$WORK/big.txt"
        cat "$WORK/big.txt" >/dev/null
        first_screens "$WORK/big.txt" "$WORK/big.bk" "docs ${BIG_MB} MB"
        rm -f "$WORK/big.txt"
    fi
fi

if [[ ${ONLY:-} != print && -x $PTY && -x $PROGRAM ]]; then
    # A fast pipe must not hold its first screen back: seq 1 50000000 against seq 1 30, whose text comes whole
    # at once, each to the first byte of its window's last row (21: written whole after a colour, or as a
    # change after a cursor move). The goal is the difference: at most 20 ms.
    first_row() { pty_time start --first 'm21' --first 'H21' '-:q' -- sh -c "seq 1 $1 | exec \"\$0\"" "$PROGRAM"; }
    SEQ_BIG=$(first_row 50000000)
    SEQ_SMALL=$(first_row 30)
    ROWS+=("$(awk -v a="$SEQ_BIG" -v b="$SEQ_SMALL" 'BEGIN { d = (a - b) * 1000;
        printf "| %-44s | %10s | %10s | %+5.1fms | <= 20ms  | %-6s |", "seq 1 50000000 | lecterna, first screen (vs seq 1 30)", a, b, d,
            (d <= 20 ? "met" : "MISSED") }')")
fi

if [[ ${ONLY:-} != print && -x $VIEWER_BENCH ]]; then
    # The cost of scrolling by a page must not grow with the chapter: 10,000,000 lines against 1,000.
    "$VIEWER_BENCH" --benchmark_filter='BM_ScrollPage' --benchmark_repetitions="$RUNS" \
        --benchmark_report_aggregates_only=true --benchmark_format=csv 2>/dev/null >"$WORK/viewer.csv" || true
    # CSV columns: name, iterations, real_time, cpu_time, time_unit; the median of the repetitions.
    SMALL=$(awk -F, '$1 ~ /BM_ScrollPage\/1000_median"?$/ { print $3 }' "$WORK/viewer.csv")
    LARGE=$(awk -F, '$1 ~ /BM_ScrollPage\/10000000_median"?$/ { print $3 }' "$WORK/viewer.csv")
    UNIT=$(awk -F, '$1 ~ /BM_ScrollPage\/1000_median"?$/ { print $5 }' "$WORK/viewer.csv")
    if [[ -n $SMALL && -n $LARGE ]]; then
        ROWS+=("$(awk -v a="$LARGE" -v b="$SMALL" -v u="$UNIT" 'BEGIN { r = a / b;
            printf "| %-44s | %10.1f | %10.1f | %6.2f | <= %-4s | %-6s |", "page scroll " u " (10M vs 1k)", a, b, r,
                "1.5", (r <= 1.5 ? "met" : "MISSED") }')")
    fi
else
    echo "(no viewer benchmark in $BUILD/bench: the scroll row is left out)"
fi

echo
echo "| measure                                      |   lecterna |       peer |  ratio | goal    | result |"
echo "|----------------------------------------------|------------|------------|--------|---------|--------|"
printf '%s\n' "${ROWS[@]}"
