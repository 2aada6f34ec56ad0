"""CustomMemoryManager: the pool's table of requests and its stdout lines (captured at
descriptor level), Allocate from Python under the slice policy, Python overrides of the
three operations (from Python and from the toolkit, also from the threads decoding the
frames of a read), getData and m_mapUsedBuffers, and the lifetime of a pool that an
Image2D allocates through."""
import gc
import sys
import weakref

import numpy as np
import pytest

import pyZorva as z

P = z.MEMORY_POLICY


def slice_buffer():
    mb = z.MemoryBuffer()
    mb.SetMemoryPolicy(P.enumPolicy_DoesNotOwnData)
    return mb


def address(mb):
    return np.asarray(mb).__array_interface__["data"][0]


def test_classes_and_default_pool():
    assert z.CustomMemoryManager.__mro__[1:3] == (getattr(z, "ZORVA::CustomMemoryManager"), z.IMemoryManager)
    for cls in (z.IMemoryManager, getattr(z, "ZORVA::CustomMemoryManager")):
        with pytest.raises(TypeError):
            cls()
    assert not hasattr(z.CustomMemoryManager, "OnAllocate")
    pool = z.CustomMemoryManager()  # 500 slices of 2 MiB
    assert pool.m_nBufferSizeInBytes == 2097152 and pool.m_mapUsedBuffers == {}
    with pytest.raises(TypeError):
        pool.m_vBuffers
    with pytest.raises(TypeError):
        z.CustomMemoryManager(-1, 1)


def test_pool_that_cannot_be_built_raises_memory_error():
    with pytest.raises(MemoryError):
        z.CustomMemoryManager(1 << 62, 2)


# (operation, buffer name, size, result, stdout); buffers "a" "b" "c" start with the
# slice policy, "o" owns its data.
POOL_TABLE = [
    ("alloc", "a", 100, True, "Allocated slice 0\n"),
    ("alloc", "b", 100, True, "Allocated slice 1\n"),
    ("alloc", "c", 100, False, ""),           # no free slot
    ("alloc", "c", 1024, False, ""),          # exactly the slice size
    ("alloc", "c", 2000, False, ""),
    ("free", "a", None, True, "Deallocated slice 0\n"),
    ("free", "a", None, False, ""),           # no longer handed out
    ("free", "c", None, False, ""),           # never came from the pool
    ("alloc", "o", 10, True, "Allocated slice 0\n"),
    ("owns", "o", None, True, ""),
    ("free", "o", None, False, ""),           # owning policy: not a slice
    ("slice", "o", None, True, ""),
    ("free", "o", None, True, "Deallocated slice 0\n"),
]


def test_pool_table(capfd):
    pool = z.CustomMemoryManager(1024, 2)
    buffers = {n: slice_buffer() for n in "abc"}
    buffers["o"] = z.MemoryBuffer()
    capfd.readouterr()
    for op, name, size, result, out in POOL_TABLE:
        mb = buffers[name]
        if op == "alloc":
            got = pool.Allocate(mb, size)
            if result:
                assert mb.GetSize() == size and mb.GetMemoryPolicy() == P.enumPolicy_DoesNotOwnData
        elif op == "free":
            got = pool.OnDeallocate(mb)
        else:
            mb.SetMemoryPolicy(P.enumPolicy_OwnsData if op == "owns" else P.enumPolicy_DoesNotOwnData)
            got = True
        assert got is result, (op, name, size)
        assert capfd.readouterr().out == out, (op, name, size)


def test_no_slots_and_empty_slices_decline(capfd):
    assert not z.CustomMemoryManager(1024, 0).Allocate(slice_buffer(), 1)
    assert z.CustomMemoryManager(1024, 0).getData() is None
    assert not z.CustomMemoryManager(0, 3).Allocate(slice_buffer(), 0)
    assert z.CustomMemoryManager(2, 1).getData() is None  # under four bytes
    assert capfd.readouterr().out == ""


def test_allocate_from_python_sets_the_slice_policy_and_keeps_declined_buffers(capfd):
    pool = z.CustomMemoryManager(64, 1)
    owned = z.MemoryBuffer()
    owned.SetBuffer(b"keep", 4)
    assert not pool.Allocate(owned, 64)  # declined: bytes and policy unchanged
    assert bytes(memoryview(owned)) == b"keep" and owned.OwnsData()
    assert pool.Allocate(owned, 8)
    assert owned.GetMemoryPolicy() == P.enumPolicy_DoesNotOwnData and owned.GetSize() == 8
    np.asarray(owned)[:4] = np.frombuffer(np.float32(2.5).tobytes(), np.uint8)
    assert pool.getData() == 2.5
    assert pool.m_mapUsedBuffers == {address(owned): 0}
    assert pool.OnDeallocate(owned) and pool.m_mapUsedBuffers == {}
    owned.FreeMemory()  # forgets the slice: the pool still owns it
    assert pool.Allocate(owned, 8)
    capfd.readouterr()


