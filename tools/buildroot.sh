#!/bin/sh
# Sets up (once) and enters the Debian unstable build root that carries SFML 3.
#
#   tools/buildroot.sh ensure        create or top up the root
#   tools/buildroot.sh run CMD...    run CMD inside the root, in the checkout
#
# The root lives outside the checkout so clones share it:
#   ORBANE_BUILDROOT   the root's folder (default: ~/.cache/orbane/sid-root)
#   ORBANE_MIRROR      the Debian mirror (default: the host's own apt source)
set -eu

PACKAGES="g++ cmake make pkg-config libsfml-dev libgtest-dev libgmock-dev \
libx11-dev libgl1-mesa-dri xvfb xauth xdotool \
fonts-dejavu-core netbase tzdata doxygen clang libclang-rt-dev"
# Bump when configure_root changes, so existing roots are configured again.
SETUP_VERSION=2

ROOT=${ORBANE_BUILDROOT:-${XDG_CACHE_HOME:-$HOME/.cache}/orbane/sid-root}
STAMP=$ROOT/.orbane-stamp
CHECKOUT=$(cd "$(dirname "$0")/.." && pwd -P)
APT_OPTS="-o Acquire::Check-Valid-Until=false -o APT::Install-Recommends=false"

say() { printf 'buildroot: %s\n' "$*" >&2; }
die() { say "$*"; exit 1; }

as_root() {
    if [ "$(id -u)" = 0 ]; then "$@"
    elif command -v sudo >/dev/null 2>&1; then sudo "$@"
    else die "needs root (or sudo) for: $*"
    fi
}

package_hash() {
    { printf '%s\n' $PACKAGES | sort; echo "setup $SETUP_VERSION"; } | sha256sum | cut -d' ' -f1
}

