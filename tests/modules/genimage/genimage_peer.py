#!/usr/bin/python3
"""pydicom as the peer of the general image tests: the jobs of module_peer.py, with
OB and OW values given as one hexadecimal text (the icon's pixel data).

usage: genimage_peer.py JOBS.json
"""
import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), ".."))

import module_peer  # noqa: E402


def binary(vr, values):
    return bytes.fromhex("".join(values)) if vr in ("OB", "OW") else None


def write(job):
    return module_peer.write(job, binary)


if __name__ == "__main__":
    sys.exit(module_peer.main({"write": write}))
