"""MemoryBuffer: its policy enumeration, the byte view numpy and memoryview share, SetBuffer's
checks, Move, the BufferError of calls that would replace exported bytes, and the example
module that registers the same group."""
import copy
import gc
import os
import subprocess
import sys

import numpy as np
import pytest

import pyZorva as z

RESIZED = "Existing exports of data: object cannot be re-sized"


def filled(data):
    mb = z.MemoryBuffer()
    mb.SetBuffer(data, len(data))
    return mb


def test_policy_enumeration_members_and_scope():
    P = z.MEMORY_POLICY
    assert int(P.enumPolicy_DoesNotOwnData) == 0 and int(P.enumPolicy_OwnsData) == 1
    assert not hasattr(z, "enumPolicy_OwnsData")
    assert not hasattr(z.MemoryBuffer, "MEMORY_POLICY")
    mb = z.MemoryBuffer()
    mb.SetMemoryPolicy(P(7))
    assert mb.GetMemoryPolicy() == P.enumPolicy_OwnsData
    with pytest.raises(TypeError):
        mb.SetMemoryPolicy(0)
    # Unsigned 32-bit, as every enumeration but the image data type.
    assert int(P(4294967295)) == 4294967295
    for bad in (-1, 4294967296):
        with pytest.raises(TypeError):
            P(bad)


def test_new_buffer_is_empty_owning_and_views_empty():
    mb = z.MemoryBuffer()
    assert mb.GetSize() == 0 and mb.OwnsData()
    view = memoryview(mb)
    assert view.format == "B" and view.shape == (0,) and not view.readonly
    view.release()
    assert mb == z.MemoryBuffer()


@pytest.mark.lifetime
def test_view_shares_memory_with_the_buffer():
    mb = z.MemoryBuffer()
    assert mb.GrowTo(16)
    a = np.asarray(mb)
    assert a.dtype == np.uint8 and a.shape == (16,) and a.flags.writeable
    a[:] = np.arange(16, dtype=np.uint8)
    b = np.asarray(mb)
    assert np.shares_memory(a, b)
    dup = copy.copy(mb)
    assert bytes(memoryview(dup)) == bytes(range(16))
    assert dup == mb
    a[0] = 200
    assert dup != mb
    del a, b
    gc.collect()
    assert mb.GrowTo(32)


@pytest.mark.lifetime
def test_view_keeps_the_buffer_alive():
    mb = z.MemoryBuffer()
    mb.GrowTo(8)
    a = np.asarray(mb)
    a[:] = 7
    del mb
    gc.collect()
    assert a.sum() == 56


@pytest.mark.parametrize("data, n, expected", [
    (b"abc", 3, b"abc"),
    (b"abc", 2, b"ab"),
    (bytearray(b"abcd"), 0, b""),
    (np.arange(5, dtype=np.uint8), 5, bytes(range(5))),
    (memoryview(b"xyz"), 1, b"x"),
])
def test_set_buffer_copies(data, n, expected):
    mb = z.MemoryBuffer()
    mb.SetMemoryPolicy(z.MEMORY_POLICY.enumPolicy_DoesNotOwnData)
    mb.SetBuffer(data, n)
    assert mb.GetSize() == n and mb.OwnsData()
    assert bytes(memoryview(mb)) == expected


def test_set_buffer_keeps_a_private_copy():
    source = bytearray(b"abc")
    mb = filled(source)
    source[0] = ord("z")
    assert bytes(memoryview(mb)) == b"abc"


@pytest.mark.parametrize("source, n, error, text", [
    (np.zeros(4, dtype=np.uint16), 4, RuntimeError, "Expected a buffer of unsigned char type and one dimension"),
    (np.zeros((2, 2), dtype=np.uint8), 4, RuntimeError, "Expected a buffer of unsigned char type and one dimension"),
    (np.zeros(8, dtype=np.uint8)[::2], 4, ValueError, "C-contiguous"),
    (b"abc", 4, ValueError, "beyond"),
    (b"abc", 2**64 - 1, ValueError, "beyond"),
    (b"abc", -1, TypeError, None),
    (b"abc", 1.0, TypeError, None),
    (12, 1, TypeError, None),
])
def test_set_buffer_refusals_leave_the_buffer_unchanged(source, n, error, text):
    mb = filled(b"keep")
    with pytest.raises(error, match=text):
        mb.SetBuffer(source, n)
    assert bytes(memoryview(mb)) == b"keep" and mb.OwnsData()


