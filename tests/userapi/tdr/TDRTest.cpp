// The TDR's own values: the defaults and the report accessors, the PTO map (low 16 bits,
// a PTO added twice), the lists chosen by flags and by type, the baggage and person
// value tables, assessments with the alarm count, referenced instances and PTOs,
// processing times, copies and comparison.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "../iodcommon/UserObjectTestUtil.h"
#include "TDRTestUtil.h"
#include "core/Utils.h"

using namespace ZORVA;
using namespace UserTest;

namespace tdr_test {

typedef TDRTypes::ThreatDetectionReport Report;
typedef TDRTypes::AssessmentSequence::AssessmentItem Assessment;

const int kBag = 7;     // a baggage PTO of two representations
const int kPerson = 9;  // a person PTO of one representation
const int kOther = 11;  // a PTO added with threat type 0

// A report with the three PTOs above.
TDR ThreePTOs()
{
    TDR tdr;
    tdr.AddPotentialThreatObject(kBag, TDR::enumThreatTypeBaggage, 2);
    tdr.AddPotentialThreatObject(kPerson, TDR::enumThreatTypePerson, 1);
    tdr.AddPotentialThreatObject(kOther, TDR::enumThreatTypeUnknown, 1);
    return tdr;
}

std::vector<unsigned short> Ids(const TDR& tdr)
{
    Array1D<unsigned short> vIds;
    EXPECT_TRUE(tdr.GetPTOIds(vIds));
    return std::vector<unsigned short>(vIds.GetBuffer(), vIds.GetBuffer() + vIds.GetSize());
}

// The operator's ID, issuer, name text and encoding type, and the algorithm's
// manufacturer, version and parameters, as "|"-separated lines.
std::string OperatorOf(const TDR& tdr)
{
    DcsLongString id, issuer;
    DcsPersonName name;
    IdentificationEncodingType::IDENTIFICATION_ENCODING_TYPE nType;
    tdr.GetOperatorTDR(id, issuer, name, nType);
    DcsString strName;
    name.Get(strName);
    return Text(id) + "|" + Text(issuer) + "|" + Text(strName) + "|" + std::to_string(int(nType));
}

std::string ATROf(const TDR& tdr)
{
    DcsLongString manufacturer, version;
    Array1D<DcsLongString> vParameters;
    tdr.GetATRInfo(manufacturer, version, vParameters);
    std::string strLine = Text(manufacturer) + "|" + Text(version);
    for (uint32_t i = 0; i < vParameters.GetSize(); ++i)
        strLine += "|" + Text(vParameters[i]);
    return strLine;
}

bool AddAssessment(TDR& tdr, int nID, Assessment::ASSESSMENT_FLAG nFlag, float fProbability = -1.0f)
{
    return tdr.AddPTOAssessment(nID, nFlag, Assessment::enumExplosive, Assessment::enumShield, DcsLongText(""),
                                fProbability);
}

}  // namespace tdr_test

using namespace tdr_test;

TEST(TDRValues, DefaultsAndAllocator)
{
    Utils::APIAllocators allocators;
    std::unique_ptr<TDR> pAllocated(allocators.AllocateTDR());
    ASSERT_NE(pAllocated, nullptr);
    for (const TDR* pTDR : {pAllocated.get()}) {
        const TDR& tdr = *pTDR;
        EXPECT_EQ(tdr.GetInstanceNumber(), 0);
        EXPECT_EQ(tdr.GetTDRType(), Report::enumUnknownTDRType);
        DcsLongString strManufacturer, strVersion;
        Array1D<DcsLongString> vParameters;
        vParameters.Add(DcsLongString("stale"));
        EXPECT_TRUE(tdr.GetATRInfo(strManufacturer, strVersion, vParameters));
        EXPECT_EQ(Text(strManufacturer), "unknown");
        EXPECT_EQ(Text(strVersion), "unknown");
        EXPECT_EQ(vParameters.GetSize(), 0u);
        EXPECT_EQ(tdr.GetAbortFlag(), Report::enumSuccess);
        EXPECT_EQ(tdr.GetAbortReason(), Report::enumUnknownAbortReason);
        EXPECT_EQ(tdr.GetAlarmDecision(), Report::enumUnknownAlarmDecision);
        EXPECT_EQ(tdr.GetNumPTOs(), 0);
        EXPECT_EQ(tdr.GetNumAlarmObjects(), 0);
        EXPECT_EQ(tdr.GetImageScaleRepresentation(), 0.0);
        EXPECT_EQ(tdr.GetTotalProcessingTimeInMS(), 0.0f);
        EXPECT_TRUE(tdr.GetContentDate() == DcsDate::Today());
        EXPECT_EQ(tdr.GetModality(), IODCommon::enumTDR);
        EXPECT_EQ(Text(tdr.GetSopClassUID()), TDRTest::kTDRSopClass);
        EXPECT_FALSE(tdr.GetFrameOfReferenceUID().IsEmpty());
    }
}

TEST(TDRValues, Constructors)
{
    const TDR negative(ObjectOfInspectionModule::enumTypeBaggage, Report::enumMachine, -1);
    EXPECT_EQ(negative.GetInstanceNumber(), -1);  // stored as given
    EXPECT_EQ(negative.GetOOIType(), ObjectOfInspectionModule::enumTypeBaggage);
    EXPECT_EQ(negative.GetTDRType(), Report::enumMachine);

    const TDR dated(ObjectOfInspectionModule::enumTypeBaggage, Report::enumOperator, -1, DcsDate("20250102"),
                    DcsTime("030405"));
    EXPECT_EQ(dated.GetInstanceNumber(), 0);
    EXPECT_EQ(Text(dated.GetContentDate()), "20250102");
    const TDR invalidDate(ObjectOfInspectionModule::enumTypeBaggage, Report::enumOperator, 4, DcsDate("20251399"),
                          DcsTime("030405"));
    EXPECT_TRUE(invalidDate.GetContentDate() == DcsDate::Today());
    EXPECT_EQ(invalidDate.GetInstanceNumber(), 4);

    const TDR person(ObjectOfInspectionModule::enumGenderFemale, Report::enumGroundTruth, 2, DcsDate("20250102"),
                     DcsTime("030405"));
    EXPECT_EQ(person.GetOOIType(), ObjectOfInspectionModule::enumTypePerson);
    EXPECT_EQ(person.GetOOIGender(), ObjectOfInspectionModule::enumGenderFemale);

    TDR identified(DcsLongString("BAG-1"), ObjectOfInspectionModule::IdInfo::enumRFID, DcsLongString("Port"),
                   ObjectOfInspectionModule::enumTypeBaggage, Report::enumAggregate, -5);
    EXPECT_EQ(Text(identified.GetOOIID()), "BAG-1");
    EXPECT_EQ(Text(identified.GetOOIIDAssigningAuthority()), "Port");
    EXPECT_EQ(identified.GetOOIIDType(), ObjectOfInspectionModule::IdInfo::enumRFID);
    EXPECT_EQ(identified.GetInstanceNumber(), 0);
    EXPECT_EQ(identified.GetTDRType(), Report::enumAggregate);
    // Initialize starts from the defaults: PTOs go.
    identified.AddPotentialThreatObject(1, TDR::enumThreatTypeBaggage, 1);
    EXPECT_TRUE(identified.Initialize(DcsLongString("BAG-2"), ObjectOfInspectionModule::IdInfo::enumText,
                                      DcsLongString("Port"), ObjectOfInspectionModule::enumTypeBaggage,
                                      Report::enumMachine, 3));
    EXPECT_EQ(identified.GetNumPTOs(), 0);
    EXPECT_EQ(identified.GetInstanceNumber(), 3);
}

