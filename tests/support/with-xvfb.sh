#!/bin/sh
# Runs a command on an X server of its own, so window tests can run side by
# side without seeing each other's input. The server ends with the command.
#
# Each run claims a display number with mkdir, which is atomic, and the
# server listens only on its socket file in /tmp: abstract sockets live in
# the network namespace, shared with servers this /tmp knows nothing of.
#
#   with-xvfb.sh [--reset] COMMAND...
# --reset: the server resets whenever its last client leaves, as a plain
# virtual server does; by default it never resets.
set -u
noreset=-noreset
if [ "${1:-}" = --reset ]; then
    noreset=""
    shift
fi
tmp=${TMPDIR:-/tmp}
n=20
while :; do
    if mkdir "$tmp/.with-xvfb-$n" 2>/dev/null; then
        fifo="$tmp/.with-xvfb-$n/ready"
        mkfifo "$fifo"
        # -noreset: a reset when the last client leaves would greet the next
        # client with a server going down.
        Xvfb ":$n" -displayfd 4 -screen 0 1280x1024x24 -nolisten tcp -nolisten local $noreset \
            4>"$fifo" >/dev/null 2>&1 &
        xvfb_pid=$!
        ready=""
        read -r ready <"$fifo"
        [ -n "$ready" ] && break
        wait "$xvfb_pid" 2>/dev/null
        rm -rf "$tmp/.with-xvfb-$n"
    fi
    n=$((n + 1))
    if [ "$n" -gt 400 ]; then
        echo "with-xvfb: no X server would start" >&2
        exit 1
    fi
done
trap 'kill "$xvfb_pid" 2>/dev/null' INT TERM
DISPLAY=":$n" "$@"
status=$?
kill "$xvfb_pid" 2>/dev/null
wait "$xvfb_pid" 2>/dev/null
rm -rf "$tmp/.with-xvfb-$n"
exit "$status"
