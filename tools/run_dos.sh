#!/bin/sh
# Runs CELLVIEW.EXE in DOSBox with drive C: on the folder that holds it and
# nothing else. DOSBox closes when the program ends, unless --keep-prompt
# leaves its DOS prompt open.
# Usage: run_dos.sh [--machine svga_s3|vgaonly] [--keep-prompt] EXE_FOLDER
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
    echo "usage: $0 [--machine svga_s3|vgaonly] [--keep-prompt] EXE_FOLDER" >&2
    exit 2
fi
folder=$(cd "$1" && pwd)
if [ ! -f "$folder/CELLVIEW.EXE" ]; then
    echo "$0: no CELLVIEW.EXE in $folder" >&2
    exit 1
fi
conf=$(dirname "$0")/dosbox.conf
set -- -conf "$conf" -machine "$machine" -c "mount c \"$folder\"" -c "c:" -c "CELLVIEW.EXE"
if [ "$keep_prompt" = false ]; then
    set -- "$@" -c "exit"
fi
SDL_AUDIODRIVER=${SDL_AUDIODRIVER:-dummy} exec dosbox "$@"
