"""Volume voxels as numpy arrays: a volume allocated whole is one block that numpy
shares without a copy and keeps alive; volumes whose slices live apart are copied."""
import copy
import gc

import numpy as np
import pytest

import pyZorva as z

# Small (an ordinary block) and above 2 MiB (a mapping of huge pages, which is
# unmapped when released, so a late access would fault).
SIZES = [(4, 3, 2), (37, 29, 5), (512, 512, 8)]

ELEMENT_TYPES = [
    ("enumSigned8Bit", np.int8), ("enumUnsigned8Bit", np.uint8), ("enumSigned16Bit", np.int16),
    ("enumUnsigned16Bit", np.uint16), ("enumSigned32Bit", np.int32), ("enumUnsigned32Bit", np.uint32),
    ("enumSigned64Bit", np.int64), ("enumUnsigned64Bit", np.uint64), ("enumFloat", np.float32),
]


def filled(width, height, depth):
    """A uint16 volume (allocated whole) and the array it was filled from."""
    data = (np.arange(depth * height * width, dtype=np.uint64) * 2654435761 % 65521).astype(np.uint16)
    data = data.reshape(depth, height, width)
    vol = z.Volume()
    z.Volume.set_data(vol, data)
    return vol, data


@pytest.mark.lifetime
@pytest.mark.parametrize("w,h,d", SIZES)
def test_one_block_is_shared(w, h, d):
    vol, data = filled(w, h, d)
    assert vol.IsOneBlock()
    arr = vol.get_data()
    assert arr.shape == (d, h, w)
    assert arr.dtype == np.uint16
    np.testing.assert_array_equal(arr, data)
    # The same memory: a second array sees writes through the first.
    again = vol.get_data()
    assert np.shares_memory(arr, again)
    arr[d - 1, h - 1, w - 1] = 12345
    arr[0, 0, 0] = 54321
    assert again[d - 1, h - 1, w - 1] == 12345
    dup = copy.copy(vol)  # the copy holds the written voxels
    assert dup.get_data()[0, 0, 0] == 54321
    assert not np.shares_memory(dup.get_data(), arr)


@pytest.mark.lifetime
@pytest.mark.parametrize("w,h,d", SIZES)
def test_array_outlives_the_volume(w, h, d):
    vol, data = filled(w, h, d)
    arr = vol.get_data()
    del vol
    gc.collect()
    np.testing.assert_array_equal(arr, data)
    arr += 1  # still writable memory of its own block
    np.testing.assert_array_equal(arr, data + 1)


@pytest.mark.lifetime
def test_array_outlives_a_reallocation():
    vol, data = filled(512, 512, 8)
    arr = vol.get_data()
    assert vol.Allocate(z.enumFloat, 64, 64, 3)
    vol.FreeMemory()
    np.testing.assert_array_equal(arr, data)
    left = vol.get_data()
    assert left is None or left.size == 0


@pytest.mark.lifetime
def test_slices_apart_are_copied():
    a, data_a = filled(6, 5, 2)
    b, data_b = filled(6, 5, 3)
    both = z.Volume(z.enumUnsigned16Bit, z.DOES_NOT_OWN_SLICES)
    assert both.AddSlices(a)
    assert both.AddSlices(b)
    assert not both.IsOneBlock()
    arr = both.get_data()
    np.testing.assert_array_equal(arr, np.concatenate([data_a, data_b]))
    assert not np.shares_memory(arr, a.get_data())


@pytest.mark.parametrize("name,dtype", ELEMENT_TYPES)
def test_every_element_type(name, dtype):
    vol = z.Volume()
    assert vol.Allocate(getattr(z, name), 7, 3, 4)
    arr = vol.get_data()
    assert arr.dtype == dtype
    assert arr.shape == (4, 3, 7)
    arr[...] = 3
    assert (vol.get_data() == 3).all()


