// The image histogram mix-in: what it owns, copies and hands on, and when it tells an
// object that its histogram can be written.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "HistogramTestUtil.h"
#include "modules/ImageHistogramUser.h"

using namespace ZORVA;
using namespace HistogramTest;

TEST(ImageHistogramUser, NewMixInHoldsAnEmptyModule)
{
    ImageHistogramUser user;
    ASSERT_NE(user.GetImageHistogram(), nullptr);
    Array1D<Item> items;
    items.Add(Item());
    EXPECT_TRUE(user.GetHistogramSequence(items));
    EXPECT_EQ(items.GetSize(), 0u);
    EXPECT_TRUE(user == ImageHistogramUser());
}

TEST(ImageHistogramUser, ReadAndWriteCopyWholeModules)
{
    const Module three = ModuleOf({MakeItem<uint16_t>(1, 2), MakeItem<int32_t>(-1, 1), MakeItem<float>(0, 1)});
    ImageHistogramUser user;
    ErrorLog log;
    EXPECT_TRUE(user.Read(three, log));
    Module target;
    EXPECT_TRUE(user.Write(target, log));
    EXPECT_TRUE(target == three);
    EXPECT_EQ(Describe(target), Describe(three));
    EXPECT_EQ(log.NumErrors() + log.NumWarnings(), 0);

    // The owned module is the mix-in's own: changing the target changes nothing there.
    target.GetHistogramSequence()[0].SetBinWidth(40);
    EXPECT_EQ(user.GetHistogramSequence()[0].GetBinWidth(), 2);

    user.FreeMemory();
    EXPECT_EQ(user.GetHistogramSequence().GetSize(), 0u);
    EXPECT_TRUE(user == ImageHistogramUser());
}

TEST(ImageHistogramUser, CopiesAreIndependent)
{
    ImageHistogramUser source;
    Array1D<Item> items;
    items.Add(MakeItem<uint16_t>(1, 2));
    items.Add(MakeItem<uint16_t>(3, 4));
    ASSERT_TRUE(source.SetHistogramSequence(items));
    items[0].SetBinWidth(99);  // the mix-in took a copy
    EXPECT_EQ(source.GetHistogramSequence()[0].GetBinWidth(), 2);

    ImageHistogramUser copy(source);
    EXPECT_TRUE(copy == source);
    copy.GetHistogramSequence()[1].SetLastBinValue(uint16_t(5));
    EXPECT_TRUE(copy != source);
    uint16_t nLast = 0;
    EXPECT_TRUE(source.GetHistogramSequence()[1].GetLastBinValue(nLast));
    EXPECT_EQ(nLast, 4);

    ImageHistogramUser assigned;
    assigned = copy;
    EXPECT_TRUE(assigned == copy);
    const ImageHistogramUser& self = assigned;
    assigned = self;
    EXPECT_TRUE(assigned == copy);
    EXPECT_NE(assigned.GetImageHistogram(), copy.GetImageHistogram());
}

// An object writes its histogram only when this holds: checked against the object's
// own data set, an AIT2D histogram of the right width and sign is written.
TEST(ImageHistogramUser, HistogramIsValidAgainstTheObjectsDataSet)
{
    Item wrongCount = MakeItem<uint16_t>(1, 2);
    wrongCount.SetNumberOfBins(4);
    Item onlyFirst = MakeItem<uint16_t>(1, 2);
    onlyFirst.FreeMemory();
    onlyFirst.SetNumberOfBins(1);
    onlyFirst.SetBinWidth(1);
    onlyFirst.GetHistogramData().Add(3);
    onlyFirst.SetFirstBinValue(uint16_t(1));
    struct Case {
        const char* pName;
        std::vector<Item> items;
        std::vector<Elem> object;
        bool bValidWithDataSet;
        bool bValidWithout;
    };
    const Case cases[] = {
        {"AIT2D unsigned", {MakeItem<uint16_t>(0, 4095)}, {SopClass(kAIT2D), PixelRepresentation("0")}, true, true},
        {"AIT2D signed", {MakeItem<int16_t>(-5, 5)}, {SopClass(kAIT2D), PixelRepresentation("1")}, true, true},
        {"AIT2D, wrong sign", {MakeItem<int16_t>(-5, 5)}, {SopClass(kAIT2D), PixelRepresentation("0")}, false, true},
        {"AIT2D, wrong width", {MakeItem<uint32_t>(0, 5)}, {SopClass(kAIT2D), PixelRepresentation("0")}, false, true},
        {"no items", {}, {SopClass(kAIT2D), PixelRepresentation("0")}, false, false},
        // The module's check does not compare counts and bins; the check without a data set does.
        {"counts and bins differ", {wrongCount}, {SopClass(kAIT2D), PixelRepresentation("0")}, true, false},
        {"no last value", {onlyFirst}, {SopClass(kAIT2D), PixelRepresentation("0")}, false, false},
        {"data set without SOP class", {MakeItem<uint16_t>(0, 1)}, {PixelRepresentation("0")}, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pName);
        ImageHistogramUser user;
        for (const Item& item : c.items)
            user.GetHistogramSequence().Add(item);
        AttributeManager dataSet;
        Fill(dataSet, c.object);
        EXPECT_EQ(user.IsImageHistogramValid(dataSet), c.bValidWithDataSet);
        EXPECT_EQ(user.IsImageHistogramValid(), c.bValidWithout);
        EXPECT_FALSE(dataSet.HasAttribute(Tag(0x0060, 0x3000)));  // the check writes nothing into the object
    }
}
