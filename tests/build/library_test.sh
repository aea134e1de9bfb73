#!/usr/bin/env bash
# The installed library: its files under the prefix, the SONAME, only the
# API's symbols exported, and the example built against the installed copy
# through pkg-config (shared and static) and through find_package.
source "$(dirname "$0")/../support/installed.sh" "$@"
flags="${3:-}"  # the compiler's flags of a sanitized build, for the programs that link it
libdir="$(cd "$prefix" && ls -d lib*/pkgconfig | head -1)"
libdir="${libdir%/pkgconfig}"
so="$(cd "$prefix/$libdir" && ls libplanet-events.so.*.*.*)"
[ -f "$prefix/$libdir/libplanet-events.a" ] || die "no static library in $libdir"
[ -L "$prefix/$libdir/libplanet-events.so" ] || die "no libplanet-events.so link"
soname="$(readelf -d "$prefix/$libdir/$so" | sed -n 's/.*SONAME.*\[\(.*\)\]/\1/p')"
[ "$soname" = "libplanet-events.so.1" ] || die "SONAME '$soname'"
# One public header, nothing of the program's own.
headers="$(cd "$prefix/include" && find . -type f | sort)"
[ "$headers" = "./planet_events/planet_events.hpp" ] || die "installed headers: $headers"
# The symbols the library exports are the API's (and the standard library's
# templates it uses), none of the program's namespace.
inner="$(nm -D --defined-only -C "$prefix/$libdir/$so" | grep -E ' pe::| for pe::' || true)"
[ -z "$inner" ] || die "exports the program's own symbols: $(head -3 <<<"$inner")"
nm -D --defined-only -C "$prefix/$libdir/$so" | grep -q 'planet_events::Events(planet_events::Query const&)' ||
    die "Events is not exported"

export PKG_CONFIG_PATH="$prefix/$libdir/pkgconfig"
[ "$(pkg-config --modversion planet-events)" = "$(sed -n 's/^project(planet_events VERSION \([0-9.]*\).*/\1/p' "$src/CMakeLists.txt")" ] ||
    die "pkg-config --modversion"
# shellcheck disable=SC2046,SC2086
g++ -std=c++17 -Wall -Wextra -Werror $flags -o "$tmp/shared" "$src/examples/events.cpp" $(pkg-config --cflags --libs planet-events)
# shellcheck disable=SC2046,SC2086
g++ -std=c++17 $flags -o "$tmp/static" "$src/examples/events.cpp" $(pkg-config --cflags planet-events) \
    "$prefix/$libdir/libplanet-events.a" $(pkg-config --static --libs planet-events | sed 's/-lplanet-events//')
readelf -d "$tmp/static" | grep -q 'libplanet-events' && die "the static build needs the shared library"
LD_LIBRARY_PATH="$prefix/$libdir" "$tmp/shared" > "$tmp/shared.out" || die "the example (shared) failed"
"$tmp/static" > "$tmp/static.out" || die "the example (static) failed"
cmp -s "$tmp/shared.out" "$tmp/static.out" || die "the shared and static examples differ"
grep -q '^2027-06-01  sun  rise  05:35' "$tmp/shared.out" || die "the example said: $(head -3 "$tmp/shared.out")"
grep -q "^refused: --place: no place named 'Clujj'" "$tmp/shared.out" || die "no refusal in the example's output"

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
cmake -S "$tmp/user" -B "$tmp/user/build" -DCMAKE_PREFIX_PATH="$prefix" -DCMAKE_CXX_FLAGS="$flags" >/dev/null || die "find_package(PlanetEvents)"
cmake --build "$tmp/user/build" >/dev/null || die "building against the CMake package"
"$tmp/user/build/shared" | cmp -s - "$tmp/shared.out" || die "find_package's shared example differs"
"$tmp/user/build/static" | cmp -s - "$tmp/shared.out" || die "find_package's static example differs"
echo "passed"
