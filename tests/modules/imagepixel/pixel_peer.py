"""pydicom as the independent peer of the image pixel tests.

read FILE...   prints, per file, "file=PATH", the VR of each pixel data element
               present and, for 8- and 16-bit data, "pixels=" with every value of
               pixel_array in frame, row, column order.
write PATH     writes a two-frame signed 16-bit image (2 rows, 3 columns).
"""
import sys

import numpy as np
import pydicom
from pydicom.dataset import Dataset, FileMetaDataset
from pydicom.uid import ExplicitVRLittleEndian

PIXEL_TAGS = {0x7FE00010: "PixelData", 0x7FE00011: "PixelData32", 0x7FE00012: "PixelData64",
              0x7FE00013: "PixelDataFloat"}


def read(paths):
    for path in paths:
        print("file=" + path)
        ds = pydicom.dcmread(path)
        for tag, name in PIXEL_TAGS.items():
            if tag in ds:
                print("%s=%s" % (name, ds[tag].VR))
        if 0x7FE00010 in ds:
            arr = ds.pixel_array
            print("dtype=" + str(arr.dtype))
            print("pixels=" + ",".join(str(int(v)) for v in arr.flatten()))


def write(path):
    meta = FileMetaDataset()
    meta.MediaStorageSOPClassUID = "1.2.840.10008.5.1.4.1.1.501.1"
    meta.MediaStorageSOPInstanceUID = "1.2.826.0.1.3680043.2.1125.77.1"
    meta.TransferSyntaxUID = ExplicitVRLittleEndian
    ds = Dataset()
    ds.file_meta = meta
    ds.is_little_endian = True
    ds.is_implicit_VR = False
    ds.SOPClassUID = meta.MediaStorageSOPClassUID
    ds.SOPInstanceUID = meta.MediaStorageSOPInstanceUID
    ds.add_new(0x4010103A, "CS", "V03")
    ds.SamplesPerPixel = 1
    ds.PhotometricInterpretation = "MONOCHROME2"
    ds.NumberOfFrames = 2
    ds.Rows = 2
    ds.Columns = 3
    ds.BitsAllocated = 16
    ds.BitsStored = 16
    ds.HighBit = 15
    ds.PixelRepresentation = 1
    values = np.array([-32768, -1, 0, 1, 255, 32767, -300, 300, -2, 2, -1000, 1000], dtype="<i2")
    ds.PixelData = values.tobytes()
    ds["PixelData"].VR = "OW"
    ds.save_as(path, write_like_original=False)


if __name__ == "__main__":
    if sys.argv[1] == "read":
        read(sys.argv[2:])
    else:
        write(sys.argv[2])
