"""The value types: which overload a Python value reaches, the tuple getters, the
comparisons and hashing of each class, and dates and times against pydicom's parsers."""
import datetime

import pytest
from pydicom.valuerep import DA, DT, TM

import pyZorva as z

TEXT_CLASSES = [z.DcsString, z.DcsLongString, z.DcsUniqueIdentifier, z.DcsLongText, z.DcsShortText,
                z.DcsShortString, z.DcsApplicationEntity, z.DcsDate, z.DcsTime]
DERIVED = [c for c in TEXT_CLASSES if c is not z.DcsString]
OWN_COPY_ARG = {
    z.DcsString: "str", z.DcsLongString: "dcslongstring", z.DcsUniqueIdentifier: "dcsuniqueidentifier",
    z.DcsLongText: "dcslongtext", z.DcsShortText: "dcsshorttext", z.DcsShortString: "dcsshortstring",
    z.DcsApplicationEntity: "dcsapplicationentity", z.DcsDate: "dcsdate", z.DcsTime: "dcstime",
}


def text(value):
    return z.DcsString.Get(value)


# Constructor argument -> the 8-bit text the value holds.
CONSTRUCTION = [
    ((), ""),
    (("abc",), "abc"),
    (("Zürich €",), "Zürich €"),       # str as UTF-8, read back decoded
    ((b"AB",), "AB"),                  # bytes byte for byte
    ((bytearray(b"CD"),), "CD"),
    ((None,), ""),                     # None: a null text, the empty value
    (("ab\0cd",), "ab"),               # up to the first NUL
]


@pytest.mark.parametrize("cls", TEXT_CLASSES, ids=lambda c: c.__name__)
@pytest.mark.parametrize("args,expected", CONSTRUCTION)
def test_constructors_take_text_as_utf8(cls, args, expected):
    value = cls(*args)
    assert type(value) is cls
    assert text(value) == expected


@pytest.mark.parametrize("cls", TEXT_CLASSES, ids=lambda c: c.__name__)
def test_copy_and_keyword_constructors(cls):
    source = cls("20240115")
    copy = cls(**{OWN_COPY_ARG[cls]: source})
    assert text(copy) == "20240115" and copy is not source
    assert text(cls(pstr="x")) == "x"
    if cls is not z.DcsString:
        # Any other value class reaches the DcsString overload and gives its text.
        other = z.DcsLongText("from another class") if cls is not z.DcsLongText else z.DcsDate("20000101")
        assert text(cls(other)) == text(other)
        assert text(cls(dcsstring=other)) == text(other)


def test_invalid_utf8_raises_on_read():
    value = z.DcsString(b"\xff\xfe")
    with pytest.raises(UnicodeDecodeError):
        value.Get()


# The character getters: (character, index) -> result or the error's text.
CHARACTER_CASES = [
    ("a", 0, True),
    ("a", 2, True),
    ("a", 3, False),
    ("é", 0, True),  # one byte in the 8-bit form
    ("ab", 0, "Expected a character, but multi-character string found"),
    ("", 0, "Cannot convert empty string to a character"),
    (None, 0, "Cannot convert None to a character"),
    ("€", 0, "Character code point not in range(0x100)"),
]


@pytest.mark.parametrize("char,index,expected", CHARACTER_CASES)
def test_character_getter(char, index, expected):
    value = z.DcsString("xyz")
    if isinstance(expected, bool):
        assert value.Get(char, index) is expected
    else:
        with pytest.raises(ValueError, match=expected.replace("(", r"\(").replace(")", r"\)")):
            value.Get(char, index)


@pytest.mark.parametrize("index", [-1, 2 ** 32, 1.0])
def test_character_index_out_of_range_is_type_error(index):
    with pytest.raises(TypeError):
        z.DcsString("xyz").Get("a", index)


# Class -> (hashable, compares equal to a same-text DcsString, equal to a same-text str).
COMPARISONS = [
    (z.DcsString, True, False, False),
    (z.DcsLongString, True, False, False),
    (z.DcsApplicationEntity, True, False, False),
    (z.DcsUniqueIdentifier, False, True, True),
    (z.DcsLongText, False, True, True),
    (z.DcsShortText, False, TypeError, True),
    (z.DcsShortString, False, True, True),
    (z.DcsDate, False, True, True),
    (z.DcsTime, False, True, True),
]


