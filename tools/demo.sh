#!/bin/sh
# A scripted game on the current (virtual) display, with real X input, that
# follows what the window shows rather than the clock: the splash, the title,
# a game in which the hook goes after a fish, catches and scores it, then
# runs into a tin can, the title again, quit. Each screen's screenshot lands
# in the game folder, named for the screen. Exits with the game's code, or 1
# naming the stage that was not reached in time.
#   tools/demo.sh GAME_FOLDER
set -u
game_dir=$(cd "$1" && pwd)
tools_bin=$game_dir/../tools
title=Fishing
columns=80
rows=24
log=${ORBANE_LOG:-$game_dir/orbane.log}
cd "$game_dir"
rm -f screenshot-*.png

./fishing &
game=$!

eye() { "$tools_bin/fisheye" "$title" "$columns" "$rows" "$@" 2>/dev/null; }
showing() { [ "$(eye state)" = "$1" ]; }
running() { kill -0 "$game" 2>/dev/null; }
caught() { grep -q "Hook: caught a fish" "$log" 2>/dev/null; }
hit() { grep -q "Hook: hit junk" "$log" 2>/dev/null; }

fail() {
    echo "Demo: $1 not reached within $2 seconds; see $log" >&2
    kill "$game" 2>/dev/null
    wait "$game" 2>/dev/null
    exit 1
}

# until_or SECONDS STAGE CONDITION...: checks CONDITION every 0.2 seconds
# while the game runs; gives up, naming STAGE, after SECONDS.
until_or() {
    limit=$1 stage=$2
    shift 2
    end=$(($(date +%s) + limit))
    until "$@"; do
        running || fail "$stage (the game ended)" "$limit"
        [ "$(date +%s)" -lt "$end" ] || fail "$stage" "$limit"
        sleep 0.2
    done
}

shoot() {
    if "$tools_bin/xshot" "$title" "$game_dir/screenshot-$1.png"; then
        echo "  $game_dir/screenshot-$1.png"
    fi
}

window=""
find_window() {
    window=$(xdotool search --name "^$title\$" 2>/dev/null | head -n 1)
    [ -n "$window" ]
}
until_or 120 "the game's window" find_window
eval "$(xdotool getwindowgeometry --shell "$window")"
cell_height=$((HEIGHT / rows))
# The pointer at the middle of a row; with it in the window, the window has the keyboard.
point_at_row() { xdotool mousemove --window "$window" $((WIDTH / 2)) $(($1 * cell_height + cell_height / 2)); }
point_at_row $((rows / 2))

echo "Screenshots:"
until_or 60 "the splash screen" showing splash
shoot 1-splash
until_or 120 "the title screen" showing title
shoot 2-title

# Space starts a game; pressed again should the first one be lost.
pressed=0
press_space_until_game() {
    showing game && return 0
    if [ $((pressed % 25)) = 0 ]; then
        xdotool key space
    fi
    pressed=$((pressed + 1))
    return 1
}
until_or 60 "the game screen" press_space_until_game
shoot 3-game

# The hook in the way of the fish about to reach it, until one bites.
follow_fish() {
    caught && return 0
    row=$(eye fish-row) && point_at_row "$row"
    return 1
}
until_or 300 "a caught fish" follow_fish
shoot 4-caught

# Up to the top and click, until the score display changes.
before=$(eye points)
clicks=0
score() {
    [ "$(eye points)" != "$before" ] && return 0
    if [ $((clicks % 10)) = 0 ]; then
        point_at_row 1
        xdotool click 1
    fi
    clicks=$((clicks + 1))
    return 1
}
until_or 60 "a changed score" score
shoot 5-scored

# Now into the way of a tin can, until one costs a life.
follow_can() {
    hit && return 0
    row=$(eye can-row) && point_at_row "$row"
    return 1
}
until_or 300 "a tin can hit" follow_can
shoot 6-can-hit

xdotool key q
until_or 60 "the title screen after the game" showing title
shoot 7-title-again

xdotool key q
ended() { ! running; }
end=$(($(date +%s) + 60))
until ended; do
    [ "$(date +%s)" -lt "$end" ] || fail "the end of the program" 60
    sleep 0.2
done
wait "$game"
status=$?
echo "The game ended with exit code $status; its log is $log"
exit "$status"
