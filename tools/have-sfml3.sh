#!/bin/sh
# Succeeds when CMake on this host finds SFML 3 (and GoogleTest for the tests).
[ "${ORBANE_NATIVE:-}" = 0 ] && exit 1
command -v cmake >/dev/null 2>&1 || exit 1
probe=$(mktemp -d)
trap 'rm -rf "$probe"' EXIT
cat >"$probe/CMakeLists.txt" <<'CMAKE'
cmake_minimum_required(VERSION 3.24)
project(probe LANGUAGES CXX)
find_package(SFML 3 COMPONENTS Graphics Window Audio System REQUIRED)
find_package(GTest REQUIRED)
CMAKE
cmake -S "$probe" -B "$probe/build" >/dev/null 2>&1
