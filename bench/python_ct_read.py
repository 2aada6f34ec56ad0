#!/usr/bin/env python3
"""The Python read road: the 512 x 512 x 400 uint16 CT of bench_ct_module (explicit VR
little endian, 200 MiB of pixels) read three ways in one run:
  - pyZorva: CT.Read into sections, then numpy.asarray of the section's volume (a view
    of the frames the file layer read into one block: no copy);
  - pydicom: dcmread and pixel_array;
  - C++: CT::Read (bench_ct_module's CTReadFile, each read in a fresh child process).

    PYTHONPATH=build/python /usr/bin/python3 bench/python_ct_read.py [BUILD_DIR] [ROUNDS]

BUILD_DIR (default build) holds bench/bench_ct_module, which also makes the file once
under $ZORVA_CT_MODULE_DIR (default /tmp/zorva_ct_module). Prints the fastest of ROUNDS
(default 5) reads of each and the two ratios; the pixels of pyZorva and pydicom are
compared once. Benchmarks are not run by CI.
"""
import gc
import json
import os
import subprocess
import sys
import tempfile
import time

import numpy as np
import pydicom

import pyZorva as z


def cpp_read_ms(build):
    """The fastest CT::Read of bench_ct_module (which makes the file when missing)."""
    program = os.path.join(build, "bench", "bench_ct_module")
    with tempfile.NamedTemporaryFile(suffix=".json") as out:
        subprocess.run([program, "--benchmark_filter=BM_Operation/CTReadFile/", "--benchmark_format=json",
                        f"--benchmark_out={out.name}", "--benchmark_out_format=json"],
                       check=True, stdout=subprocess.DEVNULL)
        runs = json.load(open(out.name))["benchmarks"]
    return min(b["real_time"] for b in runs if not b.get("error_occurred"))


def best_ms(read, rounds):
    times = []
    for _ in range(rounds):
        gc.collect()
        t0 = time.perf_counter()
        result = read()
        times.append((time.perf_counter() - t0) * 1000)
        del result
    return min(times)


def pyzorva_read(path):
    ct = z.CT()
    log = z.ErrorLog()
    if not ct.Read(z.Filename(path), log):
        raise SystemExit("pyZorva read failed: " + log.GetErrorLog().Get())
    return ct, np.asarray(ct.GetSectionByIndex(0).GetPixelData())


def pydicom_read(path):
    return pydicom.dcmread(path).pixel_array


def main():
    build = sys.argv[1] if len(sys.argv) > 1 else "build"
    rounds = int(sys.argv[2]) if len(sys.argv) > 2 else 5
    cpp = cpp_read_ms(build)
    folder = os.environ.get("ZORVA_CT_MODULE_DIR") or "/tmp/zorva_ct_module"
    path = os.path.join(folder, "ct_512x512x400.dcs")
    ct, ours = pyzorva_read(path)
    theirs = pydicom_read(path)
    if ours.shape != (400, 512, 512) or not np.array_equal(ours, theirs):
        raise SystemExit("pyZorva and pydicom disagree on the pixels")
    del ct, ours, theirs
    py = best_ms(lambda: pyzorva_read(path), rounds)
    pd = best_ms(lambda: pydicom_read(path), rounds)
    print(f"file {path} ({os.path.getsize(path) / (1 << 20):.0f} MiB)")
    print(f"C++ CT::Read               {cpp:8.1f} ms")
    print(f"pyZorva Read + asarray     {py:8.1f} ms   {py / cpp:5.2f} x the C++ read")
    print(f"pydicom dcmread + pixels   {pd:8.1f} ms   pyZorva takes {py / pd:5.2f} x pydicom's time")


if __name__ == "__main__":
    main()
