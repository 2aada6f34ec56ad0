"""The Array2D classes: construction, conversions of sizes and elements, element access,
copies, equality, sizing and release, and the counted buffer view numpy reads."""
import copy
import ctypes
import gc
import struct

import numpy as np
import pytest

import pyZorva as z

# class, numpy type, struct format, smallest and largest element
CLASSES = [
    ("Array2DS_UINT8", np.uint8, "B", 0, 2**8 - 1),
    ("Array2DS_UINT16", np.uint16, "H", 0, 2**16 - 1),
    ("Array2DS_UINT32", np.uint32, "I", 0, 2**32 - 1),
    ("Array2DS_UINT64", np.uint64, "Q", 0, 2**64 - 1),
    ("Array2DS_INT8", np.int8, "b", -2**7, 2**7 - 1),
    ("Array2DS_INT16", np.int16, "h", -2**15, 2**15 - 1),
    ("Array2DS_INT32", np.int32, "i", -2**31, 2**31 - 1),
    ("Array2DS_INT64", np.int64, "q", -2**63, 2**63 - 1),
    ("Array2Dfloat", np.float32, "f", None, None),
]
INTEGER_CLASSES = [c for c in CLASSES if c[3] is not None]
IDS = [c[0] for c in CLASSES]


class Index:
    """An integer through __index__ only."""

    def __init__(self, n):
        self.n = n

    def __index__(self):
        return self.n


