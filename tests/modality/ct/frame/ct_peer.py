#!/usr/bin/python3
"""pydicom as the peer of the CT module tests: module_peer.py's jobs, with OB and OW
elements given as lists of numbers (bytes for OB, little-endian 16-bit words for OW).

usage: ct_peer.py JOBS.json
"""
import os
import struct
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "..", "modules"))
import module_peer  # noqa: E402


def binary(vr, values):
    if vr == "OB":
        return bytes(int(v) for v in values)
    if vr == "OW":
        return struct.pack("<%dH" % len(values), *(int(v) for v in values))
    return None


def write(job):
    return module_peer.write(job, binary)


if __name__ == "__main__":
    sys.exit(module_peer.main({"write": write}))
