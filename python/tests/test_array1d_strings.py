"""Arrays of long strings: elements are independent values, GetBuffer's element view
writes through and keeps the array alive, storage replacement is refused while it lives,
SetBuffer writes one element by index."""
import gc

import pytest

import pyZorva as z

CLASSES = [z.Array1DDcsLongString, z.CustomArray1DDcsLongString]


def texts(arr):
    return [element.Get() for element in arr]


def filled(cls, values):
    """An array of the class holding the texts (filled through SetBuffer)."""
    custom = z.CustomArray1DDcsLongString(len(values))
    for i, v in enumerate(values):
        custom.SetBuffer(i, z.DcsLongString(v))
    return custom if cls is z.CustomArray1DDcsLongString else z.Array1DDcsLongString(custom)


@pytest.mark.parametrize("cls", CLASSES, ids=lambda c: c.__name__)
def test_new_arrays(cls):
    arr = cls(3)
    assert arr.GetSize() == 3 and arr.GetCapacity() == 3 and not arr.Empty()
    assert texts(arr) == ["", "", ""]
    for empty in (cls(), cls(0)):
        assert empty.GetSize() == 0 and empty.GetCapacity() == 0 and empty.GetBuffer() is None
    assert arr.GetSize(7) is None and arr.GetCapacity(7) is None


@pytest.mark.parametrize("cls", CLASSES, ids=lambda c: c.__name__)
def test_elements_are_independent_copies(cls):
    arr = filled(cls, ["a", "b"])
    first = arr[0]
    assert isinstance(first, z.DcsLongString) and first is not arr[0]
    first.__assign__(z.DcsLongString("changed"))
    assert texts(arr) == ["a", "b"]
    value = z.DcsLongString("abc")
    arr.Zero(value)
    value.__assign__(z.DcsLongString("later"))
    assert texts(arr) == ["abc", "abc"]


@pytest.mark.parametrize("cls", CLASSES, ids=lambda c: c.__name__)
def test_get_buffer_writes_through(cls):
    arr = filled(cls, ["a", "b", "c"])
    view = arr.GetBuffer()
    assert isinstance(view, z.DcsLongString) and view.Get() == "a"
    view.__assign__(z.DcsLongString("through"))
    assert arr[0].Get() == "through"
    # Zero given the array's own element 0.
    arr.Zero(view)
    assert texts(arr) == ["through"] * 3


@pytest.mark.lifetime
@pytest.mark.parametrize("cls", CLASSES, ids=lambda c: c.__name__)
def test_element_view_keeps_the_array_alive(cls):
    arr = filled(cls, ["kept", "b"])
    view = arr.GetBuffer()
    del arr
    gc.collect()
    assert view.Get() == "kept"
    view.__assign__(z.DcsLongString("still here"))
    assert view.Get() == "still here"


# Calls that would replace the storage: refused while an element view lives.
REPLACING = [
    ("SetSize", (5, False)), ("Reserve", (10,)), ("Extend", (1,)), ("SetOverlay", (0, 2)),
]
# Calls that keep it: allowed.
KEEPING = [("SetSize", (3, False)), ("Extend", (0,)), ("Clear", ()), ("Zero", (z.DcsLongString("z"),))]


@pytest.mark.lifetime
@pytest.mark.parametrize("cls", CLASSES, ids=lambda c: c.__name__)
@pytest.mark.parametrize("name,args", REPLACING)
def test_storage_replacement_refused_while_a_view_lives(cls, name, args):
    arr = filled(cls, ["a", "b", "c"])
    view = arr.GetBuffer()
    with pytest.raises(BufferError, match="Existing exports of data: object cannot be re-sized"):
        getattr(arr, name)(*args)
    assert texts(arr) == ["a", "b", "c"] and view.Get() == "a"
    for keep_name, keep_args in KEEPING:
        getattr(arr, keep_name)(*keep_args)
    del view
    gc.collect()
    result = getattr(arr, name)(*args)
    assert result is (name != "SetOverlay")


@pytest.mark.parametrize("cls", CLASSES, ids=lambda c: c.__name__)
def test_capacities(cls):
    arr = filled(cls, ["a", "b", "c"])
    assert arr.SetSize(3, False) and texts(arr) == ["a", "b", "c"]
    assert arr.SetSize(4, False) and texts(arr) == ["", "", "", ""]
    with pytest.raises(TypeError):
        arr.SetSize(4)
    grown = cls()
    assert grown.SetSize(1, True) and (grown.GetSize(), grown.GetCapacity()) == (1, 2)
    assert grown.SetSize(0, True) and (grown.GetSize(), grown.GetCapacity()) == (0, 2)
    two = filled(cls, ["x", "y"])
    assert two.Extend(2) and (two.GetSize(), two.GetCapacity()) == (2, 4) and texts(two) == ["x", "y"]
    two.Clear()
    assert two.Extend(1) and two.GetSize() == 0
    two.SetSize(5, False)
    assert texts(two) == [""] * 5
    four = filled(cls, ["1", "2", "3", "4"])
    assert four.Reserve(10) and four.GetCapacity() == 10 and texts(four) == ["1", "2", "3", "4"]
    assert four.Reserve(2) and four.GetCapacity() == 2 and texts(four) == []
    assert four.Reserve(0) and four.GetBuffer() is None
    assert cls(2).SetOverlay(0, 2) is False


def test_copies():
    source = filled(z.Array1DDcsLongString, ["a", "b"])
    source.Reserve(5)
    copy = z.Array1DDcsLongString(source)
    assert texts(copy) == ["a", "b"] and copy.GetCapacity() == 2
    copy.GetBuffer().__assign__(z.DcsLongString("changed"))
    assert texts(source) == ["a", "b"]
    custom = filled(z.CustomArray1DDcsLongString, ["c", "d"])
    assert texts(z.Array1DDcsLongString(custom)) == ["c", "d"]
    for operand in (source, custom, None):
        with pytest.raises(TypeError):
            z.CustomArray1DDcsLongString(operand)
    with pytest.raises(TypeError):
        z.Array1DDcsLongString(None)


@pytest.mark.parametrize("cls", CLASSES, ids=lambda c: c.__name__)
def test_index_errors(cls):
    arr = filled(cls, ["a", "b"])
    assert len(list(arr)) == 2
    with pytest.raises(IndexError):
        arr[2]
    arr.Clear()
    with pytest.raises(IndexError):
        arr[0]
    with pytest.raises(TypeError):
        arr[-1]
    for bad in (None, "x", z.DcsString("x")):
        with pytest.raises(TypeError):
            arr.Zero(bad)
    with pytest.raises(BufferError):
        memoryview(arr)


def test_set_buffer():
    arr = z.CustomArray1DDcsLongString(3)
    view = arr.GetBuffer()
    arr.SetBuffer(1, z.DcsLongString("one"))
    arr.SetBuffer(0, value=z.DcsLongString("zero"))
    assert texts(arr) == ["zero", "one", ""] and view.Get() == "zero"
    # At or beyond the size nothing changes and nothing is raised.
    for index in (3, 2 ** 32 - 1):
        assert arr.SetBuffer(index, z.DcsLongString("x")) is None
    assert texts(arr) == ["zero", "one", ""] and arr.GetSize() == 3
    with pytest.raises(TypeError):
        arr.SetBuffer(0, None)
    with pytest.raises(TypeError):
        arr.SetBuffer(-1, z.DcsLongString("x"))
    assert not hasattr(z.Array1DDcsLongString, "SetBuffer")
