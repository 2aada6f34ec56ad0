"""Bitmap: sizes, bit addressing, SetDims, copies and __assign__, SetBitmapData, the byte
buffer GetBitmap lends (it keeps the bitmap alive; replacing exported bytes raises
BufferError), and copies into a bitmap whose buffer borrows its bytes."""
import copy
import gc

import numpy as np
import pytest

import pyZorva as z


@pytest.mark.parametrize("args, size, bits, dims", [
    ((), 0, 0, (0, 0, 0)),
    ((1,), 2, 1, (0, 0, 0)),
    ((16,), 2, 16, (0, 0, 0)),
    ((17,), 4, 17, (0, 0, 0)),
    ((2, 3, 4), 4, 24, (2, 3, 4)),
])
def test_construction_sizes(args, size, bits, dims):
    b = z.Bitmap(*args)
    assert (b.GetSize(), b.GetNumBits(), b.GetDims()) == (size, bits, dims)
    assert (b.GetWidth(), b.GetHeight(), b.GetDepth()) == dims


# (bitmap args, set call args, index read back, expected set result)
BIT_ADDRESSING = [
    ((10,), (15, True), 15, True),        # spare bit of the second byte
    ((10,), (16, True), 16, False),       # beyond the bytes
    ((2, 3, 4), (1, 2, 3, True), 23, True),
    ((2, 3, 4), (2, 0, 0, True), 2, True),  # x at the width reaches the next row
    ((), (0, True), 0, False),
]


@pytest.mark.parametrize("args, set_args, index, ok", BIT_ADDRESSING)
def test_bit_addressing(args, set_args, index, ok):
    b = z.Bitmap(*args)
    assert b.SetBit(*set_args) is ok
    assert b.GetBit(index) is ok
    if ok:
        byte = np.asarray(b.GetBitmap())[index // 8]
        assert byte == 1 << (index % 8)


def test_get_bit_with_output_argument_reports_range_only():
    b = z.Bitmap(8)
    assert b.GetBit(5, True) and b.GetBit(5, False)
    assert not b.GetBit(64, True)


@pytest.mark.parametrize("dims, even, size, bits", [
    ((3, 3, 1), False, 2, 9),
    ((4, 2, 1), False, 1, 8),
    ((4, 2, 1), True, 2, 8),
])
def test_set_dims(dims, even, size, bits):
    b = z.Bitmap(64)
    b.SetBit(3, True)
    assert b.SetDims(*dims, even)
    assert (b.GetSize(), b.GetNumBits(), b.GetDims()) == (size, bits, dims)
    assert not b.GetBit(3)
    assert not b.SetDims(0, 5, 5)
    assert b.GetDims() == dims


def test_copies_and_assign():
    b = z.Bitmap(2, 2, 2)
    b.SetBit(1, True)
    for c in (copy.copy(b), copy.deepcopy(b)):
        assert c == b
        c.SetBit(2, True)
        assert c != b
    other = z.Bitmap(9)
    assert other.__assign__(b) is other
    assert other == b and other.Compare(b, 0)
    assert b.__assign__(b) is b
    b.FreeMemory()
    assert (b.GetSize(), b.GetNumBits(), b.GetDims()) == (0, 0, (0, 0, 0))
    assert (b == 1) is False
    with pytest.raises(TypeError):
        hash(b)


def test_compare_prefix():
    a, b = z.Bitmap(32), z.Bitmap(32)
    b.SetBit(31, True)
    assert a.Compare(b, 3) and not a.Compare(b, 0) and a != b
    assert not a.Compare(b, 5)


def test_set_bitmap_data_copy_and_move():
    b = z.Bitmap(32)
    b.SetBit(31, True)
    mb = z.MemoryBuffer()
    mb.SetBuffer(b"\x05", 1)
    assert b.SetBitmapData(mb)
    assert b.GetSize() == 4 and b.GetBit(0) and b.GetBit(2) and b.GetBit(31)
    big = z.MemoryBuffer()
    big.SetBuffer(bytes(10), 10)
    assert b.SetBitmapData(big, True)
    assert big.GetSize() == 0 and b.GetSize() == 10 and b.GetNumBits() == 32
    own = b.GetBitmap()
    assert b.SetBitmapData(own) and b.GetSize() == 10
    assert b.SetBitmapData(own, True) and b.GetSize() == 0


@pytest.mark.lifetime
def test_get_bitmap_keeps_the_bitmap_alive_and_shares_bytes():
    b = z.Bitmap(16)
    mb = b.GetBitmap()
    del b
    gc.collect()
    view = np.asarray(mb)
    view[0] = 3
    assert bytes(memoryview(mb))[:1] == b"\x03"


@pytest.mark.lifetime
@pytest.mark.parametrize("call", [
    lambda b: b.FreeMemory(),
    lambda b: b.SetDims(4, 4, 1),
    lambda b: b.__assign__(z.Bitmap(64)),
    lambda b: b.SetBitmapData(z.MemoryBuffer(), True),
    lambda b: b.GetBitmap().GrowTo(100),
], ids=["FreeMemory", "SetDims", "__assign__", "SetBitmapData-move", "buffer-GrowTo"])
def test_replacing_exported_bytes_raises(call):
    b = z.Bitmap(16)
    view = np.asarray(b.GetBitmap())
    with pytest.raises(BufferError):
        call(b)
    assert view.shape == (2,)
    del view
    gc.collect()
    call(b)


@pytest.mark.lifetime
@pytest.mark.parametrize("copy_in", [
    lambda b, src: b.SetBitmapData(src.GetBitmap()),
    lambda b, src: b.__assign__(src),
], ids=["SetBitmapData", "__assign__"])
def test_copy_into_borrowed_buffer_gets_owned_room(copy_in):
    storage = z.MemoryBuffer()
    storage.SetBuffer(bytes(2), 2)
    b = z.Bitmap()
    # the bitmap borrows the two bytes of `storage`
    borrowed = z.MemoryBuffer()
    z.MemoryBuffer.Move(borrowed, storage)
    borrowed.SetMemoryPolicy(z.MEMORY_POLICY.enumPolicy_DoesNotOwnData)
    b.SetBitmapData(borrowed, True)
    assert not b.GetBitmap().OwnsData()
    src = z.Bitmap(8, 8, 1)
    src.SetBit(63, True)
    assert copy_in(b, src) is not False
    assert b.GetBitmap().OwnsData() and b.GetSize() == 8
    assert b.GetBit(63)
