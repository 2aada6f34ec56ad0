#!/usr/bin/env python3
"""pydicom as the independent peer of the retriever tests.

remake SRC DST UID NUMBER: reads the DICOS file SRC with pydicom, gives it the SOP
Instance UID UID (also in the file meta group) and the Instance Number NUMBER, and
saves it as DST in implicit VR little endian, encoded by pydicom. Prints
"sop_instance=UID" and "instance_number=NUMBER" as pydicom reads them back from DST.
"""
import sys

import pydicom
from pydicom.uid import ImplicitVRLittleEndian


def remake(src, dst, uid, number):
    ds = pydicom.dcmread(src)
    ds.SOPInstanceUID = uid
    ds.file_meta.MediaStorageSOPInstanceUID = uid
    ds.InstanceNumber = int(number)
    ds.file_meta.TransferSyntaxUID = ImplicitVRLittleEndian
    ds.is_little_endian = True
    ds.is_implicit_VR = True
    ds.save_as(dst, write_like_original=False)
    back = pydicom.dcmread(dst)
    print("sop_instance=%s" % back.SOPInstanceUID)
    print("instance_number=%s" % back.InstanceNumber)


def main(argv):
    if len(argv) == 5 and argv[0] == "remake":
        remake(*argv[1:])
        return 0
    print(__doc__, file=sys.stderr)
    return 2


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
