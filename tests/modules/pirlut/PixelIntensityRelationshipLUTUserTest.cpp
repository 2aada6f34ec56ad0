// The pixel intensity relationship LUT mix-in: tables converted from a sequence's
// items into entries and back, with the consistency a conversion asks.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "LutTestUtil.h"
#include "modules/PixelIntensityRelationshipLUTUser.h"

namespace pixel_intensity_relationship_lut_user_test {

using namespace ZORVA;
using namespace LutTest;

namespace {

typedef PixelIntensityRelationshipLutSequence Sequence;
typedef Sequence::PixelIntensityRelationshipLUT Lut;
typedef PixelIntensityRelationshipLUTInfo Info;

Lut SignedLut(Lut::LUT_FUNCTION nFunction, short nFirst, uint32_t nEntries)
{
    Lut lut;
    lut.SetLUTFunction(nFunction);
    lut.SetFirstValueMapped(nFirst);
    lut.SetLUTData(ToArray(SignedRamp(nEntries)));
    return lut;
}

Lut UnsignedLut(Lut::LUT_FUNCTION nFunction, unsigned short nFirst, uint32_t nEntries)
{
    Lut lut;
    lut.SetLUTFunction(nFunction);
    lut.SetFirstValueMapped(nFirst);
    lut.SetLUTData(ToArray(UnsignedRamp(nEntries)));
    return lut;
}

const Array1D<Info>& Entries(const PixelIntensityRelationshipLUTUser& user, Array1D<Info>& entries)
{
    user.GetPixelIntensityRelationshipLUT(entries);
    return entries;
}

}  // namespace

TEST(PixelIntensityRelationshipLUTUser, ReadAndWriteBack)
{
    const Sequence sequence =
        MakeSequence({SignedLut(Lut::enumToLinear, -100, 4096), SignedLut(Lut::enumToLog, -100, 4096)});
    PixelIntensityRelationshipLUTUser user;
    ErrorLog log;
    ASSERT_TRUE(user.Read(sequence, log));
    Array1D<Info> entries;
    ASSERT_EQ(Entries(user, entries).GetSize(), 2u);
    for (uint32_t i = 0; i < 2; ++i) {
        Lut lut;
        ASSERT_TRUE(entries[i].GetPixelIntensityRelationshipLUT(lut));
        EXPECT_TRUE(lut == sequence.GetPixelIntensityRelationshipLUTs()[i]);
    }
    Sequence written;
    ASSERT_TRUE(user.Write(written, log));
    EXPECT_TRUE(written == sequence);
    EXPECT_EQ(log.NumErrors() + log.NumWarnings(), 0);
}

TEST(PixelIntensityRelationshipLUTUser, ConversionFailures)
{
    struct Case {
        const char* pName;
        std::vector<Lut> luts;
        bool bExpected;
        std::vector<std::string> entries;  // the function text and data signedness of each entry after the read
    };
    auto describe = [](const Info& info) {
        std::string s = ModulesTest::Text(info.GetLUTFunctionAsString());
        s += info.HasSignedFirstValueMapped() ? " S" : info.HasUnsignedFirstValueMapped() ? " U" : " -";
        s += info.HasSignedLUTData() ? "S" : info.HasUnsignedLUTData() ? "U" : "-";
        return s;
    };
    // Signed first value mapped over unsigned data: what a descriptor of VR SS over data of VR US gives.
    Lut mixed = UnsignedLut(Lut::enumToLog, 0, 16);
    mixed.SetFirstValueMapped(static_cast<short>(-1));
    Lut linearText;
    {
        AttributeManager item;
        PutWords(item, 0x0028, 0x3002, std::vector<unsigned short>{2, 0, 16});
        PutWords(item, 0x0028, 0x3006, std::vector<unsigned short>{1, 2});
        ModulesTest::Put(item, {0x0028, 0x9474, "CS", {"LINEAR"}});
        ErrorLog log;
        linearText.SetAttributes(item, log);
    }
    Lut firstOnly;
    firstOnly.SetLUTFunction(Lut::enumToLinear);
    firstOnly.SetFirstValueMapped(static_cast<unsigned short>(3));
    Lut signedFirstOnly;
    signedFirstOnly.SetLUTFunction(Lut::enumToLinear);
    signedFirstOnly.SetFirstValueMapped(static_cast<short>(-3));

    const Case cases[] = {
        {"mixed signedness", {UnsignedLut(Lut::enumToLinear, 0, 8), mixed, UnsignedLut(Lut::enumToLog, 0, 8)}, false,
         {"TO_LINEAR UU", "TO_LOG --", " --"}},
        {"function LINEAR", {linearText, UnsignedLut(Lut::enumToLog, 0, 8)}, false, {" --", " --"}},
        {"only an unsigned first value", {firstOnly}, true, {"TO_LINEAR U-"}},
        {"only a signed first value", {signedFirstOnly}, false, {"TO_LINEAR --"}},
        {"no items", {}, true, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pName);
        PixelIntensityRelationshipLUTUser user;
        ErrorLog log;
        EXPECT_EQ(user.Read(MakeSequence(c.luts), log), c.bExpected);
        Array1D<Info> entries;
        std::vector<std::string> described;
        for (uint32_t i = 0; i < Entries(user, entries).GetSize(); ++i)
            described.push_back(describe(entries[i]));
        EXPECT_EQ(described, c.entries);
        EXPECT_EQ(user.HasPixelIntensityRelationshipLUT(), !c.entries.empty());
        EXPECT_EQ(log.NumErrors() + log.NumWarnings(), 0);
    }
}

TEST(PixelIntensityRelationshipLUTUser, WriteRefusesAnInconsistentEntry)
{
    const Sequence original = MakeSequence({UnsignedLut(Lut::enumToLinear, 0, 8)});
    Sequence sequence = original;
    Array1D<Info> entries;
    Info good;
    good.SetPixelIntensityRelationshipLUT(UnsignedLut(Lut::enumToLog, 1, 4));
    Info noFunction;
    noFunction.SetFirstValueMapped(static_cast<unsigned short>(1));
    noFunction.SetLUTData(ToArray(UnsignedRamp(4)));
    entries.Add(good);
    entries.Add(noFunction);
    PixelIntensityRelationshipLUTUser user;
    ASSERT_TRUE(user.SetPixelIntensityRelationshipLUT(entries));
    ErrorLog log;
    EXPECT_FALSE(user.Write(sequence, log));
    EXPECT_TRUE(sequence == original);

    // Without entries the sequence is emptied.
    PixelIntensityRelationshipLUTUser empty;
    EXPECT_FALSE(empty.HasPixelIntensityRelationshipLUT());
    EXPECT_TRUE(empty.Write(sequence, log));
    EXPECT_EQ(sequence.GetPixelIntensityRelationshipLUTs().GetSize(), 0u);
    EXPECT_EQ(log.NumErrors() + log.NumWarnings(), 0);
}

TEST(PixelIntensityRelationshipLUTUser, EntriesAndComparison)
{
    Info info;
    const Lut lut = SignedLut(Lut::enumToLinear, -7, 32);
    ASSERT_TRUE(info.SetPixelIntensityRelationshipLUT(lut));
    Lut out;
    ASSERT_TRUE(info.GetPixelIntensityRelationshipLUT(out));
    EXPECT_TRUE(out == lut);
    EXPECT_EQ(info.GetLUTFunction(), Lut::enumToLinear);
    EXPECT_FALSE(info.SetLUTFunction(Lut::enumUnknownLUTFunction));
    EXPECT_TRUE(Info::IsValidLUTFunction(DcsString("TO_LOG")));
    EXPECT_EQ(Info::LUTFunctionFromString(DcsString("TO_LINEAR")), Lut::enumToLinear);

    Array1D<Info> entries;
    entries.Add(info);
    entries.Add(info);
    PixelIntensityRelationshipLUTUser a, b;
    a.SetPixelIntensityRelationshipLUT(entries);
    b.SetPixelIntensityRelationshipLUT(entries);
    EXPECT_TRUE(a == b);
    entries[1].FreeMemory();
    b.SetPixelIntensityRelationshipLUT(entries);
    EXPECT_TRUE(a != b);
    PixelIntensityRelationshipLUTUser copy(a);
    EXPECT_TRUE(copy == a);
    copy.DeletePixelIntensityRelationshipLUT();
    EXPECT_FALSE(copy.HasPixelIntensityRelationshipLUT());
    copy = a;
    EXPECT_TRUE(copy == a);
    copy.FreeMemory();
    EXPECT_FALSE(copy.HasPixelIntensityRelationshipLUT());
}

}  // namespace pixel_intensity_relationship_lut_user_test
