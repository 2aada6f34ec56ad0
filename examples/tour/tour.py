#!/usr/bin/env python3
"""The code tour of README.md in Python, as one script: build a CT from a numpy volume,
write it, read it back, list the folder it was written to, then start a server on a free
loopback port, send the CT to it with the client and receive it in a callback.

    PYTHONPATH=build/python /usr/bin/python3 examples/tour/tour.py

README.md quotes parts of this file verbatim (scripts/check-readme.py checks that it
does), and the test command runs it (ctest -R tour). Exits 0 when every step gave back
the voxels it started with.
"""
import os
import sys
import tempfile
import threading

import numpy as np

import pyZorva as z


def fail(step, log):
    sys.exit(f"{step} failed:\n{log.GetErrorLog().Get()}")


# ---- Build a CT from a volume -------------------------------------------------------------

def build_ct(voxels):
    ct = z.CT(z.enumTypeBaggage, z.enumHighEnergy)
    ct.SetOOIID(z.DcsLongString("BAG-0001"))
    ct.SetImageAcquisitionDuration(1.5)

    volume = z.Volume()
    z.Volume.set_data(volume, voxels)  # (depth, height, width) uint16, copied once
    section = ct.AddSection(volume)  # the section takes the slices over: volume is left empty
    section.SetSpacingInMM(0.8, 0.8, 1.25)
    section.SetRescaleIntercept(-1024.0)
    return ct


# ---- Write it, read it back ---------------------------------------------------------------

def write_and_read_back(ct, folder):
    log = z.ErrorLog()
    path = os.path.join(folder, "ct.dcs")
    if not ct.Write(z.Filename(path), log, z.enumLosslessJPEG):
        fail("Write", log)

    read_back = z.CT()
    if not read_back.Read(z.Filename(path), log):
        fail("Read", log)
    voxels = np.asarray(read_back.GetSectionByIndex(0).GetPixelData())  # a view, no copy
    print(f"read {path}: {voxels.shape} {voxels.dtype} voxels")
    return voxels


# ---- List a folder ------------------------------------------------------------------------

def list_folder(folder):
    listing = z.DicosFileListing()
    failures = []  # filled with a (Filename, ErrorLog) tuple per file that did not read
    listing.FindDicosFiles(z.Folder(folder), True, failures)

    cts = []
    for ooi in listing:
        for scan in ooi:
            for series in scan:
                for instance in series:
                    print(f"instance {instance.GetUID().Get()} of class {instance.GetSopClassUID().Get()}: "
                          f"{instance.GetNumberOfFilenames()} file(s)")
                    if instance.IsCT():
                        ct = z.CT()  # every file of the instance, read into one scan
                        if ct.Read(instance, []):
                            cts.append(ct)
    return cts, failures


# ---- Receive in a callback ----------------------------------------------------------------

class Receiver(z.DataProcessingMultipleConnections):
    """Called on the server's delivery thread, one data set at a time."""

    def __init__(self):
        super().__init__()
        self.cts = []
        self.arrived = threading.Event()

    def OnReceiveDicosFile(self, data, errorlog):
        if isinstance(data, z.DicosDataCT):
            self.cts.append(data.TakeObject())  # data itself is valid during the call only
        self.arrived.set()


# ---- Send to a server ---------------------------------------------------------------------

def send(ct, port):
    client = z.DcsClient()
    client.SetServerPortandIP(port, z.DcsString("127.0.0.1"))
    client.SetSourceApplication(z.DcsApplicationEntity("TOUR_CLIENT"))
    client.SetDestinationApplication(z.DcsApplicationEntity("TOUR_SERVER"))
    client.SetReadTimeoutInMilliseconds(10000)

    log = z.ErrorLog()
    sent = client.ConnectToServer() and ct.SendOverNetwork(client, log)
    client.DisconnectFromServer()
    if not sent:
        fail("Send", client.GetErrorLog() if log.NumErrors() == 0 else log)


def send_and_receive(ct):
    receiver = Receiver()
    server = z.DcsServer()
    server.SetIP(z.DcsString("127.0.0.1"))
    server.SetPort(0)  # any free port
    server.SetApplicationName(z.DcsApplicationEntity("TOUR_SERVER"))
    if not server.StartListening(receiver, None, z.enumMethodUserAPI):
        sys.exit("the server did not start")
    try:
        send(ct, server.GetPort())
        receiver.arrived.wait(30)
    finally:
        server.StopListening()
    print(f"received: {len(receiver.cts)} CT(s)")
    return receiver.cts


def main():
    voxels = np.random.default_rng(1).integers(0, 4096, (8, 48, 64), dtype=np.uint16)
    ct = build_ct(voxels)
    with tempfile.TemporaryDirectory() as folder:
        read_voxels = write_and_read_back(ct, folder)
        listed, failures = list_folder(folder)
    received = send_and_receive(ct)

    def same(scan):
        return np.array_equal(np.asarray(scan.GetSectionByIndex(0).GetPixelData()), voxels)

    ok = {
        "read back": np.array_equal(read_voxels, voxels),
        "listed": len(listed) == 1 and same(listed[0]) and not failures,
        "received": len(received) == 1 and same(received[0]),
    }
    print(", ".join(f"{step} {'ok' if good else 'FAILED'}" for step, good in ok.items()))
    return 0 if all(ok.values()) else 1


if __name__ == "__main__":
    sys.exit(main())
