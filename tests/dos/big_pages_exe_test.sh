#!/bin/bash
# Writes a DOS executable of a page 160 columns wide and a page 1,000 rows
# tall with cellview --exe, runs it in DOSBox on a virtual X display with
# real key presses and holds each screen to what build/snapshot shows of the
# same files after the same keys: the wide page at its left edge and, after
# Right is held, panned to its right edge, then back with Left; the tall
# page at its top and, after End, at its last rows.
#
# Usage: big_pages_exe_test.sh RUN_DOS_SCRIPT CELLVIEW SNAPSHOT ART_FOLDER EXE_FOLDER MACHINE SCREENSHOT_FOLDER
# Exits 77 (skipped) when a tool it needs is missing.
set -eu

run_dos=$1
cellview=$2
snapshot=$3
art=$4
exe_folder=$5
machine=$6
shots=$7

mkdir -p "$exe_folder"
rm -f "$exe_folder"/*
snapshot_art=("$art/ruler_160.bin" "$art/tall_1000.asc")
"$cellview" --exe "$exe_folder/CELLVIEW.EXE" "${snapshot_art[@]}" || {
    echo "FAILED: cellview --exe did not write the executable" >&2
    exit 1
}

# The generated menu: one column of bars from row 2, column 2.
ENTRY_COLUMN=2
CHECKED_CELLS=10
RUN_DOS_OPTIONS=

. "$(dirname "$0")/dosbox_session.sh"
# shellcheck source-path=SCRIPTDIR source=snapshot_comparison.sh
. "$(dirname "$0")/snapshot_comparison.sh"

page_shown() {
    steady && differs_from "$menu_shot"
}
moved_from() {
    steady && [ "$(differing_pixels "$1" "$shot")" -gt $((width * height / 20)) ]
}

# 1. The wide page opens at its left edge.
wait_for menu "the menu with the bar on the first entry" menu_with_bar_on 2 3
menu_shot=$shot
press Return
wait_for wide "the wide page after Enter" page_shown
compare_with_snapshot wide "Enter@10" 25
wide_left=$shot

# 2. Right held for longer than the 160 frames the pan takes stops at the
# right edge: the page's last 80 columns.
KEY_HOLD=3.5 press Right
panned_right() { moved_from "$wide_left"; }
wait_for wide-right "the wide page panned to its right edge" panned_right
compare_with_snapshot wide-right "Enter@10 +Right@20 -Right@300" 25 -1 400

# 3. Left held as long brings back the left edge.
KEY_HOLD=3.5 press Left
back_left() { steady && matches "$wide_left"; }
wait_for wide-left "the wide page back at its left edge" back_left
compare_with_snapshot wide-left "Enter@10 +Right@20 -Right@300 +Left@320 -Left@600" 25 -1 700
press Escape
wait_for menu-again "the menu after the wide page" menu_with_bar_on 2 3

# 4. The tall page opens at its top; End scrolls it, 8 scan lines a frame,
# to its last rows: 1,950 frames, some 28 seconds.
KEY_HOLD=$TAP press Down
wait_for menu-second "the bar on the second entry" menu_with_bar_on 3 2
menu_shot=$shot
press Return
wait_for tall "the tall page after Enter" page_shown
compare_with_snapshot tall "Down@5 Enter@20" 25
tall_top=$shot
# Held long enough to be seen by a DOSBox slowed down: the jump takes far
# longer, and End held at the end does no more.
KEY_HOLD=0.3 press End
WAIT_SECONDS=60
at_the_end() { moved_from "$tall_top" && matches "$previous_shot"; }
sleep 27
wait_for tall-end "the tall page at its last rows after End" at_the_end
compare_with_snapshot tall-end "Down@5 Enter@20 End@40" 25 -1 2100
WAIT_SECONDS=15
press Escape
wait_for menu-last "the menu after the tall page" menu_with_bar_on 3 2
press Escape

wait_for_dosbox_to_close "Esc on the menu"
echo "passed on $machine ($compared screens compared with snapshot): screenshots in $shots"
