"""The module as a whole: the registration order, the SOP class getters, and the rules
every class follows (self None refused with TypeError, a docstring on every name)."""
import inspect

import pytest

import pyZorva as z

# The Python names of the registration steps, in step order (a group that is not bound
# yet registers none of its names).
STEP_NAMES = [
    "IMemoryManager", "ZORVA::CustomMemoryManager", "CustomMemoryManager",
    "REDIRECT_LOG_TYPE", "ErrorLog", "Folder", "Filename",
    "Series", "Scan", "ObjectOfInspection", "SopInstance", "DicosFileListing",
    "SectionCommon", "ZORVA::Section", "Section", "FILTER_MATERIAL",
    "OBJECT_OF_INSPECTION_TYPE", "OOI_IMAGE_CHARACTERISTICS", "IMAGE_FLAVOR", "PHOTOMETRIC_INTERPRETATION",
    "TRANSFER_SYNTAX", "VOLUME_MEMORY_POLICY", "ADD_SLICE_FAILURE_POLICY", "ITERATION_DIRECTION", "SCAN_TYPE",
    "IODCommon", "ScanCommon", "AcquisitionContextUser", "XRayEquipmentUser", "ImageCommonUser",
    "FrameOfReferenceUser", "ZORVA::CT", "CT",
    "DcsString", "DcsLongString", "DcsDate", "DcsTime", "DcsDateTime", "DcsUniqueIdentifier",
    "DcsLongText", "DcsShortText", "DcsShortString", "DcsApplicationEntity",
    "MEMORY_POLICY", "MemoryBuffer",
    "Array1DS_UINT16", "Array1DS_INT16", "Array1DS_UINT8", "Array1DS_INT8", "Array1Dfloat",
    "Array1DPoint3Dfloat", "Array1DPoint3DS_UINT16", "Array1DPoint3DS_INT16", "Array1DPoint3DS_UINT8",
    "Array1DPoint3DS_INT8", "Array1DDcsLongString", "Array1DArray2Dfloat", "Array1DArray2DS_UINT16",
    "CustomArray1DDcsLongString",
    "Array2DS_UINT8", "Array2DS_UINT16", "Array2DS_UINT32", "Array2DS_UINT64", "Array2DS_INT8",
    "Array2DS_INT16", "Array2DS_INT32", "Array2DS_INT64", "Array2Dfloat",
    "Point3Dfloat", "Point3DS_UINT16", "Point3DS_INT16", "Point3DS_UINT8", "Point3DS_INT8",
    "Vector3Dfloat", "Vector3DS_UINT16", "Vector3DS_INT16", "Vector3DS_UINT8", "Vector3DS_INT8",
    "SliceIterator", "ImageDataBase", "Volume",
    "Array3DLargefloat", "Array3DLargeS_UINT16", "Array3DLargeS_INT16", "Array3DLargeS_UINT8",
    "Array3DLargeS_INT8",
    "DXDetectorUser", "DXPositioningUser", "XRayGenerationUser", "XRayFiltrationUser", "ZORVA::DX", "DX",
    "ZORVA::TDR", "TDR", "Image2D", "Bitmap", "DcsGUID",
    "GetCT", "GetCTRaw", "GetCTCorrected", "GetDXProcessing",
    "MODALITY", "ACQUISITION_STATUS", "TEST_ARTICLE_TYPE", "GeneralSeriesModule",
    "SOPCLASSUID", "RESULT_DCSCLIENT", "IClient", "DcsClient",
    "RESULT_IDCSSERVER", "RETRIEVE_METHOD", "IDcsServer", "DcsServer", "IReceiveCallback",
    "ZORVA::DataProcessingMultipleConnections", "DataProcessingMultipleConnections",
    "IClientAuthenticationCallback",
]

GETTERS = [
    ("GetCT", "1.2.840.10008.5.1.4.1.1.501.1"),
    ("GetCTRaw", "1.2.840.10008.5.1.4.1.1.501.7.1"),
    ("GetCTCorrected", "1.2.840.10008.5.1.4.1.1.501.8.1"),
    ("GetDXProcessing", "1.2.840.10008.5.1.4.1.1.501.2.2"),
]


