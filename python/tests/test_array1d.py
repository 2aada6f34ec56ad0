"""The Array1D classes: numbers (with their numpy view), points and slices. Capacities,
conversions, element access, the element views GetBuffer gives of points and slices,
slice equality, and the BufferError of calls that would replace lent storage."""
import copy
import gc

import numpy as np
import pytest

import pyZorva as z

# class, numpy type, format, smallest and largest element (None: float)
NUMBERS = [
    ("Array1DS_UINT16", np.uint16, "H", 0, 2**16 - 1),
    ("Array1DS_INT16", np.int16, "h", -2**15, 2**15 - 1),
    ("Array1DS_UINT8", np.uint8, "B", 0, 2**8 - 1),
    ("Array1DS_INT8", np.int8, "b", -2**7, 2**7 - 1),
    ("Array1Dfloat", np.float32, "f", None, None),
]
NUMBER_IDS = [c[0] for c in NUMBERS]
POINTS = [("Array1DPoint3Dfloat", "Point3Dfloat"), ("Array1DPoint3DS_UINT16", "Point3DS_UINT16"),
          ("Array1DPoint3DS_INT16", "Point3DS_INT16"), ("Array1DPoint3DS_UINT8", "Point3DS_UINT8"),
          ("Array1DPoint3DS_INT8", "Point3DS_INT8")]
SLICES = [("Array1DArray2Dfloat", "Array2Dfloat"), ("Array1DArray2DS_UINT16", "Array2DS_UINT16")]
ALL_CLASSES = NUMBER_IDS + [p[0] for p in POINTS] + [s[0] for s in SLICES]


class Index:
    def __init__(self, n):
        self.n = n

    def __index__(self):
        return self.n


def sizes(a):
    return (a.GetSize(), a.GetCapacity(), a.GetNumUnusedElements())


def numbers(cls_name, values):
    a = getattr(z, cls_name)(len(values))
    v = np.asarray(a)
    v[:] = values
    return a


def xyz(p):
    return (p.x, p.y, p.z)


