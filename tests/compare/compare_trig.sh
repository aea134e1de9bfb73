#!/bin/sh
# The whole output of the program with its own sine and cosine against the
# same program built with the C library's sinl and cosl: every planet and
# phenomenon, 10 years at three sites (both sides of the date line's zones,
# both hemispheres, a zone of 0 whose lines wait for the next date) and 2 years
# in -4000 and in 9000. Fails on any differing line of a result file; counts
# the differing stored event times (which need not move a minute) apart.
#
#   compare_trig.sh OWN_BINARY LIBM_BINARY OWN_BITS LIBM_BITS
set -eu
own=$1 libm=$2 ownBits=$3 libmBits=$4
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir "$work/own" "$work/libm"

lines=0 differing=0 times=0 differingTimes=0
run() {  # latitude longitude zone year days
    for planet in 1 2 3 4 5 6 7; do
        for event in rise set transit; do
            "$own" --planet $planet --event $event --latitude "$1" --longitude "$2" --zone "$3" \
                --start "$4-01-01" --days "$5" --quiet --dir "$work/own"
            "$libm" --planet $planet --event $event --latitude "$1" --longitude "$2" --zone "$3" \
                --start "$4-01-01" --days "$5" --quiet --dir "$work/libm"
        done
        for file in raspl.dat appl.dat tmpl.dat; do
            n=$(wc -l < "$work/own/$file")
            d=$(diff "$work/own/$file" "$work/libm/$file" | grep -c '^<' || true)
            lines=$((lines + n)) differing=$((differing + d))
            if [ "$d" -ne 0 ]; then
                echo "DIFFERENT: planet $planet, $file, latitude $1, longitude $2, zone $3, from $4:"
                diff "$work/own/$file" "$work/libm/$file" | head -10
            fi
        done
        for kind in 1 2 3; do
            "$ownBits" $planet $kind "$1" "$2" "$4" "$5" > "$work/own/bits"
            "$libmBits" $planet $kind "$1" "$2" "$4" "$5" > "$work/libm/bits"
            times=$((times + $(wc -w < "$work/own/bits") - $(wc -l < "$work/own/bits")))
            d=$(diff "$work/own/bits" "$work/libm/bits" | grep -c '^<' || true)
            differingTimes=$((differingTimes + d))
        done
    done
}

run 44.4139 1.7397541 2 2027 3653    # Bucharest
run 64.1466 -1.4593 0 2027 3653      # Reykjavik, zone 0
run -33.4489 -4.7111 -4 2027 3653    # Santiago
run 44.4139 1.7397541 2 -4000 731
run 44.4139 1.7397541 2 9000 731

echo "result lines: $lines compared, $differing differ"
echo "stored event times: $times compared; walk dates whose times differ: $differingTimes"
[ "$differing" -eq 0 ]