@pytest.mark.parametrize("cls,hashable,eq_string,eq_str", COMPARISONS, ids=lambda c: getattr(c, "__name__", None))
def test_comparison_and_hashing(cls, hashable, eq_string, eq_str):
    a, b = cls("1.2"), cls("1.2")
    if hashable:
        # Identity: two values with the same text are distinct.
        assert hash(a) != hash(b) or a is b
        assert a != b and not (a == b) and a == a
        return
    with pytest.raises(TypeError):
        hash(a)
    assert a == b and not (a != b)
    assert (a == "1.2") is eq_str and (a != "1.3") is True
    assert (a == b"1.2") is True
    assert cls() == None and (cls("x") == None) is False  # noqa: E711 (None is a null text)
    if eq_string is TypeError:
        with pytest.raises(TypeError):
            a == z.DcsString("1.2")
    else:
        assert (a == z.DcsString("1.2")) is eq_string
    for operand in (5, [], object()):
        with pytest.raises(TypeError):
            a == operand
        with pytest.raises(TypeError):
            a != operand


def test_datetime_comparison():
    a = z.DcsDateTime(z.DcsDate(2024, 1, 15), z.DcsTime(12, 0, 0, 0))
    b = z.DcsDateTime(a)
    assert a == b and not (a != b)
    assert a != z.DcsDateTime()
    for operand in (None, 5, z.DcsDate(2024, 1, 15)):
        with pytest.raises(TypeError):
            a == operand
    with pytest.raises(TypeError):
        hash(a)


# Class -> operands that __assign__ takes, and one it refuses.
ASSIGNMENTS = [
    (z.DcsLongString, [z.DcsLongString("n")], z.DcsString("n")),
    (z.DcsUniqueIdentifier, [z.DcsUniqueIdentifier("n")], "n"),
    (z.DcsLongText, [z.DcsLongText("n")], z.DcsShortText("n")),
    (z.DcsShortText, [z.DcsShortText("n")], z.DcsLongText("n")),
    (z.DcsShortString, [z.DcsShortString("n")], 5),
    (z.DcsDate, ["n", b"n", z.DcsDate("n")], z.DcsTime("n")),
    (z.DcsTime, ["n", z.DcsTime("n")], z.DcsDate("n")),
]


@pytest.mark.parametrize("cls,accepted,refused", ASSIGNMENTS, ids=lambda c: getattr(c, "__name__", None))
def test_assign_returns_self(cls, accepted, refused):
    for operand in accepted:
        target = cls("old")
        assert target.__assign__(operand) is target
        assert text(target) == "n"
        if isinstance(operand, cls):
            # The target holds a copy: a later change of the operand stays apart.
            operand.__assign__(cls("later"))
            assert text(target) == "n"
    with pytest.raises(TypeError):
        cls("old").__assign__(refused)
    assert not hasattr(z.DcsApplicationEntity, "__assign__")


def test_assign_none_empties_a_date():
    value = z.DcsDate("20240115")
    assert value.__assign__(None) is value and text(value) == ""


DATE_GETS = [
    # (constructor arguments, placeholders, tuple)
    ((2024, 1, 15), (9, 9, 9), (True, 2024, 1, 15)),
    ((2024, 0, 0), (9, 9, 9), (True, 2024, 0, 0)),
    ((), (9, 9, 9), (False, 0, 0, 0)),
    (("20240101-20240202",), (7, 8, 9), (False, 7, 8, 9)),
]


@pytest.mark.parametrize("args,placeholders,expected", DATE_GETS)
def test_date_tuple_getter(args, placeholders, expected):
    assert z.DcsDate(*args).Get(*placeholders) == expected


TIME_GETS = [
    ((12, 30, 45, 5), (1, 2, 3, 4), (True, 12, 30, 45, 5)),
    ((24, 0, 0, 0), (1, 2, 3, 4), (False, 1, 2, 3, 4)),
]


@pytest.mark.parametrize("args,placeholders,expected", TIME_GETS)
def test_time_tuple_getter(args, placeholders, expected):
    assert z.DcsTime(*args).Get(*placeholders) == expected


