#!/usr/bin/env bash
# tools/ensure-packages.sh against fake dpkg-query, apt-get and id: the
# missing packages of the purposes asked for are installed as root, or named
# in one apt-get line otherwise; nothing is done when none is missing.
set -euo pipefail
src="$1"
tmp="$(mktemp -d)"
trap 'rm -rf "$tmp"' EXIT
mkdir "$tmp/bin"
cat > "$tmp/bin/dpkg-query" <<'FAKE'
#!/bin/sh
for package; do :; done   # the last argument
case " $FAKE_MISSING " in *" $package "*) exit 1 ;; esac
printf 'install ok installed'
FAKE
cat > "$tmp/bin/apt-get" <<'FAKE'
#!/bin/sh
# Without package lists an install fails until `apt-get update`.
if [ "$1" = install ] && [ -n "${FAKE_NO_LISTS:-}" ] && ! grep -q '^apt-get update' "$FAKE_LOG" 2>/dev/null; then
    echo "apt-get $* (failed)" >> "$FAKE_LOG"; exit 100
fi
echo "apt-get $*" >> "$FAKE_LOG"
FAKE
cat > "$tmp/bin/id" <<'FAKE'
#!/bin/sh
echo "$FAKE_UID"
FAKE
chmod +x "$tmp/bin/"*

failures=0
# check WHAT MISSING UID NO_LISTS STATUS EXPECTED_LOG EXPECTED_LAST_STDERR_LINE PURPOSE...
check() {
    local what="$1" missing="$2" uid="$3" nolists="$4" status="$5" log="$6" said="$7"
    shift 7
    rm -f "$tmp/log"
    local got=0
    PATH="$tmp/bin:$PATH" FAKE_MISSING="$missing" FAKE_UID="$uid" FAKE_NO_LISTS="$nolists" FAKE_LOG="$tmp/log" \
        bash "$src/tools/ensure-packages.sh" "$@" 2>"$tmp/err" || got=$?
    local gotlog="" gotsaid=""
    [ -f "$tmp/log" ] && gotlog="$(cat "$tmp/log")"
    gotsaid="$(tail -n 1 "$tmp/err")"
    if [ "$got" != "$status" ] || [ "$gotlog" != "$log" ] || { [ -n "$said" ] && [ "$gotsaid" != "$said" ]; }; then
        echo "FAILED: $what: status $got (expected $status)"
        echo "  apt-get calls: '$gotlog' (expected '$log')"
        echo "  last line said: '$gotsaid' (expected '$said')"
        failures=$((failures + 1))
    fi
}

check "nothing missing" "" 1000 "" 0 "" "" program test
check "root installs what the tests lack" "libgtest-dev" 0 "" 0 \
    "apt-get install -y --no-install-recommends libgtest-dev" "" program test
check "a new machine's lists are fetched first" "cmake" 0 1 0 \
    "apt-get install -y --no-install-recommends cmake (failed)
apt-get update
apt-get install -y --no-install-recommends cmake" "" program
check "others get the one line, in the list's order" "libgtest-dev cmake" 1000 "" 1 "" \
    "apt-get install -y cmake libgtest-dev" program test
check "the program alone needs no GoogleTest" "libgtest-dev libbenchmark-dev" 1000 "" 0 "" "" program
check "without purposes, every package" "libbenchmark-dev" 1000 "" 1 "" \
    "apt-get install -y libbenchmark-dev"

# Every package named in the list is a real line of package and purpose.
while read -r package purpose extra; do
    case "$package" in ''|'#'*) continue ;; esac
    case "$purpose" in program|library|test|bench) ;; *) echo "FAILED: $package has purpose '$purpose'"; failures=$((failures + 1)) ;; esac
done < "$src/debian-packages.txt"

[ "$failures" -eq 0 ] && echo "all cases passed"
exit $((failures > 0))