class Recorder(z.CustomMemoryManager):
    """Records what the toolkit and Python hand the three operations."""

    def __init__(self, *args, policy=None, grant="pool"):
        super().__init__(*args)
        self.calls, self.kept, self.policy, self.grant = [], [], policy, grant

    def OnAllocate(self, mb, size):
        self.calls.append(("alloc", size))
        self.kept.append(mb)
        if self.grant != "pool":
            return self.grant
        return self.Allocate(mb, size)  # the pool's own operation, not this override

    def OnDeallocate(self, mb):
        self.calls.append(("free", mb.GetSize()))
        return z.CustomMemoryManager.OnDeallocate(self, mb)

    def OnGetSliceMemoryPolicy(self):
        return self.policy if self.policy is not None else z.CustomMemoryManager.OnGetSliceMemoryPolicy(self)


def test_overrides_called_from_python(capfd):
    pool = Recorder(1024, 2)
    mb = slice_buffer()
    assert pool.Allocate(mb, 10)
    assert pool.kept[0] is mb  # the caller's own object
    assert pool.OnDeallocate(mb) and pool.calls == [("alloc", 10), ("free", 10)]
    assert not Recorder(1024, 2, grant=None).Allocate(slice_buffer(), 10)  # None declines
    owning = Recorder(1024, 2, policy=P.enumPolicy_OwnsData)
    mb = slice_buffer()
    assert owning.Allocate(mb, 10)
    mb.SetMemoryPolicy(P.enumPolicy_DoesNotOwnData)
    assert not owning.OnDeallocate(mb)  # the override's policy differs from the buffer's
    kept = z.MemoryBuffer()
    kept.SetBuffer(b"ab", 2)
    with pytest.raises(RuntimeError, match="cast"):
        Recorder(1024, 1, policy=3).Allocate(kept, 1)  # not a MEMORY_POLICY member
    assert bytes(memoryview(kept)) == b"ab" and kept.OwnsData()
    capfd.readouterr()


@pytest.mark.parametrize("syntax", ["enumLosslessRLE", "enumLosslessJPEG"])
def test_override_serves_a_multi_frame_compressed_read(tmp_path, capfd, syntax):
    # The frames are decoded by several threads; each asks the override for its block.
    frames, rows, columns = 12, 5, 7
    pixels = ((np.arange(frames * rows * columns).reshape(frames, rows, columns) * 211) % 4096).astype(np.uint16)
    ct = z.CT(z.enumTypeBaggage, z.enumHighEnergy)
    ct.SetImageAcquisitionDuration(1.0)
    vol = z.Volume()
    z.Volume.set_data(vol, pixels)
    ct.AddSection(vol).SetSpacingInMM(0.5, 0.5, 1.0)
    path = z.Filename(str(tmp_path / "scan.dcs"))
    log = z.ErrorLog()
    assert ct.Write(path, log, getattr(z, syntax)), log.GetErrorLog().Get()
    pool = Recorder(4096, frames)
    back = z.CT()
    log = z.ErrorLog()
    assert back.Read(path, log, pool), log.GetErrorLog().Get()
    assert pool.calls == [("alloc", rows * columns * 2)] * frames
    assert len(pool.m_mapUsedBuffers) == frames
    np.testing.assert_array_equal(np.asarray(back.GetSectionByIndex(0).GetPixelData()), pixels)
    del back
    gc.collect()
    assert pool.m_mapUsedBuffers == {}
    capfd.readouterr()


def image_through(pool, width=8, height=4, dtype=z.IMAGE_DATA_TYPE.enumUnsigned16Bit):
    img = z.Image2D(dtype, z.VOLUME_MEMORY_POLICY.DOES_NOT_OWN_DATA)
    img.SetMemoryManager(pool)
    assert img.SetSize(width, height)
    return img


