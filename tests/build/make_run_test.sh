#!/usr/bin/env bash
# `make run` in a copy of the sources: after a configure that failed (as
# with a missing package) the next make configures again, and without
# GoogleTest it builds and starts the program alone.
set -euo pipefail
src="$1"
tmp="$(mktemp -d)"
trap 'rm -rf "$tmp"' EXIT
(cd "$src" && cp -r CMakeLists.txt Makefile debian-packages.txt cmake include examples python tools src tests bench "$tmp/")
cd "$tmp"

fail() { echo "FAILED: $*"; cat "$tmp/log" 2>/dev/null | tail -n 30; exit 1; }

cp CMakeLists.txt CMakeLists.good
echo 'message(FATAL_ERROR "a package is missing")' >> CMakeLists.txt
if make run BUILD=b JOBS=2 </dev/null >log 2>&1; then fail "the broken configure did not fail"; fi
[ -f b/CMakeCache.txt ] || fail "no cache left behind: the case is not shown"

cp CMakeLists.good CMakeLists.txt
make run BUILD=b JOBS=2 CMAKE_FLAGS=-DCMAKE_DISABLE_FIND_PACKAGE_GTest=TRUE </dev/null >log 2>&1 ||
    fail "make run after the failed configure"
grep -q "<Esc> pentru iesire" log || fail "the program did not start"
[ -x b/planet-events ] || fail "no program"
for built in b/unit_tests b/e2e_tests b/chain_bench; do
    [ ! -e "$built" ] || fail "make run built $built"
done
echo "passed"
