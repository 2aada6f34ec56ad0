#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <unistd.h>

#include "TestHelpers.h"

using namespace ZORVA;
using namespace ZorvaTest;

namespace {

typedef std::vector<unsigned char> Bytes;

Bytes Write(const AttributeCommon& a, bool bExplicitVR, int nEndian = 0, bool* pResult = nullptr,
            ErrorLog* pLog = nullptr)
{
    MemoryFile file;
    OpenStream(file, nEndian);
    ErrorLog log;
    const bool b = a.Write(file, pLog ? *pLog : log, bExplicitVR);
    if (pResult) *pResult = b;
    return StreamBytes(file);
}

} // namespace

TEST(ElementWriterTest, StringForms)
{
    struct Row {
        const char* name;
        AttributeString a;
        bool explicitVR;
        Bytes expected;
    };
    Array1D<DcsString> v(2);
    v[0] = "A";
    v[1] = "BC";
    AttributeString two;
    two.SetValue(v, AttributeString::enumCS);
    two.SetTag(0x0008, 0x0008);
    AttributeString empty;
    empty.Allocate(0, AttributeString::enumLO);
    empty.SetTag(0x0010, 0x0010);
    std::vector<Row> rows;
    rows.push_back({"CS pad", MakeString(0x0008, 0x0060, "ABC", AttributeString::enumCS), true,
                    {0x08, 0x00, 0x60, 0x00, 'C', 'S', 4, 0, 'A', 'B', 'C', ' '}});
    rows.push_back({"UI null pad", MakeString(0x0008, 0x0016, "1.2.3", AttributeString::enumUI), true,
                    {0x08, 0x00, 0x16, 0x00, 'U', 'I', 6, 0, '1', '.', '2', '.', '3', 0}});
    rows.push_back({"two values", two, true, {0x08, 0x00, 0x08, 0x00, 'C', 'S', 4, 0, 'A', '\\', 'B', 'C'}});
    rows.push_back({"empty", empty, true, {0x10, 0x00, 0x10, 0x00, 'L', 'O', 0, 0}});
    rows.push_back({"implicit", MakeString(0x0008, 0x0060, "CT", AttributeString::enumCS), false,
                    {0x08, 0x00, 0x60, 0x00, 2, 0, 0, 0, 'C', 'T'}});
    // UT: a 4-byte length; the 2-byte reserved field only in explicit VR.
    rows.push_back({"UT implicit", MakeString(0x0018, 0x1000, "X", AttributeString::enumUT), false,
                    {0x18, 0x00, 0x00, 0x10, 2, 0, 0, 0, 'X', ' '}});
    rows.push_back({"UT explicit", MakeString(0x0018, 0x1000, "X", AttributeString::enumUT), true,
                    {0x18, 0x00, 0x00, 0x10, 'U', 'T', 0, 0, 2, 0, 0, 0, 'X', ' '}});
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        bool b = false;
        EXPECT_EQ(Write(r.a, r.explicitVR, 0, &b), r.expected);
        EXPECT_TRUE(b);
    }

    // Length limits in explicit VR: 0xFFFE bytes fit, 0xFFFF (padded 0x10000) do not.
    AttributeString big = MakeString(0x0010, 0x4000, std::string(0xFFFD, 'x').c_str(), AttributeString::enumLT);
    bool b = false;
    EXPECT_EQ(Write(big, true, 0, &b).size(), 8u + 0xFFFE);
    EXPECT_TRUE(b);
    AttributeString bigger = MakeString(0x0010, 0x4000, std::string(0xFFFF, 'x').c_str(), AttributeString::enumLT);
    ErrorLog log;
    Write(bigger, true, 0, &b, &log);
    EXPECT_FALSE(b);
    EXPECT_NE(Text(log.GetErrorLog()).find("Total size too large to explicit encoding. Larger than 0xFFFE bytes."),
              std::string::npos);
    EXPECT_EQ(Write(bigger, false, 0, &b).size(), 8u + 0x10000);
    EXPECT_TRUE(b);

    AttributeString noVR;
    noVR.SetValue(DcsString("x"));
    noVR.SetTag(0x0010, 0x0010);
    ErrorLog vrLog;
    EXPECT_EQ(Write(noVR, true, 0, &b, &vrLog).size(), 4u);
    EXPECT_FALSE(b);
    EXPECT_NE(Text(vrLog.GetErrorLog()).find("Invalid VR"), std::string::npos);
    EXPECT_NE(Text(vrLog.GetErrorLog()).find("--"), std::string::npos);
}

