# shellcheck shell=bash
# Sourced by the scripts that drive CELLVIEW.EXE in DOSBox on a virtual X
# display. The caller defines `fail MESSAGE`, sets WAIT_SECONDS and
# KEY_HOLD, and may set RUN_DOS_OPTIONS for run_dos.sh. This file makes a
# scratch folder, $work, and sees to it that whatever it starts is ended and
# the folder removed when the caller exits; start_dosbox RUN_DOS MACHINE
# EXE_FOLDER starts Xvfb (x_display.sh), waits until its display answers,
# starts DOSBox and leaves DISPLAY, $window, $dosbox_pid and $xvfb_pid set;
# window_geometry sets $left, $top, $width and $height of the window on the
# screen, and save_window_picture FILE takes a picture of the window and
# sets them to where it was; press KEY holds a key for KEY_HOLD seconds.

# shellcheck source-path=SCRIPTDIR source=x_display.sh
. "$(dirname "${BASH_SOURCE[0]}")/x_display.sh"
dosbox_tools=$(dirname "${BASH_SOURCE[0]}")

work=$(mktemp -d)
dosbox_pid=
clean_up() {
    if [ -n "$dosbox_pid" ]; then stop_process "$dosbox_pid"; fi
    if [ -n "$xvfb_pid" ]; then stop_process "$xvfb_pid"; fi
    rm -rf "$work"
}
trap clean_up EXIT
trap 'exit 1' INT TERM

start_dosbox() {
    local run_dos=$1 machine=$2 exe_folder=$3 attempt
    start_x_display "$work" || fail "$x_display_error"

    for attempt in 1 2 3 4 5; do
        launch_dosbox "$run_dos" "$machine" "$exe_folder" && return 0
        start_again_after_refused_display "$work/dosbox.log" "$attempt" || break
        wait "$dosbox_pid" 2> /dev/null || true
    done
    if [ -n "$dosbox_pid" ] && ! kill -0 "$dosbox_pid" 2> /dev/null; then
        fail "DOSBox ended before it opened a window: $(cat "$work/dosbox.log")"
    fi
    fail "no DOSBox window appeared"
}

# True once DOSBox shows its window; false when it ends first or takes
# longer than DOSBOX_START_SECONDS, a bound far above the second or two it
# takes on a busy machine.
DOSBOX_START_SECONDS=90
launch_dosbox() {
    local run_dos=$1 machine=$2 exe_folder=$3
    # DOSBox keeps its own files under HOME; give it an empty one.
    HOME=$work SDL_VIDEODRIVER=x11 SDL_AUDIODRIVER=dummy \
        "$run_dos" --machine "$machine" ${RUN_DOS_OPTIONS:-} "$exe_folder" < /dev/null > "$work/dosbox.log" 2>&1 &
    dosbox_pid=$!

    window=
    local deadline=$((SECONDS + DOSBOX_START_SECONDS))
    while [ $SECONDS -lt $deadline ]; do
        window=$(xdotool search --onlyvisible --class dosbox 2> /dev/null | head -n 1 || true)
        [ -n "$window" ] && return 0
        kill -0 "$dosbox_pid" 2> /dev/null || return 1
        sleep 0.1
    done
    return 1
}

# shellcheck disable=SC2034 # the four are for the caller
window_geometry() {
    local key value
    while IFS='=' read -r key value; do
        case $key in
        X) left=$value ;;
        Y) top=$value ;;
        WIDTH) width=$value ;;
        HEIGHT) height=$value ;;
        esac
    done < <(xdotool getwindowgeometry --shell "$window")
}

# The window as a picture in FILE, with $left, $top, $width and $height
# set to where it was on the screen when it was taken. DOSBox resizes its
# window when the program changes video mode, at any moment; a picture is
# kept only when the window had the same geometry before and after it, so
# that it shows the whole window and nothing but the window. The picture is
# one GetImage of the root window (screen_area.py), which a window resized
# meanwhile cannot make fail, as it makes xwd fail with BadMatch.
save_window_picture() {
    local file=$1 before
    window_geometry
    while :; do
        before="${width}x${height}+${left}+${top}"
        "$dosbox_tools/screen_area.py" "$left" "$top" "$width" "$height" > "$work/screen.ppm" ||
            fail "no picture of the DOSBox window at $before"
        window_geometry
        [ "${width}x${height}+${left}+${top}" = "$before" ] && break
    done
    convert "$work/screen.ppm" "$file"
}

# There is no window manager to give DOSBox the keyboard focus.
# One xdotool for the whole press, so that the hold is KEY_HOLD and not
# also the start of a second xdotool on a busy machine.
press() {
    xdotool windowfocus "$window" keydown "$1" sleep "$KEY_HOLD" keyup "$1"
}
