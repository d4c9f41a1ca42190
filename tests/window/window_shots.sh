# shellcheck shell=bash
# Sourced by the window's tests, after script_support.sh: pictures of
# cellview's window as the screen shows it, held to snapshot's. They use the
# sourcing script's work folder, window, cellview_pid and WAIT_SECONDS.
#
# fail REASON [SCREENSHOT] ends the test as failed, with what cellview
# said (in the work folder's cellview.log) and the X server's log.
# take_shot NAME sets shot to a new PNG of the window in the work folder.
# differing PICTURE [RECTANGLE] prints how many pixels of $shot differ
# from PICTURE, RECTANGLE ("LEFT,TOP RIGHT,BOTTOM", inclusive) left black
# in both; a size apart is all of them. wait_for_picture NAME PICTURE
# [RECTANGLE] takes pictures of the window until one shows PICTURE as
# differing holds it, and fails after WAIT_SECONDS.

# shellcheck disable=SC2154 # work, window, cellview_pid and WAIT_SECONDS are the sourcing script's
fail() {
    echo "FAILED: $1" >&2
    if [ $# -gt 1 ]; then echo "screenshot: $2" >&2; fi
    if [ -s "$work/cellview.log" ]; then
        echo "cellview said:" >&2
        cat "$work/cellview.log" >&2
    fi
    x_display_log >&2
    exit 1
}

shot_count=0
take_shot() {
    local left=0 top=0 width=0 height=0
    window_geometry
    shot_count=$((shot_count + 1))
    shot=$(printf '%s/%02d-%s.png' "$work" "$shot_count" "$1")
    # One GetImage of the root window: xwd's GetImage of a window with a
    # colormap of its own fails with BadMatch if it is resized meanwhile.
    "$(dirname "${BASH_SOURCE[0]}")/../../tools/screen_area.py" "$left" "$top" "$width" "$height" |
        convert ppm:- "$shot"
}

differing() {
    local picture=$1 masked=${2:-} mask=()
    [ "$(identify -format '%wx%h' "$shot")" = "$(identify -format '%wx%h' "$picture")" ] || {
        echo 999999
        return
    }
    if [ -n "$masked" ]; then mask=(-fill black -draw "rectangle $masked"); fi
    convert "$shot" "${mask[@]}" "$work/shot-masked.png"
    convert "$picture" "${mask[@]}" "$work/picture-masked.png"
    compare -metric AE "$work/shot-masked.png" "$work/picture-masked.png" null: 2>&1 | awk '{ printf "%d", $1 }' || true
}

wait_for_picture() {
    local name=$1 picture=$2
    shift 2
    poll_screen "$name" "$cellview_pid" "cellview ended while waiting for $name" \
        "the window did not show $name as $picture within $WAIT_SECONDS s" shows_picture "$picture" "$@"
}

shows_picture() {
    [ "$(differing "$@")" -eq 0 ]
}
