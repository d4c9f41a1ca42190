# shellcheck shell=bash
# What the test scripts share: sourced, not run.
#
# skip_unless_installed TOOL... ends the script as skipped (status 77) when
# one of the tools is not installed. clean_up_on_exit FOLDER NAME...
# makes the script, however it ends, stop the processes whose ids the
# variables NAME... hold by then, and the X server, and remove FOLDER.
# end_with_sigterm NAME asks the process whose id the variable NAME holds
# to end, waits for it, empties NAME and returns the process's status.
# poll_screen NAME PID ENDED LATE CHECK... takes screenshots with the
# sourcing script's take_shot NAME until CHECK... holds, and fails (the
# sourcing script's fail, with the last screenshot) saying ENDED when the
# process PID ends first, or LATE after WAIT_SECONDS.
#
# start_x_display, x_display_log and stop_process come from
# tools/x_display.sh.

SKIPPED=77
# shellcheck source-path=SCRIPTDIR source=../tools/x_display.sh
. "$(dirname "${BASH_SOURCE[0]}")/../tools/x_display.sh"

skip_unless_installed() {
    local tool
    for tool in "$@"; do
        if ! command -v "$tool" > /dev/null; then
            echo "skipped: $tool is not installed"
            exit $SKIPPED
        fi
    done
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

end_with_sigterm() {
    local pid=${!1} status=0
    kill -TERM "$pid"
    wait "$pid" || status=$?
    printf -v "$1" '%s' ''
    return $status
}

# shellcheck disable=SC2154 # shot, like take_shot and fail, is the sourcing script's
poll_screen() {
    local name=$1 pid=$2 ended=$3 late=$4
    shift 4
    local deadline=$((SECONDS + WAIT_SECONDS))
    while :; do
        take_shot "$name"
        "$@" && return 0
        kill -0 "$pid" 2> /dev/null || fail "$ended" "$shot"
        [ $SECONDS -lt $deadline ] || fail "$late" "$shot"
        sleep 0.2
    done
}
