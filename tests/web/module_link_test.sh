#!/bin/sh
# A web module linked again while its folder is served: a reader of the
# folder finds the module linked before, whole, until the new one is
# whole, and then the new one; never half a file or the linker's first
# output. The link runs with a stand-in for em++ that looks at the served
# files in the middle of its work (module_link/fake_emxx.sh).
# Usage: module_link_test.sh WEB_MODULE_CMAKE
set -eu
here=$(cd "$(dirname "$0")" && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() {
    echo "FAIL: $*"
    exit 1
}

build=$work/build
export SERVED_DIR=$build/web CHECKS=$work/checks
: > "$CHECKS"
echo 1 > "$work/input"
cmake -S "$here/module_link" -B "$build" -DCELLVIEW_WEB_MODULE_CMAKE="$1" -DLINK_INPUT="$work/input" \
    > "$work/configure.log" || { cat "$work/configure.log"; exit 1; }
for version in 1 2; do
    echo "$version" > "$work/input"
    LINK_VERSION=$version cmake --build "$build" > "$work/build.log" 2>&1 || { cat "$work/build.log"; exit 1; }
    for file in page.js page.wasm single.js; do
        [ "$(cat "$SERVED_DIR/$file")" = "whole $file $version" ] ||
            fail "$file after link $version: $(cat "$SERVED_DIR/$file" 2>&1)"
    done
done
[ ! -e "$SERVED_DIR/single.wasm" ] || fail "a single-file module left a .wasm beside it"
[ ! -s "$CHECKS" ] || fail "$(cat "$CHECKS")"
echo "every served file was whole while the modules were linked again"
