// The attribute factory table: for every VR it creates an attribute of the VR's
// class, copies and compares it, lists its values, and the element written from it
// has the length form of the VR table and reads back as the same VR and class.
#include <gtest/gtest.h>

#include <memory>

#include "TestHelpers.h"
#include "attributes/AttributeFactory.h"

using namespace ZORVA;
using namespace ZorvaTest;

namespace {

VR NthVR(int i) { return static_cast<VR>(i); }

// True when p is of the class the VR's value class names.
bool IsOfClass(const AttributeCommon* p, VRClass c)
{
    switch (c) {
    case VRClass::String: return dynamic_cast<const AttributeString*>(p) != nullptr;
    case VRClass::Tag: return dynamic_cast<const AttributeTag*>(p) != nullptr;
    case VRClass::Other: return dynamic_cast<const AttributeOther*>(p) != nullptr;
    case VRClass::Unknown: return dynamic_cast<const AttributeUnknown*>(p) != nullptr;
    case VRClass::Sequence: return dynamic_cast<const AttributeSequence*>(p) != nullptr;
    case VRClass::Integer:
    case VRClass::Float:
        // The numeric classes are told apart by their VR text.
        return p && !dynamic_cast<const AttributeString*>(p) && !dynamic_cast<const AttributeOther*>(p);
    default: return false;
    }
}

} // namespace

TEST(AttributeFactoryTest, CreateCopyCompareAndListEveryVR)
{
    EXPECT_EQ(FindAttributeFactory(VR::None), nullptr);
    EXPECT_EQ(CreateAttribute(VR::None), nullptr);
    std::unique_ptr<AttributeCommon> pTag(CreateAttribute(VR::AT));
    for (int i = 0; i < static_cast<int>(VR::Count); ++i) {
        const VR vr = NthVR(i);
        SCOPED_TRACE(VRToText(vr));
        std::unique_ptr<AttributeCommon> p(CreateAttribute(vr));
        ASSERT_TRUE(p);
        EXPECT_EQ(Text(p->GetVR()), VRToText(vr));
        EXPECT_TRUE(IsOfClass(p.get(), GetVRClass(vr)));
        p->SetTag(0x0011, 0x1000);

        std::unique_ptr<AttributeCommon> pCopy(CloneAttribute(vr, p.get()));
        ASSERT_TRUE(pCopy);
        EXPECT_NE(pCopy.get(), p.get());
        EXPECT_EQ(Text(pCopy->GetVR()), VRToText(vr));
        EXPECT_TRUE(AttributesEqualByVR(vr, p.get(), pCopy.get()));
        EXPECT_FALSE(AttributesEqualByVR(vr, p.get(), nullptr));
        EXPECT_EQ(CloneAttribute(vr, nullptr), nullptr);

        // An attribute of another class is neither copied nor equal by this VR.
        const VR other = GetVRClass(vr) == VRClass::Tag ? VR::UN : VR::AT;
        std::unique_ptr<AttributeCommon> pOther(CreateAttribute(other));
        EXPECT_EQ(CloneAttribute(vr, pOther.get()), nullptr);
        EXPECT_FALSE(AttributesEqualByVR(vr, p.get(), pOther.get()));

        MemoryFile f;
        OpenStream(f);
        EXPECT_TRUE(WriteAttributeValues(vr, f, p.get()));
    }
    MemoryFile g;
    OpenStream(g);
    EXPECT_FALSE(WriteAttributeValues(VR::None, g, pTag.get()));
    EXPECT_FALSE(WriteAttributeValues(VR::AE, g, nullptr));
}

TEST(AttributeFactoryTest, ValuesAreCopiedComparedAndListed)
{
    AttributeString s = MakeString(0x0010, 0x0010, "Doe^John", AttributeString::enumPN);
    std::unique_ptr<AttributeCommon> pCopy(CloneAttribute(VR::PN, &s));
    ASSERT_TRUE(pCopy);
    EXPECT_TRUE(AttributesEqualByVR(VR::PN, &s, pCopy.get()));
    s.SetValue(DcsString("Roe^Jane"), AttributeString::enumPN);
    EXPECT_FALSE(AttributesEqualByVR(VR::PN, &s, pCopy.get()));

    AttributeSignedInt16Bit ss = MakeNumbers<AttributeSignedInt16Bit, short>(0x0028, 0x0106, {-3, 7});
    MemoryFile f;
    OpenStream(f);
    ASSERT_TRUE(WriteAttributeValues(VR::SS, f, &ss));
    EXPECT_EQ(StreamText(f).substr(0, 5), "-3, 7");
    // A numeric attribute of another width is not listed as SS.
    AttributeUnsignedInt16Bit us = MakeNumbers<AttributeUnsignedInt16Bit, unsigned short>(0x0028, 0x0010, {1});
    EXPECT_FALSE(WriteAttributeValues(VR::SS, f, &us));
    EXPECT_EQ(CloneAttribute(VR::SS, &us), nullptr);
}

TEST(AttributeFactoryTest, ElementsFollowTheLengthFormAndReadBack)
{
    for (int i = 0; i < static_cast<int>(VR::Count); ++i) {
        const VR vr = NthVR(i);
        if (vr == VR::SQ) continue; // items and delimiters: the sequence tests
        SCOPED_TRACE(VRToText(vr));
        AttributeManager out;
        AttributeCommon* p = CreateAttribute(vr);
        ASSERT_TRUE(p);
        p->SetTag(0x0011, 0x1000);
        ASSERT_TRUE(out.AdoptAttribute(p));
        // Explicit VR little endian, named in the meta group that the data set write leaves out.
        ASSERT_TRUE(out.AddAttribute(MakeString(0x0002, 0x0010, "1.2.840.10008.1.2.1", AttributeString::enumUI)));
        ErrorLog log;
        MemoryFile f;
        OpenStream(f);
        ASSERT_TRUE(out.WriteDataSet(f, log, true));
        const std::vector<unsigned char> bytes = StreamBytes(f);
        std::size_t nHeader = 8;
        if (GetVRProperties(vr).explicitLength == VRLengthForm::Reserved32) nHeader = 12;
        if (GetVRProperties(vr).explicitLength == VRLengthForm::Long64) nHeader = 14;
        ASSERT_EQ(bytes.size(), nHeader);
        EXPECT_EQ(bytes[4], VRToText(vr)[0]);
        EXPECT_EQ(bytes[5], VRToText(vr)[1]);

        f.SeekToBeginning();
        AttributeManager in;
        ASSERT_TRUE(in.ReadElement(f, log, true, in));
        AttributeCommon* pRead = nullptr;
        ASSERT_TRUE(in.FindAttribute(0x0011, 0x1000, pRead));
        EXPECT_EQ(Text(pRead->GetVR()), VRToText(vr));
        EXPECT_TRUE(IsOfClass(pRead, GetVRClass(vr)));
    }
}
