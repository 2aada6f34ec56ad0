// File meta information group: layout written, fixed elements, reading with its
// status codes, and the check of group 0002.

#include <gtest/gtest.h>

#include "StreamTestUtil.h"

using namespace ZORVA;
using namespace StreamTest;

namespace {

const char* const kExplicitLE = "1.2.840.10008.1.2.1";

std::uint32_t ReadLE32(const std::vector<std::uint8_t>& v, std::size_t nOffset)
{
    return std::uint32_t(v[nOffset]) | (std::uint32_t(v[nOffset + 1]) << 8) | (std::uint32_t(v[nOffset + 2]) << 16) |
           (std::uint32_t(v[nOffset + 3]) << 24);
}

} // namespace

TEST(MetaInformationWrite, PreamblePrefixAndPatchedGroupLength)
{
    AttributeManager m;
    AddMetaBasics(m, kExplicitLE);
    m.AddAttribute(Str(0x0010, 0x0010, "Doe^John", AttributeString::enumPN));
    MemoryFile file;
    OpenEmpty(file);
    ErrorLog log;
    ASSERT_TRUE(m.WriteStream(file, log)) << LogText(log);
    const std::vector<std::uint8_t> v = AllBytes(file);
    ASSERT_GT(v.size(), 144u);
    for (int i = 0; i < 128; ++i) ASSERT_EQ(v[i], 0) << i;
    EXPECT_EQ(std::string(v.begin() + 128, v.begin() + 132), "DICM");
    // (0002,0000) UL, length 4, value.
    const std::vector<std::uint8_t> head = {0x02, 0x00, 0x00, 0x00, 'U', 'L', 4, 0};
    EXPECT_TRUE(std::equal(head.begin(), head.end(), v.begin() + 132));
    const std::uint32_t nGroupLength = ReadLE32(v, 140);
    // The first data set element (0010,0010) follows the group.
    const std::size_t nDataSet = 144 + nGroupLength;
    ASSERT_LT(nDataSet + 4, v.size());
    EXPECT_EQ(v[nDataSet], 0x10);
    EXPECT_EQ(v[nDataSet + 1], 0x00);
    EXPECT_EQ(v[nDataSet + 2], 0x10);
    EXPECT_EQ(v[nDataSet + 3], 0x00);
    AttributeUnsignedInt32Bit* pLength = nullptr;
    ASSERT_TRUE(m.FindAttribute(0x0002, 0x0000, pLength));
    EXPECT_EQ((*pLength)[0], nGroupLength);
    EXPECT_EQ(file.GetEndian(), 0);
}

TEST(MetaInformationWrite, FixedElementsReplaceTheCallers)
{
    AttributeManager m;
    AddMetaBasics(m, kExplicitLE);
    m.AddAttribute(Str(0x0002, 0x0012, "1.2.3", AttributeString::enumUI));
    m.AddAttribute(Str(0x0002, 0x0004, "V02A", AttributeString::enumCS));
    m.AddAttribute(Str(0x0002, 0x0013, "OTHER", AttributeString::enumSH));
    MemoryFile file;
    OpenEmpty(file);
    ErrorLog log;
    ASSERT_TRUE(m.WriteMetaInformation(file, log)) << LogText(log);
    EXPECT_EQ(StringOf(m, 0x0002, 0x0012), "732046103.28917.40362.903471.26083740519630728");
    EXPECT_EQ(StringOf(m, 0x0002, 0x0004), "V03");
    EXPECT_EQ(StringOf(m, 0x0002, 0x0013), "1.0.1");
    AttributeOther* pVersion = nullptr;
    ASSERT_TRUE(m.FindAttribute(0x0002, 0x0001, pVersion));
    EXPECT_EQ(pVersion->GetSizeInBytes(), 2u);

    // Read back, the same group.
    AttributeManager back;
    file.SeekToBeginning();
    ErrorLog log2;
    ASSERT_TRUE(back.ReadMetaInformation(file, log2)) << LogText(log2);
    EXPECT_EQ(back.GetMetaInformationStatus(), 0u);
    EXPECT_EQ(StringOf(back, 0x0002, 0x0012), "732046103.28917.40362.903471.26083740519630728");
    EXPECT_EQ(StringOf(back, 0x0002, 0x0010), kExplicitLE);
    EXPECT_EQ(log2.NumErrors(), 0) << LogText(log2);
}

