#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "core/DcsString.h"
#include "memory/Array1D.h"
#include "memory/Point3D.h"

using namespace ZORVA;

TEST(Array1D, ConstructionAndSetSize) {
    Array1D<uint16_t> a;
    EXPECT_TRUE(a.Empty());
    EXPECT_EQ(a.GetCapacity(), 0u);
    EXPECT_EQ(a.GetBuffer(), nullptr);
    Array1D<uint16_t> zero(0);
    EXPECT_EQ(zero.GetBuffer(), nullptr);
    Array1D<uint16_t> four(4);
    EXPECT_EQ(four.GetSize(), 4u);
    EXPECT_EQ(four.GetCapacity(), 4u);
    EXPECT_EQ(four.GetSizeInBytes(), 8u);

    struct Case { uint32_t from; uint32_t size; bool extra; uint32_t capacity; } cases[] = {
        {0, 0, false, 0}, {0, 5, false, 5}, {5, 5, true, 5}, {0, 6, true, 9}, {0, 1, true, 2},
        {1, 0, true, 2}, {0, 2, true, 3}, {0, 3, true, 4}, {0, 10, true, 15}, {0, 11, true, 16},
    };
    for (const Case& c : cases) {
        Array1D<float> arr;
        if (c.from) { ASSERT_TRUE(arr.SetSize(c.from, false)); }
        EXPECT_TRUE(arr.SetSize(c.size, c.extra));
        EXPECT_EQ(arr.GetSize(), c.size);
        EXPECT_EQ(arr.GetCapacity(), c.capacity) << c.from << "->" << c.size;
    }
    Array1D<float> one(1);
    ASSERT_TRUE(one.SetSize(0, true));
    EXPECT_NE(one.GetBuffer(), nullptr);
    // Extra capacity that would not fit in 32 bits is refused.
    Array1D<uint8_t> big;
    EXPECT_FALSE(big.SetSize(3000000000u, true));
    EXPECT_EQ(big.GetSize(), 0u);
    EXPECT_EQ(big.GetCapacity(), 0u);
}

TEST(Array1D, ReserveKeepsTheElementsWhenAllFit) {
    struct Case { uint32_t size; uint32_t reserve; uint32_t newSize; } cases[] = {
        {4, 10, 4}, {3, 8, 3}, {3, 2, 0}, {0, 0, 0}, {4, 4, 4},
    };
    for (const Case& c : cases) {
        Array1D<int16_t> a(c.size);
        for (uint32_t i = 0; i < c.size; ++i) a[i] = int16_t(i * 10 + 1);
        EXPECT_TRUE(a.Reserve(c.reserve));
        EXPECT_EQ(a.GetSize(), c.newSize);
        EXPECT_EQ(a.GetCapacity(), c.reserve);
        for (uint32_t i = 0; i < c.newSize; ++i) EXPECT_EQ(a[i], int16_t(i * 10 + 1));
    }
    // An adopted buffer is copied, never released.
    int16_t caller[3] = {7, 8, 9};
    Array1D<int16_t> o;
    o.SetOverlay(caller, 3);
    EXPECT_TRUE(o.Reserve(5));
    o[0] = 100;
    EXPECT_EQ(caller[0], 7);
    EXPECT_EQ(o[2], 9);
}

TEST(Array1D, ExtendClearZero) {
    Array1D<int32_t> a;
    ASSERT_TRUE(a.SetSize(4, true));  // capacity 6
    for (uint32_t i = 0; i < 4; ++i) a[i] = int32_t(i);
    EXPECT_TRUE(a.Extend(0));
    EXPECT_EQ(a.GetCapacity(), 6u);
    EXPECT_TRUE(a.Extend(3));
    EXPECT_EQ(a.GetCapacity(), 9u);
    EXPECT_EQ(a.GetSize(), 4u);
    EXPECT_EQ(a.GetNumUnusedElements(), 5u);
    for (uint32_t i = 0; i < 4; ++i) EXPECT_EQ(a[i], int32_t(i));
    EXPECT_FALSE(a.Extend(0xFFFFFFFFu));  // would wrap: refused, data kept
    EXPECT_EQ(a.GetSize(), 4u);
    EXPECT_EQ(a.GetCapacity(), 9u);

    a.Zero(7);
    for (uint32_t i = 0; i < 4; ++i) EXPECT_EQ(a[i], 7);
    a[1] = 3;
    a.Zero(a[1]);  // an element of the array itself
    for (uint32_t i = 0; i < 4; ++i) EXPECT_EQ(a[i], 3);

    a.Clear();
    EXPECT_TRUE(a.Empty());
    EXPECT_EQ(a.GetCapacity(), 9u);
    uint32_t n = 99, cap = 99;
    a.GetSize(n);
    a.GetCapacity(cap);
    EXPECT_EQ(n, 0u);
    EXPECT_EQ(cap, 9u);
}

