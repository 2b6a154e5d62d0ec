#!/usr/bin/env bash
# Starts the game in ways that cannot work; each must end at once with a non-zero status and say why in its last line.
# bad_start_test.sh GAME
set -uo pipefail
game=$1
data=$(mktemp -d)
trap 'rm -rf "$data"' EXIT
failures=0

expect_refusal() {
    local reason=$1
    shift
    local errors status
    errors=$(timeout 30 "$@" 2>&1 >/dev/null)
    status=$?
    if [ "$status" -eq 0 ] || [ "$status" -eq 124 ] || [[ $(tail -n 1 <<<"$errors") != *"$reason"* ]]; then
        echo "expected a refusal naming \"$reason\" from: $*" >&2
        echo "status $status, and on standard error: $errors" >&2
        failures=$((failures + 1))
    fi
}

expect_refusal "--shiny" "$game" --data-dir "$data" --shiny
expect_refusal "--window" "$game" --data-dir "$data" --window wide
expect_refusal "content folder" "$game" --data-dir "$data" --content-dir "$data/nowhere"
expect_refusal "no display" env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER "$game" --data-dir "$data"
expect_refusal "no display" env -u DISPLAY -u WAYLAND_DISPLAY SDL_VIDEODRIVER= "$game" --data-dir "$data"
exit $failures
