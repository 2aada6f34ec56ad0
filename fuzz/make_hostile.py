#!/usr/bin/python3
"""Writes the hand-made hostile inputs of the regression corpus.

    /usr/bin/python3 fuzz/make_hostile.py [tests/data/corpus]

Every file is written byte by byte (or transcoded with DCMTK / opj_compress and
patched) so that exactly one thing is wrong with it; the valid files they derive
from go to valid/. Folders (read by tests/corpus/CorpusTest.cpp):
  read/              whole streams for DicosFile::Read
  network_explicit/  bare data sets for DicosFile::ReadForNetworkProtocol,
  network_implicit/  explicit / implicit VR little endian
  valid/             the valid streams the test also cuts at every byte
  rle/, jpeg8/, j2k/ single frames behind the 6-byte image description of
                     fuzz/FuzzCodec.h, for the decoders
  threat_roi/        whole threat detection reports that read as files but whose
                     region-of-interest mask must be refused by the threat sequence
"""
import os
import struct
import subprocess
import sys
import tempfile
import zlib

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import make_seeds  # noqa: E402

CT = make_seeds.CT_SOP_CLASS
INSTANCE = "1.2.826.0.1.3680043.10.1085.99.1"
EXPLICIT = "1.2.840.10008.1.2.1"
IMPLICIT = "1.2.840.10008.1.2"
DEFLATED = "1.2.840.10008.1.2.1.99"
LONG_VRS = {b"OB", b"OW", b"OF", b"OD", b"OL", b"OV", b"SQ", b"UT", b"UN", b"UC", b"UR", b"SV", b"UV"}
UNDEFINED = 0xFFFFFFFF


def pad(value, vr):
    if len(value) % 2:
        value += b"\0" if vr in (b"UI", b"OB", b"UN") else b" "
    return value


def element(group, elem, vr, value=b"", explicit=True, length=None):
    vr = vr.encode() if isinstance(vr, str) else vr
    if isinstance(value, str):
        value = pad(value.encode(), vr)
    n = len(value) if length is None else length
    if not explicit:
        return struct.pack("<HHI", group, elem, n) + value
    if vr in LONG_VRS:
        return struct.pack("<HH2sHI", group, elem, vr, 0, n) + value
    return struct.pack("<HH2sH", group, elem, vr, n) + value


def us(group, elem, n, explicit=True):
    return element(group, elem, "US", struct.pack("<H", n), explicit)


def item(content, undefined=True):
    if undefined:
        return struct.pack("<HHI", 0xFFFE, 0xE000, UNDEFINED) + content + struct.pack("<HHI", 0xFFFE, 0xE00D, 0)
    return struct.pack("<HHI", 0xFFFE, 0xE000, len(content)) + content


def sequence(group, elem, items, explicit=True):
    body = b"".join(item(i) for i in items)
    return element(group, elem, "SQ", body + struct.pack("<HHI", 0xFFFE, 0xE0DD, 0), explicit, length=UNDEFINED)


def meta(transfer_syntax, group_length=None):
    body = (element(2, 1, "OB", b"\0\1") + element(2, 2, "UI", CT) + element(2, 3, "UI", INSTANCE) +
            element(2, 4, "CS", "V03") + element(2, 0x10, "UI", transfer_syntax) +
            element(2, 0x12, "UI", "1.2.826.0.1.3680043.10.1085") + element(2, 0x13, "SH", "ZORVA_HOSTILE"))
    n = len(body) if group_length is None else group_length
    return b"\0" * 128 + b"DICM" + element(2, 0, "UL", struct.pack("<I", n)) + body


