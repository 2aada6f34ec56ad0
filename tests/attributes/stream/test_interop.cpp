// Interoperability with independent DICOM readers and writers, both ways:
// toolkit streams read by pydicom and DCMTK's dcmdump, and pydicom files
// transcoded by dcmconv read by the toolkit. The tools run as subprocesses
// with a time limit through interop_fixture.py.

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <fstream>
#include <sstream>

#include "SampleDataSet.h"
#include "core/File.h"
#include "core/Filename.h"

using namespace ZORVA;
using namespace StreamTest;

namespace test_interop {
namespace {

const std::string kPython = ZORVA_PYTHON;
const std::string kFixture = std::string(ZORVA_SOURCE_DIR) + "/tests/attributes/stream/interop_fixture.py";

std::string Hex(const std::uint8_t* p, std::size_t n)
{
    std::string s;
    char buf[3];
    for (std::size_t i = 0; i < n; ++i) {
        std::snprintf(buf, sizeof(buf), "%02x", p[i]);
        s += buf;
    }
    return s;
}

std::string Words(const std::uint8_t* p, std::size_t n, std::size_t nWidth)
{
    std::string s;
    char buf[20];
    for (std::size_t i = 0; i + nWidth <= n; i += nWidth) {
        std::uint64_t v = 0;
        std::memcpy(&v, p + i, nWidth); // host (little-endian) order
        std::snprintf(buf, sizeof(buf), "%0*llx", static_cast<int>(2 * nWidth), static_cast<unsigned long long>(v));
        s += buf;
    }
    return s;
}

template <class C>
bool Ints(AttributeCommon* p, std::string& s)
{
    C* a = dynamic_cast<C*>(p);
    if (!a) return false;
    for (std::uint32_t i = 0; i < a->GetSize(); ++i) s += (i ? "\\" : "") + std::to_string((*a)[i]);
    return true;
}

template <class C>
bool Floats(AttributeCommon* p, std::string& s)
{
    C* a = dynamic_cast<C*>(p);
    if (!a) return false;
    char buf[40];
    for (std::uint32_t i = 0; i < a->GetSize(); ++i) {
        std::snprintf(buf, sizeof(buf), "%.9g", static_cast<double>((*a)[i]));
        s += (i ? "\\" : "") + std::string(buf);
    }
    return true;
}

/// The canonical text of interop_fixture.py for a toolkit manager.
void Canonical(AttributeManager& m, const std::string& strPrefix, std::vector<std::string>& lines)
{
    for (auto& entry : m.GetImpl()->GetAttributes()) {
        if ((entry.first >> 16) == 0x0002) continue;
        AttributeCommon* p = entry.second.m_pAttribute;
        char tag[16];
        std::snprintf(tag, sizeof(tag), "(%04x,%04x)", entry.first >> 16, entry.first & 0xFFFF);
        const std::string strVR = Utf8(p->GetVR());
        if (AttributeSequence* s = dynamic_cast<AttributeSequence*>(p)) {
            lines.push_back(strPrefix + tag + " SQ n=" + std::to_string(s->GetNumberOfItems()));
            for (std::uint64_t i = 0; i < s->GetNumberOfItems(); ++i)
                Canonical(*(*s)[i], strPrefix + tag + "[" + std::to_string(i) + "]/", lines);
            continue;
        }
        std::string v;
        if (AttributeString* a = dynamic_cast<AttributeString*>(p)) {
            for (std::uint32_t i = 0; i < a->GetSize(); ++i) v += (i ? "\\" : "") + Utf8(*(*a)[i]);
        } else if (AttributeTag* a = dynamic_cast<AttributeTag*>(p)) {
            char buf[12];
            for (std::uint32_t i = 0; i < a->GetSize(); ++i) {
                const Tag& t = a->GetImpl()->m_vValues[i];
                std::snprintf(buf, sizeof(buf), "%04x%04x", t.GetGroup(), t.GetElement());
                v += (i ? "\\" : "") + std::string(buf);
            }
        } else if (AttributeOther* a = dynamic_cast<AttributeOther*>(p)) {
            const MemoryBuffer& b = a->GetImpl()->m_Buffer;
            const std::size_t n = static_cast<std::size_t>(b.GetSize());
            v = strVR == "OB" ? Hex(b.GetData(), n) : Words(b.GetData(), n, strVR == "OW" ? 2 : 4);
        } else if (AttributeUnknown* a = dynamic_cast<AttributeUnknown*>(p)) {
            const MemoryBuffer& b = a->GetImpl()->m_Buffer;
            v = Hex(b.GetData(), static_cast<std::size_t>(b.GetSize()));
        } else if (!Ints<AttributeUnsignedInt16Bit>(p, v) && !Ints<AttributeSignedInt16Bit>(p, v) &&
                   !Ints<AttributeUnsignedInt32Bit>(p, v) && !Ints<AttributeSignedInt32Bit>(p, v) &&
                   !Floats<AttributeFloat>(p, v) && !Floats<AttributeDouble>(p, v)) {
            v = "<unexpected class>";
        }
        lines.push_back(strPrefix + tag + " " + strVR + " " + v);
    }
}

std::vector<std::string> CanonicalOf(AttributeManager& m)
{
    std::vector<std::string> lines;
    Canonical(m, "", lines);
    return lines;
}

std::string Join(const std::vector<std::string>& v)
{
    std::string s;
    for (const std::string& l : v) s += l + "\n";
    return s;
}

std::string ReadText(const std::string& strPath)
{
    std::ifstream in(strPath);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

/// Runs a command with a time limit; returns its exit status and its output.
int RunBounded(const std::string& strCommand, std::string& strOutput, const std::string& strFolder)
{
    const std::string strOut = strFolder + "/command-output.txt";
    const int nStatus = std::system(("timeout 300 " + strCommand + " > '" + strOut + "' 2>&1").c_str());
    strOutput = ReadText(strOut);
    return nStatus;
}

bool ToolsPresent()
{
    static const bool bPresent = std::system((kPython + " -c 'import pydicom' > /dev/null 2>&1").c_str()) == 0 &&
                                 std::system("dcmdump --version > /dev/null 2>&1") == 0 &&
                                 std::system("dcmconv --version > /dev/null 2>&1") == 0;
    return bPresent;
}

/// What the fixture's check printed for one file of a multi-file run: its "file=" line to its "status=" line.
std::string SectionOf(const std::string& strOutput, const std::string& strPath)
{
    const std::string strHead = "file=" + strPath + "\n";
    const std::size_t nAt = strOutput.find(strHead);
    if (nAt == std::string::npos) return std::string();
    const std::size_t nEnd = strOutput.find("\nstatus=", nAt);
    if (nEnd == std::string::npos) return strOutput.substr(nAt);
    const std::size_t nLineEnd = strOutput.find('\n', nEnd + 1);
    return strOutput.substr(nAt, nLineEnd == std::string::npos ? std::string::npos : nLineEnd + 1 - nAt);
}

} // namespace

class InteropTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        if (!ToolsPresent()) GTEST_SKIP() << "pydicom or DCMTK not installed";
        char pattern[] = "/tmp/zorva-stream-interop-XXXXXX";
        const char* p = mkdtemp(pattern);
        ASSERT_NE(p, nullptr);
        m_strFolder = p;
    }
    void TearDown() override
    {
        if (!m_strFolder.empty() && std::system(("rm -rf '" + m_strFolder + "'").c_str()) != 0) ADD_FAILURE();
    }
    std::string m_strFolder;
};