def test_set_data_checks():
    vol = z.Volume()
    with pytest.raises(ValueError, match="^Input array must have three dimensions.$"):
        z.Volume.set_data(vol, np.zeros((2, 3), np.uint16))
    z.Volume.set_data(vol, np.arange(24, dtype=np.float64).reshape(2, 3, 4))
    assert (vol.GetWidth(), vol.GetHeight(), vol.GetDepth()) == (4, 3, 2)
    np.testing.assert_array_equal(vol.get_data()[1], np.arange(12, 24).reshape(3, 4))
    assert z.Volume().get_data() is None
    # Nested lists convert as numpy converts them.
    z.Volume.set_data(vol, [[[1, 2], [3, 4]]])
    assert (vol.GetWidth(), vol.GetHeight(), vol.GetDepth()) == (2, 2, 1)
    np.testing.assert_array_equal(vol.get_data()[0], [[1, 2], [3, 4]])
    with pytest.raises(ValueError, match="^Input array must have uint16_t data type.$"):
        z.Volume.set_data(vol, [[[1.5]]])
    with pytest.raises(TypeError, match="incompatible function arguments"):
        z.Volume.set_data(None, np.zeros((1, 1, 1), np.uint16))


@pytest.mark.parametrize("data", [None, "abc", object(), {"a": 1}, [[["a", "b"]]]],
                         ids=["None", "text", "object", "dict", "letters"])
def test_set_data_refuses_what_numpy_cannot_convert(data):
    """Not an array of numbers in any form: no signature fits, the volume is unchanged."""
    vol, before = filled(4, 3, 2)
    with pytest.raises(TypeError, match=r"incompatible function arguments(.|\n)*"
                                        r"data: numpy\.ndarray\[numpy\.uint16\]"):
        z.Volume.set_data(vol, data)
    np.testing.assert_array_equal(vol.get_data(), before)


def test_allocate_by_keyword():
    vol = z.Volume()
    assert vol.Allocate(nDataType=z.enumFloat, nWidth=4, nHeight=3, nDepth=2)
    assert (vol.GetImageDataType(), vol.GetWidth(), vol.GetHeight(), vol.GetDepth()) == (z.enumFloat, 4, 3, 2)
    assert vol.Allocate(z.enumSigned16Bit, 5, nHeight=2, nDepth=1) and vol.GetDepth() == 1
    assert vol.Allocate(nDataType=z.enumUnsigned8Bit)
    assert (vol.GetImageDataType(), vol.GetDepth()) == (z.enumUnsigned8Bit, 0)
    for kwargs in ({"nDataType": z.enumFloat, "nWidth": -1, "nHeight": 1, "nDepth": 1},
                   {"nDataType": z.enumFloat, "nWidth": 1, "nHeight": 1},
                   {"nType": z.enumFloat}):
        with pytest.raises(TypeError, match="incompatible function arguments"):
            vol.Allocate(**kwargs)


def test_comparison_with_other_types():
    vol = z.Volume()
    assert (vol == 1) is False
    assert (vol != 1) is True
    with pytest.raises(TypeError):
        hash(vol)


def _set_data_source(layout):
    """(input array, the (depth, height, width) voxels it stands for)."""
    base = np.arange(2 * 3 * 4, dtype=np.uint16).reshape(2, 3, 4)
    if layout == "C":
        return base.copy(), base
    if layout == "F":
        return np.asfortranarray(base), base
    if layout == "transposed":  # a (width, height, depth) array seen as (depth, height, width)
        return np.ascontiguousarray(base.transpose(2, 1, 0)).transpose(2, 1, 0), base
    return base[:, :, ::-1], base[:, :, ::-1]  # negative strides


@pytest.mark.parametrize("layout", ["C", "F", "transposed", "reversed"])
def test_set_data_maps_axes_whatever_the_layout(layout):
    data, expected = _set_data_source(layout)
    vol = z.Volume()
    z.Volume.set_data(vol, data)
    assert (vol.GetDepth(), vol.GetHeight(), vol.GetWidth()) == expected.shape
    assert vol.IsOneBlock()
    np.testing.assert_array_equal(vol.get_data(), expected)
    assert not np.shares_memory(vol.get_data(), data)


@pytest.mark.parametrize("values,dtype", [
    ([0, 1, 65535], np.int64), ([0.0, 2.0, 65535.0], np.float64), ([True, False, True], np.bool_),
    ([0, 7, 255], np.uint8), ([1, 2, 3], object), ([3, 4, 5], np.int32),
])
def test_set_data_accepts_values_that_fit(values, dtype):
    vol = z.Volume()
    z.Volume.set_data(vol, np.array(values, dtype=dtype).reshape(1, 1, 3))
    np.testing.assert_array_equal(vol.get_data()[0, 0], np.array(values).astype(np.uint16))


