"""Reads a DICOS file with pydicom (an independent reader) for the file tests.

usage: read_with_pydicom.py IN.dcs OUT.raw [IN.dcs OUT.raw ...]

For each pair: prints "file=IN.dcs", writes the decoded pixels as little-endian
uint16, frame after frame, to OUT.raw and prints the meta group's transfer
syntax, SOP class and SOP instance UIDs and the data set's SOP instance UID, one
"name=value" per line; or "error=..." when the file cannot be read. Exit code 1
when any file failed.
"""
import sys

import numpy as np
import pydicom


def read(path, raw):
    ds = pydicom.dcmread(path)
    pixels = np.ascontiguousarray(ds.pixel_array, dtype="<u2")
    with open(raw, "wb") as out:
        out.write(pixels.tobytes())
    meta = ds.file_meta
    print("transfer_syntax=%s" % meta.TransferSyntaxUID)
    print("meta_sop_class=%s" % meta.MediaStorageSOPClassUID)
    print("meta_sop_instance=%s" % meta.MediaStorageSOPInstanceUID)
    print("sop_instance=%s" % ds.SOPInstanceUID)
    print("shape=%s" % "x".join(str(n) for n in pixels.shape))


def main():
    args = sys.argv[1:]
    if not args or len(args) % 2:
        sys.exit(__doc__)
    status = 0
    for path, raw in zip(args[0::2], args[1::2]):
        print("file=%s" % path)
        try:
            read(path, raw)
        except Exception as e:  # reported for this file only
            print("error=%s: %s" % (type(e).__name__, " | ".join(str(e).splitlines())))
            status = 1
        sys.stdout.flush()
    return status


if __name__ == "__main__":
    sys.exit(main())