TEST(MetaInformationWrite, FailedCheckWritesNothingAfterThePrefix)
{
    AttributeManager m;
    m.AddAttribute(Str(0x0002, 0x0010, kExplicitLE, AttributeString::enumUI)); // no SOP class / instance
    MemoryFile file;
    OpenEmpty(file);
    ErrorLog log;
    EXPECT_FALSE(m.WriteMetaInformation(file, log));
    EXPECT_EQ(file.GetSize(), 132u);
    EXPECT_TRUE(LogHas(log, "Missing required attribute meta info's SOP Class UID"));
    EXPECT_TRUE(LogHas(log, "Missing required attribute meta info's SOP Instance UID"));
}

// ---------------------------------------------------------------- check

struct CheckCase
{
    const char* pName;
    void (*pFill)(AttributeManager&);
    bool bResult;
    std::vector<std::string> vMessages;
    int nUnknownCount; // expected count of "Unknown attribute present with meta data." (-1: not checked)
};

void FillComplete(AttributeManager& m)
{
    m.AddAttribute(Num<AttributeUnsignedInt32Bit, unsigned int>(0x0002, 0x0000, {0u}));
    MemoryBuffer b;
    b.GrowTo(2);
    b[0] = 0;
    b[1] = 1;
    AttributeOther version;
    version.SetTag(0x0002, 0x0001);
    version.SetValue(b, AttributeOther::enumOB);
    m.AddAttribute(version);
    AddMetaBasics(m, kExplicitLE);
    m.AddAttribute(Str(0x0002, 0x0004, "V03", AttributeString::enumCS));
    m.AddAttribute(Str(0x0002, 0x0012, "1.2.3", AttributeString::enumUI));
}