// Initialize with the identification values frees the whole object through the virtual
// FreeMemory, then once more while it sets the object-of-inspection type.
TEST(TDRValues, InitializeFreesTwiceThroughTheVirtualFreeMemory)
{
    class Counting : public TDR {
    public:
        int m_nFreed = 0;
        void FreeMemory() override
        {
            ++m_nFreed;
            TDR::FreeMemory();
        }
    };
    Counting tdr;
    tdr.AddPotentialThreatObject(1, TDR::enumThreatTypeBaggage, 1);
    EXPECT_TRUE(tdr.Initialize(DcsLongString("BAG-2"), ObjectOfInspectionModule::IdInfo::enumText,
                               DcsLongString("Port"), ObjectOfInspectionModule::enumTypeBaggage, Report::enumMachine,
                               3));
    EXPECT_EQ(tdr.m_nFreed, 2);
    EXPECT_EQ(tdr.GetNumPTOs(), 0);
    EXPECT_EQ(Text(tdr.GetOOIID()), "BAG-2");
}

TEST(TDRValues, ReportAccessors)
{
    struct Case {
        const char* pName;
        std::function<bool(TDR&)> set;
        bool bAccepted;
        std::function<bool(const TDR&)> changed;  // whether the value now differs from the default
    };
    const std::string strLong65(65, 'x');
    const std::string strShort17(17, 'y');
    const std::vector<Case> cases = {
        {"instance number 0", [](TDR& t) { return t.SetInstanceNumber(0); }, true,
         [](const TDR& t) { return t.GetInstanceNumber() != 0; }},
        {"instance number 8", [](TDR& t) { return t.SetInstanceNumber(8); }, true,
         [](const TDR& t) { return t.GetInstanceNumber() == 8; }},
        {"instance number -1", [](TDR& t) { return t.SetInstanceNumber(-1); }, false,
         [](const TDR& t) { return t.GetInstanceNumber() != 0; }},
        {"content date invalid",
         [](TDR& t) { return t.SetContentDateAndTime(DcsDate("2025-01-02"), DcsTime("101010")); }, false,
         [](const TDR& t) { return Text(t.GetContentTime()) == "101010"; }},
        {"content date and time", [](TDR& t) { return t.SetContentDateAndTime(DcsDate("20250102"), DcsTime("101010")); },
         true, [](const TDR& t) { return Text(t.GetContentTime()) == "101010"; }},
        {"TDR type out of range (stored)",
         [](TDR& t) { return t.SetTDRType(static_cast<Report::TDR_TYPE>(42)); }, true,
         [](const TDR& t) { return int(t.GetTDRType()) == 42; }},
        {"ATR manufacturer too long",
         [&](TDR& t) {
             return t.SetTDRTypeATR(DcsLongString(strLong65.c_str()), DcsLongString("1"), Array1D<DcsLongString>());
         },
         false,
         [](const TDR& t) { return ATROf(t) != "unknown|unknown"; }},
        {"ATR (TDR type unchanged)",
         [](TDR& t) {
             Array1D<DcsLongString> p(2);
             p[0] = DcsLongString("a");
             p[1] = DcsLongString("b");
             return t.SetTDRTypeATR(DcsLongString("M"), DcsLongString("V"), p);
         },
         true,
         [](const TDR& t) { return ATROf(t) == "M|V|a|b" && t.GetTDRType() == Report::enumUnknownTDRType; }},
        {"operator ID above 16 characters (written as SH)",
         [&](TDR& t) {
             return t.SetOperatorTDR(DcsLongString(strShort17.c_str()), DcsLongString("ISS"), DcsPersonName("A^B"),
                                     IdentificationEncodingType::enumEncodingText);
         },
         false,
         [](const TDR& t) { return OperatorOf(t) != "|||0"; }},
        {"operator issuer above 16 characters",
         [&](TDR& t) {
             return t.SetOperatorTDR(DcsLongString("OP"), DcsLongString(strShort17.c_str()), DcsPersonName("A^B"),
                                     IdentificationEncodingType::enumEncodingText);
         },
         false,
         [](const TDR& t) { return OperatorOf(t) != "|||0"; }},
        {"operator",
         [](TDR& t) {
             return t.SetOperatorTDR(DcsLongString("OP-16-characters"), DcsLongString("ISS"), DcsPersonName("Doe^Jane"),
                                     IdentificationEncodingType::enumEncodingText);
         },
         true,
         [](const TDR& t) { return OperatorOf(t) == "OP-16-characters|ISS|Doe^Jane|1"; }},
        {"image scale 0", [](TDR& t) { return t.SetImageScaleRepresentation(0.0); }, true,
         [](const TDR& t) { return t.GetImageScaleRepresentation() != 0.0; }},
        {"image scale -0.5", [](TDR& t) { return t.SetImageScaleRepresentation(-0.5); }, false,
         [](const TDR& t) { return t.GetImageScaleRepresentation() != 0.0; }},
        {"alarm decision out of range (stored)",
         [](TDR& t) { return t.SetAlarmDecision(static_cast<Report::ALARM_DECISION>(9)); }, true,
         [](const TDR& t) { return int(t.GetAlarmDecision()) == 9; }},
        {"alarm date-time invalid time",
         [](TDR& t) { return t.SetAlarmDecisionDateTime(DcsDate("20250102"), DcsTime("256000")); }, false,
         [](const TDR& t) {
             DcsDate d;
             DcsTime tm;
             t.GetAlarmDecisionDateTime(d, tm);
             return Text(d) == "20250102";
         }},
        {"abort flag and reason",
         [](TDR& t) { return t.SetAbortFlag(Report::enumAbort, Report::enumTimeout); }, true,
         [](const TDR& t) {
             Report::ABORT_FLAG f;
             Report::ABORT_REASON r;
             t.GetAbortFlag(f, r);
             return f == Report::enumAbort && r == Report::enumTimeout && t.GetAbortReason() == Report::enumTimeout;
         }},
        {"negative processing time (stored)", [](TDR& t) { return t.SetTotalProcessingTimeInMS(-3.0f); }, true,
         [](const TDR& t) { return t.GetTotalProcessingTimeInMS() == -3.0f; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pName);
        TDR tdr;
        EXPECT_EQ(c.set(tdr), c.bAccepted);
        EXPECT_EQ(c.changed(tdr), c.bAccepted && std::string(c.pName) != "instance number 0" &&
                                      std::string(c.pName) != "image scale 0");
    }
}

TEST(TDRValues, AdditionalInspectionCriteria)
{
    typedef TDRTypes::AdditionalInspectionSelectionCriteria Criteria;
    TDR tdr;
    Criteria::ADDITIONAL_INSPECTION_SELECTION_CRITERIA nCriteria = Criteria::enumAll;
    DcsShortString strMethod("kept");
    DcsLongString strDescription("kept");
    Array1D<TDR::AdditionalInspectionData> vMethods(1);
    EXPECT_FALSE(tdr.GetAdditionalInspectionCriteria(nCriteria, strMethod, strDescription));
    EXPECT_EQ(Text(strMethod), "kept");
    EXPECT_FALSE(tdr.GetAdditionalInspectionCriteria(nCriteria, vMethods));
    EXPECT_EQ(vMethods.GetSize(), 0u);

    EXPECT_TRUE(tdr.SetAdditionalInspectionCriteria(true, Criteria::enumRandom, DcsShortString(""), DcsLongString("")));
    EXPECT_TRUE(tdr.GetAdditionalInspectionCriteria(nCriteria, strMethod, strDescription));
    EXPECT_EQ(nCriteria, Criteria::enumRandom);
    EXPECT_TRUE(strMethod.IsEmpty() && strDescription.IsEmpty());
    EXPECT_TRUE(tdr.GetAdditionalInspectionCriteria(nCriteria, vMethods));
    EXPECT_EQ(vMethods.GetSize(), 0u);

    EXPECT_TRUE(tdr.SetAdditionalInspectionCriteria(true, Criteria::enumOwnerRisk, DcsShortString("ETD"),
                                                    DcsLongString("trace swab")));
    EXPECT_TRUE(tdr.GetAdditionalInspectionCriteria(nCriteria, vMethods));
    ASSERT_EQ(vMethods.GetSize(), 1u);
    EXPECT_EQ(Text(vMethods[0].m_strMethod), "ETD");
    EXPECT_EQ(Text(vMethods[0].m_strDescription), "trace swab");
    vMethods.Add(vMethods[0]);
    vMethods[1].m_strMethod = DcsShortString("HAND");
    EXPECT_TRUE(tdr.SetAdditionalInspectionCriteria(true, Criteria::enumOwnerRisk, vMethods));
    EXPECT_TRUE(tdr.GetAdditionalInspectionCriteria(nCriteria, strMethod, strDescription));
    EXPECT_EQ(Text(strMethod), "ETD");
    EXPECT_TRUE(vMethods[0] != vMethods[1]);
}

TEST(TDRPTOs, TheMapByLow16Bits)
{
    TDR tdr;
    EXPECT_FALSE(tdr.AddPotentialThreatObject(1, TDR::enumThreatTypeBaggage, 0));
    EXPECT_FALSE(tdr.AddPotentialThreatObject(1, TDR::enumThreatTypeBaggage, 65536));
    EXPECT_FALSE(tdr.HasPTO(1));
    EXPECT_TRUE(tdr.AddPotentialThreatObject(5, TDR::enumThreatTypeBaggage, 1));
    EXPECT_TRUE(tdr.AddPotentialThreatObject(2, TDR::enumThreatTypePerson, 1));
    EXPECT_TRUE(tdr.AddPotentialThreatObject(9, TDR::enumThreatTypeBaggage, 1));
    EXPECT_EQ(Ids(tdr), (std::vector<unsigned short>{2, 5, 9}));
    EXPECT_EQ(tdr.GetNumPTOs(), 3);

    // A PTO added twice keeps its first type and representations.
    EXPECT_TRUE(tdr.AddPotentialThreatObject(7, TDR::enumThreatTypeBaggage, 2));
    EXPECT_TRUE(tdr.AddPotentialThreatObject(65543, TDR::enumThreatTypePerson, 5));
    EXPECT_EQ(tdr.GetThreatType(7), TDR::enumThreatTypeBaggage);
    EXPECT_EQ(tdr.GetNumPTORepresentations(65543), 2);
    EXPECT_EQ(tdr.GetNumPTOs(), 4);
    EXPECT_TRUE(tdr.HasPTO(65543));

    // The ids array is sized exactly.
    Array1D<unsigned short> vIds(10);
    EXPECT_TRUE(tdr.GetPTOIds(vIds));
    EXPECT_EQ(vIds.GetSize(), 4u);

    EXPECT_FALSE(tdr.DeletePotentialThreatObject(3));
    EXPECT_EQ(tdr.GetNumPTOs(), 4);
    EXPECT_TRUE(tdr.DeletePotentialThreatObject(65541));
    EXPECT_EQ(Ids(tdr), (std::vector<unsigned short>{2, 7, 9}));
    EXPECT_EQ(tdr.GetNumPTOs(), 3);
    tdr.DeleteAllPTOs();
    EXPECT_EQ(tdr.GetNumPTOs(), 0);
    EXPECT_TRUE(Ids(tdr).empty());
}

TEST(TDRPTOs, ListsByFlagsAndByType)
{
    TDR tdr = ThreePTOs();
    Array1D<Point3D<float>> polygon(3);
    polygon[1] = Point3D<float>(1, 2, 3);
    Bitmap mask(2, 2, 1);
    struct Case {
        int nID;
        int nRepresentation;
        TDR::ThreatType nType;      // GetThreatType
        bool bByFlags;              // polygon set and got
        bool bByType;               // region read back, referenced instances
    };
    const std::vector<Case> cases = {
        {kBag, 0, TDR::enumThreatTypeBaggage, true, true},
        {kBag, 1, TDR::enumThreatTypeBaggage, true, true},
        {kBag, 2, TDR::enumThreatTypeBaggage, false, false},  // the count itself
        {kBag + 65536, 65537, TDR::enumThreatTypeBaggage, true, true},
        {kPerson, 0, TDR::enumThreatTypePerson, true, true},
        {kOther, 0, TDR::enumThreatTypePerson, true, false},  // person data, type 0
        {99, 0, TDR::enumThreatTypeUnknown, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.nID) + "/" + std::to_string(c.nRepresentation));
        EXPECT_EQ(tdr.GetThreatType(c.nID), c.nType);
        EXPECT_EQ(tdr.SetThreatBoundingPolygon(c.nID, polygon, c.nRepresentation), c.bByFlags);
        Array1D<Point3D<float>> got(5);
        EXPECT_EQ(tdr.GetThreatBoundingPolygon(c.nID, got, c.nRepresentation), c.bByFlags);
        EXPECT_EQ(got.GetSize(), c.bByFlags ? 3u : 0u);  // emptied first
        EXPECT_EQ(tdr.SetThreatRegionOfInterest(c.nID, Point3D<float>(1, 1, 1), Point3D<float>(2, 2, 1), mask,
                                                c.nRepresentation),
                  c.bByFlags);
        Point3D<float> base(-9, -9, -9), extents;
        Bitmap gotMask;
        EXPECT_EQ(tdr.GetThreatRegionOfInterest(c.nID, base, extents, gotMask, c.nRepresentation), c.bByType);
        EXPECT_EQ(base == Point3D<float>(1, 1, 1), c.bByType);
        Array1D<SopInstanceReference> vReferences;
        EXPECT_EQ(tdr.GetReferencedInstances(c.nID, vReferences, c.nRepresentation), c.bByType);
    }
    EXPECT_EQ(tdr.GetNumPTORepresentations(kBag), 2);
    EXPECT_EQ(tdr.GetNumPTORepresentations(99), 0);
    // A base without extents is delivered, and the result is false.
    TDR partial;
    partial.AddPotentialThreatObject(1, TDR::enumThreatTypeBaggage, 1);
    Point3D<float> base, extents;
    Bitmap gotMask;
    EXPECT_FALSE(partial.GetThreatRegionOfInterest(1, base, extents, gotMask, 0));
}

