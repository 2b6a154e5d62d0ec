#!/usr/bin/env bash
# The saves across the chapters. A record that the first chapter's game wrote (saves/chapter_one_tower: the tower of
# the first beacon, the lamplighter and Bram, three salves and a shield) loads into this game unchanged and plays on.
# A damaged record of the second chapter is refused with its slot named, and the other slots stay as they were and
# still load.
# chapter_saves_test.sh PLAYTEST SCRIPT_FOLDER SCREENSHOT_FOLDER
set -uo pipefail
playtest=$1
scripts=$2
shots=$3
data=$(mktemp -d)
trap 'rm -rf "$data"' EXIT
for language in en ja; do
    rm -rf "${data:?}"/*
    mkdir -p "$data/saves" "$shots/$language"
    cp "$scripts/saves/chapter_one_tower" "$data/saves/slot1"
    "$playtest" --language "$language" --data-dir "$data" --screenshot-dir "$shots/$language" \
        "$scripts/include/chapter_one_save.play" || exit 1
    cmp "$scripts/saves/chapter_one_tower" "$data/saves/slot1" || { echo "loading changed the first chapter's record"; exit 1; }

    rm -rf "${data:?}"/*
    "$playtest" --language "$language" --data-dir "$data" --screenshot-dir "$shots/$language" \
        "$scripts/include/chapter_two_saves.play" || exit 1
    for slot in 0 1 2; do
        [ -f "$data/saves/slot$slot" ] || { echo "slot $slot was not written"; exit 1; }
    done
    cp "$data/saves/slot0" "$data/kept0"
    cp "$data/saves/slot1" "$data/kept1"
    # Half of the second record is lost, as when a write is cut short by a full disc or a pulled plug.
    head -c 4000 "$data/saves/slot2" >"$data/cut" && mv "$data/cut" "$data/saves/slot2"
    "$playtest" --language "$language" --data-dir "$data" --screenshot-dir "$shots/$language" \
        "$scripts/include/damaged_save.play" || exit 1
    cmp "$data/kept0" "$data/saves/slot0" || { echo "the automatic slot changed"; exit 1; }
    cmp "$data/kept1" "$data/saves/slot1" || { echo "slot 1 changed"; exit 1; }
done
