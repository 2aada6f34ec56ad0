#!/usr/bin/python3
"""pydicom as the peer of the general image tests: the jobs of module_peer.py, with
OB and OW values given as one hexadecimal text (the icon's pixel data).

usage: genimage_peer.py JOBS.json
"""
import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), ".."))

import module_peer  # noqa: E402
from pydicom.dataset import Dataset  # noqa: E402
from pydicom.sequence import Sequence  # noqa: E402


def build(elements):
    ds = Dataset()
    for tag, vr, values in elements:
        if vr == "SQ":
            ds.add_new(int(tag, 16), "SQ", Sequence([build(item) for item in values]))
        elif vr in ("OB", "OW"):
            ds.add_new(int(tag, 16), vr, bytes.fromhex("".join(values)))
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
