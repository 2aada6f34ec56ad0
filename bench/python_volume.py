#!/usr/bin/env python3
"""Volume voxels from and to numpy: Volume.set_data of a 512 x 512 x 1000 uint16 array
beside numpy's own copy of the same bytes into new memory (the memcpy it should come
close to; set_data replaces the volume's storage), the peak memory of the process over it
(the input plus the volume), and numpy.asarray of a volume and of a slice stack at several
depths (no voxel is copied; the slice addresses are checked, a few microseconds per thousand
slices).

    PYTHONPATH=build/python /usr/bin/python3 bench/python_volume.py

Prints one line per measurement (minimum of 3 rounds).
"""
import resource
import timeit

import numpy as np

import pyZorva as z

MIB = 1 << 20


def best(stmt, number=1, rounds=3):
    return min(timeit.repeat(stmt, number=number, repeat=rounds)) / number


def peak_rss():
    return resource.getrusage(resource.RUSAGE_SELF).ru_maxrss * 1024  # kB on Linux


def main():
    data = np.random.default_rng(0).integers(0, 65535, size=(1000, 512, 512), dtype=np.uint16)
    before = peak_rss()
    vol = z.Volume()
    z.Volume.set_data(vol, data)
    grown = peak_rss() - before
    print(f"peak memory grew by {grown / MIB:7.1f} MiB for a volume of {data.nbytes / MIB:7.1f} MiB "
          f"(input {data.nbytes / MIB:7.1f} MiB already held)")
    # set_data replaces the volume's storage: the fair peer is a copy into new memory.
    copy_s = best(lambda: np.copy(data))
    target = np.empty_like(data)
    warm_s = best(lambda: np.copyto(target, data))
    del target
    set_s = best(lambda: z.Volume.set_data(vol, data))
    print(f"set_data 512x512x1000 uint16: {set_s * 1e3:8.1f} ms; numpy copy into new memory: {copy_s * 1e3:8.1f} ms "
          f"(ratio {set_s / copy_s:4.2f}); into memory already touched: {warm_s * 1e3:8.1f} ms")
    for depth in (1, 10, 100, 1000):
        v = z.Volume()
        v.Allocate(z.enumUnsigned16Bit, 512, 512, depth)
        ns = best(lambda: np.asarray(v), number=2000) * 1e9
        print(f"asarray of a 512x512x{depth:<4} volume: {ns:8.0f} ns")
    for depth in (1, 1000):
        stack = z.Array3DLargeS_UINT16(512, 512, depth, z.OWNS_SLICES)
        ns = best(lambda: np.asarray(stack), number=2000) * 1e9
        print(f"asarray of a 512x512x{depth:<4} Array3DLargeS_UINT16: {ns:8.0f} ns")


if __name__ == "__main__":
    main()
