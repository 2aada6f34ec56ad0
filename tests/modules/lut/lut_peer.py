"""The independent side of the lookup-table peer test (pydicom).

usage: lut_peer.py OUTDIR FILE.dcs [FILE.dcs ...]

1. For each FILE (written by the toolkit) prints "file=FILE", then one line per
   lookup table or window found, in this order:
     "voi[i] desc=VR n,first,bits expl=TEXT data=VR <summary>"  (VOI LUT Sequence items)
     "window center=C1\\C2 width=W1\\W2 expl=E1\\E2 function=F"  (top-level windows)
     "palette red|green|blue desc=VR n,first,bits data=VR <summary>"
     "frame center=... width=... expl=... function=..."          (Frame VOI LUT Sequence item)
   <summary> is "n=COUNT first=V0 last=VN sum=SUM wsum=WSUM" over the 16-bit values
   (OW data as little-endian words; SS values as their 16-bit patterns), WSUM being
   sum(i * v) modulo 2^32. A missing text is "-". Or "error=..." when the file fails.
2. Writes lookup tables of its own into OUTDIR and prints "written=PATH" for each
   (the values follow the formulas of the C++ side).
Exit code 1 when any file failed.
"""
import os
import sys

import numpy as np
import pydicom

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), ".."))

from peer_listing import read_each, vr_text  # noqa: E402
from pydicom.dataset import Dataset, FileDataset, FileMetaDataset
from pydicom.sequence import Sequence
from pydicom.uid import ExplicitVRLittleEndian, ImplicitVRLittleEndian


def words(element):
    """The values of LUT data as unsigned 16-bit numbers."""
    value = element.value
    if isinstance(value, bytes):
        return np.frombuffer(value, dtype="<u2").astype(np.int64)
    if not isinstance(value, (list, tuple)) and type(value).__name__ != "MultiValue":
        value = [value]
    return np.array([int(v) & 0xFFFF for v in value], dtype=np.int64)


def summary(element):
    v = words(element)
    n = len(v)
    if n == 0:
        return "n=0"
    wsum = int((np.arange(n, dtype=np.int64) * v).sum()) % (1 << 32)
    return "n=%d first=%d last=%d sum=%d wsum=%d" % (n, v[0], v[-1], int(v.sum()), wsum)


def numbers(element):
    value = element.value
    if not isinstance(value, (list, tuple)) and type(value).__name__ != "MultiValue":
        value = [value]
    return ",".join(str(int(v)) for v in value)


def texts(ds, tag, number=False):
    if tag not in ds:
        return "-"
    value = ds[tag].value
    if value is None or value == "":
        return "-"
    if not isinstance(value, (list, tuple)) and type(value).__name__ != "MultiValue":
        value = [value]
    return "\\".join(("%g" % float(v)) if number else str(v) for v in value)


def window_line(kind, ds):
    return "%s center=%s width=%s expl=%s function=%s" % (
        kind, texts(ds, 0x00281050, True), texts(ds, 0x00281051, True), texts(ds, 0x00281055), texts(ds, 0x00281056))


def show(ds):
    if 0x00283010 in ds:
        for i, item in enumerate(ds[0x00283010].value):
            d = item[0x00283002]
            print("voi[%d] desc=%s %s expl=%s data=%s %s" % (
                i, vr_text(d), numbers(d), texts(item, 0x00283003), vr_text(item[0x00283006]), summary(item[0x00283006])))
    if 0x00281050 in ds or 0x00281051 in ds:
        print(window_line("window", ds))
    for name, element in (("red", 0x1101), ("green", 0x1102), ("blue", 0x1103)):
        if (0x0028, element) in ds:
            d = ds[0x0028, element]
            data = ds[0x0028, element + 0x100]
            print("palette %s desc=%s %s data=%s %s" % (name, vr_text(d), numbers(d), vr_text(data), summary(data)))
    if 0x00289132 in ds:
        for item in ds[0x00289132].value:
            print(window_line("frame", item))


def table(n, k):
    """The values (i * 37 + k) mod 2^16 of a table of n entries."""
    return [(i * 37 + k) & 0xFFFF for i in range(n)]


def ow(values):
    return np.array(values, dtype="<u2").tobytes()


def signed(values):
    return [v - 65536 if v >= 32768 else v for v in values]


