"""Sections: the three classes and FILTER_MATERIAL, the methods bound on ZORVA::Section
that Section inherits, copies, the FreeMemory override, and the volume a section lends
(a view that keeps the section alive and goes stale when the section frees its voxels)."""
import copy
import gc

import numpy as np
import pytest

import pyZorva as z

ZSection = getattr(z, "ZORVA::Section")


def test_classes_and_bases():
    s = z.Section()
    assert isinstance(s, ZSection) and isinstance(s, z.SectionCommon)
    plain = ZSection()
    assert not isinstance(plain, z.Section) and not isinstance(plain, z.SectionCommon)
    with pytest.raises(TypeError, match=r"^pyZorva\.SectionCommon: No constructor defined!$"):
        z.SectionCommon()
    # Every method lives on ZORVA::Section; Section adds its constructors only.
    assert set(vars(z.Section)) & {"GetKVP", "FreeMemory", "__eq__", "__copy__"} == set()
    assert plain.GetKVP() == 0.0
    with pytest.raises(AttributeError):
        plain.anything = 1


@pytest.mark.parametrize("section_id,ok", [(0, True), (4294967295, True), (-1, False), (4294967296, False),
                                           (1.0, False)])
def test_section_id_argument(section_id, ok):
    if ok:
        z.Section(section_id)
    else:
        with pytest.raises(TypeError):
            z.Section(section_id)


def test_filter_material():
    blank = getattr(z, " enumUnknownFilterMaterial")
    assert blank.value == 0 and blank.name == " enumUnknownFilterMaterial"
    assert not hasattr(z, "enumUnknownFilterMaterial")
    assert not hasattr(z.FILTER_MATERIAL, "enumUnknownFilterMaterial")
    assert z.FILTER_MATERIAL(9).value == 9
    assert z.enumCopper == 3 and int(z.enumCopper) == 3
    assert z.Section.FILTER_MATERIAL is z.FILTER_MATERIAL and z.Section().FILTER_MATERIAL is z.FILTER_MATERIAL
    with pytest.raises(AttributeError):
        z.Section.FILTER_MATERIAL = None
    s = z.Section()
    assert s.GetFilterMaterial() == blank
    with pytest.raises(TypeError):
        s.SetFilterMaterial(3)
    s.SetFilterMaterial(z.enumCopper)
    assert s.GetFilterMaterial() == z.enumCopper


def test_filter_materials_list():
    s = z.Section()
    assert s.GetFilterMaterials() == []
    s.SetFilterMaterials([z.enumCopper, z.enumLead])
    got = s.GetFilterMaterials()
    assert got == [z.enumCopper, z.enumLead] and type(got[0]) is z.FILTER_MATERIAL
    assert s.GetFilterMaterial() == z.enumCopper
    got.append(z.enumMixed)
    assert len(s.GetFilterMaterials()) == 2
    for bad in ([3], [z.enumCopper, None], None):
        with pytest.raises(TypeError):
            s.SetFilterMaterials(bad)
    assert s.GetFilterMaterials() == [z.enumCopper, z.enumLead]
    s.SetFilterMaterials([])
    assert s.GetFilterMaterials() == [] and s.GetFilterMaterial() == 0


@pytest.mark.parametrize("stem,arg", [("ImagePixelPresentation", "nPresentation"),
                                      ("ImageVolumeBasedCalculationTechnique", "nTechnique"),
                                      ("ImageVolumetricProperties", "nProperties"),
                                      ("FilterType", "nFilterType")])
def test_values_without_a_python_class(stem, arg):
    # Registered on both classes; the setter matches no argument, the getter's result
    # does not convert.
    for s in (z.Section(), ZSection()):
        for value in (0, 1, z.enumCopper, None):
            with pytest.raises(TypeError, match="incompatible function arguments"):
                getattr(s, "Set" + stem)(value)
        with pytest.raises(TypeError, match="Unable to convert function return value"):
            getattr(s, "Get" + stem)()
    assert "Set%s(self: pyZorva.ZORVA::Section, %s:" % (stem, arg) in getattr(ZSection, "Set" + stem).__doc__


