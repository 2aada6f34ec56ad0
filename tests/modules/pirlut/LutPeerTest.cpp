// pydicom as the independent peer: the tables and mappings written through
// DicosFile::Write are read by pydicom with the expected VRs and values, and the data
// sets pydicom writes are read strictly by the modules. One pydicom run serves the
// whole program.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "../PeerUtil.h"
#include "LutTestUtil.h"
#include "core/Filename.h"
#include "dicosfile/DicosFile.h"
#include "modules/CodeSequence.h"
#include "modules/PixelIntensityRelationshipLUTUser.h"
#include "modules/PixelIntensityRelationshipLutSequence.h"
#include "modules/RealWorldValueMappingSequence.h"

namespace lut_peer_test {

using namespace ZORVA;
using namespace LutTest;
using ModulesTest::Errors;

namespace {

typedef PixelIntensityRelationshipLutSequence PirSequence;
typedef PirSequence::PixelIntensityRelationshipLUT Lut;
typedef RealWorldValueMappingSequence RwvmSequence;
typedef RwvmSequence::RealWorldValueItem RwvmItem;

Lut MakeLut(Lut::LUT_FUNCTION nFunction, bool bSigned, uint32_t nEntries, int nFirst)
{
    Lut lut;
    lut.SetLUTFunction(nFunction);
    if (bSigned) {
        lut.SetFirstValueMapped(static_cast<short>(nFirst));
        lut.SetLUTData(ToArray(SignedRamp(nEntries)));
    } else {
        lut.SetFirstValueMapped(static_cast<unsigned short>(nFirst));
        lut.SetLUTData(ToArray(UnsignedRamp(nEntries)));
    }
    return lut;
}

PirSequence MakePir(const std::vector<Lut>& luts)
{
    Array1D<Lut> items;
    for (const Lut& lut : luts)
        items.Add(lut);
    PirSequence sequence;
    sequence.SetPixelIntensityRelationshipLUTs(items);
    return sequence;
}

RwvmItem MakeRwvm(bool bTable)
{
    RwvmItem item;
    MeasurementUnitsCodeSequence units;
    units.SetCodeValue(DcsShortString("mm"));
    units.SetCodeMeaning(DcsLongString("millimeter"));
    item.SetMeasurementUnits(units);
    if (bTable) {
        item.SetFirstAndLastValueMapped(static_cast<short>(-2), static_cast<short>(2));
        Array1D<double> table;
        for (double d : {0.25, 0.5, 0.75, 1.0, 1.25})
            table.Add(d);
        item.SetLUTData(table);
        item.SetLUTExplanation(DcsString("table"));
        item.SetLUTLabel(DcsString("T"));
    } else {
        item.SetFirstAndLastValueMapped(static_cast<unsigned short>(0), static_cast<unsigned short>(4095));
        item.SetSlopeAndIntercept(0.5, -1024.0);
        item.SetLUTExplanation(DcsString("density"));
        item.SetLUTLabel(DcsString("HU"));
    }
    return item;
}

RwvmSequence MakeRwvm()
{
    Array1D<RwvmItem> items;
    items.Add(MakeRwvm(false));
    items.Add(MakeRwvm(true));
    RwvmSequence sequence;
    sequence.SetRealWorldValueItems(items);
    return sequence;
}

// The line lut_peer.py prints for LUT Data of these words.
template <class T>
std::string DataLine(const std::string& path, const char* pVR, const std::vector<T>& words)
{
    long long sum = 0;
    for (T w : words)
        sum += w;
    return path + "00283006 " + pVR + " n=" + std::to_string(words.size()) + " first=" +
           std::to_string(words.front()) + " last=" + std::to_string(words.back()) + " sum=" + std::to_string(sum);
}

void AddObject(AttributeManager& manager, const char* pInstance)
{
    ModulesTest::Fill(manager, {{0x0008, 0x0016, "UI", {"1.2.840.10008.5.1.4.1.1.501.2.1"}},
                                {0x0008, 0x0018, "UI", {pInstance}},
                                {0x4010, 0x103A, "CS", {"V03"}}});
}

}  // namespace

class LutPeer : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        s_pFolder = new ModulesTest::PeerFolder();
        if (!ModulesTest::PydicomAvailable("pydicom,numpy") || s_pFolder->Path().empty())
            return;
        s_bAvailable = true;
        const struct {
            const char* pName;
            bool bPir;
            std::vector<Lut> luts;
        } files[] = {
            {"unsigned", true,
             {MakeLut(Lut::enumToLinear, false, 256, 0), MakeLut(Lut::enumToLog, false, 65536, 5)}},
            {"signed", true, {MakeLut(Lut::enumToLinear, true, 4096, -2048), MakeLut(Lut::enumToLog, true, 256, -1)}},
            {"rwvm", false, {}},
        };
        std::string arguments = " " + s_pFolder->Path();
        int nInstance = 1;
        for (const auto& file : files) {
            AttributeManager manager;
            ErrorLog log;
            bool bWritten = file.bPir ? MakePir(file.luts).GetAttributes(manager, log)
                                      : MakeRwvm().GetAttributes(manager, log);
            AddObject(manager, ("1.2.826.0.1.3680043.2.1125.79." + std::to_string(nInstance++)).c_str());
            const std::string path = s_pFolder->Path() + file.pName + ".dcs";
            bWritten = bWritten &&
                       DicosFile::Write(Filename(path.c_str()), log, manager, DicosFile::enumLittleEndianExplicit);
            if (!bWritten)
                s_strWriteErrors += ::testing::PrintToString(Errors(log));
            arguments += " " + path;
        }
        int nStatus = 0;
        s_strOutput = ModulesTest::RunCommand(std::string(ZORVA_PYTHON) + " " + ZORVA_SOURCE_DIR +
                                                  "/tests/modules/pirlut/lut_peer.py" + arguments,
                                              nStatus);
        s_nStatus = nStatus;
    }
    static void TearDownTestSuite()
    {
        delete s_pFolder;
        s_pFolder = nullptr;
    }
    void SetUp() override
    {
        if (!s_bAvailable)
            GTEST_SKIP() << "pydicom or numpy is not installed";
        ASSERT_EQ(s_strWriteErrors, "");
        ASSERT_EQ(s_nStatus, 0) << s_strOutput;
    }

    static std::vector<std::string> Lines(const char* pName)
    {
        return ModulesTest::SectionOf(s_strOutput, "file=" + s_pFolder->Path() + pName + ".dcs", {"file="});
    }
    // A data set pydicom wrote, read by the toolkit.
    static bool ReadOwn(const char* pName, AttributeManager& manager, ErrorLog& log)
    {
        const std::string path = s_pFolder->Path() + pName;
        return DicosFile::Read(Filename(path.c_str()), log, manager);
    }

    static ModulesTest::PeerFolder* s_pFolder;
    static bool s_bAvailable;
    static int s_nStatus;
    static std::string s_strOutput;
    static std::string s_strWriteErrors;
};

