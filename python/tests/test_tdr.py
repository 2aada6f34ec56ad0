"""TDR from Python: the eleven enumerations, the classes with their constructors, copies
and shortcuts, the tuple getters (which never write into the caller's objects), the
argument conversions, the trampoline, and a baggage threat report written to a file and
to a MemoryBuffer that pydicom and dcmdump read and the toolkit reads back."""
import copy
import gc
import pickle
import subprocess

import numpy as np
import pydicom
import pytest

import pyZorva as z

TDR_SOP_CLASS = "1.2.840.10008.5.1.4.1.1.501.3"
ZORVA_TDR = getattr(z, "ZORVA::TDR")
DATA = getattr(z, "TDR::AdditionalInspectionData")

# ---- Enumerations ---------------------------------------------------------------------

ENUMERATIONS = [
    ("TDR_TYPE", [("enumUnknownTDRType", 0), ("enumMachine", 1), ("enumOperator", 2), ("enumGroundTruth", 3),
                  ("enumAggregate", 4), ("enumModAggregate", 5), ("enumUndefined", 6)]),
    ("ABORT_REASON", [("enumUnknownTDRType", 0), ("enumOversizeBag", 1), ("enumClippedBag", 2),
                      ("enumIncompleteScan", 3), ("enumFailedRecon", 4), ("enumTimeout", 5), ("enumNotReviewed", 6),
                      ("enumUnknownDataType", 7), ("enumUserInterrupt", 8), ("enumOutOfBounds", 9)]),
    ("OBJECT_OF_INSPECTION_GENDER", [("enumUnknownObjectOfInspectionGender", 0), ("enumGenderMale", 1),
                                     ("enumGenderFemale", 2), ("enumGenderOther", 3), ("enumGenderUnknown", 4)]),
    ("OBJECT_OF_INSPECTION_ID_TYPE", [("enumUnknownObjectOfInspectionIdType", 0), ("enumText", 1), ("enumRFID", 2),
                                      ("enumBarcode", 3), ("enumMRP", 4)]),
    ("ADDITIONAL_INSPECTION_SELECTION_CRITERIA", [("enumRandom", 1), ("enumBehavioral", 2), ("enumAll", 3),
                                                  ("enumOwnerRisk", 4), ("enumFlightRisk", 5),
                                                  ("enumThreatLevel", 6)]),
    ("ALARM_DECISION", [("enumUnknownAlarmDecision", 0), ("enumAlarm", 1), ("enumClear", 2)]),
    ("ABORT_FLAG", [("enumUnknownAbortFlag", 0), ("enumAbort", 1), ("enumSuccess", 2)]),
    ("ThreatType", [("enumThreatTypeUnknown", 0), ("enumThreatTypePerson", 1), ("enumThreatTypeBaggage", 2)]),
    ("THREAT_CATEGORY", [("enumUnknownThreatCategory", 0), ("enumExplosive", 1), ("enumProhibitedItem", 2),
                         ("enumContraband", 3), ("enumAnomaly", 4), ("enumLaptop", 5), ("enumOther", 6),
                         ("enumPharmaceutical", 7)]),
    ("ABILITY_ASSESSMENT", [("enumUnknownAbilityAssessment", 0), ("enumNoInterference", 1), ("enumShield", 2)]),
    ("ASSESSMENT_FLAG", [("enumUnknownAssessmentFlag", 0), ("enumHighThreat", 1), ("enumThreat", 2),
                         ("enumNoThreat", 3), ("enumUnknown", 4)]),
]


@pytest.mark.parametrize("name,members", ENUMERATIONS)
def test_enumerations(name, members):
    enum = getattr(z, name)
    assert [(k, int(v)) for k, v in enum.__members__.items()] == members
    for member, _ in members:
        if member != "enumUnknownTDRType":
            assert getattr(z, member) is getattr(enum, member)
    assert getattr(z.TDR, name) is enum and getattr(z.TDR(), name) is enum
    with pytest.raises(AttributeError):
        setattr(z.TDR, name, enum)


