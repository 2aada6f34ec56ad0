#!/usr/bin/env python3
"""Reads a CT into numpy arrays with pyZorva.

    PYTHONPATH=build/python /usr/bin/python3 examples/python/read_ct.py [FILE]

With FILE, reads that DICOS CT. Without, builds a small CT from numpy pixels, writes it
to a temporary folder (lossless JPEG, one file per slice size) and reads it back. Prints the sections, their
sizes and pixel statistics; the pixels reach numpy without a copy (np.asarray of a
section's volume is a view of the scan's memory, valid while the array lives).
"""
import os
import sys
import tempfile

import numpy as np

import pyZorva as z


def build_and_write(folder):
    """A scan of two sections of numpy pixels, written to folder one file per slice size;
    returns the files' names."""
    ct = z.CT(z.enumTypeBaggage, z.enumHighEnergy)
    ct.SetImageAcquisitionDuration(1.5)
    ct.SetOOIID(z.DcsLongString("BAG-0001"))
    rng = np.random.default_rng(1)
    for depth, size in ((24, 64), (8, 32)):
        vol = z.Volume()
        z.Volume.set_data(vol, rng.integers(0, 4096, (depth, size, size), dtype=np.uint16))
        section = ct.AddSection(vol)  # takes the slices over: vol is left empty
        section.SetSpacingInMM(0.8, 0.8, 1.25)
    logs = []  # filled with one (Filename, ErrorLog) tuple per file
    ok = ct.Write(z.Filename(os.path.join(folder, "built_ct.dcs")), logs, z.enumLosslessJPEG)
    for name, log in logs:
        print(f"wrote {name.GetFullPath()}: {log.NumErrors()} error(s)")
        if log.NumErrors():
            print(log.GetErrorLog().Get())
    if not ok:
        sys.exit("write failed")
    return [str(name.GetFullPath()) for name, _ in logs]


def read_and_report(path):
    ct = z.CT()
    log = z.ErrorLog()
    if not ct.Read(z.Filename(path), log):
        sys.exit("read failed:\n" + log.GetErrorLog().Get())
    print(f"read {path}: modality {ct.GetModality().name}, OOI ID '{ct.GetOOIID().Get()}', "
          f"{ct.GetNumberOfSections()} section(s)")
    it = ct.Begin()
    while it != ct.End():
        section = it.deref()
        pixels = np.asarray(section.GetPixelData())  # (depth, height, width), no copy
        print(f"  section {it.GetIndex()}: {section.GetWidth()} x {section.GetHeight()} x {section.GetDepth()} "
              f"{pixels.dtype}, min {pixels.min()}, max {pixels.max()}, mean {pixels.mean():.2f}")
        next(it)


def main():
    if len(sys.argv) > 1:
        read_and_report(sys.argv[1])
        return
    with tempfile.TemporaryDirectory() as folder:
        for path in build_and_write(folder):
            read_and_report(path)


if __name__ == "__main__":
    main()
