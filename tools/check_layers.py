#!/usr/bin/env python3
"""Checks that every include in src/ follows the folders' dependency direction.

Each folder of src/ says in its README.md, on a line "May include: a, b, c"
(or "nothing"), which other folders its files may include. A folder without
that line, or an include of a folder not listed, fails the check with the
file, the line and the include. Usage: check_layers.py [SOURCE_ROOT]
"""
import pathlib
import re
import sys

INCLUDE = re.compile(r'^\s*#\s*include\s+"([^"/]+)/[^"]+"')


def allowed_includes(folder):
    readme = folder / "README.md"
    if not readme.is_file():
        return None
    for line in readme.read_text(encoding="utf-8").splitlines():
        if line.startswith("May include:"):
            names = line[len("May include:"):].replace(",", " ").split()
            return set() if names == ["nothing"] else set(names)
    return None


def main():
    root = pathlib.Path(sys.argv[1] if len(sys.argv) > 1 else ".") / "src"
    folders = sorted(p for p in root.iterdir() if p.is_dir())
    rules = {f.name: allowed_includes(f) for f in folders}
    problems = []
    for name, allowed in rules.items():
        if allowed is None:
            problems.append(f"src/{name}/: no README.md with a 'May include:' line")
        else:
            for other in allowed - set(rules):
                problems.append(f"src/{name}/README.md: may include '{other}', which is no folder of src/")
    for folder in folders:
        allowed = rules[folder.name] or set()
        for path in sorted(folder.rglob("*")):
            if path.suffix not in (".cpp", ".hpp", ".h", ".inc"):
                continue
            for number, line in enumerate(path.read_text(encoding="utf-8").splitlines(), 1):
                match = INCLUDE.match(line)
                if not match:
                    continue
                target = match.group(1)
                if target == folder.name or target not in rules:
                    continue  # its own folder, or a library's header
                if target not in allowed:
                    problems.append(f"{path.relative_to(root.parent)}:{number}: includes {target}/, "
                                    f"which src/{folder.name}/ may not (may include: "
                                    f"{', '.join(sorted(allowed)) or 'nothing'})")
    for p in problems:
        print(p, file=sys.stderr)
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main())
