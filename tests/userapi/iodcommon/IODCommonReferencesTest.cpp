// IODCommon's three reference lists: the referenced SOP instances with their accessors,
// the modality of a referenced SOP class (one table over every SOP class UID), the
// referenced series and the other scans' references moved through the modules, and
// deep copies of the nested lists.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "UserObjectTestUtil.h"
#include "modules/CommonInstanceReferenceModule.h"

using namespace ZORVA;
using namespace UserTest;

namespace iodcommon_references_test {

typedef IODCommon::ReferencedSopInstance Instance;
typedef IODCommon::ReferencedSeriesAndInstances Series;
typedef IODCommon::OtherScansReferencedInstances OtherScan;

std::string Show(const Array1D<DcsUniqueIdentifier>& uids)
{
    std::string s;
    for (uint32_t i = 0; i < uids.GetSize(); ++i)
        s += (i ? "," : "") + Text(uids[i]);
    return s;
}

const char* const kRoot = "1.2.826.0.1.3680043.2.1125.43.";

std::string UID(int n) { return kRoot + std::to_string(n); }

// A series of nInstances CT instances, UIDs counted from nFirst.
Series MakeSeries(int nSeries, int nInstances, int nFirst)
{
    Series series;
    series.m_strSeriesInstanceUID = UID(nSeries).c_str();
    for (int i = 0; i < nInstances; ++i)
        series.m_vReferencedSopInstances.Add(
            Instance(DcsUniqueIdentifier(UID(nFirst + i).c_str()), DcsUniqueIdentifier(GetCT())));
    return series;
}

Array1D<Series> TwoSeries()
{
    Array1D<Series> list;
    list.Add(MakeSeries(100, 1, 110));
    list.Add(MakeSeries(200, 3, 210));
    return list;
}

// A valid aggregate whose common instance reference module holds the two series
// (unless bSeries is false) and one other scan with the same two series.
CTModule WithReferences(bool bSeries, bool bOtherScans)
{
    CTModule module = AggregateTest::ValidCT();
    CommonInstanceReferenceModule& references = module.GetCommonInstanceReferenceModule();
    ReferencedSeriesSequence sequence;
    CopyToReferencedSeriesSequence(TwoSeries(), sequence);
    if (bSeries)
        references.SetReferencedSeries(sequence);
    if (bOtherScans) {
        Array1D<CommonInstanceReferenceModule::ReferencedSeriesFromOtherScan> scans(1);
        scans[0].SetReferencedScanInstanceUID(DcsUniqueIdentifier(UID(900).c_str()));
        scans[0].SetReferencedSeries(sequence);
        references.SetReferencedSeriesFromOtherScans(scans);
    }
    return module;
}

}  // namespace iodcommon_references_test

using namespace iodcommon_references_test;

TEST(IODCommonReferences, ReferencedSopInstancesAreAddedOnceIgnoringCase)
{
    CTOverIODCommon object;
    EXPECT_FALSE(object.HasReferencedSopInstances());
    EXPECT_TRUE(object.AddReferencedSopInstance(DcsUniqueIdentifier("1.2.3.ABC"), DcsUniqueIdentifier("1.2.X")));
    EXPECT_TRUE(object.AddReferencedSopInstance(DcsUniqueIdentifier("1.2.3.abc"), DcsUniqueIdentifier("1.2.x")));
    EXPECT_TRUE(object.AddReferencedSopInstance(DcsUniqueIdentifier("1.2.3.abc"), DcsUniqueIdentifier("1.2.y")));
    Array1D<DcsUniqueIdentifier> instances, classes;
    object.GetReferencedSopInstanceUIDs(instances);
    object.GetReferencedSopClassUIDs(classes);
    EXPECT_EQ(Show(instances), "1.2.3.ABC,1.2.3.abc");
    EXPECT_EQ(Show(classes), "1.2.X,1.2.y");

    // Two empty UIDs are taken (the write tests them).
    CTOverIODCommon empty;
    EXPECT_TRUE(empty.AddReferencedSopInstance(DcsUniqueIdentifier(), DcsUniqueIdentifier()));
    EXPECT_TRUE(empty.HasReferencedSopInstances());

    // Delete empties the list; the getters empty the caller's array first.
    object.DeleteReferencedSopInstances();
    EXPECT_FALSE(object.HasReferencedSopInstances());
    object.GetReferencedSopInstanceUIDs(instances);
    object.GetReferencedSopClassUIDs(classes);
    EXPECT_EQ(instances.GetSize(), 0u);
    EXPECT_EQ(classes.GetSize(), 0u);
    EXPECT_TRUE(object.AddReferencedSopInstance(DcsUniqueIdentifier("1.5"), DcsUniqueIdentifier("1.6")));
    object.GetReferencedSopInstanceUIDs(instances);
    EXPECT_EQ(Show(instances), "1.5");
}

