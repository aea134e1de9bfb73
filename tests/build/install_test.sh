#!/usr/bin/env bash
# The installation: the program goes to PREFIX/bin (by default /usr/local)
# and runs from the PATH.
set -euo pipefail
src="$1"
build="$2"
tmp="$(mktemp -d)"
trap 'rm -rf "$tmp"' EXIT

cmake --install "$build" --prefix "$tmp/usr" >/dev/null
[ -x "$tmp/usr/bin/planet-events" ] || { echo "FAILED: not in $tmp/usr/bin"; exit 1; }
found="$(PATH="$tmp/usr/bin:$PATH" command -v planet-events)"
[ "$found" = "$tmp/usr/bin/planet-events" ] || { echo "FAILED: the PATH gives $found"; exit 1; }
version="$(PATH="$tmp/usr/bin:$PATH" planet-events --version)"
case "$version" in "planet-events "*) ;; *) echo "FAILED: --version said '$version'"; exit 1 ;; esac
# The web server's program under libexec, found by planet-events there: its
# help is the server's own (a missing program would say so and exit 1).
[ -x "$tmp/usr/libexec/planet-events/planet-events-serve" ] || { echo "FAILED: no server under libexec"; exit 1; }
serve_help="$(PATH="$tmp/usr/bin:$PATH" planet-events serve --help)" || { echo "FAILED: serve --help from the prefix"; exit 1; }
grep -q -- "--port" <<<"$serve_help" || { echo "FAILED: serve --help said '$serve_help'"; exit 1; }
# make install installs with this prefix unless told otherwise.
make -s -n -C "$src" install BUILD="$build" | grep -q -- "--install \"$build\" --prefix \"/usr/local\"" ||
    { echo "FAILED: make install's default prefix is not /usr/local"; exit 1; }
# A prefix with a blank: make install's own command, as make runs it.
install="$(make -s -n -C "$src" install BUILD="$build" PREFIX="$tmp/a b" | grep -- '--install')"
(cd "$src" && eval "$install") >/dev/null
[ -x "$tmp/a b/bin/planet-events" ] || { echo "FAILED: make install PREFIX='a b' put nothing in $tmp/a b/bin"; exit 1; }
echo "passed"
