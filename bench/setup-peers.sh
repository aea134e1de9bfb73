#!/usr/bin/env bash
# Installs the independent astronomy libraries the peer benchmarks and the
# accuracy check compare against: PyEphem (Debian's python3-ephem, for
# /usr/bin/python3), libnova (headers and library, for the C peer), and the
# JPL-grade reference of bench/reference_swetest.py (swetest with swe-data,
# the compressed DE431 files; a program the script calls, never linked), and
# libswe-dev for the rise/set peer of bench/accurate_peers_speed.py
# (bench/peers/swe_events.c, built there, never linked into the program).
# Idempotent: installs only what is missing. Run as root (or with sudo).
set -euo pipefail

need=()
for pkg in python3-ephem libnova-dev gcc swetest swe-data libswe-dev; do
    dpkg -s "$pkg" >/dev/null 2>&1 || need+=("$pkg")
done
if [ ${#need[@]} -gt 0 ]; then
    apt-get update && apt-get install -y --no-install-recommends "${need[@]}"
fi

/usr/bin/python3 -c 'import ephem; print("PyEphem", ephem.__version__)'
echo "libnova $(dpkg-query -W -f='${Version}' libnova-dev)"
echo "swetest $(dpkg-query -W -f='${Version}' swetest), swe-data $(dpkg-query -W -f='${Version}' swe-data)"
echo "libswe-dev $(dpkg-query -W -f='${Version}' libswe-dev)"
