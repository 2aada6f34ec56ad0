#!/usr/bin/python3
"""Files written by pydicom for the DICOM-writer read tests.

usage: dicom_writer_files.py OUTDIR

Writes, for each syntax SYNTAX (explicit-le, implicit-le, explicit-be, deflated):

  OUTDIR/od-SYNTAX.dcm    OD elements as DICOM writers encode them (two reserved bytes
                          and a 4-byte length in explicit VR, a 4-byte length in
                          implicit VR): Selector OD Value (0072,0073)
                          holding OD_VALUES, the same element holding OD_ITEM_VALUES in the
                          item of Content Sequence (0040,A730) (followed there by Selector
                          UL Value (0072,0078) = 7), and Double Float Pixel Data (7FE0,0009)
                          holding OD_PIXELS, the last element of the file.

and for each syntax SYNTAX of those and rle, and each sign SIGN (unsigned, signed):

  OUTDIR/px32-SYNTAX-SIGN.dcm  3 frames of 5 x 4 pixels, Bits Allocated 32 in Pixel
                               Data (7FE0,0010) of VR OW (RLE: four segments a sample);
  OUTDIR/px32-SYNTAX-SIGN.ref  pydicom's pixel_array of that file, little-endian 32-bit.

Prints "done" at the end; a syntax pydicom cannot write is left out with a "skipped" line.
"""
import os
import sys

import numpy as np
import pydicom
from pydicom.dataset import Dataset, FileMetaDataset
from pydicom.encaps import encapsulate
from pydicom.encoders.native import _encode_frame
from pydicom.sequence import Sequence
from pydicom.uid import (DeflatedExplicitVRLittleEndian, ExplicitVRBigEndian, ExplicitVRLittleEndian,
                         ImplicitVRLittleEndian, RLELossless)

CT_SOP_CLASS = "1.2.840.10008.5.1.4.1.1.501.1"
# The first value's low four bytes are zero (as in many doubles): a reader that takes the
# 8-byte length of the toolkit's own OD form would find a length there that fits.
OD_VALUES = [1.0, -2.5, 1e300, 0.0]
OD_ITEM_VALUES = [0.5]
OD_PIXELS = [0.25, -1.0, 3.0, 1e-300, 65536.0, -0.0]

SYNTAXES = {
    "explicit-le": ExplicitVRLittleEndian,
    "implicit-le": ImplicitVRLittleEndian,
    "explicit-be": ExplicitVRBigEndian,
    "deflated": DeflatedExplicitVRLittleEndian,
}


def base(path, syntax, number):
    meta = FileMetaDataset()
    meta.MediaStorageSOPClassUID = CT_SOP_CLASS
    meta.MediaStorageSOPInstanceUID = "1.2.826.0.1.3680043.10.1085.78.%d" % number
    meta.TransferSyntaxUID = syntax
    meta.ImplementationClassUID = "1.2.826.0.1.3680043.10.1085.78"
    meta.add_new(0x00020004, "CS", "V03")
    ds = Dataset()
    ds.file_meta = meta
    ds.SOPClassUID = CT_SOP_CLASS
    ds.SOPInstanceUID = meta.MediaStorageSOPInstanceUID
    ds.Modality = "CT"
    ds.add_new(0x4010103A, "CS", "V03")
    ds.is_little_endian = syntax != ExplicitVRBigEndian
    ds.is_implicit_VR = syntax == ImplicitVRLittleEndian
    return ds


def save(ds, path):
    ds.save_as(path, write_like_original=False)


def od_bytes(values, little):
    return np.array(values, dtype="<f8" if little else ">f8").tobytes()


def write_od(folder, name, syntax, number):
    ds = base(folder, syntax, number)
    little = ds.is_little_endian
    item = Dataset()
    item.add_new(0x00720073, "OD", od_bytes(OD_ITEM_VALUES, little))
    item.add_new(0x00720078, "UL", 7)
    ds.ContentSequence = Sequence([item])
    ds.add_new(0x00720073, "OD", od_bytes(OD_VALUES, little))
    ds.add_new(0x7FE00009, "OD", od_bytes(OD_PIXELS, little))
    save(ds, os.path.join(folder, "od-%s.dcm" % name))


def pixels(signed):
    frames, rows, columns = 3, 4, 5
    z, y, x = np.meshgrid(np.arange(frames), np.arange(rows), np.arange(columns), indexing="ij")
    values = (x * 65599 + y * 16777259 + z * 1000003).astype(np.int64)
    if signed:
        values = values - (1 << 31)
        values[0, 0, 0] = -(1 << 31)
        values[0, 0, 1] = (1 << 31) - 1
        values[1, 1, 1] = -1
        return values.astype(np.int32)
    values[0, 0, 0] = 0xFFFFFFFF
    values[0, 0, 1] = 0x80000000
    return (values & 0xFFFFFFFF).astype(np.uint32)


def write_px32(folder, name, syntax, signed, number):
    rle = syntax == RLELossless
    ds = base(folder, ExplicitVRLittleEndian if rle else syntax, number)
    array = pixels(signed)
    ds.SamplesPerPixel = 1
    ds.PhotometricInterpretation = "MONOCHROME2"
    ds.NumberOfFrames = array.shape[0]
    ds.Rows = array.shape[1]
    ds.Columns = array.shape[2]
    ds.BitsAllocated = 32
    ds.BitsStored = 32
    ds.HighBit = 31
    ds.PixelRepresentation = 1 if signed else 0
    order = "<" if ds.is_little_endian else ">"
    ds.PixelData = array.astype(order + ("i4" if signed else "u4")).tobytes()
    ds["PixelData"].VR = "OW"
    if rle:
        # pydicom's own RLE encoder, frame by frame (its profile check stops at 16 bits,
        # its encoder does not): four segments a sample, most significant byte first.
        frames = [_encode_frame(frame.tobytes(), rows=ds.Rows, columns=ds.Columns, samples_per_pixel=1,
                                bits_allocated=32) for frame in array.astype("<i4" if signed else "<u4")]
        ds.PixelData = encapsulate(frames)
        ds["PixelData"].VR = "OB"
        ds["PixelData"].is_undefined_length = True
        ds.file_meta.TransferSyntaxUID = RLELossless
    path = os.path.join(folder, "px32-%s-%s" % (name, "signed" if signed else "unsigned"))
    save(ds, path + ".dcm")
    back = pydicom.dcmread(path + ".dcm").pixel_array
    if not np.array_equal(back, array):
        raise ValueError("pydicom reads %s back to other pixels" % path)
    with open(path + ".ref", "wb") as out:
        out.write(back.astype("<i4" if signed else "<u4").tobytes())


def main():
    if len(sys.argv) != 2:
        sys.exit(__doc__)
    folder = sys.argv[1]
    number = 0
    for name, syntax in SYNTAXES.items():
        number += 1
        write_od(folder, name, syntax, number)
    for name, syntax in list(SYNTAXES.items()) + [("rle", RLELossless)]:
        for signed in (False, True):
            number += 1
            write_px32(folder, name, syntax, signed, number)
    print("done")


if __name__ == "__main__":
    main()
