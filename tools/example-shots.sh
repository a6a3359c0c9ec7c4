#!/bin/sh
# The examples' screenshots for the README: builds the engine, installs it
# into a prefix of its own, builds each example against it, plays each for a
# few seconds on a virtual display with some keys held, and saves
# examples/NAME/screenshot.png. Run it through `make shots`.
set -eu
cd "$(dirname "$0")/.."
root=$(pwd)
build=$root/build/shots
jobs=${JOBS:-2}

if [ "${1:-}" != play ]; then
    # With the game: its build brings the screenshot tool.
    cmake -S . -B "$build/engine" -DCMAKE_BUILD_TYPE=Release -DORBANE_TESTS=OFF >/dev/null
    cmake --build "$build/engine" -j "$jobs"
    cmake --install "$build/engine" --prefix "$build/prefix" >/dev/null
    for example in hello guide shooter chaser duel maze typist; do
        cmake -S "examples/$example" -B "$build/$example" -DCMAKE_BUILD_TYPE=Release \
            -DCMAKE_PREFIX_PATH="$build/prefix" >/dev/null
        cmake --build "$build/$example" -j "$jobs"
    done
    exec tests/support/with-xvfb.sh "$0" play
fi

xshot=$build/engine/tools/xshot

# start NAME TITLE ARGS...: the example in its build folder, under its own title.
start() {
    name=$1 title=$2
    shift 2
    config=$build/$title-config.txt
    { printf 'window_title:%s,\n' "$title"; cat "$build/$name/ob-config.txt"; } >"$config"
    (cd "$build/$name" && ORBANE_CONFIG=$config ORBANE_LOG=$build/$title.log exec "./$name" "$@") &
    window=$(xdotool search --sync --name "^$title\$" | head -n 1)
    xdotool mousemove --window "$window" 10 10
}

# hold KEYS SECONDS: presses the keys, waits, lets go.
hold() {
    xdotool keydown $1
    sleep "$2"
    xdotool keyup $1
}

shoot() {
    "$xshot" "$1" "$root/examples/$2/screenshot.png"
    echo "examples/$2/screenshot.png"
    xdotool key --window "$(xdotool search --name "^$1\$" | head -n 1)" q
}

start hello ShotHello
hold Right 1.2
sleep 1
shoot ShotHello hello

start guide ShotGuide
sleep 2
hold Right 0.4
sleep 2
shoot ShotGuide guide

start shooter ShotShooter
hold "space Left" 0.4
hold space 0.6
hold "space Right" 0.8
shoot ShotShooter shooter

start chaser ShotChaser
hold Right 1.2
sleep 3
shoot ShotChaser chaser

start maze ShotMaze
hold Right 0.6
sleep 6
shoot ShotMaze maze

start typist ShotTypist
xdotool type --delay 80 'Ada'
xdotool key Return
sleep 1
xdotool click 5 click 5
sleep 1
shoot ShotTypist typist

# Two windows side by side: there is no window manager to keep them apart.
start duel ShotHost host 23790
start duel ShotGuest join localhost 23790
xdotool windowmove --sync "$window" 0 620
sleep 2
shoot ShotHost duel
xdotool key --window "$(xdotool search --name '^ShotGuest$' | head -n 1)" q
wait
