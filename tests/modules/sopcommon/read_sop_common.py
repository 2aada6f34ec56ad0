"""Reads the SOP common module of DICOS files with pydicom (an independent reader).

usage: read_sop_common.py FILE.dcs [FILE.dcs ...]

For each file prints "file=FILE.dcs", then one "name=value" line per attribute of the
SOP common module found, items as "Sequence[i].Name=value" (nested the same way), in
data-set order; or "error=..." when the file cannot be read. Exit code 1 when any
file failed.
"""
import os
import sys

import pydicom

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), ".."))

from peer_listing import read_each, show_named  # noqa: E402
from pydicom.tag import Tag

# The attributes printed, by tag (pydicom 2 may not know the DICOS ones).
NAMES = {
    Tag(0x0008, 0x0005): "SpecificCharacterSet",
    Tag(0x0008, 0x0012): "InstanceCreationDate",
    Tag(0x0008, 0x0013): "InstanceCreationTime",
    Tag(0x0008, 0x0014): "InstanceCreatorUID",
    Tag(0x0008, 0x0016): "SOPClassUID",
    Tag(0x0008, 0x0018): "SOPInstanceUID",
    Tag(0x0008, 0x001A): "RelatedGeneralSOPClassUID",
    Tag(0x0008, 0x001B): "OriginalSpecializedSOPClassUID",
    Tag(0x0008, 0x0070): "Manufacturer",
    Tag(0x0008, 0x0080): "MachineLocation",
    Tag(0x0008, 0x0081): "MachineAddress",
    Tag(0x0008, 0x0100): "CodeValue",
    Tag(0x0008, 0x0102): "CodingSchemeDesignator",
    Tag(0x0008, 0x0104): "CodeMeaning",
    Tag(0x0008, 0x0201): "TimezoneOffsetFromUTC",
    Tag(0x0008, 0x1010): "MachineID",
    Tag(0x0018, 0x1020): "SoftwareVersions",
    Tag(0x0018, 0x1050): "SpatialResolution",
    Tag(0x0018, 0x1200): "DateOfCalibration",
    Tag(0x0018, 0x1201): "TimeOfCalibration",
    Tag(0x0018, 0xA001): "ContributingEquipmentSequence",
    Tag(0x0018, 0xA002): "ContributionDateTime",
    Tag(0x0018, 0xA003): "ContributionDescription",
    Tag(0x0040, 0xA170): "PurposeOfReferenceCodeSequence",
    Tag(0x0100, 0x0410): "SOPInstanceStatus",
    Tag(0x0400, 0x0550): "ModifiedAttributesSequence",
    Tag(0x0400, 0x0561): "OriginalAttributesSequence",
    Tag(0x0400, 0x0562): "AttributeModificationDateTime",
    Tag(0x0400, 0x0563): "ModifyingSystem",
    Tag(0x0400, 0x0564): "SourceOfPreviousValues",
    Tag(0x0400, 0x0565): "ReasonForTheAttributeModification",
    Tag(0x4010, 0x103A): "DICOSVersion",
}


def text(element):
    value = element.value
    if element.VR == "DS":
        values = value if isinstance(value, pydicom.multival.MultiValue) else [value]
        return "\\".join("%g" % float(v) for v in values)
    if isinstance(value, pydicom.multival.MultiValue):
        return "\\".join(str(v) for v in value)
    if isinstance(value, bytes):
        return value.decode("ascii", "replace").rstrip(" \0")
    return "" if value is None else str(value)


def main():
    paths = sys.argv[1:]
    if not paths:
        sys.exit(__doc__)
    return 0 if read_each(paths, lambda ds: show_named(ds, NAMES, text)) else 1


if __name__ == "__main__":
    sys.exit(main())
