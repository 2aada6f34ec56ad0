#!/usr/bin/python3
"""pydicom as the peer of the AIT image module tests: module_peer.py's jobs, with OW
elements given as lists of numbers (little-endian 16-bit words), and the job
{"op": "pixels", "path": P}, which prints "shape=R,C", "dtype=<name>" and
"pixels=v1,v2,..." from pydicom's pixel_array.

usage: ait_peer.py JOBS.json
"""
import os
import struct
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "modules"))
import module_peer  # noqa: E402

import pydicom  # noqa: E402


def binary(vr, values):
    return struct.pack("<%dH" % len(values), *(int(v) for v in values)) if vr == "OW" else None


def write(job):
    return module_peer.write(job, binary)


def pixels(job):
    ds = pydicom.dcmread(job["path"])
    array = ds.pixel_array
    return ["shape=%s" % ",".join(str(n) for n in array.shape),
            "dtype=%s" % array.dtype.name,
            "pixels=%s" % ",".join(str(int(v)) for v in array.flatten())]


if __name__ == "__main__":
    sys.exit(module_peer.main({"write": write, "pixels": pixels}))
