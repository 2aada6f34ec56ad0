"""DX from Python: its enumerations, constructors and copies, the overload choices, the
tuple getters, the trampoline (overrides reached from Python and from the toolkit's own
paths), files that pydicom makes and reads, and the image and palette views that outlive
their last other reference to the DX."""
import copy
import gc
import subprocess

import numpy as np
import pydicom
import pytest
from pydicom.dataset import Dataset, FileMetaDataset
from pydicom.sequence import Sequence
from pydicom.uid import ExplicitVRLittleEndian, generate_uid

import pyZorva as z

DX_PROCESSING = "1.2.840.10008.5.1.4.1.1.501.2.2"


def make_dx_file(path, pixels):
    """A DICOS DX for processing, written by pydicom, with 16-bit monochrome pixels."""
    ds = Dataset()
    ds.SOPClassUID = DX_PROCESSING
    ds.SOPInstanceUID = generate_uid()
    ds.add_new((0x4010, 0x103A), "CS", "V03")
    ds.PatientID = "BAG1"
    ds.IssuerOfPatientID = "ACME"
    ds.TypeOfPatientID = "TEXT"
    ds.PatientName = ""
    ds.PatientSex = "O"
    ds.PatientBirthDate = ""
    ds.add_new((0x4010, 0x1042), "CS", "BAGGAGE")
    ds.add_new((0x4010, 0x1048), "CS", "OPERATIONAL")
    ds.add_new((0x4010, 0x1044), "CS", "SUCCESSFUL")
    ds.StudyInstanceUID = generate_uid()
    ds.SeriesInstanceUID = generate_uid()
    ds.FrameOfReferenceUID = generate_uid()
    ds.PositionReferenceIndicator = ""
    ds.StudyDate = ds.SeriesDate = ds.ContentDate = ds.InstanceCreationDate = "20200102"
    ds.StudyTime = ds.SeriesTime = ds.ContentTime = ds.InstanceCreationTime = "030405"
    ds.StudyID = "1"
    ds.SeriesNumber = 1
    ds.InstanceNumber = 1
    ds.Modality = "DX"
    ds.PresentationIntentType = "FOR PROCESSING"
    ds.Manufacturer = "ACME"
    ds.InstitutionName = "GATE 1"
    ds.InstitutionAddress = "1 MAIN ST"
    ds.StationName = "M1"
    ds.ManufacturerModelName = "MODEL"
    ds.DeviceSerialNumber = "SN1"
    ds.SoftwareVersions = "1.0"
    ds.DateOfLastCalibration = "20200101"
    ds.TimeOfLastCalibration = "010101"
    ds.add_new((0x0008, 0x2108), "CS", "LHS")
    ds.add_new((0x0008, 0x0118), "CS", "MACHINE")
    ds.add_new((0x0040, 0x0555), "SQ", Sequence([]))
    ds.add_new((0x4300, 0x0902), "FL", 60.0)
    ds.ImageType = ["ORIGINAL", "INTENSITY"]
    ds.SamplesPerPixel = 1
    ds.PhotometricInterpretation = "MONOCHROME2"
    ds.Rows, ds.Columns = pixels.shape
    ds.BitsAllocated = 16
    ds.BitsStored = 16
    ds.HighBit = 15
    ds.PixelRepresentation = 0
    ds.PixelIntensityRelationship = "LIN"
    ds.PixelIntensityRelationshipSign = 1
    ds.RescaleIntercept = 0
    ds.RescaleSlope = 1
    ds.RescaleType = "HU"
    ds.PresentationLUTShape = "IDENTITY"
    ds.LossyImageCompression = "00"
    ds.BurnedInAnnotation = "NO"
    ds.KVP = 120
    ds.XRayTubeCurrentInuA = 5
    ds.ImagerPixelSpacing = [1, 1]
    ds.DetectorType = "DIRECT"
    ds.PixelAspectRatio = [1, 1]
    ds.PatientOrientation = ""
    ds.ImageOrientationPatient = [1, 0, 0, 0, 1, 0]
    ds.ImagePositionPatient = [0, 0, 0]
    ds.PixelData = pixels.astype("<u2").tobytes()
    meta = FileMetaDataset()
    meta.MediaStorageSOPClassUID = ds.SOPClassUID
    meta.MediaStorageSOPInstanceUID = ds.SOPInstanceUID
    meta.TransferSyntaxUID = ExplicitVRLittleEndian
    meta.add_new((0x0002, 0x0004), "CS", "V03")
    ds.file_meta = meta
    ds.is_little_endian = True
    ds.is_implicit_VR = False
    ds.preamble = b"\0" * 128
    ds.save_as(path, write_like_original=False)