ModulesTest::PeerFolder* LutPeer::s_pFolder = nullptr;
bool LutPeer::s_bAvailable = false;
int LutPeer::s_nStatus = -1;
std::string LutPeer::s_strOutput;
std::string LutPeer::s_strWriteErrors;

TEST_F(LutPeer, PydicomReadsTheWrittenTables)
{
    EXPECT_EQ(Lines("unsigned"),
              (std::vector<std::string>{"00289422 SQ 2", "00289422/0/00283002 US 256\\0\\16",
                                        DataLine("00289422/0/", "OW", UnsignedRamp(256)),
                                        "00289422/0/00289474 CS TO_LINEAR", "00289422/1/00283002 US 0\\5\\16",
                                        DataLine("00289422/1/", "OW", UnsignedRamp(65536)),
                                        "00289422/1/00289474 CS TO_LOG"}))
        << s_strOutput;
    EXPECT_EQ(Lines("signed"),
              (std::vector<std::string>{"00289422 SQ 2", "00289422/0/00283002 SS 4096\\-2048\\16",
                                        DataLine("00289422/0/", "OW", SignedRamp(4096)),
                                        "00289422/0/00289474 CS TO_LINEAR", "00289422/1/00283002 SS 256\\-1\\16",
                                        DataLine("00289422/1/", "OW", SignedRamp(256)),
                                        "00289422/1/00289474 CS TO_LOG"}))
        << s_strOutput;
}

