#!/bin/sh
# Records the fishing game's end-to-end session that make test replays: the
# demo of make run (a catch, a score, a tin can hit, Q, Q) played with real X
# input on a virtual display, with the recording on. Next to the recording go
# the game's own log lines of that run (step and message), which every replay
# must give again. Run it through `make session` after a change that alters
# how the game plays.
set -eu
cd "$(dirname "$0")/.."
out=$(pwd)/tests/fixtures/recordings/fishing-session
mkdir -p "$(dirname "$out")"
cmake -S . -B build/release -DCMAKE_BUILD_TYPE=RelWithDebInfo -DORBANE_TESTS=OFF >/dev/null
cmake --build build/release -j "${JOBS:-2}"
ORBANE_RECORD=$out.txt tests/support/with-xvfb.sh tools/demo.sh build/release/game
# The game's own lines: those of its classes, one per header in game/.
classes=$(cd game && ls ./*.h | sed 's|^\./||; s|\.h$||' | paste -sd '|' -)
sed -E -n "s/^[0-9:]+ +([0-9]+ ($classes):.*)$/\1/p" build/release/game/orbane.log > "$out.lines"
echo "Recorded: $out.txt"
echo "Its game lines: $out.lines"
