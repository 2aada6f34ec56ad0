#!/usr/bin/env python3
"""pydicom as the independent peer of the user-level AIT3D and AIT2D tests.

make3d SRC DST [threetype]: reads the AIT3D file SRC and makes of it an AIT3D of its own: four
6 x 5 unsigned 16-bit frames whose value at (row r, column c) of frame f is
f * 100 + r * 6 + c, the shared Pixel Measurement (spacing 0.5\\0.25, thickness 2) and
frame type kept, the shared Plane Orientation removed and one per frame (rows
(1,0,0), columns (0,1,0)) with a PRCS to RCS Orientation of 0\\1\\0\\-1\\0\\0, positions
(0, 0, 10 + 3 f), and a shared Pixel Intensity Relationship LUT (four entries 0, 10,
20, 30, TO_LINEAR). Saves DST in explicit VR little endian. With "threetype" the Image
Type holds three values only.

make2d SRC DST [full|width0]: reads the AIT2D file SRC and makes of it a PALETTE COLOR AIT2D: palettes
of 256 entries (red i, green 255 - i, blue i / 2, 8 bits, one entry a 16-bit word), a window 40/100 and a VOI
LUT of four entries, a histogram of two bins, "FOR PRESENTATION", and a Frame of
Reference with its UID only (an empty Position Reference Indicator). With "full" the palettes hold 65536 entries
(descriptor count 0); with "width0" the window width is 0.

check PATH: prints the values the tests compare, one "key=value" a line.
"""
import sys

import numpy
import pydicom
from pydicom.dataset import Dataset
from pydicom.sequence import Sequence
from pydicom.uid import ExplicitVRLittleEndian

PRCS = 0x4010107E


def save(ds, dst):
    ds.file_meta.TransferSyntaxUID = ExplicitVRLittleEndian
    ds.is_little_endian = True
    ds.is_implicit_VR = False
    ds.save_as(dst, write_like_original=False)


def make3d(src, dst, variant=""):
    ds = pydicom.dcmread(src)
    if variant == "threetype":
        ds.ImageType = ["ORIGINAL", "", "VOLUME"]
    n, rows, columns = 4, 5, 6
    f, r, c = numpy.meshgrid(numpy.arange(n), numpy.arange(rows), numpy.arange(columns), indexing="ij")
    ds.Rows, ds.Columns = rows, columns
    if "NumberOfFrames" in ds:
        del ds.NumberOfFrames
    ds.add_new(0x00280008, "IS", str(n))
    ds.PixelData = (f * 100 + r * 6 + c).astype(numpy.uint16).tobytes()
    shared = ds.SharedFunctionalGroupsSequence[0]
    if "PlaneOrientationSequence" in shared:
        del shared.PlaneOrientationSequence
    lut = Dataset()
    lut.add_new(0x00283002, "US", [4, 0, 16])
    lut.add_new(0x00283006, "OW", numpy.array([0, 10, 20, 30], dtype=numpy.uint16).tobytes())
    lut.add_new(0x00289474, "CS", "TO_LINEAR")
    shared.add_new(0x00289422, "SQ", Sequence([lut]))
    items = []
    for i in range(n):
        item = Dataset()
        place = Dataset()
        place.ImagePositionPatient = [0.0, 0.0, 10.0 + 3 * i]
        item.PlanePositionSequence = Sequence([place])
        turn = Dataset()
        turn.ImageOrientationPatient = [1.0, 0.0, 0.0, 0.0, 1.0, 0.0]
        item.PlaneOrientationSequence = Sequence([turn])
        item.add_new(PRCS, "DS", [0.0, 1.0, 0.0, -1.0, 0.0, 0.0])
        items.append(item)
    ds.PerFrameFunctionalGroupsSequence = Sequence(items)
    save(ds, dst)


def make2d(src, dst, variant=""):
    ds = pydicom.dcmread(src)
    ds.PhotometricInterpretation = "PALETTE COLOR"
    count = 65536 if variant == "full" else 256
    entries = numpy.arange(count) % 256
    for descriptor, data, values in ((0x00281101, 0x00281201, entries),
                                     (0x00281102, 0x00281202, 255 - entries),
                                     (0x00281103, 0x00281203, entries // 2)):
        ds.add_new(descriptor, "US", [count % 65536, 0, 8])
        # 8-bit entries, one in each 16-bit word.
        ds.add_new(data, "OW", values.astype(numpy.uint16).tobytes())
    ds.add_new(0x00080068, "CS", "FOR PRESENTATION")
    ds.WindowCenter = 40
    ds.WindowWidth = 0 if variant == "width0" else 100
    voi = Dataset()
    voi.add_new(0x00283002, "US", [4, 0, 16])
    voi.add_new(0x00283006, "US", [1, 2, 3, 4])
    ds.VOILUTSequence = Sequence([voi])
    histogram = Dataset()
    histogram.add_new(0x00603002, "US", 2)
    histogram.add_new(0x00603004, "US", 0)
    histogram.add_new(0x00603006, "US", 63)
    histogram.add_new(0x00603008, "US", 32)
    histogram.add_new(0x00603020, "UL", [7, 23])
    ds.add_new(0x00603000, "SQ", Sequence([histogram]))
    ds.PositionReferenceIndicator = ""
    ds.FrameOfReferenceUID = "1.2.826.0.1.3680043.2.1125.45.99"
    save(ds, dst)


def check(path):
    ds = pydicom.dcmread(path)
    print("photometric=%s" % ds.PhotometricInterpretation)
    print("sop_class=%s" % ds.SOPClassUID)
    if (0x2050, 0x0020) in ds:
        print("lut_shape=%s" % ds[0x2050, 0x0020].value)
    if "WindowCenter" in ds:
        print("window=%g/%g" % (float(ds.WindowCenter), float(ds.WindowWidth)))
    if "VOILUTSequence" in ds:
        print("voi_entries=%d" % ds.VOILUTSequence[0].LUTDescriptor[0])
    for color, tag, descriptor in (("red", 0x00281201, 0x00281101), ("green", 0x00281202, 0x00281102),
                                   ("blue", 0x00281203, 0x00281103)):
        if tag in ds:
            # One entry in each 16-bit word; an 8-bit entry is its low byte.
            data = numpy.frombuffer(ds[tag].value, dtype="<u2")
            if ds[descriptor].value[2] == 8:
                data = data & 0xFF
            print("%s=%d:%d" % (color, len(data), data[200] if len(data) > 200 else -1))
    if "PerFrameFunctionalGroupsSequence" in ds:
        for i, item in enumerate(ds.PerFrameFunctionalGroupsSequence):
            p = item.PlanePositionSequence[0].ImagePositionPatient
            print("frame=%d position=%g\\%g\\%g" % (i, float(p[0]), float(p[1]), float(p[2])))
        shared = ds.SharedFunctionalGroupsSequence[0]
        print("shared=%s" % ",".join(sorted(e.keyword or str(e.tag) for e in shared)))
        if (0x0028, 0x9422) in shared:
            lut = shared[0x0028, 0x9422].value[0]
            print("pir_lut=%s" % lut[0x0028, 0x9474].value)


def main():
    command = sys.argv[1]
    if command == "make3d":
        make3d(*sys.argv[2:5])
    elif command == "make2d":
        make2d(*sys.argv[2:5])
    elif command == "check":
        for path in sys.argv[2:]:
            check(path)


if __name__ == "__main__":
    main()
