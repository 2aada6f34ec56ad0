"""The slice iterator of a volume: walking, stepping, the slices it hands out as views of
the volume, and the lifetimes: an iterator and its slices keep the volume alive and go
stale (RuntimeError) when the volume's slices are rebuilt."""
import copy
import gc
import weakref

import numpy as np
import pytest

import pyZorva as z


def volume_of_depth(depth):
    vol = z.Volume()
    z.Volume.set_data(vol, np.arange(depth * 3 * 4, dtype=np.uint16).reshape(depth, 3, 4))
    return vol


def test_walk_and_compare():
    vol = volume_of_depth(3)
    it = vol.Begin()
    assert it.GetCurrentSlice() == 0 and it.GetVolumeDataType() == z.enumUnsigned16Bit
    ahead = it.__next__(0)
    assert ahead.GetCurrentSlice() == 1 and it.GetCurrentSlice() == 0
    for expected in (1, 2, -1):
        assert it.__next__() is it
        assert it.GetCurrentSlice() == expected
    assert it == vol.End() and not (it != vol.End())
    assert z.Volume().Begin() == z.Volume().End()
    assert z.SliceIterator() == z.SliceIterator()
    built = z.SliceIterator(vol)
    assert built == vol.Begin() and copy.copy(built) == built
    assert built.InitBegin(vol)


@pytest.mark.lifetime
def test_init_begin_moves_an_iterator_to_another_volume():
    """The iterator walks the new volume from its first slice and keeps it alive; the old
    one is let go and its changes no longer reach the iterator."""
    old, new = volume_of_depth(3), volume_of_depth(2)
    z.Volume.set_data(new, np.full((2, 3, 4), 9, np.uint16))
    it = old.Begin()
    it.__next__()
    kept = old.Begin().AsUnsigned16()  # a slice view keeps old alive by itself
    assert it.InitBegin(new) is True
    assert it.GetCurrentSlice() == 0 and it.AsUnsigned16().Get(3, 2) == 9
    assert it.InitBegin(z.Volume()) is False and it.AsUnsigned16().Get(0, 0) == 9  # no slices: still on new
    gone, held = weakref.ref(old), weakref.ref(new)
    del kept
    gc.collect()
    assert old.Allocate(z.enumFloat, 2, 2, 2)  # not a view of old any more: stays usable
    assert it.GetCurrentSlice() == 0
    del old, new
    gc.collect()
    assert gone() is None and held() is not None
    it.__next__()
    assert it.AsUnsigned16().Get(3, 2) == 9
    assert held().Allocate(z.enumUnsigned8Bit, 1, 1, 1)
    with pytest.raises(RuntimeError):
        it.GetCurrentSlice()
    default = z.SliceIterator()  # an iterator of no volume is bound as well
    vol = volume_of_depth(1)
    assert default.InitBegin(vol) and default.AsUnsigned16().Get(1, 0) == 1
    held = weakref.ref(vol)
    del vol
    gc.collect()
    assert held() is not None and default.AsUnsigned16().Get(2, 0) == 2


@pytest.mark.parametrize("start,step,expected", [(0, 1, 1), (0, 2, 2), (0, 5, -1), (2, -2, 0)])
def test_in_place_steps_return_self(start, step, expected):
    vol = volume_of_depth(3)
    it = vol.Begin()
    it += start
    same = it
    if step >= 0:
        it += step
    else:
        it -= -step
    assert it is same and it.GetCurrentSlice() == expected


@pytest.mark.parametrize("step", [2**31, -(2**31) - 1, 2**63 - 1])
def test_steps_beyond_32_bits_refused(step):
    it = volume_of_depth(2).Begin()
    with pytest.raises((IndexError, TypeError)):
        it += step
    assert it.GetCurrentSlice() == 0


def test_slices_are_views_of_the_volume():
    vol = volume_of_depth(2)
    it = vol.Begin()
    it.__next__()
    s = it.AsUnsigned16()
    assert isinstance(s, z.Array2DS_UINT16)
    assert s.Get(1, 2) == vol.get_data()[1, 2, 1]
    assert it.AsSigned16() is None and it.AsFloat() is None
    s.Zero(7)
    assert (vol.get_data()[1] == 7).all()
    # A slice the volume lends keeps its storage.
    with pytest.raises(BufferError):
        s.SetSize(9, 9)
    with pytest.raises(BufferError):
        s.FreeMemory()
    it.__next__()
    assert it.AsUnsigned16() is None


@pytest.mark.lifetime
def test_iterator_and_slice_keep_the_volume_alive_and_go_stale():
    vol = volume_of_depth(2)
    it = vol.Begin()
    s = it.AsUnsigned16()
    del vol
    gc.collect()
    assert it.GetCurrentSlice() == 0 and s.Get(0, 0) == 0
    owner = volume_of_depth(2)
    it2 = owner.Begin()
    s2 = it2.AsUnsigned16()
    assert owner.Allocate(z.enumUnsigned8Bit, 2, 2, 2)
    with pytest.raises(RuntimeError):
        it2.GetCurrentSlice()
    with pytest.raises(RuntimeError):
        s2.Get(0, 0)
    del it, s, it2, s2, owner
    gc.collect()
