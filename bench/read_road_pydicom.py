#!/usr/bin/python3
"""Times pydicom reading one file: pydicom.dcmread + pixel_array.

Usage: read_road_pydicom.py FILE [REPEATS]

Prints one line "ok SECONDS PEAK_EXTRA_KB" (SECONDS: the fastest of REPEATS
reads; PEAK_EXTRA_KB: peak resident memory of this process above what it held
before the first read, from getrusage) or "n/a REASON" when pydicom cannot
decode the file here (e.g. JPEG lossless without gdcm or pylibjpeg).
Run by bench/read_road_dcmtk.cpp in a subprocess; run it with /usr/bin/python3.
"""
import gc
import resource
import sys
import time


def status_kb(key):
    with open("/proc/self/status") as f:
        for line in f:
            if line.startswith(key):
                return int(line.split()[1])
    return 0


def main():
    path = sys.argv[1]
    repeats = int(sys.argv[2]) if len(sys.argv) > 2 else 1
    import numpy  # noqa: F401  (imported before the baseline is taken)
    import pydicom
    try:
        import gdcm  # noqa: F401  (pydicom's JPEG lossless handler, when installed)
    except ImportError:
        pass
    base_kb = status_kb("VmRSS:")
    best = None
    for _ in range(repeats):
        start = time.perf_counter()
        try:
            ds = pydicom.dcmread(path)
            pixels = ds.pixel_array
        except Exception as e:  # a handler missing here is not a failure of the benchmark
            print("n/a", type(e).__name__, str(e).splitlines()[0][:120] if str(e) else "")
            return 0
        elapsed = time.perf_counter() - start
        if pixels.size == 0:
            print("n/a empty pixel array")
            return 0
        del pixels, ds
        gc.collect()
        best = elapsed if best is None else min(best, elapsed)
    peak_kb = resource.getrusage(resource.RUSAGE_SELF).ru_maxrss
    print("ok %.6f %d" % (best, max(0, peak_kb - base_kb)))
    return 0


if __name__ == "__main__":
    sys.exit(main())
