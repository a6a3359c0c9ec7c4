#!/bin/sh
# The include arrows between the engine's subsystems: "from -> to (lines)"
# for every #include in engine/FROM/ of a header in engine/TO/.
#   tools/include-graph.sh [headers]   headers: only what headers include
cd "$(dirname "$0")/../engine" || exit 1
pattern='*'
[ "${1:-}" = headers ] && pattern='*.h'
for from in */; do
    from=${from%/}
    # shellcheck disable=SC2086
    grep -h '^#include "[a-z]*/' "$from"/$pattern 2>/dev/null |
        sed 's|^#include "\([a-z]*\)/.*|\1|' | grep -vx "$from" | sort | uniq -c |
        while read -r count to; do
            printf '%s -> %s (%s)\n' "$from" "$to" "$count"
        done
done
