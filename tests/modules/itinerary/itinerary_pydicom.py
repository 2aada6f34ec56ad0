"""pydicom (an independent DICOM library) as the peer of the itinerary, inspection
selection criteria and acquisition context tests.

usage: itinerary_pydicom.py ACTION:PATH [ACTION:PATH ...]

  read:PATH   prints "file=PATH", then one line per element of the data set:
              "GGGG,EEEE VR VALUE" (values joined by a backslash; a sequence gives
              "GGGG,EEEE SQ <N items>" and its items' elements follow with the prefix
              "GGGG,EEEE[i]."), or "error=..." when the file cannot be read.
  write:PATH  writes a V03 CT object (explicit VR little endian) with an itinerary of
              two route segments, inspection selection criteria with one method, and
              an acquisition context of a TEXT, a NUMERIC and a DATE item; prints
              "wrote PATH".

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


def code(value, scheme, meaning, extra=None):
    item = Dataset()
    item.add_new(0x00080100, "SH", value)
    item.add_new(0x00080102, "SH", scheme)
    item.add_new(0x00080104, "LO", meaning)
    for tag, vr, text in extra or []:
        item.add_new(tag, vr, text)
    return item


def write(path):
    meta = FileMetaDataset()
    meta.MediaStorageSOPClassUID = CT_SOP_CLASS
    meta.MediaStorageSOPInstanceUID = "1.2.826.0.1.3680043.10.1085.79.1"
    meta.TransferSyntaxUID = ExplicitVRLittleEndian
    meta.ImplementationClassUID = "1.2.826.0.1.3680043.10.1085.79"
    ds = Dataset()
    ds.file_meta = meta
    ds.SOPClassUID = CT_SOP_CLASS
    ds.SOPInstanceUID = "1.2.826.0.1.3680043.10.1085.79.1"
    ds.add_new(0x4010103A, "CS", "V03")
    ds.add_new(0x00280008, "IS", "4")
    # Itinerary.
    ds.add_new(0x40101051, "LO", "ITIN-77")
    ds.add_new(0x40101052, "SH", "CARRIER")
    ds.add_new(0x40101053, "LO", "Airline")
    first = Dataset()
    first.add_new(0x40101054, "SH", "BA117")
    first.add_new(0x40101055, "SH", "IATA")
    first.add_new(0x40101056, "CS", "AIR")
    first.add_new(0x40101058, "SH", "BAW")
    first.add_new(0x40101059, "CS", "ICAO")
    first.add_new(0x4010101E, "SH", "LHR")
    first.add_new(0x4010101F, "SH", "JFK")
    first.add_new(0x40101020, "CS", "IATA")
    first.add_new(0x40101025, "DT", "20240703101500")
    first.add_new(0x40101028, "CS", "YES")
    second = Dataset()
    second.add_new(0x40101007, "SH", "SEG2")
    second.add_new(0x4010101A, "SH", "BP42")
    second.add_new(0x4010102A, "SH", "Gate 4")
    ds.add_new(0x4010100A, "SQ", Sequence([first, second]))
    # Inspection selection criteria.
    ds.add_new(0x4010107C, "CS", "RANDOM")
    ds.add_new(0x4010107D, "SQ", Sequence([code("T1", "TSA", "Pat down", [
        (0x00080105, "CS", "DCMR"), (0x00080106, "DT", "20190101"), (0x0008010F, "CS", "DCS3")])]))
    # Acquisition context: TEXT, NUMERIC (with frame numbers), DATE.
    text = Dataset()
    text.add_new(0x0040A040, "CS", "TEXT")
    text.add_new(0x0040A043, "SQ", Sequence([code("C1", "DCM", "Note")]))
    text.add_new(0x0040A160, "UT", "Checked by hand")
    numeric = Dataset()
    numeric.add_new(0x0040A040, "CS", "NUMERIC")
    numeric.add_new(0x0040A043, "SQ", Sequence([code("C2", "DCM", "Belt speed")]))
    numeric.add_new(0x0040A136, "US", [1, 4])
    numeric.add_new(0x0040A30A, "DS", ["0.25", "12"])
    numeric.add_new(0x004008EA, "SQ", Sequence([code("m/s", "UCUM", "meter per second", [
        (0x00080105, "CS", "DCMR"), (0x00080106, "DT", "20190101"), (0x0008010F, "CS", "82")])]))
    date = Dataset()
    date.add_new(0x0040A040, "CS", "DATE")
    date.add_new(0x0040A043, "SQ", Sequence([code("C3", "DCM", "Calibrated")]))
    date.add_new(0x0040A121, "DA", "20240101")
    ds.add_new(0x00400555, "SQ", Sequence([text, numeric, date]))
    ds.add_new(0x00400556, "ST", "Lane 3 context")
    ds.is_little_endian = True
    ds.is_implicit_VR = False
    ds.save_as(path, write_like_original=False)
    print("wrote %s" % path)


if __name__ == "__main__":
    sys.exit(run_actions(sys.argv[1:], {"read": read, "write": write}, __doc__))
