#!/usr/bin/python3
"""Interoperability fixture of the stream tests (run by test_attributes_stream).

Every data set is reduced to a canonical text, one line per element:
    <path>(gggg,eeee) VR value
where <path> is "(gggg,eeee)[i]/" per enclosing sequence item, and the value is
  strings    : the values joined with a backslash
  integers   : decimal values joined with a backslash
  FL, FD     : "%.9g" values joined with a backslash
  AT         : "gggghhhh" tags joined with a backslash
  OB, UN     : hex bytes
  OW         : hex 16-bit words, OF and OL: hex 32-bit words (host values)
  SQ         : "n=<items>" followed by the lines of the items
Group 0002 is left out.

Commands:
  check <file> <toolkit-dump>  pydicom and dcmdump read <file> without any warning and
                               give the same canonical text as the toolkit's dump (dcmdump
                               for the VRs its text form shows unambiguously)
  check <file> <dump> <file> <dump> ...
                               checks several files in one run: each file's messages follow
                               a "file=<file>" line and end with "status=0" (the same) or
                               "status=1"; the exit code is 1 when any file differs
  make <folder>                writes original.dcm with pydicom (nested sequences, every
                               common VR), transcodes it with dcmconv (+te, +te -e (undefined lengths), +ti,
                               +ti -e, +tb, +td) and pydicom (deflated), and writes
                               expected.txt, the canonical text of the original
"""

import io
import os
import re
import struct
import subprocess
import sys
import warnings

TIMEOUT = 60

STRING_VRS = {"AE", "AS", "CS", "DA", "DS", "DT", "IS", "LO", "LT", "PN", "SH", "ST", "TM", "UI", "UT"}
INT_VRS = {"US", "SS", "UL", "SL"}
FLOAT_VRS = {"FL", "FD"}
# VRs whose dcmdump text is compared.
DCMDUMP_VRS = STRING_VRS | INT_VRS | {"AT", "SQ"}


def tag_text(tag):
    return "(%04x,%04x)" % (tag >> 16, tag & 0xFFFF)


def words(data, width, little):
    fmt = ("<" if little else ">") + {2: "H", 4: "I"}[width]
    return "".join("%0*x" % (2 * width, struct.unpack_from(fmt, data, i)[0])
                   for i in range(0, len(data) - len(data) % width, width))


def vr_text(elem):
    vr = str(elem.VR)
    return vr[3:] if vr.startswith("VR.") else vr


def pydicom_value(elem, little):
    vr = vr_text(elem)
    value = elem.value
    if vr in STRING_VRS:
        if value is None or value == "":
            return ""
        if isinstance(value, (list, tuple)) or type(value).__name__ == "MultiValue":
            return "\\".join(str(v) for v in value)
        return str(value)
    if vr in INT_VRS:
        if value is None or value == "":
            return ""
        if isinstance(value, (list, tuple)) or type(value).__name__ == "MultiValue":
            return "\\".join(str(int(v)) for v in value)
        return str(int(value))
    if vr in FLOAT_VRS:
        if value is None or value == "":
            return ""
        if isinstance(value, (list, tuple)) or type(value).__name__ == "MultiValue":
            return "\\".join("%.9g" % v for v in value)
        return "%.9g" % value
    if vr == "AT":
        if value is None or value == "":
            return ""
        if isinstance(value, (list, tuple)) or type(value).__name__ == "MultiValue":
            return "\\".join("%08x" % int(v) for v in value)
        return "%08x" % int(value)
    if vr in ("OB", "UN"):
        return (value or b"").hex()
    if vr == "OW":
        return words(value or b"", 2, little)
    if vr in ("OF", "OL"):
        return words(value or b"", 4, little)
    raise ValueError("unexpected VR %s" % vr)


def pydicom_lines(ds, little, prefix=""):
    lines = []
    for elem in ds:
        if elem.tag >> 16 == 0x0002:
            continue
        if vr_text(elem) == "SQ":
            lines.append("%s%s SQ n=%d" % (prefix, tag_text(elem.tag), len(elem.value)))
            for i, item in enumerate(elem.value):
                lines += pydicom_lines(item, little, "%s%s[%d]/" % (prefix, tag_text(elem.tag), i))
        else:
            lines.append("%s%s %s %s" % (prefix, tag_text(elem.tag), vr_text(elem), pydicom_value(elem, little)))
    return lines


