#!/usr/bin/env bash
# --audio-out records every process of a play: a play that restarts the game once is heard as two plays of its first
# leg, one after the other, in one file.
# audio_out_test.sh PLAYTEST
set -uo pipefail
playtest=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work" || exit 1
printf 'wait 30\n' >once.play
printf 'wait 30\nrestart\nwait 30\n' >twice.play
failures=0

fail() {
    echo "$*" >&2
    failures=$((failures + 1))
}

# The mix's length in bytes, from the header's data size, which must also be what follows the 44 bytes of header.
mix_bytes() {
    local declared
    declared=$(od -An -tu4 -j40 -N4 "$1" | tr -d ' ')
    [ $(($(stat -c %s "$1") - 44)) -eq "$declared" ] || fail "$1 declares $declared bytes of mix but holds another"
    echo "$declared"
}

"$playtest" --audio-out once.wav once.play >/dev/null || fail "the play without a restart failed"
"$playtest" --audio-out twice.wav twice.play >/dev/null || fail "the play with a restart failed"
[ -s once.wav ] && [ -s twice.wav ] || fail "a recording is missing: $(ls -A)"
once=$(mix_bytes once.wav)
twice=$(mix_bytes twice.wav)
[ "$once" -gt 0 ] || fail "the first play recorded nothing"
[ "$twice" -eq $((2 * once)) ] || fail "the play with a restart recorded $twice bytes, not twice $once"
[ -z "$(ls -A | grep -v -x -e once.play -e twice.play -e once.wav -e twice.wav)" ] || fail "left behind: $(ls -A)"
exit $((failures > 0))
