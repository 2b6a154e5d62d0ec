#!/usr/bin/env bash
# Drawn from a cold start, the game's second frame prepares every listed draw combination while the screen is still
# black: the stats excuse that frame as the start's load and give its time apart, and a play that draws nothing
# prepares nothing and so has no such frame.
# start_load_test.sh PLAYTEST
set -uo pipefail
playtest=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export XDG_CACHE_HOME="$work/cache" MESA_SHADER_CACHE_DIR="$work/cache"

cat >"$work/start.play" <<'END'
wait 2
screenshot second_frame.png
wait 60
END
for leg in drawn undrawn; do
    options=()
    [ "$leg" = drawn ] && options=(--draw-all)
    "$playtest" "${options[@]}" --stats "$work/$leg.json" --screenshot-dir "$work" "$work/start.play" >/dev/null || {
        echo "the $leg play failed" >&2
        exit 1
    }
done

# What the screen showed at the end of the start's load: nothing at all.
brightest=$(identify -format '%[fx:maxima]' "$work/second_frame.png")
if [ "$brightest" != 0 ]; then
    echo "the screen was not black when the start's load ended (its brightest pixel $brightest)" >&2
    exit 1
fi

start_load_ms() {
    sed -n 's/^ *"startLoadMs": \([0-9.e+-]*\),$/\1/p' "$1"
}
# Each slow frame as "frame excused startLoad".
slow_frames() {
    awk '/"frame":/ { gsub(/[^0-9]/, ""); frame = $0 }
         /"excused":/ { excused = ($0 ~ /true/) }
         /"startLoad":/ { print frame, excused, ($0 ~ /true/) }' "$1"
}
drawn_ms=$(start_load_ms "$work/drawn.json")
if ! awk -v ms="${drawn_ms:-0}" 'BEGIN { exit !(ms > 16) }'; then
    echo "the start's load took ${drawn_ms:-no} ms, which a cold shader cache cannot give" >&2
    exit 1
fi
if [ "$(slow_frames "$work/drawn.json" | awk '$3 == 1' | tr '\n' ' ')" != "2 1 1 " ]; then
    echo "the start's load is not the second frame alone, excused:" >&2
    slow_frames "$work/drawn.json" >&2
    exit 1
fi
if grep -q '"worstFrame": 2,' "$work/drawn.json"; then
    echo "the start's load was counted in the update's figures" >&2
    exit 1
fi
undrawn_ms=$(start_load_ms "$work/undrawn.json")
if [ "${undrawn_ms:-missing}" != 0 ] && [ "${undrawn_ms:-missing}" != 0.0 ]; then
    echo "a play that draws nothing had a start's load of ${undrawn_ms:-no} ms" >&2
    exit 1
fi
