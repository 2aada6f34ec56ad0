#!/usr/bin/python3
"""Files of other DICOM writers for the foreign-file tests, made with DCMTK, OpenJPEG and pydicom.

  foreign_files.py make OUTDIR
      Writes OUTDIR/NAME.dcm for every case below and, for the cases whose pixels the
      toolkit must decode, OUTDIR/NAME.ref: the pixels pydicom decodes (converted from
      YCbCr to RGB with pydicom's own conversion where pydicom leaves them YCbCr), as
      little-endian cells of Bits Allocated, pixel-interleaved.

  foreign_files.py check FILE PHOTOMETRIC RAWFILE
      Reads FILE (written by the toolkit) with pydicom and checks that its Photometric
      Interpretation is PHOTOMETRIC and its pixels are the bytes of RAWFILE.

  foreign_files.py checkseq FILE
      Reads FILE with pydicom and checks the private sequence (0009,1001) the UN cases hold:
      two items with their Code Value and Code Meaning, and Patient Name after it.

  foreign_files.py batch JOBS
      Runs many checks in one process: JOBS holds one check a line ("check FILE PHOTOMETRIC
      RAWFILE" or "checkseq FILE"); prints one "OK" or "FAIL reason" line per job, in order,
      and exits 0 once every job has its line.

Each check prints "OK" or "FAIL reason" and exits 0 or 1.
"""
import os
import subprocess
import sys

import numpy as np
import pydicom
from pydicom.dataelem import DataElement
from pydicom.dataset import Dataset
from pydicom.encaps import encapsulate, generate_pixel_data_frame
from pydicom.filebase import DicomBytesIO
from pydicom.filewriter import write_dataset
from pydicom.pixel_data_handlers.util import convert_color_space
from pydicom.sequence import Sequence
from pydicom.uid import ExplicitVRLittleEndian, ImplicitVRLittleEndian

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from codec_fixtures import make_dataset, write_plain  # noqa: E402

TIMEOUT = 60
JPEG2000_LOSSLESS = "1.2.840.10008.1.2.4.90"
SEQUENCE_ITEMS = [("A1", "first item"), ("B22", "second")]


def run(args):
    subprocess.run(args, check=True, timeout=TIMEOUT, stdout=subprocess.DEVNULL, stderr=subprocess.PIPE)