def test_enumeration_quirks():
    # ABORT_REASON is exported after TDR_TYPE: the module name is its value 0.
    assert type(z.enumUnknownTDRType) is z.ABORT_REASON and z.ABORT_REASON(0).name == "enumUnknownTDRType"
    assert z.ADDITIONAL_INSPECTION_SELECTION_CRITERIA(0).name == "???"
    assert z.TDR_TYPE.enumMachine == 1 and hash(z.TDR_TYPE.enumMachine) == 1
    assert len({z.TDR_TYPE.enumMachine, z.ABORT_REASON.enumOversizeBag, 1}) == 1
    assert pickle.loads(pickle.dumps(z.THREAT_CATEGORY.enumLaptop)) == z.enumLaptop
    assert list(range(10))[z.enumOutOfBounds] == 9
    with pytest.raises(TypeError):
        sorted([z.enumAlarm, z.enumClear])
    with pytest.raises(TypeError):
        z.TDR_TYPE(1.0)
    assert z.TDR_TYPE(99).name == "???" and z.TDR_TYPE(True) == 1
    assert not (z.enumAlarm == None)  # noqa: E711


# Enumerations that are unsigned 32-bit in Python, whether the toolkit type is unsigned
# 32-bit or a signed int.
INT_BACKED = ["TDR_TYPE", "ABORT_REASON", "OBJECT_OF_INSPECTION_GENDER", "OBJECT_OF_INSPECTION_ID_TYPE",
              "ADDITIONAL_INSPECTION_SELECTION_CRITERIA", "ALARM_DECISION", "ABORT_FLAG", "THREAT_CATEGORY",
              "ABILITY_ASSESSMENT", "ASSESSMENT_FLAG", "PRESENTATION_INTENT_TYPE", "PIXEL_DATA_CHARACTERISTICS",
              "FILTER_MATERIAL", "MEMORY_POLICY"]


@pytest.mark.parametrize("name", INT_BACKED)
def test_enumerations_are_unsigned_32_bit(name):
    enum = getattr(z, name)
    for bad in (-1, 4294967296):
        with pytest.raises(TypeError):
            enum(bad)
        with pytest.raises(TypeError):
            enum.__new__(enum).__setstate__(bad)
    top = enum(4294967295)
    assert top.value == 4294967295 and int(top) == 4294967295 and top.name == "???" and top != -1
    assert repr(top) == "<%s.???: 4294967295>" % name and hash(top) == 4294967295
    assert pickle.loads(pickle.dumps(top)) == top and enum(2).value == 2


def test_toolkit_minus_one_reads_as_the_all_ones_value():
    # The all-ones value reaches the toolkit unchanged and comes back as 4294967295,
    # equal to no member.
    tdr = z.TDR()
    assert tdr.SetTDRType(z.TDR_TYPE(4294967295)) and tdr.SetAlarmDecision(z.ALARM_DECISION(4294967295))
    for got in (tdr.GetTDRType(), tdr.GetAlarmDecision()):
        assert got.value == 4294967295 and got.name == "???"
        assert got not in list(type(got).__members__.values())


def test_enumeration_arguments_take_their_own_type_only():
    tdr = z.TDR()
    assert tdr.SetTDRType(z.TDR_TYPE(1))
    for wrong in (1, z.ABORT_REASON.enumOversizeBag, z.enumUnknownTDRType, None):
        with pytest.raises(TypeError):
            tdr.SetTDRType(wrong)
    result = tdr.GetTDRType()
    assert result == z.enumMachine and result is not z.enumMachine
    assert tdr.SetOOIIDType(z.enumRFID) and tdr.GetOOIIDType() == z.enumRFID
    assert not tdr.SetOOIIDType(z.OBJECT_OF_INSPECTION_ID_TYPE(5)) and tdr.GetOOIIDType() == 0
    with pytest.raises(TypeError):
        tdr.SetOOIIDType(z.enumTypeBaggage)
    with pytest.raises(TypeError):
        tdr.SetOOIType(z.enumRFID)


# ---- Classes, constructors, copies ----------------------------------------------------