TEST(MetaInformationCheck, Table)
{
    const std::vector<CheckCase> cases = {
        {"complete", [](AttributeManager& m) { FillComplete(m); }, true, {}, 0},
        {"version missing is only reported",
         [](AttributeManager& m) {
             FillComplete(m);
             m.DeleteAttribute(0x0002, 0x0004);
         },
         true,
         {"Missing required attribute meta info's DICOS Version"},
         0},
        {"version V02",
         [](AttributeManager& m) {
             FillComplete(m);
             m.AddAttribute(Str(0x0002, 0x0004, "V02", AttributeString::enumCS));
         },
         false,
         {"Invalid meta info DICOS Version: V02"},
         0},
        {"meta info version of 3 bytes",
         [](AttributeManager& m) {
             FillComplete(m);
             MemoryBuffer b;
             b.GrowTo(3);
             AttributeOther v;
             v.SetTag(0x0002, 0x0001);
             v.SetValue(b, AttributeOther::enumOB);
             m.AddAttribute(v);
         },
         false,
         {"Attribute must be 2 bytes in length."},
         0},
        {"two SOP class values",
         [](AttributeManager& m) {
             FillComplete(m);
             Array1D<DcsString> v(2);
             v[0] = "1.2";
             v[1] = "1.3";
             AttributeString a;
             a.SetTag(0x0002, 0x0002);
             a.SetValue(v, AttributeString::enumUI);
             m.AddAttribute(a);
         },
         false,
         {"Attribute must have 1 value."},
         0},
        {"unknown element among the required",
         [](AttributeManager& m) {
             FillComplete(m);
             m.AddAttribute(Str(0x0002, 0x0005, "X", AttributeString::enumCS));
         },
         false,
         {"Missing required attribute meta info's Transfer Syntax",
          "Missing required attribute meta info's Implementation UID"},
         3},
        {"private info without creator",
         [](AttributeManager& m) {
             FillComplete(m);
             MemoryBuffer b;
             b.GrowTo(2);
             AttributeOther a;
             a.SetTag(0x0002, 0x0102);
             a.SetValue(b, AttributeOther::enumOB);
             m.AddAttribute(a);
         },
         false,
         {"Attribute missing when tag (0x0002, 0x0102) is present."},
         0},
        {"private creator without info",
         [](AttributeManager& m) {
             FillComplete(m);
             m.AddAttribute(Str(0x0002, 0x0100, "1.2.3", AttributeString::enumUI));
         },
         false,
         {"Missing required conditional tag. Must be present if tag (0x0002, 0x0100) is present."},
         0},
        {"source application title with two values",
         [](AttributeManager& m) {
             FillComplete(m);
             Array1D<DcsString> v(2);
             v[0] = "A";
             v[1] = "B";
             AttributeString a;
             a.SetTag(0x0002, 0x0016);
             a.SetValue(v, AttributeString::enumAE);
             m.AddAttribute(a);
         },
         false,
         {"Attribute must have no more than 1 value."},
         0},
    };
    for (const CheckCase& c : cases) {
        AttributeManager m;
        c.pFill(m);
        ErrorLog log;
        std::uint16_t nPassed = 0;
        EXPECT_EQ(m.CheckMetaInformation(log, nPassed), c.bResult) << c.pName << "\n" << LogText(log);
        for (const std::string& s : c.vMessages) EXPECT_TRUE(LogHas(log, s)) << c.pName << ": " << s << "\n" << LogText(log);
        if (c.vMessages.empty()) {
            EXPECT_EQ(log.NumErrors(), 0) << c.pName << "\n" << LogText(log);
        }
        if (c.nUnknownCount >= 0) {
            EXPECT_EQ(CountOf(LogText(log), "Unknown attribute present with meta data."), c.nUnknownCount) << c.pName;
        }
    }
}

TEST(MetaInformationCheck, CountsThePassedElements)
{
    AttributeManager m;
    FillComplete(m);
    m.AddAttribute(Str(0x0002, 0x0013, "1.0", AttributeString::enumSH));
    ErrorLog log;
    std::uint16_t nPassed = 0;
    ASSERT_TRUE(m.CheckMetaInformation(log, nPassed));
    EXPECT_EQ(nPassed, 8);
}

// ---------------------------------------------------------------- reading

struct ReadCase
{
    const char* pName;
    std::vector<std::uint8_t> bytes;
    bool bResult;
    std::uint32_t nStatus;
    std::string strMessage; // empty: no error expected
};

