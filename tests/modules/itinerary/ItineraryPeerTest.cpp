// The itinerary, inspection selection criteria and acquisition context against an
// independent peer: a data set pydicom writes is read by the modules to the values it
// holds, and the modules' written form (through DicosFile::Write) keeps every item and
// value, as pydicom and dcmdump read it. One pydicom run serves the whole program.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>
#include <unistd.h>

#include "../PeerUtil.h"
#include "ItineraryTestUtil.h"
#include "core/Filename.h"
#include "dicosfile/DicosFile.h"
#include "modules/AcquisitionContextSequence.h"
#include "modules/SelectionCriteriaModule.h"
#include "modules/ItineraryModule.h"

using namespace ZORVA;
using namespace ItineraryTest;

namespace {

using ModulesTest::RunCommand;

typedef ItineraryModule::ItineraryRouteSegment Segment;
typedef AcquisitionContextSequence::AcquisitionContextModule ACItem;

// The lines the script printed for one read file, limited to the modules' own
// attributes (acquisition context, itinerary, selection criteria).
std::vector<std::string> ModuleLines(const std::string& strOutput, const std::string& strFile)
{
    std::vector<std::string> lines;
    for (const std::string& line : ModulesTest::SectionOf(strOutput, "file=" + strFile, {"file=", "wrote ", "error="}))
        for (const char* pPrefix : {"0040,0555", "0040,0556", "4010,100A", "4010,105", "4010,107"})
            if (line.rfind(pPrefix, 0) == 0)
                lines.push_back(line);
    return lines;
}

CodeSequence MakeCode(const char* pValue, const char* pScheme, const char* pMeaning)
{
    CodeSequence code;
    code.SetCodeValue(DcsShortString(pValue));
    code.SetSchemeDesignator(DcsShortString(pScheme));
    code.SetCodeMeaning(DcsLongString(pMeaning));
    return code;
}

DcsDateTime DateTime(const char* pText)
{
    DcsDateTime dt;
    dt.Set(DcsString(pText));
    return dt;
}

// The values the peer's data set holds.
ItineraryModule Itinerary()
{
    ItineraryModule module;
    module.SetItineraryID(DcsLongString("ITIN-77"));
    module.SetItineraryIDType(ItineraryModule::enumCarrier);
    module.SetItineraryIDAssigningAuthority(DcsLongString("Airline"));
    Array1D<Segment> segments(2);
    segments[0].SetRouteID(DcsShortString("BA117"));
    segments[0].SetInboundArrivalType(Segment::enumAir);
    segments[0].SetCarrierID(DcsShortString("BAW"));
    segments[0].SetRouteSegmentStartLocationID(DcsShortString("LHR"));
    segments[0].SetRouteSegmentEndLocationID(DcsShortString("JFK"));
    segments[0].SetRouteSegmentLocationIDType(Segment::enumIATA);
    segments[0].SetRouteSegmentStartTime(DateTime("20240703101500"));
    segments[0].SetInternationalRouteSegment(Segment::enumYes);
    segments[1].SetRouteSegmentID(DcsShortString("SEG2"));
    segments[1].SetBoardingPassID(DcsShortString("BP42"));
    segments[1].SetAssignedLocation(DcsShortString("Gate 4"));
    module.SetRouteSegments(segments);
    return module;
}

InspectionSelectionCriteria Criteria()
{
    InspectionSelectionCriteria criteria;
    criteria.SetInspectionSelectionCriteria(InspectionSelectionCriteria::enumRandom);
    Array1D<AitSecondaryInspectionCodeSequence> methods(1);
    methods[0].SetCodeValue(DcsShortString("T1"));
    methods[0].SetCodeMeaning(DcsLongString("Pat down"));
    methods[0].SetGroupVersion(DateTime("20190101"));
    criteria.SetSecondaryInspectionMethod(methods);
    return criteria;
}

AcquisitionContextSequence Context()
{
    Array1D<ACItem> items(3);
    items[0].SetConceptName(MakeCode("C1", "DCM", "Note"));
    items[0].SetText(DcsUnlimitedText("Checked by hand"));
    items[1].SetConceptName(MakeCode("C2", "DCM", "Belt speed"));
    Array1D<unsigned short> frames(2);
    frames[0] = 1;
    frames[1] = 4;
    items[1].SetReferencedFrameNumbers(frames);
    Array1D<float> numbers(2);
    numbers[0] = 0.25f;
    numbers[1] = 12.0f;
    items[1].SetNumericValues(numbers);
    CodeSequence units = MakeCode("m/s", "UCUM", "meter per second");
    units.SetContextID(DcsCodeString("82"), DcsCodeString("DCMR"), DateTime("20190101"));
    EXPECT_TRUE(items[1].SetMeasurementUnits(units));
    items[2].SetConceptName(MakeCode("C3", "DCM", "Calibrated"));
    items[2].SetDate(DcsDate("20240101"));
    AcquisitionContextSequence context;
    context.SetAcquisitionContextItems(items);
    context.SetAcquisitionContextDescription(DcsShortText("Lane 3 context"));
    return context;
}

class ScratchFolder {
public:
    ScratchFolder()
    {
        char pattern[] = "/tmp/zorva_itinerary_XXXXXX";
        const char* p = ::mkdtemp(pattern);
        m_strPath = p ? std::string(p) + "/" : std::string("/tmp/");
    }
    ~ScratchFolder()
    {
        std::error_code error;
        std::filesystem::remove_all(m_strPath, error);
    }
    std::string File(const char* pName) const { return m_strPath + pName; }

private:
    std::string m_strPath;
};

}  // namespace

