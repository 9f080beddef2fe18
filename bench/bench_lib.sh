# Shell helpers the benchmark scripts share; sourced, not run. RUNS is the caller's.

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
