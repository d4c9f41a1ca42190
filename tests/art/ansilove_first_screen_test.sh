#!/bin/bash
# Holds the first screen of each page, as build/snapshot shows it on the
# simulated VGA (its own font in font RAM, its own palette in the DAC, at
# the height its font gives), to Debian's ansilove's picture of the same
# file, pixel for pixel, over the part ansilove draws (at most the 400 scan
# lines of the screen). ansilove is asked for the dots each page is shown
# with; it draws XBin, ADF and IDF in 8-dot cells whatever it is asked,
# where a VGA that is not told otherwise shows 9: there the first 8 dots of
# each of our cells are held to its cells.
#
# Usage: ansilove_first_screen_test.sh SNAPSHOT ANSILOVE ART_FILE...
# Exits 77 (skipped) when ImageMagick is not installed.
set -eu

snapshot=$1
ansilove=$2
shift 2

# shellcheck source-path=SCRIPTDIR source=../script_support.sh
. "$(dirname "$0")/../script_support.sh"
skip_unless_installed convert compare identify

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

failed=0
for art in "$@"; do
    name=$(basename "$art")
    ours=$work/ours.png
    "$snapshot" --frame 20 --png "$ours" "$art" 2> /dev/null || {
        echo "FAILED: snapshot could not show $name" >&2
        failed=1
        continue
    }
    read -r our_width our_height < <(identify -format '%w %h\n' "$ours")
    dots=$((our_width / 80))
    theirs=$work/theirs.png
    "$ansilove" -q -b "$dots" -S -o "$theirs" "$art" > /dev/null 2>&1 || {
        echo "FAILED: ansilove could not draw $name" >&2
        failed=1
        continue
    }
    read -r their_width their_height < <(identify -format '%w %h\n' "$theirs")
    if [ "$dots" -eq 9 ] && [ $((their_width % 9)) -ne 0 ]; then
        # Our 9-dot cells cut to their first 8 dots, side by side again.
        convert "$ours" -crop "9x$our_height" +repage -crop "8x$our_height+0+0" +repage +append "$work/ours8.png"
        ours=$work/ours8.png
        our_width=$((our_width * 8 / 9))
    fi
    width=$((their_width < our_width ? their_width : our_width))
    height=$((their_height < our_height ? their_height : our_height))
    if [ "$width" -eq 0 ] || [ "$height" -eq 0 ]; then
        echo "FAILED: nothing of $name to compare" >&2
        failed=1
        continue
    fi
    convert "$ours" -crop "${width}x$height+0+0" +repage "$work/ours-cut.png"
    convert "$theirs" -crop "${width}x$height+0+0" +repage "$work/theirs-cut.png"
    pixels=$(compare -metric AE "$work/ours-cut.png" "$work/theirs-cut.png" null: 2>&1 | awk '{ printf "%d", $1 }' || true)
    if [ "$pixels" -ne 0 ]; then
        echo "FAILED: $pixels of the ${width}x$height pixels of $name differ from ansilove's" >&2
        failed=1
    else
        echo "$name: the ${width}x$height pixels ansilove draws agree"
    fi
done
exit $failed