PIXELS = (np.arange(12 * 10, dtype=np.uint32).reshape(12, 10) * 37 % 4096).astype(np.uint16)


@pytest.fixture
def dx_path(tmp_path):
    path = tmp_path / "peer.dcs"
    make_dx_file(str(path), PIXELS)
    return path


def read_dx(path, cls=z.DX):
    dx, log = cls(), z.ErrorLog()
    assert dx.Read(z.Filename(str(path)), log), log.GetErrorLog().Get()
    return dx


def requires_image2d():
    if not hasattr(z, "Image2D"):
        pytest.skip("the module has no Image2D class yet")


# ---- Enumerations ---------------------------------------------------------------------

ENUMERATIONS = [
    ("PRESENTATION_INTENT_TYPE",
     ["enumUnknownPresentationIntentType", "enumPresentation", "enumProcessing"]),
    ("PIXEL_DATA_CHARACTERISTICS",
     ["enumUnknownPixelDataCharacteristics", "enumOriginal", "enumDerived"]),
    ("PRESENTATION_LUT_SHAPE", ["enumUnknownPresentationLutShape", "enumIdentity", "enumInverse"]),
]


@pytest.mark.parametrize("name,members", ENUMERATIONS)
def test_enumerations(name, members):
    enum = getattr(z, name)
    assert list(enum.__members__) == members
    for value, member in enumerate(members):
        assert int(getattr(enum, member)) == value
        assert getattr(z, member) is getattr(enum, member)  # exported into the module
    assert getattr(z.DX, name) is enum
    assert getattr(z.DX(), name) is enum
    with pytest.raises(AttributeError):
        setattr(z.DX, name, 1)


def test_enumeration_values_compare_by_number():
    assert z.enumInverse == 2 and z.PRESENTATION_LUT_SHAPE(2) == z.enumInverse
    assert z.PRESENTATION_LUT_SHAPE(7).name == "???"
    assert z.enumOriginal == z.enumIdentity and z.enumIdentity != None  # noqa: E711
    with pytest.raises(TypeError):
        z.PRESENTATION_LUT_SHAPE(1.0)
    with pytest.raises(TypeError):
        _ = z.enumIdentity < z.enumInverse


# ---- Construction, copies, comparisons ------------------------------------------------

def test_classes_and_bases():
    dx = z.DX()
    for base in ("ZORVA::DX", "ScanCommon", "XRayEquipmentUser", "ImageCommonUser", "DXDetectorUser",
                 "DXPositioningUser", "XRayGenerationUser", "XRayFiltrationUser", "FrameOfReferenceUser",
                 "AcquisitionContextUser"):
        assert isinstance(dx, getattr(z, base)), base
    assert not isinstance(dx, z.IODCommon)
    for name in ("ZORVA::DX", "DXDetectorUser", "XRayFiltrationUser"):
        with pytest.raises(TypeError, match="No constructor defined"):
            getattr(z, name)()


def test_constructor_defaults_and_initialize():
    dx = z.DX(z.enumTypeBaggage)
    assert dx.GetPresentationLUTShape() == z.enumIdentity
    dx = z.DX(nOOIType=z.enumTypeBaggage, nPI=z.enumMonochrome1)
    assert dx.GetPresentationLUTShape() == z.enumInverse
    assert dx.Initialize(z.enumTypeBaggage, z.enumProcessing)
    assert dx.GetPresentationLUTShape() == z.enumIdentity
    with pytest.raises(TypeError):
        dx.Initialize(z.enumTypeBaggage)  # presentationIntentType has no default here
    with pytest.raises(TypeError):
        dx.Initialize(3, z.ErrorLog(), True)
    with pytest.raises(TypeError):
        z.DX(3)


