"""The Array3DLarge classes: stacks of slices built by size or slice by slice, copies,
equality, the buffer export in place, and the lifetimes of the slices a stack lends,
takes over or keeps."""
import copy
import gc
import struct

import numpy as np
import pytest

import pyZorva as z

# class suffix, numpy type, struct format, lowest and highest element value
STACK_TYPES = [
    ("float", np.float32, "f", -1.5, 3.25),
    ("S_UINT16", np.uint16, "H", 0, 65535),
    ("S_INT16", np.int16, "h", -32768, 32767),
    ("S_UINT8", np.uint8, "B", 0, 255),
    ("S_INT8", np.int8, "b", -128, 127),
]
SUFFIXES = [t[0] for t in STACK_TYPES]


def stack_class(suffix):
    return getattr(z, "Array3DLarge" + suffix)


def slice_class(suffix):
    return getattr(z, "Array2D" + suffix)


def dims(s):
    return (s.GetWidth(), s.GetHeight(), s.GetDepth())


def sized(suffix, w, h, d, start=0):
    """A stack of d slices of w x h (OWNS_SLICES), element (i, j) of slice k = start + k*100 + j*10 + i."""
    s = stack_class(suffix)(w, h, d, z.OWNS_SLICES)
    np.asarray(s)[...] = start + np.arange(d)[:, None, None] * 100 + np.arange(h)[None, :, None] * 10 + \
        np.arange(w)[None, None, :]
    return s


def slice_of(suffix, w, h, value):
    a = slice_class(suffix)(w, h)
    a.Zero(value)
    return a


@pytest.mark.parametrize("suffix", SUFFIXES)
@pytest.mark.parametrize("policy,size,expected,owns", [
    ("OWNS_SLICES", (4, 3, 2), (4, 3, 2), True),
    ("OWNS_DATA", (4, 3, 2), (4, 3, 2), True),
    ("DOES_NOT_OWN_SLICES", (4, 3, 2), (4, 3, 0), False),
    ("DOES_NOT_OWN_DATA", (4, 3, 2), (4, 3, 0), False),
    ("MEMORY_POLICY_UNKNOWN", (4, 3, 2), (0, 0, 0), False),
    ("OWNS_SLICES", (0, 0, 5), (0, 0, 5), True),
    ("OWNS_SLICES", (4, 3, 0), (4, 3, 0), True),
])
def test_construction_by_size(suffix, policy, size, expected, owns):
    s = stack_class(suffix)(*size, getattr(z, policy))
    assert dims(s) == expected and s.OwnsSlices() == owns
    for k in range(s.GetDepth()):
        assert (s.GetSlice(k).GetWidth(), s.GetSlice(k).GetHeight()) == size[:2]
    empty = stack_class(suffix)()
    assert dims(empty) == (0, 0, 0) and empty.OwnsSlices()
    empty.Zero(5)
    assert empty == stack_class(suffix)()
    kw = stack_class(suffix)(memoryPolicy=z.OWNS_SLICES, nDepth=2, nHeight=3, nWidth=4)
    assert dims(kw) == (4, 3, 2)


@pytest.mark.parametrize("args", [
    (-1, 3, 2, z.OWNS_SLICES), (4.0, 3, 2, z.OWNS_SLICES), (4, 3, 2 ** 32, z.OWNS_SLICES),
    (4, 3, 2), (4, 3, 2, 1), (4, 3, 2, None), (z.Array3DLargeS_UINT16(),),
])
def test_construction_refused(args):
    with pytest.raises(TypeError):
        z.Array3DLargefloat(*args)


def test_sized_stack_short_of_memory():
    # Far more than any machine has: no slice is made, and the caller learns it.
    with pytest.raises(MemoryError):
        z.Array3DLargeS_UINT16(1 << 15, 1 << 15, 100000, z.OWNS_SLICES)
    with pytest.raises(ValueError, match="limit"):
        z.Array3DLargeS_UINT8(1 << 20, 1 << 20, 1, z.OWNS_SLICES)
    # Room only is reserved without ownership: nothing to be short of.
    assert dims(z.Array3DLargeS_UINT8(4, 3, 5, z.DOES_NOT_OWN_SLICES)) == (4, 3, 0)


