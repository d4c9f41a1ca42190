# shellcheck shell=bash
# Sourced by the scripts that show something on a virtual X display.
#
# start_x_display WORK_FOLDER starts Xvfb on a display number no other run
# can take, waits until the display answers a client and exports DISPLAY;
# xvfb_pid is the server's process. False, with the reason in
# x_display_error, when it does not start. wait_for_x_display waits for
# the display to answer again, and start_again_after_refused_display LOG
# ATTEMPT says whether a program that could not open it should be started
# again. x_display_log prints the server's log, for a failure report.
# find_window_of PID SECONDS SEARCH... and launch_showing_a_window LOG
# PID_VARIABLE LAUNCH... wait for a program's window (no_window_reason
# says why one did not come), and window_geometry says where it is. stop_process PID ends a process the script started:
# politely, then for good.
#
# Two runs of the tests side by side must never share a display, and an X
# server started with -displayfd writes no lock file, so another server
# can be given the same number. A display is therefore taken here: a
# number whose lock file in X_DISPLAY_LOCKS this shell holds with flock(1)
# for as long as it runs, with no X server's lock file or socket, then
# Xvfb started on it by number, whose own lock file stops any other server
# from taking it after that. The shell's SIGUSR1 is taken for the server's
# word that it is ready, and ignored after it. The server never resets
# (-noreset): a reset when its last client leaves would send SIGUSR1 again
# and refuse, for its while, the next client to come.

# shellcheck disable=SC2034 # xvfb_pid, x_display_error and window are for the caller
X_DISPLAY_LOCKS=/tmp/cellview-x-displays # beside the X servers' own lock files
X_DISPLAY_FIRST=200   # far from the numbers desktops and xvfb-run take
X_DISPLAY_NUMBERS=600 # how many numbers from there are tried
# Bounds, in seconds, on events that come in well under one on a quiet
# machine: the server saying it listens, and a client it accepts.
X_DISPLAY_READY_SECONDS=60
X_DISPLAY_ANSWER_SECONDS=60
xvfb_pid=
x_display_error=
x_display_folder=
x_display_lock_fd=
x_display_ready=

start_x_display() {
    x_display_folder=$1
    # Shared by every user's runs: anyone may add a lock file, none may
    # remove another's.
    [ -d "$X_DISPLAY_LOCKS" ] || mkdir -m 1777 "$X_DISPLAY_LOCKS" 2> /dev/null || [ -d "$X_DISPLAY_LOCKS" ] || {
        x_display_error="cannot make $X_DISPLAY_LOCKS"
        return 1
    }
    local tried=0 number
    # Runs started at once begin at different numbers, and so rarely wait
    # for each other's locks.
    number=$((X_DISPLAY_FIRST + ($$ * 7 + RANDOM) % X_DISPLAY_NUMBERS))
    while [ $tried -lt $X_DISPLAY_NUMBERS ]; do
        if take_display_number "$number" && start_xvfb_on "$number"; then
            wait_for_x_display
            return
        fi
        tried=$((tried + 1))
        number=$((X_DISPLAY_FIRST + (number - X_DISPLAY_FIRST + 1) % X_DISPLAY_NUMBERS))
    done
    x_display_error="no free X display from :$X_DISPLAY_FIRST to :$((X_DISPLAY_FIRST + X_DISPLAY_NUMBERS - 1))"
    return 1
}

# Holds the lock of display `number` when no other run holds it and no X
# server uses the number; lets go of the lock held before.
take_display_number() {
    local number=$1 lock=$X_DISPLAY_LOCKS/$1.lock
    release_display_number
    # Read-only, so that a lock file another user made serves as well.
    [ -e "$lock" ] || (umask 0 && : >> "$lock") 2> /dev/null || true
    { exec {x_display_lock_fd}< "$lock"; } 2> /dev/null || {
        x_display_lock_fd=
        return 1
    }
    if flock -n "$x_display_lock_fd" && [ ! -e "/tmp/.X$number-lock" ] && [ ! -e "/tmp/.X11-unix/X$number" ]; then
        return 0
    fi
    release_display_number
    return 1
}

release_display_number() {
    [ -n "$x_display_lock_fd" ] || return 0
    exec {x_display_lock_fd}>&-
    x_display_lock_fd=
}