def test_classes():
    tdr = z.TDR()
    assert isinstance(tdr, ZORVA_TDR) and isinstance(tdr, z.IODCommon) and isinstance(tdr, z.FrameOfReferenceUser)
    with pytest.raises(TypeError, match="No constructor defined"):
        ZORVA_TDR()
    a, b = DATA(), DATA()
    assert a == b and not (a != b) and DATA(a) == a and copy.copy(a) == a and copy.deepcopy(a) == a
    with pytest.raises(TypeError):
        hash(a)
    with pytest.raises(TypeError):
        hash(tdr)
    assert (tdr == 5) is False and (tdr != 5) is True


DATE, TIME = z.DcsDate(2020, 1, 2), z.DcsTime(3, 4, 5, 0)

# (arguments, expected TDR type, instance number, OOI type)
CONSTRUCTORS = [
    ((), 0, 0, None),
    ((z.enumTypeBaggage, z.TDR_TYPE.enumMachine, 1), 1, 1, z.enumTypeBaggage),
    ((z.enumTypeCargo, z.TDR_TYPE.enumOperator, 2, DATE, TIME), 2, 2, z.enumTypeCargo),
    ((z.enumGenderFemale, z.TDR_TYPE.enumGroundTruth, 3, DATE, TIME), 3, 3, z.enumTypePerson),
    ((z.DcsLongString("ID1"), z.enumBarcode, z.DcsLongString("ACME"), z.enumTypeBaggage, z.TDR_TYPE.enumMachine, 4),
     1, 4, z.enumTypeBaggage),
]


@pytest.mark.parametrize("args,tdr_type,number,ooi_type", CONSTRUCTORS)
def test_constructors(args, tdr_type, number, ooi_type):
    tdr = z.TDR(*args)
    assert tdr.GetTDRType() == tdr_type and tdr.GetInstanceNumber() == number
    if ooi_type is not None:
        assert tdr.GetOOIType() == ooi_type
    if len(args) == 5:
        assert tdr.GetContentDate() == DATE and tdr.GetContentTime() == TIME


def test_constructor_keywords_and_refusals():
    tdr = z.TDR(gender=z.enumGenderMale, tdrType=z.TDR_TYPE.enumMachine, instanceNumber=5,
                contentCreationDate=DATE, contentCreationTime=TIME)
    assert tdr.GetInstanceNumber() == 5
    tdr = z.TDR(OOIIdentifier=z.DcsLongString("X"), IdType=z.enumText, OOIIdentifierIssuer=z.DcsLongString("Y"),
                OOIType=z.enumTypeBaggage, tdrType=z.TDR_TYPE.enumMachine, instanceNumber=1)
    assert tdr.GetOOIID().Get() == "X" and tdr.GetOOIIDType() == z.enumText
    with pytest.raises(TypeError):
        z.TDR(3, 1, 1)

    class NoInit(z.TDR):
        def __init__(self):
            pass

    with pytest.raises(TypeError, match="__init__"):
        NoInit()


@pytest.mark.parametrize("make_copy", [copy.copy, copy.deepcopy])
def test_copies_are_toolkit_objects_with_every_method(make_copy):
    tdr = z.TDR(z.enumTypeBaggage, z.TDR_TYPE.enumMachine, 7)
    dup = make_copy(tdr)
    assert type(dup) is ZORVA_TDR and dup == tdr
    assert dup.GetInstanceNumber() == 7 and dup.GetAbortFlag() == z.enumSuccess
    assert dup.SetInstanceNumber(8) and tdr.GetInstanceNumber() == 7 and dup != tdr
    with pytest.raises(TypeError):
        tdr.__deepcopy__([])


# ---- Tuple getters: copies, never the caller's objects --------------------------------

