#!/usr/bin/env python3
"""pydicom as the independent peer of the file listing test.

make ROOT: writes a tree of small DICOS files below ROOT with pydicom, in explicit
VR little endian, implicit VR little endian and explicit VR big endian: files named
with ".dcs", ".dicos" and ".dcm" in several letter cases and without extension, a
folder and a file whose names begin with '.', a symbolic link, an instance held by
two files, and failing files (DICOS Version V04, no OOI Type, no OOI ID, not DICOS).

group ROOT [EXT ...]: takes the candidate files of the tree the way the listing's
folder search documents it (regular files only, symbolic links not followed,
folders whose name begins with '.' not walked; a name without extension, with
".dcs" or ".dicos" in any letter case, or with one of the EXT given exactly), reads
each with dcmread(stop_before_pixels=True) and groups it by OOI ID (0010,0020), Scan
Instance UID (0020,000D), Series Instance UID (0020,000E), SOP Class UID (0008,0016)
and SOP Instance UID (0008,0018). Prints "file=OOI|SCAN|SERIES|CLASS|INSTANCE|PATH"
per grouped file, sorted byte-wise by those values, then "error=PATH" per file that
fails, sorted: not readable as DICOM, a DICOS Version (4010,103A) other than V02,
V02A or V03, or a missing or empty OOI ID, OOI Type (4010,1042), or key UID.
"""
import os
import sys

import pydicom
from pydicom.dataset import Dataset, FileMetaDataset
from pydicom.tag import Tag
from pydicom.uid import ExplicitVRBigEndian, ExplicitVRLittleEndian, ImplicitVRLittleEndian

DICOS = "1.2.840.10008.5.1.4.1.1.501"
KEYS = [Tag(0x0010, 0x0020), Tag(0x0020, 0x000D), Tag(0x0020, 0x000E), Tag(0x0008, 0x0016), Tag(0x0008, 0x0018)]
OOI_TYPE = Tag(0x4010, 0x1042)
VERSION = Tag(0x4010, 0x103A)
SYNTAXES = {"le": ExplicitVRLittleEndian, "implicit": ImplicitVRLittleEndian, "be": ExplicitVRBigEndian}


def dataset(ooi, scan, series, sop_class, instance, version="V03", ooi_type="BAGGAGE"):
    ds = Dataset()
    ds.add_new(0x00080008, "CS", ["ORIGINAL", "PRIMARY"])
    ds.add_new(0x00080016, "UI", sop_class)
    ds.add_new(0x00080018, "UI", instance)
    ds.add_new(0x00080020, "DA", "20240305")
    ds.add_new(0x00080021, "DA", "20240305")
    ds.add_new(0x00080030, "TM", "093005")
    ds.add_new(0x00080031, "TM", "093006")
    if ooi is not None:
        ds.add_new(0x00100020, "LO", ooi)
    ds.add_new(0x0020000D, "UI", scan)
    ds.add_new(0x0020000E, "UI", series)
    ds.add_new(0x00200010, "SH", "SCAN-1")
    ds.add_new(0x4010103A, "CS", version)
    if ooi_type is not None:
        ds.add_new(0x40101042, "CS", ooi_type)
    ds.add_new(0x7FE00010, "OB", b"\x01\x02\x03\x04")
    return ds


def save(path, ds, syntax):
    meta = FileMetaDataset()
    meta.MediaStorageSOPClassUID = ds[0x00080016].value
    meta.MediaStorageSOPInstanceUID = ds[0x00080018].value
    meta.TransferSyntaxUID = SYNTAXES[syntax]
    ds.file_meta = meta
    ds.preamble = b"\0" * 128
    ds.is_implicit_VR = syntax == "implicit"
    ds.is_little_endian = syntax != "be"
    os.makedirs(os.path.dirname(path), exist_ok=True)
    ds.save_as(path, write_like_original=False)


