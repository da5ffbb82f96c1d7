#!/usr/bin/env bash
# Runs every fuzz target of a fuzz build for a number of seconds (or until it has run `runs`
# inputs, when given), at most `jobs` at once, and prints each target's figures.
# Usage: run_fuzzers.sh <build folder> <seconds> <jobs> [runs]. Fails when any target crashes, leaks,
# trips a sanitizer or goes over the memory limit.
set -euo pipefail
build=$1 seconds=$2 jobs=$3 runs=${4:--1}
out=$build/fuzz-run
rm -rf "$out/seeds"
mkdir -p "$out/seeds" "$out/corpus" "$out/artifacts" "$out/logs"
"$build/make_seeds" "$out/seeds"

run_one() {
    local build=$1 out=$2 seconds=$3 runs=$4 target=$5
    local temp
    temp=$(mktemp -d)
    mkdir -p "$out/corpus/$target"
    # Whatever a target writes goes under its own TMPDIR, removed afterwards. A smaller quarantine
    # keeps freed pages warm (WebP encoding frees megabytes per input) and RSS far from the limit.
    TMPDIR=$temp ASAN_OPTIONS=quarantine_size_mb=32 "$build/$target" -max_total_time="$seconds" -runs="$runs" \
        -rss_limit_mb=512 -use_value_profile=1 -print_final_stats=1 -artifact_prefix="$out/artifacts/$target-" \
        "$out/corpus/$target" "$out/seeds/$target" >"$out/logs/$target.log" 2>&1 || echo "$target" >>"$out/failed"
    rm -rf "$temp"
}
export -f run_one

final_stat() { grep -o "stat::$1: *[0-9]*" "$2" | grep -o '[0-9]*$' || echo '?'; }

rm -f "$out/failed"
targets=$(cd "$build" && ls fuzz_* | grep -v '\.')
printf '%s\n' $targets | xargs -P "$jobs" -I{} bash -c 'run_one "$@"' run_one "$build" "$out" "$seconds" "$runs" {}
for target in $targets; do
    log=$out/logs/$target.log
    printf '%s: %s executions, %s/s, %s MB peak RSS, %s inputs in the corpus\n' "$target" \
        "$(final_stat number_of_executed_units "$log")" "$(final_stat average_exec_per_sec "$log")" \
        "$(final_stat peak_rss_mb "$log")" "$(find "$out/corpus/$target" -type f | wc -l)"
done
if [[ -s $out/failed ]]; then
    echo "failed: $(tr '\n' ' ' <"$out/failed")(see $out/logs and $out/artifacts)" >&2
    exit 1
fi
