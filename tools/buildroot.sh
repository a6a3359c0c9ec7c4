#!/bin/sh
# Sets up and enters the Debian build root that carries SFML 3.
#
#   tools/buildroot.sh ensure [PACKAGE...]      create, repair or top up the root,
#                                               then add a command's own PACKAGEs
#   tools/buildroot.sh run [--with "PACKAGE..."] CMD...
#                                               the same, then CMD inside the root,
#                                               in the checkout
#
# The root is made the way apt resolves: debootstrap lays only the minimal
# base, and apt-get installs the package list inside it. A half-made or
# broken root is repaired, or made anew when repair fails. Packages that only
# one command needs are installed by that command, so a break in one of them
# stops that command alone.
#
# The root lives outside the checkout so clones share it:
#   ORBANE_BUILDROOT   the root's folder (default: ~/.cache/orbane/root)
#   ORBANE_MIRROR      the Debian mirror (default: the host's own apt source)
#   ORBANE_SUITE       the Debian suite; by default testing when it carries
#                      SFML 3, otherwise unstable
# Every step's output goes to the log, ORBANE_BUILDROOT.log.
set -eu

PACKAGES="g++ cmake make pkg-config libsfml-dev libgtest-dev libgmock-dev \
libx11-dev libutf8proc-dev libfreetype-dev libgl1-mesa-dri xvfb xauth xdotool tmux \
fonts-dejavu-core netbase tzdata ccache"
# Installed by the commands that need them (tools/dev.sh), never by the base.
EXTRA_PACKAGES="doxygen clang libclang-rt-dev"
# Bump when configure_root changes, so existing roots are configured again.
SETUP_VERSION=3
# The host's variables that reach a command run inside the root.
PASS_VARS="ORBANE_CONFIG ORBANE_LOG ORBANE_LOG_LEVEL ORBANE_RECORD ORBANE_REPLAY \
ORBANE_DISPLAY JOBS FUZZ_SECONDS"

ROOT=${ORBANE_BUILDROOT:-${XDG_CACHE_HOME:-$HOME/.cache}/orbane/root}
STAMP=$ROOT/.orbane-stamp
BASE=$ROOT/.orbane-base
LOG=$ROOT.log
CHECKOUT=$(cd "$(dirname "$0")/.." && pwd -P)
APT_OPTS="-o Acquire::Check-Valid-Until=false -o APT::Install-Recommends=false -o Dpkg::Use-Pty=0"
TRIES=${ORBANE_APT_TRIES:-3}
PAUSE=${ORBANE_RETRY_PAUSE:-10}
# debootstrap lives in sbin, which a user's PATH may lack.
PATH=$PATH:/usr/sbin:/sbin

say() { printf 'buildroot: %s\n' "$*" >&2; }
die() { say "$*"; exit 1; }

as_root() {
    if [ "$(id -u)" = 0 ]; then "$@"
    elif command -v sudo >/dev/null 2>&1; then sudo "$@"
    else die "needs root (or sudo) for: $*"
    fi
}

# Runs a command inside the root with /proc, /dev and /sys, in private mount
# and host-name namespaces: nothing stays mounted once it ends.
enter_root() {
    as_root unshare --mount --uts --propagation private sh -c '
        set -e
        root=$1; shift
        hostname orbane-root
        mount -t proc proc "$root/proc"
        mount --rbind /dev "$root/dev"
        mount --rbind /sys "$root/sys"
        mount -t tmpfs tmpfs "$root/tmp"
        cp /etc/resolv.conf "$root/etc/resolv.conf" 2>/dev/null || true
        exec chroot "$root" /usr/bin/env -i HOME=/root LANG=C.UTF-8 \
            PATH=/usr/local/sbin:/usr/local/bin:/usr/sbin:/usr/bin:/sbin:/bin \
            DEBIAN_FRONTEND=noninteractive "$@"
    ' orbane-root "$ROOT" "$@"
}

# The output of the step that failed last, for naming the package at fault.
STEP_OUT=${TMPDIR:-/tmp}/orbane-buildroot-step.$$
trap 'rm -f "$STEP_OUT"' EXIT

# Runs a step with its output in the log; the step's output is kept apart too.
logged() {
    local step=$1 status=0
    shift
    printf '\n== %s: %s\n' "$step" "$*" >>"$LOG"
    "$@" >"$STEP_OUT" 2>&1 || status=$?
    cat "$STEP_OUT" >>"$LOG"
    return "$status"
}

# The package debootstrap, dpkg or apt names as the cause of a failure.
fault_package() {
    sed -n \
        -e 's/.*possibly the package \([^ ]*\) is at fault.*/\1/p' \
        -e 's/^dpkg: error processing package \([^ ]*\) .*/\1/p' \
        -e 's/^dpkg: dependency problems prevent configuration of \([^:]*\):.*/\1/p' \
        -e 's/^E: Unable to locate package \(.*\)/\1/p' \
        -e "s/^E: Package '\\([^']*\\)' has no installation candidate.*/\\1/p" \
        -e 's/^ \([^ ]*\) : \(Pre\)\{0,1\}Depends: .*/\1/p' \
        "$STEP_OUT" 2>/dev/null | head -n 1
}

