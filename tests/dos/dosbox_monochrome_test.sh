#!/bin/bash
# Runs CELLVIEW.EXE in DOSBox on a machine with a monochrome adapter, where
# the colour status register the program paces itself by reads FFh: the
# program must print one line saying it needs a colour display and return
# to DOS, so that DOSBox runs `exit` and closes, instead of hanging with the
# keyboard taken. Its standard output is redirected to a file beside a copy
# of the executable, and the line is checked there.
#
# Usage: dosbox_monochrome_test.sh DOSBOX_CONF EXE_FOLDER MACHINE
# Exits 77 (skipped) when a tool it needs is missing.
set -eu

conf=$1
exe_folder=$2
machine=$3

EXIT_SECONDS=90 # a bound on DOSBox starting, running the program and closing
EXPECTED="CELLVIEW needs a colour display (CGA, EGA or VGA)."

# shellcheck source=../script_support.sh
. "$(dirname "$0")/../script_support.sh"
skip_unless_installed dosbox Xvfb xdotool

work=$(mktemp -d)
dosbox_pid=
clean_up_on_exit "$work" dosbox_pid

fail() {
    echo "FAILED on $machine: $1" >&2
    if [ -s "$work/dosbox.log" ]; then
        echo "DOSBox log:" >&2
        cat "$work/dosbox.log" >&2
    fi
    x_display_log >&2
    exit 1
}

start_x_display "$work" || fail "$x_display_error"

mkdir "$work/c"
cp "$exe_folder/CELLVIEW.EXE" "$work/c/"
# Started again where the display refused it (tools/x_display.sh).
for attempt in 1 2 3 4 5; do
    HOME=$work SDL_VIDEODRIVER=x11 SDL_AUDIODRIVER=dummy \
        dosbox -conf "$conf" -machine "$machine" -c "mount c \"$work/c\"" -c "c:" \
        -c "CELLVIEW.EXE > MESSAGE.TXT" -c "exit" < /dev/null > "$work/dosbox.log" 2>&1 &
    dosbox_pid=$!

    for _ in $(seq $((EXIT_SECONDS * 10))); do
        kill -0 "$dosbox_pid" 2> /dev/null || break
        sleep 0.1
    done
    if kill -0 "$dosbox_pid" 2> /dev/null; then
        fail "DOSBox still runs after $EXIT_SECONDS s: the program did not return to DOS"
    fi
    wait "$dosbox_pid" || true
    dosbox_pid=
    start_again_after_refused_display "$work/dosbox.log" "$attempt" || break
done

[ -f "$work/c/MESSAGE.TXT" ] || fail "the program wrote nothing: no MESSAGE.TXT"
said=$(tr -d '\r' < "$work/c/MESSAGE.TXT")
[ "$said" = "$EXPECTED" ] || fail "the program said '$said', not '$EXPECTED'"
echo "passed on $machine: $said"
