"""Independent peer for the stream tests: Python's own zlib module, pydicom
and DCMTK's dcmconv. Run by the C++ tests as a subprocess.

  zlib_peer.py compress MODE IN OUT      MODE: zlib | raw; writes the compressed IN
  zlib_peer.py check MODE COMPRESSED ORIG exit 0 when COMPRESSED inflates to ORIG
  zlib_peer.py crc FILE                  prints the CRC-32 of FILE in decimal
  zlib_peer.py deflated-dicom DIR        writes DIR/deflated.dcm (dcmconv +td),
                                         DIR/expected.bin (the data set as dcmconv +te
                                         inflates it) and DIR/meta_end.txt
"""
import struct
import subprocess
import sys
import zlib


def compress(mode, data):
    if mode == "zlib":
        return zlib.compress(data)
    obj = zlib.compressobj(9, zlib.DEFLATED, -15)
    return obj.compress(data) + obj.flush()


def decompress(mode, data):
    if mode == "zlib":
        return zlib.decompress(data)
    obj = zlib.decompressobj(-15)
    out = obj.decompress(data) + obj.flush()
    if not obj.eof:
        raise ValueError("raw deflate stream not ended")
    return out


def meta_end(data):
    if data[128:132] != b"DICM":
        raise ValueError("no DICM marker")
    group_length = struct.unpack("<I", data[140:144])[0]
    return 144 + group_length


def deflated_dicom(folder):
    from pydicom.dataset import Dataset, FileMetaDataset
    from pydicom.uid import ExplicitVRLittleEndian

    ds = Dataset()
    ds.PatientName = "Deflate^Test"
    ds.PatientID = "STREAMS-1"
    ds.StudyInstanceUID = "1.2.826.0.1.3680043.8.498.1"
    ds.SOPClassUID = "1.2.840.10008.5.1.4.1.1.2"
    ds.SOPInstanceUID = "1.2.826.0.1.3680043.8.498.2"
    ds.Modality = "CT"
    ds.Rows = 96
    ds.Columns = 80
    ds.BitsAllocated = 16
    ds.BitsStored = 16
    ds.HighBit = 15
    ds.PixelRepresentation = 0
    ds.SamplesPerPixel = 1
    ds.PhotometricInterpretation = "MONOCHROME2"
    ds.PixelData = bytes(((i * 37) ^ (i >> 5)) & 0xFF for i in range(96 * 80 * 2))
    meta = FileMetaDataset()
    meta.TransferSyntaxUID = ExplicitVRLittleEndian
    meta.MediaStorageSOPClassUID = ds.SOPClassUID
    meta.MediaStorageSOPInstanceUID = ds.SOPInstanceUID
    ds.file_meta = meta
    ds.is_little_endian = True
    ds.is_implicit_VR = False
    plain = folder + "/plain.dcm"
    deflated = folder + "/deflated.dcm"
    back = folder + "/back.dcm"
    ds.save_as(plain, write_like_original=False)
    subprocess.run(["dcmconv", "+td", plain, deflated], check=True, timeout=60)
    subprocess.run(["dcmconv", "+te", deflated, back], check=True, timeout=60)
    deflated_bytes = open(deflated, "rb").read()
    back_bytes = open(back, "rb").read()
    expected = back_bytes[meta_end(back_bytes):]
    # The tool's inflation must agree with zlib's own.
    if decompress("raw", deflated_bytes[meta_end(deflated_bytes):]) != expected:
        raise ValueError("dcmconv and zlib disagree")
    open(folder + "/expected.bin", "wb").write(expected)
    open(folder + "/meta_end.txt", "w").write(str(meta_end(deflated_bytes)))


def main(argv):
    cmd = argv[1]
    if cmd == "compress":
        data = open(argv[3], "rb").read()
        open(argv[4], "wb").write(compress(argv[2], data))
        return 0
    if cmd == "check":
        out = decompress(argv[2], open(argv[3], "rb").read())
        return 0 if out == open(argv[4], "rb").read() else 1
    if cmd == "crc":
        print(zlib.crc32(open(argv[2], "rb").read()) & 0xFFFFFFFF)
        return 0
    if cmd == "deflated-dicom":
        deflated_dicom(argv[2])
        return 0
    return 2


if __name__ == "__main__":
    sys.exit(main(sys.argv))
