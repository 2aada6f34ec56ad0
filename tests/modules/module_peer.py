#!/usr/bin/python3
"""pydicom as an independent peer of the module tests.

usage: module_peer.py JOBS.json

JOBS.json holds a list of jobs, run in order; each prints "job=<index>" and then
its output, or "error=<text>" when it fails (exit code 1 then).

  {"op": "read", "path": P}
      Every element of the data set, one line each, in tag order:
      "GGGGEEEE VR v1\\v2" for a value element (FL and FD printed with repr, every
      other value as its text), "GGGGEEEE SQ <items>" for a sequence, whose items follow with
      "<GGGGEEEE>/<i>/" put before each of their lines.
  {"op": "write", "path": P, "implicit": bool, "sop_class": UID, "sop_instance": UID,
   "elements": [[TAG, VR, [values]] or [TAG, "SQ", [[element, ...], ...]], ...]}
      Writes a DICOS V03 file (preamble, meta group, little endian) with these
      elements; TAG is 8 hex digits, numbers are given as numbers, texts as texts.
"""
import json
import sys

import pydicom
from pydicom.dataset import Dataset, FileMetaDataset
from pydicom.sequence import Sequence
from pydicom.uid import ExplicitVRLittleEndian, ImplicitVRLittleEndian


def value_text(value, vr):
    if isinstance(value, float) and vr in ("FL", "FD"):
        return repr(value)
    return str(value)  # DS and IS as their text


def dump(ds, prefix, out, special=None):
    """special(ds, element), when given, returns the text printed after the VR of an
    element it shows its own way (None for the others)."""
    for element in ds:
        tag = "%08X" % int(element.tag)
        if element.VR == "SQ":
            out.append("%s%s SQ %d" % (prefix, tag, len(element.value)))
            for i, item in enumerate(element.value):
                dump(item, "%s%s/%d/" % (prefix, tag, i), out, special)
            continue
        text = special(ds, element) if special else None
        if text is not None:
            out.append("%s%s %s %s" % (prefix, tag, element.VR, text))
            continue
        value = element.value
        if value is None or value == "" or value == b"":
            values = []
        elif isinstance(value, (list, tuple)) or type(value).__name__ == "MultiValue":
            values = [value_text(v, element.VR) for v in value]
        else:
            values = [value_text(value, element.VR)]
        out.append("%s%s %s %s" % (prefix, tag, element.VR, "\\".join(values)))


def build(elements, binary=None):
    """The data set of a job's elements; binary(vr, values), when given, turns the
    values of an element into its bytes (None for an element it leaves as it is)."""
    ds = Dataset()
    for tag, vr, values in elements:
        data = binary(vr, values) if binary and vr != "SQ" else None
        if vr == "SQ":
            ds.add_new(int(tag, 16), "SQ", Sequence([build(item, binary) for item in values]))
        elif data is not None:
            ds.add_new(int(tag, 16), vr, data)
        elif len(values) == 0:
            ds.add_new(int(tag, 16), vr, None)
        elif len(values) == 1:
            ds.add_new(int(tag, 16), vr, values[0])
        else:
            ds.add_new(int(tag, 16), vr, values)
    return ds


def save(ds, job):
    """Writes ds as the DICOS V03 file of a write job."""
    meta = FileMetaDataset()
    meta.MediaStorageSOPClassUID = job["sop_class"]
    meta.MediaStorageSOPInstanceUID = job["sop_instance"]
    meta.TransferSyntaxUID = ImplicitVRLittleEndian if job.get("implicit") else ExplicitVRLittleEndian
    meta.add_new(0x00020004, "CS", "V03")  # the DICOS version of the meta group
    ds.file_meta = meta
    ds.preamble = b"\0" * 128
    ds.is_implicit_VR = bool(job.get("implicit"))
    ds.is_little_endian = True
    ds.save_as(job["path"], write_like_original=False)
    return ["wrote %s" % job["path"]]


def write(job, binary=None):
    return save(build(job["elements"], binary), job)


def read(job):
    ds = pydicom.dcmread(job["path"])
    out = ["transfer_syntax=%s" % ds.file_meta.TransferSyntaxUID]
    dump(ds, "", out)
    return out


def main(ops=None):
    """Runs the jobs of the file named on the command line; ops maps an "op" to the
    function of a job (read and write by default)."""
    handlers = {"read": read, "write": write}
    handlers.update(ops or {})
    with open(sys.argv[1]) as f:
        jobs = json.load(f)
    status = 0
    for i, job in enumerate(jobs):
        print("job=%d" % i)
        try:
            for line in handlers.get(job["op"], handlers["write"])(job):
                print(line)
        except Exception as e:  # reported for this job only
            print("error=%s: %s" % (type(e).__name__, " | ".join(str(e).splitlines())))
            status = 1
        sys.stdout.flush()
    return status


if __name__ == "__main__":
    sys.exit(main())
