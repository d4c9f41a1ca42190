#!/bin/bash
# Runs of the tests side by side must never share an X display: starts
# several virtual displays at once, as that many runs would, and checks
# that each took a display of its own that answers, none of them a number
# whose lock another X server holds.
#
# Usage: x_display_test.sh X_DISPLAY_SH
# Exits 77 (skipped) when Xvfb or xdotool is not installed.
set -eu

x_display=$1
RUNS=4
WAIT_SECONDS=120 # a bound on all of them starting, far above what it takes

for tool in Xvfb xdotool flock; do
    if ! command -v "$tool" > /dev/null; then
        echo "skipped: $tool is not installed"
        exit 77
    fi
done

work=$(mktemp -d)
runs=()
clean_up() {
    touch "$work/release"
    local pid
    for pid in "${runs[@]}"; do wait "$pid" 2> /dev/null || true; done
    rm -rf "$work"
}
trap clean_up EXIT

# One run: a display taken and held until the test lets go of them all.
hold_a_display() {
    local folder=$1
    # shellcheck source=../../tools/x_display.sh
    . "$x_display"
    if start_x_display "$folder"; then
        echo "$DISPLAY" > "$folder/taken"
    else
        echo "$x_display_error" > "$folder/failed"
        return
    fi
    while [ ! -e "$work/release" ]; do sleep 0.1; done
    stop_process "$xvfb_pid"
}

for i in $(seq $RUNS); do
    mkdir "$work/$i"
    hold_a_display "$work/$i" &
    runs+=($!)
done

deadline=$((SECONDS + WAIT_SECONDS))
for i in $(seq $RUNS); do
    until [ -s "$work/$i/taken" ] || [ -s "$work/$i/failed" ]; do
        [ $SECONDS -lt $deadline ] || { echo "FAILED: run $i took no display in $WAIT_SECONDS s" >&2; exit 1; }
        sleep 0.1
    done
    [ -s "$work/$i/taken" ] || { echo "FAILED: run $i: $(cat "$work/$i/failed")" >&2; exit 1; }
done

displays=$(cat "$work"/*/taken | sort)
if [ "$(echo "$displays" | uniq | wc -l)" -ne $RUNS ]; then
    echo "FAILED: $RUNS runs took the displays" "$displays" >&2
    exit 1
fi
for display in $displays; do
    DISPLAY=$display xdotool getdisplaygeometry > /dev/null || { echo "FAILED: $display does not answer" >&2; exit 1; }
    [ -e "/tmp/.X${display#:}-lock" ] || { echo "FAILED: $display has no X server's lock file" >&2; exit 1; }
done
echo "passed: $RUNS runs at once took" "$displays"
