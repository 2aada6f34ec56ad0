"""What the scan classes CT, DX and TDR share across their units: a memory manager given
to Read stays alive as long as the scan (and reaches a Read override as itself), the
scan kind IODCommon.MODALITY and its one conversion from overrides (the sections a CT
takes from each Array3DLarge class: test_ct_class.py)."""
import gc
import sys
import weakref

import numpy as np
import pytest

import pyZorva as z
from test_ct_files import built_ct
from test_dx import PIXELS as DX_PIXELS
from test_dx import make_dx_file
from test_tdr import baggage_report

CT_PIXELS = np.arange(2 * 3 * 4, dtype=np.uint16).reshape(2, 3, 4)


def ct_file(path):
    assert built_ct(CT_PIXELS).Write(z.Filename(str(path)), z.ErrorLog(), z.enumLittleEndianExplicit)


def dx_file(path):
    make_dx_file(str(path), DX_PIXELS)


def tdr_file(path):
    assert baggage_report().Write(z.Filename(str(path)), z.ErrorLog(), nTransferSyntax=z.enumLittleEndianExplicit)


def ct_pixels(ct):
    """A copy of the first section's voxels, read from wherever its slices live."""
    return z.Volume.get_data(ct.GetSectionByIndex(0).GetPixelData())


def dx_pixels(dx):
    """A numpy view of the image (the memory the read allocated)."""
    return np.asarray(dx.GetXRayData().GetUnsigned16())


# (class, file maker, pixel view or copy, expected pixels; None for no pixels)
SCANS = {
    "CT": (z.CT, ct_file, ct_pixels, CT_PIXELS),
    "DX": (z.DX, dx_file, dx_pixels, DX_PIXELS),
    "TDR": (z.TDR, tdr_file, None, None),
}


class CountingPool(z.CustomMemoryManager):
    """A pool whose OnAllocate override counts the requests and hands them to the pool."""

    def __init__(self, *args):
        super().__init__(*args)
        self.requests = 0

    def OnAllocate(self, mb, size):
        self.requests += 1
        return self.Allocate(mb, size)


# ---- Memory managers given to Read ---------------------------------------------------------


@pytest.mark.lifetime
@pytest.mark.parametrize("pool_class", [z.CustomMemoryManager, CountingPool])
@pytest.mark.parametrize("name", sorted(SCANS))
def test_read_keeps_its_memory_manager_alive(tmp_path, capfd, name, pool_class):
    cls, make_file, pixels_of, expected = SCANS[name]
    path = tmp_path / "scan.dcs"
    make_file(path)
    pool = pool_class(4096, 4)
    gone = weakref.ref(pool)
    scan, log = cls(), z.ErrorLog()
    assert scan.Read(z.Filename(str(path)), log, pool), log.GetErrorLog().Get()
    if expected is not None:
        assert pool.m_mapUsedBuffers  # the pixels came from the pool
        if pool_class is CountingPool:
            assert pool.requests == len(pool.m_mapUsedBuffers)
    references = sys.getrefcount(pool)
    for _ in range(3):  # read again with the same manager: kept once
        assert scan.Read(z.Filename(str(path)), log, pool)
    assert sys.getrefcount(pool) == references
    del pool
    gc.collect()
    assert gone() is not None  # the scan keeps it
    if expected is not None:
        pixels = pixels_of(scan)
        np.testing.assert_array_equal(pixels, expected)  # no use after free (under ASan)
        del pixels
    del scan, log
    gc.collect()
    assert gone() is None
    capfd.readouterr()


@pytest.mark.lifetime
@pytest.mark.parametrize("name", sorted(SCANS))
def test_read_override_receives_the_manager_itself(tmp_path, capfd, name):
    cls, make_file, pixels_of, expected = SCANS[name]
    path = tmp_path / "scan.dcs"
    make_file(path)

    class Reader(cls):
        def Read(self, filename, errorlog, pMemMgr=None):
            received.append(pMemMgr)
            return cls.Read(self, filename, errorlog, pMemMgr)

    received = []
    pool = z.CustomMemoryManager(4096, 4)
    gone = weakref.ref(pool)
    scan = Reader()
    base = getattr(z, "ZORVA::" + name)
    assert base.Read(scan, z.Filename(str(path)), z.ErrorLog(), pool)
    assert received == [pool] and received[0] is pool
    assert base.Read(scan, z.Filename(str(path)), z.ErrorLog())
    assert received[1] is None
    del pool, received
    gc.collect()
    assert gone() is not None  # pixels of the first read may still come from it
    if expected is not None:
        np.testing.assert_array_equal(pixels_of(scan), expected)
    del scan
    gc.collect()
    assert gone() is None
    capfd.readouterr()


@pytest.mark.parametrize("name", sorted(SCANS))
def test_read_refuses_what_is_not_a_manager(tmp_path, name):
    with pytest.raises(TypeError):
        SCANS[name][0]().Read(z.Filename(str(tmp_path / "none.dcs")), z.ErrorLog(), z.MemoryBuffer())


# ---- IODCommon.MODALITY --------------------------------------------------------------------

MODALITIES = [("CT", "enumCT"), ("DX", "enumDX"), ("TDR", "enumTDR")]


@pytest.mark.parametrize("name,member", MODALITIES)
def test_get_modality_is_one_enumeration_with_one_conversion(name, member):
    cls, base = getattr(z, name), getattr(z, "ZORVA::" + name)
    M = z.IODCommon.MODALITY
    answer = cls().GetModality()
    assert answer == getattr(M, member) and type(answer) is M
    assert base.GetModality.__doc__ == cls.GetModality.__doc__

    class Answering(cls):
        def __init__(self, answer):
            super().__init__()
            self.answer = answer

        def GetModality(self):
            return self.answer

    answer = base.GetModality(Answering(M.enumAIT2D))
    assert answer == M.enumAIT2D and type(answer) is M
    # One conversion and one text for every scan class.
    for wrong, text in [(3, "<class 'int'>"), ("enumCT", "<class 'str'>"), (z.enumTypeBaggage, "OBJECT_OF_INSPECTION")]:
        with pytest.raises(RuntimeError, match="^Unable to cast Python instance of type .*%s.* to C\\+\\+ type "
                           "'IODCommon::MODALITY'$" % text):
            base.GetModality(Answering(wrong))
    with pytest.raises(RuntimeError, match="^$"):
        base.GetModality(Answering(None))