@pytest.mark.parametrize("make_copy", [copy.copy, copy.deepcopy])
def test_copies_are_toolkit_objects_with_every_method(dx_path, make_copy):
    dx = read_dx(dx_path)
    dup = make_copy(dx)
    assert type(dup) is getattr(z, "ZORVA::DX")
    assert dup == dx and not (dup != dx)
    assert dup.GetModality() == z.IODCommon.MODALITY.enumDX
    assert dup.SetKVP(90.0)
    assert dup != dx  # independent
    with pytest.raises(TypeError):
        dx.__deepcopy__([])


def test_comparisons_with_other_objects():
    dx = z.DX()
    assert (dx == 5) is False and (dx != 5) is True
    with pytest.raises(TypeError):
        hash(dx)


# ---- Overloads and tuple getters ------------------------------------------------------

# (array class, first value mapped, whether the call is accepted)
LUT_CASES = [
    ("Array1DS_UINT16", 100, True),
    ("Array1DS_UINT16", -100, True),
    ("Array1DS_INT16", 100, True),
    ("Array1DS_INT16", -100, True),
    ("Array1DS_UINT16", 65535, True),
    ("Array1DS_INT16", -32768, True),
    ("Array1DS_UINT16", 70000, False),
    ("Array1DS_INT16", -40000, False),
    ("Array1DS_UINT16", 1.5, False),
]


@pytest.mark.parametrize("cls_name,first,accepted", LUT_CASES)
def test_set_lut_data_by_value_range(dx_path, tmp_path, cls_name, first, accepted):
    dx = read_dx(dx_path)
    lut = getattr(z, cls_name)(4)
    np.asarray(lut)[:] = [1, 2, 3, 4]
    if not accepted:
        with pytest.raises(TypeError):
            dx.SetLUTData(lut, first)
        return
    assert dx.SetLUTData(lut, first)
    back = getattr(z, cls_name)()
    assert dx.GetLUTData(back)
    assert list(np.asarray(back)) == [1, 2, 3, 4]
    log, out = z.ErrorLog(), tmp_path / "lut.dcs"
    assert dx.Write(z.Filename(str(out)), log, z.enumLittleEndianExplicit), log.GetErrorLog().Get()
    item = pydicom.dcmread(str(out)).VOILUTSequence[0]
    descriptor = list(item.LUTDescriptor)
    assert descriptor[0] == 4 and descriptor[2] == 16  # nBitsPerEntry defaults to 16
    assert descriptor[1] % 65536 == first % 65536


def test_window_getters_return_copies(dx_path):
    dx = read_dx(dx_path)
    assert dx.GetWindowCenterAndWidth(7.0, 8.0) == (False, 0.0, 0.0)
    center, width = z.Array1Dfloat(), z.Array1Dfloat()
    ok, c, w = dx.GetWindowCenterAndWidth(center, width)
    assert ok and c.GetSize() == 0 and w.GetSize() == 0
    assert dx.SetWindowCenterAndWidth(40, 400)  # ints in the conversion pass
    ok, c, w = dx.GetWindowCenterAndWidth(center, width)
    assert ok and list(np.asarray(c)) == [40.0] and list(np.asarray(w)) == [400.0]
    assert c is not center and list(np.asarray(center)) == [40.0]  # the arguments are filled too
    assert dx.GetWindowCenterAndWidth(0.0, 0.0) == (True, 40.0, 400.0)
    two = z.Array1Dfloat(2)
    assert not dx.SetWindowCenterAndWidth(two, z.Array1Dfloat(1))
    assert dx.SetWindowCenterAndWidthExplanation(z.DcsLongString("SOFT"))
    with pytest.raises(TypeError):
        dx.SetWindowCenterAndWidthExplanation(None)


