#!/usr/bin/python3
"""pydicom as the peer of the CT module tests: module_peer.py's jobs, with OB and OW
elements given as lists of numbers (bytes for OB, little-endian 16-bit words for OW).

usage: ct_peer.py JOBS.json
"""
import os
import struct
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "..", "modules"))
import module_peer  # noqa: E402

from pydicom.dataset import Dataset  # noqa: E402
from pydicom.sequence import Sequence  # noqa: E402


def build(elements):
    ds = Dataset()
    for tag, vr, values in elements:
        if vr == "SQ":
            ds.add_new(int(tag, 16), "SQ", Sequence([build(item) for item in values]))
        elif vr == "OB":
            ds.add_new(int(tag, 16), vr, bytes(int(v) for v in values))
        elif vr == "OW":
            ds.add_new(int(tag, 16), vr, struct.pack("<%dH" % len(values), *(int(v) for v in values)))
        elif len(values) == 0:
            ds.add_new(int(tag, 16), vr, None)
        elif len(values) == 1:
            ds.add_new(int(tag, 16), vr, values[0])
        else:
            ds.add_new(int(tag, 16), vr, values)
    return ds


module_peer.build = build

if __name__ == "__main__":
    sys.exit(module_peer.main())
