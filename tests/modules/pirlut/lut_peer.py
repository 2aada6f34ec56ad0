#!/usr/bin/python3
"""pydicom as the independent peer of the lookup-table tests, in one run.

usage: lut_peer.py OUTDIR FILE.dcs [FILE.dcs ...]

First writes the data sets of its own into OUTDIR (pir_ow.dcs, pir_us.dcs, pir_ss.dcs,
rwvm.dcs; explicit VR little endian, DICOS Version V03), then prints for each FILE
"file=FILE" and every element inside the Pixel Intensity Relationship LUT Sequence
(0028,9422) and the Real World Value Mapping Sequence (0040,9096), one line each:
"<path>GGGGEEEE VR value" with the path "GGGGEEEE/<item>/" of each enclosing
sequence. LUT Data (0028,3006) is printed as "n=<count> first=<v> last=<v> sum=<v>",
its words taken as signed when the item's LUT Descriptor is SS. "error=<text>" when
a file cannot be read (exit code 1).
"""
import os
import sys

import numpy as np
import pydicom
from pydicom.dataset import Dataset
from pydicom.sequence import Sequence

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), ".."))
import module_peer  # noqa: E402

PIR = 0x00289422
RWVM = 0x00409096
DESCRIPTOR = 0x00283002
DATA = 0x00283006


def unsigned_ramp(n):
    i = np.arange(n, dtype=np.int64)
    return ((i * 7 + 3) & 0xFFFF).astype("<u2")


def signed_ramp(n):
    i = np.arange(n, dtype=np.int64)
    return ((i % 4096) * 16 - 32768 + i // 4096).astype("<i2")


def lut_item(descriptor_vr, descriptor, data_vr, data, function):
    item = Dataset()
    item.add_new(DESCRIPTOR, descriptor_vr, descriptor)
    if data_vr == "OW":
        item.add_new(DATA, "OW", data.tobytes())
    else:
        item.add_new(DATA, data_vr, [int(v) for v in data])
    item.add_new(0x00289474, "CS", function)
    return item


def save(path, ds, instance):
    sop_class = "1.2.840.10008.5.1.4.1.1.501.2.1"
    ds.add_new(0x00080016, "UI", sop_class)
    ds.add_new(0x00080018, "UI", instance)
    ds.add_new(0x4010103A, "CS", "V03")
    module_peer.save(ds, {"path": path, "sop_class": sop_class, "sop_instance": instance})


def write_own(outdir):
    ds = Dataset()
    ds.add_new(PIR, "SQ", Sequence([
        lut_item("US", [256, 0, 16], "OW", unsigned_ramp(256), "TO_LINEAR"),
        lut_item("US", [0, 10, 16], "OW", unsigned_ramp(65536), "TO_LOG")]))
    save(os.path.join(outdir, "pir_ow.dcs"), ds, "1.2.826.0.1.3680043.2.1125.78.1")

    ds = Dataset()
    ds.add_new(PIR, "SQ", Sequence([lut_item("US", [4096, 1, 16], "US", unsigned_ramp(4096), "TO_LINEAR")]))
    save(os.path.join(outdir, "pir_us.dcs"), ds, "1.2.826.0.1.3680043.2.1125.78.2")

    ds = Dataset()
    ds.add_new(PIR, "SQ", Sequence([
        lut_item("SS", [4096, -2048, 16], "SS", signed_ramp(4096), "TO_LINEAR"),
        lut_item("SS", [0, -32768, 16], "OW", signed_ramp(65536), "TO_LOG")]))
    save(os.path.join(outdir, "pir_ss.dcs"), ds, "1.2.826.0.1.3680043.2.1125.78.3")

    units = Dataset()
    units.add_new(0x00080100, "SH", "mm")
    units.add_new(0x00080102, "SH", "UCUM")
    units.add_new(0x00080104, "LO", "millimeter")
    units.add_new(0x00080105, "CS", "DCMR")
    units.add_new(0x00080106, "DT", "0000")
    units.add_new(0x0008010F, "CS", "82")
    linear = Dataset()
    linear.add_new(0x00607006, "US", 0)
    linear.add_new(0x00409216, "US", 0)
    linear.add_new(0x00409211, "US", 4095)
    linear.add_new(0x00409225, "FD", 0.5)
    linear.add_new(0x00409224, "FD", -1024.0)
    linear.add_new(0x00283003, "LO", "density")
    linear.add_new(0x00409210, "SH", "HU")
    linear.add_new(0x004008EA, "SQ", Sequence([units]))
    table = Dataset()
    table.add_new(0x00607006, "US", 1)
    table.add_new(0x00409216, "SS", -2)
    table.add_new(0x00409211, "SS", 2)
    table.add_new(0x00409212, "FD", [0.25, 0.5, 0.75, 1.0, 1.25])
    table.add_new(0x00283003, "LO", "table")
    table.add_new(0x00409210, "SH", "T")
    table.add_new(0x004008EA, "SQ", Sequence([units]))
    ds = Dataset()
    ds.add_new(RWVM, "SQ", Sequence([linear, table]))
    save(os.path.join(outdir, "rwvm.dcs"), ds, "1.2.826.0.1.3680043.2.1125.78.4")


def lut_data(ds, element):
    """LUT Data as "n=<count> first=<v> last=<v> sum=<v>"."""
    if int(element.tag) != DATA:
        return None
    signed = DESCRIPTOR in ds and ds[DESCRIPTOR].VR == "SS"
    if element.VR == "OW":
        words = np.frombuffer(element.value, dtype="<i2" if signed else "<u2")
    else:
        words = np.array(element.value if isinstance(element.value, (list, tuple)) or
                         type(element.value).__name__ == "MultiValue" else [element.value], dtype=np.int64)
    return "n=%d first=%d last=%d sum=%d" % (len(words), int(words[0]) if len(words) else 0,
                                             int(words[-1]) if len(words) else 0,
                                             int(np.sum(words.astype(np.int64))))


def main():
    outdir = sys.argv[1]
    status = 0
    try:
        write_own(outdir)
        print("wrote=ok")
    except Exception as error:  # noqa: BLE001 - reported to the test
        print("error=write %s" % error)
        status = 1
    for path in sys.argv[2:]:
        print("file=%s" % path)
        try:
            ds = pydicom.dcmread(path)
            out = []
            for tag in (PIR, RWVM):
                if tag in ds:
                    module_peer.dump(Dataset({tag: ds[tag]}), "", out, lut_data)
            for line in out:
                print(line)
        except Exception as error:  # noqa: BLE001 - reported to the test
            print("error=%s" % error)
            status = 1
    return status


if __name__ == "__main__":
    sys.exit(main())
