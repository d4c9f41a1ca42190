#!/bin/sh
# One frame's cost natively and in WebAssembly under Node.js, then the web
# page's benchmark in Debian's Chromium; says why when one cannot run.
# Usage: run_web_benches.sh BUILD_DIR
set -eu
here=$(cd "$(dirname "$0")" && pwd)
build=$(cd "$1" && pwd)
printf 'native:      '
"$build/bench/cellview_frame_cost_bench"
if [ -f "$build/bench/frame_cost_bench.js" ]; then
    printf 'WebAssembly: '
    node "$build/bench/frame_cost_bench.js"
else
    echo "WebAssembly frame cost skipped: em++ is missing (Debian package emscripten)"
fi
chromium=${CELLVIEW_CHROMIUM:-$(command -v chromium || true)}
if [ -z "$chromium" ] || [ ! -f "$build/web/cellview.wasm" ] || ! command -v node > /dev/null; then
    echo "web page benchmark skipped: it needs Chromium, Node.js and the built page (make web)"
    exit 0
fi
CELLVIEW_WEB_DIR=$build/web CELLVIEW_SNAPSHOT=$build/snapshot CELLVIEW_CHROMIUM=$chromium \
    exec timeout 600 node "$here/web_page_bench.mjs"
