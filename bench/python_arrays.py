#!/usr/bin/env python3
"""The buffer view of the Python array classes: numpy.asarray of an Array2DS_UINT16
costs the same at every size (the view addresses the slice, nothing is copied), beside
numpy's own copy of the same elements; and the per-call cost of Get.

    PYTHONPATH=build/python /usr/bin/python3 bench/python_arrays.py

Prints one line per measurement, in nanoseconds per call (minimum of 5 rounds).
"""
import timeit

import numpy as np

import pyZorva as z


def per_call(stmt, number, rounds=5):
    return min(timeit.repeat(stmt, number=number, repeat=rounds)) / number * 1e9


def main():
    for width, height in [(64, 64), (512, 512), (2048, 2048), (4096, 4096)]:
        a = z.Array2DS_UINT16(width, height)
        a.Zero(1)
        view_ns = per_call(lambda: np.asarray(a), 2000)
        shared = np.shares_memory(np.asarray(a), np.asarray(a))
        copy_ns = per_call(lambda: np.array(a), 20)
        print(f"asarray {width}x{height} uint16: {view_ns:9.0f} ns (shared={shared}); "
              f"numpy copy: {copy_ns:12.0f} ns")
    a = z.Array2DS_UINT16(512, 512)
    a.Zero(3)
    print(f"Get(i, j) on 512x512 uint16: {per_call(lambda: a.Get(511, 511), 200000):6.0f} ns per call")
    v = np.asarray(a)
    print(f"numpy v[j, i] on the same view: {per_call(lambda: v[511, 511], 200000):6.0f} ns per call")
    p = z.Point3Dfloat(1, 2, 3)
    print(f"Point3Dfloat.x read: {per_call(lambda: p.x, 200000):6.0f} ns per call")


if __name__ == "__main__":
    main()
