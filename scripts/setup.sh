# Shared by ./run and ./test: installs what is missing and builds. Expects $root to be the project's folder.

# install_packages game|all
install_packages() {
    local last='$' package missing=() as_root=()
    [ "$1" = game ] && last='/^# Tests only/'
    for package in $(sed -n "1,${last}p" "$root/packages.txt" | grep -v '^#'); do
        dpkg-query -W -f '${Status}' "$package" 2>/dev/null | grep -q 'ok installed' || missing+=("$package")
    done
    [ ${#missing[@]} -eq 0 ] && return

    [ "$(id -u)" -eq 0 ] || as_root=(sudo)
    echo "Installing missing Debian packages${as_root:+ (through sudo)}: ${missing[*]}" >&2
    "${as_root[@]}" apt-get update -qq >&2
    "${as_root[@]}" env DEBIAN_FRONTEND=noninteractive apt-get install -y --no-install-recommends "${missing[@]}" >&2
}

# build PRESET [TARGET...]
build() {
    local preset=$1
    shift
    if [ ! -f "$root/build/$preset/build.ninja" ]; then
        echo "Configuring the $preset build. The first build takes a few minutes." >&2
        cmake -S "$root" --preset "$preset" --log-level=WARNING >&2
    fi
    # EMBERROAD_JOBS caps the parallel compiles where several builds share a machine.
    ninja -C "$root/build/$preset" ${EMBERROAD_JOBS:+-j "$EMBERROAD_JOBS"} "$@" >&2
}
