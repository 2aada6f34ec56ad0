"""The Point3D and Vector3D classes: the overload passes of their constructors, the
conversions of components, the float tolerance of equality (numpy.float32 as oracle),
copies and hashing."""
import copy
import math

import numpy as np
import pytest

import pyZorva as z

# suffix, smallest and largest component (None: float)
TYPES = [("float", None, None), ("S_UINT16", 0, 2**16 - 1), ("S_INT16", -2**15, 2**15 - 1),
         ("S_UINT8", 0, 2**8 - 1), ("S_INT8", -2**7, 2**7 - 1)]
INTEGER_TYPES = [t for t in TYPES if t[1] is not None]
SUFFIXES = [t[0] for t in TYPES]


class Index:
    def __init__(self, n):
        self.n = n

    def __index__(self):
        return self.n


def xyz(p):
    return (p.x, p.y, p.z)


def point(suffix, *args, **kwargs):
    return getattr(z, "Point3D" + suffix)(*args, **kwargs)


def vector(suffix, *args, **kwargs):
    return getattr(z, "Vector3D" + suffix)(*args, **kwargs)


@pytest.mark.parametrize("make", [point, vector], ids=["point", "vector"])
@pytest.mark.parametrize("args, kwargs, expected", [
    ((), {}, (0, 0, 0)),
    ((7,), {}, (7, 0, 0)),
    ((), {"cz": 2}, (0, 0, 2)),
    ((1, 2, 3), {}, (1, 2, 3)),
    ((), {"cz": 3, "cx": 1, "cy": 2}, (1, 2, 3)),
    ((True, Index(2), 3), {}, (1, 2, 3)),
])
@pytest.mark.parametrize("suffix", SUFFIXES)
def test_construction(suffix, make, args, kwargs, expected):
    p = make(suffix, *args, **kwargs)
    assert xyz(p) == expected
    if suffix == "float":
        assert all(type(c) is float for c in xyz(p))
    else:
        assert all(type(c) is int for c in xyz(p))


@pytest.mark.parametrize("make", [point, vector], ids=["point", "vector"])
def test_float_construction_passes(make):
    # one float: the three-value constructor in the conversion pass for points, the
    # one-value constructor in the first pass for vectors; y and z 0 either way
    assert xyz(make("float", 1.5)) == (1.5, 0.0, 0.0)
    assert xyz(make("float", cx=1.5)) == (1.5, 0.0, 0.0)
    assert xyz(make("float", 2)) == (2.0, 0.0, 0.0)
    assert xyz(make("float", 1.5, 2.5, 3.5)) == (1.5, 2.5, 3.5)
    assert xyz(make("float", 0.1)) == (float(np.float32(0.1)), 0.0, 0.0)
    assert xyz(make("float", 1e40, -1e40)) == (math.inf, -math.inf, 0.0)
    assert math.isnan(make("float", math.nan).x)


@pytest.mark.parametrize("make", [point, vector], ids=["point", "vector"])
@pytest.mark.parametrize("suffix, lo, hi", INTEGER_TYPES, ids=[t[0] for t in INTEGER_TYPES])
def test_integer_component_range(suffix, lo, hi, make):
    assert xyz(make(suffix, lo, hi, 0)) == (lo, hi, 0)
    for bad in (lo - 1, hi + 1, 1.0, None, "1"):
        with pytest.raises(TypeError):
            make(suffix, bad, 0, 0)
        with pytest.raises(TypeError):
            make(suffix, 0, 0, bad)
        p = make(suffix, 1, 2, 3)
        with pytest.raises(TypeError):
            p.x = bad
        with pytest.raises(TypeError):
            p.Set(bad, 0, 0)
        assert xyz(p) == (1, 2, 3)
    p = make(suffix)
    p.x, p.y, p.z = hi, Index(lo), True
    assert xyz(p) == (hi, lo, 1)


@pytest.mark.parametrize("make", [point, vector], ids=["point", "vector"])
def test_float_components(make):
    p = make("float", 1, 2, 3)
    p.x = 0.1
    p.y = 2
    assert xyz(p) == (float(np.float32(0.1)), 2.0, 3.0)
    with pytest.raises(TypeError):
        p.z = None
    with pytest.raises(TypeError):
        p.z = "1"
    assert p.z == 3.0


@pytest.mark.parametrize("make", [point, vector], ids=["point", "vector"])
@pytest.mark.parametrize("suffix", SUFFIXES)
def test_set(suffix, make):
    p = make(suffix)
    assert p.Set(1, 2, 3) is None and xyz(p) == (1, 2, 3)
    p.Set(cz=6, cx=4, cy=5)
    assert xyz(p) == (4, 5, 6)
    with pytest.raises(TypeError):
        p.Set(1, 2)
    with pytest.raises(AttributeError):
        p.w = 1


