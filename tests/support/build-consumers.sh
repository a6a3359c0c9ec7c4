#!/bin/sh
# Builds the guide's game the two other ways a game can take Orbane in:
#   build-consumers.sh subproject SOURCE BINARY FONT
#       add_subdirectory, with GoogleTest and the default font made unfindable
# Both build only what changed since the last time (the build makes them;
# the tests make them again, to find nothing left to do).
#   build-consumers.sh pkg-config SOURCE BINARY PREFIX [EXTRA_FLAGS]
#       the installed package through pkg-config and a plain compiler call
#   build-consumers.sh install-config SOURCE BINARY
#       the README's install configuration: optimised, and only what installs
set -eu
how=$1 source=$2 binary=$3
case "$how" in
    subproject)
        font=$4
        cmake -S "$source/tests/subproject" -B "$binary" -DORBANE_SOURCE="$source" \
            -DGAME_FONT="$font" -DCMAKE_DISABLE_FIND_PACKAGE_GTest=ON -DORBANE_UNITY=ON \
            -DCMAKE_IGNORE_PATH="$(dirname "$font")" >/dev/null
        cmake --build "$binary" -j "${JOBS:-2}"
        test -x "$binary/guide" && test -f "$binary/ob-font.ttf" && test -f "$binary/sprites/ship-spr.txt"
        ;;
    pkg-config)
        prefix=$4 extra=${5:-}
        mkdir -p "$binary"
        export PKG_CONFIG_PATH="$prefix/lib/pkgconfig:$prefix/lib/$(gcc -dumpmachine)/pkgconfig"
        pkg-config --exists --print-errors "orbane >= 4.25"
        library="$(pkg-config --variable=libdir orbane)/liborbane.a"
        if [ ! -x "$binary/guide" ] || [ "$library" -nt "$binary/guide" ] ||
            [ -n "$(find "$source/examples/guide" -newer "$binary/guide" -name '*.[ch]*' | head -n 1)" ]; then
            # shellcheck disable=SC2046,SC2086
            c++ -o "$binary/guide" $extra "$source"/examples/guide/*.cpp $(pkg-config --cflags --libs orbane)
        fi
        test -f "$(pkg-config --variable=datadir orbane)/ob-font.ttf"
        ;;
    install-config)
        rm -rf "$binary"
        cmake -S "$source" -B "$binary" -DORBANE_TESTS=OFF -DORBANE_GAME=OFF >/dev/null
        grep -qx 'CMAKE_BUILD_TYPE:STRING=Release' "$binary/CMakeCache.txt" ||
            { echo "not an optimised build: $(grep CMAKE_BUILD_TYPE: "$binary/CMakeCache.txt")"; exit 1; }
        targets=$(cmake --build "$binary" --target help | sed -n 's/^\.\.\. \([^ ]*\).*/\1/p')
        for built in orbane orbane-sprite-check; do
            echo "$targets" | grep -qx "$built" || { echo "no target $built"; exit 1; }
        done
        for unwanted in xshot fisheye orbane_xshot fishing; do
            if echo "$targets" | grep -qx "$unwanted"; then
                echo "$unwanted is built but not installed"
                exit 1
            fi
        done
        ;;
    *)
        echo "usage: $0 subproject|pkg-config|install-config ..." >&2
        exit 2
        ;;
esac