def baggage_report():
    """A machine report on baggage with one potential threat object, ready to write."""
    tdr = z.TDR(z.enumTypeBaggage, z.TDR_TYPE.enumMachine, 1)
    assert tdr.SetImageScaleRepresentation(0.5)
    assert tdr.AddPotentialThreatObject(1, z.enumThreatTypeBaggage)
    polygon = z.Array1DPoint3Dfloat(3)
    for i in range(3):
        polygon[i] = z.Point3Dfloat(float(i), float(2 * i), 0.0)
    assert tdr.SetThreatBoundingPolygon(1, polygon, 0)
    mask = z.Bitmap(4, 4, 1)
    assert mask.SetBit(1, 2, 0, True)
    assert tdr.SetThreatRegionOfInterest(1, z.Point3Dfloat(1.0, 2.0, 3.0), z.Point3Dfloat(4.0, 4.0, 1.0), mask, 0)
    assert tdr.SetPTOAssessment(1, z.enumHighThreat, z.enumExplosive, z.enumNoInterference,
                                z.DcsLongText("wires"), 0.75)
    assert tdr.AddReferencedInstance(1, z.DcsUniqueIdentifier("1.2.840.10008.5.1.4.1.1.501.2.2"),
                                     z.DcsUniqueIdentifier("1.2.3.4"), 0)
    start = z.DcsDateTime(DATE, z.DcsTime(3, 4, 5, 0))
    end = z.DcsDateTime(DATE, z.DcsTime(3, 4, 6, 0))
    assert tdr.SetPTOProcessingTime(1, start, end, 1000.0)
    assert tdr.SetAlarmDecision(z.enumAlarm)
    assert tdr.SetAlarmDecisionDateTime(DATE, TIME)
    return tdr


def test_tuple_getters_fill_object_arguments_and_return_copies():
    tdr = baggage_report()
    d, t = z.DcsDate(), z.DcsTime()
    ok, date, time = tdr.GetAlarmDecisionDateTime(d, t)
    # The caller's objects hold the values too; the tuple's are other objects.
    assert ok and date == DATE and time == TIME and d == DATE and t == TIME
    assert date is not d and time is not t
    assert tdr.SetAbortFlag(z.enumAbort, z.ABORT_REASON.enumTimeout)
    assert tdr.GetAbortFlag(z.enumUnknownAbortFlag, z.ABORT_REASON.enumUnknownTDRType) == (
        True, z.enumAbort, z.enumTimeout)
    assert int(z.enumUnknownAbortFlag) == 0 and tdr.GetAbortFlag() == z.enumAbort
    assert tdr.GetNumberOfObjects(abortFlag=0, abortReason=0) == (True, 1, 1)
    arg = z.Array1DPoint3Dfloat()
    ok, points = tdr.GetThreatBoundingPolygon(1, arg, 0)
    assert ok and [(p.x, p.y) for p in (points[i] for i in range(3))] == [(0, 0), (1, 2), (2, 4)]
    assert arg.GetSize() == 3 and points is not arg
    assert [(arg[i].x, arg[i].y) for i in range(3)] == [(0, 0), (1, 2), (2, 4)]
    points.SetSize(0, False)
    assert arg.GetSize() == 3
    # An unknown object: False, and the passed array emptied.
    assert tdr.GetThreatBoundingPolygon(9, arg, 0)[0] is False and arg.GetSize() == 0
    base, extents, mask = z.Point3Dfloat(), z.Point3Dfloat(), z.Bitmap()
    ok, b, e, m = tdr.GetThreatRegionOfInterest(1, base, extents, mask, 0)
    assert ok and (b.x, b.y, b.z) == (1, 2, 3) and (e.x, e.y, e.z) == (4, 4, 1) and m.GetBit(1, 2, 0)
    assert (base.x, base.y, base.z, extents.x) == (1, 2, 3, 4) and mask == m and mask.GetBit(1, 2, 0)
    assert b is not base and m is not mask
    ok, mass, density = tdr.GetBaggagePTODetails(1, 0.1, 0.2, 0)
    assert not ok and (mass, density) == (np.float32(0.1), np.float32(0.2))
    assert tdr.SetBaggagePTODetails(1, 10.0, 1.5, 0)
    assert tdr.GetBaggagePTODetails(1, 0.0, 0.0, 0) == (True, 10.0, 1.5)
    dt1, dt2 = z.DcsDateTime(), z.DcsDateTime()
    ok, start, end, total = tdr.GetPTOProcessingTime(1, dt1, dt2, 2.5)
    assert ok and total == 1000.0 and start != z.DcsDateTime() and dt1 == start and dt2 == end
    assert start is not dt1
    assert tdr.GetPTOProcessingTime(9, dt1, dt2, 2.5)[0::3] == (False, 2.5) and dt1 == start
    manufacturer, params = z.DcsLongString("seed"), z.Array1DDcsLongString()
    ok, m1, v1, params_copy = tdr.GetATRInfo(manufacturer, z.DcsLongString(), params)
    assert ok and m1.Get() != "seed" and manufacturer.Get() == m1.Get() and params_copy is not params


