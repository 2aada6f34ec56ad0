#pragma once
// A data set with one element of every class the writer and reader handle
// (pixel data aside) and sequences nested three levels deep.

#include "StreamTestUtil.h"

namespace StreamTest {

inline ZORVA::AttributeOther Other(std::uint16_t g, std::uint16_t e, ZORVA::AttributeOther::OTHER_VR vr,
                                   std::initializer_list<std::uint8_t> bytes)
{
    ZORVA::MemoryBuffer b;
    b.GrowTo(bytes.size());
    std::size_t i = 0;
    for (std::uint8_t x : bytes) b[i++] = x;
    ZORVA::AttributeOther a;
    a.SetTag(g, e);
    a.SetValue(b, vr);
    return a;
}

/// bExplicitOnly adds elements whose VR the dictionary cannot give in implicit VR (private
/// elements, OL); bDicosForms adds, with it, the DICOS-only forms (SD, UD, OD) that plain
/// DICOM readers do not know.
inline void BuildSample(ZORVA::AttributeManager& m, bool bExplicitOnly, bool bDicosForms = false)
{
    using namespace ZORVA;
    m.AddAttribute(Str(0x0008, 0x0016, "1.2.840.10008.5.1.4.1.1.501.2.1", AttributeString::enumUI));
    m.AddAttribute(Str(0x0008, 0x0018, "1.2.826.0.1.3680043.2.1125.1.5", AttributeString::enumUI));
    m.AddAttribute(Str(0x0008, 0x0020, "20240131", AttributeString::enumDA));
    m.AddAttribute(Str(0x0008, 0x0030, "101530", AttributeString::enumTM));
    m.AddAttribute(Str(0x0008, 0x0060, "CT", AttributeString::enumCS));
    m.AddAttribute(Str(0x0008, 0x0070, "Zorva Maker", AttributeString::enumLO));
    m.AddAttribute(Str(0x0008, 0x1030, "Study with an odd length", AttributeString::enumLO));
    m.AddAttribute(Str(0x0010, 0x0010, "Doe^John", AttributeString::enumPN));
    m.AddAttribute(Str(0x0010, 0x1010, "042Y", AttributeString::enumAS));
    m.AddAttribute(Str(0x0018, 0x0050, "0.625", AttributeString::enumDS));
    m.AddAttribute(Str(0x0020, 0x0013, "7", AttributeString::enumIS));
    m.AddAttribute(Str(0x0020, 0x4000, "Image comments", AttributeString::enumLT));
    m.AddAttribute(Str(0x0040, 0xA160, "Unlimited text value", AttributeString::enumUT));
    m.AddAttribute(Str(0x0008, 0x0080, "Institution", AttributeString::enumLO));
    m.AddAttribute(Str(0x0008, 0x0081, "Short text", AttributeString::enumST));
    m.AddAttribute(Str(0x0008, 0x1010, "STATION1", AttributeString::enumSH));
    m.AddAttribute(Str(0x0008, 0x002A, "20240131101530", AttributeString::enumDT));
    m.AddAttribute(Str(0x0040, 0x0241, "AETITLE", AttributeString::enumAE));
    {
        Array1D<DcsString> v(3);
        v[0] = "ORIGINAL";
        v[1] = "PRIMARY";
        v[2] = "AXIAL";
        AttributeString a;
        a.SetTag(0x0008, 0x0008);
        a.SetValue(v, AttributeString::enumCS);
        m.AddAttribute(a);
    }
    m.AddAttribute(Num<AttributeUnsignedInt16Bit, unsigned short>(0x0028, 0x0010, {512}));
    m.AddAttribute(Num<AttributeUnsignedInt16Bit, unsigned short>(0x0028, 0x0011, {256}));
    m.AddAttribute(Num<AttributeSignedInt16Bit, short>(0x0018, 0x9219, {-1024}));
    m.AddAttribute(Num<AttributeUnsignedInt32Bit, unsigned int>(0x0028, 0x9001, {70000u, 3u}));
    m.AddAttribute(Num<AttributeSignedInt32Bit, int>(0x0018, 0x6020, {-70000}));
    m.AddAttribute(Num<AttributeFloat, float>(0x0070, 0x0022, {1.5f, -2.25f}));
    m.AddAttribute(Num<AttributeDouble, double>(0x0018, 0x9087, {1234.5}));
    {
        Array1D<Tag> v(2);
        v[0] = Tag(0x0010, 0x0010);
        v[1] = Tag(0x7FE0, 0x0010);
        AttributeTag a;
        a.SetValue(v);
        a.SetTag(0x0020, 0x9165);
        m.AddAttribute(a);
    }
    m.AddAttribute(Other(0x0042, 0x0011, AttributeOther::enumOB, {1, 2, 3, 4}));
    m.AddAttribute(Other(0x0028, 0x1201, AttributeOther::enumOW, {0x34, 0x12, 0x78, 0x56}));
    m.AddAttribute(Other(0x0064, 0x0009, AttributeOther::enumOF, {0, 0, 0x80, 0x3F}));
    if (bExplicitOnly) {
        m.AddAttribute(Other(0x0066, 0x0040, AttributeOther::enumOL, {1, 0, 0, 0, 2, 0, 0, 0}));
        MemoryBuffer b;
        b.GrowTo(4);
        b[0] = 'a';
        b[1] = 'b';
        b[2] = 'c';
        b[3] = 'd';
        AttributeUnknown u;
        u.SetTag(0x0009, 0x1001);
        u.SetValue(b);
        m.AddAttribute(u);
        m.AddAttribute(Str(0x0009, 0x0010, "ZORVA TEST", AttributeString::enumLO));
    }
    if (bExplicitOnly && bDicosForms) {
        m.AddAttribute(Num<AttributeSignedInt64Bit, long>(0x4010, 0x1070, {-5000000000L}));
        m.AddAttribute(Num<AttributeUnsignedInt64Bit, unsigned long>(0x4010, 0x1071, {5000000000UL}));
        m.AddAttribute(Other(0x4010, 0x1072, AttributeOther::enumOD, {0, 0, 0, 0, 0, 0, 0xF0, 0x3F}));
    }

    // Sequences: (0040,A730) three levels deep, and an empty item and an empty sequence.
    AttributeSequence level3;
    level3.SetTag(0x0040, 0xA730);
    level3.AppendItem()->AddAttribute(Str(0x0040, 0xA160, "level three", AttributeString::enumUT));
    AttributeSequence level2;
    level2.SetTag(0x0040, 0xA730);
    AttributeSequence::SequenceItem* p2 = level2.AppendItem();
    p2->AddAttribute(Str(0x0040, 0xA040, "CONTAINER", AttributeString::enumCS));
    p2->AddAttribute(level3);
    level2.AppendItem(); // empty item
    AttributeSequence level1;
    level1.SetTag(0x0040, 0xA730);
    AttributeSequence::SequenceItem* p1 = level1.AppendItem();
    p1->AddAttribute(Str(0x0040, 0xA040, "TEXT", AttributeString::enumCS));
    p1->AddAttribute(Num<AttributeUnsignedInt16Bit, unsigned short>(0x0028, 0x0010, {9}));
    p1->AddAttribute(level2);
    level1.AppendItem()->AddAttribute(Str(0x0040, 0xA040, "NUM", AttributeString::enumCS));
    m.AddAttribute(level1);
    AttributeSequence empty;
    empty.SetTag(0x0008, 0x1115);
    m.AddAttribute(empty);
}

} // namespace StreamTest
