"""pydicom (an independent DICOM library) as the peer of the general module tests.

usage: general_modules_pydicom.py ACTION:PATH [ACTION:PATH ...]

  read:PATH       prints "file=PATH", then one line per element of the data set:
                  "GGGG,EEEE VR VALUE" (values joined by a backslash; a sequence gives
                  "GGGG,EEEE SQ <N items>" and its items' elements follow with the
                  prefix "GGGG,EEEE[i]."), or "error=..." when the file cannot be read.
  write-ct:PATH   writes a CT object (explicit VR little endian) holding the general
                  series, scan and frame-of-reference attributes as a V02A writer did:
                  Modality "DX", status "SUCCESSFULL", Test Article "NIST", Series
                  Number as SL; prints "wrote PATH".
  write-tdr:PATH  writes a V03 TDR object with referenced scans and the general report
                  attributes; prints "wrote PATH".

The actions run in order in one process; the exit code is 1 when any failed.
"""
import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), ".."))

from peer_listing import read, run_actions  # noqa: E402
from pydicom.dataset import Dataset, FileMetaDataset
from pydicom.sequence import Sequence
from pydicom.uid import ExplicitVRLittleEndian

CT_SOP_CLASS = "1.2.840.10008.5.1.4.1.1.501.1"
TDR_SOP_CLASS = "1.2.840.10008.5.1.4.1.1.501.3"


def new_dataset(sop_class, instance, version):
    meta = FileMetaDataset()
    meta.MediaStorageSOPClassUID = sop_class
    meta.MediaStorageSOPInstanceUID = instance
    meta.TransferSyntaxUID = ExplicitVRLittleEndian
    meta.ImplementationClassUID = "1.2.826.0.1.3680043.10.1085.78"
    meta.add_new(0x00020004, "CS", version)
    ds = Dataset()
    ds.file_meta = meta
    ds.SOPClassUID = sop_class
    ds.SOPInstanceUID = instance
    ds.add_new(0x4010103A, "CS", version)
    ds.is_little_endian = True
    ds.is_implicit_VR = False
    return ds


def add_scan_and_frame(ds, modality, series_number_vr, series_number):
    # General series.
    ds.add_new(0x0020000E, "UI", "1.2.826.0.1.3680043.10.1085.78.2")
    ds.add_new(0x00080021, "DA", "20261214")
    ds.add_new(0x00080031, "TM", "081500.25")
    ds.add_new(0x00080060, "CS", modality)
    ds.add_new(0x0008103E, "LO", "Series from pydicom")
    ds.add_new(0x00200011, series_number_vr, series_number)
    ds.add_new(0x61000024, "US", 3)
    ds.add_new(0x61000026, "LO", "Top view")
    ds.add_new(0x61000030, "US", 2)
    ds.add_new(0x61000031, "LO", "Dual energy")
    # General scan.
    ds.add_new(0x0020000D, "UI", "1.2.826.0.1.3680043.10.1085.78.3")
    ds.add_new(0x00080020, "DA", "20261214")
    ds.add_new(0x00080030, "TM", "081000")
    ds.add_new(0x40101048, "CS", "NON_OPERATIONAL")
    ds.add_new(0x00081030, "LO", "Scan from pydicom")
    ds.add_new(0x00200010, "SH", "PYSCAN")
    ds.add_new(0x61000028, "US", 4)
    ds.add_new(0x61000032, "US", 2)
    # Frame of reference.
    ds.add_new(0x00200052, "UI", "1.2.826.0.1.3680043.10.1085.78.4")
    ds.add_new(0x00201040, "LO", "TOP")


def write_ct(path):
    ds = new_dataset(CT_SOP_CLASS, "1.2.826.0.1.3680043.10.1085.78.1", "V02A")
    add_scan_and_frame(ds, "DX", "SL", 42)
    ds.add_new(0x40101044, "CS", "SUCCESSFULL")
    ds.add_new(0x40101046, "CS", "NIST")
    ds.save_as(path, write_like_original=False)
    print("wrote %s" % path)


def write_tdr(path):
    ds = new_dataset(TDR_SOP_CLASS, "1.2.826.0.1.3680043.10.1085.78.5", "V03")
    add_scan_and_frame(ds, "TDR", "IS", "5")
    ds.add_new(0x40101044, "CS", "JAM")
    ds.add_new(0x40101046, "CS", "CALIBRATION")
    items = []
    for i in range(2):
        item = Dataset()
        item.add_new(0x00081150, "UI", CT_SOP_CLASS)
        item.add_new(0x00081155, "UI", "1.2.826.0.1.3680043.10.1085.78.6.%d" % (i + 1))
        items.append(item)
    ds.add_new(0x00081110, "SQ", Sequence(items))
    # General report.
    ds.add_new(0x00200013, "IS", "17")
    ds.add_new(0x00080023, "DA", "20261214")
    ds.add_new(0x00080033, "TM", "082000")
    ds.save_as(path, write_like_original=False)
    print("wrote %s" % path)


if __name__ == "__main__":
    sys.exit(run_actions(sys.argv[1:], {"read": read, "write-ct": write_ct, "write-tdr": write_tdr}, __doc__))
