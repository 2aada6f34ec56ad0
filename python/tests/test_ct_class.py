"""The CT classes: ZORVA::CT with every method, CT with its constructors and the toolkit
bases, the iterator, argument conversions, copies, the overrides a subclass gives the
toolkit (PyCT), and the lifetimes of the sections and volumes a scan lends."""
import copy
import gc
import weakref

import numpy as np
import pytest

import pyZorva as z

ZCT = getattr(z, "ZORVA::CT")
ZSection = getattr(z, "ZORVA::Section")
BASES = [z.IODCommon, z.ScanCommon, z.AcquisitionContextUser, z.XRayEquipmentUser, z.ImageCommonUser,
         z.FrameOfReferenceUser]


def small_ct(cls=None, depth=3):
    """A scan with one 8 x 6 section of uint16 voxels 0, 1, 2, ... and the values a write needs."""
    ct = (cls or z.CT)(z.enumTypeBaggage, z.enumHighEnergy)
    ct.SetImageAcquisitionDuration(1.0)
    vol = z.Volume()
    z.Volume.set_data(vol, np.arange(depth * 6 * 8, dtype=np.uint16).reshape(depth, 6, 8))
    assert ct.AddSection(vol) is not None
    return ct


def written(tmp_path, name="scan.dcs"):
    fn = z.Filename(str(tmp_path / name))
    log = z.ErrorLog()
    assert small_ct().Write(fn, log, z.enumLittleEndianExplicit), log.GetErrorLog().Get()
    return fn


def test_bases_and_constructors():
    ct = z.CT()
    assert z.CT.__mro__[1:8] == (ZCT, *BASES)
    for base in BASES + [ZCT]:
        assert isinstance(ct, base)
    copied = copy.copy(ct)
    assert type(copied) is ZCT and not any(isinstance(copied, b) for b in BASES)
    for cls in BASES + [ZCT]:
        with pytest.raises(TypeError, match=r"^pyZorva\.%s: No constructor defined!$" % cls.__name__.replace(
                "::", "::")):
            cls()
    typed = z.CT(z.enumTypeBaggage, z.enumHighEnergy)
    assert typed.GetImageFlavor() == z.enumVolume
    assert typed.GetPhotometricInterpretation() == z.enumMonochrome2
    with pytest.raises(TypeError):
        z.CT(z.enumTypeBaggage)
    assert z.CT.SCAN_TYPE is z.SCAN_TYPE and z.CT.TRANSFER_SYNTAX is z.TRANSFER_SYNTAX
    assert z.Iterator.ITERATION_DIRECTION is z.ITERATION_DIRECTION
    assert ct.GetModality() == z.IODCommon.MODALITY.enumCT
    assert small_ct().GetSopClassUID().Get() == z.GetCT().Get()


def test_init_not_called():
    class Skipping(z.CT):
        def __init__(self):
            pass

    with pytest.raises(TypeError, match=r"pyZorva\.CT\.__init__\(\) must be called"):
        Skipping()


# Calls that no overload takes: (method, arguments).
REFUSED = [
    ("SetPhotometricInterpretation", (2,)),
    ("SetScanType", (1,)),
    ("SetOOIID", ("text",)),
    ("GetSectionByIndex", (-1,)),
    ("GetSectionByIndex", (2.0,)),
    ("SetNumberOfSections", (-1,)),
    ("AddSection", ([1, 2],)),
    ("AddSection", (np.zeros((1, 1, 1), np.uint16),)),
    ("AddSection", (None,)),
    ("AddSection", (-1, 4, 4, z.enumUnsigned16Bit)),
    ("Read", (None, z.ErrorLog())),
    ("Write", (z.Filename("x.dcs"), z.ErrorLog(), 0)),
    ("SetImageType", (z.enumHighEnergy, None)),
]


@pytest.mark.parametrize("name,args", REFUSED, ids=[f"{n}{a!r}"[:50] for n, a in REFUSED])
def test_refused_arguments(name, args):
    with pytest.raises(TypeError, match="incompatible function arguments"):
        getattr(z.CT(), name)(*args)


