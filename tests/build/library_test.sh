#!/usr/bin/env bash
# The installed library: its files under the prefix, the SONAME, only the
# API's symbols exported, and the example built against the installed copy
# through pkg-config (shared and static) and through find_package.
set -euo pipefail
src="$1"
build="$2"
tmp="$(mktemp -d)"
trap 'rm -rf "$tmp"' EXIT
fail() { echo "FAILED: $*"; exit 1; }

prefix="$tmp/prefix"
cmake --install "$build" --prefix "$prefix" >/dev/null
libdir="$(cd "$prefix" && ls -d lib*/pkgconfig | head -1)"
libdir="${libdir%/pkgconfig}"
so="$(cd "$prefix/$libdir" && ls libplanet-events.so.*.*.*)"
[ -f "$prefix/$libdir/libplanet-events.a" ] || fail "no static library in $libdir"
[ -L "$prefix/$libdir/libplanet-events.so" ] || fail "no libplanet-events.so link"
soname="$(readelf -d "$prefix/$libdir/$so" | sed -n 's/.*SONAME.*\[\(.*\)\]/\1/p')"
[ "$soname" = "libplanet-events.so.1" ] || fail "SONAME '$soname'"
# One public header, nothing of the program's own.
headers="$(cd "$prefix/include" && find . -type f | sort)"
[ "$headers" = "./planet_events/planet_events.hpp" ] || fail "installed headers: $headers"
# The symbols the library exports are the API's (and the standard library's
# templates it uses), none of the program's namespace.
inner="$(nm -D --defined-only -C "$prefix/$libdir/$so" | grep -E ' pe::| for pe::' || true)"
[ -z "$inner" ] || fail "exports the program's own symbols: $(head -3 <<<"$inner")"
nm -D --defined-only -C "$prefix/$libdir/$so" | grep -q 'planet_events::Events(planet_events::Query const&)' ||
    fail "Events is not exported"

export PKG_CONFIG_PATH="$prefix/$libdir/pkgconfig"
[ "$(pkg-config --modversion planet-events)" = "$(sed -n 's/^project(planet_events VERSION \([0-9.]*\).*/\1/p' "$src/CMakeLists.txt")" ] ||
    fail "pkg-config --modversion"
# shellcheck disable=SC2046
g++ -std=c++17 -Wall -Wextra -Werror -o "$tmp/shared" "$src/examples/events.cpp" $(pkg-config --cflags --libs planet-events)
# shellcheck disable=SC2046
g++ -std=c++17 -o "$tmp/static" "$src/examples/events.cpp" $(pkg-config --cflags planet-events) \
    "$prefix/$libdir/libplanet-events.a" $(pkg-config --static --libs planet-events | sed 's/-lplanet-events//')
readelf -d "$tmp/static" | grep -q 'libplanet-events' && fail "the static build needs the shared library"
LD_LIBRARY_PATH="$prefix/$libdir" "$tmp/shared" > "$tmp/shared.out" || fail "the example (shared) failed"
"$tmp/static" > "$tmp/static.out" || fail "the example (static) failed"
cmp -s "$tmp/shared.out" "$tmp/static.out" || fail "the shared and static examples differ"
grep -q '^2027-06-01  sun  rise  05:35' "$tmp/shared.out" || fail "the example said: $(head -3 "$tmp/shared.out")"
grep -q "^refused: --place: no place named 'Clujj'" "$tmp/shared.out" || fail "no refusal in the example's output"

# find_package(PlanetEvents), both targets.
mkdir "$tmp/user"
cp "$src/examples/events.cpp" "$tmp/user/"
cat > "$tmp/user/CMakeLists.txt" <<'CMAKE'
cmake_minimum_required(VERSION 3.20)
project(user LANGUAGES CXX)
find_package(PlanetEvents 1 REQUIRED)
add_executable(shared events.cpp)
target_link_libraries(shared PRIVATE PlanetEvents::planet-events)
add_executable(static events.cpp)
target_link_libraries(static PRIVATE PlanetEvents::planet-events-static)
CMAKE
cmake -S "$tmp/user" -B "$tmp/user/build" -DCMAKE_PREFIX_PATH="$prefix" >/dev/null || fail "find_package(PlanetEvents)"
cmake --build "$tmp/user/build" >/dev/null || fail "building against the CMake package"
"$tmp/user/build/shared" | cmp -s - "$tmp/shared.out" || fail "find_package's shared example differs"
"$tmp/user/build/static" | cmp -s - "$tmp/shared.out" || fail "find_package's static example differs"
echo "passed"