fail() {
    local step=$1 culprit
    culprit=$(fault_package)
    if [ -n "$culprit" ]; then
        die "step '$step' failed; the package at fault: $culprit; see $LOG"
    fi
    die "step '$step' failed; see $LOG"
}

# Runs an apt step up to TRIES times, repairing in between: a mirror may fail
# for a moment.
with_retries() {
    local step=$1 try=1
    shift
    while :; do
        logged "$step" "$@" && return 0
        [ "$try" -lt "$TRIES" ] || return 1
        say "$step failed (try $try of $TRIES); trying again"
        sleep "$PAUSE"
        repair || true
        try=$((try + 1))
    done
}

# The Debian entry of the host's apt sources: one-line and deb822 forms.
host_mirror() {
    one_line='$1 == "deb" { for (i = 2; i <= NF; i++) if ($i ~ /^[a-z]+:\/\//) { print $i; break } }'
    {
        cat /etc/apt/sources.list 2>/dev/null | awk "$one_line"
        cat /etc/apt/sources.list.d/*.sources 2>/dev/null | awk '/^URIs:/ { for (i = 2; i <= NF; i++) print $i }'
        cat /etc/apt/sources.list.d/*.list 2>/dev/null | awk "$one_line"
    } | grep -E '/debian/?$' | head -n 1
}

install_debootstrap() {
    command -v debootstrap >/dev/null 2>&1 && return 0
    command -v apt-get >/dev/null 2>&1 ||
        die "debootstrap is missing and this host has no apt-get; install debootstrap or SFML 3"
    say "installing debootstrap from the host's packages"
    logged "install debootstrap on the host" as_root apt-get update -qq &&
        logged "install debootstrap on the host" as_root env DEBIAN_FRONTEND=noninteractive \
            apt-get install -y -qq debootstrap ||
        fail "install debootstrap on the host"
}

# The version apt would install, or nothing.
candidate() {
    enter_root apt-cache policy "$1" 2>/dev/null | sed -n 's/^ *Candidate: *//p' | grep -v '(none)' || true
}

has_sfml3() {
    version=$(candidate libsfml-dev)
    major=$(printf '%s' "$version" | sed 's/^[0-9]*://; s/[^0-9].*//')
    [ -n "$major" ] && [ "$major" -ge 3 ]
}

use_suite() {
    printf 'deb %s %s main\n' "$MIRROR" "$1" | as_root tee "$ROOT/etc/apt/sources.list" >/dev/null ||
        return 1
    with_retries "apt-get update ($1)" enter_root apt-get $APT_OPTS update -qq
}

# Debootstraps the minimal base, then settles the suite: the one asked for, or
# testing when it has SFML 3 and unstable otherwise.
create_root() {
    MIRROR=${ORBANE_MIRROR:-$(host_mirror)}
    [ -n "$MIRROR" ] || die "no Debian mirror in the host's apt sources; set ORBANE_MIRROR"
    install_debootstrap
    suites=${ORBANE_SUITE:-testing unstable}
    first=${suites%% *}
    say "creating $ROOT from $MIRROR, Debian $first (a few minutes, about 1.3 GB; log: $LOG)"
    as_root rm -rf "$ROOT"
    as_root mkdir -p "$ROOT"
    with_retries "debootstrap $first" as_root debootstrap --variant=minbase "$first" "$ROOT" "$MIRROR" ||
        fail "debootstrap $first"
    for suite in $suites; do
        use_suite "$suite" || fail "apt-get update ($suite)"
        if has_sfml3; then
            # A base laid from another suite moves over whole.
            [ "$suite" = "$first" ] ||
                with_retries "apt-get dist-upgrade ($suite)" enter_root apt-get $APT_OPTS dist-upgrade -y -qq ||
                fail "apt-get dist-upgrade ($suite)"
            say "using Debian $suite (libsfml-dev $(candidate libsfml-dev))"
            printf '%s\n' "$suite" | as_root tee "$BASE" >/dev/null
            return 0
        fi
        say "Debian $suite has no SFML 3 (libsfml-dev: $(candidate libsfml-dev))"
    done
    die "no Debian suite with SFML 3 among: $suites; see $LOG"
}

# Finishes what an interrupted or failed install left half done.
repair() {
    logged "dpkg --configure -a" enter_root dpkg --configure -a &&
        logged "apt-get -f install" enter_root apt-get $APT_OPTS -f install -y -qq && return 0
    # A command's own package must never hold the base hostage.
    say "repair failed; removing the commands' own packages and trying again"
    logged "remove extras" enter_root dpkg --purge --force-remove-reinstreq $EXTRA_PACKAGES || true
    logged "dpkg --configure -a" enter_root dpkg --configure -a &&
        logged "apt-get -f install" enter_root apt-get $APT_OPTS -f install -y -qq
}

install_packages() {
    with_retries "apt-get update" enter_root apt-get $APT_OPTS update -qq &&
        repair &&
        with_retries "apt-get install" enter_root apt-get $APT_OPTS install -y -qq "$@"
}

package_hash() {
    { printf '%s\n' $PACKAGES | sort; echo "setup $SETUP_VERSION"; } | sha256sum | cut -d' ' -f1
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

base_made() {
    [ -s "$BASE" ] && [ -x "$ROOT/usr/bin/apt-get" ] &&
        { [ -z "${ORBANE_SUITE:-}" ] || [ "$(cat "$BASE")" = "$ORBANE_SUITE" ]; }
}

ensure_base() {
    want=$(package_hash)
    if base_made && [ -f "$STAMP" ] && [ "$(cat "$STAMP")" = "$want" ]; then
        return 0
    fi
    as_root mkdir -p "$(dirname "$ROOT")"
    if ! base_made; then
        create_root
    else
        say "repairing or topping up $ROOT (Debian $(cat "$BASE"))"
    fi
    if ! install_packages $PACKAGES; then
        say "the root cannot be repaired; making it anew"
        create_root
        install_packages $PACKAGES || fail "install the package list"
    fi
    configure_root
    # Written last, so an interrupted set-up is redone.
    printf '%s\n' "$want" | as_root tee "$STAMP" >/dev/null
    say "ready"
}

missing_packages() {
    for package in "$@"; do
        state=$(enter_root dpkg-query -W -f='${db:Status-Status}' "$package" 2>/dev/null || true)
        [ "$state" = installed ] || printf '%s ' "$package"
    done
}

# A command's own packages; a failure here leaves the base as it was.
ensure_extras() {
    [ $# -gt 0 ] || return 0
    missing=$(missing_packages "$@")
    missing=${missing% }
    [ -n "$missing" ] || return 0
    say "installing $missing"
    if ! install_packages $missing; then
        culprit=$(fault_package)
        logged "remove $missing" enter_root dpkg --purge --force-remove-reinstreq $missing || true
        repair || true
        die "step 'install $missing' failed${culprit:+; the package at fault: $culprit}; see $LOG"
    fi
}

ensure() {
    # One set-up at a time, however many commands start at once.
    as_root mkdir -p "$(dirname "$ROOT")"
    if command -v flock >/dev/null 2>&1; then
        exec 9>>"$ROOT.lock"
        flock 9
    fi
    ensure_base
    ensure_extras "$@"
}

# Runs a command inside the root, in the checkout, with the user's display.
in_root() {
    set -- "$CHECKOUT/tools/in-root.sh" "$PWD" "$@"
    # The variables go as arguments: sudo would drop them from the environment.
    for name in $PASS_VARS; do
        eval "value=\${$name:-}"
        [ -z "$value" ] || set -- "$name=$value" "$@"
    done
    as_root env DISPLAY="${DISPLAY:-}" XAUTHORITY="${XAUTHORITY:-$HOME/.Xauthority}" \
        TERM="${TERM:-dumb}" unshare --mount --uts --propagation private sh -c '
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
        display="" xauthority=""
        if [ -n "${DISPLAY:-}" ] && [ -d /tmp/.X11-unix ]; then
            display=$DISPLAY
            mkdir -p "$root/tmp/.X11-unix"
            mount --bind /tmp/.X11-unix "$root/tmp/.X11-unix"
            if [ -n "${XAUTHORITY:-}" ] && [ -r "$XAUTHORITY" ]; then
                cp "$XAUTHORITY" "$root/tmp/.Xauthority" && xauthority=/tmp/.Xauthority
            fi
        fi
        # Then the passed variables, then in-root.sh and the command.
        exec chroot "$root" /usr/bin/env -i \
            HOME=/root LANG=C.UTF-8 TERM="$TERM" \
            PATH=/usr/local/sbin:/usr/local/bin:/usr/sbin:/usr/bin:/sbin:/bin \
            ORBANE_IN_ROOT=1 DISPLAY="$display" XAUTHORITY="$xauthority" "$@"
    ' orbane-root "$ROOT" "$CHECKOUT" "$@"
}

main() {
    case "${1:-}" in
        ensure) shift; ensure "$@" ;;
        run)
            shift
            extras=""
            if [ "${1:-}" = --with ]; then extras=$2; shift 2; fi
            ensure $extras
            in_root "$@"
            ;;
        *) die "usage: $0 ensure [PACKAGE...] | run [--with \"PACKAGE...\"] CMD..." ;;
    esac
}

# Sourced by its tests, which stand in for the commands it runs.
[ -n "${ORBANE_BUILDROOT_SOURCED:-}" ] || main "$@"
