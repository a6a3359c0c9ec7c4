#!/bin/sh
# A scripted game on the current (virtual) display, with real X input:
# splash, space, the hook going after a fish and scoring it, Q, Q. Screenshots of each stage
# land in the game folder. The exit code is the game's.
#   tools/demo.sh GAME_FOLDER
set -u
game_dir=$1
xshot="$game_dir/../tools/xshot"
title=Fishing
cd "$game_dir"

./fishing &
game=$!

shoot() {
    if "$xshot" "$title" "$game_dir/screenshot-$1.png"; then
        echo "  $game_dir/screenshot-$1.png"
    fi
}

# The window, then the pointer inside it so it has the keyboard.
window=""
for _ in $(seq 50); do
    window=$(xdotool search --name "^$title\$" 2>/dev/null | head -n 1)
    [ -n "$window" ] && break
    sleep 0.2
done
if [ -z "$window" ]; then
    echo "The game did not open a window; see $game_dir/orbane.log"
    wait "$game"
    exit $?
fi
xdotool mousemove --window "$window" 512 384

echo "Screenshots:"
sleep 1.5
shoot 1-splash
sleep 3
shoot 2-title
xdotool key space
sleep 1
# Hold the hook in the way of the fish closest to it, for up to 30 seconds.
for _ in $(seq 100); do
    row=$("$game_dir/../tools/fishfinder" "$title" 80 24)
    if [ -n "$row" ]; then
        xdotool mousemove --window "$window" 512 $((row * 32 + 16))
    fi
    if grep -q "Hook: caught a fish" orbane.log; then
        break
    fi
    sleep 0.3
done
shoot 3-game
if grep -q "Hook: caught a fish" orbane.log; then
    xdotool mousemove --window "$window" 512 40
    sleep 0.3
    xdotool click 1
    sleep 0.5
    shoot 4-scored
fi
xdotool key q
sleep 1
shoot 5-title-again
xdotool key q
wait "$game"
status=$?
echo "The game ended with exit code $status; its log is $game_dir/orbane.log"
exit "$status"
