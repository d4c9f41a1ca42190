# shellcheck shell=bash
# What the DOSBox tests share, sourced by each after it has set run_dos,
# exe_folder (or exe_path, an executable in it), machine and shots (and RUN_DOS_OPTIONS, ENTRY_COLUMN and
# CHECKED_CELLS where it needs them): the tools checked (exit 77, skipped,
# when one is missing), Xvfb and DOSBox started and stopped
# (tools/dosbox_on_xvfb.sh), screenshots, key presses, and tests of what the
# screen shows.
# Bounds on waits for events, far above what they take on a busy machine:
# each wait ends as soon as its event comes.
WAIT_SECONDS=60    # for each change of the screen
EXIT_SECONDS=60    # for DOSBox to close after the last Esc
# How long a key is held. The menu looks at the keys once a frame (1/70 s)
# and moves the bar again after 7 frames of a held key, so a tap of Down
# must last between the two.
KEY_HOLD=0.15
TAP=0.05

# shellcheck source-path=SCRIPTDIR source=../script_support.sh
. "$(dirname "${BASH_SOURCE[0]}")/../script_support.sh"
skip_unless_installed dosbox Xvfb xdotool python3 convert compare

mkdir -p "$shots"
rm -f "$shots"/*.png
fail() {
    echo "FAILED on $machine: $1" >&2
    if [ $# -gt 1 ]; then echo "screenshot: $2" >&2; fi
    x_display_log >&2
    exit 1
}

# shellcheck source-path=SCRIPTDIR source=../../tools/dosbox_on_xvfb.sh
. "$(dirname "$run_dos")/dosbox_on_xvfb.sh"
start_dosbox "$run_dos" "$machine" "${exe_path:-$exe_folder}"

shot_count=0
shot=
# Takes a screenshot of the window; its path is left in $shot, the one
# before in $previous_shot, and the cell geometry from the window's size
# in the screenshot: DOSBox draws 80x25 text 640 or 720 pixels wide and 400
# high.
take_shot() {
    previous_shot=$shot
    shot_count=$((shot_count + 1))
    shot=$(printf '%s/%02d-%s.png' "$shots" "$shot_count" "$1")
    save_window_picture "$shot"
    cell_width=$((width / 80))
    cell_height=$((height / 25))
}

# Classifies the pixels of the cells from `column` to `column + cells - 1`
# of `row` in $shot and prints the number of pixels of the bar's background
# (green with no red or blue, as colour 5 is while it pulses), of the label
# colour (light green) and of all, then the brightest green of the bar's
# background.
cell_colours() {
    local row=$1 column=$2 cells=$3
    convert "$shot" -crop "$((cells * cell_width))x${cell_height}+$((column * cell_width))+$((row * cell_height))" \
        +repage -depth 8 txt:- |
        awk -F'[(),]' 'NR > 1 {
                r = $3; g = $4; b = $5; total++
                if (r < 40 && b < 40 && g >= 48) { bar++; if (g > brightest) brightest = g }
                if (r >= 60 && r <= 120 && g >= 200 && b >= 60 && b <= 120) label++
            }
            END { printf "%d %d %d %d\n", bar, label, total, brightest }'
}

# Whether `row` shows the selection bar: its background covers most of the
# cells. Colour 5 passes through black as it pulses, so a frame near the
# dark end shows no bar at all.
is_bar() {
    local bar label total brightest
    read -r bar label total brightest < <(cell_colours "$1" "$ENTRY_COLUMN" "$CHECKED_CELLS")
    bar_green=$brightest
    [ $((bar * 2)) -gt "$total" ] && [ "$label" -eq 0 ]
}

# Whether `row` shows a label: light green letters and no bar background.
is_label() {
    local bar label total brightest
    read -r bar label total brightest < <(cell_colours "$1" "$ENTRY_COLUMN" "$CHECKED_CELLS")
    [ "$bar" -eq 0 ] && [ $((label * 20)) -gt "$total" ]
}

menu_with_bar_on() {
    local bar_row=$1 label_row=$2
    is_label "$label_row" && is_bar "$bar_row"
}

# Pixels that differ between two screenshots, ignoring small colour changes.
differing_pixels() {
    compare -metric AE -fuzz 10% "$1" "$2" null: 2>&1 | awk '{ printf "%d", $1 }' || true
}

# Takes screenshots until `check` holds, or fails after WAIT_SECONDS.
wait_for() {
    local name=$1 what=$2
    shift 2
    poll_screen "$name" "$dosbox_pid" "DOSBox ended while waiting for $what" \
        "$what did not appear within $WAIT_SECONDS s" "$@"
}

differs_from() {
    [ "$(differing_pixels "$1" "$shot")" -gt $((width * height / 4)) ]
}

matches() {
    [ "$(differing_pixels "$1" "$shot")" -lt $((width * height / 50)) ]
}

# The screen has stopped changing: a page is drawn, not on its way (the
# screen is blanked before a page is copied in).
steady() {
    [ -n "$previous_shot" ] && [ "$(differing_pixels "$previous_shot" "$shot")" -lt $((width * height / 200)) ]
}

# Waits up to EXIT_SECONDS for DOSBox to close once the program has ended;
# fails, saying `what` was pressed last, if it does not.
wait_for_dosbox_to_close() {
    local what=$1
    for _ in $(seq $((EXIT_SECONDS * 10))); do
        kill -0 "$dosbox_pid" 2> /dev/null || break
        sleep 0.1
    done
    kill -0 "$dosbox_pid" 2> /dev/null && fail "DOSBox still runs after $what"
    wait "$dosbox_pid" || true
    dosbox_pid=
}