@pytest.mark.parametrize("suffix", SUFFIXES)
@pytest.mark.parametrize("make_copy", [
    lambda s: type(s)(s), lambda s: s.__copy__(), lambda s: s.__deepcopy__({}), copy.copy, copy.deepcopy,
])
def test_copies_own_their_slices(suffix, make_copy):
    src = stack_class(suffix)(3, 2, 2, z.DOES_NOT_OWN_SLICES)
    parts = [slice_of(suffix, 3, 2, v) for v in (1, 2)]
    for p in parts:
        assert src.AddSlice(p)
    c = make_copy(src)
    assert c is not src and type(c) is type(src)
    assert c.OwnsSlices() and dims(c) == (3, 2, 2) and c == src
    c.GetSlice(1).Set(0, 0, 7)
    assert src.GetSlice(1).Get(0, 0) == 2 and c != src
    # A copy of slices that lie apart is one block again.
    np.testing.assert_array_equal(np.asarray(c)[0], np.ones((2, 3)))
    del src, parts
    gc.collect()
    assert c.GetSlice(0).Get(2, 1) == 1
    flat = make_copy(stack_class(suffix)(4, 3, 0, z.OWNS_SLICES))
    assert dims(flat) == (4, 3, 0)


def test_copy_checks_its_operands():
    with pytest.raises(TypeError):
        z.Array3DLargeS_UINT16().__deepcopy__(None)
    with pytest.raises(TypeError):
        z.Array3DLargefloat(z.Array3DLargeS_UINT16())


@pytest.mark.parametrize("suffix", SUFFIXES)
def test_equality(suffix):
    a, b = sized(suffix, 3, 2, 2), sized(suffix, 3, 2, 2)
    assert a == b and not a != b
    b.GetSlice(1).Set(2, 1, 0)
    assert a != b and not a == b
    assert not a == 5 and a != None  # noqa: E711
    other = "S_UINT16" if suffix != "S_UINT16" else "float"
    assert a != stack_class(other)(3, 2, 2, z.OWNS_SLICES)
    with pytest.raises(TypeError):
        hash(a)


def test_float_equality_compares_bytes():
    a, b = z.Array3DLargefloat(1, 1, 1, z.OWNS_SLICES), z.Array3DLargefloat(1, 1, 1, z.OWNS_SLICES)
    a.Zero(0.0)
    b.Zero(-0.0)
    assert a != b
    a.Zero(float("nan"))
    b.Zero(float("nan"))
    assert a == b


def test_memory_policy():
    s = z.Array3DLargeS_INT16(2, 2, 1, z.OWNS_SLICES)
    s.SetMemoryPolicy(z.DOES_NOT_OWN_SLICES)
    assert not s.OwnsSlices()
    s.SetMemoryPolicy(z.OWNS_DATA)
    assert s.OwnsSlices()
    with pytest.raises(TypeError):
        s.SetMemoryPolicy(1)


@pytest.mark.parametrize("suffix", SUFFIXES)
def test_get_slice_is_a_view_and_getitem_a_copy(suffix):
    s = sized(suffix, 3, 2, 2)
    view = s.GetSlice(1)
    assert isinstance(view, slice_class(suffix))
    assert s.GetSlice(1) is view
    view.Set(0, 0, 9)
    assert np.asarray(s)[1, 0, 0] == 9
    c = s[1]
    assert c == view and c is not view
    c.Set(0, 0, 3)
    assert s.GetSlice(1).Get(0, 0) == 9
    for bad in (2, 100):
        with pytest.raises(IndexError):
            s.GetSlice(bad)
        with pytest.raises(IndexError):
            s[bad]
    for bad in (-1, 1.0):
        with pytest.raises(TypeError):
            s.GetSlice(bad)
    with pytest.raises(TypeError):
        s[-1]
    # Iteration through __getitem__ ends at the depth.
    assert len(list(s)) == 2


@pytest.mark.parametrize("suffix", SUFFIXES)
def test_lent_slices_refuse_storage_changes(suffix):
    s = sized(suffix, 3, 2, 2)
    view = s.GetSlice(0)
    for call in (lambda: view.SetSize(5, 5), lambda: view.FreeMemory(),
                 lambda: view.MoveData(slice_class(suffix)(1, 1))):
        with pytest.raises(BufferError):
            call()
    assert (view.GetWidth(), view.GetHeight()) == (3, 2)
    del view
    gc.collect()
    assert s.GetSlice(0).GetWidth() == 3


