#!/usr/bin/env python3
"""pydicom as the independent peer of the user-level QR tests.

make SRC DST: reads the QR file SRC and makes of it a QR of its own: Instance Number 12,
Content Date 20250301 and Content Time 120000.5, Inspection Selection Criteria RANDOM, and
a QR Measurements Sequence of three measurements built here, item by item:
  RDX   key XTFIVUDBNACUBN-UHFFFAOYSA-N, ratio 7.25, threshold 0.1, polygon (0,0,0) (1.5,0,0) (1.5,2,0) (0,2,-1)
  TNT   key SPSSULHKWOKEEL-UHFFFAOYSA-N, ratio 0.5,  threshold 2.0, polygon (-3,4.25,10) (8,8,8)
  water key XLYOFNOQVPJJNP-UHFFFAOYSA-N, ratio 30,   threshold 29.999, polygon (1,2,3) (4,5,6) (7,8,9)
Saves DST in explicit VR little endian.

check PATH: prints the values the tests compare, one "key=value" a line; the floats as
repr of their stored values.
"""
import sys

import pydicom
from pydicom.dataset import Dataset
from pydicom.sequence import Sequence
from pydicom.uid import ExplicitVRLittleEndian

RATIO = 0x00220155

MATERIALS = [
    ("XTFIVUDBNACUBN-UHFFFAOYSA-N", "InChI=1S/C3H6N6O6/c10-7(11)4-1-5(8(12)13)3-6(2-4)9(14)15/h1-3H2",
     7.25, 0.1, [0, 0, 0, 1.5, 0, 0, 1.5, 2, 0, 0, 2, -1]),
    ("SPSSULHKWOKEEL-UHFFFAOYSA-N", "InChI=1S/C7H5N3O6/c1-4-6(9(13)14)2-5(8(11)12)3-7(4)10(15)16/h2-3H,1H3",
     0.5, 2.0, [-3, 4.25, 10, 8, 8, 8]),
    ("XLYOFNOQVPJJNP-UHFFFAOYSA-N", "InChI=1S/H2O/h1H2", 30.0, 29.999, [1, 2, 3, 4, 5, 6, 7, 8, 9]),
]


def material(key, inchi):
    code = Dataset()
    code.add_new(0x00080101, "LO", key)             # Extended Code Value
    code.add_new(0x00080102, "SH", "IUPC")          # Coding Scheme Designator
    code.add_new(0x00080105, "CS", "DCMR")          # Mapping Resource
    code.add_new(0x00080106, "DT", "0000")          # Context Group Version
    code.add_new(0x00080108, "LT", inchi)           # Extended Code Meaning
    code.add_new(0x0008010F, "CS", "DCS1")          # Context Identifier
    return code


def make(src, dst):
    ds = pydicom.dcmread(src)
    ds.InstanceNumber = 12
    ds.ContentDate = "20250301"
    ds.ContentTime = "120000.5"
    ds.add_new(0x4010107C, "CS", "RANDOM")
    items = []
    for key, inchi, ratio, threshold, polygon in MATERIALS:
        item = Dataset()
        item.add_new(RATIO, "FL", ratio)
        item.add_new(0x4010101D, "FL", [float(v) for v in polygon])
        item.add_new(0x40101072, "SQ", Sequence([material(key, inchi)]))
        item.add_new(0x40101073, "FD", threshold)
        items.append(item)
    ds.add_new(0x40101071, "SQ", Sequence(items))
    ds.file_meta.TransferSyntaxUID = ExplicitVRLittleEndian
    ds.is_little_endian = True
    ds.is_implicit_VR = False
    ds.save_as(dst, write_like_original=False)


def check(path):
    ds = pydicom.dcmread(path)
    print("sop_class=%s" % ds.SOPClassUID)
    print("media_sop_class=%s" % ds.file_meta.MediaStorageSOPClassUID)
    print("modality=%s" % ds.Modality)
    print("instance=%s" % ds.InstanceNumber)
    print("content=%s %s" % (ds.ContentDate, ds.ContentTime))
    print("criteria=%s" % ds[0x4010107C].value)
    items = ds[0x40101071].value
    print("measurements=%d" % len(items))
    for i, item in enumerate(items):
        code = item[0x40101072].value[0]
        print("m%d key=%s" % (i, code[0x00080101].value))
        print("m%d compound=%s" % (i, code[0x00080108].value))
        print("m%d scheme=%s context=%s" % (i, code[0x00080102].value, code[0x0008010F].value))
        print("m%d ratio=%r" % (i, float(item[RATIO].value)))
        print("m%d threshold=%r" % (i, float(item[0x40101073].value)))
        print("m%d polygon=%s" % (i, " ".join("%r" % float(v) for v in item[0x4010101D].value)))


def main():
    command = sys.argv[1]
    if command == "make":
        make(sys.argv[2], sys.argv[3])
    elif command == "check":
        check(sys.argv[2])
    else:
        sys.exit("unknown command " + command)


if __name__ == "__main__":
    main()