TEST(MetaInformationRead, Table)
{
    std::vector<ReadCase> cases;
    cases.push_back({"valid", MetaGroup(kExplicitLE).Vector(), true, 0, ""});
    {
        std::vector<std::uint8_t> v = MetaGroup(kExplicitLE).Vector();
        v[128] = 'X';
        cases.push_back({"no DICM", v, false, 3, "Missing DICM prefix"});
    }
    {
        std::vector<std::uint8_t> v = MetaGroup(kExplicitLE).Vector();
        v[140] += 1; // group length one byte too long
        cases.push_back({"group length too long", v, false, 2,
                         "File Meta Information Group Length value does not match the length read"});
    }
    {
        std::vector<std::uint8_t> v = MetaGroup(kExplicitLE).Vector();
        v[134] = 0x01; // (0002,0001) in place of (0002,0000)
        cases.push_back({"group length tag wrong", v, false, 2, "Meta data length missing"});
    }
    {
        std::vector<std::uint8_t> v = MetaGroup(kExplicitLE).Vector();
        v[140] = 0xFF;
        v[141] = 0xFF;
        v[142] = 0xFF;
        v[143] = 0x7F; // hostile group length
        cases.push_back({"huge group length", v, false, 2,
                         "File Meta Information Group Length value does not match the length read"});
    }
    {
        std::vector<std::uint8_t> v = MetaGroup(kExplicitLE).Vector();
        v.resize(150); // truncated inside the group
        cases.push_back({"truncated", v, false, 2, ""});
    }
    cases.push_back({"empty stream", {}, false, 3, "Missing DICM prefix"});
    {
        Bytes b;
        for (int i = 0; i < 128; ++i) b.U8(0);
        b.Text("DICM").Short(0x0002, 0x0000, "UL", Bytes().U32(0x10).U32(0x20));
        cases.push_back({"group length with two values", b.Vector(), false, 2,
                         "File Meta Information Group Length must have 1 value. More than 1 value found."});
    }
    {
        Bytes b;
        for (int i = 0; i < 128; ++i) b.U8(0);
        b.Text("DICM").Short(0x0002, 0x0000, "UL", Bytes());
        cases.push_back({"group length without value", b.Vector(), false, 2,
                         "File Meta Information Group Length must have 1 value. No value present."});
    }
    {
        // Version missing, everything else right: the check passes after logging.
        cases.push_back({"without DICOS version", MetaGroup(kExplicitLE, false).Vector(), true, 0,
                         "Missing required attribute meta info's DICOS Version"});
    }
    for (const ReadCase& c : cases) {
        MemoryFile file;
        Load(file, c.bytes);
        AttributeManager m;
        ErrorLog log;
        EXPECT_EQ(m.ReadMetaInformation(file, log), c.bResult) << c.pName << "\n" << LogText(log);
        EXPECT_EQ(m.GetMetaInformationStatus(), c.nStatus) << c.pName;
        if (!c.strMessage.empty()) {
            EXPECT_TRUE(LogHas(log, c.strMessage)) << c.pName << "\n" << LogText(log);
        }
        if (c.strMessage.empty() && c.bResult) {
            EXPECT_EQ(log.NumErrors(), 0) << c.pName << "\n" << LogText(log);
        }
    }
}

TEST(MetaInformationRead, NoPrefixStillReadsTheGroup)
{
    std::vector<std::uint8_t> v = MetaGroup(kExplicitLE).Vector();
    std::fill(v.begin() + 128, v.begin() + 132, 0);
    MemoryFile file;
    Load(file, v);
    AttributeManager m;
    ErrorLog log;
    EXPECT_FALSE(m.ReadMetaInformation(file, log));
    EXPECT_EQ(m.GetMetaInformationStatus(), 3u);
    EXPECT_EQ(StringOf(m, 0x0002, 0x0010), kExplicitLE);
}

TEST(MetaInformationRead, ByteOrderFollowsTheTransferSyntax)
{
    const struct
    {
        const char* pSyntax;
        int nEndian;
    } cases[] = {{"1.2.840.10008.1.2.2", 1}, {"1.2.840.10008.1.2", 0}, {"1.2.840.10008.1.2.1", 0}};
    for (const auto& c : cases) {
        MemoryFile file;
        Load(file, MetaGroup(c.pSyntax).Vector(), 1 - c.nEndian);
        AttributeManager m;
        ErrorLog log;
        ASSERT_TRUE(m.ReadMetaInformation(file, log)) << c.pSyntax << LogText(log);
        EXPECT_EQ(file.GetEndian() != 0, c.nEndian != 0) << c.pSyntax;
        EXPECT_EQ(file.GetCurrentPosition(), file.GetSize()) << c.pSyntax;
    }
}

TEST(MetaInformationRead, FreesTheManagerFirst)
{
    AttributeManager m;
    m.AddAttribute(Str(0x0010, 0x0010, "Old", AttributeString::enumPN));
    MemoryFile file;
    Load(file, MetaGroup(kExplicitLE).Vector());
    ErrorLog log;
    ASSERT_TRUE(m.ReadMetaInformation(file, log));
    EXPECT_FALSE(m.HasAttribute(0x0010, 0x0010));
}
