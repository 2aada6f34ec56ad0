"""The independent side of the multi-frame dimension peer test (pydicom).

usage: dimension_peer.py OUTFILE.dcs FILE.dcs [FILE.dcs ...]

1. For each FILE (written by the toolkit) prints "file=FILE", then one line per
   attribute of the two dimension sequences, "Sequence[i].Name=VR|value" (a tag value
   as gggg,eeee), in data-set order; or "error=..." when the file cannot be read.
2. Writes a data set of its own with both sequences to OUTFILE and prints
   "written=OUTFILE".
Exit code 1 when any file failed.
"""
import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), ".."))

from peer_listing import read_each, show_named  # noqa: E402
from pydicom.dataset import Dataset, FileDataset, FileMetaDataset
from pydicom.sequence import Sequence
from pydicom.tag import Tag
from pydicom.uid import ExplicitVRLittleEndian

NAMES = {
    Tag(0x0020, 0x9221): "DimensionOrganizationSequence",
    Tag(0x0020, 0x9222): "DimensionIndexSequence",
    Tag(0x0020, 0x9164): "DimensionOrganizationUID",
    Tag(0x0020, 0x9165): "DimensionIndexPointer",
    Tag(0x0020, 0x9167): "FunctionalGroupPointer",
    Tag(0x0020, 0x9213): "DimensionIndexPrivateCreator",
    Tag(0x0020, 0x9238): "FunctionalGroupPrivateCreator",
    Tag(0x0020, 0x9421): "DimensionDescriptionLabel",
}


def text(element):
    if element.VR == "AT":
        tag = Tag(element.value)
        return "%04X,%04X" % (tag.group, tag.element)
    return str(element.value)


def write(path):
    meta = FileMetaDataset()
    meta.MediaStorageSOPClassUID = "1.2.840.10008.5.1.4.1.1.501.1"
    meta.MediaStorageSOPInstanceUID = "1.2.826.0.1.3680043.2.1125.78.1"
    meta.TransferSyntaxUID = ExplicitVRLittleEndian
    ds = FileDataset(path, {}, file_meta=meta, preamble=b"\0" * 128)
    ds.is_little_endian = True
    ds.is_implicit_VR = False
    ds.SOPClassUID = meta.MediaStorageSOPClassUID
    ds.SOPInstanceUID = meta.MediaStorageSOPInstanceUID
    ds.add_new((0x4010, 0x103A), "CS", "V03")
    organization = Dataset()
    organization.add_new((0x0020, 0x9164), "UI", "1.2.826.0.1.3680043.2.1125.78.5")
    ds.add_new((0x0020, 0x9221), "SQ", Sequence([organization]))
    first = Dataset()
    first.add_new((0x0020, 0x9165), "AT", 0x00209056)
    first.add_new((0x0020, 0x9167), "AT", 0x00209111)
    first.add_new((0x0020, 0x9164), "UI", "1.2.826.0.1.3680043.2.1125.78.5")
    first.add_new((0x0020, 0x9421), "LO", "Stack ID")
    second = Dataset()
    second.add_new((0x0020, 0x9165), "AT", 0x00291010)
    second.add_new((0x0020, 0x9213), "LO", "ACME 1.0")
    second.add_new((0x0020, 0x9164), "UI", "1.2.826.0.1.3680043.2.1125.78.5")
    second.add_new((0x0020, 0x9421), "LO", "Private index")
    ds.add_new((0x0020, 0x9222), "SQ", Sequence([first, second]))
    ds.save_as(path, write_like_original=False)
    print("written=" + path)


def main():
    ok = read_each(sys.argv[2:], lambda ds: show_named(ds, NAMES, text), force=True)
    write(sys.argv[1])
    return 0 if ok else 1


if __name__ == "__main__":
    sys.exit(main())
