#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <sstream>

#include "TestHelpers.h"
#include "attributes/AttributeManagerImpl.h"
#include "core/Filename.h"

using namespace ZORVA;
using namespace ZorvaTest;

namespace {

std::string Dump(AttributeManager& m, bool bShowValues, AttributeManager::ATTRIBUTE_SELECTION nFilter,
                 bool* pResult = nullptr)
{
    MemoryFile file;
    OpenStream(file);
    const bool bResult = m.Dump(file, bShowValues, nFilter);
    if (pResult) *pResult = bResult;
    return StreamText(file);
}

void Fill(AttributeManager& m)
{
    m.AddAttribute(MakeString(0x0008, 0x0060, "CT", AttributeString::enumCS));
    AttributeOther ob;
    ob.SetTag(0x0009, 0x1001);
    Array1D<unsigned char> three(3);
    three[0] = three[1] = three[2] = 0;
    ob.SetValue(three);
    m.AddAttribute(ob);
    AttributeUnknown un;
    un.SetTag(0x0011, 0x1001);
    un.GetBuffer().GrowTo(3);
    m.AddAttribute(un);
    m.AddAttribute(MakeNumbers<AttributeSignedInt64Bit, long>(0x0018, 0x6030, {-(1L << 40), 5}));
    m.AddAttribute(MakeNumbers<AttributeFloat, float>(0x0018, 0x9306, {1.5f}));
    AttributeTag at;
    at.SetTag(0x0020, 0x9165);
    Array1D<Tag> tags(2);
    tags[0] = Tag(0x0008, 0x0016);
    tags[1] = Tag(0x7FE0, 0x0010);
    at.SetValue(tags);
    m.AddAttribute(at);
    AddUS(m, 0x0028, 0x0010, 512);
    m.AddAttribute(MakeNumbers<AttributeSignedInt16Bit, short>(0x0028, 0x0106, {-4}));
    AttributeSequence seq;
    seq.SetTag(0x0040, 0xA730);
    seq.Allocate(2);
    AddUS(*seq[0], 0x0028, 0x0011, 1);
    AddUS(*seq[1], 0x0028, 0x0011, 2);
    m.AddAttribute(seq);
    m.AddAttribute(MakeNumbers<AttributeUnsignedInt32Bit, unsigned int>(0x7778, 0x0010, {4294967295u}));
}

} // namespace

TEST(AttributeDumpTest, EmptyManagerWritesNothing)
{
    AttributeManager m;
    bool bResult = false;
    EXPECT_EQ(Dump(m, true, AttributeManager::enumSelectAll, &bResult), "");
    EXPECT_TRUE(bResult);
}

