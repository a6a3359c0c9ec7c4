#!/bin/sh
# Plays the game from its build folder: in the terminal with
# ORBANE_DISPLAY=terminal, on the user's display when there is one, otherwise
# a short recorded demo on a virtual display.
#   tools/play.sh GAME_FOLDER
set -u
game_dir=$(cd "$1" && pwd)
tools_dir=$(cd "$(dirname "$0")" && pwd)
cd "$game_dir"

# In the terminal it was started from, when asked to.
if [ "${ORBANE_DISPLAY:-}" = terminal ]; then
    exec ./fishing
fi
if [ -n "${DISPLAY:-}" ] && xdotool getdisplaygeometry >/dev/null 2>&1; then
    exec ./fishing
fi

echo "No display here: playing a short demo on a virtual display instead."
exec "$tools_dir/../tests/support/with-xvfb.sh" "$tools_dir/demo.sh" "$game_dir"
