#!/bin/sh
# Pictures of whole art files a second, snapshot beside Debian's ansilove on
# the same files in the same run: one process per file for both, and one
# snapshot call for the whole folder (ansilove draws one file a call).
# ansilove draws 9-dot characters (-b 9), as snapshot does. Each measure is
# the best of ROUNDS rounds. Then one tall file of our own, 8,000 rows of
# colours and line graphics (the converter's limit), drawn once by each.
#
# usage: bench/ansilove_speed.sh BUILD_FOLDER [ART_FILE_OR_FOLDER...]
# Without art: the shipped issue's art and the test art.
set -eu

build=${1:?usage: bench/ansilove_speed.sh BUILD_FOLDER [ART_FILE_OR_FOLDER...]}
shift
here=$(cd "$(dirname "$0")/.." && pwd)
[ $# -gt 0 ] || set -- "$here"/src/content/*.ans "$here"/tests/fixtures/art/*
rounds=${ROUNDS:-5}
snapshot="$build/snapshot"
command -v ansilove > /dev/null || { echo "ansilove_speed: ansilove is not installed" >&2; exit 2; }

scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
# The art in one folder, so that both draw the very same files.
mkdir "$scratch/art" "$scratch/out"
for path in "$@"; do
    if [ -d "$path" ]; then
        find "$path" -maxdepth 1 -type f \( -name '*.ans' -o -name '*.asc' -o -name '*.bin' -o -name '*.nfo' \
            -o -name '*.ice' -o -name '*.txt' -o -name '*.diz' \) -exec cp {} "$scratch/art/" \;
    else
        cp "$path" "$scratch/art/"
    fi
done
files=$(ls "$scratch/art" | wc -l)

now() { date +%s%N; }

# The best time of the rounds, in nanoseconds, of the command in "$@".
best_of_rounds() {
    best=
    round=0
    while [ $round -lt "$rounds" ]; do
        rm -rf "$scratch/out" && mkdir "$scratch/out"
        start=$(now)
        "$@"
        took=$(( $(now) - start ))
        [ -z "$best" ] || [ "$took" -lt "$best" ] && best=$took
        round=$((round + 1))
    done
    echo "$best"
}

ansilove_each() {
    for file in "$scratch"/art/*; do
        ansilove -q -b 9 -o "$scratch/out/$(basename "$file").png" "$file" > /dev/null
    done
}
snapshot_each() {
    for file in "$scratch"/art/*; do
        "$snapshot" --whole --png "$scratch/out/$(basename "$file").png" "$file" 2> /dev/null
    done
}
snapshot_folder() {
    "$snapshot" --whole --png "$scratch/out" "$scratch/art" 2> /dev/null
}
snapshot_screen_each() {
    for file in "$scratch"/art/*; do
        "$snapshot" --frame 20 --png "$scratch/out/$(basename "$file").png" "$file" 2> /dev/null
    done
}

# Files a second to one decimal, and the factor against ansilove.
report() {
    name=$1
    nanoseconds=$2
    awk -v name="$name" -v ns="$nanoseconds" -v files="$files" -v reference="${reference:-$nanoseconds}" \
        'BEGIN { printf "%-44s %8.1f files/s  %5.2fx ansilove\n", name, files / (ns / 1e9), reference / ns }'
}

echo "$files art files, best of $rounds rounds"
reference=$(best_of_rounds ansilove_each)
report "ansilove -b 9, one process a file" "$reference"
report "snapshot --whole, one process a file" "$(best_of_rounds snapshot_each)"
report "snapshot --whole, one call for the folder" "$(best_of_rounds snapshot_folder)"
report "snapshot, one screen, one process a file" "$(best_of_rounds snapshot_screen_each)"

# 8,000 rows of 80 columns: ten runs of eight characters a row, each run in
# colours of its own, letters beside line-graphics codes and shades.
LC_ALL=C awk 'BEGIN {
    split("196 197 177 219 65 223 205 176", shape, " ")
    for (row = 0; row < 8000; ++row) {
        for (run = 0; run < 10; ++run) {
            printf "\033[%d;%d;%dm", (row + run) % 2, 30 + (row + run) % 8, 40 + (row * 3 + run) % 8
            for (i = 0; i < 8; ++i)
                printf "%c", (run + i) % 3 == 0 ? 97 + row % 26 : shape[(row + i) % 8 + 1]
        }
        printf "\033[0m"
    }
}' > "$scratch/tall.ans"
once() {
    start=$(now)
    "$@" > /dev/null 2>&1
    echo $(( $(now) - start ))
}
ansilove_tall=$(once ansilove -q -b 9 -o "$scratch/out/tall_ansilove.png" "$scratch/tall.ans")
snapshot_tall=$(once "$snapshot" --whole --png "$scratch/out/tall.png" "$scratch/tall.ans")
awk -v a="$ansilove_tall" -v s="$snapshot_tall" 'BEGIN {
    printf "one file of 8000 rows (720x128000): ansilove %.2f s, snapshot --whole %.2f s, %.2fx ansilove\n",
        a / 1e9, s / 1e9, a / s }'
