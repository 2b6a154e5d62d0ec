#!/usr/bin/env bash
# A play's speed and memory figures from a cold start, the best of several runs for a busy machine:
#   bench/figures.sh [play] [runs] [language]
# By default tests/play/chapter_two.play, three times, in English. The play's own "# options:" line (a seed, say) goes
# to the game as the play's test gives it. Each run starts with an empty shader cache and the software
# renderer at four threads (LP_NUM_THREADS), and plays the script twice: once without drawing, for the updates
# (the 99th percentile leaves out the excused fades), and once drawing every frame, for the peak memory and the frames
# over 16 ms (the start's load, which prepares the driver's combinations before anything shows, is counted apart);
# and the empty window once, drawn too, for the peak that the game's is read against. A play that
# restarts the game gives a figure for each of its processes. The folders stay in build/release/figures/.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
play=$(realpath "${1:-$root/tests/play/chapter_two.play}")
runs=${2:-3}
language=${3:-en}
playtest=${FIGURES_PLAYTEST:-$root/build/release/emberroad-playtest}
out="$root/build/release/figures/$(basename "$play" .play).$language"
options=()
while read -r line; do
    read -ra words <<<"${line#\# options: }"
    options+=("${words[@]}")
done < <(grep '^# options: ' "$play" || true)
rm -rf "$out"
mkdir -p "$out"
export LP_NUM_THREADS=${LP_NUM_THREADS:-4}

# Plays once into the named files of the run's folder, and shows the end of the log of a play that fails.
play_into() {
    local name=$1
    shift
    if ! "$playtest" "$@" --stats "$folder/$name.json" --screenshot-dir "$folder/$name" >"$folder/$name.log" 2>&1; then
        tail -n 20 "$folder/$name.log" >&2
        echo "bench/figures.sh: the play failed; its log is $folder/$name.log" >&2
        exit 1
    fi
}

for ((run = 1; run <= runs; ++run)); do
    folder="$out/run$run"
    mkdir -p "$folder/cache"
    export XDG_CACHE_HOME="$folder/cache" MESA_SHADER_CACHE_DIR="$folder/cache"
    play_into empty --empty-window --draw-all "$root/bench/empty_window.play"
    play_into undrawn --language "$language" "${options[@]}" "$play"
    play_into drawn --language "$language" "${options[@]}" --draw-all "$play"
done

python3 - "$out" "$runs" <<'END'
import glob, json, os, sys
out, runs = sys.argv[1], int(sys.argv[2])

def legs(folder, name):
    files = sorted(glob.glob(os.path.join(folder, name + "*.json")), key=lambda f: (len(f), f))
    return [json.load(open(f)) for f in files]

def stretches(slow):
    """Slow frames in a row, in the same scene, as one stretch: first and last frame, count, worst."""
    found = []
    for f in slow:
        if found and f["frame"] - found[-1]["last"] <= 3 and f.get("scene") == found[-1]["scene"]:
            found[-1].update(last=f["frame"], count=found[-1]["count"] + 1, worst=max(found[-1]["worst"], f["ms"]))
        else:
            found.append({"first": f["frame"], "last": f["frame"], "count": 1, "worst": f["ms"],
                          "scene": f.get("scene")})
    return found

results = []
for run in range(1, runs + 1):
    folder = os.path.join(out, f"run{run}")
    empty = legs(folder, "empty")[0]["peakMemoryKiB"]
    undrawn, drawn = legs(folder, "undrawn"), legs(folder, "drawn")
    results.append({
        "run": run,
        "update99thMs": [leg["update99thMs"] for leg in undrawn],
        "processor99thMs": [leg["updateProcessor99thMs"] for leg in undrawn],
        "aboveEmptyMiB": [(leg["peakMemoryKiB"] - empty) / 1024 for leg in drawn],
        "slow": [[f for f in leg["slowFrames"] if not f["excused"]] for leg in drawn],
        "excusedSlow": [sum(f["excused"] and not f["startLoad"] for f in leg["slowFrames"]) for leg in drawn],
        "startLoadMs": [leg["startLoadMs"] for leg in drawn],
        "frames": [leg["frames"] for leg in drawn],
        "startupMs": [leg["startupMs"] for leg in drawn],
        "unprepared": [leg["drawCombinationsFirstDrawnUnexcused"] for leg in drawn],
    })

ms = lambda values: ", ".join(f"{v:.3f} ms" for v in values)
for r in results:
    print(f"run {r['run']}: update 99th {ms(r['update99thMs'])} (processor {ms(r['processor99thMs'])}); peak above "
          "the empty window " + ", ".join(f"{v:.1f} MiB" for v in r["aboveEmptyMiB"]) +
          "; frames over 16 ms outside the fades " + ", ".join(f"{len(s)} of {n}" for s, n in zip(r["slow"], r["frames"])) +
          " (in the fades " + ", ".join(str(n) for n in r["excusedSlow"]) + "); start-up drawn " +
          ", ".join(f"{v:.0f} ms" for v in r["startupMs"]) + "; the start's load behind the black screen " +
          ", ".join(f"{v:.0f} ms" for v in r["startLoadMs"]) + "; combinations first drawn outside the fades " +
          ", ".join(str(n) for n in r["unprepared"]))
best = lambda key: min(results, key=key)
print(f"best of {runs}, each figure for each process of the play:")
print("  update 99th:", ms(best(lambda r: max(r["update99thMs"]))["update99thMs"]))
print("  update 99th in the main thread's processor time:", ms(best(lambda r: max(r["processor99thMs"]))["processor99thMs"]))
print("  peak above the empty window:",
      ", ".join(f"{v:.1f} MiB" for v in best(lambda r: max(r["aboveEmptyMiB"]))["aboveEmptyMiB"]))
print("  start-up drawn:", ", ".join(f"{v:.0f} ms" for v in best(lambda r: max(r["startupMs"]))["startupMs"]))
print("  the start's load behind the black screen:",
      ", ".join(f"{v:.0f} ms" for v in best(lambda r: max(r["startLoadMs"]))["startLoadMs"]))
fewest = best(lambda r: sum(len(s) for s in r["slow"]))
print(f"  frames over 16 ms outside the fades, in stretches (run {fewest['run']}):")
for leg, slow in enumerate(fewest["slow"], 1):
    for s in stretches(slow):
        print(f"    process {leg}, frames {s['first']}-{s['last']}: {s['count']} over 16 ms, the worst "
              f"{s['worst']:.1f} ms, {s['scene']}")
END
