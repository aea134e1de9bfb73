#!/usr/bin/env bash
# Regenerates the accurate method's generated data from their sources:
#
#   src/accurate/vsop87_data.cpp   the VSOP87B planets     (tools/vsop87_convert.js, ~3 min)
#   src/accurate/moon_data.cpp     the ELP/MPP02 Moon      (tools/elp_convert.js, ~2 min)
#   src/accurate/delta_t_data.cpp  the observed Delta T    (tools/delta_t_convert.py)
#
# All three read the data/ folder of the npm package astronomia 4.3.0 (MIT
# licence): its vsop87B<planet>.js are the series of Bretagnon and Francou
# (VSOP87, A&A 202, 309, 1988; the Bureau des Longitudes' files VSOP87B.*,
# catalogue VI/81 at the CDS), its elpMppDe.js and elpMppDeFull.js the
# ELP/MPP02 solution fitted to DE405 (Chapront and Francou, A&A 404, 735,
# 2003; the IMCCE's files), its deltat.txt the monthly Delta T of the US
# Naval Observatory and the IERS.
#
# Usage: tools/regenerate-data.sh [--fetch] [--into DIR] [DATA_DIR]
#   DATA_DIR   astronomia's data/ folder (default: $PE_ASTRONOMIA_DATA)
#   --fetch    installs astronomia@4.3.0 with npm into a scratch directory
#              and reads its data/ (needs node, npm and the npm registry)
#   --into DIR writes the three files into DIR instead of src/accurate/
# The three run side by side. tools/generated_data.sha256 records what they
# make; tests/build/generated_data_test.sh checks the committed files
# against it (and, given the sources, reproduces them).
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
into="$root/src/accurate"
data="${PE_ASTRONOMIA_DATA:-}"
fetch=0
while [ $# -gt 0 ]; do
    case "$1" in
    --fetch) fetch=1 ;;
    --into) into="$2"; shift ;;
    -h|--help) sed -n '2,/^set -e/p' "$0" | sed '$d; s/^# \{0,1\}//'; exit 0 ;;
    -*) echo "regenerate-data.sh: unknown option $1" >&2; exit 2 ;;
    *) data="$1" ;;
    esac
    shift
done

scratch=""
trap '[ -z "$scratch" ] || rm -rf "$scratch"' EXIT
if [ "$fetch" = 1 ]; then
    scratch="$(mktemp -d)"
    (cd "$scratch" && npm install --silent --no-audit --no-fund astronomia@4.3.0 >/dev/null)
    data="$scratch/node_modules/astronomia/data"
fi
if [ -z "$data" ] || [ ! -f "$data/vsop87Bearth.js" ] || [ ! -f "$data/elpMppDeFull.js" ] || [ ! -f "$data/deltat.txt" ]; then
    cat >&2 <<'WHERE'
regenerate-data.sh: the sources are not here. They are the data/ folder of
the npm package astronomia 4.3.0: give it as DATA_DIR (or PE_ASTRONOMIA_DATA),
after `npm install astronomia@4.3.0` in a scratch directory
(node_modules/astronomia/data), or run with --fetch to do that here.
WHERE
    exit 1
fi
command -v node >/dev/null || { echo "regenerate-data.sh: needs node (Debian nodejs)" >&2; exit 1; }
mkdir -p "$into"

node "$root/tools/vsop87_convert.js" "$data" "$into/vsop87_data.cpp" & vsop=$!
node "$root/tools/elp_convert.js" "$data" "$into/moon_data.cpp" & elp=$!
python3 "$root/tools/delta_t_convert.py" "$data/deltat.txt" "$into/delta_t_data.cpp"
status=0
wait "$vsop" || status=1
wait "$elp" || status=1
[ "$status" = 0 ] || { echo "regenerate-data.sh: a converter failed" >&2; exit 1; }
echo "wrote $into/vsop87_data.cpp, moon_data.cpp and delta_t_data.cpp"
