#!/usr/bin/python3
"""Writes the seed inputs of the libFuzzer harnesses.

    /usr/bin/python3 fuzz/make_seeds.py OUTPUT_FOLDER

OUTPUT_FOLDER/<harness>/ receives small valid inputs for that harness:
  fuzz_read_buffer        whole DICOS streams in every transfer syntax the toolkit
                          reads (native explicit/implicit/big endian, deflated, JPEG
                          lossless/baseline/extended, RLE, JPEG 2000), written with
                          pydicom and transcoded with DCMTK, the OD and 32-bit
                          pixel files of tests/dicosfile/file/dicom_writer_files.py,
                          plus the files of tests/data/corpus/read
  fuzz_network_explicit   the bare data sets (no preamble, no meta group) of the
  fuzz_network_implicit   explicit and implicit VR little-endian streams
  fuzz_network_rle        and of the RLE streams (the toolkit's own come from
                          fuzz/write_seeds.cpp)
  fuzz_jpeg8/12/16, fuzz_rle, fuzz_j2k
                          single frames taken from the encapsulated streams, each
                          behind the 6-byte image description of fuzz/FuzzCodec.h
  fuzz_pdu                the A-ASSOCIATE-RQs of DCMTK's echoscu, storescu (with a user
                          name and password) and getscu, caught on a loopback socket
                          (the toolkit's own PDUs come from fuzz/write_seeds.cpp)
Needs pydicom, numpy, DCMTK (dcmconv, dcmcjpeg, dcmcrle, echoscu, storescu, getscu) and
opj_compress; a tool that is missing only leaves its seeds out.
"""
import io
import os
import shutil
import socket
import struct
import subprocess
import sys
import tempfile
import zlib

import numpy as np
import pydicom
from pydicom.dataset import Dataset, FileMetaDataset
from pydicom.encaps import encapsulate, generate_pixel_data_frame
from pydicom.filewriter import write_dataset
from pydicom.filebase import DicomBytesIO
from pydicom.sequence import Sequence
from pydicom.uid import UID

CT_SOP_CLASS = "1.2.840.10008.5.1.4.1.1.501.1"
EXPLICIT_LE = "1.2.840.10008.1.2.1"
IMPLICIT_LE = "1.2.840.10008.1.2"
TIMEOUT = 60


