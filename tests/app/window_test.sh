#!/usr/bin/env bash
# Starts the game in a virtual X display, sends it a key and closes its window: window_test.sh GAME CLOSE-WINDOW.
# SDL_AUDIODRIVER chooses the sound device; the game must also run without one.
set -euo pipefail
game=$1 close_window=$2
data=$(mktemp -d)
trap 'rm -rf "$data"' EXIT

SDL_AUDIODRIVER=${SDL_AUDIODRIVER:-dummy} "$game" --data-dir "$data" --window 960x540 2>"$data/errors" &
pid=$!
window=$(timeout 60 xdotool search --sync --pid "$pid" --name . | head -n 1)
if [ -z "$window" ]; then
    echo "the game opened no window" >&2
    exit 1
fi
sleep 1
xdotool key --window "$window" Return
sleep 1
kill -0 "$pid" || { echo "the game ended after a key" >&2; cat "$data/errors" >&2; exit 1; }
"$close_window" "$window"

status=0
timeout 30 tail --pid "$pid" -f /dev/null || { echo "the game did not close" >&2; kill "$pid"; status=1; }
wait "$pid" || { status=$?; echo "the game closed with status $status" >&2; }
if [ -s "$data/errors" ]; then
    echo "the game reported:" >&2
    cat "$data/errors" >&2
    status=1
fi
exit $status
