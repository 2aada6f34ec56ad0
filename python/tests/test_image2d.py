"""Image2D: its buffer (height, width) and the typed views numpy shares per element type,
the BufferError of calls that would replace exported pixels, views that go stale or keep
the image alive, __assign__, Move, comparisons and the calls that stay unreachable."""
import copy
import gc

import numpy as np
import pytest

import pyZorva as z

T = z.IMAGE_DATA_TYPE
RESIZED = "Existing exports of data: object cannot be re-sized"

# (data type, numpy dtype, view class, accessor names)
ELEMENTS = [
    (T.enumSigned8Bit, np.int8, "Array2DS_INT8", ["GetSigned8"]),
    (T.enumUnsigned8Bit, np.uint8, "Array2DS_UINT8", ["GetUnSigned8", "GetUnsigned8"]),
    (T.enumSigned16Bit, np.int16, "Array2DS_INT16", ["GetSigned16"]),
    (T.enumUnsigned16Bit, np.uint16, "Array2DS_UINT16", ["GetUnSigned16", "GetUnsigned16"]),
    (T.enumSigned32Bit, np.int32, "Array2DS_INT32", ["GetSigned32"]),
    (T.enumUnsigned32Bit, np.uint32, "Array2DS_UINT32", ["GetUnSigned32", "GetUnsigned32"]),
    (T.enumSigned64Bit, np.int64, "Array2DS_INT64", ["GetSigned64"]),
    (T.enumUnsigned64Bit, np.uint64, "Array2DS_UINT64", ["GetUnSigned64", "GetUnsigned64"]),
    (T.enumFloat, np.float32, "Array2Dfloat", ["GetFloat"]),
]
ACCESSORS = [name for *_, names in ELEMENTS for name in names]


def test_empty_image():
    img = z.Image2D()
    assert img.GetImageDataType() == T.enumUndefinedDataType
    assert (img.GetWidth(), img.GetHeight(), img.GetSize(), img.GetBitsPerPixel()) == (0, 0, 0, 0)
    assert all(getattr(img, name)() is None for name in ACCESSORS)
    assert np.asarray(img).shape == (0, 0)
    assert img.GetMemoryManager() is None
    assert not img.Allocate(T.enumUndefinedDataType)


@pytest.mark.lifetime
@pytest.mark.parametrize("dtype, np_type, view_class, names", ELEMENTS, ids=[e[2] for e in ELEMENTS])
def test_numpy_views_share_memory(dtype, np_type, view_class, names):
    img = z.Image2D()
    assert img.Allocate(dtype, 4, 3)
    assert (img.GetWidth(), img.GetHeight(), img.GetSize()) == (4, 3, 12)
    assert img.GetBitsPerPixel() == 8 * np.dtype(np_type).itemsize == img.GetHighBit() + 1
    pixels = np.asarray(img)
    assert pixels.shape == (3, 4) and pixels.dtype == np_type and pixels.flags.writeable
    pixels[:] = np.arange(12, dtype=np_type).reshape(3, 4)
    views = [getattr(img, name)() for name in names]
    assert all(type(v).__name__ == view_class for v in views)
    assert views[-1] is views[0]  # both name forms give the same view object
    assert np.shares_memory(np.asarray(views[0]), pixels)
    assert views[0].Get(3, 2) == 11 and views[0].GetWidth() == 4
    views[0].Set(1, 0, 5)
    assert pixels[0, 1] == 5
    assert all(getattr(img, other)() is None for other in ACCESSORS if other not in names)
    del img, pixels
    gc.collect()
    assert views[0].Get(1, 0) == 5  # the view keeps the image alive


def test_allocate_keeps_same_type_and_resize_frees_views():
    img = z.Image2D(T.enumUnsigned16Bit)
    assert img.SetSize(512, 256) and img.GetSize() == 131072
    view = img.GetUnsigned16()
    view.Set(0, 0, 9)
    assert img.Allocate(T.enumUnsigned16Bit) and view.Get(0, 0) == 9  # kept: the view stays valid
    assert img.Allocate(T.enumFloat)
    with pytest.raises(RuntimeError, match="no longer valid"):
        view.Get(0, 0)
    assert img.SetSize(1, 1) and img.GetImageDataType() == T.enumFloat
    img.FreeMemory()
    assert img.GetImageDataType() == T.enumUndefinedDataType and not img.SetSize(2, 2)


