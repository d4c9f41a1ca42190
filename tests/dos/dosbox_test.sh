#!/bin/bash
# Runs CELLVIEW.EXE in DOSBox on a virtual X display, presses real keys and
# checks what the screen shows: the menu with the bar on the first entry and
# the bar pulsing, the bar on the second entry after Down, a page after
# Enter that scrolls while Down is held, the menu again after Esc, and
# DOSBox gone soon after Esc on the menu (the program returned to DOS and
# the DOS prompt ran `exit`).
#
# Usage: dosbox_test.sh RUN_DOS_SCRIPT EXE_FOLDER MACHINE SCREENSHOT_FOLDER
# Exits 77 (skipped) when a tool it needs is missing.
set -eu

run_dos=$1
exe_folder=$2
machine=$3
shots=$4

# The menu's first two entries: screen row, first column and width of the bar.
ENTRY0_ROW=2
ENTRY1_ROW=3
ENTRY_COLUMN=57
CHECKED_CELLS=9 # the narrower of the two bars

# shellcheck source-path=SCRIPTDIR source=dosbox_session.sh
. "$(dirname "$0")/dosbox_session.sh"

# 1. The menu, the bar on the first entry, its colour changing frame by frame.
wait_for menu "the menu with the bar on the first entry" menu_with_bar_on $ENTRY0_ROW $ENTRY1_ROW
first_green=$bar_green
pulsing() {
    menu_with_bar_on $ENTRY0_ROW $ENTRY1_ROW && [ "$bar_green" -ne "$first_green" ]
}
wait_for menu-pulse "a change in the bar's colour" pulsing

# 2. Down moves the bar to the second entry.
KEY_HOLD=$TAP press Down
wait_for menu-down "the bar on the second entry after Down" menu_with_bar_on $ENTRY1_ROW $ENTRY0_ROW
menu_shot=$shot

# 3. Enter opens the second entry's page, which scrolls while Down is held.
press Return
page_shown() {
    steady && differs_from "$menu_shot"
}
wait_for page "a page after Enter" page_shown
page_top=$shot
KEY_HOLD=0.5 press Down
scrolled() {
    page_shown && [ "$(differing_pixels "$page_top" "$shot")" -gt $((width * height / 20)) ]
}
wait_for page-scrolled "the page scrolled after Down was held" scrolled

# 4. Esc goes back to the menu, the bar still on the second entry.
press Escape
back_on_menu() {
    menu_with_bar_on $ENTRY1_ROW $ENTRY0_ROW && matches "$menu_shot"
}
wait_for menu-again "the menu again after Esc" back_on_menu

# 5. Esc on the menu ends the program; DOSBox runs `exit` and closes.
press Escape
for _ in $(seq $((EXIT_SECONDS * 10))); do
    kill -0 "$dosbox_pid" 2> /dev/null || break
    sleep 0.1
done
if kill -0 "$dosbox_pid" 2> /dev/null; then
    take_shot still-running
    fail "DOSBox still runs $EXIT_SECONDS s after Esc on the menu" "$shot"
fi
wait "$dosbox_pid" || true
dosbox_pid=
echo "passed on $machine: screenshots in $shots"
