#!/bin/sh
# Runs every benchmark of a build folder, one after the other.
set -eu
dir=$1
for bench in "$dir"/bench/*_bench; do
    echo "== $(basename "$bench")"
    "$bench"
    echo
done
