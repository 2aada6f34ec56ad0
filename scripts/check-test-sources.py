#!/usr/bin/env python3
"""Checks that every source of the test programs compiles on its own.

The test command compiles the files of each test program together (unity build), where
a file can lean on the includes of the file before it. This parses each of those files
alone (-fsyntax-only) with its program's flags, taken from the build's
compile_commands.json, so a plain build of the tree never stops on a missing include.
GoogleTest's header, most of the parse of a test file, is precompiled once per set of
flags and included first: a file that forgets it is not caught (every test file uses
it), one that forgets a header of the toolkit or of its own is.

Usage: check-test-sources.py BUILD_DIR [JOBS]
"""
import hashlib
import json
import os
import re
import shlex
import subprocess
import sys
from concurrent.futures import ThreadPoolExecutor


def unity_sources(unity_file):
    with open(unity_file, encoding="utf-8") as f:
        return re.findall(r'^#include\s+"([^"]+\.(?:cpp|cc|cxx))"', f.read(), re.M)


def main():
    if len(sys.argv) < 2:
        print(__doc__)
        return 2
    build = os.path.abspath(sys.argv[1])
    jobs = int(sys.argv[2]) if len(sys.argv) > 2 else os.cpu_count() or 1
    with open(os.path.join(build, "compile_commands.json"), encoding="utf-8") as f:
        commands = json.load(f)
    pch_root = os.path.join(build, "check-test-sources")
    pch_dirs = {}  # flags -> folder holding gtest/gtest.h.gch

    def precompiled(flags, cwd):
        key = "\0".join(flags)
        if key not in pch_dirs:
            folder = os.path.join(pch_root, hashlib.sha1(key.encode()).hexdigest()[:12])
            os.makedirs(os.path.join(folder, "gtest"), exist_ok=True)
            link = os.path.join(folder, "gtest", "gtest.h")
            header = "/usr/include/gtest/gtest.h"
            if not os.path.lexists(link):
                os.symlink(header, link)
            r = subprocess.run(flags + ["-x", "c++-header", header, "-o", link + ".gch"], cwd=cwd,
                               stdout=subprocess.PIPE, stderr=subprocess.STDOUT, text=True)
            pch_dirs[key] = folder if r.returncode == 0 else None
            if r.returncode != 0:
                print("check-test-sources: GoogleTest's header not precompiled, parsed in each file:\n" + r.stdout)
        return pch_dirs[key]

    checks = []
    for entry in commands:
        if "/Unity/unity_" not in entry["file"]:
            continue
        args = shlex.split(entry["command"]) if "command" in entry else list(entry["arguments"])
        # Drop the output and the unity file; keep the compiler and its flags.
        flags, skip = [], False
        for a in args:
            if skip:
                skip = False
                continue
            if a in ("-o", "-MF", "-MT", "-MQ"):
                skip = True
                continue
            if a in ("-c", "-MD", "-MMD") or a == entry["file"]:
                continue
            flags.append(a)
        folder = precompiled(flags, entry["directory"])
        first = [flags[0], "-isystem", folder, "-Winvalid-pch", "-include", "gtest/gtest.h"] if folder else [flags[0]]
        for source in unity_sources(entry["file"]):
            checks.append((source, first + flags[1:] + ["-fsyntax-only", source], entry["directory"]))
    if not checks:
        print("check-test-sources: no unity test sources in %s (configure with ZORVA_TEST_UNITY=ON)" % build)
        return 1

    def run(check):
        source, cmd, cwd = check
        r = subprocess.run(cmd, cwd=cwd, stdout=subprocess.PIPE, stderr=subprocess.STDOUT, text=True)
        return source, r.returncode, r.stdout

    failed = 0
    with ThreadPoolExecutor(max_workers=jobs) as pool:
        for source, code, output in pool.map(run, checks):
            if code != 0:
                failed += 1
                print("== %s does not compile on its own:\n%s" % (os.path.relpath(source), output))
    print("check-test-sources: %d test sources, %d fail to compile alone" % (len(checks), failed))
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
