#!/bin/bash
# Runs an executable whose second page has a look of its own (a 14-line
# font of 512 glyphs, a palette, 8-dot characters) in DOSBox on a plain VGA
# and holds the page to the picture the simulated PC shows of it after the
# same keys, pixel by pixel; then checks that the menu comes back as it
# was, in the ROM font and the default palette, with the bar pulsing.
#
# Usage: look_exe_test.sh RUN_DOS_SCRIPT LOOK_ISSUE_WRITER DOS_PROGRAM_ELF EXE_FOLDER SCREENSHOT_FOLDER
# Exits 77 (skipped) when a tool it needs is missing.
set -eu

run_dos=$1
writer=$2
elf=$3
exe_folder=$4
shots=$5
machine=vgaonly

mkdir -p "$exe_folder"
rm -f "$exe_folder"/*
"$writer" "$elf" "$exe_folder" || {
    echo "FAILED: the executable with a page look was not written" >&2
    exit 1
}

ENTRY_COLUMN=2
CHECKED_CELLS=10
. "$(dirname "$0")/dosbox_session.sh"

wait_for menu "the menu with the bar on the first entry" menu_with_bar_on 2 3
KEY_HOLD=$TAP press Down
wait_for menu-down "the bar on the second entry" menu_with_bar_on 3 2
menu_shot=$shot

press Return
page_shown() {
    [ "$width" -eq 640 ] && [ "$(identify -format '%w' "$previous_shot")" -eq 640 ] && steady
}
wait_for page "the page in 8-dot characters" page_shown
picture=$exe_folder/page.png
read -r picture_width picture_height < <(identify -format '%w %h\n' "$picture")
[ "$width" -eq "$picture_width" ] && [ "$height" -eq "$picture_height" ] ||
    fail "DOSBox shows the page ${width}x$height, the simulated PC ${picture_width}x$picture_height" "$shot"
pixels=$(compare -metric AE -fuzz 5% "$shot" "$picture" null: 2>&1 | awk '{ printf "%d", $1 }' || true)
[ "$pixels" -eq 0 ] || fail "$pixels pixels of the page differ from $picture" "$shot"

press Escape
back_on_second() {
    [ "$width" -eq 720 ] && menu_with_bar_on 3 2 && matches "$menu_shot"
}
wait_for menu-again "the menu as it was after the page" back_on_second
first_green=$bar_green
pulsing() {
    menu_with_bar_on 3 2 && [ "$bar_green" -ne "$first_green" ]
}
wait_for menu-pulse "the bar pulsing after the page" pulsing

press Escape
for _ in $(seq $((EXIT_SECONDS * 10))); do
    kill -0 "$dosbox_pid" 2> /dev/null || break
    sleep 0.1
done
echo "the page with its own look matches the simulated PC's picture in DOSBox ($machine)"