def test_move_hands_over_bytes_and_policy():
    dest = filled(b"old")
    src = filled(b"new bytes")
    src.SetMemoryPolicy(z.MEMORY_POLICY.enumPolicy_OwnsData)
    z.MemoryBuffer.Move(membuffDest=dest, membuffSrc=src)
    assert bytes(memoryview(dest)) == b"new bytes" and dest.OwnsData()
    assert src.GetSize() == 0 and src.GetMemoryPolicy() == z.MEMORY_POLICY.enumPolicy_OwnsData
    z.MemoryBuffer.Move(dest, dest)
    assert dest.GetSize() == 0
    with pytest.raises(TypeError):
        z.MemoryBuffer.Move(dest, None)


def test_grow_and_free():
    mb = filled(b"abcd")
    assert mb.GrowToSafe(8)
    assert bytes(memoryview(mb))[:4] == b"abcd" and mb.GetSize() == 8
    mb.FreeMemory()
    assert mb.GetSize() == 0
    borrowed = z.MemoryBuffer()
    borrowed.SetMemoryPolicy(z.MEMORY_POLICY.enumPolicy_DoesNotOwnData)
    assert not borrowed.GrowTo(4)


@pytest.mark.lifetime
@pytest.mark.parametrize("call", [
    lambda mb, other: mb.FreeMemory(),
    lambda mb, other: mb.GrowTo(64),
    lambda mb, other: mb.GrowToSafe(64),
    lambda mb, other: mb.SetBuffer(b"xy", 2),
    lambda mb, other: z.MemoryBuffer.Move(mb, other),
    lambda mb, other: z.MemoryBuffer.Move(other, mb),
], ids=["FreeMemory", "GrowTo", "GrowToSafe", "SetBuffer", "Move-dest", "Move-src"])
def test_calls_replacing_exported_bytes_raise(call):
    mb = filled(b"abcd")
    other = filled(b"other")
    a = np.asarray(mb)
    with pytest.raises(BufferError, match=RESIZED):
        call(mb, other)
    assert bytes(a) == b"abcd" and bytes(memoryview(other)) == b"other"
    del a
    gc.collect()
    call(mb, other)


def test_equality_operators_and_hash():
    assert filled(b"ab") == filled(b"ab")
    assert filled(b"ab") != filled(b"ac")
    mb = z.MemoryBuffer()
    assert (mb == 5) is False and (mb != 5) is True
    with pytest.raises(TypeError):
        hash(mb)
    with pytest.raises(AttributeError):
        mb.extra = 1
    with pytest.raises(TypeError):
        mb.__deepcopy__([])
    assert copy.deepcopy(filled(b"q")) == filled(b"q")


def _run(code):
    env = dict(os.environ)
    return subprocess.run([sys.executable, "-c", code], env=env, capture_output=True, text=True, timeout=120)


@pytest.mark.parametrize("code, ok", [
    ("import example_module as e; b = e.MemoryBuffer(); b.SetBuffer(b'hi', 2); "
     "assert bytes(memoryview(b)) == b'hi'; "
     "assert sorted(n for n in dir(e) if not n.startswith('__')) == ['MEMORY_POLICY', 'MemoryBuffer']", True),
    ("import pyZorva\nimport example_module", False),
    ("import example_module\nimport pyZorva", False),
], ids=["alone", "after-pyZorva", "before-pyZorva"])
def test_example_module(code, ok):
    r = _run(code)
    if ok:
        assert r.returncode == 0, r.stderr
    else:
        assert r.returncode != 0
        assert "ImportError" in r.stderr and "MEMORY_POLICY" in r.stderr, r.stderr
