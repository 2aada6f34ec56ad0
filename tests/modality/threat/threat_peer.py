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
import os
import sys

import numpy as np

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


def binary(vr, values):
    if vr in ("OB", "OW", "UN"):
        return ob_value(values[0]) if values else b""
    return None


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


def write(job):
    return module_peer.write(job, binary)


def packbits(job):
    return ["packbits=%s" % mask_bytes(job["w"], job["h"], job["d"]).hex()]


if __name__ == "__main__":
    module_peer.value_text = value_text
    sys.exit(module_peer.main({"read": read, "write": write, "packbits": packbits}))