@pytest.mark.parametrize("values,dtype", [
    ([0, 1, 65536], np.int64), ([0, -1, 2], np.int16), ([70000.7, 1.0, 2.0], np.float64),
    ([0.5, 1.0, 2.0], np.float32), ([np.nan, 1.0, 2.0], np.float64), ([np.inf, 1.0, 2.0], np.float64),
    ([1 + 1j, 2, 3], np.complex128), (["a", "b", "c"], object), ([1, 2, 3], "U1"),
])
def test_set_data_refuses_values_that_do_not_fit(values, dtype):
    vol, data = filled(4, 3, 2)
    with pytest.raises(ValueError, match="^Input array must have uint16_t data type.$"):
        z.Volume.set_data(vol, np.array(values, dtype=dtype).reshape(1, 1, 3))
    # The volume is unchanged.
    np.testing.assert_array_equal(vol.get_data(), data)


def test_set_data_refuses_a_volume_that_does_not_own_its_slices():
    vol = z.Volume(z.enumUnsigned16Bit, z.DOES_NOT_OWN_SLICES)
    with pytest.raises(ValueError, match="owns its slices"):
        z.Volume.set_data(vol, np.zeros((1, 2, 2), np.uint16))
    assert vol.GetMemoryPolicy() == z.DOES_NOT_OWN_SLICES and vol.GetDepth() == 0


def test_set_data_too_large_leaves_the_volume():
    vol, data = filled(4, 3, 2)
    huge = np.lib.stride_tricks.as_strided(np.zeros(1, np.uint16), shape=(1, 1, 2**32), strides=(0, 0, 0))
    with pytest.raises(ValueError, match="^Input array is too large for a volume.$"):
        z.Volume.set_data(vol, huge)
    np.testing.assert_array_equal(vol.get_data(), data)


@pytest.mark.lifetime
@pytest.mark.parametrize("name,dtype", ELEMENT_TYPES)
def test_buffer_export_in_place(name, dtype):
    vol = z.Volume()
    assert vol.Allocate(getattr(z, name), 5, 4, 3)
    view = np.asarray(vol)
    assert view.shape == (3, 4, 5) and view.dtype == dtype
    view[...] = np.arange(60).reshape(3, 4, 5).astype(dtype)
    np.testing.assert_array_equal(vol.get_data(), view)
    assert np.shares_memory(vol.get_data(), view)
    for call in (lambda: vol.Allocate(z.enumUnsigned8Bit, 1, 1, 1), lambda: vol.FreeMemory(),
                 lambda: z.Volume.set_data(vol, np.zeros((1, 1, 1), np.uint16))):
        with pytest.raises(BufferError):
            call()
    del vol
    gc.collect()
    view += 1  # the export keeps the volume alive
    del view
    gc.collect()


def test_buffer_export_refuses_slices_apart():
    vol, _ = filled(4, 3, 2)
    other, _ = filled(4, 3, 1)
    assert vol.AddSlices(other)
    assert not vol.IsOneBlock()
    with pytest.raises(BufferError, match="slice views"):
        memoryview(vol)
    empty = np.asarray(z.Volume(z.enumUnsigned16Bit))
    assert empty.shape == (0, 0, 0)
    with pytest.raises(BufferError):
        memoryview(z.Volume())
    # Once the export is gone, storage may change again.
    vol2, _ = filled(4, 3, 2)
    view = memoryview(vol2)
    view.release()
    assert vol2.Allocate(z.enumUnsigned8Bit, 1, 1, 1)


STACK_GETTERS = [  # volume element type, getters that give its stack, class suffix
    ("enumSigned8Bit", ("GetSigned8",), "S_INT8"),
    ("enumUnsigned8Bit", ("GetUnSigned8", "GetUnsigned8"), "S_UINT8"),
    ("enumSigned16Bit", ("GetSigned16",), "S_INT16"),
    ("enumUnsigned16Bit", ("GetUnSigned16", "GetUnsigned16"), "S_UINT16"),
    ("enumFloat", ("GetFloat",), "float"),
]
WIDE_GETTERS = ["GetSigned32", "GetSigned64", "GetUnSigned32", "GetUnSigned64", "GetUnsigned32", "GetUnsigned64"]