# The classes whose comparisons are plain overloaded methods (an operand no overload
# takes raises TypeError); every other class compares through operators.
PLAIN_COMPARISONS = {
    "DcsDate", "DcsTime", "DcsDateTime", "DcsUniqueIdentifier", "DcsLongText", "DcsShortText",
    "DcsShortString", "DcsGUID", "Image2D", "Array1DArray2Dfloat", "Array1DArray2DS_UINT16",
}


def module_classes():
    return [(name, obj) for name, obj in vars(z).items() if inspect.isclass(obj)]


def is_enumeration(cls):
    return hasattr(cls, "__members__") and "__entries" in vars(cls)


def own_methods(cls):
    """The routines a class defines itself (not the binding layer's enumeration
    machinery nor Python's inherited slots)."""
    if is_enumeration(cls):
        return []
    return [(name, obj) for name, obj in vars(cls).items()
            if type(obj).__name__ == "instancemethod" or inspect.isbuiltin(obj)
            or isinstance(obj, staticmethod)]


def test_names_follow_the_step_order():
    present = [name for name in vars(z) if name in STEP_NAMES]
    assert present == [name for name in STEP_NAMES if name in present]
    assert "GetCT" in present and "Volume" in present and "DcsString" in present


def test_absent_names():
    assert z.__doc__ is None
    assert not hasattr(z, "Array1DS_UINT32")
    assert not hasattr(z, "enumPolicy_OwnsData")


@pytest.mark.parametrize("name,uid", GETTERS)
def test_sop_class_getters(name, uid):
    getter = getattr(z, name)
    first, second = getter(), getter()
    assert isinstance(first, z.DcsString)
    assert first.Get() == uid
    assert first is not second and second.Get() == uid
    assert getter.__doc__.startswith(name + "() -> pyZorva.DcsString")
    with pytest.raises(TypeError, match="incompatible function arguments"):
        getter(1)


def test_dcsstring_construction():
    assert z.DcsString().Get() == ""
    assert z.DcsString("abc").Get() == "abc"
    assert z.DcsString(z.DcsString("abc")).Get() == "abc"


def split_top(text):
    """Splits a parameter list at the commas outside brackets."""
    parts, depth, cur = [], 0, ""
    for ch in text:
        if ch in "[(":
            depth += 1
        elif ch in "])":
            depth -= 1
        if ch == "," and depth == 0:
            parts.append(cur.strip())
            cur = ""
        else:
            cur += ch
    if cur.strip():
        parts.append(cur.strip())
    return parts


def sample(type_text):
    """A value of the parameter type, or None when none can be made here."""
    import numpy as np
    simple = {"int": 0, "float": 0.0, "bool": False, "str": "", "dict": {}, "object": 0}
    if type_text in simple:
        return simple[type_text]
    if type_text.startswith("numpy.ndarray"):
        return np.zeros((1, 1, 1), np.uint16)
    if type_text.startswith("pyZorva."):
        cls = getattr(z, type_text[len("pyZorva."):], None)
        if cls is None:
            return None
        if hasattr(cls, "__members__"):
            return list(cls.__members__.values())[0]
        try:
            return cls()
        except TypeError:
            return None
    return None


def overload_arguments(method, name):
    """For each overload of the method, a list of sample values for the arguments
    after self (None where no value of the type can be made)."""
    signatures = [line.split(". ", 1)[-1] for line in method.__doc__.splitlines()
                  if line.startswith(name + "(") or line.split(". ", 1)[-1].startswith(name + "(")]
    result = []
    for sig in signatures:
        if sig.startswith(name + "(*args"):
            continue  # the heading of an overloaded method
        params = sig[len(name) + 1:sig.rindex(") ->")]
        args = []
        for param in split_top(params)[1:]:
            type_text = param.split(": ", 1)[1].split(" = ")[0] if ": " in param else "object"
            args.append(sample(type_text))
        result.append(args)
    return result


def every_method():
    for cls_name, cls in module_classes():
        for name, obj in own_methods(cls):
            if name in ("__init__", "__new__") or isinstance(obj, staticmethod):
                continue
            yield pytest.param(cls, name, id=f"{cls_name}.{name}")


