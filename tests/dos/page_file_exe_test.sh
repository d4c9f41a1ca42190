#!/bin/bash
# Writes a DOS executable of a folder of 1,000 files, the first a page
# 10,000 rows tall, too large together for a PC's memory, with cellview
# --exe, which puts their rows after the load module, and runs it in
# DOSBox with real key presses: End and Home on the menu go to the last of
# its 24 pages and back; the tall page opens and pages down past the rows
# first read; each screen held to what build/snapshot shows after the same
# keys. The executable is cut short first, 400 rows into the page file, as
# a disk taken out would leave it: the second entry, stored past the cut,
# says on the screen that it cannot be read, and Esc brings the menu back.
#
# Usage: page_file_exe_test.sh RUN_DOS_SCRIPT CELLVIEW SNAPSHOT EXE_FOLDER MACHINE SCREENSHOT_FOLDER
# Exits 77 (skipped) when a tool it needs is missing.
set -eu

run_dos=$1
cellview=$2
snapshot=$3
exe_folder=$4
machine=$5
shots=$6

mkdir -p "$exe_folder" "$shots"
rm -f "$exe_folder"/*
art=$(mktemp -d)
trap 'rm -rf "$art"' EXIT
awk 'BEGIN { for (row = 1; row <= 10000; ++row) printf "\033[1;%dmrow %d\033[0m of ten thousand\r\n", 31 + row % 7, row }' \
    > "$art/a_huge.asc"
for i in $(seq 1001 1999); do
    printf 'short page %d of a thousand files\r\n' "$i" > "$art/b$i.asc"
done
snapshot_art=("$art")
exe="$exe_folder/CELLVIEW.EXE"
"$cellview" --exe "$exe" "$art" || {
    echo "FAILED: cellview --exe did not write the executable" >&2
    exit 1
}
# Where the load module ends: the header's count of 512-byte pages and the
# bytes used of the last.
read -r last_page_bytes pages < <(od -An -tu2 -j2 -N4 "$exe")
loaded=$(((pages - (last_page_bytes != 0)) * 512 + last_page_bytes))
truncate -s $((loaded + 400 * 160)) "$exe"

ENTRY_COLUMN=2
CHECKED_CELLS=10
RUN_DOS_OPTIONS=

. "$(dirname "$0")/dosbox_session.sh"
# shellcheck source-path=SCRIPTDIR source=snapshot_comparison.sh
. "$(dirname "$0")/snapshot_comparison.sh"

# The page's text covers less of the screen than the menu's bars and heading.
page_shown() {
    steady && ! menu_with_bar_on 2 3 && [ "$(differing_pixels "$menu_shot" "$shot")" -gt $((width * height / 50)) ]
}

# 1. End goes to the last entry, on the last of 24 menu pages (its bar on
# row 14 of the second column, which pulses and is left out); Home back.
wait_for menu "the menu with the bar on the first entry" menu_with_bar_on 2 3
menu_shot=$shot
KEY_HOLD=$TAP press End
last_page() { steady && ! menu_with_bar_on 2 3 && [ "$(differing_pixels "$menu_shot" "$shot")" -gt $((width * height / 100)) ]; }
wait_for menu-end "the last menu page after End" last_page
compare_with_snapshot menu-end "End@10" 25 14
KEY_HOLD=$TAP press Home
wait_for menu-home "the first menu page after Home" menu_with_bar_on 2 3

# 2. The tall page opens at its top, its first rows read from the file.
press Return
wait_for huge "the tall page after Enter" page_shown
compare_with_snapshot huge "Enter@10" 25

# 3. Ten taps of Page Down, each a jump of 25 rows: row 251 at the top,
# past the rows the first read brought in. A key tapped while a jump is on
# its way is not taken, and a DOSBox slowed by a busy machine can hold
# still for a moment in the middle of one: where DOSBox shows the 720x400
# that snapshot draws, each tap waits for the very screen its jump ends on.
# Each press is held for 0.3 s, under half the 0.7 s a jump takes: a tap
# as short as a frame or two can come and go between two looks at the
# keys of a DOSBox slowed down, and never be seen.
keys="Enter@10"
for tap in $(seq 10); do
    before=$shot
    KEY_HOLD=0.3 press Next
    keys="$keys PgDn@$((tap * 100))"
    jump_end=
    if [ "$width" -eq 720 ] && [ "$height" -eq 400 ]; then
        jump_end="$work/page-down-$tap.png"
        "$snapshot" --keys "$keys" --frame $((tap * 100 + 100)) --png "$jump_end" "${snapshot_art[@]}" ||
            fail "snapshot could not show Page Down $tap"
    fi
    # Else: a jump of 25 rows rewrites every row's number, far more than
    # the few pixels a shot taken while the page is on its way differs by.
    jumped() {
        steady || return 1
        if [ -n "$jump_end" ]; then matches "$jump_end"; else
            [ "$(differing_pixels "$before" "$shot")" -gt $((width * height / 100)) ]
        fi
    }
    wait_for "page-down-$tap" "the tall page after Page Down $tap" jumped
done
compare_with_snapshot huge-paged "$keys" 25 -1 1100
press Escape
wait_for menu-again "the menu after the tall page" menu_with_bar_on 2 3

# 4. The next page lies past the cut: a line on red says it cannot be
# read, and Esc brings the menu back.
KEY_HOLD=$TAP press Down
wait_for menu-second "the bar on the second entry" menu_with_bar_on 3 2
press Return
unreadable() {
    local red
    red=$(convert "$shot" -crop "$((width * 3 / 4))x${cell_height}+$((width / 16))+$((cell_height * 12))" +repage \
        -depth 8 txt:- | awk -F'[(),]' 'NR > 1 && $3 >= 150 && $4 < 20 && $5 < 20 { n++ } END { print n + 0 }')
    steady && [ "$red" -gt $((width * cell_height / 4)) ]
}
wait_for unreadable "the message that the page cannot be read" unreadable
press Escape
wait_for menu-last "the menu after the message" menu_with_bar_on 3 2
press Escape

wait_for_dosbox_to_close "Esc on the menu"
echo "passed on $machine ($compared screens compared with snapshot): screenshots in $shots"