@pytest.mark.parametrize("call", [
    lambda: z.DcsDate(-1, 1, 1), lambda: z.DcsDate(2024.0, 1, 1), lambda: z.DcsDate(2 ** 32, 1, 1),
    lambda: z.DcsDate(2024, 1, 1).Get(), lambda: z.DcsTime(1, 2, 3, 4).Get(),
    lambda: z.DcsDateTime(z.DcsDate(2024, 1, 1)), lambda: z.DcsDateTime(None),
    lambda: z.DcsDateTime().Set(z.DcsDate(2024, 1, 1), z.DcsTime(1, 0, 0, 0), 40000),
    lambda: z.DcsDateTime().Get(z.DcsDate(), z.DcsTime(), 40000),
    lambda: z.DcsDateTime().Get(z.DcsTime(), z.DcsDate(), 0),
    lambda: z.DcsDate.Today(None), lambda: z.DcsUniqueIdentifier.CreateGUID(1),
])
def test_calls_no_overload_takes(call):
    with pytest.raises(TypeError):
        call()


def test_factories_are_static_and_fresh():
    a, b = z.DcsDate.Today(), z.DcsDate.Today()
    assert a is not b and type(a) is z.DcsDate
    assert DA(text(a)) == datetime.date.today() or DA(text(a)) == datetime.date.today() - datetime.timedelta(1)
    assert isinstance(TM(text(z.DcsTime.Now())), datetime.time)
    u1, u2 = z.DcsUniqueIdentifier.CreateGUID(), z.DcsUniqueIdentifier.CreateGUID()
    assert u1.Get() != u2.Get()
    # Static methods: an instance's call makes a new value too.
    assert type(z.DcsTime("1").Now()) is z.DcsTime and z.DcsDate("x").Today() == a
    uid = z.DcsUniqueIdentifier("x")
    assert uid.SetGUID() is None and uid.Get() not in ("x", u1.Get())


def test_datetime_get_fills_and_copies():
    date, time = z.DcsDate(2024, 1, 15), z.DcsTime(12, 30, 45, 5)
    value = z.DcsDateTime(dcsDate=date, dcsTime=time)
    d, t = z.DcsDate(), z.DcsTime()
    ok, d2, t2, offset = value.Get(d, t, 0)
    assert ok and offset == 0
    assert d2 == date and t2 == time and d == date and t == time
    assert d2 is not d and t2 is not t
    d.__assign__("19990101")
    assert d2 == date


def test_datetime_set_overloads():
    date, time = z.DcsDate(2024, 1, 15), z.DcsTime(12, 30, 45, 5)
    value = z.DcsDateTime()
    assert value.Set(date, time, -500)
    assert value.Get(z.DcsDate(), z.DcsTime(), 7)[3] == -500
    assert value.Set(date)
    ok, d, t, _ = value.Get(z.DcsDate(), z.DcsTime(), 0)
    assert ok and d == date and t == ""
    assert value.SetNow()


# pydicom agrees with the texts the toolkit writes for numbers set from Python.
DATES = [(2024, 1, 15), (1999, 12, 31), (2000, 2, 29)]
TIMES = [(12, 30, 45, 5), (0, 0, 0, 0), (23, 59, 59, 999999)]


@pytest.mark.parametrize("ymd", DATES)
def test_dates_parse_in_pydicom(ymd):
    assert DA(text(z.DcsDate(*ymd))) == datetime.date(*ymd)
    value = z.DcsDate()
    assert value.Set(*ymd)
    assert DA(text(value)) == datetime.date(*ymd)
    back = z.DcsDate(str(DA(datetime.date(*ymd)).strftime("%Y%m%d")))
    assert back.Get(0, 0, 0) == (True,) + ymd


@pytest.mark.parametrize("hmsf", TIMES)
def test_times_parse_in_pydicom(hmsf):
    h, m, s, f = hmsf
    assert TM(text(z.DcsTime(*hmsf))) == datetime.time(h, m, s, f)
    pydicom_text = str(TM(datetime.time(h, m, s, f)).strftime("%H%M%S.%f"))
    assert z.DcsTime(pydicom_text).Get(0, 0, 0, 0) == (True,) + hmsf


