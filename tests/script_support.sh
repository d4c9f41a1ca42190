# shellcheck shell=bash
# What the test scripts share: sourced, not run.
#
# skip_unless_installed TOOL... ends the script as skipped (status 77) when
# one of the tools is not installed. clean_up_on_exit FOLDER NAME...
# makes the script, however it ends, stop the processes whose ids the
# variables NAME... hold by then, and the X server, and remove FOLDER.
# end_with_sigterm NAME asks the process whose id the variable NAME holds
# to end, waits for it, empties NAME and returns the process's status.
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