TEST(ItineraryPeer, PydicomAndTheModulesAgree)
{
    if (!ModulesTest::PydicomAvailable())
        GTEST_SKIP() << "pydicom is not installed";
    ScratchFolder folder;
    const std::string strOurs = folder.File("ours.dcs");
    const std::string strPeer = folder.File("peer.dcs");

    // The modules write their data set.
    ItineraryModule itinerary = Itinerary();
    InspectionSelectionCriteria criteria = Criteria();
    AcquisitionContextSequence context = Context();
    {
        AttributeManager manager;
        Fill(manager, {{0x0008, 0x0016, "UI", {"1.2.840.10008.5.1.4.1.1.501.1"}},
                       {0x0008, 0x0018, "UI", {"1.2.826.0.1.3680043.10.1085.79.1"}},
                       {0x4010, 0x103A, "CS", {"V03"}},
                       {0x0028, 0x0008, "IS", {"4"}}});
        ErrorLog log;
        ASSERT_TRUE(itinerary.IsValid(manager, log)) << ::testing::PrintToString(Errors(log));
        ASSERT_TRUE(criteria.IsValid(manager, log)) << ::testing::PrintToString(Errors(log));
        ASSERT_TRUE(context.IsValid(manager, log)) << ::testing::PrintToString(Errors(log));
        ASSERT_TRUE(itinerary.GetAttributes(manager, log)) << ::testing::PrintToString(Errors(log));
        ASSERT_TRUE(criteria.GetAttributes(manager, log)) << ::testing::PrintToString(Errors(log));
        ASSERT_TRUE(context.GetAttributes(manager, log)) << ::testing::PrintToString(Errors(log));
        EXPECT_EQ(log.NumWarnings(), 0) << ::testing::PrintToString(Warnings(log));
        ASSERT_TRUE(DicosFile::Write(Filename(strOurs.c_str()), log, manager, DicosFile::enumLittleEndianExplicit))
            << ::testing::PrintToString(Errors(log));
    }

    int nStatus = 0;
    const std::string strOutput = RunCommand(std::string(ZORVA_PYTHON) + " " + ZORVA_SOURCE_DIR +
                                                 "/tests/modules/itinerary/itinerary_pydicom.py write:" + strPeer +
                                                 " read:" + strPeer + " read:" + strOurs,
                                             nStatus);
    ASSERT_EQ(nStatus, 0) << strOutput;

    // The peer's data set read by the modules gives the values it holds.
    {
        AttributeManager manager;
        ErrorLog log;
        ASSERT_TRUE(DicosFile::Read(Filename(strPeer.c_str()), log, manager)) << Text(log.GetErrorLog());
        ItineraryModule readItinerary;
        InspectionSelectionCriteria readCriteria;
        AcquisitionContextSequence readContext;
        EXPECT_TRUE(readItinerary.SetAttributes(manager, log)) << ::testing::PrintToString(Errors(log));
        EXPECT_TRUE(readCriteria.SetAttributes(manager, log)) << ::testing::PrintToString(Errors(log));
        EXPECT_TRUE(readContext.SetAttributes(manager, log)) << ::testing::PrintToString(Errors(log));
        EXPECT_TRUE(readItinerary == itinerary);
        EXPECT_TRUE(readCriteria == criteria);
        EXPECT_TRUE(readContext == context);
        ASSERT_EQ(readContext.GetAcquisitionContextItems().GetSize(), 3u);
        EXPECT_EQ(Text(readContext.GetAcquisitionContextItems()[0].GetText()), "Checked by hand");
    }

    // Our written form keeps every item and value the peer wrote; the numbers are
    // written in exponent form, the coded Itinerary ID Type and route authority as CS.
    std::vector<std::string> expected = ModuleLines(strOutput, strPeer);
    ASSERT_FALSE(expected.empty()) << strOutput;
    for (std::string& line : expected) {
        if (line == "0040,0555[1].0040,A30A DS 0.25\\12")
            line = "0040,0555[1].0040,A30A DS 2.500000e-01\\12";
        if (line == "4010,1052 SH CARRIER")
            line = "4010,1052 CS CARRIER";
        if (line == "4010,100A[0].4010,1055 SH IATA")
            line = "4010,100A[0].4010,1055 CS IATA";
    }
    EXPECT_EQ(ModuleLines(strOutput, strOurs), expected) << strOutput;

    // dcmdump, a second peer, finds the three value types of the sequence.
    const std::string strDump = RunCommand("dcmdump +P 0040,a040 " + strOurs, nStatus);
    EXPECT_EQ(nStatus, 0) << strDump;
    EXPECT_NE(strDump.find("CS [TEXT]"), std::string::npos) << strDump;
    EXPECT_NE(strDump.find("CS [NUMERIC]"), std::string::npos) << strDump;
    EXPECT_NE(strDump.find("CS [DATE]"), std::string::npos) << strDump;
}