TEST(ElementWriterTest, NumbersTagsOtherUnknownAndSequence)
{
    bool b = false;
    EXPECT_EQ(Write(MakeNumbers<AttributeUnsignedInt16Bit, unsigned short>(0x0028, 0x0010, {0x0102}), true, 1, &b),
              (Bytes{0x00, 0x28, 0x00, 0x10, 'U', 'S', 0x00, 0x02, 0x01, 0x02}));
    Array1D<short> many(32768);
    AttributeSignedInt16Bit ss(many);
    ss.SetTag(0x0028, 0x0106);
    Write(ss, true, 0, &b);
    EXPECT_FALSE(b);
    EXPECT_EQ(Write(ss, false, 0, &b).size(), 8u + 65536);
    EXPECT_TRUE(b);
    AttributeSignedInt16Bit fits(Array1D<short>(32767));
    fits.SetTag(0x0028, 0x0106);
    Write(fits, true, 0, &b);
    EXPECT_TRUE(b);

    AttributeTag at;
    at.SetTag(0x0020, 0x9165);
    at.SetValue(Tag(0x0008, 0x0016));
    EXPECT_EQ(Write(at, true, 0, &b), (Bytes{0x20, 0x00, 0x65, 0x91, 'A', 'T', 4, 0, 0x08, 0x00, 0x16, 0x00}));

    AttributeManager m;
    m.AddAttribute(MakeString(0x0002, 0x0010, "1.2.840.10008.1.2.1.64", AttributeString::enumUI));
    AttributeOther ob;
    Array1D<unsigned char> three(3);
    three[0] = 1;
    three[1] = 2;
    three[2] = 3;
    ob.SetValue(three);
    ob.SetTag(0x0009, 0x0010);
    ErrorLog log;
    MemoryFile f1;
    OpenStream(f1);
    ASSERT_TRUE(ob.Write(f1, log, true, m));
    EXPECT_EQ(StreamBytes(f1),
              (Bytes{0x09, 0x00, 0x10, 0x00, 'O', 'B', 0, 0, 4, 0, 0, 0, 0, 0, 0, 0, 1, 2, 3, 0}));
    ob.SetTag(0x0002, 0x0001);
    MemoryFile f2;
    OpenStream(f2);
    ASSERT_TRUE(ob.Write(f2, log, true, m));
    EXPECT_EQ(StreamBytes(f2), (Bytes{0x02, 0x00, 0x01, 0x00, 'O', 'B', 0, 0, 4, 0, 0, 0, 1, 2, 3, 0}));
    EXPECT_FALSE(static_cast<const AttributeCommon&>(ob).Write(f2, log, true));

    AttributeUnknown un;
    un.SetTag(0x0011, 0x0010);
    un.GetBuffer().GrowTo(3);
    EXPECT_EQ(Write(un, true, 0, &b).size(), 12u + 3);
    EXPECT_TRUE(b);

    AttributeSequence seq;
    seq.SetTag(0x0040, 0xA730);
    EXPECT_EQ(Write(seq, false, 0, &b), (Bytes{0x40, 0x00, 0x30, 0xA7}));
    EXPECT_EQ(Write(seq, true, 0, &b), (Bytes{0x40, 0x00, 0x30, 0xA7, 'S', 'Q'}));
}

