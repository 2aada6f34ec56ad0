// The release of a pixel intensity relationship LUT item's record: every value
// emptied (both data arrays, the function text, both first-value arrays) with no
// buffer left, the item reusable, a second release harmless; items released when
// their array is resized or emptied.
#include <gtest/gtest.h>

#include "FgMacrosTestUtil.h"
#include "modules/PixelIntensityRelationshipLutSequence.h"

using namespace ZORVA;
using namespace FgMacrosTest;

namespace {

typedef PixelIntensityRelationshipLutSequence::PixelIntensityRelationshipLUT Lut;

Lut Filled()
{
    Lut lut;
    Array1D<unsigned short> data;
    for (unsigned short v : {0, 10, 20, 30})
        data.Add(v);
    lut.SetLUTData(data);
    lut.SetFirstValueMapped(static_cast<short>(-5));
    lut.SetLUTFunction(Lut::enumToLog);
    return lut;
}

void ExpectReleased(const Lut& lut)
{
    EXPECT_FALSE(lut.HasUnsignedLUTData());
    EXPECT_FALSE(lut.HasSignedLUTData());
    EXPECT_FALSE(lut.HasUnsignedFirstValueMapped());
    EXPECT_FALSE(lut.HasSignedFirstValueMapped());
    EXPECT_EQ(lut.GetUnsignedLUTData().GetSize(), 0u);
    EXPECT_EQ(lut.GetUnsignedLUTData().GetBuffer(), nullptr);
    EXPECT_EQ(lut.GetSignedLUTData().GetBuffer(), nullptr);
    EXPECT_EQ(lut.GetLUTFunction(), Lut::enumUnknownLUTFunction);
    EXPECT_EQ(Text(lut.GetLUTFunctionAsString()), "");
    short nSigned = 0;
    unsigned short nUnsigned = 0;
    EXPECT_FALSE(lut.GetFirstValueMapped(nSigned));
    EXPECT_FALSE(lut.GetFirstValueMapped(nUnsigned));
}

}  // namespace

TEST(LutRecordRelease, ReleasesEveryValueAndStaysUsable)
{
    Lut lut = Filled();
    ASSERT_TRUE(lut.HasUnsignedLUTData());
    ASSERT_TRUE(lut.HasSignedFirstValueMapped());
    for (int nTimes = 0; nTimes < 2; ++nTimes) {
        lut.FreeMemory();
        ExpectReleased(lut);
        EXPECT_TRUE(lut == Lut());
    }
    // Nothing of the released values is written.
    AttributeManager item;
    ErrorLog log;
    lut.GetAttributes(item, log);
    EXPECT_FALSE(Contains(Dump(item), "(0028,3006)"));
    EXPECT_FALSE(Contains(Dump(item), "(0028,9474)"));

    // Filled again after the release.
    lut = Filled();
    EXPECT_TRUE(lut == Filled());
    EXPECT_TRUE(lut.HasUnsignedLUTData());
}

TEST(LutRecordRelease, ArrayReleasesItsItems)
{
    PixelIntensityRelationshipLutSequence sequence;
    Array1D<Lut> items;
    items.Add(Filled());
    items.Add(Filled());
    EXPECT_TRUE(sequence.SetPixelIntensityRelationshipLUTs(items));
    EXPECT_EQ(sequence.GetPixelIntensityRelationshipLUTs().GetSize(), 2u);
    // Resizing makes fresh items; releasing leaves none.
    items.SetSize(3, false);
    for (uint32_t i = 0; i < items.GetSize(); ++i)
        ExpectReleased(items[i]);
    sequence.FreeMemory();
    EXPECT_EQ(sequence.GetPixelIntensityRelationshipLUTs().GetSize(), 0u);
    items.FreeMemory();
    EXPECT_EQ(items.GetSize(), 0u);
    EXPECT_EQ(items.GetBuffer(), nullptr);
}
