#!/bin/sh
# Runs a DOS executable in DOSBox with drive C: on the folder that holds it
# and nothing else: CELLVIEW.EXE, or one that `cellview --exe` wrote. Given
# a folder, it runs the folder's CELLVIEW.EXE. A name DOS cannot show as it
# is (longer than 8.3) is run from a copy under a short name. DOSBox closes
# when the program ends, unless --keep-prompt leaves its DOS prompt open.
# Usage: run_dos.sh [--machine svga_s3|vgaonly] [--keep-prompt] EXECUTABLE|FOLDER
set -eu
machine=svga_s3
keep_prompt=false
while [ $# -gt 1 ]; do
    case $1 in
    --machine) machine=$2; shift 2 ;;
    --keep-prompt) keep_prompt=true; shift ;;
    *) break ;;
    esac
done
if [ $# -ne 1 ]; then
    echo "usage: $0 [--machine svga_s3|vgaonly] [--keep-prompt] EXECUTABLE|FOLDER" >&2
    exit 2
fi
if [ -d "$1" ]; then
    folder=$(cd "$1" && pwd)
    program=CELLVIEW.EXE
else
    folder=$(cd "$(dirname "$1")" && pwd)
    program=$(basename "$1")
fi
if [ ! -f "$folder/$program" ]; then
    echo "$0: no $program in $folder" >&2
    exit 1
fi
copy=
if ! printf '%s\n' "$program" | grep -Eqi '^[a-z0-9_~!#$%&@^-]{1,8}\.(exe|com)$'; then
    copy=$(mktemp -d)
    trap 'rm -rf "$copy"' EXIT
    cp "$folder/$program" "$copy/PROGRAM.EXE"
    folder=$copy
    program=PROGRAM.EXE
fi
conf=$(dirname "$0")/dosbox.conf
set -- -conf "$conf" -machine "$machine" -c "mount c \"$folder\"" -c "c:" -c "$program"
if [ "$keep_prompt" = false ]; then
    set -- "$@" -c "exit"
fi
if [ -z "$copy" ]; then
    SDL_AUDIODRIVER=${SDL_AUDIODRIVER:-dummy} exec dosbox "$@"
fi
SDL_AUDIODRIVER=${SDL_AUDIODRIVER:-dummy} dosbox "$@"
