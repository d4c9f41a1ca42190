#!/bin/bash
# Scrolls a page of our own art to its end in cellview --window on a
# virtual X display while another window covers part of cellview's, and
# holds the window to build/snapshot's picture of the page's end, pixel by
# pixel: first the part still seen, then, once the other window is gone,
# all of it (with no compositing window manager the X server keeps nothing
# of a covered part, and asks the window to draw it again); then scrolls
# back to the top. The page is long enough for a scroll each way to take
# the window's pixels past the end of the image they are kept in on X11.
#
# Usage: window_covered_scroll_test.sh CELLVIEW SNAPSHOT COVERING_WINDOW
# Exits 77 (skipped) when a tool it needs is missing.
set -eu

cellview=$(realpath "$1")
snapshot=$(realpath "$2")
covering_window=$(realpath "$3")

WAIT_SECONDS=60 # a bound on each change of the window and on the end after SIGTERM
# Where the other window lies over cellview's (scale 1), right of the rows'
# numbers and over many rows.
COVER_LEFT=200
COVER_TOP=120
COVER_WIDTH=200
COVER_HEIGHT=100

# shellcheck source=../script_support.sh
. "$(dirname "$0")/../script_support.sh"
# shellcheck source=window_shots.sh
. "$(dirname "$0")/window_shots.sh"
skip_unless_installed Xvfb xdotool convert compare python3

work=$(mktemp -d)
cellview_pid=
cover_pid=
clean_up_on_exit "$work" cellview_pid cover_pid

# Sixty rows, each unlike the others in its text and colours, the whole
# width of the page, so that a line shown in the wrong place shows.
python3 - "$work/rows.ans" << 'EOF'
import sys
rows = []
for row in range(60):
    text = "".join(chr(0xB0 + (row * 7 + column) % 4) if (row + column) % 9 else chr(0x30 + row % 10)
                   for column in range(70))
    rows.append("\x1b[0;%d;%dm Row %02d: %s\x1b[0m" % (30 + row % 8, 40 + (row // 8) % 8, row, text))
with open(sys.argv[1], "wb") as art:
    art.write("\r\n".join(rows).encode("latin-1") + b"\r\n")
EOF

(cd "$work" && "$snapshot" --frame 50 --png top.png rows.ans) || fail "snapshot could not show the page"
(cd "$work" && "$snapshot" --keys "End@5" --frame 400 --png end.png rows.ans) ||
    fail "snapshot could not show the page's end"

start_x_display "$work" || fail "$x_display_error"

launch_cellview() {
    (cd "$work" && SDL_VIDEODRIVER=x11 LSAN_OPTIONS=${LSAN_OPTIONS:+$LSAN_OPTIONS:}detect_leaks=0 \
        exec "$cellview" --window --scale 1 rows.ans < /dev/null > "$work/cellview.log" 2>&1) &
    cellview_pid=$!
    find_window_of "$cellview_pid" "$WAIT_SECONDS" --name 'cellview'
}
launch_showing_a_window "$work/cellview.log" cellview_pid launch_cellview ||
    fail "$(no_window_reason $? cellview "$WAIT_SECONDS")"

# The covered rectangle, as `differing` leaves it out.
covered="$COVER_LEFT,$COVER_TOP $((COVER_LEFT + COVER_WIDTH - 1)),$((COVER_TOP + COVER_HEIGHT - 1))"

left=0 top=0 width=0 height=0
window_geometry
wait_for_picture top "$work/top.png"

"$covering_window" $((left + COVER_LEFT)) $((top + COVER_TOP)) "$COVER_WIDTH" "$COVER_HEIGHT" > "$work/cover.log" 2>&1 &
cover_pid=$!
deadline=$((SECONDS + WAIT_SECONDS))
until grep -q shown "$work/cover.log"; do
    kill -0 "$cover_pid" 2> /dev/null || fail "the covering window ended: $(cat "$work/cover.log")"
    [ $SECONDS -lt $deadline ] || fail "the covering window was not shown within $WAIT_SECONDS s"
    sleep 0.1
done
take_shot covered
[ "$(differing "$work/top.png" "$covered")" -eq 0 ] || fail "the window changed when covered" "$shot"
[ "$(differing "$work/top.png")" -gt 0 ] || fail "the other window does not cover cellview's" "$shot"

# Down held scrolls the page half a row a frame, to its end.
xdotool windowfocus "$window" keydown Down 2> /dev/null || true
wait_for_picture end-covered "$work/end.png" "$covered"
xdotool keyup Down 2> /dev/null || true

stop_process "$cover_pid"
wait "$cover_pid" 2> /dev/null || true
cover_pid=
wait_for_picture end "$work/end.png"

xdotool windowfocus "$window" keydown Up 2> /dev/null || true
wait_for_picture top-again "$work/top.png"
xdotool keyup Up 2> /dev/null || true

end_with_sigterm cellview_pid || fail "cellview ended with status $? after SIGTERM"
echo "passed: the page scrolled to its end partly covered and back, seen as snapshot shows it"
