#!/usr/bin/python3
"""Dump pydicom's DICOM data dictionary as text for the dictionary tests.

One line per entry: "T GGGGEEEE VR" for a tag of the dictionary, "R MASK VR" for a
repeating entry (MASK holds 'x' for every repeating hex digit). A VR with blanks
("US or SS") is written with '|' in place of " or " ("US|SS").
"""

import sys

from pydicom._dicom_dict import DicomDictionary, RepeatersDictionary


def vr_text(vr):
    return vr.replace(" or ", "|")


def main():
    out = sys.stdout
    for tag in sorted(DicomDictionary):
        out.write("T %08X %s\n" % (tag, vr_text(DicomDictionary[tag][0])))
    for mask in sorted(RepeatersDictionary):
        out.write("R %s %s\n" % (mask.upper().replace("X", "x"), vr_text(RepeatersDictionary[mask][0])))


if __name__ == "__main__":
    main()
