#!/usr/bin/env bash
# The whole mix of the battle play, its fights with the music at full volume and every blow on top, keeps a decibel
# of headroom: nothing in it comes near full scale, where a louder moment would clip.
# loudness_test.sh PLAYTEST PLAY_FOLDER
set -uo pipefail
playtest=$1
plays=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work" || exit 1
readonly most_decibels=-1.0

"$playtest" --language en --screenshot-dir "$work" --audio-out battle.wav "$plays/battle.play" >/dev/null ||
    { echo "the battle play failed" >&2; exit 1; }
peak=$(sox battle.wav -n stats 2>&1 | awk '/^Pk lev dB/ { print $4 }')
[ -n "$peak" ] || { echo "sox could not measure the mix" >&2; exit 1; }
echo "the battle play peaks at $peak dBFS"
awk -v peak="$peak" -v most="$most_decibels" 'BEGIN { exit !(peak <= most) }' ||
    { echo "the battle play peaks at $peak dBFS, above $most_decibels dBFS" >&2; exit 1; }
