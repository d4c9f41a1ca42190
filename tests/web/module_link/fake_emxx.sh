#!/bin/sh
# Stands in for em++ linking a web module: writes the module where it is
# told in stages, as Emscripten does, and in the middle looks at the files
# a page would be served, which must still be the whole ones linked before.
# Usage: fake_emxx.sh FLAGS... -o OUTPUT.js; LINK_VERSION names what it
# links, SERVED_DIR where the page is served from, CHECKS a file it adds
# one line to for each file it sees half written.
set -eu
output=
single_file=false
while [ $# -gt 0 ]; do
    case $1 in
    -o) output=$2; shift ;;
    -sSINGLE_FILE) single_file=true ;;
    esac
    shift
done
name=$(basename "$output" .js)
wasm=$(dirname "$output")/$name.wasm
# The linker's module, then the optimised one: neither is the finished one.
if [ "$single_file" = false ]; then
    echo "linker output of $LINK_VERSION" > "$wasm"
fi
echo "half a script" > "$output"
for served in "$SERVED_DIR/$name.js" "$SERVED_DIR/$name.wasm"; do
    [ -e "$served" ] || continue
    case $(cat "$served") in
    "whole "*) ;;
    *) echo "$served while linking: $(cat "$served")" >> "$CHECKS" ;;
    esac
done
if [ "$single_file" = false ]; then
    echo "whole $name.wasm $LINK_VERSION" > "$wasm"
fi
echo "whole $name.js $LINK_VERSION" > "$output"