def make(root):
    files = [
        ("A.DCS", "le", ("OOI-9", "1.2.9", "1.2.9.1", DICOS + ".1", "1.2.9.1.1")),
        ("b.Dicos", "implicit", ("OOI-10", "1.2.10", "1.2.10.1", DICOS + ".2.1", "1.2.10.1.1")),
        ("c.DcS", "be", ("OOI-10", "1.2.10", "1.2.10.1", DICOS + ".2.2", "1.2.10.1.2")),
        ("noext", "le", ("abc", "1.2.5", "1.2.5.1", DICOS + ".10.1", "1.2.5.1.1")),
        ("upper", "implicit", ("ABC", "1.2.5", "1.2.5.1", DICOS + ".3", "1.2.5.1.2")),
        ("twin1.dcs", "le", ("OOI-9", "1.2.9", "1.2.9.1", DICOS + ".1", "1.2.9.1.2")),
        ("sub/twin2.dcs", "implicit", ("OOI-9", "1.2.9", "1.2.9.1", DICOS + ".1", "1.2.9.1.2")),
        ("sub/d.dcs", "le", ("OOI-9", "1.2.9", "1.2.9.10", DICOS + ".1.1", "1.2.9.10.1")),
        ("sub/deeper/e.dicos", "be", ("OOI-9", "1.2.9", "1.2.9.2", DICOS + ".7.1", "1.2.9.2.1")),
        ("x.dcm", "le", ("OOI-9", "1.2.11", "1.2.11.1", DICOS + ".6", "1.2.11.1.1")),
        ("y.DCM", "le", ("OOI-9", "1.2.12", "1.2.12.1", DICOS + ".6", "1.2.12.1.1")),
        (".dot.dcs", "le", ("OOI-9", "1.2.13", "1.2.13.1", DICOS + ".4", "1.2.13.1.1")),
        (".hidden/h.dcs", "le", ("OOI-9", "1.2.14", "1.2.14.1", DICOS + ".5", "1.2.14.1.1")),
    ]
    for name, syntax, ids in files:
        save(os.path.join(root, name), dataset(*ids), syntax)
    save(os.path.join(root, "v04.dcs"), dataset("OOI-9", "1.2.9", "1.2.9.1", DICOS + ".1", "9.1", version="V04"), "le")
    save(os.path.join(root, "notype.dcs"), dataset("OOI-9", "1.2.9", "1.2.9.1", DICOS + ".1", "9.2", ooi_type=None),
         "implicit")
    save(os.path.join(root, "sub/noid"), dataset(None, "1.2.9", "1.2.9.1", DICOS + ".1", "9.3"), "le")
    with open(os.path.join(root, "text.dcs"), "w") as out:
        out.write("not a DICOS file\n")
    with open(os.path.join(root, "readme"), "w") as out:
        out.write("no extension, not DICOS either\n")
    os.symlink(os.path.join(root, "A.DCS"), os.path.join(root, "link.dcs"))
    os.symlink(os.path.join(root, "sub"), os.path.join(root, "linkdir"))
    print("made=" + root)


def candidates(root, extensions):
    """The candidate files, breadth-first like the listing's walk (the order does not
    matter here: the output is sorted)."""
    found = []
    queue = [root]
    while queue:
        folder = queue.pop(0)
        for name in sorted(os.listdir(folder)):
            path = os.path.join(folder, name)
            if os.path.islink(path):
                continue
            if os.path.isdir(path):
                if not name.startswith("."):
                    queue.append(path)
                continue
            if not os.path.isfile(path):
                continue
            dot = name.rfind(".")
            extension = name[dot:] if dot >= 0 else ""
            if extension == "" or extension.lower() in (".dcs", ".dicos") or extension in extensions:
                found.append(path)
    return found


def text(ds, tag):
    """The first value of a text element as text (raw bytes of an unknown implicit
    element decoded), padding removed; None when absent or empty."""
    if tag not in ds:
        return None
    value = ds[tag].value
    if isinstance(value, bytes):
        value = value.decode("ascii", "replace").split("\\")[0]
    elif isinstance(value, (list, tuple)) or type(value).__name__ == "MultiValue":
        value = str(value[0]) if len(value) else ""
    value = str(value).rstrip(" \0")
    return value if value else None


def group_files(paths):
    """(grouped, failed): the (OOI, scan, series, class, instance, path) tuples of the
    files that group, sorted byte-wise, and the paths of the files that fail, sorted."""
    grouped = []
    failed = []
    for path in paths:
        try:
            ds = pydicom.dcmread(path, stop_before_pixels=True)
            keys = [text(ds, tag) for tag in KEYS]
            if None in keys or text(ds, OOI_TYPE) is None or text(ds, VERSION) not in ("V02", "V02A", "V03"):
                failed.append(path)
                continue
            grouped.append(tuple(keys) + (path,))
        except Exception:  # not DICOM: a failing file like the others
            failed.append(path)
    return sorted(grouped, key=lambda t: [s.encode() for s in t]), sorted(failed)


def group(root, extensions):
    grouped, failed = group_files(candidates(root, extensions))
    for entry in grouped:
        print("file=" + "|".join(entry))
    for path in failed:
        print("error=" + path)


def main():
    if sys.argv[1] == "make":
        make(sys.argv[2])
    else:
        group(sys.argv[2], set(sys.argv[3:]))


if __name__ == "__main__":
    main()
