#!/bin/sh
# Compiles every file of the program's own code for 16-bit real mode,
# freestanding, as the DOS build does, and fails on the first error or
# warning. Usage: compile_real_mode.sh SOURCE_DIR OUTPUT_DIR
set -eu
source_dir=$1
output_dir=$2
mkdir -p "$output_dir"
count=0
for file in "$source_dir"/src/main/*.cpp "$source_dir"/src/display/*.cpp "$source_dir"/src/keyboard/*.cpp \
            "$source_dir"/src/content/*.cpp "$source_dir"/src/menu/*.cpp "$source_dir"/src/viewer/*.cpp; do
    [ -e "$file" ] || continue
    g++ -m16 -std=c++17 -DCELLVIEW_REAL_MODE -ffreestanding -fno-exceptions -fno-rtti -fno-pic \
        -fno-threadsafe-statics -Os -Wall -Wextra -Wpedantic -Werror -I"$source_dir/src" \
        -c "$file" -o "$output_dir/$(basename "$file" .cpp).o"
    count=$((count + 1))
done
echo "compiled $count files for 16-bit real mode"