@pytest.mark.parametrize("type_name,getters,suffix", STACK_GETTERS)
def test_typed_getters_give_the_volume_stack(type_name, getters, suffix):
    vol = z.Volume()
    assert vol.Allocate(getattr(z, type_name), 4, 3, 2)
    all_getters = [g for _, names, _ in STACK_GETTERS for g in names]
    for name in all_getters:
        stack = getattr(vol, name)()
        if name not in getters:
            assert stack is None
            continue
        assert type(stack).__name__ == "Array3DLarge" + suffix
        assert (stack.GetWidth(), stack.GetHeight(), stack.GetDepth()) == (4, 3, 2)
        np.asarray(stack)[1, 2, 3] = 5
        assert np.shares_memory(np.asarray(stack), np.asarray(vol))
        assert np.asarray(vol)[1, 2, 3] == 5
    for name in WIDE_GETTERS:
        with pytest.raises(TypeError, match="Unable to convert function return value"):
            getattr(vol, name)()
    for name in all_getters:
        assert getattr(z.Volume(), name)() is None


@pytest.mark.lifetime
def test_stack_view_keeps_the_volume_alive_and_goes_stale():
    vol, data = filled(4, 3, 2)
    stack = vol.GetUnsigned16()
    first = stack.GetSlice(0)
    del vol
    gc.collect()
    np.testing.assert_array_equal(np.asarray(stack), data)
    assert first.Get(3, 2) == data[0, 2, 3]
    vol, data = filled(4, 3, 2)
    stack, first = vol.GetUnSigned16(), vol.GetUnSigned16().GetSlice(0)
    assert vol.Allocate(z.enumUnsigned16Bit, 2, 2, 2)
    for call in (stack.GetDepth, lambda: first.Get(0, 0)):
        with pytest.raises(RuntimeError):
            call()


@pytest.mark.lifetime
@pytest.mark.parametrize("export,part", [
    (lambda vol: np.asarray(vol.GetUnsigned16()), slice(None)),
    (lambda vol: np.asarray(vol.GetUnsigned16().GetSlice(1)), 1),
    (lambda vol: np.asarray(vol.Begin().AsUnsigned16()), 0),
], ids=["stack", "stack slice", "iterator slice"])
def test_exports_of_what_a_volume_lends_block_its_reallocation(export, part):
    """An array over a slice or stack the volume lends holds the volume's pixels: the
    calls that would free them are refused while it lives, and work once it is gone."""
    vol, data = filled(64, 48, 3)
    arr = export(vol)
    for call in (lambda: vol.Allocate(z.enumUnsigned8Bit, 2, 2, 2), vol.FreeMemory,
                 lambda: vol.Allocate(z.enumUnsigned8Bit),
                 lambda: z.Volume.set_data(vol, np.zeros((1, 1, 1), np.uint16))):
        with pytest.raises(BufferError):
            call()
    np.testing.assert_array_equal(arr, data[part])
    del arr
    gc.collect()
    assert vol.Allocate(z.enumUnsigned8Bit, 2, 2, 2)


@pytest.mark.parametrize("name,dtype", ELEMENT_TYPES)
def test_export_is_the_stack_of_the_slice_views(name, dtype):
    vol = z.Volume()
    assert vol.Allocate(getattr(z, name), 5, 4, 3)
    arr = np.asarray(vol)
    arr[...] = np.arange(60).reshape(3, 4, 5).astype(dtype)
    accessor = "As" + name[len("enum"):].replace("Bit", "")
    it, views = vol.Begin(), []
    while it != vol.End():
        views.append(np.asarray(getattr(it, accessor)()))
        it.__next__()
    assert len(views) == 3
    np.testing.assert_array_equal(arr, np.stack(views))
    assert all(np.shares_memory(arr[k], views[k]) for k in range(3))


