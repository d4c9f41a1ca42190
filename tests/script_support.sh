# shellcheck shell=bash
# What the test scripts share: sourced, not run.
#
# skip_unless_installed TOOL... ends the script as skipped (status 77) when
# one of the tools is not installed. stop_process PID ends a process the
# script started: politely, then for good. clean_up_on_exit FOLDER NAME...
# makes the script, however it ends, stop the processes whose ids the
# variables NAME... hold by then, and the X server, and remove FOLDER.
#
# start_x_display and x_display_log come from tools/x_display.sh.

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
