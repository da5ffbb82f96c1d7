#!/usr/bin/env bash
# Runs every fuzz target of a fuzz build for a number of seconds, at most `jobs` at once.
# Usage: run_fuzzers.sh <build folder> <seconds> <jobs>. Fails when any target crashes.
set -euo pipefail
build=$1 seconds=$2 jobs=$3
out=$build/fuzz-run
rm -rf "$out/seeds"
mkdir -p "$out/seeds" "$out/corpus" "$out/artifacts" "$out/logs"
"$build/make_seeds" "$out/seeds"

run_one() {
    local build=$1 out=$2 seconds=$3 target=$4
    local temp
    temp=$(mktemp -d)
    mkdir -p "$out/corpus/$target"
    # Whatever a target writes goes under its own TMPDIR, removed afterwards.
    TMPDIR=$temp "$build/$target" -max_total_time="$seconds" -rss_limit_mb=512 -use_value_profile=1 \
        -print_final_stats=1 -artifact_prefix="$out/artifacts/$target-" \
        "$out/corpus/$target" "$out/seeds/$target" >"$out/logs/$target.log" 2>&1 || echo "$target" >>"$out/failed"
    rm -rf "$temp"
}
export -f run_one

rm -f "$out/failed"
targets=$(cd "$build" && ls fuzz_* | grep -v '\.')
printf '%s\n' $targets | xargs -P "$jobs" -I{} bash -c 'run_one "$@"' run_one "$build" "$out" "$seconds" {}
for target in $targets; do
    runs=$(grep -o 'stat::number_of_executed_units: *[0-9]*' "$out/logs/$target.log" | grep -o '[0-9]*$' || echo '?')
    echo "$target: $runs executions"
done
if [[ -s $out/failed ]]; then
    echo "crashed: $(tr '\n' ' ' <"$out/failed")(see $out/logs and $out/artifacts)" >&2
    exit 1
fi
