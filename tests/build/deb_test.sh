#!/usr/bin/env bash
# make deb's package, as CPack makes it from the build: its files, its
# control fields and the systemd unit; unpacked into a scratch root with
# dpkg -x, its program, server, library and Python module run from there.
set -euo pipefail
build="$1"
python="$2"
tmp="$(mktemp -d)"
trap 'rm -rf "$tmp"' EXIT
fail() { echo "FAILED: $*"; exit 1; }

(cd "$build" && cpack -G DEB -B "$tmp/package" >"$tmp/cpack.log" 2>&1) || { cat "$tmp/cpack.log"; fail "cpack"; }
deb="$(ls "$tmp"/package/planet-events_*.deb)"
dpkg-deb -c "$deb" | awk '{print $6}' | sed 's|^\./|/|' > "$tmp/files"
for file in /usr/bin/planet-events /usr/libexec/planet-events/planet-events-serve \
            /usr/share/man/man1/planet-events.1 /usr/share/bash-completion/completions/planet-events \
            /usr/share/zsh/site-functions/_planet-events /usr/lib/systemd/system/planet-events-serve.service \
            /usr/include/planet_events/planet_events.hpp /usr/lib/pkgconfig/planet-events.pc \
            /usr/lib/cmake/PlanetEvents/PlanetEventsConfig.cmake /usr/lib/libplanet-events.a \
            /usr/lib/python3/dist-packages/planet_events/__init__.py \
            /usr/lib/python3/dist-packages/planet_events/__init__.pyi; do
    grep -qx "$file" "$tmp/files" || fail "$file is not in the package"
done
grep -qx '/usr/lib/libplanet-events.so.1' "$tmp/files" || fail "no libplanet-events.so.1"
grep -q '^/usr/lib/python3/dist-packages/planet_events/_core\..*\.so$' "$tmp/files" || fail "no compiled module"
! grep -q '^/usr/lib/python3\.[0-9]*/' "$tmp/files" || fail "the module is not in Debian's dist-packages"
depends="$(dpkg-deb -f "$deb" Depends)"
for needed in liberfa1 libgeonames0 libical3 libcctz tzdata python3; do
    grep -q "$needed" <<<"$depends" || fail "Depends lacks $needed: $depends"
done

# The unit: on the loopback, a user of its own, no write access.
unit="$tmp/package/unit"
dpkg-deb --fsys-tarfile "$deb" | tar -xO ./usr/lib/systemd/system/planet-events-serve.service > "$unit"
for line in 'Environment="PLANET_EVENTS_SERVE_ARGS=--bind 127.0.0.1 --port 8080"' \
            'ExecStart=planet-events serve $PLANET_EVENTS_SERVE_ARGS' 'DynamicUser=yes' 'ProtectSystem=strict' \
            'ProtectHome=yes' 'NoNewPrivileges=yes' 'WantedBy=multi-user.target'; do
    grep -qxF "$line" "$unit" || fail "the unit lacks: $line"
done

root="$tmp/root"
dpkg -x "$deb" "$root"
version="$("$root/usr/bin/planet-events" --version)"
case "$version" in "planet-events "*) ;; *) fail "--version said '$version'" ;; esac
"$root/usr/bin/planet-events" serve --help | grep -q -- '--bind ADDR' || fail "serve --help from the package"
"$root/usr/bin/planet-events" --place Cluj-Napoca --planet sun --event rise --start 2027-06-01 --days 1 \
    --format csv > "$tmp/cli.csv"
grep -q '^2027-06-01,sun,rise,05:35:42,' "$tmp/cli.csv" || fail "the program said: $(cat "$tmp/cli.csv")"

# The module from the package's dist-packages, the same rising as the program's.
PYTHONPATH="$root/usr/lib/python3/dist-packages" "$python" - "$root" <<'PY' || fail "the module from the package"
import sys
import planet_events as pe
assert pe.__file__.startswith(sys.argv[1]), pe.__file__
[row] = pe.events(place="Cluj-Napoca", bodies="sun", events="rise", start="2027-06-01", days=1)
assert row.local_time.strftime("%H:%M:%S") == "05:35:42", row
PY

# A program built against the package's library, run with it.
cat > "$tmp/use.cpp" <<'CPP'
#include <planet_events/planet_events.hpp>
#include <cstdio>
int main() { std::printf("%s %zu\n", planet_events::Version(), planet_events::FindPlaces("Cluj-Napoca").size()); }
CPP
g++ -std=c++17 -I"$root/usr/include" -o "$tmp/use" "$tmp/use.cpp" -L"$root/usr/lib" -lplanet-events
[ "$(LD_LIBRARY_PATH="$root/usr/lib" "$tmp/use")" = "${version#planet-events } 1" ] || fail "the library from the package"
echo "passed"
