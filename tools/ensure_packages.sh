#!/bin/sh
# Makes sure the Debian packages a make target needs are installed, with
# one check and at most one install.
#
# As root it installs the missing ones with apt-get, fetching the package
# lists first when they are missing or older than a day; apt's and dpkg's
# output goes to the log file, and the terminal gets one line of what was
# installed. Otherwise it prints the one command that installs them (with
# sudo where this user may use it, else with su) and exits with status 2.
#
# Usage: ensure_packages.sh [--log FILE] PACKAGE...
# APT_LISTS_DIR names where apt keeps its package lists (a test points it
# elsewhere); by default apt's own setting.
set -eu

NOT_INSTALLED=2
log=packages.log
if [ "${1-}" = "--log" ]; then
    log=$2
    shift 2
fi

# One dpkg-query for all: it lists the packages it knows, and says nothing
# on standard output of those it has never heard of.
installed=$(dpkg-query -W -f='${Package} ${Status}\n' "$@" 2>/dev/null || true)
missing=""
for package in "$@"; do
    if [ -z "$(printf '%s\n' "$installed" | awk -v name="$package" '$1 == name && / ok installed$/')" ]; then
        missing="$missing $package"
    fi
done
[ -z "$missing" ] && exit 0

# Whether this user may use sudo: without a password, or as a member of
# the group that Debian's sudoers lets in (sudo; admin and wheel
# elsewhere). Installed is not enough: sudo then only says the user is
# not in the sudoers file.
may_sudo() {
    command -v sudo >/dev/null 2>&1 || return 1
    sudo -n true >/dev/null 2>&1 && return 0
    for group in $(id -nG 2>/dev/null); do
        case $group in sudo | admin | wheel) return 0 ;; esac
    done
    return 1
}

if [ "$(id -u)" -ne 0 ]; then
    echo "Some Debian packages this needs are missing. Install them as root with:" >&2
    if may_sudo; then
        echo "  sudo apt-get update && sudo apt-get install -y --no-install-recommends$missing" >&2
    else
        echo "  su -c 'apt-get update && apt-get install -y --no-install-recommends$missing'" >&2
    fi
    echo "then run the same make command again." >&2
    exit $NOT_INSTALLED
fi

lists=${APT_LISTS_DIR:-}
if [ -z "$lists" ]; then
    eval "$(apt-config shell lists Dir::State::lists/d)"
fi
mkdir -p "$(dirname "$log")"
: >"$log"
export DEBIAN_FRONTEND=noninteractive
# apt's summary lines in English, for the figures read from them below.
export LC_ALL=C
start=$(date +%s)
count=$(echo $missing | wc -w)
printf 'Installing %s Debian packages and what they need (log: %s) ...' "$count" "$log"

fail() {
    echo " failed: $1. The end of the log:"
    tail -n 15 "$log"
    exit 1
}

# Lists fetched within a day count as fresh.
if [ -z "$(find "$lists" -maxdepth 1 -name '*_Packages*' -mtime -1 2>/dev/null | head -n 1)" ]; then
    apt-get update >>"$log" 2>&1 || fail "apt-get update"
fi
# shellcheck disable=SC2086
apt-get install -y --no-install-recommends $missing >>"$log" 2>&1 || fail "apt-get install"

newly=$(sed -n 's/.* \([0-9][0-9]*\) newly installed.*/\1/p' "$log" | tail -n 1)
fetched=$(sed -n 's/^Need to get \([0-9.,]* [kMG]*B\).* of archives\./\1/p' "$log" | tail -n 1)
disk=$(sed -n 's/^After this operation, \([0-9.,]* [kMG]*B\) of additional.*/\1/p' "$log" | tail -n 1)
echo " $newly installed, ${fetched:-0 B} downloaded, ${disk:-0 B} on disk, in $(($(date +%s) - start)) s."
