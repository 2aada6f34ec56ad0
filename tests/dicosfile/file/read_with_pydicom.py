"""Reads a DICOS file with pydicom (an independent reader) for the file tests.

usage: read_with_pydicom.py IN.dcs OUT.raw

Writes the decoded pixels as little-endian uint16, frame after frame, to OUT.raw
and prints the meta group's transfer syntax, SOP class and SOP instance UIDs and
the data set's SOP instance UID, one "name=value" per line.
"""
import sys

import numpy as np
import pydicom


def main():
    ds = pydicom.dcmread(sys.argv[1])
    pixels = np.ascontiguousarray(ds.pixel_array, dtype="<u2")
    with open(sys.argv[2], "wb") as out:
        out.write(pixels.tobytes())
    meta = ds.file_meta
    print("transfer_syntax=%s" % meta.TransferSyntaxUID)
    print("meta_sop_class=%s" % meta.MediaStorageSOPClassUID)
    print("meta_sop_instance=%s" % meta.MediaStorageSOPInstanceUID)
    print("sop_instance=%s" % ds.SOPInstanceUID)
    print("shape=%s" % "x".join(str(n) for n in pixels.shape))


if __name__ == "__main__":
    main()
