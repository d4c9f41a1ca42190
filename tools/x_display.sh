# shellcheck shell=bash
# Sourced by the scripts that show something on a virtual X display.
#
# start_x_display WORK_FOLDER starts Xvfb on a free display, waits until the
# display answers a client and exports DISPLAY; xvfb_pid is the server's
# process. Xvfb writes its display number once it listens, but a client can
# still be refused for a moment after that under load, so the display is
# asked for its size until it answers. False, with the reason in
# x_display_error, when it does not start. wait_for_x_display waits for
# the display to answer again, and start_again_after_refused_display LOG
# ATTEMPT says whether a program that could not open it should be started
# again. x_display_log prints the server's log, for a failure report.
# stop_process PID ends a process the script started: politely, then for
# good.

# shellcheck disable=SC2034 # xvfb_pid and x_display_error are for the caller
X_DISPLAY_TRIES=100 # tenths of a second, for each of the two waits
xvfb_pid=
x_display_error=
x_display_folder=

start_x_display() {
    x_display_folder=$1
    Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp 3> "$x_display_folder/display" \
        > "$x_display_folder/xvfb.log" 2>&1 &
    xvfb_pid=$!
    local _
    for _ in $(seq $X_DISPLAY_TRIES); do
        [ -s "$x_display_folder/display" ] && break
        sleep 0.1
    done
    if [ ! -s "$x_display_folder/display" ]; then
        x_display_error="Xvfb did not say which display it took"
        return 1
    fi
    DISPLAY=":$(cat "$x_display_folder/display")"
    export DISPLAY
    wait_for_x_display
}

# True once the display in DISPLAY answers a client.
wait_for_x_display() {
    local _
    for _ in $(seq $X_DISPLAY_TRIES); do
        xdotool getdisplaygeometry > /dev/null 2>&1 && return 0
        sleep 0.1
    done
    x_display_error="display $DISPLAY did not answer"
    return 1
}

x_display_log() {
    [ -n "$x_display_folder" ] && [ -s "$x_display_folder/xvfb.log" ] || return 0
    echo "Xvfb log:"
    cat "$x_display_folder/xvfb.log"
}

# Whether a program whose output is in LOG, started for the `attempt`th
# time, should be started again: under load SDL now and then cannot open a
# display that has just answered another client, and the program then ends
# at once saying "Couldn't open X11 display"; started again once the display
# answers, it goes through.
start_again_after_refused_display() {
    local log=$1 attempt=$2
    grep -q "Couldn't open X11 display" "$log" || return 1
    echo "the display refused the program (start $attempt); starting it again" >&2
    wait_for_x_display
}

# Ends a process the script started: politely, then for good.
stop_process() {
    kill "$1" 2> /dev/null || return 0
    local _
    for _ in $(seq 20); do
        kill -0 "$1" 2> /dev/null || return 0
        sleep 0.1
    done
    kill -KILL "$1" 2> /dev/null || true
}