def test_keyword_names_and_none(dx_path, tmp_path):
    dx = read_dx(dx_path)
    log = z.ErrorLog()
    assert dx.Read(filename=z.Filename(str(dx_path)), errorlog=log, pMemMgr=None)
    with pytest.raises(TypeError):
        dx.Read(z.Filename(str(dx_path)), None)
    with pytest.raises(TypeError):
        dx.Read(z.Filename(str(dx_path)), log, 0)
    out = z.Filename(str(tmp_path / "kw.dcs"))
    assert dx.Write(filename=out, errorLog=log)
    with pytest.raises(TypeError):
        dx.Write(filename=out, errorlog=log)
    assert dx.SetImagePosition(z.Point3Dfloat(1.0, 2.0, 3.0)) and dx.SetImagePosition(1, 2, 3)
    assert dx.SetImageOrientation(z.Vector3Dfloat(1.0, 0.0, 0.0), z.Vector3Dfloat(0.0, 1.0, 0.0))
    assert dx.SetKVP(100) and dx.SetXRayTubeCurrent(2.5)
    assert not dx.SetPresentationLUTShape(z.enumInverse)  # MONOCHROME2 keeps IDENTITY
    with pytest.raises(TypeError):
        dx.SetPresentationLUTShape(1)
    shape = dx.GetPresentationLUTShape()
    assert shape == z.enumIdentity and shape is not z.enumIdentity


# ---- Files with peers -----------------------------------------------------------------

def test_pydicom_file_read_written_and_read_back(dx_path, tmp_path):
    dx = read_dx(dx_path)
    assert dx.GetModality() == z.IODCommon.MODALITY.enumDX
    log = z.ErrorLog()
    assert dx.Validate(log), log.GetErrorLog().Get()
    out = tmp_path / "out.dcs"
    assert dx.Write(z.Filename(str(out)), log, z.enumLittleEndianExplicit), log.GetErrorLog().Get()
    ds = pydicom.dcmread(str(out))
    assert ds.SOPClassUID == DX_PROCESSING
    assert ds.PresentationIntentType == "FOR PROCESSING"
    np.testing.assert_array_equal(ds.pixel_array, PIXELS)
    assert subprocess.run(["dcmdump", str(out)], capture_output=True).returncode == 0
    assert read_dx(out) == dx


def test_pixels_equal_pydicoms(dx_path):
    requires_image2d()
    dx = read_dx(dx_path)
    image = dx.GetXRayData()
    assert image is dx.GetXRayData()
    np.testing.assert_array_equal(np.asarray(image.GetUnsigned16()), pydicom.dcmread(str(dx_path)).pixel_array)


def test_dx_built_in_python(tmp_path):
    requires_image2d()
    dx = z.DX(z.enumTypeBaggage)
    image = dx.GetXRayData()
    assert image.Allocate(z.IMAGE_DATA_TYPE.enumUnsigned16Bit, 10, 12)
    np.asarray(image.GetUnsigned16())[:] = PIXELS
    assert dx.SetKVP(120.0) and dx.SetXRayTubeCurrent(5.0)
    log, out = z.ErrorLog(), tmp_path / "built.dcs"
    assert dx.Write(z.Filename(str(out)), log), log.GetErrorLog().Get()
    ds = pydicom.dcmread(str(out))
    assert ds.SOPClassUID == DX_PROCESSING
    np.testing.assert_array_equal(ds.pixel_array, PIXELS)
    assert subprocess.run(["dcmdump", str(out)], capture_output=True).returncode == 0
    assert read_dx(out) == dx


# ---- Trampoline -----------------------------------------------------------------------

class Recording(z.DX):
    """Records the calls of its overrides; `fail` makes FreeMemory raise."""

    def __init__(self):
        super().__init__()
        self.calls = []
        self.fail = False

    def FreeMemory(self):
        self.calls.append("FreeMemory")
        if self.fail:
            raise ValueError("refused")
        z.DX.FreeMemory(self)

    def Validate(self, errorlog):
        self.calls.append("Validate")
        return z.DX.Validate(self, errorlog)  # reaches the toolkit, not this override again

    def GetModality(self):
        return z.IODCommon.MODALITY.enumCT


def test_overrides_from_python_and_from_toolkit_paths(dx_path):
    dx = Recording()
    log = z.ErrorLog()
    assert dx.Read(z.Filename(str(dx_path)), log)  # the toolkit's read frees first
    assert dx.calls and set(dx.calls) == {"FreeMemory"}
    assert dx.Validate(log) and dx.calls[-1] == "Validate" and dx.calls.count("Validate") == 1
    assert dx.GetModality() == z.IODCommon.MODALITY.enumCT
    assert z.DX.GetModality(dx) == z.IODCommon.MODALITY.enumCT
    dx.FreeMemory()
    assert dx.calls[-1] == "FreeMemory"
    plain = z.DX()
    assert plain.GetModality() == z.IODCommon.MODALITY.enumDX


