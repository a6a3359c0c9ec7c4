#!/bin/sh
# Runs every fuzz target for FUZZ_SECONDS seconds (60 by default), starting
# from its seed corpus in fuzz/corpus/TARGET (left as it is: new inputs go
# into the build folder). Prints what each target ran and found; a crashing
# input is copied into fuzz/crashes/TARGET, where make test replays it, and
# the run fails.
#   tools/fuzz.sh BUILD_FOLDER
set -u
build=$1
seconds=${FUZZ_SECONDS:-60}
status=0
for executable in "$build"/fuzz/fuzz_*; do
    target=${executable##*/fuzz_}
    work=$build/corpus/$target
    crashes=$build/crashes/$target
    log=$build/fuzz-$target.log
    mkdir -p "$work"
    rm -rf "$crashes"
    mkdir -p "$crashes"
    "$executable" -max_total_time="$seconds" -print_final_stats=1 -timeout=10 \
        -rss_limit_mb=4096 -artifact_prefix="$crashes/" "$work" "fuzz/corpus/$target" >"$log" 2>&1
    runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log" | tail -n 1)
    found=$(find "$crashes" -type f | wc -l)
    if [ "$found" -gt 0 ]; then
        mkdir -p "fuzz/crashes/$target"
        cp "$crashes"/* "fuzz/crashes/$target/"
        echo "$target: ${runs:-?} executions, FOUND $found crashing input(s): fuzz/crashes/$target (log: $log)"
        status=1
    else
        echo "$target: ${runs:-?} executions, nothing found"
    fi
done
exit "$status"