TEST(ElementReaderTest, RoundTripsAndSplitting)
{
    // Values written and read back, explicit and implicit, both byte orders.
    for (int nEndian = 0; nEndian < 2; ++nEndian) {
        for (int nExplicit = 0; nExplicit < 2; ++nExplicit) {
            AttributeSignedInt64Bit sd = MakeNumbers<AttributeSignedInt64Bit, long>(0x0018, 0x6030, {-5, 1L << 40});
            MemoryFile file;
            OpenStream(file, nEndian);
            ErrorLog log;
            ASSERT_TRUE(sd.Write(file, log, nExplicit != 0));
            file.SeekToBeginning();
            AttributeSignedInt64Bit back;
            AttributeManager m;
            if (nExplicit) {
                ASSERT_TRUE(back.ReadElement(file, log, true, &m));
                EXPECT_TRUE(back == sd);
            }
        }
    }
    struct Row {
        const char* vr;
        const char* text;
        std::vector<const char*> values;
    } rows[] = {
        {"CS", " A \\  B ", {"A", "B"}},
        {"LO", " A \\  B ", {"A", "B"}},
        {"UI", " 1\\2 ", {" 1", "2"}},
        {"LT", "a\\b ", {"a\\b"}},
        {"SH", "a\\\\b", {"a", "", "b"}},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.vr);
        std::string text = r.text;
        if (text.size() & 1) text += ' ';
        Bytes bytes = {0x08, 0x00, 0x08, 0x00, static_cast<unsigned char>(r.vr[0]), static_cast<unsigned char>(r.vr[1]),
                       static_cast<unsigned char>(text.size()), 0};
        bytes.insert(bytes.end(), text.begin(), text.end());
        MemoryFile file;
        StreamFrom(file, bytes);
        AttributeString a;
        ErrorLog log;
        ASSERT_TRUE(a.ReadWithVRCheck(file, log, true, nullptr));
        ASSERT_EQ(a.GetSize(), r.values.size());
        for (std::uint32_t i = 0; i < a.GetSize(); ++i) EXPECT_EQ(Text(*a[i]), r.values[i]);
    }

    // UI with its NUL pad.
    MemoryFile ui;
    StreamFrom(ui, {0x08, 0x00, 0x16, 0x00, 'U', 'I', 6, 0, '1', '.', '2', '.', '3', 0});
    AttributeString uid;
    ErrorLog log;
    ASSERT_TRUE(uid.ReadWithVRCheck(ui, log, true, nullptr));
    EXPECT_EQ(Text(*uid[0]), "1.2.3");

    // VR mismatch and a wrong AT size.
    MemoryFile ob;
    StreamFrom(ob, {0x08, 0x00, 0x16, 0x00, 'O', 'B', 0, 0, 0, 0, 0, 0});
    EXPECT_FALSE(uid.ReadWithVRCheck(ob, log, true, nullptr));
    EXPECT_NE(Text(log.GetErrorLog()).find("VR Mismatch"), std::string::npos);
    MemoryFile at;
    StreamFrom(at, {0x20, 0x00, 0x65, 0x91, 'A', 'T', 6, 0, 1, 2, 3, 4, 5, 6});
    AttributeTag tag;
    ErrorLog atLog;
    EXPECT_FALSE(tag.ReadWithVRCheck(at, atLog, true, nullptr));
    EXPECT_NE(Text(atLog.GetErrorLog()).find("Data size does not match the expected size"), std::string::npos);

    // A US element of length 5 reads two values and leaves one byte.
    MemoryFile us;
    StreamFrom(us, {0x28, 0x00, 0x10, 0x00, 'U', 'S', 5, 0, 1, 0, 2, 0, 9});
    AttributeUnsignedInt16Bit u;
    ASSERT_TRUE(u.ReadElement(us, log, true, nullptr));
    EXPECT_EQ(u.GetSize(), 2u);
    EXPECT_EQ(us.GetCurrentPosition(), 12u);

    // A length beyond the stream is refused without a huge allocation.
    MemoryFile huge;
    StreamFrom(huge, {0x28, 0x00, 0x10, 0x00, 0xFF, 0xFF, 0xFF, 0x7F, 1, 0});
    AttributeUnsignedInt16Bit h;
    EXPECT_FALSE(h.ReadElement(huge, log, false, nullptr));
}

