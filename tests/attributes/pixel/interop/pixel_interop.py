"""Pixel data interoperability helper for the pixel tests (run with /usr/bin/python3).

  make  OUT SPEC TRANSCODE [icon]  pydicom writes a native file with the formula pixels; DCMTK
                             then transcodes it (te, ti, tb, td, jpeg, jpegfs, rle, none), or
                             OpenJPEG (j2k: JPEG 2000 lossless). The transcodes ending in "ff" pad
                             as many writers do: each frame's codestream ends with 0xFF fill
                             bytes (one after an odd length, two after an even one) instead of
                             a zero byte; "fsff" splits each frame into items of 1 KiB, the
                             last one padded (jpegff, jpegfsff, j2kff, j2kfsff). pydicom must
                             decode the padded file to the formula.
  decode IN OUT              DCMTK decompresses a JPEG file (dcmdjpeg) into OUT
  check IN SPEC              the file is read by pydicom (through dcmdjpeg / dcmdrle for
                             compressed data) and by dcmdump; pixels must equal the formula

  batch JOBS RESULTS         runs many of the commands above in one process: JOBS holds one
                             command a line ("make OUT SPEC TRANSCODE [icon]", "decode IN OUT",
                             "check IN SPEC"); RESULTS gets one line per job, in the same order:
                             "OK" or "FAIL <message>". The jobs of one batch must not depend on
                             each other (they run side by side).

SPEC is rows,cols,frames,samples,planar,bits,signed[,stored]. Exit code 0 on success; a message
on stderr otherwise (batch: exit code 0 once every job has its result line).
"""
import os
import subprocess
import sys
import tempfile
from concurrent.futures import ThreadPoolExecutor

import numpy as np
import pydicom
from pydicom.dataset import Dataset, FileDataset, FileMetaDataset
from pydicom.uid import ExplicitVRLittleEndian, generate_uid

TIMEOUT = 120


def parse(spec):
    values = [int(x) for x in spec.split(",")]
    return tuple(values[:7])


def stored_bits(spec):
    values = [int(x) for x in spec.split(",")]
    return values[7] if len(values) > 7 else values[5]


def formula(rows, cols, frames, samples, bits, signed, stored=None):
    """Pixel values of frame f, row r, column c, sample s (shape frames, rows, cols, samples)."""
    f, r, c, s = np.meshgrid(np.arange(frames), np.arange(rows), np.arange(cols), np.arange(samples),
                             indexing="ij")
    base = (f * 97 + r * 13 + c * 7 + s * 51).astype(np.int64)
    if bits == 8:
        v = base & 0xFF
        dtype = np.int8 if signed else np.uint8
    else:
        v = (base * 257 + f * 3) & 0xFFFF
        if stored is not None and stored < 16:
            v = v & ((1 << stored) - 1)
        dtype = np.int16 if signed else np.uint16
    return v.astype(np.uint16 if bits == 16 else np.uint8).view(dtype)


def run(cmd):
    p = subprocess.run(cmd, capture_output=True, text=True, timeout=TIMEOUT)
    if p.returncode != 0:
        raise RuntimeError("%s failed (%d): %s %s" % (cmd[0], p.returncode, p.stdout, p.stderr))
    return p.stdout + p.stderr


def opj_j2k(native, out, pixels, spec):
    """OpenJPEG codes each frame of the formula pixels as a JPEG 2000 lossless codestream
    (components apart, no colour transform); pydicom puts them into out, a copy of the
    native file in the JPEG 2000 lossless transfer syntax."""
    from pydicom.encaps import encapsulate
    rows, cols, frames, samples, planar, bits, signed = parse(spec)
    ds = pydicom.dcmread(native)
    codes = []
    for f in range(frames):
        raw = "%s.%d.rawl" % (out, f)
        j2k = "%s.%d.j2k" % (out, f)
        np.ascontiguousarray(np.moveaxis(pixels[f], -1, 0)).tofile(raw)
        run(["opj_compress", "-i", raw, "-o", j2k, "-F", "%d,%d,%d,%d,%s" % (cols, rows, samples, bits,
                                                                              "s" if signed else "u"),
             "-n", "1", "-mct", "0"])
        with open(j2k, "rb") as fh:
            codes.append(fh.read())
        os.remove(raw)
        os.remove(j2k)
    ds.PixelData = encapsulate(codes)
    ds["PixelData"].is_undefined_length = True
    ds["PixelData"].VR = "OB"
    if samples > 1:
        ds.PlanarConfiguration = 0
    ds.file_meta.TransferSyntaxUID = "1.2.840.10008.1.2.4.90"
    ds.save_as(out, write_like_original=False)