def test_export_refused_once_a_slice_lives_apart():
    vol, data = filled(4, 3, 2)
    np.testing.assert_array_equal(np.asarray(vol), data)
    stack = vol.GetUnsigned16()
    assert stack.AddSlice(4, 3) is not None and vol.GetDepth() == 3
    for exporter in (vol, stack):
        with pytest.raises(BufferError, match="slice views"):
            memoryview(exporter)
    assert not vol.IsOneBlock()
    np.testing.assert_array_equal(vol.get_data()[:2], data)


def _typed(name, dtype, depth, start):
    """A volume of the element type allocated whole, its voxels start, start + 1, ..."""
    vol = z.Volume()
    assert vol.Allocate(getattr(z, name), 5, 4, depth)
    values = (start + np.arange(depth * 4 * 5)).reshape(depth, 4, 5).astype(dtype)
    np.asarray(vol)[...] = values
    return vol, values


def _apart_by_add_slices(name, dtype):
    """Slices of two separate volumes, referred to by a third."""
    a, va = _typed(name, dtype, 2, 1)
    b, vb = _typed(name, dtype, 1, 100)
    both = z.Volume(getattr(z, name), z.DOES_NOT_OWN_SLICES)
    assert both.AddSlices(a) and both.AddSlices(b)
    return both, np.concatenate([va, vb]), (a, b)


def _apart_by_taking_slices(name, dtype):
    """An owning volume that takes over the slices of another."""
    a, va = _typed(name, dtype, 2, 7)
    b, vb = _typed(name, dtype, 2, 50)
    assert a.AddSlices(b)
    return a, np.concatenate([va, vb]), (b,)


def _apart_by_a_slice_added(name, dtype):
    """A volume allocated whole and then given one more slice of its own."""
    vol, values = _typed(name, dtype, 2, 3)
    stack = getattr(vol, "GetUnsigned16" if dtype == np.uint16 else "GetFloat")()
    extra = stack.AddSlice(5, 4)
    np.asarray(extra)[...] = 9
    return vol, np.concatenate([values, np.full((1, 4, 5), 9, dtype)]), (stack, extra)


@pytest.mark.parametrize("make", [_apart_by_add_slices, _apart_by_taking_slices, _apart_by_a_slice_added],
                         ids=["AddSlices of separate volumes", "slices taken over", "slice added"])
@pytest.mark.parametrize("name,dtype", [("enumUnsigned16Bit", np.uint16), ("enumFloat", np.float32)])
def test_numpy_copies_the_voxels_of_slices_apart(make, name, dtype):
    vol, expected, _keep = make(name, dtype)
    assert not vol.IsOneBlock()
    for arr in (np.asarray(vol), np.array(vol), np.asarray(vol, dtype=np.float64)):
        assert arr.dtype != object
        assert arr.shape == expected.shape
        np.testing.assert_array_equal(arr, expected)
    arr = np.asarray(vol)
    assert arr.dtype == dtype
    assert np.asarray(vol).sum() == expected.sum()
    assert not np.shares_memory(arr, np.asarray(vol))
    with pytest.raises(ValueError, match="only as a copy"):
        vol.__array__(copy=False)


@pytest.mark.parametrize("name,dtype", ELEMENT_TYPES)
def test_numpy_conversion_of_every_element_type(name, dtype):
    both, expected, _keep = _apart_by_add_slices(name, dtype)
    arr = np.asarray(both)
    assert arr.dtype == dtype and arr.shape == (3, 4, 5)
    np.testing.assert_array_equal(arr, expected)
    whole, values = _typed(name, dtype, 2, 1)
    # One block: numpy takes the volume's own memory, unless a copy is asked for.
    assert np.shares_memory(np.asarray(whole), whole.get_data())
    assert np.shares_memory(whole.__array__(), whole.get_data())
    copied = whole.__array__(copy=True)
    assert not np.shares_memory(copied, whole.get_data())
    np.testing.assert_array_equal(copied, values)


def test_numpy_refuses_a_volume_without_element_type():
    for vol in (z.Volume(), z.Volume(z.enumUndefinedDataType, z.DOES_NOT_OWN_SLICES)):
        with pytest.raises(BufferError, match="no element type"):
            np.asarray(vol)
    empty = z.Volume(z.enumFloat)
    assert np.asarray(empty).shape == (0, 0, 0) and empty.__array__().dtype == np.float32