def ct(explicit=True, rows=4, columns=6, frames=2, samples=1, bits=16, pixels=None, number_of_frames=None,
       extra=(), pixel_element=None):
    """A small CT data set; `extra` holds (tag, encoded element) pairs merged in tag order."""
    e = explicit
    if pixels is None and pixel_element is None:
        pixels = bytes((i * 7) & 0xFF for i in range(rows * columns * frames * samples * bits // 8))
    # Number of Frames is US in DICOS (an implicit-VR reader takes it as US).
    frames_el = number_of_frames if number_of_frames is not None else us(0x28, 8, frames, e)
    inner = element(0x18, 0x50, "DS", "2.5", e) + element(0x28, 0x30, "DS", "0.5\\0.5", e)
    parts = [
        ((0x0008, 0x0016), element(8, 0x16, "UI", CT, e)),
        ((0x0008, 0x0018), element(8, 0x18, "UI", INSTANCE, e)),
        ((0x0008, 0x0060), element(8, 0x60, "CS", "CT", e)),
        ((0x0010, 0x0020), element(0x10, 0x20, "LO", "OOI-7", e)),
        ((0x0028, 0x0002), us(0x28, 2, samples, e)),
        ((0x0028, 0x0004), element(0x28, 4, "CS", "MONOCHROME2" if samples == 1 else "RGB", e)),
        ((0x0028, 0x0006), us(0x28, 6, 0, e) if samples > 1 else b""),
        ((0x0028, 0x0008), frames_el),
        ((0x0028, 0x0010), us(0x28, 0x10, rows, e)),
        ((0x0028, 0x0011), us(0x28, 0x11, columns, e)),
        ((0x0028, 0x0100), us(0x28, 0x100, bits, e)),
        ((0x0028, 0x0101), us(0x28, 0x101, min(bits, 16), e)),
        ((0x0028, 0x0102), us(0x28, 0x102, min(bits, 16) - 1, e)),
        ((0x0028, 0x0103), us(0x28, 0x103, 0, e)),
        ((0x0028, 0x9110), sequence(0x28, 0x9110, [inner], e)),
        ((0x4010, 0x103A), element(0x4010, 0x103A, "CS", "V03", e)),
        ((0x7FE0, 0x0010), pixel_element if pixel_element is not None else
         element(0x7FE0, 0x10, "OW" if bits > 8 else "OB", pixels, e)),
    ]
    tags = {t for t, _ in extra}
    parts = [p for p in parts if p[0] not in tags] + list(extra)
    parts.sort(key=lambda p: p[0])
    return b"".join(b for _, b in parts if b)


def deflate_claiming_element():
    noise = bytearray()
    state = 2026
    while len(noise) < 64 * 1024:
        state = (state * 1103515245 + 12345) & 0xFFFFFFFF
        noise.append(state >> 24)
    head = ct(True).split(element(0x4010, 0x103A, "CS", "V03"))[0]
    body = head + element(0x42, 0x11, "OB", b"", length=32 << 20) + bytes(noise)
    c = zlib.compressobj(9, zlib.DEFLATED, -15)
    return meta(DEFLATED) + c.compress(body) + c.flush()


def fl(group, elem, values):
    return element(group, elem, "FL", struct.pack("<%df" % len(values), *values))


def threat_report(extents, mask):
    """A machine baggage report with one threat whose region has these extents and mask bytes."""
    roi = fl(0x4010, 0x1004, [0.0, 0.0, 0.0]) + fl(0x4010, 0x1005, extents) + element(0x4010, 0x1006, "OB", pad(mask, b"OB"), length=len(mask) + len(mask) % 2)
    references = sequence(0x0008, 0x114A, [element(0x0008, 0x1150, "UI", CT) + element(0x0008, 0x1155, "UI", INSTANCE)])
    representation = (references + sequence(0x4010, 0x1001, [roi]) + fl(0x4010, 0x1017, [1000.0]) +
                      fl(0x4010, 0x1018, [1.5]))
    assessment = (element(0x4010, 0x1012, "CS", "EXPLOSIVE") + element(0x4010, 0x1014, "CS", "SHIELD") +
                  element(0x4010, 0x1015, "CS", "THREAT"))
    threat = (us(0x4010, 0x1010, 1) + sequence(0x4010, 0x1037, [representation]) +
              sequence(0x4010, 0x1038, [assessment]) + element(0x4010, 0x1080, "DT", "20261214061500") +
              element(0x4010, 0x1081, "DT", "20261214061502") + fl(0x4010, 0x1082, [2000.0]))
    return (meta(EXPLICIT) + element(0x0008, 0x0016, "UI", CT) + element(0x0008, 0x0018, "UI", INSTANCE) +
            sequence(0x4010, 0x1011, [threat]) + element(0x4010, 0x1027, "CS", "MACHINE") +
            element(0x4010, 0x1031, "CS", "ALARM") + element(0x4010, 0x103A, "CS", "V03") +
            element(0x4010, 0x1042, "CS", "BAGGAGE"))


def threat_rois(put):
    nan = struct.unpack("<f", b"\x00\x00\xc0\x7f")[0]
    inf = float("inf")
    put("threat_roi", "hostile-roi-extents-nan.dcs", threat_report([nan, 4.0, 1.0], b"\xff" * 2))
    put("threat_roi", "hostile-roi-extents-infinite.dcs", threat_report([4.0, inf, 1.0], b"\xff" * 2))
    put("threat_roi", "hostile-roi-extents-negative.dcs", threat_report([4.0, 4.0, -2.0], b"\xff" * 4))
    put("threat_roi", "hostile-roi-extents-2-32.dcs", threat_report([4294967296.0, 1.0, 1.0], b"\xff" * 2))
    # 4e9 cubed bits do not fit in 64 bits; 4e9 squared (one slice) fit but need 2e18 bytes.
    put("threat_roi", "hostile-roi-bits-past-64.dcs", threat_report([4e9, 4e9, 4e9], b"\xff" * 2))
    put("threat_roi", "hostile-roi-mask-too-small-for-huge-extents.dcs", threat_report([4e9, 4e9, 0.0], b"\xff" * 2))
    # 4 x 4 x 2 voxels need 4 bytes (5 with a pad); 6 and 2 are refused.
    put("threat_roi", "hostile-roi-mask-e-plus-2.dcs", threat_report([4.0, 4.0, 2.0], b"\xff" * 6))
    put("threat_roi", "hostile-roi-mask-short.dcs", threat_report([4.0, 4.0, 2.0], b"\xff" * 2))


def main():
    root = sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(os.path.abspath(__file__)), "..",
                                                              "tests", "data", "corpus")
    folders = ["read", "network_explicit", "network_implicit", "valid", "rle", "jpeg8", "j2k", "threat_roi"]
    for f in folders:
        os.makedirs(os.path.join(root, f), exist_ok=True)

    def put(folder, name, data):
        with open(os.path.join(root, folder, name), "wb") as f:
            f.write(data)

    # ---- valid bases ------------------------------------------------------------------
    put("valid", "ct_explicit_le.dcs", meta(EXPLICIT) + ct(True))
    put("valid", "ct_implicit_le.dcs", meta(IMPLICIT) + ct(False))
    put("valid", "ct_explicit_le.ds", ct(True))
    put("valid", "ct_implicit_le.ds", ct(False))

    # ---- lengths larger than the file -------------------------------------------------
    short_lo = element(0x10, 0x20, "LO", b"OOI-7 ", length=0xFFF0)
    put("read", "hostile-length-beyond-file-lo.dcs", meta(EXPLICIT) + ct(True)[:0] +
        ct(True, extra=[((0x0010, 0x0020), b"")]).split(element(0x4010, 0x103A, "CS", "V03"))[0] + short_lo)
    put("read", "hostile-length-beyond-file-pixel.dcs",
        meta(EXPLICIT) + ct(True, pixel_element=element(0x7FE0, 0x10, "OW", b"\0" * 48, length=0x7FFFFFFE)))
    put("read", "hostile-length-beyond-file-meta-group.dcs", meta(EXPLICIT, group_length=0xFFFFFF00) + ct(True))
    put("read", "hostile-length-beyond-file-sequence.dcs",
        meta(EXPLICIT) + ct(True, extra=[((0x0028, 0x9110), element(0x28, 0x9110, "SQ", item(b""), length=0x00FFFFF0))]))
    put("read", "hostile-length-beyond-file-item.dcs",
        meta(EXPLICIT) + ct(True, extra=[((0x0028, 0x9110), element(0x28, 0x9110, "SQ", struct.pack(
            "<HHI", 0xFFFE, 0xE000, 0x7FFFFFF0) + b"\0" * 8, length=UNDEFINED))]))
    put("network_explicit", "hostile-length-beyond-file.ds",
        ct(True, pixel_element=element(0x7FE0, 0x10, "OW", b"\0" * 48, length=0xFFFFFFF0)))
    put("network_implicit", "hostile-length-beyond-file.ds",
        ct(False, extra=[((0x0010, 0x0020), element(0x10, 0x20, "LO", b"OOI-7 ", False, length=0x10000000))]))

    # ---- 0xFFFFFFFF lengths outside sequences ----------------------------------------
    put("read", "hostile-undefined-length-ut.dcs",
        meta(EXPLICIT) + ct(True, extra=[((0x0040, 0xA160), element(0x40, 0xA160, "UT", b"TEXT", length=UNDEFINED))]))
    put("read", "hostile-undefined-length-ob.dcs",
        meta(EXPLICIT) + ct(True, extra=[((0x0042, 0x0011), element(0x42, 0x11, "OB", b"\0" * 8, length=UNDEFINED))]))
    put("read", "hostile-undefined-length-meta.dcs",
        b"\0" * 128 + b"DICM" + element(2, 0, "UL", struct.pack("<I", 200)) + element(2, 1, "OB", b"\0\1", length=UNDEFINED) +
        meta(EXPLICIT)[144:] + ct(True))
    put("network_implicit", "hostile-undefined-length-lo.ds",
        ct(False, extra=[((0x0010, 0x0020), element(0x10, 0x20, "LO", b"OOI-7 ", False, length=UNDEFINED))]))
    put("network_explicit", "hostile-undefined-length-ut.ds",
        ct(True, extra=[((0x0040, 0xA160), element(0x40, 0xA160, "UT", b"TEXT", length=UNDEFINED))]))

    # ---- sequences nested 10,000 deep --------------------------------------------------
    for explicit, folder, suffix in ((True, "read", ".dcs"), (False, "network_implicit", ".ds")):
        depth = 10000
        inner = element(0x10, 0x20, "LO", "DEEP", explicit)
        open_parts = element(0x40, 0xA730, "SQ", b"", explicit, length=UNDEFINED) + struct.pack(
            "<HHI", 0xFFFE, 0xE000, UNDEFINED)
        close_parts = struct.pack("<HHI", 0xFFFE, 0xE00D, 0) + struct.pack("<HHI", 0xFFFE, 0xE0DD, 0)
        nested = open_parts * depth + inner + close_parts * depth
        data = ct(explicit, extra=[((0x0040, 0xA730), nested)])
        put(folder, "hostile-sequences-nested-10000" + suffix, (meta(EXPLICIT) if folder == "read" else b"") + data)

    # ---- Number of Frames far larger than the data --------------------------------------
    put("read", "hostile-frames-beyond-data-is.dcs",
        meta(EXPLICIT) + ct(True, frames=2, number_of_frames=element(0x28, 8, "IS", "2000000000")))
    put("read", "hostile-frames-beyond-data-us.dcs",
        meta(EXPLICIT) + ct(True, frames=2, number_of_frames=us(0x28, 8, 65535)))
    put("network_implicit", "hostile-frames-beyond-data.ds",
        ct(False, frames=1, number_of_frames=us(0x28, 8, 40000, False)))

    # ---- Rows x Columns overflowing 32 bits ---------------------------------------------
    # 32768 x 32768 x 2 frames x 2 bytes is 2^32: zero in 32-bit arithmetic, so an empty pixel
    # element "fits"; the others overflow 32 bits without wrapping to the data's length.
    put("read", "hostile-rows-columns-wrap-to-zero.dcs",
        meta(EXPLICIT) + ct(True, rows=32768, columns=32768, frames=2, bits=16,
                            pixel_element=element(0x7FE0, 0x10, "OW", b"")))
    put("read", "hostile-rows-columns-overflow-rgb8.dcs",
        meta(EXPLICIT) + ct(True, rows=65535, columns=65535, frames=1, samples=3, bits=8,
                            pixel_element=element(0x7FE0, 0x10, "OB", b"\1" * 16)))
    put("read", "hostile-rows-columns-overflow.dcs",
        meta(EXPLICIT) + ct(True, rows=65535, columns=65535, frames=3, samples=3, bits=16,
                            pixel_element=element(0x7FE0, 0x10, "OW", b"\1" * 64)))
    put("network_explicit", "hostile-rows-columns-overflow.ds",
        ct(True, rows=65535, columns=65535, frames=65535, bits=16, pixel_element=element(0x7FE0, 0x10, "OW", b"\1" * 64)))

    # ---- encapsulated frames that disagree with the data set ---------------------------
    work = tempfile.mkdtemp(prefix="zorva_hostile_")
    import pydicom
    from pydicom.encaps import encapsulate, generate_pixel_data_frame

    def transcode(tool, ds, name):
        base = os.path.join(work, name + "_base.dcm")
        make_seeds.write_file(base, ds, EXPLICIT)
        out = os.path.join(work, name + ".dcm")
        if not make_seeds.run(tool + [base, out]):
            return None
        return pydicom.dcmread(out)

    def save(ds, folder, name):
        path = os.path.join(work, "out.dcm")
        ds.save_as(path, write_like_original=False)
        put(folder, name, open(path, "rb").read())

    jpeg = transcode(["dcmcjpeg", "+e1"], make_seeds.data_set(16, 8, 1, 8, 1, 1), "jpeg")
    if jpeg is not None:
        frame = next(generate_pixel_data_frame(jpeg.PixelData, 1))
        jpeg.Rows, jpeg.Columns = 16, 8  # the frame is 16 columns x 8 rows: transposed
        save(jpeg, "read", "hostile-jpeg-dimensions-disagree.dcs")
        jpeg.Rows, jpeg.Columns = 800, 1600  # far larger than the frame
        save(jpeg, "read", "hostile-jpeg-dimensions-larger.dcs")
        put("jpeg8", "hostile-dimensions-disagree.bin", make_seeds.description(8, 16, 1, 8) + frame)
        put("jpeg8", "hostile-samples-disagree.bin", make_seeds.description(16, 8, 3, 8) + frame)

    arr = make_seeds.image(16, 8, 1, 16, 1, 3)
    stream = make_seeds.j2k_stream(arr[0], 16, work)
    if stream is not None:
        j2k = make_seeds.data_set(16, 8, 1, 16, 1, 3)
        j2k.Rows, j2k.Columns = 16, 8
        j2k.PixelData = encapsulate([stream + (b"\0" if len(stream) % 2 else b"")])
        j2k["PixelData"].VR = "OB"
        j2k["PixelData"].is_undefined_length = True
        make_seeds.write_file(os.path.join(work, "j.dcm"), j2k, "1.2.840.10008.1.2.4.90")
        put("read", "hostile-j2k-dimensions-disagree.dcs", open(os.path.join(work, "j.dcm"), "rb").read())
        put("j2k", "hostile-dimensions-disagree.bin", make_seeds.description(8, 16, 1, 16) + stream)
        put("j2k", "hostile-precision-above-bits-allocated.bin", make_seeds.description(16, 8, 1, 8) + stream)

    rle = transcode(["dcmcrle"], make_seeds.data_set(16, 8, 1, 16, 1, 2), "rle")
    if rle is not None:
        frame = next(generate_pixel_data_frame(rle.PixelData, 1))
        count = struct.unpack_from("<I", frame)[0]
        variants = {
            "offset-beyond-frame": struct.pack("<I", count) + struct.pack("<I", 64) + struct.pack("<I", 0xFFFFFFF0) +
            frame[12:64] + frame[64:],
            "offsets-decreasing": struct.pack("<II", count, 64) + struct.pack("<I", 40) + frame[12:],
            "offset-inside-header": struct.pack("<II", count, 8) + frame[8:],
            "fifteen-segments": struct.pack("<I", 15) + frame[4:],
            "zero-segments": struct.pack("<I", 0) + frame[4:],
        }
        for name, data in variants.items():
            put("rle", "hostile-%s.bin" % name, make_seeds.description(16, 8, 1, 16) + data)
            rle_copy = pydicom.dcmread(os.path.join(work, "rle.dcm"))
            rle_copy.PixelData = encapsulate([data + (b"\0" if len(data) % 2 else b"")])
            save(rle_copy, "read", "hostile-rle-%s.dcs" % name)

    # ---- deflate bombs ---------------------------------------------------------------
    def deflate_stream(chunks):
        c = zlib.compressobj(9, zlib.DEFLATED, -15)
        out = b""
        for chunk, repeat in chunks:
            for _ in range(repeat):
                out += c.compress(chunk)
        return out + c.flush()

    zeros = b"\0" * (1 << 20)
    # A valid data set followed by 64 MB of zeros (about 64 KB deflated).
    put("read", "hostile-deflate-bomb-zeros.dcs",
        meta(DEFLATED) + deflate_stream([(ct(True), 1), (zeros, 64)]))
    # An element that claims 4 GB, followed by 16 MB of zeros.
    put("read", "hostile-deflate-bomb-long-element.dcs",
        meta(DEFLATED) + deflate_stream([(ct(True, extra=[((0x0042, 0x0011), element(
            0x42, 0x11, "OB", b"", length=0xFFFFFFF0))]).split(element(0x4010, 0x103A, "CS", "V03"))[0], 1),
            (element(0x42, 0x11, "OB", b"", length=0xFFFFFFF0), 1), (zeros, 16)]))
    # An element that claims 32 MiB, followed by 64 KiB of bytes that do not compress:
    # within what deflate could expand them to, so only the bytes that arrive tell.
    put("read", "hostile-deflate-long-element-few-bytes.dcs", deflate_claiming_element())
    # Bytes that are no deflate stream at all.
    put("read", "hostile-deflate-garbage.dcs", meta(DEFLATED) + bytes(range(256)) * 4)

    # ---- deflate streams that stop before their end -----------------------------------
    # The elements before the pixel data deflate whole and end on a byte boundary
    # (full flush); the pixel data follows in blocks of its own.
    whole = ct(True)
    head = ct(True, pixel_element=b"")
    assert whole.startswith(head)
    c = zlib.compressobj(9, zlib.DEFLATED, -15)
    deflated_head = c.compress(head) + c.flush(zlib.Z_FULL_FLUSH)
    deflated_rest = c.compress(whole[len(head):]) + c.flush()
    # A reserved block type (BTYPE 11) where the pixel data's block begins: inflate
    # reports a data error after the complete elements before it.
    put("read", "hostile-deflate-corrupt-block.dcs", meta(DEFLATED) + deflated_head + b"\x06" + deflated_rest[1:])
    # The deflate stream cut at an element boundary, without its final block.
    put("read", "hostile-deflate-cut-without-final-block.dcs", meta(DEFLATED) + deflated_head)

    threat_rois(put)
    return 0


if __name__ == "__main__":
    sys.exit(main())