@pytest.mark.parametrize("suffix", SUFFIXES)
def test_add_slice_by_size(suffix):
    s = stack_class(suffix)()
    assert s.AddSlice(0, 10) is None and s.AddSlice(10, 0) is None and dims(s) == (0, 0, 0)
    first = s.AddSlice(4, 3)
    assert (first.GetWidth(), first.GetHeight()) == (4, 3) and dims(s) == (4, 3, 1)
    second = s.AddSlice(7, 9)
    assert (second.GetWidth(), second.GetHeight()) == (4, 3) and dims(s) == (4, 3, 2)
    # Under OWNS_SLICES the result is the stack's own slice.
    assert s.GetSlice(0) is first
    first.Zero(5)
    assert s.GetSlice(0).Get(3, 2) == 5
    # Under another policy it is the caller's, sharing its elements with the stack's.
    t = stack_class(suffix)()
    t.SetMemoryPolicy(z.DOES_NOT_OWN_SLICES)
    mine = t.AddSlice(4, 3)
    assert mine is not t.GetSlice(0)
    mine.Zero(6)
    assert t.GetSlice(0).Get(1, 1) == 6
    t.GetSlice(0).Set(0, 0, 2)
    assert mine.Get(0, 0) == 2


@pytest.mark.parametrize("suffix", SUFFIXES)
@pytest.mark.parametrize("policy", ["OWNS_SLICES", "DOES_NOT_OWN_SLICES"])
def test_add_slice_of_a_value(suffix, policy):
    s = stack_class(suffix)(2, 2, 0, getattr(z, policy))
    assert s.AddSlice(1, 0, 2) is None and s.AddSlice(1, 2, 0) is None and dims(s) == (2, 2, 0)
    added = s.AddSlice(7, 5, 5)  # the stack's size wins
    assert dims(s) == (2, 2, 1) and s.GetSlice(0) is added
    assert [added.Get(x, y) for x in range(2) for y in range(2)] == [7] * 4
    del added
    gc.collect()
    s.GetSlice(0).Set(1, 1, 3)
    assert s.GetSlice(0).Get(1, 1) == 3 and s.GetSlice(0).Get(0, 0) == 7


@pytest.mark.parametrize("suffix", SUFFIXES)
@pytest.mark.parametrize("policy", ["OWNS_SLICES", "DOES_NOT_OWN_SLICES"])
def test_add_existing_slice(suffix, policy):
    s = stack_class(suffix)(3, 2, 0, getattr(z, policy))
    a = slice_of(suffix, 3, 2, 4)
    assert s.AddSlice(a) is True and s.GetDepth() == 1
    a.Set(1, 1, 7)
    assert s.GetSlice(0).Get(1, 1) == 7
    s.GetSlice(0).Set(0, 1, 3)
    assert a.Get(0, 1) == 3
    # Taken over under OWNS_SLICES: a second owning stack refuses it, even with a debug
    # slice; lent to a stack that refers to its pixels, it cannot give them away.
    other = stack_class(suffix)(3, 2, 0, z.OWNS_SLICES)
    if policy == "OWNS_SLICES":
        assert other.AddSlice(a, z.ADD_DEBUG_SLICE) is False
    else:
        with pytest.raises(BufferError):
            other.AddSlice(a, z.ADD_DEBUG_SLICE)
    assert other.GetDepth() == 0
    # Another size: refused; with ADD_DEBUG_SLICE a slice of the fill value takes its place.
    small = slice_of(suffix, 1, 1, 1)
    for failure in (z.EARLY_OUT, z.SKIP_AND_CONTINUE):
        assert s.AddSlice(small, failure) is False and s.GetDepth() == 1
    assert s.AddSlice(small, z.ADD_DEBUG_SLICE) is False and s.GetDepth() == 2
    assert s.AddSlice(pNewSlice=small, nFailurePolicy=z.ADD_DEBUG_SLICE, pfFillValue=7) is False
    np.testing.assert_array_equal(np.asarray(s.GetSlice(1)), np.zeros((2, 3)))
    np.testing.assert_array_equal(np.asarray(s.GetSlice(2)), np.full((2, 3), 7))
    assert s.AddSlice(None, z.ADD_DEBUG_SLICE) is False and s.GetDepth() == 3
    assert s.AddSlice(slice_class(suffix)(), z.ADD_DEBUG_SLICE) is False and s.GetDepth() == 3