TEST(AttributeDumpTest, EveryValueKindWithValues)
{
    AttributeManager m;
    Fill(m);
    bool bResult = false;
    const std::string expected =
        "(0008, 0060) CS  CT\r\n"
        "(0009, 1001) OB (PRIVATE) [4 bytes]\r\n"
        "(0011, 1001) UN (PRIVATE) [3 bytes]\r\n"
        "(0018, 6030) SD  -1099511627776, 5\r\n"
        "(0018, 9306) FL  1.500000\r\n"
        "(0020, 9165) AT  (0008, 0016), (7FE0, 0010)\r\n"
        "(0028, 0010) US  512\r\n"
        "(0028, 0106) SS  -4\r\n"
        "(0040, A730) SQ  [2 Items]\r\n"
        "\r\n"
        "Item 1\r\n"
        ">>>>>>>>>>>>>>>>\r\n"
        "    (0028, 0011) US  1\r\n"
        "<<<<<<<<<<<<<<<<\r\n"
        "\r\n"
        "\r\n"
        "Item 2\r\n"
        ">>>>>>>>>>>>>>>>\r\n"
        "    (0028, 0011) US  2\r\n"
        "<<<<<<<<<<<<<<<<\r\n"
        "\r\n"
        "(7778, 0010) UL (NOT DICOS) 4294967295\r\n";
    EXPECT_EQ(Dump(m, true, AttributeManager::enumSelectAll, &bResult), expected);
    EXPECT_TRUE(bResult);

    const std::string withoutValues =
        "(0008, 0060) CS  \r\n"
        "(0009, 1001) OB (PRIVATE) \r\n"
        "(0011, 1001) UN (PRIVATE) \r\n"
        "(0018, 6030) SD  \r\n"
        "(0018, 9306) FL  \r\n"
        "(0020, 9165) AT  \r\n"
        "(0028, 0010) US  \r\n"
        "(0028, 0106) SS  \r\n"
        "(0040, A730) SQ  [2 Items]\r\n"
        "\r\n"
        "Item 1\r\n"
        ">>>>>>>>>>>>>>>>\r\n"
        "    (0028, 0011) US  \r\n"
        "<<<<<<<<<<<<<<<<\r\n"
        "\r\n"
        "\r\n"
        "Item 2\r\n"
        ">>>>>>>>>>>>>>>>\r\n"
        "    (0028, 0011) US  \r\n"
        "<<<<<<<<<<<<<<<<\r\n"
        "\r\n"
        "(7778, 0010) UL (NOT DICOS) \r\n";
    EXPECT_EQ(Dump(m, false, AttributeManager::enumSelectAll), withoutValues);
}

TEST(AttributeDumpTest, FiltersAndReferenceSequences)
{
    AttributeManager m;
    Fill(m);
    // Nothing used: only the sequence, as a reference sequence with its items.
    const std::string used =
        "{Reference Sequence} (0040, A730) SQ  [2 Items]\r\n"
        "\r\n"
        "Item 1\r\n"
        ">>>>>>>>>>>>>>>>\r\n"
        "<<<<<<<<<<<<<<<<\r\n"
        "\r\n"
        "\r\n"
        "Item 2\r\n"
        ">>>>>>>>>>>>>>>>\r\n"
        "<<<<<<<<<<<<<<<<\r\n"
        "\r\n";
    EXPECT_EQ(Dump(m, true, AttributeManager::enumSelectUsed), used);

    const std::string nonDicos =
        "(0009, 1001) OB (PRIVATE) [4 bytes]\r\n"
        "(0011, 1001) UN (PRIVATE) [3 bytes]\r\n"
        "{Reference Sequence} (0040, A730) SQ  [2 Items]\r\n"
        "\r\n"
        "Item 1\r\n"
        ">>>>>>>>>>>>>>>>\r\n"
        "<<<<<<<<<<<<<<<<\r\n"
        "\r\n"
        "\r\n"
        "Item 2\r\n"
        ">>>>>>>>>>>>>>>>\r\n"
        "<<<<<<<<<<<<<<<<\r\n"
        "\r\n"
        "(7778, 0010) UL (NOT DICOS) 4294967295\r\n";
    EXPECT_EQ(Dump(m, true, AttributeManager::enumSelectNonDicos), nonDicos);

    // Under filter 2 the label "(UNUSED)"; a selected sequence whose items hold nothing
    // unused shows the empty-items block.
    AttributeManager u;
    u.AddAttribute(MakeString(0x0008, 0x0060, "CT", AttributeString::enumCS));
    AttributeSequence seq;
    seq.SetTag(0x0040, 0xA730);
    seq.Allocate(1);
    AddUS(*seq[0], 0x0028, 0x0011, 1);
    u.AddAttribute(seq);
    AttributeSequence* p = nullptr;
    u.GetImpl()->GetAttributes()[AttributeKey(0x0040, 0xA730)].m_pAttribute->GetTag();
    p = dynamic_cast<AttributeSequence*>(u.GetImpl()->GetAttributes()[AttributeKey(0x0040, 0xA730)].m_pAttribute);
    AttributeCommon* pInner = nullptr;
    (*p)[0]->FindAttribute(Tag(0x0028, 0x0011), pInner);
    const std::string unused =
        "(0008, 0060) CS (UNUSED) CT\r\n"
        "(0040, A730) SQ (UNUSED) [1 Item]\r\n"
        ">>>>>>>>>>>>>>>>\r\n"
        "    [All Items are Empty]\r\n"
        "<<<<<<<<<<<<<<<<\r\n"
        "\r\n";
    EXPECT_EQ(Dump(u, true, AttributeManager::enumSelectUnused), unused);

    AttributeManager e;
    AttributeSequence empty;
    empty.SetTag(0x0040, 0xA730);
    e.AddAttribute(empty);
    EXPECT_EQ(Dump(e, true, AttributeManager::enumSelectAll), "(0040, A730) SQ  [Empty Sequence]\r\n");
}