def test_override_exception_reaches_the_caller_and_the_object_stays_usable(dx_path):
    dx = Recording()
    dx.fail = True
    log = z.ErrorLog()
    with pytest.raises(ValueError, match="refused"):
        dx.Read(z.Filename(str(dx_path)), log)
    dx.fail = False
    assert dx.Read(z.Filename(str(dx_path)), log)
    assert read_dx(dx_path) == dx


# (what the override returns, what the call gives: a bool or an exception type)
RESULT_CASES = [(True, True), (None, False), (1, True), (0, False), ("yes", RuntimeError)]


@pytest.mark.parametrize("result,expected", RESULT_CASES)
def test_override_results_convert_to_bool(dx_path, result, expected):
    class Reader(z.DX):
        def Read(self, filename, errorlog, pMemMgr):
            assert pMemMgr is None
            return result

    dx = Reader()
    if isinstance(expected, bool):
        assert z.DX.Read(dx, z.Filename(str(dx_path)), z.ErrorLog()) is expected
    else:
        with pytest.raises(expected, match="Unable to cast Python instance"):
            z.DX.Read(dx, z.Filename(str(dx_path)), z.ErrorLog())


def test_override_conversion_errors():
    class NotCallable(z.DX):
        Write = 5

    with pytest.raises(TypeError, match="is not an instance of 'function'"):
        z.DX.Write(NotCallable(), z.Filename("/nonexistent/x.dcs"), z.ErrorLog())

    class BadModality(z.DX):
        def GetModality(self):
            return 3

    with pytest.raises(RuntimeError, match="Unable to cast"):
        z.DX.GetModality(BadModality())

    class NoInit(z.DX):
        def __init__(self):
            pass

    with pytest.raises(TypeError, match="__init__"):
        NoInit()


def test_override_writes_into_the_callers_log(tmp_path):
    class Writer(z.DX):
        def Write(self, filename, errorLog, nTransferSyntax):
            assert nTransferSyntax == z.enumLosslessJPEG
            return z.DX.Write(self, filename, errorLog, nTransferSyntax)

    log = z.ErrorLog()
    assert not z.DX.Write(Writer(), z.Filename(str(tmp_path / "w.dcs")), log)
    assert "Failed to write DX" in log.GetErrorLog().Get()


# ---- Views and lifetimes --------------------------------------------------------------

@pytest.mark.lifetime
def test_palette_views_outlive_the_dx_and_count_as_exports(dx_path):
    dx = read_dx(dx_path)
    red = dx.GetRedLUT()
    assert red.SetSize(4, False)
    np.asarray(red)[:] = [1, 2, 3, 4]
    assert dx.GetRedLUT() is red
    with pytest.raises(BufferError):
        dx.FreeMemory()
    with pytest.raises(BufferError):
        dx.Read(z.Filename(str(dx_path)), z.ErrorLog())
    green = dx.GetGreenLUT()
    del dx
    gc.collect()
    assert list(np.asarray(red)) == [1, 2, 3, 4]
    assert green.GetSize() == 0
    del red, green
    gc.collect()


@pytest.mark.lifetime
def test_palette_view_released_lets_the_dx_free(dx_path):
    dx = read_dx(dx_path)
    blue = dx.GetBlueLUT()
    del blue
    gc.collect()
    dx.FreeMemory()
    assert dx.GetBlueLUT().GetSize() == 0


@pytest.mark.lifetime
def test_image_view_outlives_the_dx_and_goes_stale_on_read(dx_path):
    requires_image2d()
    dx = read_dx(dx_path)
    image = dx.GetXRayData()
    pixels = image.GetUnsigned16()
    del dx
    gc.collect()
    np.testing.assert_array_equal(np.asarray(pixels), PIXELS)
    dx = read_dx(dx_path)
    old = dx.GetXRayData()
    exported = np.asarray(old.GetUnsigned16())
    with pytest.raises(BufferError):
        dx.Read(z.Filename(str(dx_path)), z.ErrorLog())
    np.testing.assert_array_equal(exported, PIXELS)
    del exported
    gc.collect()
    assert dx.Read(z.Filename(str(dx_path)), z.ErrorLog())
    with pytest.raises(RuntimeError):
        old.GetWidth()
    assert dx.GetXRayData().GetWidth() == 10
