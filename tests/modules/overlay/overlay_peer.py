"""The independent side of the overlay peer test (pydicom).

usage: overlay_peer.py OUTDIR FILE.dcs [FILE.dcs ...]

1. For each FILE (written by the toolkit) prints "file=FILE", then one line per overlay
   group 6000-601E holding Overlay Data:
   "group=6000 vr=OB rows=R columns=C type=T origin=r\\c bits=0101..." where bits is
   pydicom's overlay_array row by row; or "error=..." when the file cannot be read.
2. Writes overlays of its own into OUTDIR and prints, for each file written,
   "written=PATH" and then one "group=..." line as above per overlay group it holds
   (odd groups and groups past 601E are written too, but not listed).
Exit code 1 when any file failed.
"""
import os
import sys

import numpy as np
import pydicom

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), ".."))

from peer_listing import read_each  # noqa: E402
from pydicom.dataset import Dataset, FileDataset, FileMetaDataset
from pydicom.uid import ExplicitVRLittleEndian, ImplicitVRLittleEndian


def describe(ds, group):
    rows = ds[group, 0x0010].value
    columns = ds[group, 0x0011].value
    origin = ds[group, 0x0050].value
    bits = ds.overlay_array(group).reshape(-1)
    return "group=%04X vr=%s rows=%d columns=%d type=%s origin=%d\\%d bits=%s" % (
        group, str(ds[group, 0x3000].VR).replace("VR.", ""), rows, columns, ds[group, 0x0040].value, origin[0], origin[1],
        "".join("1" if b else "0" for b in bits))


def overlay_groups(ds):
    return [g for g in range(0x6000, 0x6020, 2) if (g, 0x3000) in ds]


def show(ds):
    for group in overlay_groups(ds):
        print(describe(ds, group))


def add_overlay(ds, group, bits, vr, kind="G"):
    rows, columns = bits.shape
    packed = np.packbits(bits.reshape(-1).astype(np.uint8), bitorder="little").tobytes()
    if len(packed) % 2:
        packed += b"\0"
    ds.add_new((group, 0x0010), "US", rows)
    ds.add_new((group, 0x0011), "US", columns)
    ds.add_new((group, 0x0040), "CS", kind)
    ds.add_new((group, 0x0050), "SS", [1, 1])
    ds.add_new((group, 0x0100), "US", 1)
    ds.add_new((group, 0x0102), "US", 0)
    ds.add_new((group, 0x3000), vr, packed)


def new_file(path, syntax):
    meta = FileMetaDataset()
    meta.MediaStorageSOPClassUID = "1.2.840.10008.5.1.4.1.1.501.1"
    meta.MediaStorageSOPInstanceUID = "1.2.826.0.1.3680043.2.1125.77.1"
    meta.TransferSyntaxUID = syntax
    ds = FileDataset(path, {}, file_meta=meta, preamble=b"\0" * 128)
    ds.is_little_endian = True
    ds.is_implicit_VR = syntax == ImplicitVRLittleEndian
    ds.SOPClassUID = meta.MediaStorageSOPClassUID
    ds.SOPInstanceUID = meta.MediaStorageSOPInstanceUID
    ds.add_new((0x4010, 0x103A), "CS", "V03")
    return ds


def write(outdir):
    rng = np.random.default_rng(7)
    files = []
    # Explicit VR: OB in 6000, OW in 6002, the odd group 6001 and the group 6020 beside them.
    path = os.path.join(outdir, "pydicom_explicit.dcs")
    ds = new_file(path, ExplicitVRLittleEndian)
    add_overlay(ds, 0x6000, rng.integers(0, 2, (7, 9)).astype(bool), "OB")
    add_overlay(ds, 0x6002, rng.integers(0, 2, (16, 5)).astype(bool), "OW")
    add_overlay(ds, 0x6001, np.ones((3, 3), bool), "OB")
    add_overlay(ds, 0x6020, np.ones((3, 3), bool), "OB")
    ds.save_as(path, write_like_original=False)
    files.append(path)
    # Implicit VR: the data's VR comes from the dictionary (OW).
    path = os.path.join(outdir, "pydicom_implicit.dcs")
    ds = new_file(path, ImplicitVRLittleEndian)
    add_overlay(ds, 0x601E, rng.integers(0, 2, (11, 13)).astype(bool), "OW")
    ds.save_as(path, write_like_original=False)
    files.append(path)
    for path in files:
        print("written=" + path)
        ds = pydicom.dcmread(path)
        for group in overlay_groups(ds):
            print(describe(ds, group))


def main():
    ok = read_each(sys.argv[2:], show, force=True)
    write(sys.argv[1])
    return 0 if ok else 1


if __name__ == "__main__":
    sys.exit(main())