TEST(TDRPTOs, BaggageValues)
{
    TDR tdr = ThreePTOs();
    struct FloatCase {
        const char* pName;
        std::function<bool(TDR&, int, float, int)> set;
        std::function<float(const TDR&, int, int)> get;
        std::function<bool(const TDR&, int, int)> has;
        std::function<bool(TDR&, int, int)> del;
        float fFailure;
    };
#define ZORVA_TDR_TEST_FLOAT_CASE(Stem, fFailure)                                                        \
    FloatCase{#Stem, [](TDR& t, int n, float f, int r) { return t.SetBaggagePTO##Stem(n, f, r); },       \
              [](const TDR& t, int n, int r) { return t.GetBaggagePTO##Stem(n, r); },                   \
              [](const TDR& t, int n, int r) { return t.HasBaggagePTO##Stem(n, r); },                   \
              [](TDR& t, int n, int r) { return t.DeleteBaggagePTO##Stem(n, r); }, fFailure},
    const std::vector<FloatCase> floats = {ZORVA_TDR_BAGGAGE_FLOATS(ZORVA_TDR_TEST_FLOAT_CASE)};
#undef ZORVA_TDR_TEST_FLOAT_CASE
    for (const FloatCase& c : floats) {
        SCOPED_TRACE(c.pName);
        EXPECT_EQ(c.get(tdr, kBag, 1), 0.0f);  // absent
        EXPECT_TRUE(c.set(tdr, kBag, 2.5f, 1));
        EXPECT_TRUE(c.has(tdr, kBag, 1));
        EXPECT_FALSE(c.has(tdr, kBag, 0));
        EXPECT_EQ(c.get(tdr, kBag, 1), 2.5f);
        EXPECT_FALSE(c.set(tdr, kBag, -1.0f, 1));  // refused: the value goes
        EXPECT_FALSE(c.has(tdr, kBag, 1));
        EXPECT_TRUE(c.set(tdr, kBag, 0.0f, 1));
        EXPECT_TRUE(c.del(tdr, kBag, 1));
        EXPECT_FALSE(c.has(tdr, kBag, 1));
        for (int nID : {kPerson, kOther, 99}) {
            EXPECT_FALSE(c.set(tdr, nID, 1.0f, 0));
            EXPECT_EQ(c.get(tdr, nID, 0), c.fFailure);
            EXPECT_FALSE(c.del(tdr, nID, 0));
        }
        EXPECT_EQ(c.get(tdr, kBag, 2), c.fFailure);
    }

    // Effective atomic number: true only above 1e-5 in magnitude.
    float fZ = -7.0f;
    EXPECT_FALSE(tdr.GetBaggagePTOZEffective(kBag, fZ, 0));
    EXPECT_EQ(fZ, 0.0f);
    EXPECT_TRUE(tdr.SetBaggagePTOZEffective(kBag, 0.000005f, 0));
    EXPECT_FALSE(tdr.GetBaggagePTOZEffective(kBag, fZ, 0));
    EXPECT_EQ(fZ, 0.000005f);
    EXPECT_TRUE(tdr.SetBaggagePTOZEffective(kBag, 7.5f, 0));
    EXPECT_TRUE(tdr.GetBaggagePTOZEffective(kBag, fZ, 0));
    EXPECT_EQ(fZ, 7.5f);
    fZ = -7.0f;
    EXPECT_FALSE(tdr.GetBaggagePTOZEffective(kPerson, fZ, 0));
    EXPECT_EQ(fZ, -7.0f);

    // Details: mass, then density.
    float fMass = -1, fDensity = -1;
    EXPECT_TRUE(tdr.SetBaggagePTOMass(kBag, 3.0f, 0));
    EXPECT_FALSE(tdr.GetBaggagePTODetails(kBag, fMass, fDensity, 0));
    EXPECT_EQ(fMass, -1.0f);
    EXPECT_FALSE(tdr.SetBaggagePTODetails(kBag, 4.0f, -2.0f, 0));
    EXPECT_EQ(tdr.GetBaggagePTOMass(kBag, 0), 4.0f);
    EXPECT_TRUE(tdr.SetBaggagePTODetails(kBag, 4.0f, 2.0f, 0));
    EXPECT_TRUE(tdr.GetBaggagePTODetails(kBag, fMass, fDensity, 0));
    EXPECT_EQ(fDensity, 2.0f);

    // Centres.
    EXPECT_TRUE(tdr.GetBaggagePTOCenter(kBag, 0) == Point3D<float>(-1, -1, -1));
    EXPECT_TRUE(tdr.SetBaggagePTOCenter(kBag, Point3D<float>(1, 2, 3), 0));
    EXPECT_TRUE(tdr.HasBaggagePTOCenter(kBag, 0));
    EXPECT_TRUE(tdr.GetBaggagePTOCenter(kBag, 0) == Point3D<float>(1, 2, 3));
    EXPECT_TRUE(tdr.GetBaggagePTOCenter(kPerson, 0) == Point3D<float>(-1, -1, -1));
    EXPECT_TRUE(tdr.DeleteBaggagePTOCenter(kBag, 0));
    EXPECT_FALSE(tdr.HasBaggagePTOCenter(kBag, 0));
    EXPECT_TRUE(tdr.GetBaggagePTOCenterOfMass(kBag, 0) == Point3D<float>(-1, -1, -1));
    EXPECT_TRUE(tdr.SetBaggagePTOCenterOfMass(kBag, Point3D<float>(4, 5, 6), 0));
    EXPECT_TRUE(tdr.GetBaggagePTOCenterOfMass(kBag, 0) == Point3D<float>(4, 5, 6));
    EXPECT_TRUE(tdr.DeleteBaggagePTOCenterOfMass(kBag, 0));
    EXPECT_FALSE(tdr.HasBaggagePTOCenterOfMass(kBag, 0));

    // Resolution methods 0 to 3; another clears.
    for (int nMethod : {0, 3}) {
        EXPECT_TRUE(tdr.SetBaggagePTOBoundingBoxResolution(kBag, nMethod, 0));
        EXPECT_EQ(tdr.GetBaggagePTOBoundingBoxResolution(kBag, 0), nMethod);
        EXPECT_TRUE(tdr.SetBaggagePTOROIResolution(kBag, nMethod, 0));
        EXPECT_EQ(tdr.GetBaggagePTOROIResolution(kBag, 0), nMethod);
    }
    EXPECT_FALSE(tdr.SetBaggagePTOBoundingBoxResolution(kBag, 4, 0));
    EXPECT_FALSE(tdr.HasBaggagePTOBoundingBoxResolution(kBag, 0));
    EXPECT_EQ(tdr.GetBaggagePTOBoundingBoxResolution(kBag, 0), 4);
    EXPECT_EQ(tdr.GetBaggagePTOROIResolution(kPerson, 0), 4);
    tdr.DeleteBaggagePTOROIResolution(kBag, 0);
    EXPECT_FALSE(tdr.HasBaggagePTOROIResolution(kBag, 0));
    EXPECT_TRUE(tdr.SetBaggagePTOBoundingBoxAggregatedMethod(kBag, DcsLongText("largest"), 0));
    EXPECT_EQ(Text(tdr.GetBaggagePTOBoundingBoxAggregatedMethod(kBag, 0)), "largest");
    EXPECT_TRUE(tdr.SetBaggagePTOROIResolutionAggregatedMethod(kBag, DcsLongText("union"), 1));
    EXPECT_TRUE(tdr.HasBaggagePTOROIResolutionAggregatedMethod(kBag, 1));
    tdr.DeleteBaggagePTOROIResolutionAggregatedMethod(kBag, 1);
    EXPECT_TRUE(tdr.GetBaggagePTOROIResolutionAggregatedMethod(kBag, 1).IsEmpty());
    tdr.DeleteBaggagePTOBoundingBoxAggregatedMethod(kBag, 0);
    EXPECT_FALSE(tdr.HasBaggagePTOBoundingBoxAggregatedMethod(kBag, 0));

    // Location description: a valid ST text.
    EXPECT_TRUE(tdr.SetBaggagePTOLocationDescription(kBag, DcsShortText("top left"), 0));
    EXPECT_EQ(Text(tdr.GetBaggagePTOLocationDescription(kBag, 0)), "top left");
    EXPECT_FALSE(tdr.SetBaggagePTOLocationDescription(kBag, DcsShortText(std::string(1025, 'a').c_str()), 0));
    EXPECT_EQ(Text(tdr.GetBaggagePTOLocationDescription(kBag, 0)), "top left");
    EXPECT_FALSE(tdr.SetBaggagePTOLocationDescription(kPerson, DcsShortText("x"), 0));
    EXPECT_TRUE(tdr.DeleteBaggagePTOLocationDescription(kBag, 0));
    EXPECT_FALSE(tdr.HasBaggagePTOLocationDescription(kBag, 0));
}

TEST(TDRPTOs, PersonValues)
{
    TDR tdr = ThreePTOs();
    EXPECT_TRUE(tdr.GetPersonPTOCenter(kPerson, 0) == Point3D<float>(0, 0, 0));
    EXPECT_TRUE(tdr.SetPersonPTOCenter(kPerson, Point3D<float>(1, 2, 3), 0));
    EXPECT_TRUE(tdr.GetPersonPTOCenter(kPerson, 0) == Point3D<float>(1, 2, 3));
    EXPECT_TRUE(tdr.HasPersonPTOCenter(kPerson, 0));
    EXPECT_FALSE(tdr.SetPersonPTOCenter(kBag, Point3D<float>(1, 2, 3), 0));
    EXPECT_FALSE(tdr.SetPersonPTOCenter(kOther, Point3D<float>(1, 2, 3), 0));
    EXPECT_TRUE(tdr.GetPersonPTOCenter(kBag, 0) == Point3D<float>(0, 0, 0));

    EXPECT_TRUE(tdr.SetPersonPTOLocationDescription(kPerson, DcsShortText("left arm"), 0));
    DcsShortText description("kept");
    EXPECT_TRUE(tdr.GetPersonPTOLocationDescription(kPerson, description, 0));
    EXPECT_EQ(Text(description), "left arm");
    EXPECT_FALSE(tdr.GetPersonPTOLocationDescription(kBag, description, 0));
    Point3D<float> center(9, 9, 9);
    EXPECT_TRUE(tdr.DeletePersonPTOCenter(kPerson, 0));
    EXPECT_TRUE(tdr.GetPersonPTODetails(kPerson, description, center, 0));
    EXPECT_TRUE(center == Point3D<float>(9, 9, 9));  // no centre: left as it was
    EXPECT_FALSE(tdr.GetPersonPTODetails(kBag, description, center, 0));
    // Details: an invalid description keeps the old one; the person list is used
    // whatever the type, so the type-0 PTO takes them and the baggage one does not.
    EXPECT_TRUE(tdr.SetPersonPTODetails(kPerson, DcsShortText(std::string(1025, 'a').c_str()),
                                        Point3D<float>(4, 5, 6), 0));
    EXPECT_TRUE(tdr.GetPersonPTODetails(kPerson, description, center, 0));
    EXPECT_EQ(Text(description), "left arm");
    EXPECT_TRUE(center == Point3D<float>(4, 5, 6));
    EXPECT_TRUE(tdr.SetPersonPTODetails(kOther, DcsShortText("x"), Point3D<float>(4, 5, 6), 0));
    EXPECT_FALSE(tdr.SetPersonPTODetails(kBag, DcsShortText("x"), Point3D<float>(4, 5, 6), 0));

    Array1D<Point3D<float>> vPoints(2);
    vPoints[0] = Point3D<float>(1, 1, 1);
    vPoints[1] = Point3D<float>(2, 2, 2);
    Array1D<Point3D<float>> got(1);
    EXPECT_FALSE(tdr.GetAnomalyLocatorIndicators(kPerson, got, 0));
    EXPECT_EQ(got.GetSize(), 1u);
    EXPECT_TRUE(tdr.AddAnomalyLocatorIndicators(kPerson, vPoints, 0));
    EXPECT_TRUE(tdr.AddAnomalyLocatorIndicator(kPerson, Point3D<float>(3, 3, 3), 0));
    EXPECT_FALSE(tdr.AddAnomalyLocatorIndicator(kBag, Point3D<float>(3, 3, 3), 0));
    EXPECT_FALSE(tdr.AddAnomalyLocatorIndicator(kOther, Point3D<float>(3, 3, 3), 0));
    EXPECT_FALSE(tdr.AddAnomalyLocatorIndicator(kPerson, Point3D<float>(3, 3, 3), 1));
    EXPECT_TRUE(tdr.GetAnomalyLocatorIndicators(kPerson, got, 0));
    ASSERT_EQ(got.GetSize(), 3u);
    EXPECT_TRUE(got[2] == Point3D<float>(3, 3, 3));
    EXPECT_TRUE(tdr.HasAnomalyLocatorIndicators(kPerson, 0));
    EXPECT_TRUE(tdr.DeleteAnomalyLocatorIndicators(kPerson, 0));
    EXPECT_FALSE(tdr.HasAnomalyLocatorIndicators(kPerson, 0));

    Array1D<AitBodyZones> vZones(2);
    EXPECT_TRUE(tdr.SetPTORegions(kPerson, vZones, 0));
    EXPECT_TRUE(tdr.HasPTORegions(kPerson, 0));
    Array1D<AitBodyZones> gotZones;
    EXPECT_TRUE(tdr.GetPTORegions(kPerson, gotZones, 0));
    EXPECT_EQ(gotZones.GetSize(), 2u);
    EXPECT_FALSE(tdr.SetPTORegions(kBag, vZones, 0));
    EXPECT_TRUE(tdr.DeletePTORegions(kPerson, 0));
    EXPECT_FALSE(tdr.HasPTORegions(kPerson, 0));
}

TEST(TDRPTOs, AssessmentsAndTheAlarmCount)
{
    TDR tdr = ThreePTOs();
    EXPECT_EQ(tdr.GetPTOAssessmentProbability(99, 0), -1.0f);  // failure gives -1, as "no probability"
    EXPECT_EQ(tdr.GetPTOAssessmentProbability(), -1.0f);
    EXPECT_EQ(tdr.GetPTOAssessmentFlag(), Assessment::enumUnknownAssessmentFlag);

    struct Case {
        const char* pName;
        Assessment::ASSESSMENT_FLAG nFlag;
        Assessment::THREAT_CATEGORY nCategory;
        Assessment::ABILITY_ASSESSMENT nAbility;
        const char* pDescription;
        float fProbability;
        bool bAdded;
    };
    const std::string strLongText(10241, 'd');
    const std::vector<Case> cases = {
        {"flag 0", Assessment::enumUnknownAssessmentFlag, Assessment::enumExplosive, Assessment::enumShield, "", 0.5f,
         false},
        {"category 8", Assessment::enumThreat, static_cast<Assessment::THREAT_CATEGORY>(8), Assessment::enumShield, "",
         0.5f, false},
        {"ability 0", Assessment::enumThreat, Assessment::enumExplosive, Assessment::enumUnknownAbilityAssessment, "",
         0.5f, false},
        {"probability 1.5", Assessment::enumThreat, Assessment::enumExplosive, Assessment::enumShield, "", 1.5f, false},
        {"description too long", Assessment::enumThreat, Assessment::enumExplosive, Assessment::enumShield,
         strLongText.c_str(), 0.5f, false},
        {"no probability", Assessment::enumNoThreat, Assessment::enumLaptop, Assessment::enumShield, "", -1.0f, true},
        {"full", Assessment::enumHighThreat, Assessment::enumPharmaceutical, Assessment::enumNoInterference, "pills",
         1.0f, true},
    };
    unsigned nAdded = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pName);
        EXPECT_EQ(tdr.AddPTOAssessment(kBag + 65536, c.nFlag, c.nCategory, c.nAbility, DcsLongText(c.pDescription),
                                       c.fProbability),
                  c.bAdded);
        nAdded += c.bAdded ? 1 : 0;
        Array1D<Assessment> vAssessments;
        EXPECT_TRUE(tdr.GetPTOAssessments(kBag, vAssessments));
        EXPECT_EQ(vAssessments.GetSize(), nAdded);
    }
    EXPECT_EQ(tdr.GetPTOAssessmentProbability(kBag, 0), -1.0f);
    EXPECT_EQ(tdr.GetPTOAssessmentFlag(kBag, 1), Assessment::enumHighThreat);
    EXPECT_EQ(tdr.GetPTOAssessmentThreatCategory(kBag, 1), Assessment::enumPharmaceutical);
    EXPECT_EQ(tdr.GetPTOAssessmentAbility(kBag, 1), Assessment::enumNoInterference);
    EXPECT_EQ(tdr.GetPTOAssessmentProbability(kBag, 1), 1.0f);
    EXPECT_EQ(Text(tdr.GetPTOAssessmentDescription(kBag, 1)), "pills");
    EXPECT_TRUE(tdr.GetPTOAssessmentDescription(kBag, 2).IsEmpty());
    EXPECT_EQ(tdr.GetPTOAssessmentFlag(kBag, 2), Assessment::enumUnknownAssessmentFlag);
    // Without arguments: the smallest identifier's first assessment (PTO 7).
    EXPECT_EQ(tdr.GetPTOAssessmentFlag(), Assessment::enumNoThreat);
    EXPECT_EQ(tdr.GetPTOAssessmentThreatCategory(), Assessment::enumLaptop);
    EXPECT_EQ(tdr.GetNumAlarmObjects(), 1);

    // THREAT, NO_THREAT and HIGH_THREAT on one PTO count once.
    AddAssessment(tdr, kPerson, Assessment::enumThreat);
    AddAssessment(tdr, kPerson, Assessment::enumNoThreat);
    AddAssessment(tdr, kPerson, Assessment::enumHighThreat);
    EXPECT_EQ(tdr.GetNumAlarmObjects(), 2);
    AddAssessment(tdr, kOther, Assessment::enumUnknown);
    EXPECT_EQ(tdr.GetNumAlarmObjects(), 2);
    tdr.DeleteAssessments(kPerson);
    EXPECT_EQ(tdr.GetNumAlarmObjects(), 1);
    tdr.DeleteAssessments(99);
    // A refused flag still replaces every assessment; the PTO stops alarming.
    EXPECT_TRUE(tdr.SetPTOAssessment(kBag, Assessment::enumUnknownAssessmentFlag, Assessment::enumExplosive,
                                     Assessment::enumShield, DcsLongText("x"), 3.0f));
    Array1D<Assessment> vAssessments;
    EXPECT_TRUE(tdr.GetPTOAssessments(kBag, vAssessments));
    ASSERT_EQ(vAssessments.GetSize(), 1u);
    EXPECT_EQ(vAssessments[0].GetAssessmentFlag(), Assessment::enumUnknownAssessmentFlag);
    EXPECT_EQ(vAssessments[0].GetAssessmentProbability(), -1.0f);
    EXPECT_EQ(tdr.GetNumAlarmObjects(), 0);
    EXPECT_FALSE(tdr.SetPTOAssessment(99, Assessment::enumThreat, Assessment::enumExplosive, Assessment::enumShield,
                                      DcsLongText(""), 0.5f));
    // Deleting the only alarming PTO lowers the count.
    EXPECT_TRUE(tdr.SetPTOAssessment(kOther, Assessment::enumThreat, Assessment::enumExplosive,
                                     Assessment::enumShield, DcsLongText(""), 0.5f));
    EXPECT_EQ(tdr.GetNumAlarmObjects(), 1);
    EXPECT_TRUE(tdr.DeletePotentialThreatObject(kOther));
    unsigned short nPTOs = 0, nAlarms = 9;
    EXPECT_TRUE(tdr.GetNumberOfObjects(nPTOs, nAlarms));
    EXPECT_EQ(nPTOs, 2);
    EXPECT_EQ(nAlarms, 0);
}

TEST(TDRPTOs, ThreatItemValuesAndProcessingTimes)
{
    TDR tdr = ThreePTOs();
    EXPECT_EQ(int(tdr.GetPTOOriginatingTDRType(kBag)), -1);
    EXPECT_FALSE(tdr.SetPTOOriginatingTDRType(kBag, Report::enumModAggregate));
    EXPECT_TRUE(tdr.SetPTOOriginatingTDRType(kBag, Report::enumOperator));
    EXPECT_EQ(tdr.GetPTOOriginatingTDRType(kBag), Report::enumOperator);
    EXPECT_TRUE(tdr.HasPTOOriginatingTDRType(kBag));
    EXPECT_TRUE(tdr.DeletePTOOriginatingTDRType(kBag));
    EXPECT_FALSE(tdr.HasPTOOriginatingTDRType(kBag));
    EXPECT_EQ(int(tdr.GetPTOOriginatingTDRType(99)), -1);

    Array1D<DcsLongString> vVersions(1);
    vVersions[0] = DcsLongString("sw 1.2");
    Array1D<DcsLongString> got(3);
    EXPECT_FALSE(tdr.GetSignalGenerationSoftwareVersions(99, got));
    EXPECT_EQ(got.GetSize(), 0u);
    EXPECT_TRUE(tdr.SetSignalGenerationSoftwareVersions(kBag, vVersions));
    EXPECT_TRUE(tdr.GetSignalGenerationSoftwareVersions(kBag, got));
    EXPECT_EQ(got.GetSize(), 1u);
    EXPECT_TRUE(tdr.HasSignalGenerationSoftwareVersions(kBag));
    EXPECT_TRUE(tdr.DeleteSignalGenerationSoftwareVersions(kBag));
    EXPECT_FALSE(tdr.HasSignalGenerationSoftwareVersions(kBag));

    // An unknown flag is stored empty and present.
    EXPECT_TRUE(tdr.SetDynamicScreeningFlag(kBag, 5));
    EXPECT_TRUE(tdr.HasDynamicScreeningFlag(kBag));
    EXPECT_EQ(tdr.GetDynamicScreeningFlag(kBag), 0);
    EXPECT_TRUE(tdr.SetDynamicScreeningFlag(kBag, 2));
    EXPECT_EQ(tdr.GetDynamicScreeningFlag(kBag), 2);
    EXPECT_TRUE(tdr.DeleteDynamicScreeningFlag(kBag));
    EXPECT_FALSE(tdr.HasDynamicScreeningFlag(kBag));
    EXPECT_EQ(tdr.GetDynamicScreeningFlag(kBag), 0);

    const DcsDateTime start = TDRTest::DateTimeOf("20250102", "101010");
    const DcsDateTime end = TDRTest::DateTimeOf("20250102", "101011");
    DcsDateTime invalid;
    invalid.Set(DcsString("2025-13"));
    EXPECT_FALSE(tdr.SetProcessingStartTime(kBag, invalid));
    EXPECT_FALSE(tdr.SetProcessingStartTime(99, start));
    EXPECT_TRUE(tdr.SetProcessingStartTime(kBag, start));
    EXPECT_TRUE(tdr.SetProcessingEndTime(kBag, end));
    DcsDateTime gotStart, gotEnd;
    EXPECT_TRUE(tdr.GetProcessingStartTime(kBag, gotStart));
    EXPECT_TRUE(tdr.GetProcessingEndTime(kBag, gotEnd));
    EXPECT_TRUE(gotStart == start);
    EXPECT_TRUE(gotEnd == end);
    // A negative time is refused after both times were set.
    EXPECT_FALSE(tdr.SetPTOProcessingTime(kPerson, start, end, -1.0f));
    float fTime = 9.0f;
    EXPECT_TRUE(tdr.GetPTOProcessingTime(kPerson, gotStart, gotEnd, fTime));
    EXPECT_TRUE(gotEnd == end);
    EXPECT_EQ(fTime, 0.0f);
    EXPECT_TRUE(tdr.SetPTOProcessingTime(kPerson, start, end, 4.5f));
    EXPECT_TRUE(tdr.GetPTOProcessingTime(kPerson, gotStart, gotEnd, fTime));
    EXPECT_EQ(fTime, 4.5f);
    EXPECT_FALSE(tdr.GetPTOProcessingTime(99, gotStart, gotEnd, fTime));
}

TEST(TDRPTOs, ReferencedInstancesAndPTOs)
{
    TDR tdr = ThreePTOs();
    const DcsUniqueIdentifier ct(TDRTest::kCTSopClass);
    EXPECT_FALSE(tdr.AddReferencedInstance(kBag, ct, DcsUniqueIdentifier("1.2.3.1"), 2));
    EXPECT_FALSE(tdr.HasReferencedSopInstances());
    EXPECT_FALSE(tdr.AddReferencedInstance(kBag, ct, DcsUniqueIdentifier("1..x"), 0));
    EXPECT_TRUE(tdr.AddReferencedInstance(kBag, ct, DcsUniqueIdentifier("1.2.3.1"), 1));
    EXPECT_TRUE(tdr.AddReferencedInstance(kBag, ct, DcsUniqueIdentifier("1.2.3.1"), 1));
    EXPECT_TRUE(tdr.AddReferencedInstance(kPerson, ct, DcsUniqueIdentifier("1.2.3.0"), 0));
    // A PTO of type 0 gives the reference to the report only.
    EXPECT_TRUE(tdr.AddReferencedInstance(kOther, ct, DcsUniqueIdentifier("1.2.3.9"), 0));
    Array1D<SopInstanceReference> vReferences;
    EXPECT_TRUE(tdr.GetReferencedInstances(kBag, vReferences, 1));
    EXPECT_EQ(vReferences.GetSize(), 2u);
    Array1D<DcsUniqueIdentifier> vUIDs;
    tdr.GetReferencedSopInstanceUIDs(vUIDs);
    ASSERT_EQ(vUIDs.GetSize(), 3u);
    EXPECT_EQ(Text(vUIDs[0]), "1.2.3.1");

    // Rebuilt from the representations: one per instance, in UID order.
    tdr.AddPotentialThreatObject(1, TDR::enumThreatTypeBaggage, 1);
    tdr.AddReferencedInstance(1, ct, DcsUniqueIdentifier("1.2.3.0"), 0);
    tdr.UpdateReferencedSopInstances();
    tdr.GetReferencedSopInstanceUIDs(vUIDs);
    ASSERT_EQ(vUIDs.GetSize(), 2u);
    EXPECT_EQ(Text(vUIDs[0]), "1.2.3.0");
    EXPECT_EQ(Text(vUIDs[1]), "1.2.3.1");

    Array1D<TDR::ReferencedPTO> vPTOs(2);
    vPTOs[0].m_nPTOIdentifier = 4;
    vPTOs[0].m_strTDRSopInstanceUID = DcsUniqueIdentifier("1.2.3.40");
    vPTOs[1].m_nPTOIdentifier = 2;
    vPTOs[1].m_strTDRSopInstanceUID = DcsUniqueIdentifier("1.2.3.20");
    EXPECT_FALSE(tdr.HasReferencedPTOs(kBag));
    EXPECT_TRUE(tdr.SetReferencedPTOs(kBag, vPTOs));
    EXPECT_TRUE(tdr.HasReferencedPTOs(kBag));
    Array1D<TDR::ReferencedPTO> got(5);
    EXPECT_TRUE(tdr.GetReferencedPTOs(kBag, got));
    ASSERT_EQ(got.GetSize(), 2u);
    EXPECT_TRUE(got[0] == vPTOs[0]);
    EXPECT_TRUE(got[1] == vPTOs[1]);
    EXPECT_FALSE(tdr.SetReferencedPTOs(99, vPTOs));
    EXPECT_TRUE(tdr.DeleteReferencedPTOs(kBag));
    EXPECT_FALSE(tdr.HasReferencedPTOs(kBag));
}

TEST(TDRValues, CopiesAndComparison)
{
    TDR source;
    TDRTest::MakeValidTDR(source);
    TDR copy;
    copy = source;
    EXPECT_TRUE(copy == source);
    const TDR constructed(source);
    EXPECT_TRUE(constructed == source);
    // The copy owns its items.
    EXPECT_TRUE(copy.DeletePotentialThreatObject(1));
    EXPECT_TRUE(source.HasPTO(1));
    EXPECT_TRUE(copy != source);
    copy = source;
    EXPECT_TRUE(copy.SetBaggagePTOMass(1, 99.0f, 0));
    EXPECT_EQ(source.GetBaggagePTOMass(1, 0), 120.5f);
    EXPECT_TRUE(copy != source);
    const TDR& self = source;
    source = self;
    EXPECT_TRUE(constructed == source);
    // Two reports built apart differ (frame of reference UIDs).
    EXPECT_TRUE(TDR() != TDR());
    // FreeMemory: back to the defaults.
    copy.FreeMemory();
    EXPECT_EQ(copy.GetNumPTOs(), 0);
    EXPECT_EQ(copy.GetTDRType(), Report::enumUnknownTDRType);
    EXPECT_EQ(copy.GetInstanceNumber(), 0);
}
