#!/bin/bash
# Writes a DOS executable with cellview --exe of a folder of two XBin pages
# that bring their own looks (one a 16-line font of 256 glyphs with a
# palette, the other an 8-line font of 512 glyphs), runs it in DOSBox on a
# plain VGA with real key presses and holds the menu and each page to what
# build/snapshot shows of the same folder after the same keys, pixel by
# pixel; after each page the menu must come back as it was, in the ROM font
# and the default palette, with its bar pulsing.
#
# Usage: xbin_exe_test.sh RUN_DOS_SCRIPT CELLVIEW SNAPSHOT EXE_FOLDER SCREENSHOT_FOLDER XBIN_FILE...
# An issue.manifest among the files makes the folder an issue folder.
# Exits 77 (skipped) when a tool it needs is missing.
set -eu

run_dos=$1
cellview=$2
snapshot=$3
exe_folder=$4
shots=$5
shift 5
machine=vgaonly

art_folder=$exe_folder/art
mkdir -p "$exe_folder" "$art_folder"
rm -f "$exe_folder"/* "$art_folder"/* 2> /dev/null || true
cp "$@" "$art_folder"
"$cellview" --exe "$exe_folder/CELLVIEW.EXE" "$art_folder" || {
    echo "FAILED: cellview --exe did not write the executable" >&2
    exit 1
}

ENTRY_COLUMN=2
CHECKED_CELLS=10
. "$(dirname "$0")/dosbox_session.sh"

# How many pixels of $shot and of snapshot's picture of the folder after
# `keys` differ by more than DOSBox's 5-6-5 colours can, the pixel rows
# from `masked_from` to `masked_to` (the bar, whose colour pulses) left
# black in both. The two must be of one size.
differing_from_snapshot() {
    local name=$1 keys=$2 masked_from=${3:-} masked_to=${4:-}
    local picture="$shots/snapshot-$name.png"
    "$snapshot" --keys "$keys" --frame 200 --png "$picture" "$art_folder" ||
        fail "snapshot could not show $name"
    local picture_size
    picture_size=$(identify -format '%wx%h' "$picture")
    [ "${width}x$height" = "$picture_size" ] ||
        fail "DOSBox shows $name ${width}x$height, snapshot $picture_size" "$shot"
    local mask=()
    if [ -n "$masked_from" ]; then
        mask=(-fill black -draw "rectangle 0,$masked_from $((width - 1)),$masked_to")
    fi
    convert "$shot" "${mask[@]}" "$work/dosbox-masked.png"
    convert "$picture" "${mask[@]}" "$work/snapshot-masked.png"
    compare -metric AE -fuzz 5% "$work/dosbox-masked.png" "$work/snapshot-masked.png" null: 2>&1 |
        awk '{ printf "%d", $1 }' || true
}

# The menu, bar row `bar_row` left out, against snapshot after `keys`.
menu_matches_snapshot() {
    local name=$1 keys=$2 bar_row=$3 pixels
    pixels=$(differing_from_snapshot "$name" "$keys" $((bar_row * 16)) $((bar_row * 16 + 15)))
    [ "$pixels" -eq 0 ] || fail "$pixels pixels of the menu ($name) differ from snapshot's" "$shot"
}

page_shown() {
    steady && differs_from "$menu_shot"
}

# Opens the entry the bar is on, holds the page to snapshot after `keys`,
# and goes back to the menu, which must be as it was and pulse.
check_page() {
    local name=$1 keys=$2 bar_row=$3 label_row=$4 pixels
    press Return
    wait_for "$name" "the page $name after Enter" page_shown
    pixels=$(differing_from_snapshot "$name" "$keys")
    [ "$pixels" -eq 0 ] || fail "$pixels pixels of the page $name differ from snapshot's" "$shot"
    press Escape
    back_as_it_was() {
        [ "$width" -eq 720 ] && menu_with_bar_on "$bar_row" "$label_row" && matches "$menu_shot"
    }
    wait_for "menu-after-$name" "the menu as it was after the page $name" back_as_it_was
    local first_green=$bar_green
    pulsing() {
        menu_with_bar_on "$bar_row" "$label_row" && [ "$bar_green" -ne "$first_green" ]
    }
    wait_for "menu-pulse-after-$name" "the bar pulsing after the page $name" pulsing
}

wait_for menu "the menu with the bar on the first entry" menu_with_bar_on 2 3
menu_shot=$shot
menu_matches_snapshot menu "" 2
check_page first "Enter@10" 2 3

KEY_HOLD=$TAP press Down
wait_for menu-second "the bar on the second entry" menu_with_bar_on 3 2
menu_shot=$shot
menu_matches_snapshot menu-second "Down@10" 3
check_page second "Down@10 Enter@30" 3 2

press Escape
for _ in $(seq $((EXIT_SECONDS * 10))); do
    kill -0 "$dosbox_pid" 2> /dev/null || break
    sleep 0.1
done
echo "the XBin pages in their own fonts and palettes match snapshot's pictures in DOSBox ($machine)"
