#!/usr/bin/env bash
# The layer check refuses an include against the folders' direction, and a
# folder that states no rule; the real tree passes it (its own test).
set -euo pipefail
root="$1"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

plant() {  # a copy of src/ with one change, then the check must fail naming it
    rm -rf "$work/src"; cp -r "$root/src" "$work/src"
    eval "$1"
    if out="$(python3 "$root/tools/check_layers.py" "$work" 2>&1)"; then
        echo "FAIL: the check passed a tree with: $1"; exit 1
    fi
    grep -q -- "$2" <<<"$out" || { echo "FAIL: expected '$2' in: $out"; exit 1; }
}

# The classic method reaching up to the command line, and to the accurate method.
plant 'printf "#include \"cli/options.hpp\"\n" >> "$work/src/classic/kepler.cpp"' \
      'src/classic/kepler.cpp:[0-9]*: includes cli/'
plant 'printf "#include \"accurate/delta_t.hpp\"\n" >> "$work/src/classic/kepler.cpp"' 'includes accurate/'
# The command line choosing a method itself instead of through the run.
plant 'printf "#include \"classic/ephemeris.hpp\"\n" >> "$work/src/cli/help.cpp"' 'src/cli/help.cpp:.*includes classic/'
# A writer searching, and the bottom reaching up.
plant 'printf "#include \"run/request.hpp\"\n" >> "$work/src/output/csv_writer.cpp"' 'includes run/'
plant 'printf "#include \"calendar/calendar.hpp\"\n" >> "$work/src/common/real48.hpp"' 'may include: nothing'
# A new folder without its rule.
plant 'mkdir "$work/src/extra"; echo "int x;" > "$work/src/extra/x.cpp"' "src/extra/: no README.md"
plant 'sed -i "s/^May include:.*/May include: run, nowhere/" "$work/src/cli/README.md"' "'nowhere', which is no folder"
echo "ok"
