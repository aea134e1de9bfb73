#!/usr/bin/env bash
# Makes sure the Debian packages of debian-packages.txt are installed, those
# needed for the purposes given (program, test, bench; all without any).
# As root it installs the missing ones with apt-get; otherwise it stops with
# the one apt-get line to run. Off Debian (no dpkg-query) it checks nothing.
set -euo pipefail
list="$(cd "$(dirname "$0")/.." && pwd)/debian-packages.txt"

command -v dpkg-query >/dev/null 2>&1 || exit 0

wanted() {  # is the purpose $1 among the arguments?
    local purpose="$1"; shift
    [ $# -eq 0 ] && return 0
    for p in "$@"; do [ "$p" = "$purpose" ] && return 0; done
    return 1
}

missing=()
while read -r package purpose _; do
    case "$package" in ''|'#'*) continue ;; esac
    wanted "$purpose" "$@" || continue
    status="$(dpkg-query -W -f='${Status}' "$package" 2>/dev/null || true)"
    [ "$status" = "install ok installed" ] || missing+=("$package")
done < "$list"

[ ${#missing[@]} -eq 0 ] && exit 0

if [ "$(id -u)" -eq 0 ]; then
    echo "Installing the missing Debian packages: ${missing[*]}" >&2
    export DEBIAN_FRONTEND=noninteractive
    # A new machine may not have the package lists yet.
    apt-get install -y --no-install-recommends "${missing[@]}" ||
        { apt-get update && apt-get install -y --no-install-recommends "${missing[@]}"; }
else
    echo "Missing Debian packages; install them as root (after apt-get update on a new machine):" >&2
    echo "apt-get install -y ${missing[*]}" >&2
    exit 1
fi
