# shellcheck shell=bash
# Sourced by the scripts that drive CELLVIEW.EXE in DOSBox on a virtual X
# display. The caller defines `fail MESSAGE`, sets WAIT_SECONDS and
# KEY_HOLD, and may set RUN_DOS_OPTIONS for run_dos.sh. This file makes a
# scratch folder, $work, and sees to it that whatever it starts is ended and
# the folder removed when the caller exits; start_dosbox RUN_DOS MACHINE
# EXE_FOLDER starts Xvfb (x_display.sh), waits until its display answers,
# starts DOSBox and leaves DISPLAY, $window, $dosbox_pid and $xvfb_pid set;
# window_geometry (x_display.sh) sets $left, $top, $width and $height of
# the window on the screen, and save_window_picture FILE takes a picture of the window and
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
    local run_dos=$1 machine=$2 exe_folder=$3
    start_x_display "$work" || fail "$x_display_error"
    launch_showing_a_window "$work/dosbox.log" dosbox_pid launch_dosbox "$run_dos" "$machine" "$exe_folder" ||
        fail "$(no_window_reason $? DOSBox "$DOSBOX_START_SECONDS"): $(cat "$work/dosbox.log")"
}

# Starts DOSBox and waits for its window, as find_window_of does, for at
# most DOSBOX_START_SECONDS, a bound far above the second or two it takes
# on a busy machine.
DOSBOX_START_SECONDS=90
launch_dosbox() {
    local run_dos=$1 machine=$2 exe_folder=$3
    # DOSBox keeps its own files under HOME; give it an empty one.
    HOME=$work SDL_VIDEODRIVER=x11 SDL_AUDIODRIVER=dummy \
        "$run_dos" --machine "$machine" ${RUN_DOS_OPTIONS:-} "$exe_folder" < /dev/null > "$work/dosbox.log" 2>&1 &
    dosbox_pid=$!
    find_window_of "$dosbox_pid" "$DOSBOX_START_SECONDS" --class dosbox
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