@pytest.mark.lifetime
def test_overrides_called_by_the_toolkit_receive_its_buffer(capfd):
    pool = Recorder(4096, 1)
    img = image_through(pool)
    assert pool.calls == [("alloc", 64)]
    assert pool.m_mapUsedBuffers == {np.asarray(img).__array_interface__["data"][0]: 0}
    assert capfd.readouterr().out == "Allocated slice 0\n"
    with pytest.raises(RuntimeError):
        pool.kept[0].GetSize()  # the toolkit's buffer, lent for the call only
    img.FreeMemory()
    assert pool.calls[-1] == ("free", 64) and pool.m_mapUsedBuffers == {}
    assert capfd.readouterr().out == "Deallocated slice 0\n"
    # An override that says yes without giving the memory: the toolkit allocates.
    liar = Recorder(4096, 1, grant=True)
    img = image_through(liar)
    np.asarray(img)[:] = 7
    assert img.GetUnsigned16().Get(7, 3) == 7 and liar.m_mapUsedBuffers == {}
    del img
    gc.collect()


@pytest.mark.lifetime
@pytest.mark.parametrize("drop_manager_first", [False, True])
def test_image_allocating_through_a_pool(capfd, drop_manager_first):
    pool = z.CustomMemoryManager(4096, 2)
    gone = weakref.ref(pool)
    img = image_through(pool, dtype=z.IMAGE_DATA_TYPE.enumFloat)
    a = np.asarray(img)
    a[:] = np.arange(32, dtype=np.float32).reshape(4, 8)
    assert pool.getData() == 0.0 and len(pool.m_mapUsedBuffers) == 1
    view = img.GetFloat()
    if drop_manager_first:
        del pool
        gc.collect()
        assert gone() is not None  # the image keeps it
    del a, img
    gc.collect()
    assert view.Get(7, 3) == 31.0  # the view keeps the image, and so the pool
    del view
    gc.collect()
    if drop_manager_first:
        assert gone() is None
    else:
        assert pool.m_mapUsedBuffers == {}
    assert capfd.readouterr().out == "Allocated slice 0\nDeallocated slice 0\n"


@pytest.mark.lifetime
def test_moved_image_keeps_the_pool_and_a_replaced_pool_lives_on(capfd):
    first, second = z.CustomMemoryManager(4096, 1), z.CustomMemoryManager(4096, 1)
    gone = weakref.ref(first)
    src = image_through(first)
    src.SetMemoryManager(second)
    del second
    gc.collect()
    assert gone() is not None  # the pixels still came from it
    src.SetMemoryManager(first)
    dst = z.Image2D()
    assert dst.Move(src) and dst.GetMemoryManager() is first and src.GetMemoryManager() is None
    del first, src
    gc.collect()
    assert gone() is not None
    np.asarray(dst)[:] = 1
    del dst
    gc.collect()
    assert gone() is None
    assert capfd.readouterr().out == "Allocated slice 0\nDeallocated slice 0\n"


@pytest.mark.lifetime
def test_becoming_owning_copies_pool_pixels_and_returns_the_slice(capfd):
    pool = z.CustomMemoryManager(4096, 1)
    img = image_through(pool)
    pixels = np.asarray(img)
    pixels[:] = 9
    img.SetMemoryPolicy(z.VOLUME_MEMORY_POLICY.DOES_NOT_OWN_DATA)  # nothing replaced
    with pytest.raises(BufferError):
        img.SetMemoryPolicy(z.VOLUME_MEMORY_POLICY.OWNS_DATA)
    del pixels
    img.SetMemoryPolicy(z.VOLUME_MEMORY_POLICY.OWNS_DATA)
    assert pool.m_mapUsedBuffers == {} and (np.asarray(img) == 9).all()
    assert capfd.readouterr().out == "Allocated slice 0\nDeallocated slice 0\n"


@pytest.mark.lifetime
def test_dying_pool_leaves_handed_out_slices_alone(capfd):
    pool = z.CustomMemoryManager(64, 2)
    mb = slice_buffer()
    assert pool.Allocate(mb, 16)
    del pool
    gc.collect()
    np.asarray(mb)[:] = 5  # the slice outlives the pool (under ASan: no use after free)
    assert bytes(memoryview(mb)) == b"\x05" * 16
    mb.FreeMemory()
    capfd.readouterr()


@pytest.mark.lifetime
def test_manager_given_again_is_kept_once(capfd):
    pool = z.CustomMemoryManager(4096, 2)
    img = image_through(pool)
    references = sys.getrefcount(pool)
    for _ in range(3):
        img.SetMemoryManager(pool)
    assert sys.getrefcount(pool) == references
    img.SetMemoryManager(None)
    assert sys.getrefcount(pool) == references  # still kept: the pixels came from it
    del img
    gc.collect()
    assert sys.getrefcount(pool) == references - 1
    capfd.readouterr()
