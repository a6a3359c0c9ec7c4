#!/bin/sh
# Inside the build root: drops the variables that came empty, then runs the
# command in the folder it was started from.
#   in-root.sh FOLDER COMMAND...
for name in $(env | sed -n 's/^\([A-Za-z_][A-Za-z0-9_]*\)=$/\1/p'); do
    unset "$name"
done
cd "$1" || exit 1
shift
exec "$@"
