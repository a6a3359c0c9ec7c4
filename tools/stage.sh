#!/bin/sh
# The build stages, run where SFML 3 is available (natively or in the root).
#   test    sanitized build, every test (window tests on their own Xvfb)
#   run     optimized build, then the game (or a recorded demo without a display)
#   bench   optimized build with the benchmarks, then run them
#   docs    the engine's reference with Doxygen; undocumented members fail it
#   shots   the examples' screenshots for the README
#   fuzz    the fuzz targets with clang, each run for FUZZ_SECONDS (60)
#   session the fishing game's recorded session that the tests replay
set -eu
cd "$(dirname "$0")/.."
JOBS=${JOBS:-2}

# A compiler cache, where there is one, shared by every clone (in the build
# root, the root's own): a clean clone compiles only what differs from what
# was compiled before. Paths under the checkout are hashed relative to it,
# and debug information names them relative to it too (run a debugger from
# the checkout), so clones hit each other's entries. The examples' builds
# set their own flags: their debug information may name the folder of the
# clone that compiled them first.
if command -v ccache >/dev/null 2>&1; then
    export CMAKE_C_COMPILER_LAUNCHER=ccache CMAKE_CXX_COMPILER_LAUNCHER=ccache
    export CCACHE_BASEDIR="$PWD" CCACHE_NOHASHDIR=true \
        CCACHE_SLOPPINESS=pch_defines,time_macros,include_file_mtime,include_file_ctime
    export CFLAGS="-fdebug-prefix-map=$PWD=. ${CFLAGS:-}" CXXFLAGS="-fdebug-prefix-map=$PWD=. ${CXXFLAGS:-}"
fi

configure() {
    dir=$1; shift
    cmake -S . -B "$dir" -DCMAKE_BUILD_TYPE=RelWithDebInfo "$@" >/dev/null
    cmake --build "$dir" -j "$JOBS"
}

case "${1:-}" in
    test)
        # -O1: the sanitizers see as much, and the tests run a fifth faster.
        configure build/test -DORBANE_SANITIZE=ON -DORBANE_WERROR=ON -DCMAKE_BUILD_TYPE=Debug \
            -DCMAKE_CXX_FLAGS_DEBUG="-g -O1" -DORBANE_UNITY=ON
        # Four slots per job: a busy test takes three, so that no more run
        # at once than there are jobs, and one that mostly waits takes one,
        # so waiting tests run beside the busy ones.
        ctest --test-dir build/test -j "$((JOBS * 4))" --output-on-failure
        ;;
    run)
        configure build/release -DORBANE_TESTS=OFF
        exec tools/play.sh build/release/game
        ;;
    bench)
        configure build/bench -DORBANE_TESTS=OFF -DORBANE_BENCH=ON
        exec tests/support/with-xvfb.sh tools/bench.sh build/bench
        ;;
    docs)
        configure build/docs -DORBANE_TESTS=OFF -DORBANE_GAME=OFF -DORBANE_TOOLS=OFF
        cmake --build build/docs --target docs
        echo "The reference: build/docs/docs/html/index.html"
        ;;
    shots)
        exec tools/example-shots.sh
        ;;
    session)
        exec tools/record-session.sh
        ;;
    fuzz)
        configure build/fuzz -DCMAKE_CXX_COMPILER=clang++ -DORBANE_FUZZ=ON -DORBANE_TESTS=OFF \
            -DORBANE_GAME=OFF -DORBANE_TOOLS=OFF
        exec tools/fuzz.sh build/fuzz
        ;;
    *)
        echo "usage: $0 test|run|bench|docs|shots|fuzz|session" >&2
        exit 2
        ;;
esac
