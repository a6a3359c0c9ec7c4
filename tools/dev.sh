#!/bin/sh
# Runs a build stage (tools/stage.sh) natively when CMake finds SFML 3 here,
# otherwise inside the Debian build root, with the packages only that stage
# needs installed on its first use.
set -eu
cd "$(dirname "$0")/.."
if [ "${ORBANE_IN_ROOT:-}" = 1 ] || tools/have-sfml3.sh; then
    exec tools/stage.sh "$@"
fi
case "${1:-}" in
    docs) extras=doxygen ;;
    fuzz) extras="clang libclang-rt-dev" ;;
    *) extras="" ;;
esac
exec tools/buildroot.sh run --with "$extras" tools/stage.sh "$@"
