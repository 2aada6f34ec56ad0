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
import json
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
    meta = module_peer.FileMetaDataset()
    meta.MediaStorageSOPClassUID = job["sop_class"]
    meta.MediaStorageSOPInstanceUID = job["sop_instance"]
    meta.TransferSyntaxUID = module_peer.ExplicitVRLittleEndian
    meta.add_new(0x00020004, "CS", "V03")
    ds.file_meta = meta
    ds.preamble = b"\0" * 128
    ds.is_implicit_VR = False
    ds.is_little_endian = True
    ds.save_as(job["path"], write_like_original=False)
    return ["wrote %s" % job["path"]]


def main():
    with open(sys.argv[1]) as f:
        jobs = json.load(f)
    status = 0
    for i, job in enumerate(jobs):
        print("job=%d" % i)
        try:
            op = job["op"]
            lines = pixels(job) if op == "pixels" else write(job) if op == "write" else module_peer.read(job)
            for line in lines:
                print(line)
        except Exception as e:  # reported for this job only
            print("error=%s: %s" % (type(e).__name__, " | ".join(str(e).splitlines())))
            status = 1
        sys.stdout.flush()
    return status


if __name__ == "__main__":
    sys.exit(main())
