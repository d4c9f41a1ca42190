#!/bin/bash
# Opens a .zip of our own art with cellview --window on a virtual X display
# and holds the window to build/snapshot's pictures of the same pack, pixel
# by pixel: the menu of its members (the bar's row, which pulses, left out),
# after Down and, after Enter, its second member as a page, the window's
# title then naming it by its SAUCE record.
#
# Usage: window_pack_test.sh CELLVIEW SNAPSHOT
# Exits 77 (skipped) when a tool it needs is missing.
set -eu

cellview=$(realpath "$1")
snapshot=$(realpath "$2")

WAIT_SECONDS=60 # a bound on each change of the window and on the end after SIGTERM

# shellcheck source=../script_support.sh
. "$(dirname "$0")/../script_support.sh"
# shellcheck source=window_shots.sh
. "$(dirname "$0")/window_shots.sh"
skip_unless_installed Xvfb xdotool convert compare python3

work=$(mktemp -d)
cellview_pid=
clean_up_on_exit "$work" cellview_pid

# The pack, made by Python's zipfile, a writer other than the reader.
python3 - "$work/pack.zip" << 'EOF'
import sys, zipfile
with zipfile.ZipFile(sys.argv[1], "w", zipfile.ZIP_DEFLATED) as pack:
    pack.writestr("FILE_ID.DIZ", "A pack of our own\r\n")
    sauce = ("\x1aSAUCE00" + "Zipped blocks".ljust(35) + "Tester".ljust(20) + "Cellview".ljust(20) + "20261225"
             + "\0" * 4 + "\x01\x01" + "\x50\0" + "\0" * 6 + "\0\0" + "\0" * 22)
    pack.writestr("blocks.ans", "\x1b[1;33;44mYellow on blue, zipped\r\n\x1b[0;31m" + "#" * 80 + sauce)
    pack.writestr("notes.asc", "Plain notes in the pack\r\n")
EOF

start_x_display "$work" || fail "$x_display_error"

suppressions=$(cd "$(dirname "$0")" && pwd)/leak_suppressions.txt
# On a real X display the window asks OpenGL whether a graphics card draws;
# SDL loads Mesa's driver for that and unloads it again, and what the
# driver keeps for the whole process is then reported from a library
# that is no longer there, which no suppression can name. Leaks are not
# looked for here; the window's own runs on SDL's dummy driver look.
no_leak_check=detect_leaks=0
launch_cellview() {
    (cd "$work" && LSAN_OPTIONS=${LSAN_OPTIONS:+$LSAN_OPTIONS:}suppressions=$suppressions:$no_leak_check SDL_VIDEODRIVER=x11 \
        exec "$cellview" --window --scale 1 pack.zip < /dev/null > "$work/cellview.log" 2>&1) &
    cellview_pid=$!
    find_window_of "$cellview_pid" "$WAIT_SECONDS" --name 'cellview'
}
launch_showing_a_window "$work/cellview.log" cellview_pid launch_cellview ||
    fail "$(no_window_reason $? cellview "$WAIT_SECONDS")"

(cd "$work" && "$snapshot" --frame 200 --png menu.png pack.zip) || fail "snapshot could not show the pack's menu"
(cd "$work" && "$snapshot" --keys "Down@10" --frame 200 --png menu-down.png pack.zip) ||
    fail "snapshot could not show the pack's menu after Down"
(cd "$work" && "$snapshot" --keys "Down@10 Enter@30" --frame 200 --png page.png pack.zip) ||
    fail "snapshot could not show the pack's page"

# The menu, the bar on its first entry (row 2), as snapshot shows it.
wait_for_picture menu "$work/menu.png" "0,32 719,47"
xdotool windowfocus "$window" key Down 2> /dev/null || true
# The bar on the second entry (row 3, left out as it pulses), the first
# entry's row a label again.
wait_for_picture menu-down "$work/menu-down.png" "0,48 719,63"
[ "$(xdotool getwindowname "$window")" = cellview ] || fail "the menu's window is titled $(xdotool getwindowname "$window")"
xdotool windowfocus "$window" key Return 2> /dev/null || true
wait_for_picture page "$work/page.png"
# The title names the open page by its SAUCE record.
caption="cellview - Zipped blocks - Tester, Cellview, 2026-12-25"
deadline=$((SECONDS + WAIT_SECONDS))
until [ "$(xdotool getwindowname "$window")" = "$caption" ]; do
    [ $SECONDS -lt $deadline ] || fail "the page's window is titled $(xdotool getwindowname "$window"), not $caption"
    sleep 0.1
done

end_with_sigterm cellview_pid || fail "cellview ended with status $? after SIGTERM"
echo "passed: the window showed the pack's menu and its page as snapshot does"
