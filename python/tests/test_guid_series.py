"""DcsGUID: parse and print, generation, comparison; GeneralSeriesModule and its three
enumerations."""
import copy
import re

import pytest
from pydicom.uid import UID

import pyZorva as z

ZERO = "00000000.0000.0000.0000.000000000000"


def test_new_guid_and_round_trip():
    g = z.DcsGUID()
    assert g.AsString().Get() == ZERO and g == z.DcsGUID() and not (g != z.DcsGUID())
    assert g.AsDecimalString().Get() == "0000000000.00000.00000.000000.000000000000000000"
    g.Generate()
    text = g.AsString().Get()
    back = z.DcsGUID()
    assert back.Set(text) is True and back == g and back.AsString().Get() == text
    assert z.DcsGUID().Set(z.DcsString(text)) is True
    assert z.DcsGUID().Set(str=text)


# Text -> (Set's result, AsString afterwards or None for unchanged).
PARSES = [
    ("01234567-89AB-CDEF-0123-456789ABCDEF", True, "01234567.89AB.CDEF.0123.456789ABCDEF"),
    ("01234567-89ab-cdef-0123-456789abcdef", True, "01234567.89AB.CDEF.0123.456789ABCDEF"),
    ("0" * 35, False, None),
    ("0" * 37, False, None),
    ("é" + "0" * 35, False, None),
    ("", False, None),
]


@pytest.mark.parametrize("text,ok,expected", PARSES)
def test_guid_parse(text, ok, expected):
    for operand in (text, z.DcsString(text)):
        g = z.DcsGUID()
        assert g.Set(operand) is ok
        assert g.AsString().Get() == (expected or ZERO)


def test_guid_generation():
    texts = [z.DcsGUID.GenerateAsString().Get() for _ in range(20)]
    assert len(set(texts)) == 20
    for t in texts:
        assert re.fullmatch(r"[0-7][0-9A-F]{7}\.[0-9A-F]{4}\.[0-7][0-9A-F]{3}\.[0-9A-F]{4}\.[0-9A-F]{12}", t)
    decimal = z.DcsGUID.GenerateAsDecimalString().Get()
    assert re.fullmatch(r"\d{10}\.\d{5}\.\d{5}\.\d{6}\.\d{18}", decimal)
    assert int(decimal[:10]) <= 2147483647 and int(decimal[17:22]) <= 32767
    # Functions of the class without self: through an instance, TypeError.
    for name in ("GenerateAsString", "GenerateAsDecimalString"):
        with pytest.raises(TypeError):
            getattr(z.DcsGUID(), name)()
        with pytest.raises(TypeError):
            getattr(z.DcsGUID, name)(z.DcsGUID())
    g = z.DcsGUID()
    g.Generate()
    assert g.AsString().Get() != ZERO
    # Both AsString registrations stay; the first (hexadecimal) is the one called.
    assert "AsString(self: pyZorva.DcsGUID) -> pyZorva.DcsString" in z.DcsGUID.AsString.__doc__
    assert z.DcsGUID.AsString.__doc__.count("AsString(self") == 2
    assert g.AsString().Get() != g.AsDecimalString().Get()
    hexa, dec = g.AsString().Get().split("."), g.AsDecimalString().Get().split(".")
    assert int(hexa[0], 16) == int(dec[0]) and int(hexa[2], 16) == int(dec[2])


def test_created_uids_are_distinct_and_valid():
    uids = {z.DcsUniqueIdentifier.CreateGUID().Get() for _ in range(50)}
    assert len(uids) == 50
    for uid in uids:
        assert UID(uid).is_valid, uid


@pytest.mark.parametrize("operand", [5, None, "x", z.DcsString(ZERO)])
def test_guid_comparison_with_other_types(operand):
    g = z.DcsGUID()
    with pytest.raises(TypeError):
        g == operand
    with pytest.raises(TypeError):
        g != operand
    with pytest.raises(TypeError):
        {g}


ENUMERATIONS = [
    (z.MODALITY, [("enumUnknownModality", 0), ("enumCT", 1), ("enumTDR", 3), ("enumAIT", 4), ("enumAIT2D", 5),
                  ("enumAIT3D", 6), ("enumQR", 7), ("enumHDAIT", 8), ("enumWAIT", 9), ("enumETD", 10),
                  ("enumDPC", 11), ("enumXRD", 12)]),
    (z.ACQUISITION_STATUS, [("enumUnknownAcquisitionStatus", 0), ("enumSuccessful", 1), ("enumJam", 2),
                            ("enumOversize", 3), ("enumSlip", 4), ("enumIncomplete", 5), ("enumCut", 6),
                            ("enumMerged", 7), ("enumStitched", 8)]),
    (z.TEST_ARTICLE_TYPE, [("enumUnknownTestArticleType", 0), ("enumNIST_FAT", 1), ("enumNIST_SAT", 2),
                           ("enumOTK", 3), ("enumCTIQ", 4), ("enumCalibration", 5), ("enumGIQ", 6)]),
]


@pytest.mark.parametrize("enum,members", ENUMERATIONS, ids=lambda e: getattr(e, "__name__", None))
def test_series_enumerations(enum, members):
    assert [(name, int(v)) for name, v in enum.__members__.items()] == members
    for name, value in members:
        member = getattr(enum, name)
        assert getattr(z, name) is member and member == value and member.value == value
        again = enum(value)
        assert again == member and again is not member and again.name == name
    assert getattr(z.GeneralSeriesModule, enum.__name__) is enum
    assert getattr(z.GeneralSeriesModule(), enum.__name__) is enum
    for bad in (1.0, -1, 2 ** 32):
        with pytest.raises(TypeError):
            enum(bad)
    assert int(enum(2 ** 32 - 1)) == 2 ** 32 - 1


def test_modality_gap_and_cross_equality():
    assert 2 not in [int(v) for v in z.MODALITY.__members__.values()]
    assert int(z.MODALITY(2)) == 2
    assert z.MODALITY.enumCT == z.ACQUISITION_STATUS.enumSuccessful


def test_class_attribute_follows_the_module():
    # The module's names from MODALITY on, to be put back in their order.
    names = list(vars(z))
    tail = [(name, getattr(z, name)) for name in names[names.index("MODALITY"):]]
    try:
        z.MODALITY = int
        assert z.GeneralSeriesModule.MODALITY is int
        del z.MODALITY
        with pytest.raises(AttributeError):
            z.GeneralSeriesModule.MODALITY
    finally:
        for name, value in tail:
            if hasattr(z, name):
                delattr(z, name)
        for name, value in tail:
            setattr(z, name, value)
    assert z.GeneralSeriesModule.MODALITY is z.MODALITY
    with pytest.raises(AttributeError):
        z.GeneralSeriesModule().MODALITY = 1


def test_general_series_module_copies_and_equality():
    a = z.GeneralSeriesModule()
    copies = [z.GeneralSeriesModule(a), z.GeneralSeriesModule(generalseriesmodule=a), copy.copy(a),
              copy.deepcopy(a), a.__deepcopy__({})]
    for c in copies:
        assert type(c) is z.GeneralSeriesModule and c is not a and c == a and not (c != a)
    assert (a == "x") is False and (a != None) is True  # noqa: E711
    with pytest.raises(TypeError):
        hash(a)
    with pytest.raises(TypeError):
        a.__deepcopy__([])
    with pytest.raises(TypeError):
        z.GeneralSeriesModule(None)

    class Sub(z.GeneralSeriesModule):
        pass

    assert type(copy.copy(Sub())) is z.GeneralSeriesModule
