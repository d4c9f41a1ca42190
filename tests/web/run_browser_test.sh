#!/bin/sh
# Runs one of the page's browser tests in Debian's Chromium, or skips it
# (exit 77) with the reason when Chromium, Node.js or the built page is
# missing. With --install it only installs puppeteer-core from the
# committed lock file into the packages folder.
# Usage: run_browser_test.sh --install PACKAGES_DIR
#        run_browser_test.sh TEST.mjs WEB_DIR SNAPSHOT PACKAGES_DIR CELLVIEW
set -eu
here=$(cd "$(dirname "$0")" && pwd)
skip() {
    echo "SKIPPED: $*"
    exit 77
}

command -v node > /dev/null || skip "Node.js is missing (Debian package nodejs)"
command -v npm > /dev/null || skip "npm is missing (Debian package npm)"

if [ "$1" = "--install" ]; then
    packages=$2
    mkdir -p "$packages"
    if ! cmp -s "$here/package-lock.json" "$packages/package-lock.json" ||
        [ ! -f "$packages/node_modules/puppeteer-core/package.json" ]; then
        cp "$here/package.json" "$here/package-lock.json" "$packages/"
        cd "$packages"
        timeout 300 npm ci --no-audit --no-fund --loglevel=error
    fi
    exit 0
fi

test_file=$1
web_dir=$2
snapshot=$3
packages=$4
viewer=$5
chromium=${CELLVIEW_CHROMIUM:-$(command -v chromium || command -v chromium-browser || true)}
[ -n "$chromium" ] || skip "Chromium is missing (Debian package chromium, or set CELLVIEW_CHROMIUM to a browser)"
[ -n "$web_dir" ] && [ -f "$web_dir/cellview.wasm" ] ||
    skip "the web page is not built: em++ is missing (Debian package emscripten)"
[ -f "$packages/node_modules/puppeteer-core/package.json" ] ||
    skip "puppeteer-core is not installed in $packages"

export CELLVIEW_WEB_DIR="$web_dir" CELLVIEW_SNAPSHOT="$snapshot" CELLVIEW_CHROMIUM="$chromium"
export CELLVIEW_NODE_PACKAGES="$packages" CELLVIEW_VIEWER="$viewer"
exec timeout 240 node --test-reporter=spec "$here/$test_file"