TEST(IODCommonReferences, TheModalityOfEveryReferencedSopClass)
{
    struct ModalityRow {
        DcsString (*pfnUID)();
        IODCommon::MODALITY nModality;
    };
    const std::vector<ModalityRow> rows = {
        {GetCT, IODCommon::enumCT}, {GetCTRaw, IODCommon::enumCT}, {GetCTCorrected, IODCommon::enumCT},
        {GetCT32Bit, IODCommon::enumCT}, {GetCTRaw32Bit, IODCommon::enumCT},
        {GetCTCorrected32Bit, IODCommon::enumCT}, {GetCT64Bit, IODCommon::enumCT},
        {GetCTRaw64Bit, IODCommon::enumCT}, {GetCTCorrected64Bit, IODCommon::enumCT},
        {GetCT32BitFloat, IODCommon::enumCT}, {GetCTRaw32BitFloat, IODCommon::enumCT},
        {GetCTCorrected32BitFloat, IODCommon::enumCT}, {GetTDR, IODCommon::enumTDR},
        {GetAIT2D, IODCommon::enumAIT2D}, {GetAIT2D32Bit, IODCommon::enumAIT2D},
        {GetAIT2D64Bit, IODCommon::enumAIT2D}, {GetAIT2D32BitFloat, IODCommon::enumAIT2D},
        {GetAIT2DBranch9, IODCommon::enumAIT2D}, {GetAIT2DBranch9_32Bit, IODCommon::enumAIT2D},
        {GetAIT2DBranch9_32BitFloat, IODCommon::enumAIT2D}, {GetAIT3D, IODCommon::enumAIT3D},
        {GetAIT3D32Bit, IODCommon::enumAIT3D}, {GetAIT3D64Bit, IODCommon::enumAIT3D},
        {GetAIT3D32BitFloat, IODCommon::enumAIT3D}, {GetAIT3DBranch10, IODCommon::enumAIT3D},
        {GetAIT3DBranch10_32Bit, IODCommon::enumAIT3D}, {GetAIT3DBranch10_32BitFloat, IODCommon::enumAIT3D},
        {GetDXPresentation, IODCommon::enumDX}, {GetDXPresentation32Bit, IODCommon::enumDX},
        {GetDXPresentation64Bit, IODCommon::enumDX}, {GetDXPresentation32BitFloat, IODCommon::enumDX},
        {GetDXProcessing, IODCommon::enumDX}, {GetDXProcessing32Bit, IODCommon::enumDX},
        {GetDXProcessing64Bit, IODCommon::enumDX}, {GetDXProcessing32BitFloat, IODCommon::enumDX},
        {GetQR, IODCommon::enumQR}, {GetCTBranch8, IODCommon::enumCTBranch8},
        {GetBranch11, IODCommon::enumBranch11}, {GetCTBranch7, IODCommon::enumCTBranch7},
        {GetBranch12, IODCommon::enumUnknownModality}, {GetBranch13, IODCommon::enumUnknownModality},
    };
    for (const ModalityRow& row : rows) {
        const DcsString uid = row.pfnUID();
        SCOPED_TRACE(Text(uid));
        EXPECT_EQ(Instance(DcsUniqueIdentifier(UID(1).c_str()), DcsUniqueIdentifier(uid)).GetModality(),
                  row.nModality);
    }
    EXPECT_EQ(static_cast<int>(IODCommon::enumCTBranch8), 6);
    EXPECT_EQ(static_cast<int>(IODCommon::enumBranch11), 8);
    EXPECT_EQ(static_cast<int>(IODCommon::enumCTBranch7), 10);
    EXPECT_EQ(Instance().GetModality(), IODCommon::enumUnknownModality);
    EXPECT_EQ(Instance(DcsUniqueIdentifier(), DcsUniqueIdentifier("1.2.3")).GetModality(),
              IODCommon::enumUnknownModality);
}

