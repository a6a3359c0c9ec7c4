#!/bin/sh
# Plays the game from its build folder: on the user's display when there is
# one, otherwise a short recorded demo on a virtual display.
#   tools/play.sh GAME_FOLDER
set -u
game_dir=$(cd "$1" && pwd)
tools_dir=$(cd "$(dirname "$0")" && pwd)
cd "$game_dir"

if [ -n "${DISPLAY:-}" ] && xdotool getdisplaygeometry >/dev/null 2>&1; then
    exec ./fishing
fi

echo "No display here: playing a short demo on a virtual display instead."
exec "$tools_dir/../tests/support/with-xvfb.sh" "$tools_dir/demo.sh" "$game_dir"