def pydicom_dump(path):
    import pydicom
    with warnings.catch_warnings(record=True) as caught:
        warnings.simplefilter("always")
        ds = pydicom.dcmread(path)
        for elem in ds.iterall():  # converts every value
            _ = elem.value
        lines = pydicom_lines(ds, ds.is_little_endian)
    return lines, [str(w.message) for w in caught]


DCMDUMP_LINE = re.compile(r"^(\s*)\(([0-9a-f]{4}),([0-9a-f]{4})\) (\w\w) (.*?)\s+#\s*(\d+|u/l),\s*(\d+)\s")


def dcmdump_dump(path):
    """Canonical lines of the VRs in DCMDUMP_VRS, and the warning/error lines."""
    run = subprocess.run(["dcmdump", "+L", "-Un", path], capture_output=True, text=True, timeout=TIMEOUT)
    problems = [l for l in (run.stdout + run.stderr).splitlines() if l.startswith(("W:", "E:", "F:"))]
    if run.returncode != 0:
        problems.append("dcmdump exit status %d" % run.returncode)
    lines = []
    stack = []  # (indent, sequence prefix, item counter)
    prefix = ""
    in_meta = False
    for raw in run.stdout.splitlines():
        if raw.startswith("# Dicom-Meta-Information-Header"):
            in_meta = True
            continue
        if raw.startswith("# Dicom-Data-Set"):
            in_meta = False
            continue
        if in_meta:
            continue
        m = DCMDUMP_LINE.match(raw)
        if not m:
            continue
        indent, group, element, vr, text = len(m.group(1)), m.group(2), m.group(3), m.group(4), m.group(5)
        tag = "(%s,%s)" % (group, element)
        while stack and indent <= stack[-1][0] and not (group == "fffe"):
            stack.pop()
        if group == "fffe":
            if element == "e000":
                # next item of the innermost sequence
                while stack and indent < stack[-1][0] + 2:
                    stack.pop()
                if stack:
                    stack[-1][2] += 1
            continue
        prefix = "".join("%s[%d]/" % (s[1], s[2]) for s in stack)
        if vr == "SQ":
            count_match = re.search(r"#=(\d+)", text)
            lines.append("%s%s SQ n=%s" % (prefix, tag, count_match.group(1) if count_match else "?"))
            stack.append([indent, tag, -1])
            continue
        if vr not in DCMDUMP_VRS:
            continue
        if text.startswith("(no value available)"):
            value = ""
        elif text.startswith("["):
            value = text[1:text.rfind("]")]
        else:
            value = text.strip()
        if vr == "AT":
            value = "\\".join(t.strip("()").replace(",", "") for t in value.split("\\"))
        lines.append("%s%s %s %s" % (prefix, tag, vr, value))
    return lines, problems


def compare(name, got, expected):
    if got == expected:
        return True
    print("%s differs from the toolkit:" % name)
    gs, es = set(got), set(expected)
    for l in expected:
        if l not in gs:
            print("  toolkit only: " + l)
    for l in got:
        if l not in es:
            print("  %s only: %s" % (name, l))
    if gs == es:
        print("  (same lines, other order)")
    return False


def check(path, dump_path):
    with open(dump_path, encoding="utf-8") as f:
        toolkit = [l.rstrip("\n") for l in f if l.strip()]
    ok = True
    lines, problems = pydicom_dump(path)
    for p in problems:
        print("pydicom warning: " + p)
        ok = False
    ok = compare("pydicom", lines, toolkit) and ok
    lines, problems = dcmdump_dump(path)
    for p in problems:
        print("dcmdump: " + p)
        ok = False
    subset = [l for l in toolkit if l.split(" ")[1] in DCMDUMP_VRS]
    ok = compare("dcmdump", lines, subset) and ok
    return 0 if ok else 1


