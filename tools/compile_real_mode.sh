#!/bin/sh
# Compiles every file of the program's own code for 16-bit real mode,
# freestanding, with the compiler and flags of the DOS build (which passes
# them), and fails on the first error or warning.
# Usage: compile_real_mode.sh SOURCE_DIR OUTPUT_DIR COMPILER FLAG...
set -eu
source_dir=$1
output_dir=$2
compiler=$3
shift 3
mkdir -p "$output_dir"
count=0
for file in "$source_dir"/src/program/*.cpp; do
    [ -e "$file" ] || continue
    "$compiler" "$@" -c "$file" -o "$output_dir/$(basename "$file" .cpp).o"
    count=$((count + 1))
done
echo "compiled $count files for 16-bit real mode"
