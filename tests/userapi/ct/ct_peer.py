#!/usr/bin/env python3
"""pydicom as the independent peer of the user-level CT tests.

make SRC DST RAW: reads the CT file SRC with pydicom and makes of it a multi-frame CT
of its own: nine 6 x 5 unsigned 16-bit frames whose value at (row r, column c) of
frame f is (f * 211 + r * 13 + c * 7) % 4096, the shared Plane Orientation removed and
one per frame (frames 0-5 axial, rows (1,0,0) columns (0,1,0), at z 0, 1, 2, 3, 5, 7;
frames 6-8 coronal, rows (1,0,0) columns (0,0,-1), at y 10, 12, 14), with the Number of
Frames to match (VR IS). Saves DST in explicit VR little endian, encoded by pydicom, and the
frames as pydicom's pixel_array gives them to RAW (little endian, frame after frame).

check PATH ...: reads each PATH with pydicom and prints, after a line "file=PATH",
"frames=N", "size=ROWSxCOLUMNS", "sop_instance=UID", one line "shared=KEYWORD" per
macro of the shared functional groups item (sorted), one line
"frame=I position=X\\Y\\Z macros=K1,K2" per per-frame item (its macros sorted), and
"kvp=..." per frame where it has CT X-Ray Details.
"""
import sys

import numpy
import pydicom
from pydicom.dataset import Dataset
from pydicom.sequence import Sequence
from pydicom.uid import ExplicitVRLittleEndian

AXIAL = [1, 0, 0, 0, 1, 0]
CORONAL = [1, 0, 0, 0, 0, -1]


def frames_of(n, rows, columns):
    f, r, c = numpy.meshgrid(numpy.arange(n), numpy.arange(rows), numpy.arange(columns), indexing="ij")
    return ((f * 211 + r * 13 + c * 7) % 4096).astype(numpy.uint16)


def make(src, dst, raw):
    ds = pydicom.dcmread(src)
    positions = [(-1.0, -2.0, z) for z in (0, 1, 2, 3, 5, 7)] + [(-1.0, y, 0.0) for y in (10, 12, 14)]
    orientations = [AXIAL] * 6 + [CORONAL] * 3
    pixels = frames_of(len(positions), 5, 6)
    ds.Rows, ds.Columns = 5, 6
    # Number of Frames as DICOM has it (IS): DCMTK's dcmcjpeg compresses one frame of
    # a file whose Number of Frames is US.
    if "NumberOfFrames" in ds:
        del ds.NumberOfFrames
    ds.add_new(0x00280008, "IS", str(len(positions)))
    ds.PixelData = pixels.tobytes()
    shared = ds.SharedFunctionalGroupsSequence[0]
    if "PlaneOrientationSequence" in shared:
        del shared.PlaneOrientationSequence
    items = []
    for position, orientation in zip(positions, orientations):
        item = Dataset()
        place = Dataset()
        place.ImagePositionPatient = [float(v) for v in position]
        item.PlanePositionSequence = Sequence([place])
        turn = Dataset()
        turn.ImageOrientationPatient = [float(v) for v in orientation]
        item.PlaneOrientationSequence = Sequence([turn])
        items.append(item)
    ds.PerFrameFunctionalGroupsSequence = Sequence(items)
    ds.file_meta.TransferSyntaxUID = ExplicitVRLittleEndian
    ds.is_implicit_VR = False
    ds.is_little_endian = True
    ds.save_as(dst, write_like_original=False)
    check = pydicom.dcmread(dst)
    with open(raw, "wb") as out:
        out.write(check.pixel_array.astype("<u2").tobytes())
    print("made=" + dst)


def keywords(item):
    return sorted(e.keyword for e in item if e.VR == "SQ")


def check(paths):
    for path in paths:
        print("file=" + path)
        try:
            ds = pydicom.dcmread(path)
            print("frames=%d" % int(ds.NumberOfFrames))
            print("size=%dx%d" % (ds.Rows, ds.Columns))
            print("sop_instance=" + str(ds.SOPInstanceUID))
            for keyword in keywords(ds.SharedFunctionalGroupsSequence[0]):
                print("shared=" + keyword)
            for i, item in enumerate(ds.PerFrameFunctionalGroupsSequence):
                position = item.PlanePositionSequence[0].ImagePositionPatient
                print("frame=%d position=%s macros=%s" % (
                    i, "\\".join("%g" % float(v) for v in position), ",".join(keywords(item))))
                if "CTXRayDetailsSequence" in item:
                    print("kvp=%g" % float(item.CTXRayDetailsSequence[0].KVP))
        except Exception as error:  # the reason, for the test's message
            print("error=%s" % error)


def main():
    if sys.argv[1] == "make":
        make(sys.argv[2], sys.argv[3], sys.argv[4])
    elif sys.argv[1] == "check":
        check(sys.argv[2:])
    else:
        sys.exit("unknown command")


if __name__ == "__main__":
    main()