def test_ranges_parse_in_pydicom_on_each_side():
    date = z.DcsDate()
    assert date.SetStart(2024, 1, 15) and date.SetEnd(2024, 2, 1)
    start, end = text(date).split("-")
    assert DA(start) == datetime.date(2024, 1, 15) and DA(end) == datetime.date(2024, 2, 1)
    assert date.GetStart(0, 0, 0) == (True, 2024, 1, 15)
    assert date.GetEnd(0, 0, 0) == (True, 2024, 2, 1)
    time = z.DcsTime()
    assert time.SetStart(8, 0, 0, 0) and time.SetEnd(17, 30, 0, 250)
    start, end = text(time).split("-")
    assert TM(start) == datetime.time(8) and TM(end) == datetime.time(17, 30, 0, 250)
    assert time.GetStart(0, 0, 0, 0) == (True, 8, 0, 0, 0)
    assert time.GetEnd(0, 0, 0, 0) == (True, 17, 30, 0, 250)
    # The range setters of the date-time set one end each.
    value = z.DcsDateTime()
    assert value.SetRangeStart(z.DcsDate(2024, 1, 1), z.DcsTime(1, 2, 3, 0), 100)
    assert value.SetRangeEnd(z.DcsDate(2024, 1, 2), z.DcsTime(4, 5, 6, 0))
    ok, d, t, offset = value.Get(z.DcsDate(), z.DcsTime(), 0)
    assert ok and d == "20240101" and offset == 100


DATETIMES = ["20240115123045+0100", "19991231235959.999999-0500", "20000229000000+0000"]


@pytest.mark.parametrize("dt_text", DATETIMES)
def test_datetimes_agree_with_pydicom(dt_text):
    parsed = DT(dt_text)
    date = z.DcsDate(parsed.year, parsed.month, parsed.day)
    time = z.DcsTime(parsed.hour, parsed.minute, parsed.second, parsed.microsecond)
    minutes = int(parsed.utcoffset().total_seconds() // 60)
    offset = minutes // 60 * 100 + minutes % 60 if minutes >= 0 else -((-minutes) // 60 * 100 + (-minutes) % 60)
    value = z.DcsDateTime()
    assert value.Set(date, time, offset)
    ok, d, t, o = value.Get(z.DcsDate(), z.DcsTime(), 0)
    assert ok
    rebuilt = text(d) + text(t) + "%+05d" % o
    assert DT(rebuilt) == parsed


def overloads(method):
    """(parameters after self, first docstring line) of each overload, in order."""
    import re
    found = re.findall(r"^\d+\. \w+\(self: [\w.]+(.*?)\) -> .*\n\n(.*)$", method.__doc__, flags=re.M)
    return [(params.lstrip(", "), doc) for params, doc in found]


NARROW = ("pstr: str", "A value holding the text (UTF-8)")
WIDE = ("pstr: str", "A value holding the wide text")

# The order in which the overloads are tried: the 8-bit text always before the wide one.
INIT_ORDER = [
    (z.DcsString, ["", NARROW, WIDE, "str: pyZorva.DcsString"]),
    (z.DcsLongString, ["", NARROW, WIDE, "dcslongstring: pyZorva.DcsLongString", "dcsstring: pyZorva.DcsString"]),
    (z.DcsDate, ["", "nYear: int, nMonth: int, nDay: int", NARROW, WIDE, "dcsdate: pyZorva.DcsDate",
                 "dcsstring: pyZorva.DcsString"]),
    (z.DcsTime, ["", "nHour: int, nMinute: int, nSecond: int, nSecondFraction: int", NARROW, WIDE,
                 "dcstime: pyZorva.DcsTime", "dcsstring: pyZorva.DcsString"]),
    (z.DcsDateTime, ["", "dcsDate: pyZorva.DcsDate, dcsTime: pyZorva.DcsTime",
                     "dcsdatetime: pyZorva.DcsDateTime"]),
    (z.DcsApplicationEntity, ["", NARROW, WIDE, "dcsstring: pyZorva.DcsString",
                              "dcsapplicationentity: pyZorva.DcsApplicationEntity"]),
]


@pytest.mark.parametrize("cls,expected", INIT_ORDER, ids=lambda c: getattr(c, "__name__", None))
def test_constructor_overload_order(cls, expected):
    found = overloads(cls.__init__)
    assert len(found) == len(expected)
    for (params, doc), want in zip(found, expected):
        if isinstance(want, tuple):
            assert (params, doc) == want
        else:
            assert params == want


def test_comparison_overload_order():
    eq = [params for params, _ in overloads(z.DcsShortString.__eq__)]
    assert eq == ["arg0: str", "arg0: str", "arg0: pyZorva.DcsString", "arg0: pyZorva.DcsShortString"]
    assert [params for params, _ in overloads(z.DcsShortText.__ne__)] == [
        "arg0: str", "arg0: str", "arg0: pyZorva.DcsShortText"]
    docs = [doc for _, doc in overloads(z.DcsString.Get)]
    assert len(docs) == 3 and "8-bit" in docs[1] and "wide" in docs[2]