def _array(cls, w, h, value):
    a = getattr(z, cls)(w, h)
    a.Zero(value)
    return a


# Calls that free or replace the pixels, each on an image of 4 x 3 unsigned 16-bit pixels.
REPLACING = {
    "Allocate-type": lambda img: img.Allocate(T.enumFloat),
    "Allocate-size": lambda img: img.Allocate(T.enumUnsigned16Bit, 2, 2),
    "SetSize": lambda img: img.SetSize(5, 5),
    "FreeMemory": lambda img: img.FreeMemory(),
    "Move-dest": lambda img: img.Move(z.Image2D(T.enumFloat)),
    "Move-source": lambda img: z.Image2D().Move(img),
    "assign-image": lambda img: img.__assign__(z.Image2D(T.enumFloat)),
    "assign-array": lambda img: img.__assign__(_array("Array2DS_INT8", 2, 2, 1)),
}


@pytest.mark.lifetime
@pytest.mark.parametrize("exporter", ["image", "view"])
@pytest.mark.parametrize("call", list(REPLACING.values()), ids=list(REPLACING))
def test_calls_replacing_exported_pixels_raise(exporter, call):
    img = z.Image2D()
    img.Allocate(T.enumUnsigned16Bit, 4, 3)
    exported = np.asarray(img if exporter == "image" else img.GetUnSigned16())
    exported[:] = 3
    with pytest.raises(BufferError, match=RESIZED):
        call(img)
    assert img.GetImageDataType() == T.enumUnsigned16Bit and (img.GetWidth(), img.GetHeight()) == (4, 3)
    assert (exported == 3).all()
    del exported
    gc.collect()
    call(img)  # free again once the export is gone


def test_assign_returns_a_copy_and_compares():
    img = z.Image2D()
    src = _array("Array2DS_INT8", 2, 2, -4)
    copy = img.__assign__(src)
    assert copy is not img and isinstance(copy, z.Image2D) and copy == img
    assert img.GetImageDataType() == T.enumSigned8Bit and (img.GetWidth(), img.GetHeight()) == (2, 2)
    assert img.__eq__(src) and not img.__ne__(src)
    other = z.Image2D(T.enumFloat)
    copy = other.__assign__(img)
    assert copy is not other and copy == other == img
    img.__assign__(_array("Array2DS_INT8", 3, 2, 1))
    assert copy == other and copy != img
    assert not img.__eq__(_array("Array2DS_UINT8", 3, 2, 4))
    for bad in (None, 0):
        with pytest.raises(TypeError):
            img == bad
    with pytest.raises(TypeError):
        hash(img)
    img.note = "dynamic attributes work"


def test_copies_and_move():
    img = z.Image2D(T.enumSigned16Bit, z.VOLUME_MEMORY_POLICY.OWNS_DATA)
    img.SetSize(2, 2)
    np.asarray(img)[:] = 7
    for dup in (z.Image2D(img), copy.copy(img), copy.deepcopy(img)):
        assert dup == img and not np.shares_memory(np.asarray(dup), np.asarray(img))
    dst = z.Image2D()
    assert dst.Move(img)
    assert dst.GetImageDataType() == T.enumSigned16Bit and dst.GetSize() == 4
    assert dst.GetMemoryPolicy() == z.VOLUME_MEMORY_POLICY.OWNS_DATA
    assert img.GetImageDataType() == T.enumUndefinedDataType and int(img.GetMemoryPolicy()) == 0
    dst.SetMemoryPolicy(z.VOLUME_MEMORY_POLICY.MEMORY_POLICY_UNKNOWN)
    assert dst.GetMemoryPolicy() == z.VOLUME_MEMORY_POLICY.OWNS_DATA
    assert dst.ApplyRescale(2.0, 1.0) and (np.asarray(dst) == 15).all()


def test_unreachable_calls_and_type_errors():
    img = z.Image2D(T.enumFloat)
    with pytest.raises(TypeError):
        img.GetAsBuffer(z.MemoryBuffer())
    with pytest.raises(TypeError):
        img.Set(None, False)
    with pytest.raises(TypeError):
        img.Allocate(8)  # a plain int is no IMAGE_DATA_TYPE
    with pytest.raises(TypeError):
        img.SetSize(-1, 2)
    with pytest.raises(TypeError):
        img.SetMemoryManager(z.MemoryBuffer())
    img.SetMemoryManager(None)
