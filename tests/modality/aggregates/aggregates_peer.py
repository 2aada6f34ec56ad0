#!/usr/bin/env python3
"""pydicom as the independent peer of the aggregate tests.

make SRC DST ...: reads each SRC with pydicom, adds a private block
(0009,0010) "ZORVA PEER" with (0009,1001) LO "kept by nobody", and saves the
data set as DST in implicit VR little endian, encoded by pydicom.

check PATH ...: reads each PATH with pydicom and prints, after a line
"file=PATH", the SOP Class UID, the transfer syntax and one line "tag=GGGGEEEE VR"
per top-level element; then runs dcmdump on it and prints "dcmdump=STATUS" and
the dcmdump line of (0008,0016).
"""
import subprocess
import sys

import pydicom
from pydicom.uid import ImplicitVRLittleEndian


def make(pairs):
    for src, dst in pairs:
        ds = pydicom.dcmread(src)
        block = ds.private_block(0x0009, "ZORVA PEER", create=True)
        block.add_new(0x01, "LO", "kept by nobody")
        ds.file_meta.TransferSyntaxUID = ImplicitVRLittleEndian
        ds.is_implicit_VR = True
        ds.is_little_endian = True
        ds.save_as(dst, write_like_original=False)
        print("made=" + dst)


def check(paths):
    for path in paths:
        print("file=" + path)
        try:
            ds = pydicom.dcmread(path)
            print("sop_class=" + str(ds.SOPClassUID))
            print("transfer_syntax=" + str(ds.file_meta.TransferSyntaxUID))
            for elem in ds:
                print("tag=%08X %s" % (int(elem.tag), elem.VR))
        except Exception as error:  # reported to the test, which fails on it
            print("pydicom_error=" + repr(error))
        run = subprocess.run(["dcmdump", "+L", "-Un", path], stdout=subprocess.PIPE, stderr=subprocess.STDOUT,
                             universal_newlines=True)
        print("dcmdump=%d" % run.returncode)
        for line in run.stdout.splitlines():
            if line.startswith("(0008,0016)"):
                print("dcmdump_sop=" + " ".join(line.split()))
            if line.startswith("E:") or line.startswith("W:"):
                print("dcmdump_msg=" + line)


def main():
    if sys.argv[1] == "make":
        args = sys.argv[2:]
        make(list(zip(args[0::2], args[1::2])))
    else:
        check(sys.argv[2:])


if __name__ == "__main__":
    main()