def test_tuple_getters_refuse_exported_array_arguments():
    """Filling an array in place would replace storage a view still shows."""
    tdr = baggage_report()
    arg = z.Array1DPoint3Dfloat(1)
    view = arg.GetBuffer()
    with pytest.raises(BufferError):
        tdr.GetThreatBoundingPolygon(1, arg, 0)
    assert arg.GetSize() == 1 and view.x == 0
    mask = z.Bitmap(8, 8, 1)
    bytes_view = memoryview(mask.GetBitmap())
    with pytest.raises(BufferError):
        tdr.GetThreatRegionOfInterest(1, z.Point3Dfloat(), z.Point3Dfloat(), mask, 0)
    bytes_view.release()
    assert tdr.GetThreatRegionOfInterest(1, z.Point3Dfloat(), z.Point3Dfloat(), mask, 0)[0]


def test_additional_inspection():
    tdr = z.TDR()
    assert tdr.SetAdditionalInspectionCriteria()
    method, description = z.DcsShortString("m"), z.DcsLongString("d")
    assert tdr.GetAdditionalInspectionCriteria(z.enumAll, method, description)[0] is False
    kwargs = {"additionalInspectionPerformed ": True, "selectionCriteria": z.enumRandom,
              "additionalInspectionMethod": z.DcsShortString("XRAY"),
              "inspectionMethodDescription": z.DcsLongString("second look")}
    assert tdr.SetAdditionalInspectionCriteria(**kwargs)
    ok, criteria, m, d = tdr.GetAdditionalInspectionCriteria(z.enumAll, method, description)
    assert ok and criteria == z.enumRandom and m.Get() == "XRAY" and d.Get() == "second look"
    assert method.Get() == "XRAY" and description.Get() == "second look" and m is not method
    assert int(z.enumAll) == 3
    with pytest.raises(TypeError):
        tdr.SetAdditionalInspectionCriteria(additionalInspectionPerformed=True)
    with pytest.raises(TypeError):
        tdr.GetAdditionalInspectionCriteria(z.enumAll, [])


def test_assessment_defaults_and_getters():
    tdr = z.TDR()
    assert tdr.AddPotentialThreatObject(3, z.enumThreatTypeBaggage)
    assert tdr.SetPTOAssessment(3)
    assert tdr.GetPTOAssessmentFlag(3) == z.enumUnknown and tdr.GetPTOAssessmentFlag() == z.enumUnknown
    assert tdr.GetPTOAssessmentThreatCategory(3, 0) == z.enumAnomaly
    assert tdr.GetPTOAssessmentAbility(PTOIdentifier=3) == z.enumNoInterference
    assert tdr.GetPTOAssessmentProbability(3) == -1.0 and tdr.GetPTOAssessmentDescription(3).Get() == ""
    assert tdr.AddPTOAssessment(3, z.enumThreat, z.enumLaptop, z.enumShield, z.DcsLongText("x"), 0.5)
    assert tdr.GetPTOAssessmentFlag(3, 1) == z.enumThreat and tdr.GetPTOAssessmentProbability(3, 1) == 0.5
    tdr.DeleteAssessments(3)
    assert tdr.GetPTOAssessmentFlag(3) == 0
    ids = z.Array1DS_UINT16()
    assert tdr.GetPTOIds(ids) is True and list(np.asarray(ids)) == [3]
    with pytest.raises(TypeError):
        tdr.GetPTOIds(vPTOIds=ids)


# ---- Conversions ----------------------------------------------------------------------

