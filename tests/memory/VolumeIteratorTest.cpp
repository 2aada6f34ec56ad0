#include <gtest/gtest.h>

#include "memory/Array3DLarge.h"
#include "memory/Volume.h"

using ZORVA::Array2D;
using ZORVA::ImageDataBase;
using ZORVA::Volume;

TEST(VolumeSliceIterator, VisitsEverySliceThenEnds)
{
    Volume v;
    ASSERT_TRUE(v.Allocate(ImageDataBase::enumUnsigned16Bit, 2, 2, 3));
    int nVisited = 0;
    for (Volume::SliceIterator it = v.Begin(); it != v.End(); ++it)
    {
        EXPECT_EQ(it.GetCurrentSlice(), nVisited);
        EXPECT_EQ(it.AsUnsigned16(), v.GetUnsigned16()->GetSlice(static_cast<std::uint32_t>(nVisited)));
        EXPECT_EQ(it.AsSigned16(), nullptr);
        EXPECT_EQ(it.GetVolumeDataType(), ImageDataBase::enumUnsigned16Bit);
        ++nVisited;
    }
    EXPECT_EQ(nVisited, 3);

    Volume::SliceIterator it = v.Begin();
    ++it;
    ++it;
    ++it;
    EXPECT_TRUE(it == v.End());
    EXPECT_EQ(it.GetCurrentSlice(), -1);
    EXPECT_EQ(it.AsUnsigned16(), nullptr);
}

TEST(VolumeSliceIterator, UndefinedAndEmptyVolumes)
{
    Volume undefined;
    Volume::SliceIterator b = undefined.Begin();
    EXPECT_TRUE(b == undefined.End());
    EXPECT_EQ(b.GetVolumeDataType(), ImageDataBase::enumUndefinedDataType);
    EXPECT_EQ(b.AsFloat(), nullptr);
    EXPECT_FALSE(b.InitBegin(undefined));

    Volume empty(ImageDataBase::enumUnsigned16Bit);
    Volume::SliceIterator e = empty.Begin();
    EXPECT_TRUE(e != empty.End());
    EXPECT_EQ(e.GetCurrentSlice(), 0);
    EXPECT_EQ(e.GetVolumeDataType(), ImageDataBase::enumUnsigned16Bit);
    EXPECT_EQ(e.AsUnsigned16(), nullptr);
    ++e;
    EXPECT_TRUE(e == empty.End());
}

TEST(VolumeSliceIterator, EqualityAcrossTypes)
{
    Volume::SliceIterator end1 = Volume().End(), end2;
    EXPECT_TRUE(end1 == end2);
    EXPECT_FALSE(end1 != end2);

    Volume a(ImageDataBase::enumSigned8Bit), b(ImageDataBase::enumFloat);
    Volume::SliceIterator ia = a.Begin(), ib = b.Begin();
    ++ia;
    ++ib;
    EXPECT_FALSE(ia == ib); // both at the end, but of different element types
    EXPECT_TRUE(ia == end2);
    EXPECT_TRUE(ib == end2);

    Volume c, d;
    ASSERT_TRUE(c.Allocate(ImageDataBase::enumFloat, 1, 1, 5));
    ASSERT_TRUE(d.Allocate(ImageDataBase::enumFloat, 2, 2, 5));
    EXPECT_TRUE(c.Begin() + 4 == d.Begin() + 4); // same type and index, other volumes
}

TEST(VolumeSliceIterator, Arithmetic)
{
    Volume v;
    ASSERT_TRUE(v.Allocate(ImageDataBase::enumSigned32Bit, 1, 1, 3));
    Volume::SliceIterator it = v.Begin();
    Volume::SliceIterator two = it + 2;
    EXPECT_EQ(two.GetCurrentSlice(), 2);
    EXPECT_EQ(it.GetCurrentSlice(), 0);
    EXPECT_EQ((it + 3).GetCurrentSlice(), -1);
    EXPECT_EQ((two - 1).GetCurrentSlice(), 1);
    Volume::SliceIterator post = it++;
    EXPECT_EQ(post.GetCurrentSlice(), 1);
    EXPECT_EQ(it.GetCurrentSlice(), 0);

    it -= 1;
    EXPECT_EQ(it.GetCurrentSlice(), -1);
    ++it;
    EXPECT_EQ(it.GetCurrentSlice(), -1); // the end absorbs

    Volume::SliceIterator back = v.Begin();
    --back;
    EXPECT_TRUE(back == v.End());

    Volume::SliceIterator mid = v.Begin();
    mid += 1;
    mid += 0;
    EXPECT_EQ(mid.GetCurrentSlice(), 1);
    mid -= -1;
    EXPECT_EQ(mid.GetCurrentSlice(), 2);

    Volume::SliceIterator copy;
    copy = mid;
    EXPECT_EQ(copy.AsSigned32(), v.GetSigned32()->GetSlice(2));
    const auto& self = copy;  // clang warns on a plain "copy = copy"
    copy = self;
    EXPECT_EQ(copy.GetCurrentSlice(), 2);
}

TEST(VolumeSliceIterator, InitBeginRebinds)
{
    Volume a, b;
    ASSERT_TRUE(a.Allocate(ImageDataBase::enumUnsigned8Bit, 1, 1, 2));
    ASSERT_TRUE(b.Allocate(ImageDataBase::enumUnsigned64Bit, 1, 1, 2));
    Volume::SliceIterator it(a);
    ++it;
    ASSERT_TRUE(it.InitBegin(b));
    EXPECT_EQ(it.GetCurrentSlice(), 0);
    EXPECT_EQ(it.GetVolumeDataType(), ImageDataBase::enumUnsigned64Bit);
    EXPECT_EQ(it.AsUnsigned64(), b.GetUnsigned64()->GetSlice(0));
    Volume undefined;
    EXPECT_FALSE(it.InitBegin(undefined));
    EXPECT_EQ(it.GetVolumeDataType(), ImageDataBase::enumUnsigned64Bit); // unchanged
}
