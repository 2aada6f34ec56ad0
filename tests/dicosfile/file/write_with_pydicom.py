"""Writes a small DICOS V03 CT file in implicit VR little endian with pydicom,
as a DICOM tool writes it: Number of Frames (0028,0008) is IS text.

usage: write_with_pydicom.py OUT.dcs FRAMES ROWS COLUMNS [--no-meta-version] [OUT.dcs FRAMES ...]

Writes one file per group of arguments (each group: a path, three counts and
the optional flag) and prints "wrote OUT.dcs" for each.

Pixel (x, y) of frame z is (x * 7 + y * 13 + z * 101) % 4096, uint16.
With --no-meta-version the meta group has no DICOS version (0002,0004).
"""
import sys

import numpy as np
import pydicom
from pydicom.dataset import Dataset, FileMetaDataset
from pydicom.sequence import Sequence
from pydicom.uid import ImplicitVRLittleEndian

CT_SOP_CLASS = "1.2.840.10008.5.1.4.1.1.501.1"
INSTANCE = "1.2.826.0.1.3680043.10.1085.77.1"


def main():
    args = sys.argv[1:]
    while args:
        if len(args) < 4:
            sys.exit(__doc__)
        meta_version = not (len(args) > 4 and args[4] == "--no-meta-version")
        write(args[0], int(args[1]), int(args[2]), int(args[3]), meta_version)
        print("wrote %s" % args[0])
        args = args[4 if meta_version else 5:]


def write(path, frames, rows, columns, meta_version):
    meta = FileMetaDataset()
    meta.MediaStorageSOPClassUID = CT_SOP_CLASS
    meta.MediaStorageSOPInstanceUID = INSTANCE
    meta.TransferSyntaxUID = ImplicitVRLittleEndian
    meta.ImplementationClassUID = "1.2.826.0.1.3680043.10.1085.77"
    if meta_version:
        meta.add_new(0x00020004, "CS", "V03")

    ds = Dataset()
    ds.file_meta = meta
    ds.SOPClassUID = CT_SOP_CLASS
    ds.SOPInstanceUID = INSTANCE
    ds.Modality = "CT"
    ds.SamplesPerPixel = 1
    ds.PhotometricInterpretation = "MONOCHROME2"
    ds.NumberOfFrames = frames
    ds.Rows = rows
    ds.Columns = columns
    ds.BitsAllocated = 16
    ds.BitsStored = 16
    ds.HighBit = 15
    ds.PixelRepresentation = 0
    inner = Dataset()
    inner.SliceThickness = "2.5"
    inner.PixelSpacing = ["0.5", "0.5"]
    ds.SharedFunctionalGroupsSequence = Sequence([inner])
    ds.add_new(0x4010103A, "CS", "V03")

    z, y, x = np.meshgrid(np.arange(frames), np.arange(rows), np.arange(columns), indexing="ij")
    ds.PixelData = ((x * 7 + y * 13 + z * 101) % 4096).astype("<u2").tobytes()
    ds.is_little_endian = True
    ds.is_implicit_VR = True
    ds.save_as(path, write_like_original=False)


if __name__ == "__main__":
    main()