# (call, whether it converts)
CONVERSIONS = [
    (lambda t: t.DeleteAssessments(65535), True),
    (lambda t: t.DeleteAssessments(65536), False),
    (lambda t: t.DeleteAssessments(-1), False),
    (lambda t: t.DeleteAssessments(1.0), False),
    (lambda t: t.DeleteAssessments(np.uint16(7)), True),
    (lambda t: t.SetThreatBoundingPolygon(65535, z.Array1DPoint3Dfloat(), 0), True),
    (lambda t: t.SetThreatBoundingPolygon(65536, z.Array1DPoint3Dfloat(), 0), False),
    (lambda t: t.SetInstanceNumber(2147483647), True),
    (lambda t: t.SetInstanceNumber(2147483648), False),
    (lambda t: t.SetInstanceNumber(2.0), False),
    (lambda t: t.SetAdditionalInspectionCriteria(np.bool_(True)), True),
    (lambda t: t.SetOOIID(None), False),
    (lambda t: t.SetOOIID(z.DcsLongString("A")), True),
    (lambda t: t.SetOOIID("A"), False),
    (lambda t: t.GetNumberOfObjects(70000, 0), False),
    (lambda t: t.GetAlarmDecisionDateTime(None, None), False),
    (lambda t: t.GetAbortFlag(0, 0), False),
    (lambda t: t.GetAbortFlag(z.enumAbort), False),
    (lambda t: t.Read(z.Filename("/nonexistent.dcs"), z.ErrorLog(), None), True),
    (lambda t: t.Read(z.Filename("/nonexistent.dcs"), z.ErrorLog(), 0), False),
    (lambda t: t.Read(filename=z.Filename("/nonexistent.dcs"), errorLog=z.ErrorLog()), False),
    (lambda t: t.Write(None, z.ErrorLog()), False),
]


@pytest.mark.parametrize("call,converts", CONVERSIONS)
def test_argument_conversions(call, converts):
    tdr = z.TDR()
    if converts:
        call(tdr)
    else:
        with pytest.raises(TypeError):
            call(tdr)


def test_numbers_and_identity_values():
    tdr = z.TDR()
    assert tdr.SetImageScaleRepresentation(0.1) and tdr.GetImageScaleRepresentation() == 0.1
    assert tdr.SetTotalProcessingTimeInMS(0.1) and tdr.GetTotalProcessingTimeInMS() == float(np.float32(0.1))
    assert not tdr.SetInstanceNumber(-1)
    assert tdr.GetSopClassUID().Get() == TDR_SOP_CLASS
    first = tdr.GetOOIID()
    assert first is not tdr.GetOOIID()
    tdr.GenerateSopInstanceUID()
    uid = tdr.GetSopInstanceUID().Get()
    tdr.GenerateSopInstanceUID()
    assert uid and tdr.GetSopInstanceUID().Get() != uid
    assert not tdr.SetProcessingStartTime(42, z.DcsDateTime(DATE, TIME))
    assert tdr.SetSeriesDateAndTime(DATE, TIME) and tdr.GetSeriesDate() == DATE and tdr.GetSeriesTime() == TIME
    assert tdr.SetScanType(z.enumOperational) and tdr.GetScanType() == z.enumOperational
    assert tdr.SetFrameOfReferenceUID(z.DcsUniqueIdentifier("1.2.3"))
    assert tdr.GetFrameOfReferenceUID().Get() == "1.2.3"
    assert tdr.GetModality() == z.IODCommon.MODALITY.enumTDR


# ---- Files with peers -----------------------------------------------------------------

def read_tdr(path):
    tdr, log = z.TDR(), z.ErrorLog()
    assert tdr.Read(z.Filename(str(path)), log), log.GetErrorLog().Get()
    return tdr


def check_peer_values(ds):
    assert ds.SOPClassUID == TDR_SOP_CLASS
    item = ds.ThreatSequence[0]
    assert item.PotentialThreatObjectID == 1
    assessment = item.ATDAssessmentSequence[0]
    assert assessment.ATDAssessmentFlag == "HIGH_THREAT" and assessment.ThreatCategory == "EXPLOSIVE"
    assert assessment.ThreatCategoryDescription == "wires" and float(assessment.ATDAssessmentProbability) == 0.75
    representation = item.PTORepresentationSequence[0]
    assert list(representation.BoundingPolygon) == [0, 0, 0, 1, 2, 0, 2, 4, 0]
    roi = representation.ThreatROIVoxelSequence[0]
    assert list(roi.ThreatROIBase) == [1, 2, 3] and list(roi.ThreatROIExtents) == [4, 4, 1]
    assert representation.ReferencedInstanceSequence[0].ReferencedSOPInstanceUID == "1.2.3.4"
    assert ds.AlarmDecision == "ALARM"


