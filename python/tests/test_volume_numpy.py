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
    with pytest.raises(TypeError, match="incompatible function arguments"):
        z.Volume.set_data(None, np.zeros((1, 1, 1), np.uint16))


def test_comparison_with_other_types():
    vol = z.Volume()
    assert (vol == 1) is False
    assert (vol != 1) is True
    with pytest.raises(TypeError):
        hash(vol)