def test_add_existing_slice_checks_its_operands():
    s = z.Array3DLargeS_UINT8(2, 2, 0, z.DOES_NOT_OWN_SLICES)
    with pytest.raises(TypeError):
        s.AddSlice(z.Array2DS_INT8(2, 2))
    with pytest.raises(TypeError):
        s.AddSlice(z.Array2DS_UINT8(1, 1), z.ADD_DEBUG_SLICE, 256)
    with pytest.raises(TypeError):
        s.Zero(256)
    with pytest.raises(TypeError):
        s.Zero(-1)
    f = z.Array3DLargefloat(2, 2, 1, z.OWNS_SLICES)
    f.Zero(2)
    assert f.GetSlice(0).Get(1, 1) == 2.0


def test_a_lent_slice_cannot_give_its_pixels_away():
    src = sized("S_UINT16", 3, 2, 1)
    dst = z.Array3DLargeS_UINT16(3, 2, 0, z.OWNS_SLICES)
    with pytest.raises(BufferError):
        dst.AddSlice(src.GetSlice(0))
    assert dst.GetDepth() == 0 and src.GetSlice(0).Get(2, 1) == 12


@pytest.mark.parametrize("suffix,dtype,fmt,lo,hi", STACK_TYPES)
def test_buffer_export_in_place(suffix, dtype, fmt, lo, hi):
    s = sized(suffix, 3, 2, 4)
    m = memoryview(s)
    assert m.format == fmt and m.itemsize == struct.calcsize(fmt) and m.shape == (4, 2, 3)
    assert m.strides[1:] == (3 * m.itemsize, m.itemsize) and m.strides[0] >= 6 * m.itemsize
    arr = np.asarray(s)
    assert arr.dtype == dtype
    for k in range(4):
        assert np.shares_memory(arr[k], np.asarray(s.GetSlice(k)))
    np.testing.assert_array_equal(arr, np.stack([np.asarray(s.GetSlice(k)) for k in range(4)]))
    arr[3, 1, 2] = hi
    arr[0, 0, 0] = lo
    assert s.GetSlice(3).Get(2, 1) == hi and s.GetSlice(0).Get(0, 0) == lo
    assert memoryview(stack_class(suffix)(3, 2, 0, z.OWNS_SLICES)).shape == (0, 2, 3)
    assert memoryview(stack_class(suffix)(0, 0, 5, z.OWNS_SLICES)).shape == (5, 0, 0)
    assert np.asarray(stack_class(suffix)()).shape == (0, 0, 0)


@pytest.mark.parametrize("suffix", SUFFIXES)
def test_buffer_export_refuses_slices_apart(suffix):
    s = stack_class(suffix)()
    s.AddSlice(3, 2)
    s.AddSlice(3, 2)
    with pytest.raises(BufferError, match="slice views"):
        memoryview(s)
    t = stack_class(suffix)(3, 2, 0, z.DOES_NOT_OWN_SLICES)
    t.AddSlice(slice_of(suffix, 3, 2, 1))
    t.AddSlice(slice_of(suffix, 3, 2, 2))
    with pytest.raises(BufferError, match="slice views"):
        memoryview(t)
    # Borrowed slices copied into the stack's own storage: exported views would lose them.
    owned = sized(suffix, 3, 2, 1)
    kept = np.asarray(owned)
    owned.SetMemoryPolicy(z.DOES_NOT_OWN_SLICES)
    t.AddSlice(slice_of(suffix, 3, 2, 3))
    held = np.asarray(t.GetSlice(0))
    with pytest.raises(BufferError):
        t.SetMemoryPolicy(z.OWNS_SLICES)
    del held
    gc.collect()
    t.SetMemoryPolicy(z.OWNS_SLICES)
    assert t.GetSlice(2).Get(0, 0) == 3
    with pytest.raises(BufferError):
        owned.SetMemoryPolicy(z.OWNS_SLICES)
    assert kept.shape == (1, 2, 3) and kept[0, 1, 2] == 12