TEST_F(InteropTest, ToolkitStreamsReadByPydicomAndDcmdump)
{
    const struct
    {
        const char* pName;
        const char* pSyntax;
        bool bExplicitVR;
        bool bBigEndian;
    } cases[] = {
        {"explicit-le.dcs", "1.2.840.10008.1.2.1", true, false},
        {"implicit-le.dcs", "1.2.840.10008.1.2", false, false},
        {"explicit-be.dcs", "1.2.840.10008.1.2.2", true, true},
    };
    // Every file is written first; one run of the fixture checks them all, and each case its own result.
    std::string strArguments;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.pName);
        AttributeManager m;
        BuildSample(m, c.bExplicitVR, false);
        AddMetaBasics(m, c.pSyntax);
        const std::string strPath = m_strFolder + "/" + c.pName;
        ErrorLog log;
        if (!c.bBigEndian) {
            ASSERT_TRUE(m.WriteFile(Filename(strPath), log)) << LogText(log);
        } else {
            // Big endian is not a WriteStream syntax: meta group, then the data set.
            File file;
            ASSERT_TRUE(file.Open(Filename(strPath), 2));
            ASSERT_TRUE(m.WriteMetaInformation(file, log)) << LogText(log);
            ASSERT_NE(file.GetEndian(), 0);
            ASSERT_TRUE(m.WriteDataSet(file, log, true)) << LogText(log);
        }
        const std::string strDump = strPath + ".txt";
        {
            std::ofstream out(strDump);
            out << Join(CanonicalOf(m));
        }
        strArguments += " '" + strPath + "' '" + strDump + "'";
    }
    std::string strOutput;
    const int nStatus = RunBounded(kPython + " '" + kFixture + "' check" + strArguments, strOutput, m_strFolder);
    EXPECT_EQ(nStatus, 0) << strOutput;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.pName);
        const std::string strSection = SectionOf(strOutput, m_strFolder + "/" + c.pName);
        EXPECT_NE(strSection.find("\nstatus=0\n"), std::string::npos) << strOutput;
    }
}

TEST_F(InteropTest, DcmconvTranscodedFilesReadByTheToolkit)
{
    std::string strOutput;
    ASSERT_EQ(RunBounded(kPython + " '" + kFixture + "' make '" + m_strFolder + "'", strOutput, m_strFolder), 0)
        << strOutput;
    const std::string strExpected = ReadText(m_strFolder + "/expected.txt");
    ASSERT_FALSE(strExpected.empty());
    const char* const files[] = {"original.dcm", "te.dcm", "te_u.dcm", "ti.dcm", "ti_u.dcm",
                                 "tb.dcm",       "tb_u.dcm", "td.dcm", "pydicom_deflated.dcm"};
    for (const char* pName : files) {
        SCOPED_TRACE(pName);
        for (bool bBlock : {false, true}) {
            AttributeManager m;
            ErrorLog log;
            ASSERT_TRUE(m.ReadFile(Filename(m_strFolder + "/" + pName), log, bBlock)) << LogText(log);
            EXPECT_EQ(Join(CanonicalOf(m)), strExpected);
        }
    }
}

} // namespace test_interop