TEST(IODCommonReferences, SeriesListsGoIntoTheSequenceAndBack)
{
    const Array1D<Series> list = TwoSeries();
    ReferencedSeriesSequence sequence;
    CopyToReferencedSeriesSequence(TwoSeries(), sequence);
    // The target is freed first.
    EXPECT_TRUE(CopyToReferencedSeriesSequence(list, sequence));
    const Array1D<ReferencedSeriesSequence::ReferencedSeries>& items = sequence.GetReferencedSeries();
    ASSERT_EQ(items.GetSize(), 2u);
    EXPECT_EQ(Text(items[1].GetSeriesInstanceUID()), UID(200));
    ASSERT_EQ(items[1].GetReferencedInstances().GetSize(), 3u);
    EXPECT_EQ(Text(items[1].GetReferencedInstances()[2].GetReferencedSopInstanceUID()), UID(212));
    EXPECT_EQ(Text(items[1].GetReferencedInstances()[2].GetReferencedSopClassUID()), Text(GetCT()));

    Array1D<Series> back;
    back.Add(MakeSeries(7, 2, 70));
    EXPECT_TRUE(CopyFromReferencedSeriesSequence(sequence, back));
    EXPECT_TRUE(back == list);
    EXPECT_TRUE(CopyFromReferencedSeriesSequence(ReferencedSeriesSequence(), back));
    EXPECT_EQ(back.GetSize(), 0u);
}

TEST(IODCommonReferences, ReferencesFollowTheModulesOnReadAndWrite)
{
    struct ReadRow {
        const char* pName;
        bool bSeries;
        bool bOtherScans;
        bool bSeriesRead;
        bool bOtherScansRead;
    };
    // Without a Referenced Series Sequence, the other scans are not read either.
    const std::vector<ReadRow> rows = {{"both", true, true, true, true},
                                       {"series only", true, false, true, false},
                                       {"other scans only", false, true, false, false},
                                       {"none", false, false, false, false}};
    for (const ReadRow& row : rows) {
        SCOPED_TRACE(row.pName);
        const CTModule module = WithReferences(row.bSeries, row.bOtherScans);
        CTOverIODCommon object;
        ErrorLog log;
        ASSERT_TRUE(object.ReadFromModules(module, module.GetSeries(), log));
        Array1D<Series> series;
        series.Add(MakeSeries(1, 1, 1));
        object.GetReferencedSeries(series);
        EXPECT_EQ(series.GetSize(), row.bSeriesRead ? 2u : 0u);
        if (row.bSeriesRead) {
            EXPECT_TRUE(series == TwoSeries());
        }
        Array1D<OtherScan> scans;
        object.GetOtherScansReferencedInstances(scans);
        ASSERT_EQ(scans.GetSize(), row.bOtherScansRead ? 1u : 0u);
        if (row.bOtherScansRead) {
            EXPECT_EQ(Text(scans[0].m_strScanInstanceUID), UID(900));
            EXPECT_TRUE(scans[0].m_vReferencedSeries == TwoSeries());
        }

        // Written into a fresh aggregate, the module holds what the object read.
        CTModule written;
        MakeWritable(object);
        EXPECT_TRUE(object.WriteToModules(written, written.GetSeries(), log)) << Text(log.GetErrorLog());
        const CTModule expected = WithReferences(row.bSeriesRead, row.bOtherScansRead);
        EXPECT_TRUE(written.GetCommonInstanceReferenceModule() == expected.GetCommonInstanceReferenceModule());
    }

    // A Referenced Series Sequence without series: the series are absent, the other
    // scans are read.
    CTModule module = WithReferences(false, true);
    module.GetCommonInstanceReferenceModule().AllocateReferencedSeries();
    CTOverIODCommon object;
    ErrorLog log;
    ASSERT_TRUE(object.ReadFromModules(module, module.GetSeries(), log));
    Array1D<Series> series;
    object.GetReferencedSeries(series);
    Array1D<OtherScan> scans;
    object.GetOtherScansReferencedInstances(scans);
    EXPECT_EQ(series.GetSize(), 0u);
    EXPECT_EQ(scans.GetSize(), 1u);

    // The referenced SOP instances follow the ReferencedScans Sequence.
    CTModule scanned = AggregateTest::ValidCT();
    SopInstanceReference reference;
    reference.SetReferencedSopInstanceUID(DcsUniqueIdentifier(UID(5).c_str()));
    reference.SetReferencedSopClassUID(DcsUniqueIdentifier(GetTDR()));
    scanned.GetGeneralScanModule().GetReferencedScans().Add(reference);
    ASSERT_TRUE(object.ReadFromModules(scanned, scanned.GetSeries(), log));
    Array1D<DcsUniqueIdentifier> uids;
    object.GetReferencedSopInstanceUIDs(uids);
    EXPECT_EQ(Show(uids), UID(5));
    ASSERT_TRUE(object.ReadFromModules(module, module.GetSeries(), log));
    EXPECT_FALSE(object.HasReferencedSopInstances());
    object.GetReferencedSopInstanceUIDs(uids);
    EXPECT_EQ(uids.GetSize(), 0u);
}

