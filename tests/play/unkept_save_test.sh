#!/usr/bin/env bash
# A save into a data folder that cannot take it tells the player so, and the save list comes back: here a file
# stands where the folder of the saves belongs, which fails every write as a full or read-only volume does.
# unkept_save_test.sh PLAYTEST SCRIPT_FOLDER SCREENSHOT_FOLDER
set -uo pipefail
playtest=$1
scripts=$2
shots=$3
data=$(mktemp -d)
trap 'rm -rf "$data"' EXIT
echo "in the way" >"$data/saves"
mkdir -p "$shots"
for language in en ja; do
    "$playtest" --language "$language" --data-dir "$data" --screenshot-dir "$shots/$language" \
        "$scripts/include/unkept_save.play" || exit 1
done