def test_accepted_conversions():
    ct = z.CT()
    assert ct.SetImageAcquisitionDuration(5) and ct.GetImageAcquisitionDuration() == 5.0
    assert ct.SetPhotometricInterpretation(z.enumMonochrome2) in (True, False)
    assert ct.SetScanType(z.enumOperational)
    uid = z.DcsUniqueIdentifier("1.2.3.4")
    assert ct.SetFrameOfReferenceUID(uid) and ct.GetFrameOfReferenceUID().Get() == "1.2.3.4"
    with pytest.raises(TypeError):
        ct.SetFrameOfReferenceUID(strUID=uid)
    assert ct.SetOOIID(z.DcsLongString("BAG1"))
    got = ct.GetOOIID()
    assert got.Get() == "BAG1" and got is not ct.GetOOIID()
    ct.SetInstanceNumber(-7)
    assert ct.GetInstanceNumber() == -7
    assert ct.AddSection(0, 16, 16, z.enumUnsigned16Bit) is None and ct.GetNumberOfSections() == 0


@pytest.mark.parametrize("fresh", [True, False])
def test_get_image_type(fresh):
    ct = z.CT()
    assert ct.SetImageType(z.enumLowEnergy, z.enumProjection)
    ooi = z.OOI_IMAGE_CHARACTERISTICS(0) if fresh else z.enumHighEnergy
    flavor = z.IMAGE_FLAVOR(0)
    if fresh:
        pair = ct.GetImageType(ooi, flavor)
        assert pair[0] is ooi and pair[1] is flavor
        assert (ooi, flavor) == (z.enumLowEnergy, z.enumProjection)
    else:
        with pytest.raises(ValueError):
            ct.GetImageType(ooi, flavor)
        assert z.enumHighEnergy.value == z.OOI_IMAGE_CHARACTERISTICS.enumHighEnergy.value != z.enumLowEnergy.value
        assert flavor.value == 0  # nothing written


def test_sections_identity_and_counts():
    ct = z.CT()
    first = ct.AddSection()
    assert type(first) is ZSection
    assert ct.GetSectionByIndex(0) is first
    assert ct.GetSectionByIndex(1) is None
    second = ct.AddSection(4, 3, 2, z.enumSigned16Bit)
    assert (second.GetWidth(), second.GetHeight(), second.GetDepth()) == (4, 3, 2)
    del first, second
    gc.collect()
    assert ct.GetNumberOfSections() == 2 and ct.GetSectionByIndex(1).GetDepth() == 2
    ct.SetNumberOfSections(3)
    assert ct.GetNumberOfSections() == 3 and ct.GetSectionByIndex(0).GetDepth() == 0


def test_iteration():
    ct = z.CT()
    assert ct.Begin().GetIndex() == 4294967295 and ct.Begin() == ct.End()
    empty = z.Iterator()
    assert empty.GetIndex() == 4294967295 and empty.deref() is None and next(empty) is empty
    assert z.Iterator() == z.Iterator()
    sections = [ct.AddSection(), ct.AddSection()]
    it = ct.Begin()
    seen = []
    while it != ct.End():
        seen.append(it.deref())
        assert next(it) is it
    assert seen == sections and it.GetIndex() == 4294967295 and it.deref() is None
    assert z.Iterator(ct).GetIndex() == 0 and z.Iterator(ct, z.ITERATION_END).GetIndex() == 4294967295
    assert z.Iterator(copy.copy(ct)).GetIndex() == 0  # a ZORVA::CT walks too
    assert z.Iterator(ct, z.ITERATION_DIRECTION_BACKWARD).GetIndex() == 0
    other = z.CT()
    other.AddSection()
    assert other.Begin() == ct.Begin() and z.Iterator() == other.End()  # positions alone compare
    at_one = ct.Begin()
    next(at_one)
    for c in (copy.copy(at_one), copy.deepcopy(at_one)):
        assert c == at_one and c is not at_one and c.deref() is sections[1]
    with pytest.raises(TypeError):
        hash(it)