TEST_F(LutPeer, PydicomReadsTheWrittenMapping)
{
    const std::vector<std::string> units = {"004008EA SQ 1", "004008EA/0/00080100 SH mm",
                                            "004008EA/0/00080102 SH UCUM", "004008EA/0/00080104 LO millimeter"};
    std::vector<std::string> expected = {"00409096 SQ 2", "00409096/0/00283003 LO density"};
    for (const std::string& line : units)
        expected.push_back("00409096/0/" + line);
    for (const char* p : {"00409210 SH HU", "00409211 US 4095", "00409216 US 0", "00409224 FD -1024.0",
                          "00409225 FD 0.5", "00607006 US 0"})
        expected.push_back(std::string("00409096/0/") + p);
    expected.push_back("00409096/1/00283003 LO table");
    for (const std::string& line : units)
        expected.push_back("00409096/1/" + line);
    for (const char* p : {"00409210 SH T", "00409211 SS 2", "00409212 FD 0.25\\0.5\\0.75\\1.0\\1.25",
                          "00409216 SS -2", "00607006 US 1"})
        expected.push_back(std::string("00409096/1/") + p);
    // The units' fixed context lines are the toolkit's own business; the coded entry
    // and every value of the mapping are compared.
    std::vector<std::string> lines;
    for (const std::string& line : Lines("rwvm"))
        if (line.find("004008EA/0/") == std::string::npos || line.find(" SH mm") != std::string::npos ||
            line.find(" SH UCUM") != std::string::npos || line.find(" LO millimeter") != std::string::npos)
            lines.push_back(line);
    EXPECT_EQ(lines, expected) << s_strOutput;
}

TEST_F(LutPeer, ModulesReadPydicomTables)
{
    struct Case {
        const char* pFile;
        std::vector<Lut> expected;
    };
    const Case cases[] = {
        {"pir_ow.dcs", {MakeLut(Lut::enumToLinear, false, 256, 0), MakeLut(Lut::enumToLog, false, 65536, 10)}},
        {"pir_us.dcs", {MakeLut(Lut::enumToLinear, false, 4096, 1)}},
        {"pir_ss.dcs",
         {MakeLut(Lut::enumToLinear, true, 4096, -2048), MakeLut(Lut::enumToLog, true, 65536, -32768)}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pFile);
        AttributeManager manager;
        ErrorLog log;
        ASSERT_TRUE(ReadOwn(c.pFile, manager, log)) << ::testing::PrintToString(Errors(log));
        PirSequence sequence;
        EXPECT_TRUE(sequence.SetAttributes(manager, log));
        EXPECT_TRUE(sequence.IsValid(manager, log));
        EXPECT_EQ(Errors(log), std::vector<std::string>());
        EXPECT_TRUE(sequence == MakePir(c.expected));
        // The mix-in takes every table.
        PixelIntensityRelationshipLUTUser user;
        EXPECT_TRUE(user.Read(sequence, log));
        PirSequence back;
        EXPECT_TRUE(user.Write(back, log));
        EXPECT_TRUE(back == sequence);
    }
}

TEST_F(LutPeer, ModulesReadPydicomMapping)
{
    AttributeManager manager;
    ErrorLog log;
    ASSERT_TRUE(ReadOwn("rwvm.dcs", manager, log)) << ::testing::PrintToString(Errors(log));
    RwvmSequence sequence;
    EXPECT_TRUE(sequence.SetAttributes(manager, log));
    EXPECT_TRUE(sequence.IsValid(manager, log));
    EXPECT_EQ(Errors(log), std::vector<std::string>());
    const RwvmSequence expected = MakeRwvm();
    ASSERT_EQ(sequence.GetRealWorldValueItems().GetSize(), 2u);
    for (uint32_t i = 0; i < 2; ++i) {
        SCOPED_TRACE(i);
        const RwvmItem& read = sequence.GetRealWorldValueItems()[i];
        const RwvmItem& want = expected.GetRealWorldValueItems()[i];
        EXPECT_EQ(read.GetMappedValueRepresentation(), want.GetMappedValueRepresentation());
        EXPECT_EQ(read.IsSigned(), want.IsSigned());
        EXPECT_EQ(read.GetSlope(), want.GetSlope());
        EXPECT_EQ(read.GetIntercept(), want.GetIntercept());
        EXPECT_EQ(ToVector(read.GetLUTData()), ToVector(want.GetLUTData()));
        EXPECT_EQ(ModulesTest::Text(read.GetLUTExplanation()), ModulesTest::Text(want.GetLUTExplanation()));
        EXPECT_EQ(ModulesTest::Text(read.GetLUTLabel()), ModulesTest::Text(want.GetLUTLabel()));
        EXPECT_EQ(ModulesTest::Text(read.GetMeasurementUnits().GetCodeValue()), "mm");
    }
    short nFirst = 0, nLast = 0;
    EXPECT_TRUE(sequence.GetRealWorldValueItems()[1].GetFirstAndLastValueMapped(nFirst, nLast));
    EXPECT_EQ(nFirst, -2);
    EXPECT_EQ(nLast, 2);
}

}  // namespace lut_peer_test
