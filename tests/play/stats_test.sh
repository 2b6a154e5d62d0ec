#!/usr/bin/env bash
# The playtest's stats leave out the frames of a fade into another map: also into a new game's first map, whose place
# the field knows before any of its tiles are loaded, and into the destination map, which loads a map of its own over
# the field's; and the frames that close the screen for an army battle or a bidding of the trading game.
# stats_test.sh PLAYTEST SCRIPT_FOLDER
set -uo pipefail
playtest=$1
scripts=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

"$playtest" --stats "$work/stats.json" --screenshot-dir "$work" "$scripts/new_game.play" >/dev/null || {
    echo "the new game's play failed" >&2
    exit 1
}
excused_frames() {
    sed -n 's/^ *"excusedFrames": \([0-9]*\),$/\1/p' "$1"
}
excused=$(excused_frames "$work/stats.json")
# The opening fades out and in again over the first map's load, for about half a second.
if [ "${excused:-0}" -lt 30 ]; then
    echo "only ${excused:-no} frames of the fade into the first map were left out" >&2
    exit 1
fi

# The road's east end opens the destination map, which fades out, loads its map and fades in for twenty frames.
cat >"$work/on_the_road.play" <<'END'
until state=4 3000
field road 100 26
wait 30
END
cat >"$work/destinations.play" <<'END'
include on_the_road.play
walk 104 26
hold Right 40
wait 40
expect state=5
END
for play in on_the_road destinations; do
    "$playtest" --stats "$work/$play.json" --screenshot-dir "$work" "$work/$play.play" >/dev/null || {
        echo "the play $play failed" >&2
        exit 1
    }
done
before=$(excused_frames "$work/on_the_road.json")
after=$(excused_frames "$work/destinations.json")
if [ $((${after:-0} - ${before:-0})) -lt 20 ]; then
    echo "only $((${after:-0} - ${before:-0})) frames of the fade into the destination map were left out" >&2
    exit 1
fi

# An army battle starts behind the mosaic that closes the screen, and the trading game's bidding behind a fade, as a
# party battle starts behind its transition: the frames of each are left out alike. Each pair of plays differs only in
# that start.
cat >"$work/before_the_muster.play" <<'END'
until state=4 3000
field village 56 35
wait 40
press Up
wait 10
END
cat >"$work/muster.play" <<'END'
include before_the_muster.play
press Return
mash Return state=10 900
wait 30
END
cat >"$work/before_the_bidding.play" <<'END'
until state=4 3000
field inn 16 16
join 0
wait 40
hold Left 2
mash Return screen=82 600
wait 50
press Down
press Return
until screen=92 120
press Return
until screen=93 120
END
cat >"$work/bidding.play" <<'END'
include before_the_bidding.play
press Left
press Return
until state=11 600
wait 30
END
for play in before_the_muster muster before_the_bidding bidding; do
    "$playtest" --stats "$work/$play.json" --screenshot-dir "$work" "$work/$play.play" >/dev/null || {
        echo "the play $play failed" >&2
        exit 1
    }
done
for pair in "before_the_muster muster army battle" "before_the_bidding bidding bidding"; do
    read -r first second what <<<"$pair"
    before=$(excused_frames "$work/$first.json")
    after=$(excused_frames "$work/$second.json")
    if [ $((${after:-0} - ${before:-0})) -lt 20 ]; then
        echo "only $((${after:-0} - ${before:-0})) frames of the start of the $what were left out" >&2
        exit 1
    fi
done
