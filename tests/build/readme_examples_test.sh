#!/usr/bin/env bash
# The README's batch examples, run as written after an installation: every
# `$ command` line of the ```sh blocks under "### Batch runs" is run (in one
# fresh directory, in order) and must exit 0 and print exactly the lines
# that follow it in the README.
set -euo pipefail
src="$1"
build="$2"
tmp="$(mktemp -d)"
trap 'rm -rf "$tmp"' EXIT
cmake --install "$build" --prefix "$tmp/usr" >/dev/null
export PATH="$tmp/usr/bin:$PATH"
mkdir "$tmp/work"

failures=0 commands=0
command="" expected="" inSection=0 inBlock=0
finish() {  # runs the command collected, if any, against its expected output
    [ -n "$command" ] || return 0
    commands=$((commands + 1))
    local got status=0
    got="$(cd "$tmp/work" && bash -c "$command" 2>&1)" || status=$?
    if [ "$status" -ne 0 ] || [ "$got" != "$expected" ]; then
        echo "FAILED: \$ $command (status $status)"
        diff <(printf '%s\n' "$expected") <(printf '%s\n' "$got") | head -n 20 || true
        failures=$((failures + 1))
    fi
    command="" expected=""
}
while IFS= read -r line; do
    case "$line" in
    "### Batch runs") inSection=1; continue ;;
    "#"*) [ "$inBlock" -eq 1 ] || inSection=0 ;;
    esac
    [ "$inSection" -eq 1 ] || continue
    if [ "$inBlock" -eq 0 ]; then
        [ "$line" = '```sh' ] && inBlock=1
        continue
    fi
    case "$line" in
    '```') finish; inBlock=0 ;;
    '$ '*) finish; command="${line#\$ }" ;;
    *) expected="${expected:+$expected
}$line" ;;
    esac
done < "$src/README.md"

[ "$commands" -gt 0 ] || { echo "FAILED: no batch examples found"; exit 1; }
[ "$failures" -eq 0 ] && echo "all $commands examples passed"
exit $((failures > 0))
