# shellcheck shell=bash
# Screens of DOSBox held to snapshot's pictures after the same keys, sourced
# by a DOSBox test after dosbox_session.sh, with $snapshot the snapshot
# command, $work a scratch folder and snapshot_art the art it shows.

# Cell by cell, the set of colours each cell shows (to 4 bits a channel),
# in $shot and in `picture`; prints the number of cells that differ,
# leaving out text row `skip_row` (the bar, whose colour pulses).
differing_cells() {
    local picture=$1 rows=$2 skip_row=$3
    for image in "$shot" "$picture"; do
        convert "$image" -depth 8 txt:- | awk -F'[(),: ]+' -v rows="$rows" -v which="$image" -v h=400 'NR > 1 {
                x = $1; y = $2; cell = int(x / 9) "," int(y / (h / rows))
                colour = sprintf("%x%x%x", int($3 / 16), int($4 / 16), int($5 / 16))
                print cell, colour
            }' | sort -u
    done | awk -v skip="$skip_row" '{ split($1, at, ","); if (at[2] != skip) seen[$0]++ }
        END { for (k in seen) if (seen[k] == 1) { split(k, p, " "); bad[p[1]] = 1 } n = 0; for (c in bad) n++; print n }'
}

# Pixel by pixel, how many pixels of $shot and `picture` differ by more than
# DOSBox's 5-6-5 colours can, leaving out text row `skip_row`.
differing_picture_pixels() {
    local picture=$1 rows=$2 skip_row=$3
    local mask=()
    if [ "$skip_row" -ge 0 ]; then
        mask=(-fill black -draw "rectangle 0,$((skip_row * 400 / rows)) 719,$(((skip_row + 1) * 400 / rows - 1))")
    fi
    convert "$shot" "${mask[@]}" "$work/dosbox-masked.png"
    convert "$picture" "${mask[@]}" "$work/snapshot-masked.png"
    compare -metric AE -fuzz 5% "$work/dosbox-masked.png" "$work/snapshot-masked.png" null: 2>&1 |
        awk '{ printf "%d", $1 }' || true
}

compared=0
# Compares $shot with build/snapshot of "${snapshot_art[@]}" after `keys`,
# at `frame` (200 unless given), where the screen no longer changes, where
# DOSBox draws 9-dot cells: cell by cell, then pixel by pixel, since both
# draw the VGA's own fonts.
compare_with_snapshot() {
    local name=$1 keys=$2 rows=$3 skip_row=${4:--1} frame=${5:-200}
    [ "$width" -eq 720 ] && [ "$height" -eq 400 ] || return 0
    local picture="$shots/snapshot-$name.png"
    "$snapshot" --keys "$keys" --frame "$frame" --png "$picture" "${snapshot_art[@]}" ||
        fail "snapshot could not show $name"
    local cells
    cells=$(differing_cells "$picture" "$rows" "$skip_row")
    [ "$cells" -eq 0 ] || fail "$cells cells of $name differ from $picture" "$shot"
    local pixels
    pixels=$(differing_picture_pixels "$picture" "$rows" "$skip_row")
    [ "$pixels" -eq 0 ] || fail "$pixels pixels of $name differ from $picture" "$shot"
    compared=$((compared + 1))
}