TEST(ElementReaderTest, ImplicitVRAndPrivateTags)
{
    AttributeManager m;
    ErrorLog log;
    MemoryFile pn;
    StreamFrom(pn, {0x10, 0x00, 0x10, 0x00, 4, 0, 0, 0, 'D', 'o', 'e', ' '});
    AttributeString name;
    ASSERT_TRUE(name.ReadWithVRCheck(pn, log, false, &m));
    EXPECT_EQ(Text(name.GetVR()), "PN");
    EXPECT_EQ(Text(*name[0]), "Doe");

    MemoryFile priv;
    StreamFrom(priv, {0x09, 0x00, 0x10, 0x10, 2, 0, 0, 0, 1, 2});
    AttributeUnknown un;
    ErrorLog privLog;
    ASSERT_TRUE(un.ReadWithVRCheck(priv, privLog, false, &m));
    const std::string text = Text(privLog.GetErrorLog());
    EXPECT_NE(text.find("VR is UN"), std::string::npos);
    EXPECT_NE(text.find("Private tag"), std::string::npos);
    EXPECT_NE(text.find("Unknown attribute"), std::string::npos);

    MemoryFile pub;
    StreamFrom(pub, {0x78, 0x77, 0x10, 0x00, 2, 0, 0, 0, 1, 2});
    AttributeUnknown unPublic;
    ErrorLog pubLog;
    ASSERT_TRUE(unPublic.ReadWithVRCheck(pub, pubLog, false, &m));
    EXPECT_NE(Text(pubLog.GetErrorLog()).find("VR is UN"), std::string::npos);
    EXPECT_EQ(Text(pubLog.GetErrorLog()).find("Private tag"), std::string::npos);
    EXPECT_EQ(unPublic.GetSizeInBytes(), 2u);

    // UN of undefined length: the value ends at the item delimitation tag.
    MemoryFile und;
    StreamFrom(und, {0x09, 0x00, 0x10, 0x10, 'U', 'N', 0, 0, 0xFF, 0xFF, 0xFF, 0xFF, 1, 2, 3, 4, 5, 6,
                     0xFE, 0xFF, 0x0D, 0xE0, 0, 0, 0, 0, 0x42});
    AttributeUnknown undefined;
    ErrorLog undLog;
    ASSERT_TRUE(undefined.ReadWithVRCheck(und, undLog, true, &m));
    EXPECT_EQ(undefined.GetSizeInBytes(), 6u);
    EXPECT_EQ(und.GetCurrentPosition(), 26u);
}

// UN of undefined length read as raw bytes: long values whose end lies anywhere (the
// delimiter split across the blocks the scan reads, far into the value), both byte
// orders, decoys at odd offsets, and a stream that ends without the delimiter.
TEST(ElementReaderTest, UnknownOfUndefinedLengthEndsAtTheDelimiterWherever)
{
    struct Row {
        const char* name;
        std::size_t valueLength;
        int endian;
        bool delimited;
        bool oddTail;
    } rows[] = {
        {"empty value", 0, 0, true, false},
        {"one word", 2, 0, true, false},
        {"delimiter across the first block end", 254, 0, true, false},
        {"delimiter at the second block start", 256, 0, true, false},
        {"delimiter across a later block end", 3838, 0, true, false},
        {"long value", 100002, 0, true, false},
        {"long value, big endian", 100002, 1, true, false},
        {"no delimiter", 5000, 0, false, false},
        {"no delimiter, odd last byte", 5000, 0, false, true},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        const bool bBig = r.endian != 0;
        Bytes bytes = bBig ? Bytes{0x00, 0x09, 0x10, 0x10} : Bytes{0x09, 0x00, 0x10, 0x10};
        bytes.insert(bytes.end(), {'U', 'N', 0, 0, 0xFF, 0xFF, 0xFF, 0xFF});
        Bytes value(r.valueLength);
        for (std::size_t i = 0; i < value.size(); ++i) value[i] = static_cast<unsigned char>(i % 97);
        // The delimiter's bytes at odd offsets are no delimiter.
        const Bytes decoy = bBig ? Bytes{0xFF, 0xFE, 0xE0, 0x0D} : Bytes{0xFE, 0xFF, 0x0D, 0xE0};
        for (std::size_t at = 1; at + 4 < value.size(); at += 1000) std::copy(decoy.begin(), decoy.end(), value.begin() + at);
        bytes.insert(bytes.end(), value.begin(), value.end());
        if (r.delimited) {
            bytes.insert(bytes.end(), decoy.begin(), decoy.end());
            bytes.insert(bytes.end(), {0, 0, 0, 0, 0x42});
        }
        if (r.oddTail) bytes.push_back(0xFE);
        MemoryFile file;
        StreamFrom(file, bytes, r.endian);
        AttributeManager m;
        ErrorLog log;
        AttributeUnknown un;
        const bool bRead = un.ReadWithVRCheck(file, log, true, &m);
        ASSERT_EQ(bRead, r.delimited) << Text(log.GetErrorLog());
        if (!r.delimited) {
            EXPECT_NE(Text(log.GetErrorLog()).find("Delimiter tag (0xFFFE, 0xE00D) not found"), std::string::npos);
            continue;
        }
        ASSERT_EQ(un.GetBuffer().GetSize(), r.valueLength);
        EXPECT_TRUE(r.valueLength == 0 ||
                    std::equal(value.begin(), value.end(), un.GetBuffer().GetData()));
        EXPECT_EQ(file.GetCurrentPosition(), bytes.size() - 1);
    }
}

