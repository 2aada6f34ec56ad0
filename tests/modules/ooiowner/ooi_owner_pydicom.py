"""pydicom (an independent DICOM library) as the peer of the object-of-inspection and
owner tests.

usage: ooi_owner_pydicom.py ACTION:PATH [ACTION:PATH ...]

  read:PATH   prints "file=PATH", then one line per element: "GGGG,EEEE VR VALUE"
              (values joined by a backslash; a sequence gives "GGGG,EEEE SQ <N items>"
              and its items' elements follow with the prefix "GGGG,EEEE[i].").
  write:PATH  writes a V03 object (explicit VR little endian) with an object of
              inspection (two further identifiers, size, mass, routing code) and an
              OOI owner whose identification holds four codes; prints "wrote PATH".

The actions run in order in one process; the exit code is 1 when any failed.
"""
import sys

import pydicom
from pydicom.dataset import Dataset, FileMetaDataset
from pydicom.sequence import Sequence
from pydicom.uid import ExplicitVRLittleEndian

SOP_CLASS = "1.2.840.10008.5.1.4.1.1.501.1"


def value_text(elem):
    value = elem.value
    if value is None:
        return ""
    if isinstance(value, (list, tuple)) or type(value).__name__ == "MultiValue":
        return "\\".join(str(v) for v in value)
    if isinstance(value, bytes):
        return value.decode("ascii", "replace")
    return str(value)


def dump(ds, prefix):
    for elem in ds:
        tag = "%s%04X,%04X" % (prefix, elem.tag.group, elem.tag.element)
        if elem.VR == "SQ":
            print("%s SQ <%d items>" % (tag, len(elem.value)))
            for i, item in enumerate(elem.value):
                dump(item, "%s[%d]." % (tag, i))
        else:
            print("%s %s %s" % (tag, elem.VR, value_text(elem)))


def read(path):
    print("file=%s" % path)
    dump(pydicom.dcmread(path), "")


def code(value, designator, meaning, version=None):
    item = Dataset()
    item.add_new(0x00080100, "SH", value)
    item.add_new(0x00080102, "SH", designator)
    if version is not None:
        item.add_new(0x00080103, "SH", version)
    item.add_new(0x00080104, "LO", meaning)
    return item


def identifier(oid, authority, id_type):
    item = Dataset()
    item.add_new(0x00100020, "LO", oid)
    item.add_new(0x00100021, "LO", authority)
    item.add_new(0x00100022, "CS", id_type)
    return item


def write(path):
    instance = "1.2.826.0.1.3680043.10.1085.24.1"
    meta = FileMetaDataset()
    meta.MediaStorageSOPClassUID = SOP_CLASS
    meta.MediaStorageSOPInstanceUID = instance
    meta.TransferSyntaxUID = ExplicitVRLittleEndian
    meta.ImplementationClassUID = "1.2.826.0.1.3680043.10.1085.78"
    ds = Dataset()
    ds.file_meta = meta
    ds.SOPClassUID = SOP_CLASS
    ds.SOPInstanceUID = instance
    ds.add_new(0x4010103A, "CS", "V03")
    # Object of inspection.
    ds.add_new(0x00100020, "LO", "BAG-42")
    ds.add_new(0x00100021, "LO", "Airport 7")
    ds.add_new(0x00100022, "CS", "BARCODE")
    ds.add_new(0x00100040, "CS", "F")
    ds.add_new(0x00101002, "SQ", Sequence([identifier("P-1", "Passport Office", "TEXT"),
                                             identifier("T-2", "Airline", "RFID")]))
    ds.add_new(0x00101030, "DS", "72.5")
    ds.add_new(0x40101042, "CS", "PERSON")
    ds.add_new(0x40101043, "FL", [1.5, 2.25, 3.0])
    ds.add_new(0x40101064, "SQ", Sequence([code("R1", "DICOS", "Route One")]))
    ds.add_new(0x40101068, "LT", "carry-on")
    # OOI owner.
    owner = Dataset()
    owner.add_new(0x40101009, "CS", "BUSINESS")
    owner.add_new(0x40101022, "SS", -3)
    owner.add_new(0x00401101, "SQ", Sequence([
        code("ID-7", "AIRLINE", "Doe^Jane"),
        code("100004", "DICOS", "MRP", "01"),
        code("US", "ISO 3166-1", "Country Of Residence United States", "alpha-2"),
        code("F", "DICOS", "FEMALE", "02")]))
    owner.add_new(0x00401103, "LO", ["555-0100", "555-0199"])
    owner.add_new(0x00080080, "LO", "Acme Freight")
    owner.add_new(0x40101041, "DT", "20240301101500")
    owner.add_new(0x00120062, "CS", "YES")
    owner.add_new(0x00120063, "LO", ["BASIC", "RETAIN DATES"])
    owner.add_new(0x40101067, "CS", "HAZMAT")
    ds.add_new(0x40101047, "SQ", Sequence([owner]))
    ds.is_little_endian = True
    ds.is_implicit_VR = False
    ds.save_as(path, write_like_original=False)
    print("wrote %s" % path)


def main():
    failed = False
    for arg in sys.argv[1:]:
        action, _, path = arg.partition(":")
        try:
            {"read": read, "write": write}[action](path)
        except Exception as error:  # reported, the other actions still run
            print("error=%s: %s" % (arg, error))
            failed = True
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