def slice_of(cls_name, width, height, values=None):
    s = getattr(z, cls_name)(width, height)
    s.Zero(0)
    for k, v in enumerate(values or []):
        s.Set(k % width, k // width, v)
    return s


# --- capacities (every class) -------------------------------------------------

@pytest.mark.parametrize("cls_name", ALL_CLASSES)
def test_constructors_and_capacities(cls_name):
    cls = getattr(z, cls_name)
    assert sizes(cls()) == (0, 0, 0) and cls().Empty() and cls().GetBuffer() is None
    assert sizes(cls(0)) == (0, 0, 0) and cls(0).GetBuffer() is None
    assert sizes(cls(size=5)) == (5, 5, 0) and not cls(5).Empty()
    assert sizes(cls(Index(3))) == (3, 3, 0) and sizes(cls(np.int64(2))) == (2, 2, 0)
    for bad in (-1, 2**32, 5.0, None, "5"):
        with pytest.raises(TypeError):
            cls(bad)
    # a copy has the source's size as its capacity
    a = cls(3)
    assert a.Reserve(10) and sizes(a) == (3, 10, 7)
    assert sizes(cls(a)) == (3, 3, 0) and sizes(cls(cls())) == (0, 0, 0)


# (operations, expected size, capacity) from an array of size 3 (capacity 3)
CAPACITY_CASES = [
    ([("SetSize", 10, True)], 10, 15),
    ([("SetSize", 1, True)], 1, 2),
    ([("SetSize", 0, True)], 0, 2),
    ([("SetSize", 10, False)], 10, 10),
    ([("SetSize", 3, True)], 3, 3),          # the same size: nothing changes
    ([("SetSize", 2**32 - 1, True)], 3, 3),  # the capacity would pass 32 bits: refused, unchanged
    ([("Reserve", 8)], 3, 8),
    ([("Reserve", 3)], 3, 3),                # all the elements fit: kept
    ([("Reserve", 2)], 0, 2),                # below the size: none is kept
    ([("Reserve", 0)], 0, 0),
    ([("Extend", 0)], 3, 3),
    ([("Extend", 4)], 3, 7),
    ([("Extend", 2**32 - 3)], 3, 3),         # 3 + 2**32 - 3 wraps: refused, unchanged
    ([("Clear",)], 0, 3),
    ([("Clear",), ("Extend", 2)], 0, 5),
]


@pytest.mark.parametrize("ops, size, capacity", CAPACITY_CASES,
                         ids=["-".join(map(str, sum((list(o) for o in c[0]), []))) for c in CAPACITY_CASES])
@pytest.mark.parametrize("cls_name", ALL_CLASSES)
def test_capacity_table(cls_name, ops, size, capacity):
    a = getattr(z, cls_name)(3)
    for name, *args in ops:
        result = getattr(a, name)(*args)
        refused = (name == "SetSize" and args[0] == 2**32 - 1) or (name == "Extend" and args[0] == 2**32 - 3)
        assert result is (None if name == "Clear" else not refused)
    assert (a.GetSize(), a.GetCapacity()) == (size, capacity)
    assert a.GetNumUnusedElements() == capacity - size
    assert a.Empty() is (size == 0)


@pytest.mark.parametrize("cls_name", ALL_CLASSES)
def test_queries_and_argument_forms(cls_name):
    cls = getattr(z, cls_name)
    a = cls(4)
    assert a.GetSize(7) is None and a.GetSize(nSize=0) is None and a.GetSize() == 4
    assert a.GetCapacity(7) is None and a.GetCapacity() == 4
    for call in (lambda: a.GetCapacity(-1), lambda: a.GetSize(1.0), lambda: a.Reserve(-1), lambda: a.Extend(2**32)):
        with pytest.raises(TypeError):
            call()
    if cls_name.startswith("Array1DArray2D"):
        assert a.SetSize(6) is True and sizes(a) == (6, 6, 0)  # bAllocateExtraCapacity defaults to False
    else:
        with pytest.raises(TypeError):
            a.SetSize(6)
    assert a.SetSize(nSize=8, bAllocateExtraCapacity=False) is True and sizes(a) == (8, 8, 0)
    for name in ("Empty", "Clear", "GetNumUnusedElements", "GetSize", "GetCapacity"):
        with pytest.raises(TypeError):
            getattr(cls, name)(None)
    with pytest.raises(TypeError):
        len(a)


@pytest.mark.parametrize("cls_name", ALL_CLASSES)
def test_get_buffer_without_element_zero(cls_name):
    a = getattr(z, cls_name)(3)
    assert a.SetSize(0, False) is True and a.GetBuffer() is None  # storage of no element
    b = getattr(z, cls_name)(3)
    assert b.Reserve(0) and b.GetBuffer() is None
    c = getattr(z, cls_name)(3)
    c.Clear()
    assert c.GetBuffer() is not None  # element 0 of the storage is still there


@pytest.mark.lifetime
@pytest.mark.parametrize("cls_name", ALL_CLASSES)
def test_set_overlay_with_any_int_changes_nothing(cls_name):
    a = getattr(z, cls_name)(2)
    for value in range(256):
        assert a.SetOverlay(value, 2) is False
        assert a.SetOverlay(pBuf=value, nSize=1000) is False
    assert sizes(a) == (2, 2, 0)
    for bad in (-1, 256, None):
        with pytest.raises(TypeError):
            a.SetOverlay(bad, 1)


# --- numbers -----------------------------------------------------------------

@pytest.mark.parametrize("cls_name, dtype, fmt, lo, hi", NUMBERS, ids=NUMBER_IDS)
def test_number_buffer(cls_name, dtype, fmt, lo, hi):
    a = getattr(z, cls_name)(5)
    m = memoryview(a)
    assert (m.format, m.itemsize, m.shape, m.strides, m.readonly) == (fmt, np.dtype(dtype).itemsize, (5,),
                                                                       (np.dtype(dtype).itemsize,), False)
    m.release()
    v = np.asarray(a)
    assert v.dtype == dtype and np.shares_memory(v, np.asarray(a))
    v[:] = [0, 1, 2, 7, 4]
    assert a[3] == 7 and list(a) == [0, 1, 2, 7, 4] and a.GetBuffer() == 0
    a.Zero(3)
    assert list(v) == [3] * 5
    del v
    a.Clear()
    assert np.asarray(a).shape == (0,) and a.GetBuffer() == 3  # element 0 kept after Clear
    assert memoryview(getattr(z, cls_name)()).shape == (0,)


@pytest.mark.parametrize("cls_name, dtype, fmt, lo, hi", NUMBERS, ids=NUMBER_IDS)
def test_number_elements(cls_name, dtype, fmt, lo, hi):
    a = getattr(z, cls_name)(3)
    if lo is None:
        for value, expected in [(2, 2.0), (0.1, float(np.float32(0.1))), (-1e40, float("-inf"))]:
            a.Zero(value)
            assert [type(a[i]) for i in range(3)] == [float] * 3 and a[2] == expected
        bad_values = [None, "1"]
    else:
        for value in (lo, hi, True, Index(hi)):
            a.Zero(value)
            assert list(a) == [int(value)] * 3 and type(a[0]) is int
        bad_values = [lo - 1, hi + 1, 0.5, 1.0, None]
    for bad in bad_values:
        with pytest.raises(TypeError):
            a.Zero(bad)
    for n in (3, 2**32 - 1):
        with pytest.raises(IndexError):
            a[n]
    with pytest.raises(TypeError):
        a[-1]
    with pytest.raises(IndexError):
        getattr(z, cls_name)()[0]


@pytest.mark.parametrize("cls_name, dtype, fmt, lo, hi", NUMBERS, ids=NUMBER_IDS)
def test_number_copies_and_growth_keep_values(cls_name, dtype, fmt, lo, hi):
    a = numbers(cls_name, [1, 2, 3])
    b = getattr(z, cls_name)(a)
    np.asarray(b)[0] = 9
    assert list(a) == [1, 2, 3] and list(b) == [9, 2, 3]
    assert a.Extend(4) and list(a) == [1, 2, 3]
    assert a.Reserve(3) and list(a) == [1, 2, 3]      # all fit: kept
    assert a.SetSize(3, True) and list(a) == [1, 2, 3]  # the same size keeps the elements
    assert a.Reserve(2) and list(a) == []             # below the size: none is kept


GROWING_CALLS = [
    ("SetSize", lambda a: a.SetSize(7, False)),
    ("SetSize extra", lambda a: a.SetSize(1, True)),
    ("Reserve", lambda a: a.Reserve(10)),
    ("Reserve same", lambda a: a.Reserve(a.GetCapacity())),
    ("Extend", lambda a: a.Extend(1)),
    ("SetOverlay", lambda a: a.SetOverlay(0, 3)),
]
KEEPING_CALLS = [lambda a: a.SetSize(a.GetSize(), True), lambda a: a.Extend(0), lambda a: a.Clear()]


@pytest.mark.parametrize("name, call", GROWING_CALLS, ids=[c[0] for c in GROWING_CALLS])
@pytest.mark.parametrize("consumer", [np.asarray, memoryview], ids=["numpy", "memoryview"])
@pytest.mark.parametrize("cls_name", NUMBER_IDS)
def test_number_buffer_error_while_a_view_lives(cls_name, name, call, consumer):
    a = numbers(cls_name, [1, 2, 3])
    view = consumer(a)
    with pytest.raises(BufferError, match="Existing exports of data: object cannot be re-sized"):
        call(a)
    assert sizes(a) == (3, 3, 0) and list(a) == [1, 2, 3]
    view[1] = 5
    assert a[1] == 5
    for keep in KEEPING_CALLS:
        keep(a)
    assert a.GetSize() == 0 and a.GetBuffer() == 1
    del view
    gc.collect()
    assert call(a) is (name != "SetOverlay")


# --- points -----------------------------------------------------------------

@pytest.mark.parametrize("cls_name, point_name", POINTS)
def test_point_elements(cls_name, point_name):
    P = getattr(z, point_name)
    a = getattr(z, cls_name)(3)
    assert [xyz(a[i]) for i in range(3)] == [(0, 0, 0)] * 3 and len(list(a)) == 3
    a[1] = P(1, 2, 3)
    got = a[1]
    assert type(got) is P and xyz(got) == (1, 2, 3)
    got.x = 9
    assert a[1].x == 1 and a[1] is not a[1]  # copies, never the stored point
    for n in (3, 2**32 - 1):
        with pytest.raises(IndexError):
            a[n]
        with pytest.raises(IndexError):
            a[n] = P()
    other = z.Point3DS_INT16 if point_name != "Point3DS_INT16" else z.Point3Dfloat
    vector = getattr(z, point_name.replace("Point", "Vector"))
    for bad in (None, other(), vector(), (1, 2, 3), 1):
        with pytest.raises(TypeError):
            a[0] = bad
        with pytest.raises(TypeError):
            a.Zero(bad)
    with pytest.raises(TypeError):
        a[-1]
    a.Zero(P(1, 2, 3))
    assert [xyz(p) for p in a] == [(1, 2, 3)] * 3
    assert a.Extend(2) and [xyz(p) for p in a] == [(1, 2, 3)] * 3
    assert a.SetSize(4, False) and [xyz(p) for p in a] == [(0, 0, 0)] * 4
    b = getattr(z, cls_name)(a)
    b[0] = P(4, 5, 6)
    assert a[0].x == 0
    with pytest.raises(TypeError):
        getattr(z, cls_name)(z.Array1DPoint3DS_UINT8() if cls_name != "Array1DPoint3DS_UINT8" else
                             z.Array1DPoint3Dfloat())


@pytest.mark.parametrize("cls_name, point_name", POINTS)
def test_point_buffer_is_an_element_view(cls_name, point_name):
    P = getattr(z, point_name)
    a = getattr(z, cls_name)(4)
    a.Zero(P(1, 2, 3))
    first = a.GetBuffer()
    assert type(first) is P and xyz(first) == (1, 2, 3)
    first.x = 7
    assert a[0].x == 7
    a[1] = P(4, 5, 6)
    a.Zero(first)  # one of the array's own points
    assert [xyz(p) for p in a] == [(7, 2, 3)] * 4 and xyz(first) == (7, 2, 3)
    a.Clear()
    assert xyz(a.GetBuffer()) == (7, 2, 3)
    for refused in (a, getattr(z, cls_name)()):
        with pytest.raises(BufferError):
            memoryview(refused)


@pytest.mark.parametrize("name, call", GROWING_CALLS, ids=[c[0] for c in GROWING_CALLS])
@pytest.mark.parametrize("cls_name", [p[0] for p in POINTS] + [s[0] for s in SLICES])
def test_element_view_blocks_replacing_calls(cls_name, name, call):
    a = getattr(z, cls_name)(3)
    view = a.GetBuffer()
    with pytest.raises(BufferError, match="Existing exports of data: object cannot be re-sized"):
        call(a)
    assert sizes(a) == (3, 3, 0)
    for keep in KEEPING_CALLS:
        keep(a)
    assert a.GetBuffer() is view  # the same view handed out again
    del view
    gc.collect()
    assert call(a) is (name != "SetOverlay")


# --- slices -----------------------------------------------------------------

@pytest.mark.parametrize("cls_name, slice_name", SLICES)
def test_slices(cls_name, slice_name):
    a = getattr(z, cls_name)(5)
    first = a.GetBuffer()
    assert type(first) is getattr(z, slice_name) and (first.GetWidth(), first.GetHeight()) == (0, 0)
    given = slice_of(slice_name, 4, 3, list(range(12)))
    a.Zero(given)
    assert (first.GetWidth(), first.GetHeight(), first.Get(3, 2)) == (4, 3, 11)
    first.Set(0, 0, 9)
    assert given.Get(0, 0) == 0
    before = getattr(z, cls_name)(a)
    assert before == a
    first.SetSize(2, 2)  # slice 0 changed in place
    assert before != a
    a.Zero(first)  # the array's own slice 0
    assert a != before and (first.GetWidth(), first.GetHeight()) == (2, 2)
    del first
    assert a.Extend(2) and sizes(a) == (5, 7, 2)
    b = getattr(z, cls_name)(a)
    assert b == a and sizes(b) == (5, 5, 0)
    a.Clear()
    assert a.Extend(1) and (a.GetBuffer().GetWidth(), a.GetBuffer().GetHeight()) == (0, 0)
    with pytest.raises(TypeError):
        memoryview(a)
    with pytest.raises(TypeError):
        a.Zero(z.Array2DS_INT8(1, 1))
    with pytest.raises(TypeError):
        a.Zero(None)


def one_slice(cls_name, slice_name, width, height, values):
    a = getattr(z, cls_name)(1)
    a.Zero(slice_of(slice_name, width, height, values))
    return a


@pytest.mark.parametrize("left, right, equal", [
    ((2, 3, [1, 2, 3, 4, 5, 6]), (2, 3, [1, 2, 3, 4, 5, 6]), True),
    ((2, 3, [1, 2, 3, 4, 5, 6]), (3, 2, [1, 2, 3, 4, 5, 6]), False),
    ((2, 1, [1, 2]), (2, 1, [1, 3]), False),
    ((0, 0, []), (0, 0, []), True),
    ((0, 4, []), (4, 0, []), False),
])
@pytest.mark.parametrize("cls_name, slice_name", SLICES)
def test_slice_equality(cls_name, slice_name, left, right, equal):
    a, b = one_slice(cls_name, slice_name, *left), one_slice(cls_name, slice_name, *right)
    assert (a == b) is equal and (a != b) is (not equal)


def test_slice_equality_of_floats_compares_bits():
    nan = float("nan")
    a = one_slice("Array1DArray2Dfloat", "Array2Dfloat", 2, 1, [nan, 1.0])
    assert a == a and not (a != a)
    assert a == z.Array1DArray2Dfloat(a)  # the same NaN bits
    plus = one_slice("Array1DArray2Dfloat", "Array2Dfloat", 1, 1, [0.0])
    minus = one_slice("Array1DArray2Dfloat", "Array2Dfloat", 1, 1, [-0.0])
    assert plus != minus and not (plus == minus)


def test_slice_equality_of_sizes_and_classes():
    empty, reserved = z.Array1DArray2Dfloat(), z.Array1DArray2Dfloat(3)
    reserved.Clear()
    assert empty == reserved  # size 0 whatever the capacities
    assert z.Array1DArray2Dfloat(2) != z.Array1DArray2Dfloat(3)
    u16 = z.Array1DArray2DS_UINT16(1)
    # Another class, None or a number as the operand: TypeError, not an identity answer.
    for other in (z.Array1DArray2Dfloat(1), None, 5):
        with pytest.raises(TypeError):
            u16 == other  # noqa: B015
        with pytest.raises(TypeError):
            u16 != other  # noqa: B015
    with pytest.raises(TypeError):
        hash(u16)
    with pytest.raises(TypeError):
        z.Array1DArray2Dfloat(u16)


def test_numpy_view_of_slice_zero_blocks_the_array():
    a = z.Array1DArray2DS_UINT16(2)
    a.Zero(slice_of("Array2DS_UINT16", 3, 2, [1, 2, 3, 4, 5, 6]))
    pixels = np.asarray(a.GetBuffer())
    gc.collect()
    assert pixels[1, 2] == 6
    with pytest.raises(BufferError):
        a.Reserve(5)
    pixels[0, 0] = 8
    assert a.GetBuffer().Get(0, 0) == 8
    del pixels
    gc.collect()
    assert a.Reserve(5) and sizes(a) == (2, 5, 3)


def hold_slice_zero(holder, first, slice_name):
    """A holder of slice 0's storage: a numpy view of it, or a stack that does not own its
    slices and refers to its pixels. Returns the holder and a reader of two elements."""
    if holder == "numpy":
        pixels = np.asarray(first)
        return pixels, lambda: (pixels[0, 0], pixels[-1, -1])
    stack = getattr(z, "Array3DLarge" + slice_name[len("Array2D"):])(
        first.GetWidth(), first.GetHeight(), 0, z.DOES_NOT_OWN_SLICES)
    assert stack.AddSlice(first)
    return stack, lambda: (stack.GetSlice(0).Get(0, 0), stack.GetSlice(0).Get(first.GetWidth() - 1,
                                                                                first.GetHeight() - 1))


@pytest.mark.lifetime
@pytest.mark.parametrize("holder", ["numpy", "stack"])
@pytest.mark.parametrize("cls_name, slice_name", SLICES)
def test_zero_keeps_a_held_slice_zero(cls_name, slice_name, holder):
    """Zero with a slice of other sizes would give slice 0 new storage under its holder:
    refused, the array unchanged; one of the same sizes writes in place."""
    a = getattr(z, cls_name)(2)
    a.Zero(slice_of(slice_name, 512, 512, [5]))
    held, read = hold_slice_zero(holder, a.GetBuffer(), slice_name)
    gc.collect()
    before = getattr(z, cls_name)(a)
    for width, height in [(3, 3), (2, 2), (512, 3), (0, 0)]:
        with pytest.raises(BufferError, match="Existing exports of data: object cannot be re-sized"):
            a.Zero(slice_of(slice_name, width, height))
        assert a == before and read() == (5, 0)
    a.Zero(slice_of(slice_name, 512, 512, [7]))
    assert read() == (7, 0) and a.GetBuffer().Get(0, 0) == 7
    del held, read
    gc.collect()
    a.Zero(slice_of(slice_name, 3, 3, [4]))
    assert (a.GetBuffer().GetWidth(), a.GetBuffer().Get(0, 0)) == (3, 4)


# --- lifetimes -----------------------------------------------------------------

@pytest.mark.lifetime
@pytest.mark.parametrize("cls_name, point_name", POINTS)
def test_point_view_after_del_array(cls_name, point_name):
    a = getattr(z, cls_name)(1000)
    a.Zero(getattr(z, point_name)(1, 2, 3))
    first = a.GetBuffer()
    del a
    gc.collect()
    assert xyz(first) == (1, 2, 3)
    first.Set(4, 5, 6)
    assert xyz(copy.copy(first)) == (4, 5, 6)


@pytest.mark.lifetime
@pytest.mark.parametrize("cls_name, slice_name", SLICES)
def test_slice_view_after_del_array(cls_name, slice_name):
    a = getattr(z, cls_name)(3)
    a.Zero(slice_of(slice_name, 16, 8, [5]))
    first = a.GetBuffer()
    pixels = np.asarray(first)
    del a, first
    gc.collect()
    assert pixels.shape == (8, 16) and pixels[0, 0] == 5 and pixels.sum() == 5
    pixels[:] = 2
    assert pixels.sum() == 2 * 16 * 8


@pytest.mark.lifetime
@pytest.mark.parametrize("cls_name", NUMBER_IDS)
def test_number_view_after_del_array_and_refused_resizes(cls_name):
    a = numbers(cls_name, list(range(100)))
    v = np.asarray(a)
    for name, call in GROWING_CALLS:
        with pytest.raises(BufferError):
            call(a)
    del a
    gc.collect()
    assert list(v[:5]) == [0, 1, 2, 3, 4] and v[99] == 99
    v[:] = 1
    assert v.sum() == 100
