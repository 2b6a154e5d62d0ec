#!/usr/bin/env bash
# Installs the game into an empty prefix and runs it from elsewhere: install_test.sh BUILD-FOLDER WINDOW-TEST CLOSE-WINDOW
set -euo pipefail
build=$1 window_test=$2 close_window=$3
prefix=$(mktemp -d)
trap 'rm -rf "$prefix"' EXIT

cmake --install "$build" --prefix "$prefix" >/dev/null
cd "$prefix"
version=$("$prefix/bin/emberroad" --version)
[[ $version =~ ^Emberroad\ [0-9.]+$ ]] || { echo "the installed game says: $version" >&2; exit 1; }
"$window_test" "$prefix/bin/emberroad" "$close_window"
