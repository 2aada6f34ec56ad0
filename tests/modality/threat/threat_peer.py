#!/usr/bin/python3
"""pydicom and numpy as the independent peer of the threat tests.

usage: threat_peer.py JOBS.json

The jobs of module_peer.py ("read", "write"), with these additions:
  - "read" prints OB, OW and UN values as lower-case hex, and then
    "private=<tags>" listing every private element of the data set;
  - "write" takes an OB value as hex text, or as "mask:W:H:D", which is the
    voxel mask below packed with numpy;
  {"op": "packbits", "w": W, "h": H, "d": D}
      prints "packbits=<hex>": numpy.packbits(mask.ravel(), bitorder="little")
      of the W x H x D mask whose voxel (x, y, z) is set when
      (x*x + 3y + 5z) mod 7 < 3, x running fastest.
"""
import json
import os
import sys

import numpy as np
from pydicom.dataset import Dataset
from pydicom.sequence import Sequence

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "modules"))
import module_peer  # noqa: E402


def mask_bytes(w, h, d):
    z, y, x = np.indices((d, h, w))
    mask = ((x * x + 3 * y + 5 * z) % 7 < 3).astype(np.uint8)
    return np.packbits(mask.ravel(), bitorder="little").tobytes()


def ob_value(text):
    if text.startswith("mask:"):
        w, h, d = (int(v) for v in text[5:].split(":"))
        return mask_bytes(w, h, d)
    return bytes.fromhex(text)


def build(elements):
    ds = Dataset()
    for tag, vr, values in elements:
        if vr == "SQ":
            ds.add_new(int(tag, 16), "SQ", Sequence([build(item) for item in values]))
        elif vr in ("OB", "OW", "UN"):
            ds.add_new(int(tag, 16), vr, ob_value(values[0]) if values else b"")
        elif len(values) == 0:
            ds.add_new(int(tag, 16), vr, None)
        elif len(values) == 1:
            ds.add_new(int(tag, 16), vr, values[0])
        else:
            ds.add_new(int(tag, 16), vr, values)
    return ds


def value_text(value, vr):
    if isinstance(value, (bytes, bytearray)):
        return value.hex()
    if isinstance(value, float) and vr in ("FL", "FD"):
        return repr(value)
    return str(value)


def read(job):
    out = module_peer.read(job)
    import pydicom
    ds = pydicom.dcmread(job["path"])
    private = ["%08X" % int(e.tag) for e in ds.iterall() if e.tag.is_private]
    out.append("private=%s" % ",".join(private))
    return out


def main():
    module_peer.build = build
    module_peer.value_text = value_text
    with open(sys.argv[1]) as f:
        jobs = json.load(f)
    status = 0
    for i, job in enumerate(jobs):
        print("job=%d" % i)
        try:
            if job["op"] == "packbits":
                lines = ["packbits=%s" % mask_bytes(job["w"], job["h"], job["d"]).hex()]
            elif job["op"] == "read":
                lines = read(job)
            else:
                lines = module_peer.write(job)
            for line in lines:
                print(line)
        except Exception as e:  # reported for this job only
            print("error=%s: %s" % (type(e).__name__, " | ".join(str(e).splitlines())))
            status = 1
        sys.stdout.flush()
    return status


if __name__ == "__main__":
    sys.exit(main())