def test_baggage_report_to_a_file(tmp_path):
    tdr = baggage_report()
    log, path = z.ErrorLog(), tmp_path / "tdr.dcs"
    assert tdr.Write(z.Filename(str(path)), log, nTransferSyntax=z.enumLittleEndianExplicit), \
        log.GetErrorLog().Get()
    check_peer_values(pydicom.dcmread(str(path)))
    assert subprocess.run(["dcmdump", str(path)], capture_output=True).returncode == 0
    assert read_tdr(path) == tdr


def test_baggage_report_to_a_memory_buffer(tmp_path):
    tdr = baggage_report()
    buffer, log = z.MemoryBuffer(), z.ErrorLog()
    assert tdr.Write(buffer, log), log.GetErrorLog().Get()
    data = bytes(np.asarray(buffer))
    path = tmp_path / "buffer.dcs"
    path.write_bytes(data)
    check_peer_values(pydicom.dcmread(str(path)))
    assert subprocess.run(["dcmdump", str(path)], capture_output=True).returncode == 0
    assert read_tdr(path) == tdr


# ---- Trampoline -----------------------------------------------------------------------

class Recording(z.TDR):
    def __init__(self, *args):
        super().__init__(*args)
        self.calls = []
        self.fail = False

    def FreeMemory(self):
        self.calls.append("FreeMemory")
        if self.fail:
            raise KeyError("stop")
        z.TDR.FreeMemory(self)

    def Write(self, target, errorLog, nTransferSyntax):
        self.calls.append(type(target).__name__)
        return z.TDR.Write(self, target, errorLog, nTransferSyntax)

    def GetModality(self):
        return z.IODCommon.MODALITY.enumCT


def test_overrides_from_python_and_from_toolkit_paths(tmp_path):
    tdr = Recording()
    tdr.Initialize(z.DcsLongString("A"), z.enumText, z.DcsLongString("B"), z.enumTypeBaggage,
                   z.TDR_TYPE.enumMachine, 1)
    assert "FreeMemory" in tdr.calls  # the toolkit's Initialize frees first
    assert tdr.GetModality() == z.IODCommon.MODALITY.enumCT
    assert z.TDR.GetModality(tdr) == z.IODCommon.MODALITY.enumCT
    log, buffer = z.ErrorLog(), z.MemoryBuffer()
    z.TDR.Write(tdr, buffer, log)
    z.TDR.Write(tdr, z.Filename(str(tmp_path / "r.dcs")), log)
    assert tdr.calls[-2:] == ["MemoryBuffer", "Filename"]
    assert z.TDR().GetModality() == z.IODCommon.MODALITY.enumTDR


def test_initialize_runs_the_free_memory_override_twice():
    class Counting(z.TDR):
        def __init__(self):
            super().__init__()
            self.freed = []

        def FreeMemory(self, *args):
            self.freed.append(args)
            z.TDR.FreeMemory(self)

    tdr = Counting()
    tdr.AddPotentialThreatObject(1, z.enumThreatTypeBaggage, 1)
    assert tdr.Initialize(z.DcsLongString("BAG-2"), z.enumText, z.DcsLongString("Port"), z.enumTypeBaggage,
                          z.TDR_TYPE.enumMachine, 3)
    assert tdr.freed == [(), ()]  # once itself, once while it sets the object-of-inspection type
    assert tdr.GetNumPTOs() == 0 and tdr.GetInstanceNumber() == 3


