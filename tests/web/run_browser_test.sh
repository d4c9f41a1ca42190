#!/bin/sh
# Runs one of the page's browser tests in Debian's Chromium, driven through
# its DevTools protocol by Node.js alone, or skips it (exit 77) with the
# reason when Chromium, Node.js or the built page is missing.
# Usage: run_browser_test.sh TEST.mjs WEB_DIR SNAPSHOT CELLVIEW
set -eu
here=$(cd "$(dirname "$0")" && pwd)
skip() {
    echo "SKIPPED: $*"
    exit 77
}

test_file=$1
web_dir=$2
snapshot=$3
viewer=$4
command -v node > /dev/null || skip "Node.js is missing (Debian package nodejs, which emscripten brings)"
chromium=${CELLVIEW_CHROMIUM:-$(command -v chromium || command -v chromium-browser || true)}
[ -n "$chromium" ] || skip "Chromium is missing (Debian package chromium, or set CELLVIEW_CHROMIUM to a browser)"
[ -n "$web_dir" ] && [ -f "$web_dir/cellview.wasm" ] ||
    skip "the web page is not built: em++ is missing (Debian package emscripten)"

export CELLVIEW_WEB_DIR="$web_dir" CELLVIEW_SNAPSHOT="$snapshot" CELLVIEW_CHROMIUM="$chromium"
export CELLVIEW_VIEWER="$viewer"
exec timeout 600 node --test-reporter=spec "$here/$test_file"