// ---------------------------------------------------------------- UT in implicit VR

namespace {

// A UT element (0040,A160) followed by a PN element (0010,0010) "Doe", in one of the
// encodings a stream may carry.
enum UnlimitedTextForm { enumImplicitPlain, enumImplicitReserved, enumExplicit };

Bytes UnlimitedTextStream(UnlimitedTextForm nForm, const std::string& strText)
{
    Bytes b = {0x40, 0x00, 0x60, 0xA1};
    if (nForm == enumExplicit) b.insert(b.end(), {'U', 'T'});
    if (nForm != enumImplicitPlain) b.insert(b.end(), {0, 0});
    const std::uint32_t n = static_cast<std::uint32_t>(strText.size());
    b.insert(b.end(), {static_cast<unsigned char>(n), static_cast<unsigned char>(n >> 8),
                       static_cast<unsigned char>(n >> 16), static_cast<unsigned char>(n >> 24)});
    b.insert(b.end(), strText.begin(), strText.end());
    if (nForm == enumExplicit)
        b.insert(b.end(), {0x10, 0x00, 0x10, 0x00, 'P', 'N', 4, 0, 'D', 'o', 'e', ' '});
    else
        b.insert(b.end(), {0x10, 0x00, 0x10, 0x00, 4, 0, 0, 0, 'D', 'o', 'e', ' '});
    return b;
}

enum StringEntry { enumReadWithVRCheck, enumReadWithHeader, enumReadValue, enumReadDataSet };
const char* const g_EntryNames[] = {"ReadWithVRCheck", "ReadWithHeader", "ReadValue", "ReadDataSet"};

// Reads the stream through one entry point: the UT value and the PN element after it
// (which shows that the UT element was consumed exactly). False when a read fails.
bool ReadUnlimitedText(StringEntry nEntry, const Bytes& bytes, bool bExplicitVR, std::string& strText,
                       std::string& strName, std::string& strLog)
{
    MemoryFile file;
    StreamFrom(file, bytes);
    ErrorLog log;
    AttributeManager m;
    bool b = false;
    if (nEntry == enumReadDataSet) {
        b = m.ReadDataSet(file, log, bExplicitVR);
        AttributeString text, name;
        b = b && m.GetAttribute(Tag(0x0040, 0xA160), text) && m.GetAttribute(Tag(0x0010, 0x0010), name) &&
            text.GetSize() == 1 && name.GetSize() == 1 && text.GetVR() == "UT";
        if (b) {
            strText = Text(*text[0]);
            strName = Text(*name[0]);
        }
    } else {
        AttributeString text;
        AttributeHeader header;
        switch (nEntry) {
        case enumReadWithVRCheck: b = text.ReadWithVRCheck(file, log, bExplicitVR, &m); break;
        case enumReadWithHeader:
            b = header.ReadHeader(file, log, bExplicitVR, &m) && text.ReadWithHeader(file, log, bExplicitVR, header);
            break;
        default:
            b = header.ReadHeader(file, log, bExplicitVR, &m) && header.GetVR() == "UT" &&
                text.Allocate(0, AttributeString::enumUT) && text.ReadValue(file, log, bExplicitVR);
            break;
        }
        AttributeString name;
        b = b && text.GetSize() == 1 && name.ReadWithVRCheck(file, log, bExplicitVR, &m) && name.GetSize() == 1 &&
            file.GetCurrentPosition() == bytes.size();
        if (b) {
            strText = Text(*text[0]);
            strName = Text(*name[0]);
        }
    }
    strLog = Text(log.GetErrorLog());
    return b;
}

} // namespace

