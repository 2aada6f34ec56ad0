#!/usr/bin/env python3
"""The pydicom side of bench_listing: the grouping of the listing's peer test
(tests/listing/listing_peer.py: the candidate files of a tree, each read with
dcmread(stop_before_pixels=True) and grouped by OOI ID, Scan, Series, SOP Class and
SOP Instance UID) over one folder tree, timed in the process.

    listing_pydicom.py ROOT

Prints one line "files=N grouped=G failed=F seconds=S rchar=R start_kb=A peak_kb=P":
the candidates, the files grouped and failed, the time of the walk and the grouping,
the bytes the process read during them (rchar of /proc/self/io), its resident size
before them and its peak resident size.
"""
import os
import resource
import sys
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "tests", "listing"))
from listing_peer import candidates, group_files  # noqa: E402


def proc_value(path, key):
    with open(path) as f:
        for line in f:
            if line.startswith(key):
                return int(line.split()[1])
    return 0


def main():
    root = sys.argv[1]
    start_kb = proc_value("/proc/self/status", "VmRSS:")
    rchar0 = proc_value("/proc/self/io", "rchar:")
    t0 = time.perf_counter()
    paths = candidates(root, set())
    grouped, failed = group_files(paths)
    seconds = time.perf_counter() - t0
    rchar = proc_value("/proc/self/io", "rchar:") - rchar0
    peak_kb = resource.getrusage(resource.RUSAGE_SELF).ru_maxrss
    print("files=%d grouped=%d failed=%d seconds=%.6f rchar=%d start_kb=%d peak_kb=%d"
          % (len(paths), len(grouped), len(failed), seconds, rchar, start_kb, peak_kb))


if __name__ == "__main__":
    main()
