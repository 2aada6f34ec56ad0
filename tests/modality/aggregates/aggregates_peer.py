#!/usr/bin/env python3
"""pydicom as the independent peer of the aggregate tests.

make SRC DST ...: reads each SRC with pydicom, adds a private block
(0009,0010) "ZORVA PEER" with (0009,1001) LO "kept by nobody", and saves the
data set as DST in implicit VR little endian, encoded by pydicom.

check PATH ...: reads each PATH with pydicom and prints, after a line
"file=PATH", the SOP Class UID, the transfer syntax and one line "tag=GGGGEEEE VR"
per top-level element; then runs dcmdump on it and prints "dcmdump=STATUS" and
the dcmdump line of (0008,0016).

index SRC DST ...: reads each multi-frame SRC with pydicom, gives the data set a
dimension organization of its own at the top level (one Dimension Organization UID,
one Dimension Index Sequence item pointing at In-Stack Position Number in the Frame
Content Sequence) and every per-frame functional group item a Frame Content Sequence
whose item holds the frame's reference and acquisition date-times, duration 2.5 and
Dimension Index Values [frame number] (counted from 1); saves DST in explicit VR
little endian, encoded by pydicom.

indices PATH ...: prints, after a line "file=PATH", "dimensions=N" (the items of the
top-level Dimension Index Sequence), "organization=UID" and one line
"frame=I values=V1\\V2..." per per-frame item (no values: empty).
"""
import subprocess
import sys

import pydicom
from pydicom.dataset import Dataset
from pydicom.sequence import Sequence
from pydicom.tag import Tag
from pydicom.uid import ExplicitVRLittleEndian, ImplicitVRLittleEndian

ORGANIZATION = "1.2.826.0.1.3680043.2.1125.32.61"


def save(ds, dst, syntax):
    """Saves the data set as dst in the little endian syntax given, encoded by pydicom."""
    ds.file_meta.TransferSyntaxUID = syntax
    ds.is_implicit_VR = syntax == ImplicitVRLittleEndian
    ds.is_little_endian = True
    ds.save_as(dst, write_like_original=False)
    print("made=" + dst)


def make(pairs):
    for src, dst in pairs:
        ds = pydicom.dcmread(src)
        block = ds.private_block(0x0009, "ZORVA PEER", create=True)
        block.add_new(0x01, "LO", "kept by nobody")
        save(ds, dst, ImplicitVRLittleEndian)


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


def index(pairs):
    for src, dst in pairs:
        ds = pydicom.dcmread(src)
        organization = Dataset()
        organization.DimensionOrganizationUID = ORGANIZATION
        ds.DimensionOrganizationSequence = Sequence([organization])
        dimension = Dataset()
        dimension.DimensionIndexPointer = Tag(0x0020, 0x9057)
        dimension.FunctionalGroupPointer = Tag(0x0020, 0x9111)
        dimension.DimensionOrganizationUID = ORGANIZATION
        dimension.DimensionDescriptionLabel = "Stack position"
        ds.DimensionIndexSequence = Sequence([dimension])
        for number, frame in enumerate(ds.PerFrameFunctionalGroupsSequence, start=1):
            content = Dataset()
            content.FrameReferenceDateTime = "20261214071500"
            content.FrameAcquisitionDateTime = "202612140715%02d" % number
            content.FrameAcquisitionDuration = 2.5
            content.DimensionIndexValues = [number]
            frame.FrameContentSequence = Sequence([content])
        save(ds, dst, ExplicitVRLittleEndian)


def indices(paths):
    for path in paths:
        print("file=" + path)
        ds = pydicom.dcmread(path)
        print("dimensions=%d" % len(ds.get("DimensionIndexSequence", [])))
        for item in ds.get("DimensionOrganizationSequence", []):
            print("organization=" + str(item.DimensionOrganizationUID))
        for number, frame in enumerate(ds.PerFrameFunctionalGroupsSequence, start=1):
            values = []
            for content in frame.get("FrameContentSequence", []):
                element = content.get("DimensionIndexValues")
                if element is not None:
                    values = list(element) if isinstance(element, (list, pydicom.multival.MultiValue)) else [element]
            print("frame=%d values=%s" % (number, "\\".join(str(v) for v in values)))


def main():
    args = sys.argv[2:]
    if sys.argv[1] == "make":
        make(list(zip(args[0::2], args[1::2])))
    elif sys.argv[1] == "index":
        index(list(zip(args[0::2], args[1::2])))
    elif sys.argv[1] == "indices":
        indices(args)
    else:
        check(args)


if __name__ == "__main__":
    main()