def test_values():
    s = z.Section()
    assert (s.GetRescaleSlope(), s.GetRescaleIntercept(), s.GetRescaleType().Get()) == (1.0, 0.0, "unknown")
    assert (s.GetFocalSpotSize(), s.HasOneFocalSpotSize(), s.HasTwoFocalSpotSizes()) == (0.0, True, False)
    s.SetFocalSpotSizesInMM(0.4, 1.2)
    assert s.HasTwoFocalSpotSizes()
    assert s.GetFocalSpotSmallSize() == pytest.approx(0.4) and s.GetFocalSpotLargeSize() == pytest.approx(1.2)
    assert s.GetFocalSpotSize() == pytest.approx(0.4)
    small, large = s.GetFocalSpotSize(0.0, 0.0)
    assert (small, large) == (pytest.approx(0.4), pytest.approx(1.2))
    s.SetRescaleType(z.DcsLongString("HU"))
    assert s.GetRescaleType() is not s.GetRescaleType()  # a copy on each call
    assert s.GetRescaleType().Get() == "HU"
    s.SetPlaneOrientation(z.Vector3Dfloat(2, 0, 0), z.Vector3Dfloat(0, 3, 0))
    row = s.GetRowOrientation()
    assert (row.x, row.y, row.z) == (1, 0, 0)
    row.x = 5
    assert s.GetRowOrientation().x == 1
    col = s.GetColumnOrientation()
    assert (col.x, col.y, col.z) == (0, 1, 0)
    s.SetPositionInMM(1.0, 2.0, 3.0)
    s.SetPositionInMM(fX=1.0, fY=2.0, fZ=3.0)
    s.SetPositionInMM(z.Point3Dfloat(1, 2, 3))
    s.SetKVP(120)
    assert s.GetKVP() == 120.0
    with pytest.raises(TypeError):
        s.SetPlaneOrientation(None, z.Vector3Dfloat(0, 1, 0))


def test_copies_and_equality():
    class Mine(z.Section):
        pass

    s = Mine()
    s.SetKVP(80)
    for c in (copy.copy(s), copy.deepcopy(s)):
        assert type(c) is ZSection
        assert c == s and not (c != s)
        assert c.GetKVP() == 80.0
    c = copy.copy(s)
    c.SetKVP(90)
    assert c != s and s.GetKVP() == 80.0
    assert (s == 5) is False and (s != 5) is True
    with pytest.raises(TypeError):
        hash(s)
    with pytest.raises(TypeError):
        s.__deepcopy__([])


def test_free_memory_override():
    runs = []

    class Counting(z.Section):
        def FreeMemory(self):
            runs.append("override")
            super().FreeMemory()

    s = Counting()
    s.GetPixelData().Allocate(z.enumUnsigned16Bit, 2, 2, 2)
    ZSection.FreeMemory(s)  # the bound method reaches the override through the trampoline
    assert runs == ["override"]
    assert s.GetDepth() == 0  # the base's body ran once, without recursing
    s.FreeMemory()
    assert runs == ["override", "override"]


def test_pixel_data_view():
    s = z.Section()
    v = s.GetPixelData()
    assert v.GetWidth() == 0 and s.GetPixelData() is v
    assert v.Allocate(z.enumUnsigned8Bit, 4, 3, 2)
    assert s.GetPixelDataType() == z.enumUnsigned8Bit
    assert (s.GetWidth(), s.GetHeight(), s.GetDepth()) == (4, 3, 2)


@pytest.mark.lifetime
def test_volume_keeps_the_section_and_goes_stale_with_its_voxels():
    s = z.Section()
    v = s.GetPixelData()
    z.Volume.set_data(v, np.arange(24, dtype=np.uint16).reshape(2, 3, 4))
    del s
    gc.collect()
    np.testing.assert_array_equal(np.asarray(v), np.arange(24).reshape(2, 3, 4))
    owner = z.Section()
    view = owner.GetPixelData()
    view.Allocate(z.enumUnsigned16Bit, 4, 3, 2)
    exported = np.asarray(view)
    with pytest.raises(BufferError):
        owner.FreeMemory()
    del exported
    owner.FreeMemory()
    with pytest.raises(RuntimeError):
        view.GetWidth()
    assert owner.GetPixelData() is not view and owner.GetPixelData().GetDepth() == 0
