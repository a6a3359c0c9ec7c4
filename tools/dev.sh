#!/bin/sh
# Runs a build stage (tools/stage.sh) natively when CMake finds SFML 3 here,
# otherwise inside the Debian unstable build root.
set -eu
cd "$(dirname "$0")/.."
if [ "${ORBANE_IN_ROOT:-}" = 1 ] || tools/have-sfml3.sh; then
    exec tools/stage.sh "$@"
fi
exec tools/buildroot.sh run tools/stage.sh "$@"
