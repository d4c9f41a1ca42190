#!/bin/bash
# Runs cellview --window on a virtual X display and resizes its window
# down to one pixel, pressing keys at each size so that parts of the
# picture change and are sent to the window: the program must keep
# running (an update outside the window's surface is an X error that ends
# it) and end cleanly when asked.
#
# Usage: window_resize_test.sh CELLVIEW
# Exits 77 (skipped) when a tool it needs is missing.
set -eu

cellview=$1

WAIT_SECONDS=60 # a bound on the window showing and on the end after SIGTERM
SIZES="720x400 719x400 512x300 513x31 300x31 100x20 40x10 10x10 1x1 2x1 1x2"

# shellcheck source=../script_support.sh
. "$(dirname "$0")/../script_support.sh"
skip_unless_installed Xvfb xdotool

work=$(mktemp -d)
cellview_pid=
clean_up_on_exit "$work" cellview_pid

fail() {
    echo "FAILED: $1" >&2
    if [ -s "$work/cellview.log" ]; then
        echo "cellview said:" >&2
        cat "$work/cellview.log" >&2
    fi
    x_display_log >&2
    exit 1
}

start_x_display "$work" || fail "$x_display_error"

suppressions=$(cd "$(dirname "$0")" && pwd)/leak_suppressions.txt
# On a real X display the window asks OpenGL whether a graphics card draws;
# SDL loads Mesa's driver for that and unloads it again, and what the
# driver keeps for the whole process is then reported from a library
# that is no longer there, which no suppression can name. Leaks are not
# looked for here; the window's own runs on SDL's dummy driver look.
no_leak_check=detect_leaks=0
# True once cellview shows its window; false when it ends first.
launch_cellview() {
    LSAN_OPTIONS=${LSAN_OPTIONS:+$LSAN_OPTIONS:}suppressions=$suppressions:$no_leak_check SDL_VIDEODRIVER=x11 \
        "$cellview" --window --scale 1 < /dev/null > "$work/cellview.log" 2>&1 &
    cellview_pid=$!
    find_window_of "$cellview_pid" "$WAIT_SECONDS" --name '^cellview$'
}
launch_showing_a_window "$work/cellview.log" cellview_pid launch_cellview ||
    fail "$(no_window_reason $? cellview "$WAIT_SECONDS")"

for size in $SIZES; do
    # A window that has gone makes xdotool fail; the check below says why.
    xdotool windowsize "$window" "${size%x*}" "${size#*x}" 2> /dev/null || true
    sleep 0.2
    # Down and Up move the selection bar: a changed part of the picture.
    xdotool windowfocus "$window" key Down 2> /dev/null || true
    sleep 0.2
    xdotool windowfocus "$window" key Up 2> /dev/null || true
    sleep 0.2
    kill -0 "$cellview_pid" 2> /dev/null || fail "cellview ended when its window was $size"
done

end_with_sigterm cellview_pid || fail "cellview ended with status $? after SIGTERM"
echo "passed: cellview kept running at window sizes $SIZES"