def test_copies_and_equality():
    ct = small_ct()
    for c in (copy.copy(ct), copy.deepcopy(ct)):
        assert type(c) is ZCT and c == ct and not (c != ct)
        assert c.GetNumberOfSections() == 1 and c.GetModality() == z.IODCommon.MODALITY.enumCT
        assert c.GetSectionByIndex(0) is not ct.GetSectionByIndex(0)
    c = copy.copy(ct)
    c.SetInstanceNumber(5)
    assert c != ct
    assert (ct == 5) is False and (ct != 5) is True
    with pytest.raises(TypeError):
        hash(ct)


# ---- Overrides ----------------------------------------------------------------------------


class Recording(z.CT):
    """Every overridable operation, recorded and passed to the toolkit's body."""

    def __init__(self, *args):
        super().__init__(*args)
        self.calls = []

    def FreeMemory(self):
        self.calls.append(("FreeMemory",))
        super().FreeMemory()

    def Read(self, filename, errorlog, pMemMgr=None):
        self.calls.append(("Read", filename, errorlog, pMemMgr))
        return super().Read(filename, errorlog, pMemMgr)

    def Write(self, filename, errorlog, nTransferSyntax=z.enumLosslessJPEG):
        self.calls.append(("Write", filename, errorlog, nTransferSyntax))
        return super().Write(filename, errorlog, nTransferSyntax)

    def SendOverNetwork(self, *args):
        self.calls.append(("SendOverNetwork",) + args)
        return super().SendOverNetwork(*args)

    def GetModality(self):
        self.calls.append(("GetModality",))
        return z.IODCommon.MODALITY.enumCTBranch7

    def GetSopClassUID(self):
        self.calls.append(("GetSopClassUID",))
        return z.DcsUniqueIdentifier("1.2.3")


def test_overrides_reached_through_the_bound_methods(tmp_path):
    """The bound method of ZORVA::CT, called with a subclass instance, runs the override
    with the caller's own objects; the override's call of its base runs the toolkit's body."""
    fn = written(tmp_path)
    ct = Recording()
    log = z.ErrorLog()
    assert ZCT.Read(ct, fn, log)
    assert ct.calls == [("Read", fn, log, None)] and ct.GetNumberOfSections() == 1
    out = z.Filename(str(tmp_path / "again.dcs"))
    ct.calls.clear()
    assert ZCT.Write(ct, out, log)
    assert ct.calls == [("Write", out, log, z.enumLosslessJPEG)]
    assert ZCT.GetModality(ct) == z.IODCommon.MODALITY.enumCTBranch7
    assert ZCT.GetSopClassUID(ct).Get() == "1.2.3"
    ct.calls.clear()
    ZCT.FreeMemory(ct)
    assert ct.calls == [("FreeMemory",)] and ct.GetNumberOfSections() == 0


def test_free_memory_override_from_a_toolkit_path():
    ct = Recording()
    ct.AddSection()
    assert ct.Initialize(z.enumTypeBaggage, z.enumHighEnergy)
    assert ct.calls and set(ct.calls) == {("FreeMemory",)}
    assert ct.GetNumberOfSections() == 0


def test_send_override_receives_the_callers_objects():
    ct = Recording()
    args = (z.DcsString("127.0.0.1"), z.DcsApplicationEntity("SRC"), z.DcsApplicationEntity("DST"), z.ErrorLog())
    # Port 1 on the loopback: nothing listens, the toolkit's body fails and says why.
    assert ZCT.SendOverNetwork(ct, 1, *args) is False
    (name, port, ip, src, dst, log, user, passcode), = ct.calls
    assert (name, port, ip, src, dst, log) == ("SendOverNetwork", 1) + args
    assert user.Get() == "" and passcode.Get() == ""
    assert log.NumErrors() > 0