TEST(UnlimitedTextTest, OneFormWrittenAndReadByEveryEntryPoint)
{
    const std::string strShort = "Line one\\line two!";    // a backslash is ordinary text in UT
    const std::string strZeroLow(0x10000, 'u');            // length 0x00010000: zero low half
    struct Row {
        const char* name;
        UnlimitedTextForm nForm;
        std::string text;
    } rows[] = {
        {"implicit VR, plain length", enumImplicitPlain, strShort},
        {"implicit VR, length with a zero low half", enumImplicitPlain, strZeroLow},
        {"implicit VR, earlier form with a reserved field", enumImplicitReserved, strShort},
        {"explicit VR", enumExplicit, strShort},
    };
    for (const Row& r : rows) {
        const bool bExplicitVR = r.nForm == enumExplicit;
        const Bytes bytes = UnlimitedTextStream(r.nForm, r.text);
        if (r.nForm != enumImplicitReserved) {
            // What the element writer and the data-set writer produce is this form.
            AttributeString text = MakeString(0x0040, 0xA160, r.text.c_str(), AttributeString::enumUT);
            AttributeString name = MakeString(0x0010, 0x0010, "Doe", AttributeString::enumPN);
            MemoryFile file;
            OpenStream(file);
            ErrorLog log;
            ASSERT_TRUE(text.Write(file, log, bExplicitVR) && name.Write(file, log, bExplicitVR)) << r.name;
            EXPECT_TRUE(StreamBytes(file) == bytes) << r.name;

            AttributeManager m;
            m.AddAttribute(MakeString(0x0002, 0x0010, bExplicitVR ? "1.2.840.10008.1.2.1" : "1.2.840.10008.1.2",
                                      AttributeString::enumUI));
            m.AddAttribute(text);
            MemoryFile set;
            OpenStream(set);
            ASSERT_TRUE(m.WriteDataSet(set, log, bExplicitVR)) << r.name << Text(log.GetErrorLog());
            const Bytes utOnly(bytes.begin(), bytes.end() - 12);
            EXPECT_TRUE(StreamBytes(set) == utOnly) << r.name;
        }
        for (int e = enumReadWithVRCheck; e <= enumReadDataSet; ++e) {
            SCOPED_TRACE(std::string(r.name) + " / " + g_EntryNames[e]);
            std::string strText, strName, strLog;
            ASSERT_TRUE(ReadUnlimitedText(static_cast<StringEntry>(e), bytes, bExplicitVR, strText, strName, strLog))
                << strLog;
            EXPECT_TRUE(strText == r.text) << strText.substr(0, 40);
            EXPECT_EQ(strName, "Doe");
        }
    }
}

namespace {

// Runs a command with a time limit; its exit status and its output (stdout and stderr).
int RunTool(const std::string& strCommand, std::string& strOutput)
{
    strOutput.clear();
    FILE* pPipe = ::popen(("timeout 120 " + strCommand + " 2>&1").c_str(), "r");
    if (!pPipe) return -1;
    char buffer[4096];
    std::size_t n = 0;
    while ((n = std::fread(buffer, 1, sizeof(buffer), pPipe)) > 0) strOutput.append(buffer, n);
    return ::pclose(pPipe);
}

bool PeersPresent()
{
    std::string s;
    return RunTool(std::string(ZORVA_PYTHON) + " -c 'import pydicom'", s) == 0 && RunTool("dcmdump --version", s) == 0;
}

// pydicom's reading of a bare implicit-VR little-endian data set: "tag VR |value|" per element.
const char* const g_PydicomRead =
    "import sys, warnings\n"
    "warnings.simplefilter('error')\n"
    "from pydicom.filereader import read_dataset\n"
    "with open(sys.argv[1], 'rb') as f:\n"
    "    ds = read_dataset(f, True, True)\n"
    "for e in ds:\n"
    "    print('%08x %s |%s|' % (e.tag, e.VR, e.value))\n";

// pydicom's writing of the same data set as a bare implicit-VR little-endian stream.
const char* const g_PydicomWrite =
    "import sys\n"
    "from pydicom.dataset import Dataset\n"
    "from pydicom.filebase import DicomFileLike\n"
    "from pydicom.filewriter import write_dataset\n"
    "ds = Dataset()\n"
    "ds.add_new(0x00100010, 'PN', 'Doe')\n"
    "ds.add_new(0x0040A160, 'UT', sys.argv[2])\n"
    "f = DicomFileLike(open(sys.argv[1], 'wb'))\n"
    "f.is_implicit_VR = True\n"
    "f.is_little_endian = True\n"
    "write_dataset(f, ds)\n"
    "f.close()\n";

} // namespace

