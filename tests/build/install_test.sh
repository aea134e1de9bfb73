#!/usr/bin/env bash
# The installation: the program goes to PREFIX/bin (by default /usr/local)
# and runs from the PATH.
source "$(dirname "$0")/../support/installed.sh" "$@"
[ -x "$prefix/bin/planet-events" ] || die "not in $prefix/bin"
found="$(PATH="$prefix/bin:$PATH" command -v planet-events)"
[ "$found" = "$prefix/bin/planet-events" ] || die "the PATH gives $found"
version="$(PATH="$prefix/bin:$PATH" planet-events --version)"
case "$version" in "planet-events "*) ;; *) die "--version said '$version'" ;; esac
# The web server's program under libexec, found by planet-events there: its
# help is the server's own (a missing program would say so and exit 1).
[ -x "$prefix/libexec/planet-events/planet-events-serve" ] || die "no server under libexec"
serve_help="$(PATH="$prefix/bin:$PATH" planet-events serve --help)" || die "serve --help from the prefix"
grep -q -- "--port" <<<"$serve_help" || die "serve --help said '$serve_help'"
# make install installs with this prefix unless told otherwise.
make -s -n -C "$src" install BUILD="$build" | grep -q -- "--install \"$build\" --prefix \"/usr/local\"" ||
    die "make install's default prefix is not /usr/local"
# A prefix with a blank: make install's own command, as make runs it.
install="$(make -s -n -C "$src" install BUILD="$build" PREFIX="$tmp/a b" | grep -- '--install')"
(cd "$src" && eval "$install") >/dev/null
[ -x "$tmp/a b/bin/planet-events" ] || die "make install PREFIX='a b' put nothing in $tmp/a b/bin"
finish