@pytest.mark.parametrize("result,expected", [(True, True), (1, True), (0.0, False), (None, False), (False, False)])
def test_write_override_results(tmp_path, result, expected):
    class Answering(z.CT):
        def Write(self, *args):
            return result

    assert ZCT.Write(Answering(), z.Filename(str(tmp_path / "x.dcs")), z.ErrorLog()) is expected


@pytest.mark.parametrize("result,match", [(None, r"^$"), ("1.2", r"<class 'str'>"), (7, r"<class 'int'>")])
def test_conversion_errors(result, match):
    class Wrong(z.CT):
        def GetSopClassUID(self):
            return result

        def GetModality(self):
            return result

        def Read(self, *args):
            return "yes"

    ct = Wrong()
    with pytest.raises(RuntimeError, match=match):
        ZCT.GetSopClassUID(ct)
    with pytest.raises(RuntimeError):
        ZCT.GetModality(ct)
    with pytest.raises(RuntimeError, match=r"<class 'str'>"):
        ZCT.Read(ct, z.Filename("x.dcs"), z.ErrorLog())


def test_override_exception_reaches_the_caller():
    class Raising(z.CT):
        def Write(self, *args):
            raise ValueError("no writing")

    with pytest.raises(ValueError, match="no writing"):
        ZCT.Write(Raising(), z.Filename("x.dcs"), z.ErrorLog())


def test_subclass_without_overrides_behaves_as_ct(tmp_path):
    class Plain(z.CT):
        pass

    fn = written(tmp_path)
    ct = Plain()
    assert ct.Read(fn, z.ErrorLog()) and ct.GetNumberOfSections() == 1
    assert ct.GetModality() == z.IODCommon.MODALITY.enumCT


# ---- Lifetimes ----------------------------------------------------------------------------


@pytest.mark.lifetime
def test_section_and_its_view_outlive_the_scan_object():
    ct = small_ct()
    section = ct.GetSectionByIndex(0)
    pixels = np.asarray(section.GetPixelData())
    del ct
    gc.collect()
    np.testing.assert_array_equal(pixels, np.arange(3 * 6 * 8).reshape(3, 6, 8))
    assert section.GetDepth() == 3


@pytest.mark.lifetime
@pytest.mark.parametrize("rebuild", ["FreeMemory", "SetNumberOfSections", "Initialize", "Read"])
def test_rebuilding_makes_old_views_stale(tmp_path, rebuild):
    fn = written(tmp_path)
    ct = small_ct()
    section = ct.GetSectionByIndex(0)
    volume = section.GetPixelData()
    it = ct.Begin()
    slices = volume.Begin()
    calls = {"FreeMemory": lambda: ct.FreeMemory(),
             "SetNumberOfSections": lambda: ct.SetNumberOfSections(1),
             "Initialize": lambda: ct.Initialize(z.enumTypeBaggage, z.enumHighEnergy),
             "Read": lambda: ct.Read(fn, z.ErrorLog())}
    exported = np.asarray(volume)
    with pytest.raises(BufferError):
        calls[rebuild]()
    assert section.GetDepth() == 3  # refused before anything changed
    del exported
    calls[rebuild]()
    for stale in (section.GetDepth, volume.GetDepth, it.GetIndex, slices.GetCurrentSlice):
        with pytest.raises(RuntimeError):
            stale()
    fresh = ct.GetSectionByIndex(0)
    assert fresh is None or fresh is not section


# The sources AddSection takes: a Volume and every Array3DLarge class (suffix, dtype).
SOURCES = [("Volume", np.uint16), ("float", np.float32), ("S_UINT16", np.uint16), ("S_INT16", np.int16),
           ("S_UINT8", np.uint8), ("S_INT8", np.int8)]


def filled_source(kind, dtype):
    """A 2 x 3 x 4 source owning its slices, and its voxels."""
    data = (np.arange(2 * 3 * 4) - 5).astype(dtype).reshape(2, 3, 4)
    if kind == "Volume":
        src = z.Volume()
        z.Volume.set_data(src, data)
    else:
        src = getattr(z, "Array3DLarge" + kind)(4, 3, 2, z.OWNS_SLICES)
        np.asarray(src)[:] = data
    return src, data