def test_vector_from_point():
    assert z.Vector3Dfloat(z.Point3Dfloat(1, 2, 3)) == z.Vector3Dfloat(1, 2, 3)
    assert xyz(z.Vector3DS_INT8(z.Point3DS_INT8(-1, 2, -3))) == (-1, 2, -3)
    for bad in (lambda: z.Vector3Dfloat(z.Vector3Dfloat(1, 2, 3)), lambda: z.Vector3DS_INT16(z.Point3Dfloat()),
                lambda: z.Point3Dfloat(z.Vector3Dfloat()), lambda: z.Point3DS_UINT8(z.Point3DS_INT8())):
        with pytest.raises(TypeError):
            bad()


def oracle_equal(a, b):
    with np.errstate(invalid="ignore"):  # inf - inf
        d = [abs(np.float32(np.float32(u) - np.float32(v))) for u, v in zip(a, b)]
    tol = np.float32(1e-5)
    return all(x <= tol for x in d), any(x > tol for x in d)


FLOAT_PAIRS = [
    ((1, 2, 3), (1.000005, 2, 3)),
    ((1, 2, 3), (1.00002, 2, 3)),
    ((0, 0, 0), (0.00001, 0, 0)),
    ((0, 0, 0), (0.00002, 0, 0)),
    ((100, 0, 0), (100.00001, 0, 0)),
    ((1, 0, 0), (1.00001, 0, 0)),
    ((0, 0, 0), (0, 0, -0.0)),
    ((0, 0, 5), (0, 0, 5.00001)),
    ((math.nan, 0, 0), (math.nan, 0, 0)),
    ((math.nan, 0, 0), (math.nan, 1, 0)),
    ((0, math.inf, 0), (0, math.inf, 0)),
    ((0, 1, 0), (0, math.inf, 0)),
]


@pytest.mark.parametrize("make", [point, vector], ids=["point", "vector"])
@pytest.mark.parametrize("a, b", FLOAT_PAIRS)
def test_float_equality_against_float32(make, a, b):
    pa, pb = make("float", *a), make("float", *b)
    assert (pa == pb, pa != pb) == oracle_equal(a, b)
    assert (pb == pa, pb != pa) == oracle_equal(b, a)


def test_nan_point_against_itself():
    p = z.Point3Dfloat(math.nan, 1, 2)
    assert (p == p) is False and (p != p) is False


@pytest.mark.parametrize("make", [point, vector], ids=["point", "vector"])
@pytest.mark.parametrize("suffix", [t[0] for t in INTEGER_TYPES])
def test_integer_equality(suffix, make):
    a = make(suffix, 1, 2, 3)
    assert a == make(suffix, 1, 2, 3) and not (a != make(suffix, 1, 2, 3))
    for other in [(2, 2, 3), (1, 3, 3), (1, 2, 4)]:
        assert (a == make(suffix, *other)) is False and (a != make(suffix, *other)) is True


@pytest.mark.parametrize("suffix", SUFFIXES)
def test_comparison_with_other_classes(suffix):
    p, v = point(suffix, 1, 2, 3), vector(suffix, 1, 2, 3)
    other = point("S_UINT16" if suffix == "float" else "float", 1, 2, 3)
    for a, b in [(p, v), (v, p), (p, other), (p, None), (v, 5)]:
        assert (a == b) is False and (a != b) is True
    for obj in (p, v):
        with pytest.raises(TypeError):
            hash(obj)


@pytest.mark.parametrize("make_copy", [copy.copy, copy.deepcopy, lambda p: type(p)(p)],
                         ids=["copy", "deepcopy", "constructor"])
@pytest.mark.parametrize("suffix", SUFFIXES)
def test_point_copies(suffix, make_copy):
    p = point(suffix, 1, 2, 3)
    c = make_copy(p)
    assert type(c) is type(p) and c is not p and c == p
    c.x = 9
    assert p.x == 1
    with pytest.raises(TypeError):
        p.__deepcopy__(None)


@pytest.mark.parametrize("suffix", SUFFIXES)
def test_vector_copies(suffix):
    v = vector(suffix, 1, 2, 3)
    c = copy.copy(v)
    assert type(c) is type(v) and c is not v and c == v
    c.Set(4, 5, 6)
    assert xyz(v) == (1, 2, 3)
    with pytest.raises(TypeError):
        copy.deepcopy(v)  # no deep copy for vectors