def rewrite_frames(path, frames, pad, fragment_size=None):
    """Rewrites the compressed file's frames. pad: each frame's codestream (without the zero
    byte its writer padded it with) ends with 0xFF fill bytes, one after an odd length, two
    after an even one. fragment_size: each frame is split into items of that many bytes."""
    from pydicom.encaps import generate_pixel_data_frame
    ds = pydicom.dcmread(path)
    value = bytearray(b"\xfe\xff\x00\xe0" + bytes(4))  # an empty offset table
    for frame in generate_pixel_data_frame(ds.PixelData, frames):
        code = bytes(frame)
        if pad:
            if code.endswith(b"\xff\xd9\x00"):
                code = code[:-1]
            if not code.endswith(b"\xff\xd9"):
                raise RuntimeError("a frame that does not end with its end marker")
            code += b"\xff" * (1 if len(code) % 2 else 2)
        step = fragment_size or len(code)
        for at in range(0, len(code), step):
            piece = code[at:at + step]
            value += b"\xfe\xff\x00\xe0" + len(piece).to_bytes(4, "little") + piece
    ds.PixelData = bytes(value)
    ds["PixelData"].is_undefined_length = True
    ds.save_as(path, write_like_original=False)


def make(out, spec, transcode, icon=False):
    rows, cols, frames, samples, planar, bits, signed = parse(spec)
    stored = stored_bits(spec)
    pixels = formula(rows, cols, frames, samples, bits, signed, stored)
    meta = FileMetaDataset()
    meta.MediaStorageSOPClassUID = "1.2.840.10008.5.1.4.1.1.7"
    meta.MediaStorageSOPInstanceUID = generate_uid()
    meta.TransferSyntaxUID = ExplicitVRLittleEndian
    ds = FileDataset(out, Dataset(), file_meta=meta, preamble=b"\0" * 128)
    ds.SOPClassUID = meta.MediaStorageSOPClassUID
    ds.SOPInstanceUID = meta.MediaStorageSOPInstanceUID
    ds.Modality = "OT"
    ds.Rows, ds.Columns = rows, cols
    ds.SamplesPerPixel = samples
    ds.PhotometricInterpretation = "RGB" if samples == 3 else "MONOCHROME2"
    if samples > 1:
        ds.PlanarConfiguration = planar
    ds.NumberOfFrames = frames
    ds.BitsAllocated = bits
    ds.BitsStored = stored
    ds.HighBit = stored - 1
    ds.PixelRepresentation = signed
    arr = pixels
    if samples > 1 and planar == 1:
        arr = np.ascontiguousarray(np.moveaxis(arr, 3, 1))  # frames, samples, rows, cols
    ds.PixelData = arr.tobytes()
    if icon:
        # A 4 x 4 8-bit icon (values 0..15) in a sequence item.
        item = Dataset()
        item.Rows = item.Columns = 4
        item.SamplesPerPixel = 1
        item.PhotometricInterpretation = "MONOCHROME2"
        item.BitsAllocated = item.BitsStored = 8
        item.HighBit = 7
        item.PixelRepresentation = 0
        item.PixelData = bytes(range(16))
        ds.IconImageSequence = [item]
    ds.is_little_endian = True
    ds.is_implicit_VR = False
    native = out + ".native.dcm"
    ds.save_as(native, write_like_original=False)
    if transcode == "none":
        os.replace(native, out)
        return
    padded = transcode.endswith("ff")
    coder = transcode[:-2] if padded else transcode
    if coder in ("j2k", "j2kfs"):
        opj_j2k(native, out, pixels, spec)
    else:
        options = {"te": ["dcmconv", "+te"], "ti": ["dcmconv", "+ti"], "tb": ["dcmconv", "+tb"],
                   "td": ["dcmconv", "+td"], "jpeg": ["dcmcjpeg"], "jpegfs": ["dcmcjpeg"],
                   "rle": ["dcmcrle"], "jpeg12": ["dcmcjpeg", "+ee"], "jpeg8": ["dcmcjpeg", "+eb"]}[coder]
        if coder == "jpegfs" and not padded:
            options = options + ["+fs", "1"]
        run(options + [native, out])
    os.remove(native)
    if padded:
        # pydicom (through GDCM) decodes the padded frames; GDCM does not join a JPEG 2000
        # frame split into items, so the frames are split once they are checked.
        rewrite_frames(out, frames, True)
        check_pixels(pydicom.dcmread(out), pixels, frames, "pydicom, " + transcode)
        if coder.endswith("fs"):
            rewrite_frames(out, frames, False, 1024)


