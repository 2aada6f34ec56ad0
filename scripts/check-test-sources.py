#!/usr/bin/env python3
"""Checks that every source of the test programs compiles on its own.

The test command compiles the files of each test program together (unity build), where
a file can lean on the includes of the files before it. This parses each of those files
alone (-fsyntax-only) with its program's include folders and definitions, taken from
the build's compile_commands.json, so a plain build of the tree never stops on a
missing include. The first file of each unity batch has nothing before it and is left
out. GoogleTest's header, most of the parse of a test file, is precompiled once and
included first (clang's precompiled headers load lazily; without clang, g++ parses it
in every file): a file that forgets it is not caught (every test file uses it), one
that forgets a header of the toolkit, of the tests or of the standard library is.
Warnings are the unity build's to judge; only errors count here.

Usage: check-test-sources.py BUILD_DIR [JOBS]
"""
import os
import re
import shlex
import shutil
import subprocess
import sys
import json
from concurrent.futures import ThreadPoolExecutor

GTEST = "/usr/include/gtest/gtest.h"


def unity_sources(unity_file):
    with open(unity_file, encoding="utf-8") as f:
        return re.findall(r'^#include\s+"([^"]+\.(?:cpp|cc|cxx))"', f.read(), re.M)


def include_and_define_flags(args):
    """The flags that decide what a source sees: definitions, include folders, the standard."""
    kept, i = [], 0
    while i < len(args):
        a = args[i]
        if a in ("-I", "-isystem", "-D", "-U", "-include") and i + 1 < len(args):
            kept += [a, args[i + 1]]
            i += 2
            continue
        if a.startswith(("-I", "-D", "-U", "-std=", "-isystem")):
            kept.append(a)
        i += 1
    return kept


def main():
    if len(sys.argv) < 2:
        print(__doc__)
        return 2
    build = os.path.abspath(sys.argv[1])
    jobs = int(sys.argv[2]) if len(sys.argv) > 2 else os.cpu_count() or 1
    with open(os.path.join(build, "compile_commands.json"), encoding="utf-8") as f:
        commands = json.load(f)
    clang = shutil.which("clang++")
    compiler = clang or shutil.which("g++") or "c++"
    folder = os.path.join(build, "check-test-sources")
    os.makedirs(folder, exist_ok=True)
    precompiled = {}  # flags -> the precompiled header, or None

    def pch_for(flags):
        key = "\0".join(flags)
        if key not in precompiled:
            precompiled[key] = None
            if clang:
                out = os.path.join(folder, "gtest%d.pch" % len(precompiled))
                r = subprocess.run([clang, "-x", "c++-header", "-w"] + flags + [GTEST, "-o", out],
                                   stdout=subprocess.PIPE, stderr=subprocess.STDOUT, text=True)
                if r.returncode == 0:
                    precompiled[key] = out
                else:
                    print("check-test-sources: GoogleTest's header not precompiled:\n" + r.stdout)
        return precompiled[key]

    checks = []
    for entry in commands:
        if "/Unity/unity_" not in entry["file"]:
            continue
        args = shlex.split(entry["command"]) if "command" in entry else list(entry["arguments"])
        flags = include_and_define_flags(args[1:])
        pch = pch_for(flags)
        first = ["-include-pch", pch] if pch else []
        for source in unity_sources(entry["file"])[1:]:
            checks.append((source, [compiler, "-w", "-fsyntax-only"] + first + flags + [source], entry["directory"]))
    if not commands or not any("/Unity/unity_" in e["file"] for e in commands):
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
    print("check-test-sources: %d test sources parsed alone (%s), %d fail" %
          (len(checks), os.path.basename(compiler), failed))
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
