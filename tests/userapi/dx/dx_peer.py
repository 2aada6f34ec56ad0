#!/usr/bin/env python3
"""pydicom as the independent peer of the user-level DX tests.

check PATH...: prints, for each file, the values the tests compare, one "key=value" a line, after a
line "file=PATH".

edit SRC DST VARIANT: reads the DX file SRC, changes it as VARIANT says and saves DST in explicit VR
little endian:
  palette65536  PALETTE COLOR with red, green and blue tables of 65536 entries (descriptor count 0);
  red255        PALETTE COLOR, tables of 256 entries, but only 255 in the red table;
  spacingdesc   a Pixel Spacing Calibration Description without Pixel Spacing.

j2k SRC DST OPJ_COMPRESS: the pixels of SRC written as a PGM, compressed losslessly by OPJ_COMPRESS into
a JPEG 2000 code stream, and saved as DST in the JPEG 2000 lossless transfer syntax.
"""
import os
import subprocess
import sys
import tempfile

import numpy
import pydicom
from pydicom.encaps import encapsulate
from pydicom.uid import ExplicitVRLittleEndian

PALETTE_TAGS = (("red", 0x00281101, 0x00281201), ("green", 0x00281102, 0x00281202),
                ("blue", 0x00281103, 0x00281203))


def save(ds, dst, syntax=ExplicitVRLittleEndian):
    ds.file_meta.TransferSyntaxUID = syntax
    ds.is_little_endian = True
    ds.is_implicit_VR = False
    ds.save_as(dst, write_like_original=False)


def palette(ds, counts):
    ds.PhotometricInterpretation = "PALETTE COLOR"
    if (0x2050, 0x0020) in ds:
        del ds[0x2050, 0x0020]
    for (_, descriptor, data), count in zip(PALETTE_TAGS, counts):
        entries = numpy.arange(count) % 256
        ds.add_new(descriptor, "US", [256 if count == 255 else count % 65536, 0, 8])
        ds.add_new(data, "OW", entries.astype(numpy.uint16).tobytes())


def edit(src, dst, variant):
    ds = pydicom.dcmread(src)
    if variant == "palette65536":
        palette(ds, (65536, 65536, 65536))
    elif variant == "red255":
        palette(ds, (255, 256, 256))
    elif variant == "spacingdesc":
        if "PixelSpacing" in ds:
            del ds.PixelSpacing
        ds.add_new(0x00280A04, "LO", "Geometry")
    save(ds, dst)


def j2k(src, dst, opj_compress):
    ds = pydicom.dcmread(src)
    pixels = ds.pixel_array
    bits = ds.BitsAllocated
    with tempfile.TemporaryDirectory() as folder:
        pgm = os.path.join(folder, "in.pgm")
        stream = os.path.join(folder, "out.j2k")
        with open(pgm, "wb") as f:
            f.write(b"P5\n%d %d\n%d\n" % (ds.Columns, ds.Rows, (1 << bits) - 1))
            f.write(pixels.astype(">u2" if bits == 16 else "u1").tobytes())
        # Two resolution levels: the image is smaller than the default six allow.
        subprocess.run([opj_compress, "-i", pgm, "-o", stream, "-n", "2"], check=True, stdout=subprocess.DEVNULL)
        with open(stream, "rb") as f:
            code = f.read()
    ds.PixelData = encapsulate([code])
    ds["PixelData"].is_undefined_length = True
    ds["PixelData"].VR = "OB"
    save(ds, dst, "1.2.840.10008.1.2.4.90")


def check(path):
    ds = pydicom.dcmread(path)
    print("file=%s" % path)
    print("sop_class=%s" % ds.SOPClassUID)
    print("intent=%s" % ds.get("PresentationIntentType", ""))
    print("photometric=%s" % ds.PhotometricInterpretation)
    if (0x2050, 0x0020) in ds:
        print("lut_shape=%s" % ds[0x2050, 0x0020].value)
    if "WindowCenter" in ds:
        centers = ds.WindowCenter if ds["WindowCenter"].VM > 1 else [ds.WindowCenter]
        widths = ds.WindowWidth if ds["WindowWidth"].VM > 1 else [ds.WindowWidth]
        print("window=%s" % ",".join("%g/%g" % (float(c), float(w)) for c, w in zip(centers, widths)))
    if "VOILUTSequence" in ds:
        item = ds.VOILUTSequence[0]
        print("voi_descriptor=%s" % "\\".join(str(v) for v in item.LUTDescriptor))
        print("voi_items=%d" % len(ds.VOILUTSequence))
        data = item[0x0028, 0x3006].value
        if isinstance(data, bytes):
            data = list(numpy.frombuffer(data, dtype="<u2"))
        print("voi_data=%s" % ",".join(str(int(v)) for v in data[:4]))
    for color, descriptor, data_tag in PALETTE_TAGS:
        if descriptor in ds:
            print("%s_descriptor=%s" % (color, "\\".join(str(v) for v in ds[descriptor].value)))
            data = numpy.frombuffer(ds[data_tag].value, dtype="<u2") & 0xFF
            print("%s=%d:%d" % (color, len(data), data[100] if len(data) > 100 else -1))
    if "PixelSpacing" in ds:
        print("pixel_spacing=%s" % "\\".join("%g" % float(v) for v in ds.PixelSpacing))
    print("burned_in=%s" % ds.get("BurnedInAnnotation", ""))
    pixels = ds.pixel_array
    print("pixels=%s:%dx%d:%s" % (pixels.dtype, pixels.shape[1], pixels.shape[0],
                                  ",".join(str(int(v)) for v in pixels.flatten())))


def main():
    command = sys.argv[1]
    if command == "check":
        for path in sys.argv[2:]:
            check(path)
    elif command == "edit":
        edit(*sys.argv[2:5])
    elif command == "j2k":
        j2k(*sys.argv[2:5])


if __name__ == "__main__":
    main()