def make(folder):
    import pydicom
    from pydicom.dataset import Dataset, FileMetaDataset
    from pydicom.sequence import Sequence
    from pydicom.uid import ExplicitVRLittleEndian, DeflatedExplicitVRLittleEndian

    def item(**kw):
        d = Dataset()
        for k, v in kw.items():
            setattr(d, k, v)
        return d

    ds = Dataset()
    ds.SOPClassUID = "1.2.840.10008.5.1.4.1.1.7"
    ds.SOPInstanceUID = "1.2.826.0.1.3680043.2.1125.7.1"
    ds.ImageType = ["ORIGINAL", "PRIMARY"]
    ds.StudyDate = "20240131"
    ds.StudyTime = "101530"
    ds.Modality = "OT"
    ds.Manufacturer = "Interop Maker"
    ds.PatientName = "Roe^Jane"
    ds.PatientAge = "033Y"
    ds.SliceThickness = "1.25"
    ds.InstanceNumber = "12"
    ds.ImageComments = "Comments with a \\ backslash"
    ds.add_new(0x0040A160, "UT", "Unlimited text")
    ds.Rows = 4
    ds.Columns = 6
    ds.add_new(0x00189219, "SS", [-5, 7])
    ds.add_new(0x00289001, "UL", 70000)
    ds.add_new(0x00186020, "SL", -70000)
    ds.add_new(0x00700022, "FL", [1.5, -2.25])
    ds.add_new(0x00189087, "FD", 1234.5)
    ds.add_new(0x00209165, "AT", [0x00100010, 0x7FE00010])
    ds.add_new(0x00420011, "OB", bytes([1, 2, 3, 4]))
    ds.add_new(0x00281201, "OW", struct.pack("<4H", 1, 0x1234, 0xFFFF, 0x8000))
    ds.add_new(0x00640009, "OF", struct.pack("<2f", 1.0, -3.5))
    deep = item(TextValue="level three")
    level2 = item(ValueType="CONTAINER")
    level2.ContentSequence = Sequence([deep])
    level1 = item(ValueType="TEXT", Rows=9)
    level1.ContentSequence = Sequence([level2, Dataset()])
    ds.ContentSequence = Sequence([level1, item(ValueType="NUM")])
    ds.ReferencedSeriesSequence = Sequence([])

    meta = FileMetaDataset()
    meta.MediaStorageSOPClassUID = ds.SOPClassUID
    meta.MediaStorageSOPInstanceUID = ds.SOPInstanceUID
    meta.TransferSyntaxUID = ExplicitVRLittleEndian
    ds.file_meta = meta
    ds.is_little_endian = True
    ds.is_implicit_VR = False
    original = os.path.join(folder, "original.dcm")
    ds.save_as(original, write_like_original=False)

    variants = {
        "te.dcm": ["+te"],
        "te_u.dcm": ["+te", "-e"],
        "ti.dcm": ["+ti"],
        "ti_u.dcm": ["+ti", "-e"],
        "tb.dcm": ["+tb"],
        "tb_u.dcm": ["+tb", "-e"],
        "td.dcm": ["+td"],
    }
    # The transcodes are independent: they run side by side.
    runs = [subprocess.Popen(["dcmconv"] + options + [original, os.path.join(folder, name)])
            for name, options in variants.items()]
    codes = [p.wait(timeout=TIMEOUT) for p in runs]
    for name, code in zip(variants, codes):
        if code != 0:
            raise RuntimeError("dcmconv for %s failed (%d)" % (name, code))

    ds.file_meta.TransferSyntaxUID = DeflatedExplicitVRLittleEndian
    ds.save_as(os.path.join(folder, "pydicom_deflated.dcm"), write_like_original=False)

    with warnings.catch_warnings():
        warnings.simplefilter("ignore")
        lines, _ = pydicom_dump(original)
    with open(os.path.join(folder, "expected.txt"), "w", encoding="utf-8") as f:
        f.write("\n".join(lines) + "\n")
    return 0


def check_all(pairs):
    status = 0
    for path, dump_path in pairs:
        print("file=" + path)
        try:
            one = check(path, dump_path)
        except Exception as e:  # reported for this file only
            print("error: %s: %s" % (type(e).__name__, e))
            one = 1
        print("status=%d" % one, flush=True)
        status = status or one
    return status


def main(argv):
    if len(argv) == 4 and argv[1] == "check":
        return check(argv[2], argv[3])
    if len(argv) > 4 and len(argv) % 2 == 0 and argv[1] == "check":
        return check_all(list(zip(argv[2::2], argv[3::2])))
    if len(argv) == 3 and argv[1] == "make":
        return make(argv[2])
    print(__doc__)
    return 2


if __name__ == "__main__":
    sys.exit(main(sys.argv))