# The Debian entry of the host's apt sources: one-line and deb822 forms.
host_mirror() {
    {
        cat /etc/apt/sources.list 2>/dev/null | awk '$1 == "deb" { for (i = 2; i <= NF; i++) if ($i ~ /^[a-z]+:\/\//) { print $i; break } }'
        cat /etc/apt/sources.list.d/*.sources 2>/dev/null | awk '/^URIs:/ { for (i = 2; i <= NF; i++) print $i }'
        cat /etc/apt/sources.list.d/*.list 2>/dev/null | awk '$1 == "deb" { for (i = 2; i <= NF; i++) if ($i ~ /^[a-z]+:\/\//) { print $i; break } }'
    } | grep -E '/debian/?$' | head -n 1
}

install_debootstrap() {
    command -v debootstrap >/dev/null 2>&1 && return 0
    [ -x /usr/sbin/debootstrap ] && return 0
    command -v apt-get >/dev/null 2>&1 ||
        die "debootstrap is missing and this host has no apt-get; install debootstrap or SFML 3"
    say "installing debootstrap from the host's packages"
    as_root apt-get update -qq
    as_root env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq debootstrap >/dev/null
}

create_root() {
    mirror=${ORBANE_MIRROR:-$(host_mirror)}
    [ -n "$mirror" ] || die "no Debian mirror in the host's apt sources; set ORBANE_MIRROR"
    install_debootstrap
    say "creating $ROOT from $mirror (a few minutes, about 1.3 GB)"
    as_root rm -rf "$ROOT"
    as_root mkdir -p "$ROOT"
    as_root /usr/sbin/debootstrap --variant=minbase \
        --include="$(printf '%s' "$PACKAGES" | tr -s ' ' ',')" \
        sid "$ROOT" "$mirror" >"${TMPDIR:-/tmp}/orbane-debootstrap.log" 2>&1 ||
        die "debootstrap failed; see ${TMPDIR:-/tmp}/orbane-debootstrap.log"
}

# What debootstrap leaves out and a full system has: name resolution of the
# machine's own names must never depend on the host's DNS.
configure_root() {
    as_root tee "$ROOT/etc/hosts" >/dev/null <<'HOSTS'
127.0.0.1	localhost
127.0.1.1	orbane-root
::1	localhost ip6-localhost ip6-loopback
ff02::1	ip6-allnodes
ff02::2	ip6-allrouters
HOSTS
    printf 'orbane-root\n' | as_root tee "$ROOT/etc/hostname" >/dev/null
    # A fixed machine identity for libraries that ask for one (D-Bus, audio).
    [ -s "$ROOT/etc/machine-id" ] ||
        printf '%s\n' "$(cat /proc/sys/kernel/random/uuid | tr -d -)" |
        as_root tee "$ROOT/etc/machine-id" >/dev/null
}

top_up_root() {
    say "topping up $ROOT with the current package list"
    in_root env DEBIAN_FRONTEND=noninteractive apt-get $APT_OPTS update -qq
    in_root env DEBIAN_FRONTEND=noninteractive apt-get $APT_OPTS install -y -qq $PACKAGES >/dev/null
}

ensure() {
    want=$(package_hash)
    if [ ! -f "$STAMP" ]; then
        create_root
    elif [ "$(cat "$STAMP")" = "$want" ]; then
        return 0
    else
        top_up_root
    fi
    configure_root
    # Written last, so an interrupted set-up is redone.
    printf '%s\n' "$want" | as_root tee "$STAMP" >/dev/null
    say "ready"
}

# Private mount and host-name namespaces: nothing stays mounted once the
# command ends, and the machine's name is the root's own.
in_root() {
    # Through env: sudo would drop these.
    as_root env DISPLAY="${DISPLAY:-}" XAUTHORITY="${XAUTHORITY:-$HOME/.Xauthority}" \
        ORBANE_CONFIG="${ORBANE_CONFIG:-}" ORBANE_LOG="${ORBANE_LOG:-}" \
        ORBANE_LOG_LEVEL="${ORBANE_LOG_LEVEL:-}" ORBANE_RECORD="${ORBANE_RECORD:-}" \
        ORBANE_REPLAY="${ORBANE_REPLAY:-}" JOBS="${JOBS:-2}" \
        TERM="${TERM:-dumb}" PWD="$PWD" \
        unshare --mount --uts --propagation private sh -c '
        set -e
        root=$1 checkout=$2; shift 2
        # The name the root'"'"'s /etc/hosts knows, whatever the host is called.
        hostname orbane-root
        mount -t proc proc "$root/proc"
        mount --rbind /dev "$root/dev"
        mount --rbind /sys "$root/sys"
        mount -t tmpfs tmpfs "$root/tmp"
        mkdir -p "$root$checkout"
        mount --bind "$checkout" "$root$checkout"
        cp /etc/resolv.conf "$root/etc/resolv.conf" 2>/dev/null || true
        # The user'"'"'s display, for make run: its socket and its cookie.
        xauthority=""
        if [ -n "${DISPLAY:-}" ] && [ -d /tmp/.X11-unix ]; then
            mkdir -p "$root/tmp/.X11-unix"
            mount --bind /tmp/.X11-unix "$root/tmp/.X11-unix"
            if [ -n "${XAUTHORITY:-}" ] && [ -r "$XAUTHORITY" ]; then
                cp "$XAUTHORITY" "$root/tmp/.Xauthority" && xauthority=/tmp/.Xauthority
            fi
        fi
        exec chroot "$root" /usr/bin/env -i \
            HOME=/root LANG=C.UTF-8 TERM="$TERM" \
            PATH=/usr/local/sbin:/usr/local/bin:/usr/sbin:/usr/bin:/sbin:/bin \
            ORBANE_IN_ROOT=1 JOBS="$JOBS" ORBANE_CONFIG="$ORBANE_CONFIG" ORBANE_LOG="$ORBANE_LOG" \
            ORBANE_LOG_LEVEL="$ORBANE_LOG_LEVEL" ORBANE_RECORD="$ORBANE_RECORD" ORBANE_REPLAY="$ORBANE_REPLAY" \
            DISPLAY="$DISPLAY" XAUTHORITY="$xauthority" \
            "$checkout/tools/in-root.sh" "$PWD" "$@"
    ' orbane-root "$ROOT" "$CHECKOUT" "$@"
}

case "${1:-}" in
    ensure) ensure ;;
    run) shift; ensure; in_root "$@" ;;
    *) die "usage: $0 ensure | run CMD..." ;;
esac