def test_override_exception_reaches_the_caller_and_the_object_stays_usable(tmp_path):
    path = tmp_path / "ok.dcs"
    assert baggage_report().Write(z.Filename(str(path)), z.ErrorLog())
    tdr = Recording()
    tdr.fail = True
    with pytest.raises(KeyError, match="stop"):
        z.TDR.Read(tdr, z.Filename(str(path)), z.ErrorLog())
    tdr.fail = False
    assert z.TDR.Read(tdr, z.Filename(str(path)), z.ErrorLog())
    assert tdr == read_tdr(path)


# (what the override returns, what the call gives: a bool or an exception type)
RESULT_CASES = [(True, True), (None, False), (1, True), (0, False), ("yes", RuntimeError)]


@pytest.mark.parametrize("result,expected", RESULT_CASES)
def test_override_results_convert_to_bool(result, expected):
    class Writer(z.TDR):
        def Write(self, filename, errorLog, nTransferSyntax):
            received.append(errorLog)
            return result

    received = []
    log = z.ErrorLog()
    if isinstance(expected, bool):
        assert z.TDR.Write(Writer(), z.Filename("/nonexistent/x.dcs"), log) is expected
        assert received[0] is log  # the caller's own log reaches the override
    else:
        with pytest.raises(expected, match="Unable to cast Python instance"):
            z.TDR.Write(Writer(), z.Filename("/nonexistent/x.dcs"), log)


def test_override_conversion_errors():
    class NotCallable(z.TDR):
        Read = 5

    with pytest.raises(TypeError, match="is not an instance of 'function'"):
        z.TDR.Read(NotCallable(), z.Filename("/nonexistent/x.dcs"), z.ErrorLog())

    class Reader(z.TDR):
        def Read(self, filename, errorlog, pMemMgr):
            return pMemMgr is None

    assert z.TDR.Read(Reader(), z.Filename("/nonexistent/x.dcs"), z.ErrorLog())


# ---- Buffers and lifetimes ------------------------------------------------------------

@pytest.mark.lifetime
def test_write_into_an_exported_buffer_is_refused():
    tdr = baggage_report()
    buffer, log = z.MemoryBuffer(), z.ErrorLog()
    assert tdr.Write(buffer, log)
    view = np.asarray(buffer)
    size = buffer.GetSize()
    with pytest.raises(BufferError):
        tdr.Write(buffer, log)
    assert buffer.GetSize() == size and bytes(view[128:132]) == b"DICM"
    del view
    gc.collect()
    assert tdr.Write(buffer, log) and buffer.GetSize() == size


@pytest.mark.lifetime
def test_override_raising_inside_a_toolkit_call_leaks_nothing(tmp_path):
    path = tmp_path / "leak.dcs"
    assert baggage_report().Write(z.Filename(str(path)), z.ErrorLog())
    for _ in range(3):
        tdr = Recording()
        tdr.fail = True
        with pytest.raises(KeyError):
            z.TDR.Read(tdr, z.Filename(str(path)), z.ErrorLog())
        with pytest.raises(KeyError):
            tdr.Initialize(z.DcsLongString("A"), z.enumText, z.DcsLongString("B"), z.enumTypeBaggage,
                           z.TDR_TYPE.enumMachine, 1)
        del tdr
    gc.collect()


def test_read_runs_without_the_lock_with_its_objects_busy(tmp_path):
    import threading
    path = tmp_path / "busy.dcs"
    assert baggage_report().Write(z.Filename(str(path)), z.ErrorLog())
    inside, leave = threading.Event(), threading.Event()

    class Pausing(z.TDR):
        def FreeMemory(self):
            inside.set()
            leave.wait(10)  # lets the main thread run while the read is under way
            z.TDR.FreeMemory(self)

    tdr, log, results = Pausing(), z.ErrorLog(), []
    worker = threading.Thread(target=lambda: results.append(z.TDR.Read(tdr, z.Filename(str(path)), log)))
    worker.start()
    try:
        assert inside.wait(10)
        with pytest.raises(RuntimeError, match="in use by a call running in another thread"):
            tdr.GetInstanceNumber()
        with pytest.raises(RuntimeError, match="in use"):
            log.NumErrors()
    finally:
        leave.set()
        worker.join(10)
    assert results == [True] and tdr == read_tdr(path)