@pytest.mark.lifetime
@pytest.mark.parametrize("suffix", SUFFIXES)
def test_views_and_exports_keep_the_stack_alive(suffix):
    s = sized(suffix, 64, 48, 3, start=1)
    view = s.GetSlice(2)
    arr = np.asarray(s)
    expected = arr.copy()
    del s
    gc.collect()
    assert view.Get(5, 4) == expected[2, 4, 5]
    np.testing.assert_array_equal(np.asarray(view), expected[2])
    del view
    gc.collect()
    np.testing.assert_array_equal(arr, expected)


@pytest.mark.lifetime
@pytest.mark.parametrize("suffix", SUFFIXES)
@pytest.mark.parametrize("policy", ["OWNS_SLICES", "DOES_NOT_OWN_SLICES", "MEMORY_POLICY_UNKNOWN"])
@pytest.mark.parametrize("first", ["stack", "slice"])
def test_add_slice_drop_orders(suffix, policy, first):
    """Whatever is dropped first, the survivor reads its elements (AddressSanitizer
    checks the reads): each form of AddSlice ties the lifetimes it needs."""
    def drop(objects, name):
        objects.pop(name)
        gc.collect()

    for form in ("by size", "existing"):
        stack = stack_class(suffix)(40, 30, 0, getattr(z, policy))
        if form == "by size":
            piece = stack.AddSlice(40, 30)
        else:
            piece = slice_of(suffix, 40, 30, 0)
            assert stack.AddSlice(piece)
        piece.Zero(9)
        objects = {"stack": stack, "slice": piece}
        del stack, piece
        drop(objects, first)
        survivor = next(iter(objects.values()))
        if first == "stack":
            assert survivor.Get(39, 29) == 9
            np.testing.assert_array_equal(np.asarray(survivor), np.full((30, 40), 9))
        else:
            assert survivor.GetSlice(0).Get(39, 29) == 9
            np.testing.assert_array_equal(np.asarray(survivor.GetSlice(0)), np.full((30, 40), 9))
        drop(objects, next(iter(objects)))


@pytest.mark.lifetime
def test_slices_tied_to_a_stack_refuse_storage_changes():
    s = z.Array3DLargeS_UINT16(3, 2, 0, z.DOES_NOT_OWN_SLICES)
    mine = s.AddSlice(3, 2)
    given = slice_of("S_UINT16", 3, 2, 5)
    assert s.AddSlice(given)
    for a in (mine, given):
        with pytest.raises(BufferError):
            a.SetSize(100, 100)
        with pytest.raises(BufferError):
            a.FreeMemory()
    assert s.GetSlice(1).Get(2, 1) == 5
    del s
    gc.collect()
    given.SetSize(100, 100)
    mine.FreeMemory()


@pytest.mark.lifetime
def test_slices_tied_to_a_stack_hold_back_their_owners():
    """A stack referring to a slice a volume lends, or a slice referring to pixels a
    volume's stack took over, keeps the volume from freeing those pixels."""
    vol = z.Volume()
    z.Volume.set_data(vol, np.full((2, 3, 4), 8, np.uint16))
    held = {"borrower": z.Array3DLargeS_UINT16(4, 3, 0, z.DOES_NOT_OWN_SLICES),
            "given": slice_of("S_UINT16", 4, 3, 6)}
    assert held["borrower"].AddSlice(vol.Begin().AsUnsigned16())
    assert vol.GetUnsigned16().AddSlice(held["given"]) and vol.GetDepth() == 3
    for name in ("borrower", "given"):
        for call in (vol.FreeMemory, lambda: vol.Allocate(z.enumUnsigned8Bit, 2, 2, 2)):
            with pytest.raises(BufferError):
                call()
        if "borrower" in held:
            assert held["borrower"].GetSlice(0).Get(3, 2) == 8
        assert held["given"].Get(3, 2) == 6
        del held[name]
        gc.collect()
    vol.FreeMemory()