def owns_slices(src):
    return src.OwnsSlices() if hasattr(src, "OwnsSlices") else src.GetMemoryPolicy() == z.OWNS_SLICES


@pytest.mark.lifetime
@pytest.mark.parametrize("drop_scan_first", [True, False])
@pytest.mark.parametrize("kind,dtype", SOURCES)
def test_add_section_moves_the_slices(kind, dtype, drop_scan_first):
    ct = z.CT()
    vol, data = filled_source(kind, dtype)
    exported = np.asarray(vol)
    with pytest.raises(BufferError):
        ct.AddSection(vol)
    assert vol.GetDepth() == 2 and ct.GetNumberOfSections() == 0
    del exported
    section = ct.AddSection(vol, z.OWNS_SLICES)
    assert vol.GetDepth() == 0 and owns_slices(vol)  # left empty
    pixels = np.asarray(section.GetPixelData())
    assert pixels.dtype == dtype
    np.testing.assert_array_equal(pixels, data)
    if drop_scan_first:
        del ct, section
        gc.collect()
        del vol
    else:
        del vol
        gc.collect()
        del ct, section
    gc.collect()
    np.testing.assert_array_equal(pixels, data)


@pytest.mark.lifetime
@pytest.mark.parametrize("drop_scan_first", [True, False])
@pytest.mark.parametrize("kind,dtype", SOURCES)
def test_add_section_lends_the_source(kind, dtype, drop_scan_first):
    ct = z.CT()
    vol, data = filled_source(kind, dtype)
    gone = weakref.ref(vol)
    section = ct.AddSection(vol, z.DOES_NOT_OWN_SLICES)
    assert vol.GetDepth() == 2
    with pytest.raises(BufferError):
        z.CT().AddSection(vol, z.OWNS_SLICES)  # lent: its slices cannot move
    if kind == "Volume":
        with pytest.raises(BufferError):
            vol.FreeMemory()  # the section refers to its slices
    np.asarray(vol)[1, 2, 3] = 99
    assert np.asarray(section.GetPixelData())[1, 2, 3] == 99
    if drop_scan_first:
        del ct, section
        gc.collect()
        assert z.CT().AddSection(vol, z.OWNS_SLICES) is not None  # no longer lent
        assert vol.GetDepth() == 0
    else:
        del vol
        gc.collect()
        assert gone() is not None  # the scan keeps the source alive
        pixels = np.asarray(section.GetPixelData())
        assert pixels[1, 2, 3] == 99 and pixels[0, 0, 0] == data[0, 0, 0]
        del pixels
        ct.FreeMemory()
        del ct, section
        gc.collect()
        assert gone() is None


@pytest.mark.lifetime
def test_lent_source_released_when_the_scan_drops_the_section():
    ct = z.CT()
    vol = z.Volume()
    z.Volume.set_data(vol, np.ones((1, 2, 2), np.uint16))
    ct.AddSection(vol, z.DOES_NOT_OWN_SLICES)
    ct.SetNumberOfSections(0)
    vol.FreeMemory()
    assert ct.GetNumberOfSections() == 0


@pytest.mark.lifetime
def test_override_raising_inside_a_toolkit_call():
    class Raising(z.CT):
        def FreeMemory(self):
            raise KeyError("refused")

    ct = small_ct(Raising)
    section = ct.GetSectionByIndex(0)
    with pytest.raises(KeyError, match="refused"):
        ct.Initialize(z.enumTypeBaggage, z.enumHighEnergy)  # the toolkit calls FreeMemory
    with pytest.raises(RuntimeError):
        section.GetDepth()  # the scan went through a rebuild all the same
    # Still usable: the toolkit's own FreeMemory and sections.
    ZCT.GetNumberOfSections(ct)
    assert ct.AddSection(2, 2, 1, z.enumUnsigned8Bit) is not None
    del ct
    gc.collect()