# Starts Xvfb on display `number` and waits until it says it listens: an X
# server started with SIGUSR1 ignored sends SIGUSR1 to its parent then (a
# server started with -displayfd would say so too, but writes no lock file
# that other servers respect). False when the server ends first: another
# server took the number after all.
start_xvfb_on() {
    local number=$1
    x_display_ready=
    trap 'x_display_ready=1' USR1
    (
        trap '' USR1
        exec Xvfb ":$number" -screen 0 1024x768x24 -nolisten tcp -noreset > "$x_display_folder/xvfb.log" 2>&1
    ) &
    xvfb_pid=$!
    local deadline=$((SECONDS + X_DISPLAY_READY_SECONDS))
    while [ -z "$x_display_ready" ] && kill -0 "$xvfb_pid" 2> /dev/null && [ $SECONDS -lt $deadline ]; do
        sleep 0.1
    done
    # From here on SIGUSR1 is ignored: it must not cut short a wait of the
    # script's for something else.
    trap '' USR1
    if [ -n "$x_display_ready" ] && kill -0 "$xvfb_pid" 2> /dev/null; then
        DISPLAY=":$number"
        export DISPLAY
        return 0
    fi
    stop_process "$xvfb_pid"
    wait "$xvfb_pid" 2> /dev/null || true
    xvfb_pid=
    x_display_error="Xvfb did not start on display :$number"
    return 1
}

# True once the display in DISPLAY answers a client. Under load a server
# that says it listens can still refuse a client for a moment.
wait_for_x_display() {
    local deadline=$((SECONDS + X_DISPLAY_ANSWER_SECONDS))
    until xdotool getdisplaygeometry > /dev/null 2>&1; do
        if [ $SECONDS -ge $deadline ] || ! kill -0 "$xvfb_pid" 2> /dev/null; then
            x_display_error="display $DISPLAY did not answer"
            return 1
        fi
        sleep 0.1
    done
}

x_display_log() {
    [ -n "$x_display_folder" ] && [ -s "$x_display_folder/xvfb.log" ] || return 0
    echo "Xvfb log:"
    cat "$x_display_folder/xvfb.log"
}

# What SDL says, in its X11 driver or when it finds no driver at all, when
# it cannot open a display that has just answered another client.
DISPLAY_REFUSED_MESSAGES=("Couldn't open X11 display" "No available video device" "Unable to open display")

# Whether a program whose output is in LOG, started for the `attempt`th
# time, should be started again: under load SDL now and then cannot open a
# display that has just answered another client, and the program then ends
# at once saying so; started again once the display answers, it goes
# through.
start_again_after_refused_display() {
    local log=$1 attempt=$2 message
    for message in "${DISPLAY_REFUSED_MESSAGES[@]}"; do
        if grep -qF "$message" "$log"; then
            echo "the display refused the program (start $attempt: $message); starting it again" >&2
            wait_for_x_display
            return
        fi
    done
    return 1
}

# Sets `window` to the first visible window that `xdotool search
# --onlyvisible SEARCH...` finds, once the program PID shows it. False (1)
# when the program ends first, 2 when SECONDS pass without it.
find_window_of() {
    local pid=$1 seconds=$2
    shift 2
    window=
    local deadline=$((SECONDS + seconds))
    while [ $SECONDS -lt $deadline ]; do
        window=$(xdotool search --onlyvisible "$@" 2> /dev/null | head -n 1 || true)
        [ -n "$window" ] && return 0
        kill -0 "$pid" 2> /dev/null || return 1
        sleep 0.1
    done
    return 2
}

# Runs LAUNCH... (which starts a program in the background, its process in
# the variable named PID_VARIABLE, its output in LOG, and ends as
# find_window_of does) until the program shows its window, starting it
# again while the display refuses it. False (1) when it ends for another
# reason, 2 when its window does not come in time.
launch_showing_a_window() {
    local log=$1 pid_variable=$2 attempt status
    shift 2
    for attempt in 1 2 3 4 5; do
        status=0
        "$@" || status=$?
        [ $status -eq 1 ] || return $status
        wait "${!pid_variable}" 2> /dev/null || true
        start_again_after_refused_display "$log" "$attempt" || return 1
    done
    return 1
}

# Why launch_showing_a_window ended with STATUS, for PROGRAM given SECONDS.
no_window_reason() {
    if [ "$1" -eq 1 ]; then
        echo "$2 ended before it opened a window"
    else
        echo "no $2 window appeared within $3 s"
    fi
}

# Sets left, top, width and height to where `window` is on the screen.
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