def new_file(path, syntax):
    meta = FileMetaDataset()
    meta.MediaStorageSOPClassUID = "1.2.840.10008.5.1.4.1.1.501.2.1"
    meta.MediaStorageSOPInstanceUID = "1.2.826.0.1.3680043.2.1125.78.1"
    meta.TransferSyntaxUID = syntax
    ds = FileDataset(path, {}, file_meta=meta, preamble=b"\0" * 128)
    ds.is_little_endian = True
    ds.is_implicit_VR = syntax == ImplicitVRLittleEndian
    ds.SOPClassUID = meta.MediaStorageSOPClassUID
    ds.SOPInstanceUID = meta.MediaStorageSOPInstanceUID
    ds.add_new((0x4010, 0x103A), "CS", "V03")
    return ds


def voi_item(descriptor_vr, descriptor, explanation, data_vr, data):
    item = Dataset()
    item.add_new(0x00283002, descriptor_vr, descriptor)
    if explanation:
        item.add_new(0x00283003, "LO", explanation)
    item.add_new(0x00283006, data_vr, ow(data) if data_vr == "OW" else (signed(data) if data_vr == "SS" else data))
    return item


def write_voi(path, syntax):
    ds = new_file(path, syntax)
    items = [
        # 4096 entries stored as US (explicit VR keeps US below 32768 values).
        voi_item("US", [4096, 0, 16], "Bone", "US" if syntax == ExplicitVRLittleEndian else "OW", table(4096, 1)),
        # 256 entries of 8 bits, one per word.
        voi_item("US", [256, 0, 8], None, "OW", [(i * 257) & 0xFFFF for i in range(256)]),
        # 65536 entries, described by 0, with a signed first value mapped.
        voi_item("SS", [0, -32768, 16], "Full", "OW", table(65536, 3)),
        # Signed values stored as SS.
        voi_item("SS", [4096, -2048, 12], None, "SS" if syntax == ExplicitVRLittleEndian else "OW", table(4096, 5)),
    ]
    ds.add_new(0x00283010, "SQ", Sequence(items))
    ds.add_new(0x00281050, "DS", ["40", "-600"])
    ds.add_new(0x00281051, "DS", ["400", "1500"])
    ds.add_new(0x00281055, "LO", ["SOFT", "LUNG"])
    ds.add_new(0x00281056, "CS", "SIGMOID")
    ds.save_as(path, write_like_original=False)


def write_palette(path, syntax):
    ds = new_file(path, syntax)
    ds.add_new(0x00280004, "CS", "PALETTE COLOR")
    ds.add_new(0x00280103, "US", 0)
    ds.add_new(0x00281101, "US", [256, 0, 8])
    ds.add_new(0x00281201, "OW", ow([(i * 257) & 0xFFFF for i in range(256)]))
    ds.add_new(0x00281102, "US", [4096, 0, 16])
    if syntax == ExplicitVRLittleEndian:
        ds.add_new(0x00281202, "US", table(4096, 7))
    else:
        ds.add_new(0x00281202, "OW", ow(table(4096, 7)))
    ds.add_new(0x00281103, "US", [0, 0, 16])
    ds.add_new(0x00281203, "OW", ow(table(65536, 9)))
    ds.save_as(path, write_like_original=False)


def write_frame(path, syntax):
    ds = new_file(path, syntax)
    item = Dataset()
    item.add_new(0x00281050, "DS", ["40", "-600"])
    item.add_new(0x00281051, "DS", ["400", "1500"])
    item.add_new(0x00281055, "LO", ["SOFT", "LUNG"])
    item.add_new(0x00281056, "CS", "SIGMOID")
    ds.add_new(0x00289132, "SQ", Sequence([item]))
    ds.save_as(path, write_like_original=False)


def write(outdir):
    status = 0
    for name, writer in (("voi", write_voi), ("palette", write_palette), ("frame", write_frame)):
        for syntax, suffix in ((ExplicitVRLittleEndian, "explicit"), (ImplicitVRLittleEndian, "implicit")):
            path = os.path.join(outdir, "pydicom_%s_%s.dcs" % (name, suffix))
            try:
                writer(path, syntax)
                print("written=" + path)
            except Exception as error:  # reported for this file only
                print("error=%s: %s: %s" % (path, type(error).__name__, error))
                status = 1
    return status


def main():
    ok = read_each(sys.argv[2:], show, force=True)
    status = write(sys.argv[1])
    return 0 if ok and status == 0 else 1


if __name__ == "__main__":
    sys.exit(main())
