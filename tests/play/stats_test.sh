#!/usr/bin/env bash
# The playtest's stats leave out the frames of a fade into another map: also into a new game's first map, whose place
# the field knows before any of its tiles are loaded.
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
excused=$(sed -n 's/^ *"excusedFrames": \([0-9]*\),$/\1/p' "$work/stats.json")
# The opening fades out and in again over the first map's load, for about half a second.
if [ "${excused:-0}" -lt 30 ]; then
    echo "only ${excused:-no} frames of the fade into the first map were left out" >&2
    exit 1
fi