def filled(cls_name, width, height, values=None):
    a = getattr(z, cls_name)(width, height)
    a.Zero(0)
    for k, v in enumerate(values or []):
        a.Set(k % width, k // width, v)
    return a


def size(a):
    return (a.GetWidth(), a.GetHeight())


# --- construction -----------------------------------------------------------------

@pytest.mark.parametrize("args, kwargs, expected", [
    ((), {}, (0, 0)),
    ((0, 0), {}, (0, 0)),
    ((0, 5), {}, (0, 5)),
    ((5, 0), {}, (5, 0)),
    ((), {"nHeight": 2, "nWidth": 3}, (3, 2)),
    ((True, 2), {}, (1, 2)),
    ((Index(4), Index(3)), {}, (4, 3)),
    # beyond the element limit: refused like a failed allocation, an empty array
    ((2**32 - 1, 2**32 - 1), {}, (0, 0)),
    ((2**32 - 1, 2), {}, (0, 0)),
])
@pytest.mark.parametrize("cls_name", IDS)
def test_construction_sizes(cls_name, args, kwargs, expected):
    a = getattr(z, cls_name)(*args, **kwargs)
    assert size(a) == expected
    if 0 in expected:
        assert a.GetBuffer() is None


@pytest.mark.parametrize("args", [
    (2.0, 3), (3, 2.0), (-1, 2), (2, -1), (2**32, 1), (1, 2**32), (5,), (None, None), (None,), ("3", "2"),
])
@pytest.mark.parametrize("cls_name", IDS)
def test_construction_refused(cls_name, args):
    with pytest.raises(TypeError):
        getattr(z, cls_name)(*args)


def test_copy_constructor_takes_its_own_class_only():
    with pytest.raises(TypeError):
        z.Array2DS_UINT32(z.Array2DS_UINT16(2, 2))
    with pytest.raises(TypeError):
        z.Array2DS_UINT32(None)


# --- elements -----------------------------------------------------------------

@pytest.mark.parametrize("cls_name, dtype, fmt, lo, hi", INTEGER_CLASSES, ids=[c[0] for c in INTEGER_CLASSES])
def test_integer_element_conversions(cls_name, dtype, fmt, lo, hi):
    a = filled(cls_name, 3, 2)
    for value in (lo, hi, True, Index(hi)):
        a.Set(2, 1, value)
        assert a.Get(2, 1) == int(value) and type(a.Get(2, 1)) is int
        assert a.At(2, 1) == int(value)
        assert np.asarray(a)[1, 2] == dtype(int(value))
    for bad in (lo - 1, hi + 1, 1.0, 2.5, None, "1"):
        with pytest.raises(TypeError):
            a.Set(0, 0, bad)
    with pytest.raises(TypeError):
        a.Zero(1.0)
    assert a.Get(0, 0) == 0


def test_float_element_conversions():
    a = filled("Array2Dfloat", 2, 2)
    for value, expected in [(1, 1.0), (0.1, float(np.float32(0.1))), (1e40, float("inf")), (True, 1.0),
                            (-0.0, -0.0)]:
        a.Set(1, 1, value)
        got = a.Get(1, 1)
        assert type(got) is float and got == expected
    a.Set(0, 1, float("nan"))
    assert np.isnan(a.At(0, 1))
    with pytest.raises(TypeError):
        a.Set(0, 0, None)


@pytest.mark.parametrize("cls_name", IDS)
def test_element_access_and_index_checks(cls_name):
    a = filled(cls_name, 3, 2, [0, 1, 2, 3, 4, 7])
    assert a.Get(2, 1) == 7 and a.At(2, 1) == 7
    assert np.asarray(a).reshape(-1)[5] == 7  # storage element 1 x 3 + 2
    for i, j in [(3, 0), (0, 2), (3, 2), (2**32 - 1, 0)]:
        for call in (lambda: a.Get(i, j), lambda: a.At(i, j), lambda: a.Set(i, j, 1)):
            with pytest.raises(IndexError):
                call()
    for i, j in [(-1, 0), (0, -1)]:
        with pytest.raises(TypeError):
            a.Get(i, j)
        with pytest.raises(TypeError):
            a.Set(i, j, 1)
    for empty in (getattr(z, cls_name)(), getattr(z, cls_name)(0, 5), getattr(z, cls_name)(5, 0)):
        with pytest.raises(IndexError):
            empty.Get(0, 0)
        with pytest.raises(IndexError):
            empty.Set(0, 0, 1)
    a.FreeMemory()
    with pytest.raises(IndexError):
        a.At(0, 0)


@pytest.mark.parametrize("cls_name", IDS)
def test_get_buffer_is_the_first_element_or_none(cls_name):
    a = filled(cls_name, 2, 2, [4, 5])
    assert a.GetBuffer() == 4
    a.SetSize(0, 3)
    assert a.GetBuffer() is None
    a.SetSize(2, 2)
    a.FreeMemory()
    assert size(a) == (0, 0) and a.GetBuffer() is None


@pytest.mark.parametrize("cls_name", IDS)
def test_zero_and_get_size(cls_name):
    a = getattr(z, cls_name)(4, 4)
    a.Zero(9)
    assert all(a.Get(i, j) == 9 for i in range(4) for j in range(4))
    if "UINT" not in cls_name:
        a.Zero(-1)
        assert {a.Get(i, j) for i in range(4) for j in range(4)} == {-1}
    assert a.GetSize(0, 0) is None
    assert size(a) == (4, 4)


# --- copies, equality -----------------------------------------------------------------

@pytest.mark.parametrize("make_copy", [copy.copy, copy.deepcopy, lambda a: type(a)(a)],
                         ids=["copy", "deepcopy", "constructor"])
@pytest.mark.parametrize("cls_name", IDS)
def test_copies_are_independent(cls_name, make_copy):
    a = filled(cls_name, 3, 2, [1, 2, 3, 4, 5, 6])
    b = make_copy(a)
    assert type(b) is type(a) and b == a and not (b != a)
    assert not np.shares_memory(np.asarray(a), np.asarray(b))
    b.Set(0, 0, 9)
    assert a.Get(0, 0) == 1
    a.Set(1, 1, 8)
    assert b.Get(1, 1) == 5
    for shape in [(0, 0), (0, 5), (5, 0)]:
        assert size(make_copy(getattr(z, cls_name)(*shape))) == shape


def test_deepcopy_wants_a_dict():
    a = z.Array2DS_UINT8(1, 1)
    with pytest.raises(TypeError):
        a.__deepcopy__(5)
    assert size(a.__deepcopy__({})) == (1, 1)


@pytest.mark.parametrize("cls_name", IDS)
def test_equality(cls_name):
    cls = getattr(z, cls_name)
    assert cls() == cls() and cls(0, 5) == cls(0, 5) and cls(0, 5) != cls(5, 0)
    a = filled(cls_name, 2, 3, [1, 2, 3, 4, 5, 6])
    b = filled(cls_name, 3, 2, [1, 2, 3, 4, 5, 6])
    assert a != b and not (a == b)  # same bytes, other sizes
    c = copy.copy(a)
    c.Set(1, 2, 7)
    assert c != a and not (c == a)
    assert (a == 5) is False and (a != 5) is True and (a == None) is False  # noqa: E711
    with pytest.raises(TypeError):
        hash(a)


def test_equality_between_classes_is_false():
    assert (filled("Array2DS_UINT8", 1, 1) == filled("Array2DS_INT8", 1, 1)) is False
    assert (filled("Array2DS_UINT8", 1, 1) != filled("Array2DS_INT8", 1, 1)) is True


def test_float_equality_compares_bytes():
    nan = float("nan")
    a = filled("Array2Dfloat", 2, 1, [nan, 1.0])
    assert a == a and not (a != a)
    assert a == copy.copy(a)  # the same NaN bits
    assert filled("Array2Dfloat", 1, 1, [0.0]) != filled("Array2Dfloat", 1, 1, [-0.0])


# --- sizing, overlay, moves -----------------------------------------------------------------

@pytest.mark.parametrize("cls_name", IDS)
def test_set_size(cls_name):
    a = filled(cls_name, 3, 2, [1, 2, 3, 4, 5, 6])
    assert a.SetSize(3, 2) is True and a.Get(2, 1) == 6
    assert a.SetSize(nWidth=4, nHeight=4) is True and size(a) == (4, 4)
    assert a.SetSize(0, 0) is True and size(a) == (0, 0)
    assert a.SetSize(2**32 - 1, 2**32 - 1) is False and size(a) == (0, 0) and a.GetBuffer() is None
    with pytest.raises(TypeError):
        a.SetSize(-1, 1)


@pytest.mark.parametrize("cls_name", IDS)
def test_caller_buffers_are_refused(cls_name):
    a = filled(cls_name, 2, 2, [1, 2, 3, 4])
    for value in (0, 255):
        assert a.SetOverlay(value, 2, 2) is False
    with pytest.raises(TypeError):
        a.SetOverlay(256, 2, 2)
    with pytest.raises(ValueError, match="a caller buffer cannot be supplied from Python"):
        a.MoveData(1, 1, 1)
    with pytest.raises(ValueError, match="a caller buffer cannot be supplied from Python"):
        a.MoveData(pSource=0, nWidth=2, nHeight=2)
    assert size(a) == (2, 2) and [a.Get(i, 1) for i in range(2)] == [3, 4]


@pytest.mark.parametrize("cls_name", IDS)
def test_move_data(cls_name):
    a = filled(cls_name, 1, 1, [9])
    b = filled(cls_name, 3, 2, [1, 2, 3, 4, 5, 6])
    expected = copy.copy(b)
    a.MoveData(b)
    assert a == expected and size(b) == (0, 0) and b.GetBuffer() is None
    a.MoveData(vSrc=a)
    assert size(a) == (0, 0) and a.GetBuffer() is None
    with pytest.raises(TypeError):
        a.MoveData(z.Array2Dfloat(1, 1) if cls_name != "Array2Dfloat" else z.Array2DS_UINT8(1, 1))


# --- buffer view -----------------------------------------------------------------

@pytest.mark.parametrize("cls_name, dtype, fmt, lo, hi", CLASSES, ids=IDS)
def test_buffer_description(cls_name, dtype, fmt, lo, hi):
    a = getattr(z, cls_name)(3, 2)
    m = memoryview(a)
    item = struct.calcsize(fmt)
    assert (m.format, m.itemsize, m.shape, m.strides, m.readonly, m.nbytes) == (
        fmt, item, (2, 3), (3 * item, item), False, 6 * item)
    m.release()
    v = np.asarray(a)
    assert v.dtype == np.dtype(dtype) and v.shape == (2, 3)
    assert np.shares_memory(v, np.asarray(a))
    v[1, 2] = 9
    assert a.Get(2, 1) == 9
    a.Set(0, 1, 5)
    assert v[1, 0] == 5
    del v
    a.FreeMemory()
    m = memoryview(a)
    assert m.shape == (0, 0) and m.strides == (0, item) and m.nbytes == 0
    m.release()
    assert memoryview(getattr(z, cls_name)()).shape == (0, 0)


def test_large_slice_is_shared():
    a = z.Array2DS_UINT16(512, 256)
    v = np.asarray(a)
    assert v.dtype == np.uint16 and v.shape == (256, 512) and np.shares_memory(v, np.asarray(a))


class PyBuffer(ctypes.Structure):
    """Py_buffer, as a C consumer of the buffer protocol holds it."""
    _fields_ = [("buf", ctypes.c_void_p), ("obj", ctypes.py_object), ("len", ctypes.c_ssize_t),
                ("itemsize", ctypes.c_ssize_t), ("readonly", ctypes.c_int), ("ndim", ctypes.c_int),
                ("format", ctypes.c_char_p), ("shape", ctypes.POINTER(ctypes.c_ssize_t)),
                ("strides", ctypes.POINTER(ctypes.c_ssize_t)), ("suboffsets", ctypes.POINTER(ctypes.c_ssize_t)),
                ("internal", ctypes.c_void_p)]


def c_api_strides(obj, flags):
    """The strides PyObject_GetBuffer grants for the request (the buffer released again)."""
    get = ctypes.pythonapi.PyObject_GetBuffer
    get.argtypes = [ctypes.py_object, ctypes.POINTER(PyBuffer), ctypes.c_int]
    release = ctypes.pythonapi.PyBuffer_Release
    release.argtypes = [ctypes.POINTER(PyBuffer)]
    view = PyBuffer()
    get(obj, ctypes.byref(view), flags)
    strides = tuple(view.strides[i] for i in range(view.ndim))
    release(ctypes.byref(view))
    return strides


def stack_of(depth, width, height):
    s = z.Array3DLargeS_UINT16(width, height, depth, z.OWNS_SLICES)
    for k in range(depth):
        s.GetSlice(k).Zero(k + 1)
    return s


# (object, the orders its storage is contiguous in)
LAYOUTS = [
    ("3 x 2", lambda: filled("Array2DS_UINT16", 3, 2, [1, 2, 3, 4, 5, 6]), "C"),
    ("1 x 3", lambda: filled("Array2DS_UINT16", 1, 3, [1, 2, 3]), "CF"),
    ("3 x 1", lambda: filled("Array2DS_UINT16", 3, 1, [1, 2, 3]), "CF"),
    ("0 x 5", lambda: z.Array2DS_UINT16(0, 5), "CF"),
    ("numbers", lambda: z.Array1DS_UINT16(4), "CF"),
    ("stack of 4 slices of 3 x 2", lambda: stack_of(4, 3, 2), ""),  # slices 64 bytes apart
    ("stack of 1 slice of 3 x 2", lambda: stack_of(1, 3, 2), "C"),
]


@pytest.mark.lifetime
@pytest.mark.parametrize("make, orders", [c[1:] for c in LAYOUTS], ids=[c[0] for c in LAYOUTS])
@pytest.mark.parametrize("flag, wanted", [("PyBUF_C_CONTIGUOUS", "C"), ("PyBUF_F_CONTIGUOUS", "F"),
                                          ("PyBUF_ANY_CONTIGUOUS", "CF")])
def test_buffer_granted_only_in_the_layout_asked(make, orders, flag, wanted):
    """A request for an order is granted only when the storage lies in it (a consumer that
    trusts the grant reads len bytes from the base), asked through the C API and by a
    consumer: the interpreter's own test exporter-consumer."""
    testbuffer = pytest.importorskip("_testbuffer")
    obj = make()
    flags = getattr(testbuffer, flag) | testbuffer.PyBUF_FORMAT
    if set(orders) & set(wanted):
        assert c_api_strides(obj, flags) == memoryview(obj).strides
        got = testbuffer.ndarray(obj, getbuf=flags)
        assert got.tolist() == np.asarray(obj).tolist()
        del got
    else:
        with pytest.raises(BufferError, match="contiguous"):
            c_api_strides(obj, flags)
        with pytest.raises(BufferError, match="contiguous"):
            testbuffer.ndarray(obj, getbuf=flags)
    gc.collect()
    if isinstance(obj, z.Array2DS_UINT16):  # no export left behind
        assert obj.SetSize(7, 7) and obj.GetWidth() == 7


def move_into(a):
    a.MoveData(type(a)(2, 2))


def move_from(a):
    type(a)().MoveData(a)


REPLACING_CALLS = [
    ("SetSize", lambda a: a.SetSize(4, 4)),
    ("SetSize height", lambda a: a.SetSize(3, 3)),
    ("SetOverlay", lambda a: a.SetOverlay(0, 3, 2)),
    ("MoveData buffer", lambda a: a.MoveData(0, 3, 2)),
    ("MoveData into", move_into),
    ("MoveData from", move_from),
    ("MoveData self", lambda a: a.MoveData(a)),
    ("FreeMemory", lambda a: a.FreeMemory()),
]


@pytest.mark.parametrize("name, call", REPLACING_CALLS, ids=[c[0] for c in REPLACING_CALLS])
@pytest.mark.parametrize("consumer", [np.asarray, memoryview], ids=["numpy", "memoryview"])
def test_buffer_error_while_a_view_lives(name, call, consumer):
    a = filled("Array2DS_UINT16", 3, 2, [1, 2, 3, 4, 5, 6])
    view = consumer(a)
    with pytest.raises(BufferError, match="Existing exports of data: object cannot be re-sized"):
        call(a)
    assert size(a) == (3, 2) and a.Get(2, 1) == 6
    assert a.SetSize(3, 2) is True  # the same size keeps the storage
    a.Zero(7)
    assert view[1, 2] == 7
    del view
    gc.collect()
    try:
        call(a)
    except ValueError:
        assert name == "MoveData buffer"


@pytest.mark.lifetime
@pytest.mark.parametrize("cls_name, dtype, fmt, lo, hi", CLASSES, ids=IDS)
def test_view_outlives_the_array_object(cls_name, dtype, fmt, lo, hi):
    a = filled(cls_name, 64, 32)
    a.Set(63, 31, 3)
    a.Set(0, 0, 2)
    v = np.asarray(a)
    del a
    gc.collect()
    assert v[31, 63] == 3 and v[0, 0] == 2 and v.sum() == 5
    v[:] = 1
    assert v.sum() == 64 * 32


@pytest.mark.lifetime
def test_views_keep_working_through_refused_calls():
    a = filled("Array2Dfloat", 100, 100)
    views = [np.asarray(a) for _ in range(3)]
    for name, call in REPLACING_CALLS:
        with pytest.raises((BufferError, ValueError)):
            call(a)
    for v in views:
        v += 1
    assert a.Get(99, 99) == 3.0
    del views, v
    a.FreeMemory()
    assert memoryview(a).nbytes == 0
