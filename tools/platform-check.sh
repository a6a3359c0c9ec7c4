#!/bin/sh
# Fails when a file of the engine other than the platform files includes a
# POSIX, glibc or X11 header, or when a file of input/ other than the window
# source includes SFML.
cd "$(dirname "$0")/../engine" || exit 1
platform='core/FatalSignals.cpp core/PosixIo.cpp core/Program.cpp core/RegularFile.cpp core/StopSignals.cpp
display/DisplayProbe.cpp display/Terminal.cpp input/DeviceQuery.cpp network/Socket.cpp'
system='^#include <(unistd|fcntl|termios|poll|netdb|dlfcn|pthread|signal|sys/[a-z]+|arpa/[a-z]+|netinet/[a-z]+|X11/[A-Za-z]+)\.h>|program_invocation|sigaction'
status=0
for file in */*.h */*.cpp; do
    case " $(echo $platform) " in *" $file "*) continue ;; esac
    if grep -qE "$system" "$file"; then
        echo "$file: system specifics outside the platform files:" >&2
        grep -nE "$system" "$file" >&2
        status=1
    fi
done
for file in input/*.h input/*.cpp; do
    [ "$file" = input/WindowSource.cpp ] && continue
    if grep -q '^#include <SFML/' "$file"; then
        echo "$file: SFML outside the window source" >&2
        status=1
    fi
done
exit $status
