#!/usr/bin/env bash
# Every example of the README and of docs/ is a real run, every link leads
# somewhere and the README's contents list its sections: after an
# installation, each `$ command` line of a ```sh block is run (one fresh
# directory per file, in order) and must exit 0 and print exactly the lines
# that follow it, a line "..." standing for any lines (none included). A
# planet-events command in a ```sh block without its `$ ` would go unchecked:
# that fails too.
source "$(dirname "$0")/../support/installed.sh" "$@"
export PATH="$prefix/bin:$PATH"
python3 "$src/tests/build/readme_examples.py" "$tmp" "$src/README.md" "$src"/docs/*.md
