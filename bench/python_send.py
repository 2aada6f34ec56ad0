#!/usr/bin/env python3
"""The Python send road: a 512 x 512 x 400 uint16 CT made from numpy (a smooth phantom
with a little noise, as a scanner gives, 200 MiB of pixels) sent by DcsClient to a
toolkit DcsServer in the same process on the loopback, two ways in one run:
  - default: the client compresses native pixel data on the fly (JPEG lossless, which
    the server accepts);
  - native: the same send after DisableDataCompression.

    PYTHONPATH=build/python /usr/bin/python3 bench/python_send.py [ROUNDS] [FRAMES]

Prints the median of ROUNDS (default 5) sends of each (a send is one SendOverNetwork,
connection, association and the server's answer included) and the ratio of the two.
The server keeps the received data set in its native form (the tag API: no decoding
into a scan). Benchmarks are not run by CI.
"""
import gc
import statistics
import sys
import time

import numpy as np

import pyZorva as z

TIMEOUT = 120.0


def phantom(depth, rows=512, cols=512):
    """Ellipses of tissue-like values in air with a little noise: compresses as a CT does."""
    y, x = np.mgrid[0:rows, 0:cols].astype(np.float32)
    cy, cx = rows / 2, cols / 2
    body = ((y - cy) / (rows * 0.42)) ** 2 + ((x - cx) / (cols * 0.46)) ** 2
    inner = ((y - cy * 0.9) / (rows * 0.12)) ** 2 + ((x - cx * 1.1) / (cols * 0.09)) ** 2
    base = np.where(body < 1.0, 1000.0 + 40.0 * np.cos(x / 37.0) * np.sin(y / 53.0), 24.0)
    base = np.where(inner < 1.0, 1900.0 - 300.0 * inner, base).astype(np.float32)
    rng = np.random.default_rng(7)
    out = np.empty((depth, rows, cols), np.uint16)
    for k in range(depth):
        shift = 60.0 * np.sin(k / 41.0)
        noise = rng.normal(0.0, 6.0, (rows, cols)).astype(np.float32)
        out[k] = np.clip(base + shift * (body < 1.0) + noise, 0, 4095).astype(np.uint16)
    return out


def make_ct(depth):
    ct = z.CT(z.enumTypeBaggage, z.enumHighEnergy)
    ct.SetImageAcquisitionDuration(1.0)
    vol = z.Volume()
    z.Volume.set_data(vol, phantom(depth))
    if ct.AddSection(vol) is None:
        raise SystemExit("AddSection failed")
    return ct


class Counter(z.DataProcessingMultipleConnections):
    def __init__(self):
        super().__init__()
        self.count = 0
        self.bytes = 0

    def OnReceiveDicosFile(self, data, errorlog):
        self.bytes = data.GetDataSize()
        self.count += 1


def wait_until(pred, timeout=TIMEOUT):
    end = time.monotonic() + timeout
    while time.monotonic() < end:
        if pred():
            return True
        time.sleep(0.001)
    return pred()


def send_ms(ct, port, cb, compress):
    client = z.DcsClient()
    client.SetServerPortandIP(port, z.DcsString("127.0.0.1"))
    client.SetSourceApplication(z.DcsApplicationEntity("CLI"))
    client.SetDestinationApplication(z.DcsApplicationEntity("SRV"))
    client.SetReadTimeoutInMilliseconds(int(TIMEOUT * 1000))
    if not compress:
        client.DisableDataCompression()
    before = cb.count
    gc.collect()
    t0 = time.perf_counter()
    if not client.ConnectToServer():
        raise SystemExit("connect failed: " + client.GetErrorLog().GetErrorLog().Get())
    log = z.ErrorLog()
    if not ct.SendOverNetwork(dclient=client, errorlog=log):
        raise SystemExit("send failed: " + log.GetErrorLog().Get() + client.GetErrorLog().GetErrorLog().Get())
    client.DisconnectFromServer()
    ms = (time.perf_counter() - t0) * 1000
    if not wait_until(lambda: cb.count > before):
        raise SystemExit("the server did not deliver")
    return ms


def main():
    rounds = int(sys.argv[1]) if len(sys.argv) > 1 else 5
    depth = int(sys.argv[2]) if len(sys.argv) > 2 else 400
    ct = make_ct(depth)
    mib = depth * 512 * 512 * 2 / 2**20
    cb = Counter()
    server = z.DcsServer()
    server.SetIP(z.DcsString("127.0.0.1"))
    server.SetPort(0)
    if not server.StartListening(cb, None, z.enumMethodTagAPI):
        raise SystemExit("the server did not start")
    wait_until(server.IsActivelyAcceptingConnections)
    port = server.GetPort()
    try:
        times = {True: [], False: []}
        sizes = {}
        for _ in range(rounds):
            for compress in (False, True):
                times[compress].append(send_ms(ct, port, cb, compress))
                sizes[compress] = cb.bytes
    finally:
        server.StopListening()
    native, default = statistics.median(times[False]), statistics.median(times[True])
    print(f"CT {depth} x 512 x 512 uint16 ({mib:.0f} MiB), median of {rounds} sends")
    print(f"  native (compression disabled): {native:8.1f} ms  {mib / native * 1000:7.0f} MiB/s  "
          f"received {sizes[False] / 2**20:.1f} MiB")
    print(f"  default (JPEG lossless):       {default:8.1f} ms  {mib / default * 1000:7.0f} MiB/s  "
          f"received {sizes[True] / 2**20:.1f} MiB")
    print(f"  ratio default / native: {default / native:.2f}")


if __name__ == "__main__":
    main()
