#!/usr/bin/python3
"""The compile CPU time of single units, for the test command's compile-time check.

As the compiler cache's prefix command (CCACHE_PREFIX, which takes one executable), it runs
the compile it is given and appends the CPU time (user + system) of that compile alone and
its output file to the file that ZORVA_COMPILE_CPU_LOG names; it exits as the compiler did.
Since every unit is timed on its own, units of different groups compiled by one build at
the same time share whatever else the machine is doing.

    compile-cpu.py --ratio LOG REFERENCE MODULE LIMIT
prints the total CPU time of the logged outputs whose path contains MODULE, that of those
whose path contains REFERENCE (each one text, or several separated by "|"), and their
ratio, and exits 1 when the ratio is above LIMIT or either group is missing from the log.
"""
import os
import subprocess
import sys


def run_compile(argv):
    log = os.environ.get("ZORVA_COMPILE_CPU_LOG")
    proc = subprocess.Popen(argv)
    _, status, usage = os.wait4(proc.pid, 0)
    code = os.waitstatus_to_exitcode(status)
    if log:
        output = argv[argv.index("-o") + 1] if "-o" in argv[:-1] else "?"
        line = "%.3f\t%s\n" % (usage.ru_utime + usage.ru_stime, os.path.abspath(output))
        fd = os.open(log, os.O_WRONLY | os.O_APPEND | os.O_CREAT, 0o644)
        try:
            os.write(fd, line.encode())  # one short write: whole lines even with parallel jobs
        finally:
            os.close(fd)
    return code if code >= 0 else 128 - code


def check_ratio(log, reference, module, limit):
    entries = {}  # a unit compiled again (the build regenerated itself) counts once
    with open(log) as f:
        for line in f:
            if "\t" in line:
                cpu, path = line.rstrip("\n").split("\t", 1)
                entries[path] = float(cpu)

    def total(pattern):
        picked = [cpu for path, cpu in entries.items() if any(p in path for p in pattern.split("|"))]
        return sum(picked), len(picked)

    ref, ref_units = total(reference)
    cpu, units = total(module)
    if not ref_units or not units:
        print("== the compile times of the module (%d units) or the reference (%d units) are missing"
              % (units, ref_units))
        return 1
    ratio = cpu / max(ref, 0.1)
    print("== Python module compile CPU time: %.1f s (%d units); the toolkit's reference units: %.1f s "
          "(%d units); ratio %.2f (limit %s)" % (cpu, units, ref, ref_units, ratio, limit))
    if ratio > float(limit):
        print("== the Python module's compile time is above its limit against the toolkit's own units")
        return 1
    return 0


def main():
    if len(sys.argv) == 6 and sys.argv[1] == "--ratio":
        return check_ratio(*sys.argv[2:])
    if len(sys.argv) < 2 or sys.argv[1].startswith("--"):
        print("usage: compile-cpu.py COMPILER ARGS... | --ratio LOG REFERENCE MODULE LIMIT", file=sys.stderr)
        return 2
    return run_compile(sys.argv[1:])


if __name__ == "__main__":
    sys.exit(main())