TEST(IODCommonReferences, CopiesOfNestedReferencesAreDeep)
{
    const CTModule module = WithReferences(true, true);
    std::unique_ptr<CTOverIODCommon> pSource(new CTOverIODCommon());
    ErrorLog log;
    ASSERT_TRUE(pSource->ReadFromModules(module, module.GetSeries(), log));
    pSource->AddReferencedSopInstance(DcsUniqueIdentifier(UID(5).c_str()), DcsUniqueIdentifier(GetTDR()));
    pSource->SetSourceFilename("/data/source.dcs");

    const CTOverIODCommon copy(*pSource);
    CTOverIODCommon assigned;
    assigned = *pSource;
    // Equality ignores the references: an object without them equals the source.
    CTOverIODCommon plain(*pSource);
    plain.ReadFromModules(WithReferences(false, false), module.GetSeries(), log);
    plain.DeleteReferencedSopInstances();
    EXPECT_TRUE(plain == *pSource);

    // The source goes away; the copies keep their own lists, the second series with its
    // three instances.
    pSource.reset();
    for (const CTOverIODCommon* pObject : std::vector<const CTOverIODCommon*>{&copy, &assigned}) {
        Array1D<Series> series;
        pObject->GetReferencedSeries(series);
        ASSERT_EQ(series.GetSize(), 2u);
        EXPECT_EQ(series[0].m_vReferencedSopInstances.GetSize(), 1u);
        ASSERT_EQ(series[1].m_vReferencedSopInstances.GetSize(), 3u);
        EXPECT_TRUE(series == TwoSeries());
        Array1D<OtherScan> scans;
        pObject->GetOtherScansReferencedInstances(scans);
        ASSERT_EQ(scans.GetSize(), 1u);
        EXPECT_TRUE(scans[0].m_vReferencedSeries == TwoSeries());
        Array1D<DcsUniqueIdentifier> uids;
        pObject->GetReferencedSopInstanceUIDs(uids);
        EXPECT_EQ(Show(uids), UID(5));
        EXPECT_EQ(pObject->GetSourceFilename(), "/data/source.dcs");
    }

    // FreeMemory keeps the lists; assigning an object without references empties them.
    CTOverIODCommon freed(copy);
    freed.FreeMemory();
    Array1D<Series> kept;
    freed.GetReferencedSeries(kept);
    EXPECT_EQ(kept.GetSize(), 2u);
    EXPECT_EQ(freed.GetSourceFilename(), "/data/source.dcs");
    assigned = CTOverIODCommon();
    assigned.GetReferencedSeries(kept);
    EXPECT_EQ(kept.GetSize(), 0u);
    Array1D<OtherScan> none;
    assigned.GetOtherScansReferencedInstances(none);
    EXPECT_EQ(none.GetSize(), 0u);
    EXPECT_FALSE(assigned.HasReferencedSopInstances());
    EXPECT_EQ(assigned.GetSourceFilename(), "");
}
