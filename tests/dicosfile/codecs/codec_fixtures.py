#!/usr/bin/python3
"""Interop fixtures for the codec tests, built with tools that are not the toolkit's.

  codec_fixtures.py external OUTDIR
      Makes small images, compresses them with DCMTK (dcmcjpeg, dcmcrle) and OpenJPEG
      (opj_compress), and writes for each case the compressed frame and the pixels those
      tools decode (dcmdjpeg/dcmdrle read back with pydicom, opj_decompress), plus
      OUTDIR/manifest.txt with one line per case:
        name codec frame_file reference_file columns rows samples bits_allocated signed

  codec_fixtures.py verify MANIFEST
      Reads frames compressed by the toolkit (manifest lines:
        name codec frame_file original_file columns rows samples bits_allocated bits_stored signed)
      wraps each in a DICOM file with pydicom, decompresses it with dcmdjpeg or dcmdrle
      (and, for RLE, with pydicom's own decoder) and compares with the original pixels.
      Prints one line per case: "OK name" or "FAIL name reason".
"""
import os
import subprocess
import sys

import numpy as np
import pydicom
from pydicom.dataset import Dataset, FileMetaDataset
from pydicom.encaps import encapsulate, generate_pixel_data_frame
from pydicom.uid import ExplicitVRLittleEndian, generate_uid

TIMEOUT = 60
RLE_UID = "1.2.840.10008.1.2.5"
JPEG_LOSSLESS_SV1_UID = "1.2.840.10008.1.2.4.70"


def run(args):
    subprocess.run(args, check=True, timeout=TIMEOUT, stdout=subprocess.DEVNULL, stderr=subprocess.PIPE)


def make_dataset(rows, cols, samples, bits_alloc, bits_stored, signed, transfer_syntax):
    meta = FileMetaDataset()
    meta.MediaStorageSOPClassUID = "1.2.840.10008.5.1.4.1.1.7"
    meta.MediaStorageSOPInstanceUID = generate_uid()
    meta.TransferSyntaxUID = transfer_syntax
    ds = Dataset()
    ds.file_meta = meta
    ds.is_little_endian = True
    ds.is_implicit_VR = False
    ds.SOPClassUID = meta.MediaStorageSOPClassUID
    ds.SOPInstanceUID = meta.MediaStorageSOPInstanceUID
    ds.PatientName = "Codec^Test"
    ds.Modality = "OT"
    ds.Rows = rows
    ds.Columns = cols
    ds.SamplesPerPixel = samples
    ds.PhotometricInterpretation = "RGB" if samples == 3 else "MONOCHROME2"
    if samples > 1:
        ds.PlanarConfiguration = 0
    ds.BitsAllocated = bits_alloc
    ds.BitsStored = bits_stored
    ds.HighBit = bits_stored - 1
    ds.PixelRepresentation = 1 if signed else 0
    return ds


def dtype_for(bits_alloc, signed):
    return {(8, False): "<u1", (8, True): "<i1", (16, False): "<u2", (16, True): "<i2",
            (32, False): "<u4", (32, True): "<i4"}[(bits_alloc, signed)]


