#!/usr/bin/python3
"""pydicom as the peer of the DX image tests: the jobs of tests/modules/module_peer.py
plus two for pixel data.

  {"op": "pixels", "path": P}
      The lines of a "read" job, then "pixels=<rows>x<cols> <dtype> v1,v2,..." with
      the values of pixel_array in row order.
  {"op": "write", ..., "pixels": {"bits": 8 or 16, "values": [...]}}
      A "write" job whose data set also gets Pixel Data made of the values as
      unsigned 8- or 16-bit little-endian numbers (OB for 8 bits, OW for 16).
"""
import os
import sys

import numpy

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "modules"))
import module_peer  # noqa: E402


def pixels(job):
    out = module_peer.read(job)
    out = [line for line in out if not line.startswith("7FE00010 ")]
    ds = module_peer.pydicom.dcmread(job["path"])
    array = ds.pixel_array
    out.append("pixels=%dx%d %s %s" % (array.shape[0], array.shape[1], array.dtype,
                                        ",".join(str(int(v)) for v in array.flatten())))
    return out


def write(job):
    spec = job.get("pixels")
    if not spec:
        return module_peer.write(job)
    ds = module_peer.build(job["elements"])
    dtype = numpy.uint8 if spec["bits"] == 8 else numpy.dtype("<u2")
    data = numpy.array(spec["values"], dtype=dtype).tobytes()
    if len(data) % 2:
        data += b"\0"
    ds.add_new(0x7FE00010, "OB" if spec["bits"] == 8 else "OW", data)
    return module_peer.save(ds, dict(job, implicit=False))


if __name__ == "__main__":
    sys.exit(module_peer.main({"write": write, "pixels": pixels}))
