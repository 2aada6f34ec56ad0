#!/usr/bin/python3
"""pydicom as the peer of the AIT image module tests: module_peer.py's jobs, with OW
elements given as lists of numbers (little-endian 16-bit words), and the job
{"op": "pixels", "path": P}, which prints "shape=R,C", "dtype=<name>" and
"pixels=v1,v2,..." from pydicom's pixel_array.

usage: ait_peer.py JOBS.json
"""
import json
import os
import struct
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "modules"))
import module_peer  # noqa: E402

import pydicom  # noqa: E402
from pydicom.dataset import Dataset  # noqa: E402
from pydicom.sequence import Sequence  # noqa: E402


def build(elements):
    ds = Dataset()
    for tag, vr, values in elements:
        if vr == "SQ":
            ds.add_new(int(tag, 16), "SQ", Sequence([build(item) for item in values]))
        elif vr == "OW":
            ds.add_new(int(tag, 16), vr, struct.pack("<%dH" % len(values), *(int(v) for v in values)))
        elif len(values) == 0:
            ds.add_new(int(tag, 16), vr, None)
        elif len(values) == 1:
            ds.add_new(int(tag, 16), vr, values[0])
        else:
            ds.add_new(int(tag, 16), vr, values)
    return ds


def pixels(job):
    ds = pydicom.dcmread(job["path"])
    array = ds.pixel_array
    return ["shape=%s" % ",".join(str(n) for n in array.shape),
            "dtype=%s" % array.dtype.name,
            "pixels=%s" % ",".join(str(int(v)) for v in array.flatten())]


def main():
    with open(sys.argv[1]) as f:
        jobs = json.load(f)
    status = 0
    for i, job in enumerate(jobs):
        print("job=%d" % i)
        try:
            if job["op"] == "pixels":
                lines = pixels(job)
            elif job["op"] == "read":
                lines = module_peer.read(job)
            else:
                lines = module_peer.write(job)
            for line in lines:
                print(line)
        except Exception as e:  # reported for this job only
            print("error=%s: %s" % (type(e).__name__, " | ".join(str(e).splitlines())))
            status = 1
        sys.stdout.flush()
    return status


module_peer.build = build

if __name__ == "__main__":
    sys.exit(main())
