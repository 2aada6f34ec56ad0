"""The CT group's enumerations: names and values in registration order, the aliases of
the memory policy, the members exported into the module, unsigned 32-bit values,
pickling, and plain integers refused where an enumeration is taken."""
import copy
import pickle

import pytest

import pyZorva as z

# name: the members in registration order (name, value).
ENUMS = {
    "OBJECT_OF_INSPECTION_TYPE": [
        ("enumUnknownObjectOfInspectionType", 0), ("enumTypeBioSample", 1), ("enumTypeCargo", 2),
        ("enumTypeBaggage", 3), ("enumTypeAnimal", 4), ("enumTypeOther", 5), ("enumTypePerson", 6)],
    "OOI_IMAGE_CHARACTERISTICS": [
        ("enumUnknownOOIImageCharacteristics", 0), ("enumHighEnergy", 1), ("enumLowEnergy", 2),
        ("enumZ_Effective", 3), ("enumBasisMaterial_1", 4), ("enumBasisMaterial_2", 5), ("enumCompton", 6),
        ("enumPhotoelectric", 7), ("enumDensity", 8), ("enumIntensity", 9), ("enumMu", 10),
        ("enumMultiEnergy", 11)],
    "IMAGE_FLAVOR": [("enumUnknownImageFlavor", 0), ("enumProjection", 1), ("enumVolume", 2)],
    "PHOTOMETRIC_INTERPRETATION": [
        ("enumUnknownPhotometricInterpretation", 0), ("enumMonochrome1", 1), ("enumMonochrome2", 2),
        ("enumPaletteColor", 3), ("enumRGB", 4), ("enumYBR_Full", 5), ("enumYBR_Full_422", 6),
        ("enumYBR_Partial_422", 7), ("enumYBR_Partial_420", 8), ("enumYBR_ICT", 9), ("enumYBR_RCT", 10)],
    "TRANSFER_SYNTAX": [
        ("enumLittleEndianExplicit", 0), ("enumLittleEndianExplicitExtended", 1),
        ("enumLittleEndianImplicit", 2), ("enumLosslessJPEG", 3), ("enumLosslessRLE", 4)],
    "VOLUME_MEMORY_POLICY": [
        ("DOES_NOT_OWN_SLICES", 0), ("OWNS_SLICES", 1), ("DOES_NOT_OWN_DATA", 0), ("OWNS_DATA", 1),
        ("MEMORY_POLICY_UNKNOWN", 4294967295)],
    "ADD_SLICE_FAILURE_POLICY": [("EARLY_OUT", 0), ("SKIP_AND_CONTINUE", 1), ("ADD_DEBUG_SLICE", 2)],
    "ITERATION_DIRECTION": [
        ("ITERATION_DIRECTION_FORWARD", 0), ("ITERATION_DIRECTION_BACKWARD", 1), ("ITERATION_END", 2)],
    "SCAN_TYPE": [("enumUnknownScanType", 0), ("enumOperational", 1), ("enumNonOperational", 2)],
}


@pytest.mark.parametrize("enum_name", list(ENUMS))
def test_members_values_and_exports(enum_name):
    enum = getattr(z, enum_name)
    members = ENUMS[enum_name]
    assert list(enum.__members__) == [name for name, _ in members]
    first_name = {}
    for name, value in members:
        first_name.setdefault(value, name)
        member = getattr(enum, name)
        assert getattr(z, name) is member
        assert member.value == value and int(member) == value and member == value
        assert member.name == first_name[value]
        assert repr(member) == "<%s.%s: %d>" % (enum_name, first_name[value], value)
        assert str(member) == "%s.%s" % (enum_name, first_name[value])
        assert enum(value) == member
        assert member != None  # noqa: E711
        restored = pickle.loads(pickle.dumps(member))
        assert type(restored) is enum and restored == member and restored.value == value
        assert copy.deepcopy(member) == member
    assert enum.__doc__.startswith("Members:") or "Members:" in enum.__doc__


@pytest.mark.parametrize("enum_name", list(ENUMS))
@pytest.mark.parametrize("bad", [-1, 4294967296, 2.0])
def test_out_of_range_refused(enum_name, bad):
    enum = getattr(z, enum_name)
    with pytest.raises(TypeError):
        enum(bad)
    with pytest.raises(TypeError):
        enum.__new__(enum).__setstate__(bad)


def test_memory_policy_aliases_and_unknown():
    P = z.VOLUME_MEMORY_POLICY
    assert z.OWNS_SLICES == z.OWNS_DATA and z.DOES_NOT_OWN_SLICES == z.DOES_NOT_OWN_DATA
    assert P.OWNS_DATA is not P.OWNS_SLICES
    assert P.OWNS_DATA.name == "OWNS_SLICES" and str(P.OWNS_DATA) == "VOLUME_MEMORY_POLICY.OWNS_SLICES"
    assert P.MEMORY_POLICY_UNKNOWN != -1
    assert z.TRANSFER_SYNTAX(7).name == "???" and z.TRANSFER_SYNTAX(7).value == 7
    # Across enumerations, equality is by value; there is no ordering.
    assert z.SCAN_TYPE.enumOperational == z.IMAGE_FLAVOR.enumProjection
    assert z.TRANSFER_SYNTAX.enumLittleEndianExplicit == z.SCAN_TYPE.enumUnknownScanType
    assert hash(z.SCAN_TYPE.enumOperational) == hash(1)
    with pytest.raises(TypeError):
        z.SCAN_TYPE.enumOperational < z.SCAN_TYPE.enumNonOperational


def test_volume_takes_members_only():
    assert z.Volume.VOLUME_MEMORY_POLICY is z.VOLUME_MEMORY_POLICY
    assert z.Volume.IMAGE_DATA_TYPE is z.IMAGE_DATA_TYPE and z.Volume().IMAGE_DATA_TYPE is z.IMAGE_DATA_TYPE
    vol = z.Volume(z.enumUnsigned16Bit, z.DOES_NOT_OWN_SLICES)
    assert vol.GetMemoryPolicy() == z.DOES_NOT_OWN_SLICES
    assert type(vol.GetMemoryPolicy()) is z.VOLUME_MEMORY_POLICY
    assert z.Volume().GetMemoryPolicy() == z.OWNS_SLICES
    with pytest.raises(TypeError):
        z.Volume(z.enumUnsigned16Bit, 1)
    with pytest.raises(TypeError):
        z.Volume(z.enumUnsigned16Bit, z.SCAN_TYPE.enumOperational)