TEST(AttributeDumpTest, NestedIndentation)
{
    AttributeManager m;
    AttributeSequence outer;
    outer.SetTag(0x0040, 0xA730);
    outer.Allocate(1);
    AttributeSequence inner;
    inner.SetTag(0x0040, 0xA731);
    inner.Allocate(1);
    AddUS(*inner[0], 0x0028, 0x0010, 3);
    outer[0]->AddAttribute(inner);
    m.AddAttribute(outer);
    const std::string expected =
        "(0040, A730) SQ  [1 Item]\r\n"
        "\r\n"
        "Item 1\r\n"
        ">>>>>>>>>>>>>>>>\r\n"
        "    (0040, A731) SQ  [1 Item]\r\n"
        "\r\n"
        "    Item 1\r\n"
        "    >>>>>>>>>>>>>>>>\r\n"
        "       (0028, 0010) US  3\r\n"
        "    <<<<<<<<<<<<<<<<\r\n"
        "\r\n"
        "<<<<<<<<<<<<<<<<\r\n"
        "\r\n";
    EXPECT_EQ(Dump(m, true, AttributeManager::enumSelectAll), expected);
}

TEST(AttributeDumpTest, ClassMismatchStopsAndUnknownVRIsNoted)
{
    AttributeManager m;
    AttributeHeader* pOdd = new AttributeHeader();
    pOdd->SetTag(0x0010, 0x0010);
    pOdd->SetVR(DcsString("XX"));
    m.AddAttribute(static_cast<AttributeCommon*>(pOdd));
    AttributeHeader* pFake = new AttributeHeader();
    pFake->SetTag(0x0010, 0x0020);
    pFake->SetVR(DcsString("LO"));
    m.AddAttribute(static_cast<AttributeCommon*>(pFake));
    AddUS(m, 0x0028, 0x0010, 1);
    bool bResult = true;
    const std::string text = Dump(m, true, AttributeManager::enumSelectAll, &bResult);
    EXPECT_FALSE(bResult);
    EXPECT_EQ(text, "(0010, 0010) XX   {Error: Unknown VR}\r\n(0010, 0020) LO  ");
}

TEST(AttributeDumpTest, DumpToFileAndStreamPrint)
{
    AttributeManager m;
    m.AddAttribute(MakeString(0x0008, 0x0060, "CT", AttributeString::enumCS));
    const std::string path = std::string(::testing::TempDir()) + "zorva_attribute_dump.txt";
    std::remove(path.c_str());
    ASSERT_TRUE(m.DumpToFile(Filename(path.c_str()), true, AttributeManager::enumSelectAll));
    std::ifstream in(path, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    EXPECT_EQ(ss.str(), "(0008, 0060) CS  CT\r\n");
    std::remove(path.c_str());

    AttributeString* p = nullptr;
    m.FindAttribute(Tag(0x0008, 0x0060), p);
    std::ostringstream os;
    os << *static_cast<AttributeCommon*>(p);
    EXPECT_EQ(os.str(), "{ Tag:(8,96) VR: CS }");
}