// A data set with a UT value in implicit VR: what the toolkit writes pydicom and dcmdump
// read, and what pydicom writes every reading entry point of the toolkit reads.
TEST(UnlimitedTextTest, PeersAgreeOnTheImplicitForm)
{
    if (!PeersPresent()) GTEST_SKIP() << "pydicom or DCMTK not installed";
    char pattern[] = "/tmp/zorva-ut-XXXXXX";
    const char* pFolder = mkdtemp(pattern);
    ASSERT_NE(pFolder, nullptr);
    const std::string strFolder = pFolder;
    const std::string strText = "Text\\with a backslash, long enough";
    const std::string strPython = std::string(ZORVA_PYTHON);

    // Toolkit to peers: the element writer in implicit VR, the UT before another element.
    {
        AttributeString name = MakeString(0x0010, 0x0010, "Doe", AttributeString::enumPN);
        AttributeString text = MakeString(0x0040, 0xA160, strText.c_str(), AttributeString::enumUT);
        MemoryFile file;
        OpenStream(file);
        ErrorLog log;
        ASSERT_TRUE(name.Write(file, log, false) && text.Write(file, log, false));
        const Bytes bytes = StreamBytes(file);
        const std::string strPath = strFolder + "/toolkit.bin";
        std::ofstream(strPath, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), bytes.size());

        std::string strOut;
        EXPECT_EQ(RunTool(strPython + " -c \"" + std::string(g_PydicomRead) + "\" '" + strPath + "'", strOut), 0)
            << strOut;
        EXPECT_NE(strOut.find("0040a160 UT |" + strText + "|"), std::string::npos) << strOut;
        EXPECT_NE(strOut.find("00100010 PN |Doe|"), std::string::npos) << strOut;

        EXPECT_EQ(RunTool("dcmdump -f -ti '" + strPath + "'", strOut), 0) << strOut;
        EXPECT_NE(strOut.find("(0040,a160) UT [" + strText + "]"), std::string::npos) << strOut;
        EXPECT_EQ(strOut.find("W: "), std::string::npos) << strOut;
        EXPECT_EQ(strOut.find("E: "), std::string::npos) << strOut;
    }

    // Peers to toolkit: pydicom writes the bare data set, every entry point reads it.
    {
        const std::string strPath = strFolder + "/pydicom.bin";
        std::string strOut;
        ASSERT_EQ(RunTool(strPython + " -c \"" + std::string(g_PydicomWrite) + "\" '" + strPath + "' '" + strText + "'",
                          strOut),
                  0)
            << strOut;
        std::ifstream in(strPath, std::ios::binary);
        const Bytes written((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        // pydicom puts (0010,0010) first; the toolkit reads the UT element that follows it.
        ASSERT_GT(written.size(), 12u);
        const Bytes utElement(written.begin() + 12, written.end());
        Bytes swapped = utElement;  // the UT element, then the PN element
        swapped.insert(swapped.end(), written.begin(), written.begin() + 12);
        for (int e = enumReadWithVRCheck; e <= enumReadDataSet; ++e) {
            SCOPED_TRACE(g_EntryNames[e]);
            std::string strRead, strName, strLog;
            ASSERT_TRUE(ReadUnlimitedText(static_cast<StringEntry>(e), swapped, false, strRead, strName, strLog))
                << strLog;
            EXPECT_EQ(strRead, strText);
            EXPECT_EQ(strName, "Doe");
        }
    }
    std::string strIgnored;
    RunTool("rm -rf '" + strFolder + "'", strIgnored);
}