@pytest.mark.parametrize("cls,name", list(every_method()))
def test_self_none_is_refused(cls, name):
    method = getattr(cls, name)
    if name in ("__eq__", "__ne__", "__lt__", "__gt__"):
        if cls.__name__ in PLAIN_COMPARISONS:
            # Plain overloaded methods: no overload takes None as self.
            with pytest.raises(TypeError, match="incompatible function arguments"):
                method(None, cls())
            return
        # Operators give NotImplemented for another type, None included.
        assert method(None, None) is NotImplemented
        return
    overloads = overload_arguments(method, name)
    assert overloads
    for args in overloads:
        if any(a is None for a in args):
            continue  # a parameter type this test cannot make
        with pytest.raises(TypeError, match="incompatible function arguments"):
            method(None, *args)


def public_names():
    for cls_name, cls in module_classes():
        yield pytest.param(cls, None, id=cls_name)
        for name, _ in own_methods(cls):
            yield pytest.param(cls, name, id=f"{cls_name}.{name}")
        for name, obj in vars(cls).items():
            if isinstance(obj, property) and not is_enumeration(cls):
                yield pytest.param(cls, name, id=f"{cls_name}.{name} (property)")
    for name, obj in vars(z).items():
        if callable(obj) and not inspect.isclass(obj):
            yield pytest.param(None, name, id=name)


def overload_docs(doc):
    """The text after each signature of a docstring the binding layer wrote."""
    import re
    if "\nOverloaded function.\n" in doc:
        blocks = re.split(r"^\d+\. ", doc.split("Overloaded function.", 1)[1], flags=re.M)[1:]
    else:
        blocks = [doc]
    return [(block.split("\n", 1) + [""])[1].strip() for block in blocks]


@pytest.mark.parametrize("cls,name", list(public_names()))
def test_every_name_has_a_docstring(cls, name):
    if name is None:
        assert cls.__doc__ and cls.__doc__.strip()
        return
    attr = vars(cls)[name] if cls is not None and isinstance(vars(cls)[name], property) else None
    if attr is not None:
        if type(attr) is not property and attr.__doc__ is None:
            # The binding layer's static property type shadows the property's own
            # docstring: the getter's counts.
            assert all(overload_docs(attr.fget.__doc__)), attr.fget.__doc__
            return
        assert attr.__doc__ and attr.__doc__.strip()
        return
    doc = getattr(z if cls is None else cls, name).__doc__
    assert doc
    texts = overload_docs(doc)
    assert texts and all(texts), doc


# Forms registered although an argument type has no Python class: (class, method,
# a text of the signature that names the form, arguments to try).
NO_CLASS_FORMS = [
    (z.DicosFileListing, "GetFileInfo", "arrayFiles:", ([],)),
    (z.DicosFileListing, "GetSopInstanceFiles", "vSopInstances:", ([],)),
    (z.CT, "Read", "memfile:", (z.MemoryBuffer(), z.ErrorLog())),
    (z.CT, "Write", "memfile:", (z.MemoryBuffer(), z.ErrorLog())),
    (z.CT, "SendOverNetwork", "clientManager:", (object(), z.ErrorLog(), [])),
    (z.CT, "Initialize", "vSeries:", ([], z.ErrorLog(), False)),
    (z.CT, "AddSection", "itStart:", (object(), object())),
    (z.CT, "AddSection", "Array3DLarge<int>", (object(),)),
    (z.CT, "AddSection", "Array3DLarge<unsigned long>", (object(),)),
    (z.DcsServer, "SetCustomAllocators", "apiAllocators:", (object(),)),
]


@pytest.mark.parametrize("cls,name,form,args", NO_CLASS_FORMS,
                         ids=[f"{c.__name__}.{n}({f})" for c, n, f, _ in NO_CLASS_FORMS])
def test_forms_without_argument_class_are_registered_and_refuse(cls, name, form, args):
    assert form in getattr(cls, name).__doc__
    with pytest.raises(TypeError, match="incompatible function arguments"):
        getattr(cls(), name)(*args)