def colour_pixels(rows, cols):
    """Near-white and saturated areas: a colour read as the wrong space shows at once."""
    y, x = np.mgrid[0:rows, 0:cols]
    px = np.stack([200 + x % 50, 250 - y, 240 + (x + y) % 16], axis=-1)
    px[: rows // 2, : cols // 3] = (250, 250, 250)
    px[rows // 2:, cols // 3: 2 * cols // 3] = (30, 200, 60)
    return np.clip(px, 0, 255)


def first_frame(path):
    ds = pydicom.dcmread(path)
    return next(generate_pixel_data_frame(ds.PixelData, 1))


def pydicom_pixels(path, as_rgb):
    ds = pydicom.dcmread(path)
    arr = ds.pixel_array
    if as_rgb and ds.PhotometricInterpretation in ("YBR_FULL", "YBR_FULL_422"):
        arr = convert_color_space(arr, "YBR_FULL", "RGB")
    return np.ascontiguousarray(arr)


def save_ref(outdir, name, arr, dtype):
    with open(os.path.join(outdir, name + ".ref"), "wb") as f:
        f.write(np.ascontiguousarray(arr).astype(dtype).tobytes())


def without_colour_markers(frame):
    """The frame as a writer that sets neither JFIF nor Adobe markers (and numbers its
    components 1, 2, 3) stores it: the coded data stay the same."""
    out = bytearray(frame[:2])
    pos = 2
    while pos + 4 <= len(frame):
        marker = frame[pos + 1]
        length = (frame[pos + 2] << 8) | frame[pos + 3]
        segment = bytearray(frame[pos: pos + 2 + length])
        if marker == 0xDA:  # start of scan: the rest is coded data
            for k in range(segment[4]):
                segment[5 + 2 * k] = k + 1
            out += segment + frame[pos + 2 + length:]
            return bytes(out)
        if marker in (0xE0, 0xEE):  # APP0 (JFIF), APP14 (Adobe)
            pos += 2 + length
            continue
        if marker in (0xC0, 0xC1, 0xC2):  # frame header: component ids
            for k in range(segment[9]):
                segment[10 + 3 * k] = k + 1
        out += segment
        pos += 2 + length
    raise SystemExit("no start of scan")


def replace_frame(src, dst, frame):
    ds = pydicom.dcmread(src)
    ds.PixelData = encapsulate([frame])
    ds["PixelData"].is_undefined_length = True
    ds.save_as(dst, write_like_original=False)


def make_jpeg(outdir):
    rows, cols = 24, 32
    px = colour_pixels(rows, cols)
    rgb_src = os.path.join(outdir, "rgb_src.dcm")
    write_plain(rgb_src, px, rows, cols, 3, 8, 8, False)
    # A native YBR_FULL source for DCMTK's lossless coder (it codes the samples as they are).
    ybr_src = os.path.join(outdir, "ybr_src.dcm")
    ds = pydicom.dcmread(rgb_src)
    ds.PixelData = convert_color_space(px.astype(np.uint8), "RGB", "YBR_FULL").tobytes()
    ds.PhotometricInterpretation = "YBR_FULL"
    ds.save_as(ybr_src, write_like_original=False)

    cases = [
        ("jpeg_ybr_full_422", rgb_src, ["+eb"]),          # DCMTK's default: YBR_FULL_422
        ("jpeg_ybr_full", rgb_src, ["+eb", "+s4"]),       # 4:4:4, YBR_FULL
        ("jpeg_ybr_full_lossless", ybr_src, ["+e1"]),     # lossless YCbCr, YBR_FULL
        ("jpeg_rgb_lossless", rgb_src, ["+e1"]),          # lossless RGB without colour markers
        ("jpeg_rgb_marked", rgb_src, ["+eb", "+cr"]),     # lossy RGB with DCMTK's Adobe marker
    ]
    for name, src, options in cases:
        path = os.path.join(outdir, name + ".dcm")
        run(["dcmcjpeg"] + options + [src, path])
        save_ref(outdir, name, pydicom_pixels(path, True), "<u1")
    # The same lossy RGB frame without its markers: the reference stays the marked one's.
    marked = os.path.join(outdir, "jpeg_rgb_marked.dcm")
    plain = os.path.join(outdir, "jpeg_rgb_unmarked.dcm")
    frame = without_colour_markers(first_frame(marked))
    if b"Adobe" in frame or b"JFIF" in frame:
        raise SystemExit("markers left in the frame")
    replace_frame(marked, plain, frame)
    save_ref(outdir, "jpeg_rgb_unmarked", pydicom_pixels(marked, True), "<u1")


def make_jpeg2000(outdir):
    rng = np.random.default_rng(11)
    # Signed 13-bit values in an unsigned 13-bit codestream (Pixel Representation 1).
    rows, cols = 20, 18
    values = rng.integers(-4096, 4096, size=(rows, cols))
    values[0, :4] = (-1, -4096, 4095, 0)
    raw = os.path.join(outdir, "signed13.rawl")
    j2k = os.path.join(outdir, "signed13.j2k")
    (values & 0x1FFF).astype("<u2").tofile(raw)
    run(["opj_compress", "-i", raw, "-o", j2k, "-F", f"{cols},{rows},1,13,u", "-n", "3"])
    ds = make_dataset(rows, cols, 1, 16, 13, True, JPEG2000_LOSSLESS)
    with open(j2k, "rb") as f:
        ds.PixelData = encapsulate([f.read()])
    ds["PixelData"].is_undefined_length = True
    ds["PixelData"].VR = "OB"
    path = os.path.join(outdir, "j2k_unsigned_codestream_signed_pixels.dcm")
    ds.save_as(path, write_like_original=False)
    ref = pydicom_pixels(path, False)
    if not np.array_equal(ref, values):
        raise SystemExit("pydicom does not read the signed values back")
    save_ref(outdir, "j2k_unsigned_codestream_signed_pixels", ref, "<i2")

    # JP2-wrapped frames: RGB (no component transform) and 12-bit grey.
    for name, rows, cols, samples, prec in [("jp2_rgb", 21, 19, 3, 8), ("jp2_grey12", 17, 23, 1, 12)]:
        shape = (rows, cols, samples) if samples > 1 else (rows, cols)
        px = rng.integers(0, 1 << prec, size=shape)
        cell = "u1" if prec <= 8 else "<u2"
        planar = px if samples == 1 else np.moveaxis(px, -1, 0)
        raw = os.path.join(outdir, name + ".rawl")
        jp2 = os.path.join(outdir, name + ".jp2")
        np.ascontiguousarray(planar).astype(cell).tofile(raw)
        run(["opj_compress", "-i", raw, "-o", jp2, "-F", f"{cols},{rows},{samples},{prec},u", "-n", "3",
             "-mct", "0"])
        ba = 8 if prec <= 8 else 16
        ds = make_dataset(rows, cols, samples, ba, prec, False, JPEG2000_LOSSLESS)
        with open(jp2, "rb") as f:
            ds.PixelData = encapsulate([f.read()])
        ds["PixelData"].is_undefined_length = True
        ds["PixelData"].VR = "OB"
        path = os.path.join(outdir, name + ".dcm")
        ds.save_as(path, write_like_original=False)
        ref = pydicom_pixels(path, False)
        if not np.array_equal(ref, px):
            raise SystemExit("pydicom does not read " + name + " back")
        save_ref(outdir, name, ref, cell)


def sequence_value():
    """The items of a sequence in implicit VR little endian, undefined lengths, without
    the sequence delimitation item (pydicom writes that after an undefined-length value)."""
    seq = Sequence()
    for code, meaning in SEQUENCE_ITEMS:
        item = Dataset()
        item.CodeValue = code
        item.CodeMeaning = meaning
        item.is_undefined_length_sequence_item = True
        seq.append(item)
    holder = Dataset()
    holder.add_new(0x00091001, "SQ", seq)
    holder[0x00091001].is_undefined_length = True
    fp = DicomBytesIO()
    fp.is_little_endian = True
    fp.is_implicit_VR = True
    write_dataset(fp, holder)
    raw = fp.getvalue()
    return raw[8:-8]  # without the element's tag and length and the delimitation item


def make_unknown_sequences(outdir):
    value = sequence_value()
    for name, syntax in [("un_sequence_explicit", ExplicitVRLittleEndian),
                         ("un_sequence_implicit", ImplicitVRLittleEndian)]:
        ds = make_dataset(4, 6, 1, 8, 8, False, syntax)
        ds.is_implicit_VR = syntax == ImplicitVRLittleEndian
        ds.add_new(0x00090010, "LO", "OTHER VENDOR")
        ds[0x00091001] = DataElement(0x00091001, "UN", value, is_undefined_length=True)
        ds.PatientName = "After^Sequence"
        ds.PixelData = bytes(range(24))
        ds.save_as(os.path.join(outdir, name + ".dcm"), write_like_original=False)


def make_refused(outdir):
    rows, cols = 8, 10
    src = os.path.join(outdir, "grey_src.dcm")
    write_plain(src, np.arange(rows * cols).reshape(rows, cols) % 251, rows, cols, 1, 8, 8, False)
    run(["dcmcjpls", "+el", src, os.path.join(outdir, "jpegls_lossless.dcm")])
    run(["dcmcjpls", "+en", src, os.path.join(outdir, "jpegls_near_lossless.dcm")])
    # Native YBR_FULL_422: Y1 Y2 Cb Cr for each pair of pixels.
    ds = make_dataset(rows, cols, 3, 8, 8, False, ExplicitVRLittleEndian)
    ds.PhotometricInterpretation = "YBR_FULL_422"
    ds.PixelData = bytes((i * 7) & 0xFF for i in range(rows * cols * 2))
    ds.save_as(os.path.join(outdir, "native_ybr_full_422.dcm"), write_like_original=False)


def check(path, photometric, rawfile):
    ds = pydicom.dcmread(path)
    if ds.PhotometricInterpretation != photometric:
        return "Photometric Interpretation " + str(ds.PhotometricInterpretation)
    arr = ds.pixel_array
    with open(rawfile, "rb") as f:
        held = f.read()
    if np.ascontiguousarray(arr).tobytes() != held:
        return "other pixels (%s, %d bytes against %d)" % (arr.dtype, arr.nbytes, len(held))
    return None


def checkseq(path):
    ds = pydicom.dcmread(path)
    elem = ds[0x00091001]
    if elem.VR != "SQ":
        return "VR " + str(elem.VR)
    got = [(str(item.CodeValue), str(item.CodeMeaning)) for item in elem.value]
    if got != SEQUENCE_ITEMS:
        return "items " + repr(got)
    if str(ds.PatientName) != "After^Sequence":
        return "Patient Name " + str(ds.PatientName)
    return None


def run_check(args):
    if len(args) == 4 and args[0] == "check":
        return check(args[1], args[2], args[3])
    if len(args) == 2 and args[0] == "checkseq":
        return checkseq(args[1])
    return "unknown check " + " ".join(args)


def batch(jobs):
    with open(jobs) as f:
        lines = [line.split() for line in f if line.strip()]
    for args in lines:
        try:
            failure = run_check(args)
        except Exception as e:  # reported for this job only
            failure = "%s: %s" % (type(e).__name__, " | ".join(str(e).splitlines()))
        print("OK" if failure is None else "FAIL " + failure, flush=True)
    return 0


def main():
    if len(sys.argv) == 3 and sys.argv[1] == "batch":
        return batch(sys.argv[2])
    if len(sys.argv) == 3 and sys.argv[1] == "make":
        os.makedirs(sys.argv[2], exist_ok=True)
        make_jpeg(sys.argv[2])
        make_jpeg2000(sys.argv[2])
        make_unknown_sequences(sys.argv[2])
        make_refused(sys.argv[2])
        return 0
    failure = None
    if len(sys.argv) == 5 and sys.argv[1] == "check":
        failure = check(sys.argv[2], sys.argv[3], sys.argv[4])
    elif len(sys.argv) == 3 and sys.argv[1] == "checkseq":
        failure = checkseq(sys.argv[2])
    else:
        print(__doc__)
        return 2
    print("OK" if failure is None else "FAIL " + failure)
    return 0 if failure is None else 1


if __name__ == "__main__":
    sys.exit(main())
