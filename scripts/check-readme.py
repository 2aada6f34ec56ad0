#!/usr/bin/env python3
"""Keeps README.md a front page whose code cannot go stale.

    /usr/bin/python3 scripts/check-readme.py [ROOT]

- Every fenced code block of README.md is tagged: `cpp` and `python` blocks must each be
  a verbatim run of lines of the code tour (examples/tour/tour.cpp, examples/tour/tour.py),
  which the test command builds and runs; only the run's common indentation may differ.
  `sh` blocks hold commands: every script or file of this tree they name must exist.
- No indented code block (it would escape the check above).
- Every relative link of README.md and docs/*.md points at a file or folder of the tree, and
  at a heading of the page when it names one.
- README.md stays at most 12,000 characters: the detail lives on the linked pages.

Prints each fault and exits 1 when there is one (ctest: check_readme).
"""
import pathlib
import re
import sys
import textwrap

MAX_CHARACTERS = 12000
TOUR = {"cpp": "examples/tour/tour.cpp", "python": "examples/tour/tour.py"}
FENCE = re.compile(r"^```(\S*)\s*$")
LINK = re.compile(r"\[[^\]]*\]\(([^)\s]+)\)")
PATH_IN_COMMAND = re.compile(r"(?<![\w/.-])((?:scripts|examples|bench|docs|python|tests)/[\w./-]+)")


def code_blocks(lines):
    """(first line number, language, lines) of each fenced block; the faults of the fences."""
    blocks, faults = [], []
    i = 0
    while i < len(lines):
        m = FENCE.match(lines[i])
        if not m:
            i += 1
            continue
        start, language = i + 1, m.group(1)
        i += 1
        body = []
        while i < len(lines) and lines[i].rstrip() != "```":
            body.append(lines[i])
            i += 1
        if i == len(lines):
            faults.append(f"README.md:{start}: the code block is not closed")
        blocks.append((start, language, body))
        i += 1
    return blocks, faults


def indented_code(lines):
    """Line numbers of indented code blocks outside fences (a 4-space line after a blank one)."""
    found, fenced = [], False
    for n, line in enumerate(lines):
        if FENCE.match(line) or line.rstrip() == "```":
            fenced = not fenced
            continue
        if not fenced and n > 0 and not lines[n - 1].strip() and re.match(r"^( {4}|\t)\S", line):
            found.append(n + 1)
    return found


def appears_in(block, source_lines):
    """True when block is a run of source lines, its common indentation aside."""
    want = textwrap.dedent("\n".join(block)).strip("\n")
    size = len(want.split("\n"))
    for first in range(len(source_lines) - size + 1):
        if textwrap.dedent("\n".join(source_lines[first:first + size])) == want:
            return True
    return False


def anchors(page):
    """The anchors of a page's headings, as the usual Markdown renderers make them."""
    found = set()
    for line in page.read_text(encoding="utf-8").split("\n"):
        m = re.match(r"^#+\s+(.*?)\s*$", line)
        if m:
            found.add(re.sub(r"[^\w\- ]", "", m.group(1).lower()).replace(" ", "-"))
    return found


def check(root):
    faults = []
    readme_path = root / "README.md"
    text = readme_path.read_text(encoding="utf-8")
    if len(text) > MAX_CHARACTERS:
        faults.append(f"README.md has {len(text)} characters, more than {MAX_CHARACTERS}: move the detail to docs/")
    lines = text.split("\n")
    sources = {lang: (root / path).read_text(encoding="utf-8").split("\n") for lang, path in TOUR.items()}

    blocks, fence_faults = code_blocks(lines)
    faults += fence_faults
    for start, language, body in blocks:
        if language in TOUR:
            if not appears_in(body, sources[language]):
                faults.append(f"README.md:{start}: this {language} block is not a verbatim part of {TOUR[language]}")
        elif language == "sh":
            for path in PATH_IN_COMMAND.findall("\n".join(body)):
                if not (root / path.rstrip(".")).exists():
                    faults.append(f"README.md:{start}: the command names {path}, which does not exist")
        else:
            faults.append(f"README.md:{start}: a code block is tagged cpp, python or sh (found '{language}')")
    for n in indented_code(lines):
        faults.append(f"README.md:{n}: an indented code block; use a fenced, tagged one")

    for page in [readme_path] + sorted((root / "docs").glob("*.md")):
        for target in LINK.findall(page.read_text(encoding="utf-8")):
            if re.match(r"^[a-z]+:", target) or target.startswith("#"):
                continue  # a web address or an anchor of the same page
            path, _, anchor = target.partition("#")
            linked = page.parent / path
            if not linked.exists():
                faults.append(f"{page.relative_to(root)}: the link {target} points at nothing")
            elif anchor and linked.suffix == ".md" and anchor not in anchors(linked):
                faults.append(f"{page.relative_to(root)}: the link {target} names no heading of {path}")
    return faults


def main():
    root = pathlib.Path(sys.argv[1] if len(sys.argv) > 1 else pathlib.Path(__file__).resolve().parent.parent)
    faults = check(root)
    for fault in faults:
        print(fault)
    if faults:
        return 1
    print("README.md: every code block is part of the tour, every link resolves")
    return 0


if __name__ == "__main__":
    sys.exit(main())
