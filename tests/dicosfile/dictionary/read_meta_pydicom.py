#!/usr/bin/python3
"""Reads the file meta group of a file with pydicom and prints one line per element:
"GGGGEEEE VR value" (bytes as hex). Exit status 1 when pydicom cannot read it."""

import sys

import pydicom


def main():
    try:
        ds = pydicom.dcmread(sys.argv[1], force=False)
    except Exception as exc:  # noqa: BLE001 - any failure is reported to the test
        print("ERROR %s" % exc)
        return 1
    for elem in ds.file_meta:
        value = elem.value
        if isinstance(value, bytes):
            value = value.hex()
        print("%08X %s %s" % (elem.tag, elem.VR, value))
    return 0


if __name__ == "__main__":
    sys.exit(main())
