#!/bin/bash
# Writes a DOS executable of a small issue folder with cellview --exe, runs
# it in DOSBox on a virtual X display with real key presses and checks what
# the screen shows: the generated menu and its bar moving; a tall page that
# scrolls; the page marked 80x50 shown in 50 rows; the iCE page with bright
# backgrounds that do not blink; a short page; and a working DOS prompt
# after Esc on the menu. Where DOSBox draws 720 pixels a row (a plain VGA),
# each screen is also compared with what build/snapshot shows of the same
# folder after the same keys, cell by cell and pixel by pixel.
#
# The folder's entries, in menu order: a page of 60 rows, a page of 50 rows
# marked 80x50 whose rows 45-49 are yellow and red blocks, a page with iCE
# colours whose first tile is bright red, and a short page.
#
# Usage: issue_exe_test.sh RUN_DOS_SCRIPT CELLVIEW SNAPSHOT ISSUE_FOLDER EXE_FOLDER MACHINE SCREENSHOT_FOLDER
# Exits 77 (skipped) when a tool it needs is missing.
set -eu

run_dos=$1
cellview=$2
snapshot=$3
issue_folder=$4
exe_folder=$5
machine=$6
shots=$7

mkdir -p "$exe_folder"
rm -f "$exe_folder"/*
# Under a name of its own, as a user names theirs: run_dos.sh runs it by
# its path.
exe_path=$exe_folder/MYISSUE.EXE
"$cellview" --exe "$exe_path" "$issue_folder" || {
    echo "FAILED: cellview --exe did not write the executable" >&2
    exit 1
}

# The generated menu: one column of bars from row 2, column 2.
ENTRY_COLUMN=2
CHECKED_CELLS=10
RUN_DOS_OPTIONS=--keep-prompt

. "$(dirname "$0")/dosbox_session.sh"

# The colours of pixels x0 <= x < x1, y0 <= y < y1 of $shot, as the
# number of them that are bright red, bright yellow, dark red, and all.
region_colours() {
    convert "$shot" -crop "$(($3 - $1))x$(($4 - $2))+$1+$2" +repage -depth 8 txt:- |
        awk -F'[(),]' 'NR > 1 {
                r = $3; g = $4; b = $5; total++
                if (r >= 240 && g >= 70 && g <= 100 && b >= 70 && b <= 100) bright_red++
                if (r >= 240 && g >= 240 && b >= 70 && b <= 100) yellow++
                if (r >= 150 && r <= 190 && g < 20 && b < 20) dark_red++
            }
            END { printf "%d %d %d %d\n", bright_red, yellow, dark_red, total }'
}

back_to_menu() {
    menu_with_bar_on "$1" "$2" && matches "$menu_shot"
}

page_shown() {
    steady && differs_from "$menu_shot"
}

# Cell by cell, the set of colours each cell shows (to 4 bits a channel),
# in $shot and in `picture`; prints the number of cells that differ,
# leaving out text row `skip_row` (the bar, whose colour pulses).
differing_cells() {
    local picture=$1 rows=$2 skip_row=$3
    for image in "$shot" "$picture"; do
        convert "$image" -depth 8 txt:- | awk -F'[(),: ]+' -v rows="$rows" -v which="$image" -v h=400 'NR > 1 {
                x = $1; y = $2; cell = int(x / 9) "," int(y / (h / rows))
                colour = sprintf("%x%x%x", int($3 / 16), int($4 / 16), int($5 / 16))
                print cell, colour
            }' | sort -u
    done | awk -v skip="$skip_row" '{ split($1, at, ","); if (at[2] != skip) seen[$0]++ }
        END { for (k in seen) if (seen[k] == 1) { split(k, p, " "); bad[p[1]] = 1 } n = 0; for (c in bad) n++; print n }'
}

# Pixel by pixel, how many pixels of $shot and `picture` differ by more than
# DOSBox's 5-6-5 colours can, leaving out text row `skip_row`.
differing_picture_pixels() {
    local picture=$1 rows=$2 skip_row=$3
    local mask=()
    if [ "$skip_row" -ge 0 ]; then
        mask=(-fill black -draw "rectangle 0,$((skip_row * 400 / rows)) 719,$(((skip_row + 1) * 400 / rows - 1))")
    fi
    convert "$shot" "${mask[@]}" "$work/dosbox-masked.png"
    convert "$picture" "${mask[@]}" "$work/snapshot-masked.png"
    compare -metric AE -fuzz 5% "$work/dosbox-masked.png" "$work/snapshot-masked.png" null: 2>&1 |
        awk '{ printf "%d", $1 }' || true
}

compared=0
# Compares $shot with build/snapshot of the folder after `keys`, at a frame
# where the screen no longer changes, where DOSBox draws 9-dot cells: cell
# by cell, then pixel by pixel, since both draw the VGA's own fonts.
compare_with_snapshot() {
    local name=$1 keys=$2 rows=$3 skip_row=${4:--1}
    [ "$width" -eq 720 ] && [ "$height" -eq 400 ] || return 0
    local picture="$shots/snapshot-$name.png"
    "$snapshot" --keys "$keys" --frame 200 --png "$picture" "$issue_folder" ||
        fail "snapshot could not show $name"
    local cells
    cells=$(differing_cells "$picture" "$rows" "$skip_row")
    [ "$cells" -eq 0 ] || fail "$cells cells of $name differ from $picture" "$shot"
    local pixels
    pixels=$(differing_picture_pixels "$picture" "$rows" "$skip_row")
    [ "$pixels" -eq 0 ] || fail "$pixels pixels of $name differ from $picture" "$shot"
    compared=$((compared + 1))
}

# 1. The menu with the bar on the first entry; Down moves it, Up back.
wait_for menu "the menu with the bar on the first entry" menu_with_bar_on 2 3
compare_with_snapshot menu "" 25 2
KEY_HOLD=$TAP press Down
wait_for menu-down "the bar on the second entry after Down" menu_with_bar_on 3 2
KEY_HOLD=$TAP press Up
wait_for menu-up "the bar on the first entry after Up" menu_with_bar_on 2 3
menu_shot=$shot

# 2. The tall page opens at its top and scrolls while Down is held.
press Return
wait_for tall "the tall page after Enter" page_shown
compare_with_snapshot tall "Enter@10" 25
page_top=$shot
KEY_HOLD=0.5 press Down
scrolled() {
    page_shown && [ "$(differing_pixels "$page_top" "$shot")" -gt $((width * height / 20)) ]
}
wait_for tall-scrolled "the tall page scrolled after Down was held" scrolled
press Escape
wait_for menu-again "the menu after the tall page" back_to_menu 2 3

# 3. The 80x50 page: its rows 45-49, yellow at the left, are on the screen.
KEY_HOLD=$TAP press Down
wait_for menu-second "the bar on the second entry" menu_with_bar_on 3 2
menu_second=$shot
press Return
fifty_rows() {
    local bright_red yellow dark_red total
    read -r bright_red yellow dark_red total < <(region_colours 0 $((height * 45 / 50)) $((width / 2)) $((height * 49 / 50)))
    steady && [ $((yellow * 10)) -gt $((total * 9)) ]
}
wait_for rows-50 "the 80x50 page in 50 rows" fifty_rows
compare_with_snapshot rows-50 "Down@10 Enter@30" 50
press Escape
back_on_second() {
    menu_with_bar_on 3 2 && matches "$menu_second"
}
wait_for menu-after-50 "the menu in 80x25 after the 80x50 page" back_on_second

# 4. The iCE page: its first tile bright red in every shot for over a
# second, where blink would show dark red or turn the tile off and on.
KEY_HOLD=$TAP press Down
wait_for menu-third "the bar on the third entry" menu_with_bar_on 4 3
press Return
bright_tile() {
    local bright_red yellow dark_red total
    read -r bright_red yellow dark_red total < <(region_colours 0 0 $((cell_width * 8)) "$cell_height")
    [ $((bright_red * 10)) -gt $((total * 9)) ] && [ "$dark_red" -eq 0 ]
}
wait_for ice "the iCE page with a bright red first tile" bright_tile
compare_with_snapshot ice "Down@10 Down@20 Enter@30" 25
for i in $(seq 6); do
    sleep 0.2
    take_shot "ice-steady-$i"
    bright_tile || fail "the iCE page's first tile is not bright red in every shot: it blinks" "$shot"
done
press Escape
wait_for menu-after-ice "the menu after the iCE page" menu_with_bar_on 4 3

# 5. The short page, still: a few lines of text, so less of the screen
# changes than for the others.
KEY_HOLD=$TAP press Down
wait_for menu-fourth "the bar on the fourth entry" menu_with_bar_on 5 4
menu_fourth=$shot
press Return
short_page_shown() {
    steady && ! menu_with_bar_on 5 4 && [ "$(differing_pixels "$menu_fourth" "$shot")" -gt $((width * height / 50)) ]
}
wait_for short "the short page after Enter" short_page_shown
compare_with_snapshot short "Down@10 Down@20 Down@30 Enter@40" 25
press Escape
wait_for menu-last "the menu after the short page" menu_with_bar_on 5 4

# 6. Esc on the menu gives back a DOS prompt that runs commands.
press Escape
prompt_shown() {
    steady && ! menu_with_bar_on 5 4
}
wait_for prompt "the DOS prompt after Esc on the menu" prompt_shown
xdotool windowfocus "$window"
xdotool type --delay 80 "mem>mem.txt"
xdotool key Return
for _ in $(seq $((WAIT_SECONDS * 10))); do
    [ -s "$exe_folder/MEM.TXT" ] || [ -s "$exe_folder/mem.txt" ] && break
    sleep 0.1
done
take_shot prompt
[ -s "$exe_folder/MEM.TXT" ] || [ -s "$exe_folder/mem.txt" ] || fail "the DOS prompt did not run MEM" "$shot"
xdotool type --delay 80 "exit"
xdotool key Return
for _ in $(seq $((EXIT_SECONDS * 10))); do
    kill -0 "$dosbox_pid" 2> /dev/null || break
    sleep 0.1
done
kill -0 "$dosbox_pid" 2> /dev/null && fail "DOSBox still runs after exit at the prompt"
wait "$dosbox_pid" || true
dosbox_pid=
echo "passed on $machine ($compared screens compared with snapshot): screenshots in $shots"
