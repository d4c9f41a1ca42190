# What the test scripts share: sourced, not run.
#
# skip_unless_installed TOOL... ends the script as skipped (status 77) when
# one of the tools is not installed. stop_process PID ends a process the
# script started: politely, then for good. clean_up_on_exit FOLDER NAME...
# makes the script, however it ends, stop the processes whose ids the
# variables NAME... hold by then, and the X server, and remove FOLDER.
#
# start_x_display WORK_FOLDER starts Xvfb on a free display, waits until the
# display answers a client and exports DISPLAY; xvfb_pid is the server's
# process. Xvfb writes its display number once it listens, but a client can
# still be refused for a moment after that under load, so the display is
# asked for its size until it answers. False, with the reason in
# x_display_error, when it does not start. x_display_log prints the
# server's log, for a failure report.

SKIPPED=77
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

skip_unless_installed() {
    local tool
    for tool in "$@"; do
        if ! command -v "$tool" > /dev/null; then
            echo "skipped: $tool is not installed"
            exit $SKIPPED
        fi
    done
}

stop_process() {
    kill "$1" 2> /dev/null || return 0
    local _
    for _ in $(seq 20); do
        kill -0 "$1" 2> /dev/null || return 0
        sleep 0.1
    done
    kill -KILL "$1" 2> /dev/null || true
}

clean_up_on_exit() {
    clean_up_folder=$1
    shift
    clean_up_names="$*"
    trap run_clean_up EXIT
    trap 'exit 1' INT TERM
}

run_clean_up() {
    local name
    for name in $clean_up_names; do
        if [ -n "${!name}" ]; then stop_process "${!name}"; fi
    done
    if [ -n "$xvfb_pid" ]; then stop_process "$xvfb_pid"; fi
    rm -rf "$clean_up_folder"
}