def check(path, spec):
    rows, cols, frames, samples, planar, bits, signed = parse(spec)
    expected = formula(rows, cols, frames, samples, bits, signed, stored_bits(spec))
    dump = run(["dcmdump", "-q", "+L", path])
    problems = [line for line in dump.splitlines() if line.startswith(("W:", "E:"))]
    if problems:
        raise RuntimeError("dcmdump: " + "; ".join(problems))
    ds = pydicom.dcmread(path)
    ts = str(ds.file_meta.TransferSyntaxUID)
    native = path
    with tempfile.TemporaryDirectory() as tmp:
        if ts == "1.2.840.10008.1.2.4.70":
            native = os.path.join(tmp, "d.dcm")
            run(["dcmdjpeg", path, native])
        elif ts == "1.2.840.10008.1.2.5":
            # Both decoders: DCMTK's and pydicom's own RLE handler.
            check_pixels(ds, expected, frames, "pydicom RLE")
            native = os.path.join(tmp, "d.dcm")
            run(["dcmdrle", path, native])
        nds = pydicom.dcmread(native)
        check_pixels(nds, expected, frames, "native " + ts)


def check_pixels(ds, expected, frames, label):
    arr = ds.pixel_array
    arr = arr.astype(arr.dtype.newbyteorder("=")).reshape(expected.shape)
    if arr.dtype != expected.dtype:
        raise RuntimeError("%s: dtype %s, expected %s" % (label, arr.dtype, expected.dtype))
    if not np.array_equal(arr, expected):
        bad = np.argwhere(arr != expected)[0]
        raise RuntimeError("%s: pixel %s is %s, expected %s" % (label, tuple(bad), arr[tuple(bad)],
                                                               expected[tuple(bad)]))


def command(args):
    if args[0] == "make":
        make(args[1], args[2], args[3], len(args) > 4 and args[4] == "icon")
    elif args[0] == "decode":
        run(["dcmdjpeg", args[1], args[2]])
    elif args[0] == "check":
        check(args[1], args[2])
    else:
        raise RuntimeError("unknown command %r" % args[0])


def job(line):
    try:
        command(line.split())
        return "OK"
    except Exception as e:  # reported per job to the calling test
        return "FAIL " + " | ".join(str(e).splitlines())


def batch(jobs, results):
    with open(jobs) as f:
        lines = [line.strip() for line in f if line.strip()]
    # The jobs spend most of their time waiting for the DCMTK tools, so a few threads overlap them.
    with ThreadPoolExecutor(max_workers=max(1, min(4, os.cpu_count() or 1))) as pool:
        out = list(pool.map(job, lines))
    with open(results, "w") as f:
        for line in out:
            f.write(line + "\n")


def main():
    try:
        if sys.argv[1] == "batch":
            batch(sys.argv[2], sys.argv[3])
        else:
            command(sys.argv[1:])
    except Exception as e:  # reported to the calling test
        sys.stderr.write("%s\n" % e)
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
