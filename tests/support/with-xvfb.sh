#!/bin/sh
# Runs a command on an X server of its own, so window tests can run side by
# side without seeing each other's input. The server ends with the command.
set -u
fifo=$(mktemp -u "${TMPDIR:-/tmp}/xvfb-display.XXXXXX")
mkfifo "$fifo"
Xvfb -displayfd 4 -screen 0 1280x1024x24 -nolisten tcp 4>"$fifo" >/dev/null 2>&1 &
xvfb_pid=$!
display=""
read -r display <"$fifo"
rm -f "$fifo"
if [ -z "$display" ]; then
    echo "with-xvfb: Xvfb did not start" >&2
    exit 1
fi
trap 'kill "$xvfb_pid" 2>/dev/null' INT TERM
DISPLAY=":$display" "$@"
status=$?
kill "$xvfb_pid" 2>/dev/null
wait "$xvfb_pid" 2>/dev/null
exit "$status"
