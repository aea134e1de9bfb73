"""The examples of the README and docs/ run as written, and their links lead somewhere
(readme_examples_test.sh).

Usage: readme_examples.py WORKDIR README.md [FILE.md...]

The first file is the README, whose table of contents must link each of its
sections.
"""
import os
import re
import subprocess
import sys


def examples(path):
    """The (command, expected lines) of a file's ```sh blocks, and its unchecked commands."""
    found, unchecked = [], []
    block, command, expected = False, None, []
    with open(path, encoding="utf-8") as f:
        lines = f.read().split("\n")
    i = 0
    while i < len(lines):
        line = lines[i]
        i += 1
        if not block:
            block = line.strip() == "```sh"
            continue
        if line.strip() == "```" or line.startswith("$ "):
            if command is not None:
                found.append((command, expected))
            command, expected = None, []
            if line.strip() == "```":
                block = False
                continue
            command = line[2:]
            while command.endswith("\\") and i < len(lines):  # a command continued on the next line
                command = command[:-1] + lines[i].lstrip()
                i += 1
        elif command is not None:
            expected.append(line)
        elif line.lstrip().startswith("planet-events"):
            unchecked.append(line)
    return found, unchecked


def matches(got, expected):
    """Whether the lines got are the expected ones, each "..." line standing for any lines."""
    # reach[j]: the expected lines before j can match the got lines read so far.
    reach = [True] + [False] * len(expected)
    for j in range(len(expected)):
        if expected[j] == "..." and reach[j]:
            reach[j + 1] = True
    for line in got:
        after = [False] * (len(expected) + 1)
        for j, e in enumerate(expected):
            if reach[j] and (e == "..." or e == line):
                after[j + 1 if e != "..." else j] = True
                if e == "...":
                    after[j + 1] = True
        for j in range(len(expected)):
            if expected[j] == "..." and after[j]:
                after[j + 1] = True
        reach = after
    return reach[len(expected)]


def anchor(heading):
    """The anchor a Markdown renderer gives a heading: lower case, punctuation dropped, blanks to '-'."""
    return re.sub(r"[^\w\- ]", "", heading.strip().lower()).replace(" ", "-")


def broken_links(path):
    """The relative links of a file whose file, or heading within it, does not exist."""
    broken = []
    with open(path, encoding="utf-8") as f:
        text = f.read()
    for target in re.findall(r"\]\(([^)\s]+)\)", text):
        if re.match(r"[a-z]+:", target):
            continue
        name, _, fragment = target.partition("#")
        linked = os.path.normpath(os.path.join(os.path.dirname(path), name)) if name else path
        if not os.path.exists(linked):
            broken.append(target)
        elif fragment and linked.endswith(".md"):
            with open(linked, encoding="utf-8") as f:
                headings = [anchor(l.lstrip("#")) for l in f.read().split("\n") if l.startswith("#")]
            if fragment not in headings:
                broken.append(target)
    return broken


def missing_from_contents(path):
    """The README's sections (## and ###) that its table of contents does not link."""
    with open(path, encoding="utf-8") as f:
        text = f.read()
    headings = [l.lstrip("#").strip() for l in text.split("\n") if l.startswith("## ") or l.startswith("### ")]
    return [h for h in headings if "](#%s)" % anchor(h) not in text]


def main():
    work, files = sys.argv[1], sys.argv[2:]
    failures = commands = 0
    for n, path in enumerate(files):
        directory = os.path.join(work, "work%d" % n)
        os.mkdir(directory)
        found, unchecked = examples(path)
        if n == 0:
            for heading in missing_from_contents(path):
                print("FAILED: %s: the section '%s' is not in the table of contents" % (path, heading))
                failures += 1
        for target in broken_links(path):
            print("FAILED: %s: the link %s leads nowhere" % (path, target))
            failures += 1
        for line in unchecked:
            print("FAILED: %s: an example without its '$ ' is not checked: %s" % (path, line))
            failures += 1
        for command, expected in found:
            commands += 1
            run = subprocess.run(["bash", "-c", command], cwd=directory, stdout=subprocess.PIPE,
                                 stderr=subprocess.STDOUT, text=True)
            got = run.stdout.split("\n")
            if got and got[-1] == "":
                got.pop()
            if run.returncode != 0 or not matches(got, expected):
                failures += 1
                print("FAILED: %s: $ %s (status %d)" % (os.path.basename(path), command, run.returncode))
                print("  expected:\n    " + "\n    ".join(expected[:20]))
                print("  got:\n    " + "\n    ".join(got[:20]))
    if commands == 0:
        print("FAILED: no examples found")
        return 1
    if failures == 0:
        print("all %d examples passed" % commands)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
