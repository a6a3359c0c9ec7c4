#!/bin/sh
# Inside the build root: drops the variables that came empty, then runs the
# command in the folder it was started from.
#   in-root.sh FOLDER COMMAND...
for name in ORBANE_CONFIG ORBANE_LOG ORBANE_LOG_LEVEL ORBANE_RECORD ORBANE_REPLAY DISPLAY XAUTHORITY; do
    eval "value=\${$name:-}"
    [ -n "$value" ] || unset "$name"
done
cd "$1" || exit 1
shift
exec "$@"
