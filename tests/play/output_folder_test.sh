#!/usr/bin/env bash
# The playtest tool writes a script's screenshots and state files into the run's data folder, which it then keeps and
# names, or into the folder that --screenshot-dir gives; never into the folder that it was started from.
# output_folder_test.sh PLAYTEST
set -uo pipefail
playtest=$1
work=$(mktemp -d)
kept=
trap 'rm -rf "$work" "$kept"' EXIT
cd "$work" || exit 1
mkdir start chosen
printf 'wait 3\nscreenshot shot.png\nstate now.json\n' >shots.play
failures=0

fail() {
    echo "$*" >&2
    failures=$((failures + 1))
}

cd start || exit 1
said=$("$playtest" ../shots.play) || fail "the plain run failed: $said"
kept=$(sed -n 's/^Screenshots and state files are in //p' <<<"$said")
[ -d "$kept" ] || fail "no kept folder was named in: $said"
[ -s "$kept/shot.png" ] && [ -s "$kept/now.json" ] || fail "the kept folder lacks the files: $(ls -A "$kept")"
"$playtest" --screenshot-dir ../chosen ../shots.play >/dev/null || fail "the run with a folder failed"
[ -s ../chosen/shot.png ] && [ -s ../chosen/now.json ] || fail "the chosen folder lacks the files: $(ls -A ../chosen)"
[ -z "$(ls -A .)" ] || fail "the starting folder received: $(ls -A .)"
exit $((failures > 0))
