# The prologue of the tests of an installation, sourced with the test's own
# arguments (SOURCE_DIR BUILD_DIR): strict mode; src and build; a scratch
# directory $tmp, removed at exit; the build installed under $prefix
# ($tmp/usr). fail reports a failure and counts it, die reports one and
# stops, finish ends the test ("passed", or status 1 after any failure).
set -euo pipefail
src="$1"
build="$2"
tmp="$(mktemp -d)"
trap 'rm -rf "$tmp"' EXIT
prefix="$tmp/usr"
cmake --install "$build" --prefix "$prefix" >/dev/null
failures=0
fail() { echo "FAILED: $*"; failures=$((failures + 1)); }
die() { echo "FAILED: $*"; exit 1; }
finish() {
    [ "$failures" -eq 0 ] && echo "passed"
    exit $((failures > 0))
}