def image(columns, rows, samples, bits_stored, frames, seed):
    rng = np.random.default_rng(seed)
    top = (1 << bits_stored) - 1
    y, x = np.mgrid[0:rows, 0:columns]
    planes = []
    for f in range(frames):
        base = ((x * 37 + y * 11 + f * 53) % (top + 1)).astype(np.int64)
        noise = rng.integers(0, max(2, top // 16), size=(rows, columns))
        planes.append(np.clip(base + noise, 0, top))
    arr = np.stack(planes)
    if samples > 1:
        arr = np.stack([arr, (top - arr), (arr // 2)][:samples], axis=-1)
    dtype = np.uint8 if bits_stored <= 8 else np.uint16
    return arr.astype(dtype)


def data_set(columns, rows, samples, bits_stored, frames, seed, frames_us=False):
    ds = Dataset()
    ds.SOPClassUID = CT_SOP_CLASS
    ds.SOPInstanceUID = "1.2.826.0.1.3680043.10.1085.9.%d" % seed
    ds.Modality = "CT"
    ds.PatientID = "OOI-%d" % seed
    ds.StudyDate = "20260101"
    ds.ContentTime = "120000.5"
    inner = Dataset()
    inner.SliceThickness = "2.5"
    inner.PixelSpacing = ["0.5", "0.5"]
    deeper = Dataset()
    deeper.FrameAcquisitionNumber = 1
    deeper.FrameReferenceDateTime = "20260101120000"
    inner.FrameContentSequence = Sequence([deeper])
    ds.SharedFunctionalGroupsSequence = Sequence([inner])
    ds.PerFrameFunctionalGroupsSequence = Sequence([Dataset() for _ in range(frames)])
    ds.SamplesPerPixel = samples
    ds.PhotometricInterpretation = "MONOCHROME2" if samples == 1 else "RGB"
    if samples > 1:
        ds.PlanarConfiguration = 0
    if frames_us:  # DICOS has Number of Frames as US; an implicit-VR reader takes it so
        ds.add_new((0x0028, 0x0008), "US", frames)
    else:  # DCMTK's transcoders want the DICOM IS
        ds.NumberOfFrames = frames
    ds.Rows = rows
    ds.Columns = columns
    ds.BitsAllocated = 8 if bits_stored <= 8 else 16
    ds.BitsStored = bits_stored
    ds.HighBit = bits_stored - 1
    ds.PixelRepresentation = 0
    ds.RescaleIntercept = "-1024"
    ds.RescaleSlope = "1"
    ds.add_new((0x4010, 0x103A), "CS", "V03")  # DICOS Version
    ds.add_new((0x4010, 0x1001), "SQ", Sequence())  # empty sequence
    arr = image(columns, rows, samples, bits_stored, frames, seed)
    ds.PixelData = arr.tobytes()
    ds["PixelData"].VR = "OB" if ds.BitsAllocated == 8 else "OW"
    return ds


def write_file(path, ds, transfer_syntax, implicit=False):
    meta = FileMetaDataset()
    meta.MediaStorageSOPClassUID = ds.SOPClassUID
    meta.MediaStorageSOPInstanceUID = ds.SOPInstanceUID
    meta.TransferSyntaxUID = UID(transfer_syntax)
    meta.ImplementationClassUID = "1.2.826.0.1.3680043.10.1085"
    meta.ImplementationVersionName = "ZORVA_SEED"
    meta.add_new((0x0002, 0x0004), "CS", "V03")
    ds.file_meta = meta
    ds.preamble = b"\0" * 128
    ds.is_little_endian = True
    ds.is_implicit_VR = implicit
    ds.save_as(path, write_like_original=False)


def run(args):
    try:
        subprocess.run(args, check=True, timeout=TIMEOUT, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        return True
    except (OSError, subprocess.SubprocessError):
        return False


def bare_data_set(path):
    """The bytes after the preamble and the meta group of a stream."""
    data = open(path, "rb").read()
    assert data[128:132] == b"DICM"
    group, element, vr, length = struct.unpack_from("<HH2sH", data, 132)
    assert (group, element, vr) == (2, 0, b"UL")
    meta_length = struct.unpack_from("<I", data, 140)[0]
    return data[144 + meta_length:]


def description(columns, rows, samples, bits_allocated, signed=False):
    code = {1: 0, 3: 1, 4: 2, 2: 3}[samples]
    return struct.pack("<HHBB", columns, rows, code, (0x80 if signed else 0) | ((bits_allocated - 1) & 0x1F))


def frames_of(path):
    ds = pydicom.dcmread(path)
    n = int(getattr(ds, "NumberOfFrames", 1) or 1)
    return ds, list(generate_pixel_data_frame(ds.PixelData, n))


def j2k_stream(arr, bits_stored, work):
    """One raw J2K codestream of a 2D (or RGB) frame through opj_compress."""
    rows, columns = arr.shape[:2]
    samples = arr.shape[2] if arr.ndim == 3 else 1
    src = os.path.join(work, "frame.%s" % ("pgm" if samples == 1 else "ppm"))
    top = (1 << bits_stored) - 1
    with open(src, "wb") as f:
        f.write(b"%s\n%d %d\n%d\n" % (b"P5" if samples == 1 else b"P6", columns, rows, top))
        f.write(arr.astype(">u2" if top > 255 else np.uint8).tobytes())
    out = os.path.join(work, "frame.j2k")
    resolutions = max(1, min(6, min(rows, columns).bit_length()))
    if not run(["opj_compress", "-i", src, "-o", out, "-n", str(resolutions)]):
        return None
    return open(out, "rb").read()


def first_pdu(args):
    """The first PDU that a DCMTK tool sends to a socket listening on 127.0.0.1 ("{port}"
    in the arguments is its port), or None. Every wait is bounded; the tool is killed."""
    listener = socket.socket(socket.AF_INET, socket.SOCK_STREAM)
    try:
        listener.bind(("127.0.0.1", 0))
        listener.listen(1)
        listener.settimeout(10)
        port = str(listener.getsockname()[1])
        try:
            tool = subprocess.Popen([port if a == "{port}" else a for a in args], stdout=subprocess.DEVNULL,
                                    stderr=subprocess.DEVNULL)
        except OSError:
            return None
        try:
            connection, _ = listener.accept()
            connection.settimeout(10)
            data = b""
            while len(data) < 6 or len(data) < 6 + struct.unpack(">I", data[2:6])[0]:
                chunk = connection.recv(65536)
                if not chunk or len(data) > 70000:
                    break
                data += chunk
            connection.close()
            return data if len(data) >= 6 else None
        except OSError:
            return None
        finally:
            tool.kill()
            tool.wait()
    finally:
        listener.close()


def pdu_seeds(put):
    """The association requests of DCMTK's tools, as fuzz_pdu seeds."""
    dcm = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "tests", "data", "corpus", "valid",
                       "ct_explicit_le.dcs")
    tools = [("echoscu", ["echoscu", "-aet", "ECHO_SCU", "127.0.0.1", "{port}"]),
             ("storescu_identity", ["storescu", "--user", "U", "--password", "P", "127.0.0.1", "{port}", dcm]),
             ("getscu", ["getscu", "127.0.0.1", "{port}", "-k", "QueryRetrieveLevel=PATIENT", "-k", "PatientID=X"])]
    for name, args in tools:
        data = first_pdu(args)
        if data:
            put("fuzz_pdu", "dcmtk_%s.pdu" % name, data)


def main():
    if len(sys.argv) != 2:
        print(__doc__)
        return 2
    root = sys.argv[1]
    harnesses = ["fuzz_read_buffer", "fuzz_network_explicit", "fuzz_network_implicit", "fuzz_network_rle", "fuzz_jpeg8",
                 "fuzz_jpeg12", "fuzz_jpeg16", "fuzz_rle", "fuzz_j2k", "fuzz_pdu",
                 "fuzz_pdatatf", "fuzz_command", "fuzz_identifier"]
    for h in harnesses:
        os.makedirs(os.path.join(root, h), exist_ok=True)

    def put(harness, name, data):
        with open(os.path.join(root, harness, name), "wb") as f:
            f.write(data)

    work = tempfile.mkdtemp(prefix="zorva_seeds_")
    try:
        # (columns, rows, samples, bits stored, frames)
        shapes = [(16, 8, 1, 8, 1), (8, 8, 1, 12, 2), (16, 4, 1, 16, 1), (8, 4, 3, 8, 1), (4, 2, 1, 16, 3)]
        for i, (columns, rows, samples, bits, frames) in enumerate(shapes):
            tag = "%dx%dx%d_%dbit_%dfr" % (columns, rows, samples, bits, frames)
            base = os.path.join(work, "base_%d.dcm" % i)
            ds = data_set(columns, rows, samples, bits, frames, i)
            write_file(base, ds, EXPLICIT_LE)
            put("fuzz_read_buffer", "explicit_le_%s.dcs" % tag, open(base, "rb").read())
            put("fuzz_network_explicit", "explicit_le_%s.ds" % tag, bare_data_set(base))
            implicit = os.path.join(work, "implicit_%d.dcm" % i)
            write_file(implicit, data_set(columns, rows, samples, bits, frames, i, True), IMPLICIT_LE, implicit=True)
            put("fuzz_read_buffer", "implicit_le_%s.dcs" % tag, open(implicit, "rb").read())
            put("fuzz_network_implicit", "implicit_le_%s.ds" % tag, bare_data_set(implicit))

            # Transcoded by DCMTK.
            conversions = [("big_endian", ["dcmconv", "+tb"]), ("deflated", ["dcmconv", "+td"])]
            if bits <= 16:
                conversions += [("jpeg_lossless_sv1", ["dcmcjpeg", "+e1"]), ("jpeg_lossless", ["dcmcjpeg", "+el"]),
                                ("rle", ["dcmcrle"])]
            if bits <= 8:
                conversions.append(("jpeg_baseline", ["dcmcjpeg", "+eb"]))
            if bits <= 12:
                conversions.append(("jpeg_extended", ["dcmcjpeg", "+ee"]))
            for name, tool in conversions:
                out = os.path.join(work, "%s_%d.dcm" % (name, i))
                if not run(tool + [base, out]):
                    continue
                put("fuzz_read_buffer", "%s_%s.dcs" % (name, tag), open(out, "rb").read())
                if name == "rle":
                    put("fuzz_network_rle", "rle_%s.ds" % tag, bare_data_set(out))
                if name.startswith("jpeg") or name == "rle":
                    enc, frame_list = frames_of(out)
                    bits_allocated = 8 if bits <= 8 else 16
                    if name == "rle":
                        harness = "fuzz_rle"
                    else:
                        harness = "fuzz_jpeg8" if bits <= 8 else ("fuzz_jpeg12" if bits <= 12 else "fuzz_jpeg16")
                        if name in ("jpeg_lossless_sv1", "jpeg_lossless") and bits > 12:
                            harness = "fuzz_jpeg16"
                    for k, fr in enumerate(frame_list[:2]):
                        put(harness, "%s_%s_f%d" % (name, tag, k),
                            description(columns, rows, samples, bits_allocated) + fr)

            # JPEG 2000 through opj_compress, encapsulated by pydicom.
            arr = image(columns, rows, samples, bits, frames, i)
            streams = []
            for f in range(frames):
                s = j2k_stream(arr[f], bits, work)
                if s is None:
                    break
                streams.append(s)
            if len(streams) == frames:
                bits_allocated = 8 if bits <= 8 else 16
                for k, s in enumerate(streams[:2]):
                    put("fuzz_j2k", "j2k_%s_f%d" % (tag, k), description(columns, rows, samples, bits_allocated) + s)
                j2k = data_set(columns, rows, samples, bits, frames, i)
                j2k.PixelData = encapsulate([s + (b"\0" if len(s) % 2 else b"") for s in streams])
                j2k["PixelData"].VR = "OB"
                j2k["PixelData"].is_undefined_length = True
                out = os.path.join(work, "j2k_%d.dcm" % i)
                write_file(out, j2k, "1.2.840.10008.1.2.4.90")
                put("fuzz_read_buffer", "j2k_lossless_%s.dcs" % tag, open(out, "rb").read())

        # A signed RLE frame and a 32-bit RLE frame for the decoder.
        for bits_allocated, signed in ((16, True), (32, False)):
            n = 6 * 4
            values = (np.arange(n, dtype=np.int64) * 977 - 5000).astype("<i4" if bits_allocated == 32 else "<i2")
            raw = values.tobytes()
            planes = bits_allocated // 8
            segs = []
            for p in range(planes):
                plane = raw[planes - 1 - p::planes]
                seg = bytearray()
                for j in range(0, len(plane), 128):
                    chunk = plane[j:j + 128]
                    seg.append(len(chunk) - 1)
                    seg += chunk
                if len(seg) % 2:
                    seg.append(0x80)
                segs.append(bytes(seg))
            header = struct.pack("<I", planes)
            offset = 64
            offs = []
            for s in segs:
                offs.append(offset)
                offset += len(s)
            header += b"".join(struct.pack("<I", o) for o in offs) + b"\0" * 4 * (15 - planes)
            put("fuzz_rle", "rle_handmade_%dbit_%s" % (bits_allocated, "signed" if signed else "unsigned"),
                description(6, 4, 1, bits_allocated, signed) + header + b"".join(segs))

        # OD elements (two reserved bytes and a 4-byte length) and 32-bit pixels in Pixel
        # Data (7FE0,0010), native and RLE, as DICOM writers store them: the files of the
        # read tests of DICOM writers.
        writers = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "tests", "dicosfile", "file",
                               "dicom_writer_files.py")
        written = os.path.join(work, "dicom_writers")
        os.makedirs(written, exist_ok=True)
        if run([sys.executable, writers, written]):
            for name in sorted(os.listdir(written)):
                if name.startswith("od-") or name in ("px32-explicit-le-signed.dcm", "px32-rle-unsigned.dcm"):
                    if name.endswith(".dcm"):
                        put("fuzz_read_buffer", "dicom_writer_" + name[:-4] + ".dcs",
                            open(os.path.join(written, name), "rb").read())

        pdu_seeds(put)

        # The hand-made hostile inputs join the file seeds.
        corpus = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "tests", "data", "corpus", "read")
        if os.path.isdir(corpus):
            for name in sorted(os.listdir(corpus)):
                path = os.path.join(corpus, name)
                if os.path.isfile(path):
                    put("fuzz_read_buffer", "corpus_" + name, open(path, "rb").read())
    finally:
        shutil.rmtree(work, ignore_errors=True)
    for h in harnesses:
        print("%-24s %d seeds" % (h, len(os.listdir(os.path.join(root, h)))))
    return 0


if __name__ == "__main__":
    sys.exit(main())
