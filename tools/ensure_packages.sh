#!/bin/sh
# Makes sure the Debian packages a make target needs are installed: as root
# it installs the missing ones with apt-get, otherwise it stops and prints
# the one command that installs them.
# Usage: ensure_packages.sh PACKAGE...
set -eu
missing=""
for package in "$@"; do
    status=$(dpkg-query -W -f='${Status}' "$package" 2>/dev/null || true)
    case "$status" in
        *"ok installed"*) ;;
        *) missing="$missing $package" ;;
    esac
done
[ -z "$missing" ] && exit 0
if [ "$(id -u)" -eq 0 ]; then
    echo "Installing:$missing"
    export DEBIAN_FRONTEND=noninteractive
    apt-get update -qq
    # shellcheck disable=SC2086
    apt-get install -y -qq --no-install-recommends $missing
else
    echo "These Debian packages are missing. Install them with:" >&2
    echo "  sudo apt-get install$missing" >&2
    exit 1
fi