TEST(Array1D, OverlayAndAdd) {
    uint16_t caller[10] = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9};
    {
        Array1D<uint16_t> a;
        EXPECT_TRUE(a.SetOverlay(caller, 10));
        EXPECT_EQ(a.GetSize(), 10u);
        EXPECT_EQ(a.GetCapacity(), 15u);
        EXPECT_EQ(a.GetNumUnusedElements(), 5u);
        EXPECT_EQ(a.GetBuffer(), caller);
        EXPECT_TRUE(a.Add(10));  // grows into an owned buffer, caller's storage untouched
        EXPECT_NE(a.GetBuffer(), caller);
        EXPECT_EQ(a.GetSize(), 11u);
        EXPECT_EQ(a[10], 10);
        EXPECT_EQ(a[3], 3);
    }
    EXPECT_EQ(caller[9], 9);
    {
        Array1D<uint16_t> a;
        a.SetOverlay(caller, 10);
        EXPECT_TRUE(a.Extend(1));
        EXPECT_EQ(a.GetCapacity(), 16u);
        EXPECT_EQ(a.GetSize(), 10u);
        a.FreeMemory();
    }
    EXPECT_EQ(caller[0], 0);

    // Growth sequence of the append: 3, 4, 6, 9, 13, 19, 28, 42.
    Array1D<float> g;
    const uint32_t expected[] = {3, 3, 3, 4, 6, 6, 9, 9, 9, 13, 13, 13, 13, 19};
    for (uint32_t i = 0; i < sizeof(expected) / sizeof(expected[0]); ++i) {
        EXPECT_TRUE(g.Add(float(i)));
        EXPECT_EQ(g.GetCapacity(), expected[i]) << i;
    }
    for (uint32_t i = 0; i < g.GetSize(); ++i) EXPECT_EQ(g[i], float(i));
    // Appending an element of the array itself while it grows.
    Array1D<DcsString> s;
    s.Add(DcsString("first"));
    s.Add(DcsString("second"));
    s.Add(DcsString("third"));
    s.Add(s[0]);
    EXPECT_EQ(s.GetSize(), 4u);
    EXPECT_TRUE(s[3] == "first");
}

TEST(Array1D, CopyAndStrings) {
    Array1D<DcsString> a;
    ASSERT_TRUE(a.SetSize(3, true));
    a[0] = "x";
    a[2] = L"z";
    EXPECT_FALSE(a[1].IsNarrowString());  // default-constructed: no text
    Array1D<DcsString> b(a);
    EXPECT_EQ(b.GetSize(), 3u);
    EXPECT_EQ(b.GetCapacity(), 3u);
    EXPECT_EQ(b.GetNumUnusedElements(), 0u);
    b[0] = "changed";
    EXPECT_TRUE(a[0] == "x");
    EXPECT_TRUE(b[2] == L"z");
    Array1D<DcsString> c;
    c = a;
    EXPECT_TRUE(c[0] == "x");
    const auto& self = c;  // clang warns on a plain "c = c"
    c = self;
    EXPECT_TRUE(c[0] == "x");
    Array1D<DcsString> empty;
    Array1D<DcsString> copyOfEmpty(empty);
    EXPECT_EQ(copyOfEmpty.GetBuffer(), nullptr);
    a.FreeMemory();
    EXPECT_EQ(a.GetSize(), 0u);
    EXPECT_EQ(a.GetBuffer(), nullptr);
}

TEST(Point3D, Comparison) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    struct Case { Point3D<float> a, b; bool eq, ne; } cases[] = {
        {{1, 2, 3}, {1.000005f, 2, 3}, true, false},
        {{1, 2, 3}, {1.00002f, 2, 3}, false, true},
        {{0, 0, 0}, {0.00001f, 0, 0}, true, false},
        {{0, 0, 0}, {0.00002f, 0, 0}, false, true},
        {{100, 0, 0}, {100.00001f, 0, 0}, true, false},
        {{nan, 1, 2}, {nan, 1, 2}, false, false},
        {{inf, 0, 0}, {inf, 0, 0}, false, false},
        {{nan, 1, 2}, {nan, 5, 2}, false, true},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.a == c.b, c.eq) << c.a.x << " " << c.b.x;
        EXPECT_EQ(c.a != c.b, c.ne) << c.a.x << " " << c.b.x;
    }
    EXPECT_TRUE(Point3D<uint16_t>(1, 2, 3) == Point3D<uint16_t>(1, 2, 3));
    EXPECT_TRUE(Point3D<uint16_t>(1, 2, 3) != Point3D<uint16_t>(1, 2, 4));
    EXPECT_FALSE(Point3D<int8_t>(-1, 2, 3) == Point3D<int8_t>(-1, 3, 3));
}

TEST(Point3D, ConstructionAndVector) {
    Point3D<short> p;
    EXPECT_EQ(p.x, 0);
    EXPECT_EQ(p.z, 0);
    p.Set(1, 2, 3);
    EXPECT_EQ(p.y, 2);
    Array1D<Point3D<float>> pts(3);
    EXPECT_TRUE(pts[2] == Point3D<float>(0, 0, 0));
    EXPECT_EQ(pts.GetSizeInBytes(), 36u);
    EXPECT_EQ(sizeof(Point3D<uint8_t>), 3u);
    EXPECT_EQ(sizeof(Vector3D<float>), 12u);

    Vector3D<float> one(2.5f);
    EXPECT_EQ(one.x, 2.5f);
    EXPECT_EQ(one.y, 0.0f);
    EXPECT_EQ(one.z, 0.0f);
    Vector3D<float> fromPoint(Point3D<float>(1, 2, 3));
    EXPECT_TRUE(fromPoint == Vector3D<float>(1, 2, 3));
    Vector3D<uint8_t> v(1, 2, 3);
    v.Set(4, 5, 6);
    EXPECT_EQ(v.z, 6);
}
