#!/bin/bash
# Compares the simulated PC's picture with DOSBox's, pixel by pixel, on a
# plain VGA (DOSBox's machine=vgaonly: 720x400, 9-dot cells): the menu, and
# the entry drawn for 80x50 text.
#
# DOSBox draws into a 16-bit (5-6-5) window, so the pixels are compared as
# colour indices: each pixel of either picture is taken as the nearest of the
# sixteen text colours in force, and two pixels agree when they are the same
# colour. The selection bar pulses through colour 5 (black on colour 5), so
# the menu is compared at the frame of the simulated run whose colour 5 is
# the one DOSBox's screenshot shows: the bar's brightest pixel gives the
# green level, and the first frame from FIRST_FRAME on whose DAC register 5
# has that level is the one taken. Nothing is masked.
#
# Usage: compare_with_dosbox.sh BUILD_FOLDER OUTPUT_FOLDER
# BUILD_FOLDER holds snapshot and dos/CELLVIEW.EXE; OUTPUT_FOLDER gets the
# screenshots, the snapshots and, per screen, the cells that differ.
set -eu

if [ $# -ne 2 ]; then
    echo "usage: $0 BUILD_FOLDER OUTPUT_FOLDER" >&2
    exit 2
fi
build=$(cd "$1" && pwd)
out=$2
tools=$(cd "$(dirname "$0")" && pwd)
snapshot=$build/snapshot

WAIT_SECONDS=15
FIRST_FRAME=100 # the menu is drawn and pulsing by then
PULSE_FRAMES=200 # more than one whole round of the pulse
KEY_HOLD=0.05    # shorter than the menu's 7-frame repeat delay
# The simulated keys that open the 80x50 entry, and a frame when it is shown
# with the cursor in the on half of its blink, so that a cursor left on the
# screen would show.
ENTRY_KEYS="End@10 Up@20 Enter@30"
ENTRY_FRAME=64

for tool in dosbox Xvfb xdotool python3 convert; do
    command -v "$tool" > /dev/null || { echo "$0: $tool is not installed" >&2; exit 1; }
done
mkdir -p "$out"
fail() {
    echo "$0: $1" >&2
    exit 1
}
# shellcheck source-path=SCRIPTDIR source=dosbox_on_xvfb.sh
. "$tools/dosbox_on_xvfb.sh"
start_dosbox "$tools/run_dos.sh" vgaonly "$build/dos"

# A screenshot of DOSBox's window into $1; fails while the window is not
# 720x400 (DOSBox opens it smaller, before the program sets its mode).
take_shot() {
    save_window_picture "$1"
    [ "${width}x${height}" = 720x400 ]
}

# The pixels of a picture, one "x y red green blue" line each, 0-255.
pixels() {
    convert "$1" -depth 8 txt:- | awk -F'[,:() ]+' 'NR > 1 { print $1, $2, $3, $4, $5 }'
}

# DAC register 5 of a snapshot's cell dump, "red green blue" in 6 bits.
dac_5() {
    local red green blue
    read -r _ red green blue < <(grep '^dac5 ' "$1")
    echo $((16#$red)) $((16#$green)) $((16#$blue))
}

# The cells of a snapshot's cell dump whose attribute shows colour 5, as
# "row column" lines.
colour_5_cells() {
    awk '/^rows/ { exit } {
            for (column = 1; column <= NF; ++column) {
                attribute = substr($column, 4, 2)
                if (substr(attribute, 1, 1) ~ /[5d]/ || substr(attribute, 2, 1) == "5")
                    print NR - 1, column - 1
            }
        }' "$1"
}

# The green level 0-63 of the brightest pixel of DOSBox's screenshot $1
# among the cells listed in $2, 16 lines high.
bar_level() {
    awk 'NR == FNR { bar[$1 " " $2] = 1; next }
         (int($2 / 16) " " int($1 / 9)) in bar && $4 > brightest { brightest = $4 }
         END { printf "%d\n", brightest * 63 / 255 + 0.5 }' "$2" <(pixels "$1")
}

# Compares two 720-pixel-wide pictures of cells `cell_height` lines high as
# colour indices, colour 5 being the 6-bit RGB given; prints the agreement
# and writes the differing cells, most differing pixels first, to `report`.
compare_pictures() {
    local name=$1 simulated=$2 dosbox=$3 cell_height=$4 colour_5=$5 report=$6
    paste -d' ' <(pixels "$simulated") <(pixels "$dosbox") |
        awk -v cell_height="$cell_height" -v colour_5="$colour_5" -v name="$name" -v report="$report" '
        BEGIN {
            # The BIOS palette in 6 bits, colour 5 as given.
            split("0 0 0  0 0 42  0 42 0  0 42 42  42 0 0  - - -  42 21 0  42 42 42 " \
                  "21 21 21  21 21 63  21 63 21  21 63 63  63 21 21  63 21 63  63 63 21  63 63 63", six, " ")
            split(colour_5, five, " ")
            for (i = 1; i <= 16; ++i) {
                for (c = 1; c <= 3; ++c) {
                    v = i == 6 ? five[c] : six[3 * (i - 1) + c]
                    rgb[i, c] = v * 4 + int(v / 16) # 6 bits to 8, as the VGA does
                }
            }
        }
        function index_of(red, green, blue,    colour, best, best_distance, i, d1, d2, d3, distance) {
            colour = red " " green " " blue
            if (colour in known) return known[colour]
            best_distance = -1
            for (i = 1; i <= 16; ++i) {
                d1 = red - rgb[i, 1]; d2 = green - rgb[i, 2]; d3 = blue - rgb[i, 3]
                distance = d1 * d1 + d2 * d2 + d3 * d3
                if (best_distance < 0 || distance < best_distance) { best = i - 1; best_distance = distance }
            }
            if (best_distance > 3 * 12 * 12) far[colour] = 1
            return known[colour] = best
        }
        {
            total++
            if (index_of($3, $4, $5) == index_of($8, $9, $10)) { same++; next }
            cell = int($2 / cell_height) " " int($1 / 9)
            if (!(cell in cells)) cell_count++
            cells[cell]++
        }
        END {
            printf "%s: %d of %d pixels agree (%.3f %%), %d differ in %d cells\n",
                   name, same, total, 100 * same / total, total - same, cell_count
            for (colour in far) printf "%s: colour %s is far from every text colour\n", name, colour
            for (cell in cells) print cells[cell], "pixels in cell (row column)", cell | "sort -rn > " report
        }'
}

# 1. The menu, the bar on the first entry, at a frame whose colour 5 DOSBox
#    also shows.
"$snapshot" --frame "$FIRST_FRAME" --cells "$work/menu_cells.txt"
colour_5_cells "$work/menu_cells.txt" > "$work/bar_cells.txt"
[ -s "$work/bar_cells.txt" ] || fail "the menu shows no cell of colour 5"
# DOSBox starts the program and draws the menu; a bar with some green in
# it says the menu is there.
level=0
deadline=$((SECONDS + WAIT_SECONDS))
while [ "$level" -eq 0 ]; do
    [ $SECONDS -lt $deadline ] || fail "no pulsing bar on DOSBox's screen within $WAIT_SECONDS s"
    sleep 0.5
    take_shot "$out/dosbox_menu.png" || continue
    level=$(bar_level "$out/dosbox_menu.png" "$work/bar_cells.txt")
done
frame=
for f in $(seq "$FIRST_FRAME" $((FIRST_FRAME + PULSE_FRAMES))); do
    "$snapshot" --frame "$f" --cells "$work/cells.txt"
    read -r _ green _ < <(dac_5 "$work/cells.txt")
    if [ "$green" -eq "$level" ]; then
        frame=$f
        break
    fi
done
[ -n "$frame" ] || fail "no frame of the simulated menu has colour 5 at green level $level"
"$snapshot" --frame "$frame" --png "$out/snapshot_menu.png" --cells "$out/snapshot_menu_cells.txt"
colour_5=$(dac_5 "$out/snapshot_menu_cells.txt")
echo "menu: DOSBox's bar is at green level $level, as the simulated menu's at frame $frame"
compare_pictures menu "$out/snapshot_menu.png" "$out/dosbox_menu.png" 16 "$colour_5" "$out/menu_differences.txt"

# 2. The entry drawn for 80x50 text.
press End
sleep 0.5
press Up
sleep 0.5
press Return
# The page is there when two screenshots a moment apart are the same and
# differ from the menu.
deadline=$((SECONDS + WAIT_SECONDS))
take_shot "$work/before.png" || fail "DOSBox's window is no longer 720x400"
while :; do
    [ $SECONDS -lt $deadline ] || fail "the 80x50 entry did not settle within $WAIT_SECONDS s"
    sleep 0.5
    take_shot "$out/dosbox_80x50.png" || fail "DOSBox's window is no longer 720x400"
    if cmp -s <(convert "$work/before.png" rgb:-) <(convert "$out/dosbox_80x50.png" rgb:-) &&
        ! cmp -s <(convert "$out/dosbox_menu.png" rgb:-) <(convert "$out/dosbox_80x50.png" rgb:-); then
        break
    fi
    cp "$out/dosbox_80x50.png" "$work/before.png"
done
"$snapshot" --keys "$ENTRY_KEYS" --frame "$ENTRY_FRAME" --png "$out/snapshot_80x50.png" \
    --cells "$out/snapshot_80x50_cells.txt"
colour_5=$(dac_5 "$out/snapshot_80x50_cells.txt")
compare_pictures "80x50 entry" "$out/snapshot_80x50.png" "$out/dosbox_80x50.png" 8 "$colour_5" \
    "$out/80x50_differences.txt"

press Escape
sleep 1
press Escape