def make_pixels(rows, cols, samples, bits_stored, signed, seed, smooth):
    rng = np.random.default_rng(seed)
    shape = (rows, cols, samples) if samples > 1 else (rows, cols)
    lo = -(1 << (bits_stored - 1)) if signed else 0
    hi = (1 << (bits_stored - 1)) - 1 if signed else (1 << bits_stored) - 1
    if smooth:
        # A gradient with mild noise: what lossy coders are made for.
        y, x = np.mgrid[0:rows, 0:cols]
        base = (x * 3 + y * 2).astype(np.int64)
        if samples > 1:
            base = np.stack([base, base[::-1, :], base[:, ::-1]], axis=-1)
        span = hi - lo
        vals = lo + (base * span // max(1, int(base.max()))) + rng.integers(-2, 3, size=shape)
        return np.clip(vals, lo, hi)
    return rng.integers(lo, hi + 1, size=shape, dtype=np.int64)


def write_plain(path, pixels, rows, cols, samples, bits_alloc, bits_stored, signed):
    ds = make_dataset(rows, cols, samples, bits_alloc, bits_stored, signed, ExplicitVRLittleEndian)
    stored = pixels.astype(dtype_for(bits_alloc, signed))
    if signed and bits_stored < bits_alloc:
        pass  # values already fit the stored bits, sign-extended in the cell
    ds.PixelData = stored.tobytes()
    ds.save_as(path, write_like_original=False)


def reference_pixels(path, bits_alloc, signed):
    ds = pydicom.dcmread(path)
    arr = ds.pixel_array
    return np.ascontiguousarray(arr).astype(dtype_for(bits_alloc, signed)).tobytes()


def first_frame(path):
    ds = pydicom.dcmread(path)
    return next(generate_pixel_data_frame(ds.PixelData, 1))


def external(outdir):
    os.makedirs(outdir, exist_ok=True)
    lines = []

    # DCMTK: (name, tool options, rows, cols, samples, bits_alloc, bits_stored, signed, smooth)
    dcmtk_cases = [
        ("jpeg_ll_8_grey", ["dcmcjpeg", "+e1"], 37, 41, 1, 8, 8, False, False),
        ("jpeg_ll_8_rgb", ["dcmcjpeg", "+e1"], 24, 19, 3, 8, 8, False, False),
        ("jpeg_ll_12_grey", ["dcmcjpeg", "+e1"], 33, 30, 1, 16, 12, False, False),
        ("jpeg_ll_12_pseudo", ["dcmcjpeg", "+e1", "+pl", "+bt"], 29, 34, 1, 16, 12, False, False),
        ("jpeg_ll_16_grey", ["dcmcjpeg", "+e1"], 32, 35, 1, 16, 16, False, False),
        ("jpeg_ll_16_signed", ["dcmcjpeg", "+e1"], 20, 22, 1, 16, 16, True, False),
        ("jpeg_ll_sv6_16", ["dcmcjpeg", "+el", "--selection-value", "6"], 24, 24, 1, 16, 16, False, True),
        ("jpeg_baseline_8_grey", ["dcmcjpeg", "+eb", "+q", "90"], 48, 40, 1, 8, 8, False, True),
        ("jpeg_baseline_8_rgb", ["dcmcjpeg", "+eb", "+q", "90"], 32, 48, 3, 8, 8, False, True),
        ("jpeg_extended_12_grey", ["dcmcjpeg", "+ee", "+q", "90"], 40, 56, 1, 16, 12, False, True),
        ("rle_8_grey", ["dcmcrle"], 31, 29, 1, 8, 8, False, True),
        ("rle_8_rgb", ["dcmcrle"], 17, 23, 3, 8, 8, False, False),
        ("rle_16_grey", ["dcmcrle"], 32, 33, 1, 16, 16, False, True),
        ("rle_16_signed", ["dcmcrle"], 21, 18, 1, 16, 16, True, False),
        ("rle_16_rgb", ["dcmcrle"], 16, 13, 3, 16, 16, False, False),
    ]
    for seed, (name, tool, rows, cols, samples, ba, bs, signed, smooth) in enumerate(dcmtk_cases):
        src = os.path.join(outdir, name + "_src.dcm")
        comp = os.path.join(outdir, name + "_comp.dcm")
        back = os.path.join(outdir, name + "_back.dcm")
        pixels = make_pixels(rows, cols, samples, bs, signed, seed + 1, smooth)
        write_plain(src, pixels, rows, cols, samples, ba, bs, signed)
        run(tool + [src, comp])
        run(["dcmdrle" if tool[0] == "dcmcrle" else "dcmdjpeg", comp, back])
        frame_file = name + ".frame"
        ref_file = name + ".ref"
        with open(os.path.join(outdir, frame_file), "wb") as f:
            f.write(first_frame(comp))
        ref = reference_pixels(back, ba, signed)
        if tool[0] == "dcmcrle":
            # pydicom's own RLE decoder must agree with DCMTK's.
            if reference_pixels(comp, ba, signed) != ref:
                raise SystemExit("pydicom and dcmdrle disagree on " + name)
        with open(os.path.join(outdir, ref_file), "wb") as f:
            f.write(ref)
        codec = "rle" if tool[0] == "dcmcrle" else "jpeg"
        lines.append(f"{name} {codec} {frame_file} {ref_file} {cols} {rows} {samples} {ba} {int(signed)}")

    # OpenJPEG: (name, rows, cols, samples, precision, signed, extra options, smooth)
    j2k_cases = [
        ("j2k_8u", 29, 31, 1, 8, False, [], False),
        ("j2k_8s", 20, 17, 1, 8, True, [], False),
        ("j2k_12u", 32, 27, 1, 12, False, [], False),
        ("j2k_12s", 19, 26, 1, 12, True, [], False),
        ("j2k_16u", 24, 24, 1, 16, False, [], False),
        ("j2k_16s", 25, 23, 1, 16, True, [], False),
        ("j2k_8u_rgb", 21, 18, 3, 8, False, [], False),
        ("j2k_16u_rgb", 16, 20, 3, 16, False, [], False),
        ("j2k_12u_lossy", 48, 40, 1, 12, False, ["-r", "8"], True),
        ("j2k_8u_rgb_lossy", 40, 32, 3, 8, False, ["-r", "6"], True),
    ]
    for seed, (name, rows, cols, samples, prec, signed, extra, smooth) in enumerate(j2k_cases):
        pixels = make_pixels(rows, cols, samples, prec, signed, 100 + seed, smooth)
        cell = 1 if prec <= 8 else 2
        ba = 8 * cell
        planar = pixels if samples == 1 else np.moveaxis(pixels, -1, 0)
        dt = dtype_for(ba, signed)
        raw_in = os.path.join(outdir, name + "_in.rawl")
        j2k = os.path.join(outdir, name + ".j2k")
        raw_out = os.path.join(outdir, name + "_out.rawl")
        np.ascontiguousarray(planar).astype(dt).tofile(raw_in)
        fmt = f"{cols},{rows},{samples},{prec},{'s' if signed else 'u'}"
        run(["opj_compress", "-i", raw_in, "-o", j2k, "-F", fmt, "-n", "3"] + extra)
        run(["opj_decompress", "-i", j2k, "-o", raw_out])
        decoded = np.fromfile(raw_out, dtype=dt)
        if signed and prec < 8 * cell:
            # The raw output holds prec-bit two's complement; the pixel is its value.
            wide = decoded.astype(np.int64) & ((1 << prec) - 1)
            decoded = np.where(wide >= (1 << (prec - 1)), wide - (1 << prec), wide)
        if samples > 1:
            decoded = np.moveaxis(decoded.reshape(samples, rows, cols), 0, -1)
        ref_file = name + ".ref"
        with open(os.path.join(outdir, ref_file), "wb") as f:
            f.write(np.ascontiguousarray(decoded).astype(dt).tobytes())
        lines.append(f"{name} j2k {name}.j2k {ref_file} {cols} {rows} {samples} {ba} {int(signed)}")

    with open(os.path.join(outdir, "manifest.txt"), "w") as f:
        f.write("\n".join(lines) + "\n")


def verify(manifest):
    folder = os.path.dirname(os.path.abspath(manifest))
    failures = 0
    with open(manifest) as f:
        entries = [line.split() for line in f if line.strip()]
    for name, codec, frame_file, orig_file, cols, rows, samples, ba, bs, signed in entries:
        cols, rows, samples, ba, bs, signed = int(cols), int(rows), int(samples), int(ba), int(bs), bool(int(signed))
        try:
            with open(os.path.join(folder, frame_file), "rb") as fh:
                frame = fh.read()
            with open(os.path.join(folder, orig_file), "rb") as fh:
                original = fh.read()
            uid = RLE_UID if codec == "rle" else JPEG_LOSSLESS_SV1_UID
            ds = make_dataset(rows, cols, samples, ba, bs, signed, uid)
            ds.PixelData = encapsulate([frame])
            ds["PixelData"].is_undefined_length = True
            ds["PixelData"].VR = "OB"
            comp = os.path.join(folder, name + "_ours.dcm")
            back = os.path.join(folder, name + "_ours_back.dcm")
            ds.save_as(comp, write_like_original=False)
            run(["dcmdrle" if codec == "rle" else "dcmdjpeg", comp, back])
            decoded = reference_pixels(back, ba, signed)
            if decoded != original:
                raise ValueError("DCMTK decodes other pixels")
            if codec == "rle" and reference_pixels(comp, ba, signed) != original:
                raise ValueError("pydicom decodes other pixels")
            print("OK", name)
        except Exception as exc:  # report every case
            failures += 1
            print("FAIL", name, str(exc).replace("\n", " ")[:300])
    return failures


def main():
    if len(sys.argv) == 3 and sys.argv[1] == "external":
        external(sys.argv[2])
        return 0
    if len(sys.argv) == 3 and sys.argv[1] == "verify":
        verify(sys.argv[2])
        return 0
    print(__doc__)
    return 2


if __name__ == "__main__":
    sys.exit(main())
