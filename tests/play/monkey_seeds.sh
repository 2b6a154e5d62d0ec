#!/usr/bin/env bash
# Plays the monkeys on many seeds, each in full even in a sanitized build:
#   tests/play/monkey_seeds.sh [release|asan] [how many seeds] [first seed]
# Twenty seeds from 2 (1 is the one that every test run plays) by default, three plays at a time (EMBERROAD_JOBS).
# Each seed plays monkey.play and monkey_two.play over the build as it stands; a play that fails keeps its folder,
# with failure.png and its log, in build/<preset>/play/monkey_seeds/, and its failing line (the step and the frame) is
# printed with its seed. The same seed and script play the same frames again. Too slow for ./test: about a minute a
# seed in release, and ten under the address sanitizer.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/../.." && pwd)
preset=${1:-release}
count=${2:-20}
first=${3:-2}
jobs=${EMBERROAD_JOBS:-3}
playtest="$root/build/$preset/emberroad-playtest"
out="$root/build/$preset/play/monkey_seeds"
[ -x "$playtest" ] || { echo "build the $preset preset first: $playtest is missing" >&2; exit 2; }
if [ "$preset" = asan ]; then
    # As ./test asan runs them: leaks are left out (the software renderer keeps its allocations until exit).
    export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=0}
    export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}
fi
rm -rf "$out"
mkdir -p "$out"

play() {
    local script=$1 seed=$2 folder="$out/${1%.play}.$2"
    mkdir -p "$folder"
    local start=$SECONDS
    if (cd "$folder" && "$playtest" --seed "$seed" --full-monkey --screenshot-dir "$folder" "$here/$script") \
        >"$folder/log.txt" 2>&1; then
        echo "passed $script seed $seed ($((SECONDS - start)) s)"
        rm -rf "$folder"
    else
        echo "FAILED $script seed $seed ($((SECONDS - start)) s): $(grep -m1 -E 'frame [0-9]+:' "$folder/log.txt" ||
            tail -n 1 "$folder/log.txt")"
    fi
}
export -f play
export playtest here out

for ((seed = first; seed < first + count; ++seed)); do
    printf '%s %s\n' monkey.play "$seed" monkey_two.play "$seed"
done | xargs -P "$jobs" -n 2 bash -c 'play "$0" "$1"' | tee "$out/summary.txt"

passed=$(grep -c '^passed' "$out/summary.txt" || true)
failed=$(grep -c '^FAILED' "$out/summary.txt" || true)
echo "$passed passed, $failed failed"
[ "$failed" -eq 0 ]
