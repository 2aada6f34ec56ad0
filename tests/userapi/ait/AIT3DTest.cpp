// AIT3D and SectionAIT: the section list and its identifiers, the values, copies and
// comparison, and the write and read of sections with their frame positions.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <memory>
#include <vector>

#include "AIT3DTestUtil.h"
#include "../../support/WriteReadBack.h"
#include "core/MemoryFile.h"
#include "modules/CommonImageDescription.h"
#include "modules/PaletteColorLookupTable.h"
#include "userapi/AIT3DImpl.h"

using namespace ZORVA;
using namespace AIT3DTest;

namespace AIT3DTestCases {

std::vector<int> SectionIds(const AIT3D& ait)
{
    std::vector<int> v;
    for (int i = 0; i < ait.GetNumberOfSections(); ++i)
        v.push_back(ait.GetSectionByIndex(i)->GetSectionId());
    return v;
}

// The log's error nIndex without its "Error: " prefix.
std::string ErrorText(const ErrorLog& log, uint32_t nIndex)
{
    const std::string strLine = log.GetError(nIndex).Get() ? log.GetError(nIndex).Get() : "";
    const std::string strPrefix = "Error: ";
    return strLine.compare(0, strPrefix.size(), strPrefix) == 0 ? strLine.substr(strPrefix.size()) : strLine;
}

std::vector<char> FileBytes(const std::string& strPath)
{
    std::ifstream in(strPath, std::ios::binary);
    return std::vector<char>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

}  // namespace AIT3DTestCases

using namespace AIT3DTestCases;

// AddSection () takes the first identifier of 1 .. count + 1 that is free.
TEST(AIT3DSectionsTest, AddSectionTakesTheFirstFreeIdentifier)
{
    struct Case {
        std::vector<int> vIds;
        int nExpected;
    };
    const Case cases[] = {{{}, 1}, {{1}, 2}, {{2}, 1}, {{1, 2, 4}, 3}, {{1, 2, 3}, 4}, {{0}, 1}};
    for (const Case& c : cases) {
        AIT3D ait;
        for (int nId : c.vIds) {
            ASSERT_NE(ait.AddSection(nId), nullptr);
        }
        SectionAIT* pSection = ait.AddSection();
        ASSERT_NE(pSection, nullptr);
        EXPECT_EQ(pSection->GetSectionId(), c.nExpected) << "after " << c.vIds.size() << " sections";
    }
    // A deleted section's identifier is free again.
    AIT3D ait;
    SectionAIT* pFirst = ait.AddSection();
    ASSERT_TRUE(ait.DeleteSection(pFirst));
    ASSERT_NE(ait.AddSection(), nullptr);
    EXPECT_EQ(SectionIds(ait), std::vector<int>({1}));
}

TEST(AIT3DSectionsTest, SectionListOperations)
{
    AIT3D ait;
    ASSERT_NE(ait.AddSection(5), nullptr);
    EXPECT_EQ(ait.AddSection(5), nullptr);  // identifier in use
    EXPECT_EQ(ait.GetNumberOfSections(), 1);
    // Any zero dimension: nothing added.
    EXPECT_EQ(ait.AddSection(0, 10, 10, ImageDataBase::enumUnsigned16Bit), nullptr);
    EXPECT_EQ(ait.AddSection(10, 0, 10, ImageDataBase::enumUnsigned16Bit), nullptr);
    EXPECT_EQ(ait.AddSection(10, 10, 0, ImageDataBase::enumUnsigned16Bit), nullptr);
    EXPECT_EQ(ait.AddSection(7, 10, 10, 0, ImageDataBase::enumUnsigned16Bit), nullptr);
    EXPECT_EQ(ait.AddSection(5, 10, 10, 1, ImageDataBase::enumUnsigned16Bit), nullptr);  // 5 in use
    EXPECT_EQ(ait.GetNumberOfSections(), 1);
    SectionAIT* pSized = ait.AddSection(7, 4, 3, 2, ImageDataBase::enumFloat);
    ASSERT_NE(pSized, nullptr);
    EXPECT_EQ(pSized->GetWidth(), 4);
    EXPECT_EQ(pSized->GetDepth(), 2);
    EXPECT_EQ(ait.GetSectionById(7), pSized);
    EXPECT_EQ(ait.GetSectionById(8), nullptr);

    // Insert: the count appends, past it null.
    EXPECT_EQ(ait.InsertSection(3), nullptr);
    SectionAIT* pAppended = ait.InsertSection(2);
    ASSERT_NE(pAppended, nullptr);
    EXPECT_EQ(ait.GetSectionByIndex(2), pAppended);
    EXPECT_EQ(pAppended->GetSectionId(), 0);
    EXPECT_FALSE(ait.DeleteSection(3u));
    EXPECT_EQ(ait.GetNumberOfSections(), 3);
    EXPECT_TRUE(ait.DeleteSectionById(7));
    EXPECT_FALSE(ait.DeleteSectionById(7));
    EXPECT_FALSE(ait.HasSection(pSized));
    EXPECT_EQ(SectionIds(ait), std::vector<int>({5, 0}));

    // SetNumberOfSections gives 0, 1, 2; the next AddSection () gives 3.
    ASSERT_TRUE(ait.SetNumberOfSections(3));
    EXPECT_EQ(SectionIds(ait), std::vector<int>({0, 1, 2}));
    ASSERT_NE(ait.AddSection(), nullptr);
    EXPECT_EQ(SectionIds(ait), std::vector<int>({0, 1, 2, 3}));
    ait.DeleteAllSections();
    EXPECT_EQ(ait.GetNumberOfSections(), 0);
}

TEST(AIT3DSectionsTest, IteratorWalksAndStepsBackToTheEnd)
{
    AIT3D ait;
    SectionAIT* pA = ait.AddSection();
    SectionAIT* pB = ait.AddSection();
    std::vector<SectionAIT*> vSeen;
    for (AIT3D::Iterator it = ait.Begin(); it != ait.End(); ++it)
        vSeen.push_back(*it);
    EXPECT_EQ(vSeen, std::vector<SectionAIT*>({pA, pB}));
    AIT3D::Iterator it = ait.Begin();
    --it;
    EXPECT_TRUE(it == ait.End());
    EXPECT_EQ(*it, nullptr);
    AIT3D empty;
    EXPECT_TRUE(empty.Begin() == empty.End());
}

// From a scan's address, as from the scan itself: index 0 on a scan with sections, the
// end on one without, with ITERATION_END or without a scan; the direction is kept.
TEST(AIT3DSectionsTest, IteratorFromAScansAddress)
{
    AIT3D ait;
    SectionAIT* pA = ait.AddSection();
    AIT3D empty;
    struct Case {
        const char* pName;
        AIT3D* pScan;
        ITERATION_DIRECTION nDirection;
        std::int32_t nIndex;
        SectionAIT* pSection;
    };
    const Case cases[] = {
        {"forward", &ait, ITERATION_DIRECTION_FORWARD, 0, pA},
        {"backward", &ait, ITERATION_DIRECTION_BACKWARD, 0, pA},
        {"end", &ait, ITERATION_END, -1, nullptr},
        {"no sections", &empty, ITERATION_DIRECTION_FORWARD, -1, nullptr},
        {"no scan", nullptr, ITERATION_DIRECTION_FORWARD, -1, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pName);
        AIT3D::Iterator it(c.pScan, c.nDirection);
        EXPECT_EQ(it.GetIndex(), c.nIndex);
        EXPECT_EQ(it.GetDirection(), c.nDirection);
        EXPECT_EQ(*it, c.pSection);
        ++it;
        EXPECT_TRUE(it == ait.End());
        if (c.pScan) {
            const AIT3D::Iterator byReference(*c.pScan, c.nDirection);
            EXPECT_EQ(byReference.GetIndex(), c.nIndex);
        }
    }
}

TEST(AIT3DValuesTest, DefaultsAndRefusedValues)
{
    AIT3D ait;
    EXPECT_EQ(ait.GetInspectionSelectionCriteria(), 3);
    EXPECT_EQ(ait.GetAITDeviceType(), 1);
    EXPECT_EQ(ait.GetPixelDataCharacteristics(), 1);
    EXPECT_EQ(ait.GetImageCharacteristics(), 1);
    EXPECT_EQ(ait.GetImageFlavor(), 2);
    EXPECT_EQ(ait.GetPixelContrast(), 9);
    EXPECT_EQ(ait.GetModality(), IODCommon::enumAIT3D);
    EXPECT_EQ(ait.GetCoordinateSystem(), ImageCommon::enumLHS);
    EXPECT_FALSE(ait.SetPhotometricInterpretation(ImagePixelMacro::enumRGB));
    EXPECT_EQ(ait.GetPhotometricInterpretation(), ImagePixelMacro::enumMonochrome2);
    EXPECT_TRUE(ait.SetPhotometricInterpretation(ImagePixelMacro::enumPaletteColor));
    ASSERT_TRUE(ait.SetContentDateAndTime(DcsDate("20260101"), DcsTime("120000")));
    EXPECT_FALSE(ait.SetContentDateAndTime(DcsDate("20270101"), DcsTime()));
    EXPECT_STREQ(ait.GetPixelDataCreationDate().Get(), "20260101");
    int nNumber = 42;
    EXPECT_FALSE(ait.GetAcquisitionNumber(nNumber));
    EXPECT_EQ(nNumber, 42);
    ait.SetAcquisitionNumber(7);
    EXPECT_TRUE(ait.GetAcquisitionNumber(nNumber));
    EXPECT_EQ(nNumber, 7);
    // A person's AIT3D with an out-of-range photometric code keeps MONOCHROME2.
    AIT3D person(ObjectOfInspectionModule::enumGenderFemale, 3, ImagePixelMacro::enumRGB);
    EXPECT_EQ(person.GetOOIType(), ObjectOfInspectionModule::enumTypePerson);
    EXPECT_EQ(person.GetOOIGender(), ObjectOfInspectionModule::enumGenderFemale);
    EXPECT_EQ(person.GetAITDeviceType(), 3);
    EXPECT_EQ(person.GetPhotometricInterpretation(), ImagePixelMacro::enumMonochrome2);
}

TEST(AIT3DValuesTest, SectionFreeMemoryKeepsVolumeAndGeometry)
{
    AIT3D ait;
    SectionAIT* pSection = ait.AddSection(4, 4, 2, ImageDataBase::enumUnsigned16Bit);
    ASSERT_NE(pSection, nullptr);
    pSection->SetPositionInMM(1, 2, 3);
    pSection->SetImageType(2, 2, 1, 4);
    pSection->SetImageDescription(1, 2, 3);
    pSection->SetPRCSToRCSOrientation(1, 0, 0, 0, 1, 0);
    pSection->FreeMemory();
    EXPECT_EQ(pSection->GetDepth(), 2);
    EXPECT_FLOAT_EQ(pSection->GetPositionZ(), 3.0f);
    EXPECT_EQ(pSection->GetPixelDataCharacteristics(), 1);
    EXPECT_EQ(pSection->GetImageFlavor(), 2);
    EXPECT_EQ(pSection->GetPixelContrast(), 9);
    EXPECT_EQ(pSection->GetImagePixelPresentation(), 2);
    EXPECT_EQ(pSection->GetImageVolumetricProperties(), 1);
    EXPECT_EQ(pSection->GetImageVolumeBasedCalculationTechnique(), 7);
    EXPECT_FALSE(pSection->HasPRCSToRCSOrientation());
}

// Sections holding the same values in another order compare equal; a copy's sections
// carry identifier 0.
TEST(AIT3DValuesTest, CopiesAndComparison)
{
    AIT3D a;
    AddPatternSection(a, 4, 4, 2, 10.0f, 0);
    AddPatternSection(a, 4, 4, 1, 20.0f, 500);
    AIT3D b(a);
    EXPECT_EQ(SectionIds(b), std::vector<int>({0, 0}));
    EXPECT_TRUE(a == b);
    AIT3D reordered(a);
    reordered.DeleteAllSections();
    AddPatternSection(reordered, 4, 4, 1, 20.0f, 500)->SetSectionId(2);
    AddPatternSection(reordered, 4, 4, 2, 10.0f, 0)->SetSectionId(1);
    EXPECT_TRUE(a == reordered);
    reordered.GetSectionByIndex(0)->SetImageType(2, 1, 2, 9);
    EXPECT_TRUE(a != reordered);
    AIT3D assigned;
    assigned = a;
    EXPECT_TRUE(assigned == a);
    assigned.SetAITDeviceType(2);
    EXPECT_FALSE(assigned == a);
}

// Frames of one section: its position, then one slice spacing along its normal per
// frame, backwards for a negative slicing direction.
TEST(AIT3DWriteTest, FramePositionsFollowTheSlicingDirection)
{
    struct Case {
        bool bPositive;
        float fZ[3];
    };
    const Case cases[] = {{true, {10, 12, 14}}, {false, {10, 8, 6}}};
    for (const Case& c : cases) {
        AIT3D ait;
        MakeValidAIT3D(ait);
        SectionAIT* pSection = AddPatternSection(ait, 4, 3, 3, 10.0f);
        ASSERT_NE(pSection, nullptr);
        pSection->SetSlicingDirection(c.bPositive);
        MemoryFile memfile;
        memfile.OpenReadingWriting(std::string());
        ErrorLog log;
        ASSERT_TRUE(ait.Write(memfile, log, DicosFile::enumLittleEndianExplicit)) << log.GetErrorLog().Get();
        memfile.SeekToBeginning();
        AIT3DModule module;
        ASSERT_TRUE(module.Read(memfile, log, nullptr)) << log.GetErrorLog().Get();
        const AIT3DTypes::AIT3DMultiframeFunctionalGroups& groups = module.GetMultiframeFunctionalGroups();
        ASSERT_EQ(groups.GetNumberOfFrames(), 3);
        const Array1D<AIT3DTypes::AIT3DMultiframeFunctionalGroupMacros>& vFrames = groups.GetPerFrameFunctionalGroups();
        ASSERT_EQ(vFrames.GetSize(), 3u);
        for (uint32_t i = 0; i < 3; ++i) {
            float x = -1, y = -1, z = -1;
            ASSERT_NE(vFrames[i].GetPlanePosition(), nullptr);
            ASSERT_TRUE(vFrames[i].GetPlanePosition()->GetImagePosition(x, y, z));
            EXPECT_FLOAT_EQ(x, 0.0f);
            EXPECT_FLOAT_EQ(y, 0.0f);
            EXPECT_FLOAT_EQ(z, c.fZ[i]) << "frame " << i << (c.bPositive ? " positive" : " negative");
            // Only the position is per frame: the rest is shared.
            EXPECT_EQ(vFrames[i].GetPixelMeasurement(), nullptr);
            EXPECT_EQ(vFrames[i].GetAitPlaneOrientation(), nullptr);
            EXPECT_EQ(vFrames[i].GetAIT3DImageFrameType(), nullptr);
        }
        const AIT3DTypes::AIT3DMultiframeFunctionalGroupMacros* pShared = groups.GetSharedFunctionalGroups();
        ASSERT_NE(pShared, nullptr);
        EXPECT_NE(pShared->GetPixelMeasurement(), nullptr);
        EXPECT_NE(pShared->GetAitPlaneOrientation(), nullptr);
        EXPECT_NE(pShared->GetAIT3DImageFrameType(), nullptr);
    }
}

// A section with a negative slice thickness shares its slice spacing as the thickness;
// sections that differ in image type value 2 do not share a frame type.
TEST(AIT3DWriteTest, SharedGroupValues)
{
    AIT3D ait;
    MakeValidAIT3D(ait);
    SectionAIT* pA = AddPatternSection(ait, 4, 4, 1, 10.0f);
    SectionAIT* pB = AddPatternSection(ait, 4, 4, 1, 20.0f);
    ASSERT_TRUE(pA && pB);
    pA->SetSliceThickness(-1.0f);
    pB->SetSliceThickness(-1.0f);
    pB->SetImageType(1, 2, 2, 9);
    std::unique_ptr<AIT3DModule> pModule(ait.AllocateModule());
    ErrorLog log;
    AIT3D::ImplAIT3D& impl = *ait.GetImpl();
    ASSERT_TRUE(impl.WriteToModule(*pModule, log)) << log.GetErrorLog().Get();
    const std::vector<AIT3D::ImplAIT3D::SectionGroup> vGroups = impl.GroupSections();
    ASSERT_EQ(vGroups.size(), 1u);
    ASSERT_TRUE(impl.SetModuleFrames(*pModule, vGroups[0], log)) << log.GetErrorLog().Get();
    const AIT3DTypes::AIT3DMultiframeFunctionalGroups& groups = pModule->GetMultiframeFunctionalGroups();
    const AIT3DTypes::AIT3DMultiframeFunctionalGroupMacros* pShared = groups.GetSharedFunctionalGroups();
    ASSERT_NE(pShared, nullptr);
    ASSERT_NE(pShared->GetPixelMeasurement(), nullptr);
    EXPECT_FLOAT_EQ(pShared->GetPixelMeasurement()->GetSliceThickness(), 2.0f);
    EXPECT_EQ(pShared->GetAIT3DImageFrameType(), nullptr);
    ASSERT_NE(groups.GetPerFrameFunctionalGroups()[0].GetAIT3DImageFrameType(), nullptr);
    // Descending Z: the section at 20 comes first.
    EXPECT_EQ(groups.GetPerFrameFunctionalGroups()[0].GetAIT3DImageFrameType()->GetImageCharacteristics(), 2);
}

// Two slice sizes give two files, the smaller first; the written files read back into
// the same sections, and a read file written again gives the same bytes.
TEST(AIT3DWriteTest, GroupsToNumberedFilesAndBack)
{
    AIT3D ait;
    MakeValidAIT3D(ait);
    AddPatternSection(ait, 8, 8, 2, 10.0f, 0);
    AddPatternSection(ait, 4, 4, 3, 0.0f, 1000);
    EXPECT_EQ(ait.GetNumberOfFilesToCreate(), 2);
    const std::string strBase = TempPath("scan.dcs");
    Array1D<std::pair<Filename, ErrorLog> > vLogs;
    ASSERT_TRUE(ait.Write(Filename(strBase), vLogs, DicosFile::enumLittleEndianExplicit));
    ASSERT_EQ(vLogs.GetSize(), 2u);
    const std::string strFirst = TempPath("scan0000.dcs"), strSecond = TempPath("scan0001.dcs");
    EXPECT_EQ(vLogs[0].first.GetFullPath(), strFirst);
    EXPECT_EQ(vLogs[1].first.GetFullPath(), strSecond);

    AIT3D small;
    ErrorLog log;
    ASSERT_TRUE(small.Read(Filename(strFirst), log, nullptr)) << log.GetErrorLog().Get();
    ASSERT_EQ(small.GetNumberOfSections(), 1);
    const SectionAIT& section = *small.GetSectionByIndex(0);
    EXPECT_EQ(section.GetWidth(), 4);
    EXPECT_EQ(section.GetDepth(), 3);
    EXPECT_FLOAT_EQ(section.GetColumnSpacing(), 1.0f);
    EXPECT_FLOAT_EQ(section.GetSliceThickness(), 2.0f);
    EXPECT_EQ(section.GetPixelData().GetUnsigned16()->GetSlice(2)->GetBuffer()[5], 1000 + 200 + 5);
    EXPECT_EQ(small.GetAITDeviceType(), 1);
    EXPECT_EQ(small.GetInstanceNumber(), 1);
    EXPECT_DOUBLE_EQ(small.GetImageAcquisitionDuration(), 2.5);

    const std::string strAgain = TempPath("again.dcs");
    ErrorLog logAgain;
    ASSERT_TRUE(small.Write(Filename(strAgain), logAgain, DicosFile::enumLittleEndianExplicit))
        << logAgain.GetErrorLog().Get();
    EXPECT_EQ(FileBytes(strAgain), FileBytes(strFirst));
    for (const std::string& s : {strFirst, strSecond, strAgain})
        std::remove(s.c_str());
}

TEST(AIT3DWriteTest, RefusedWrites)
{
    {
        AIT3D ait;
        MakeValidAIT3D(ait);
        Array1D<std::pair<Filename, ErrorLog> > vLogs;
        EXPECT_FALSE(ait.Write(Filename(TempPath("none.dcs")), vLogs, DicosFile::enumLittleEndianExplicit));
        ASSERT_EQ(vLogs.GetSize(), 1u);
        EXPECT_EQ(ErrorText(vLogs[0].second, 0), "AIT3D must have at least 1 Volume section");
        // No section makes no file: the memory road's message.
        MemoryFile memfile;
        memfile.OpenReadingWriting(std::string());
        ErrorLog log;
        EXPECT_FALSE(ait.Write(memfile, log, DicosFile::enumLittleEndianExplicit));
        EXPECT_EQ(ErrorText(log, 0),
                  "Only single file writes allowed when writing to memory buffer. Check AIT3D sections.");
    }
    {
        AIT3D ait;
        MakeValidAIT3D(ait);
        AddPatternSection(ait, 8, 8, 1, 10.0f);
        AddPatternSection(ait, 4, 4, 1, 0.0f);
        MemoryFile memfile;
        memfile.OpenReadingWriting(std::string());
        ErrorLog log;
        EXPECT_FALSE(ait.Write(memfile, log, DicosFile::enumLittleEndianExplicit));
        EXPECT_EQ(ErrorText(log, 0),
                     "Only single file writes allowed when writing to memory buffer. Check AIT3D sections.");
    }
    {
        AIT3D ait;
        MakeValidAIT3D(ait);
        AddPatternSection(ait, 4, 4, 1, 10.0f);
        ASSERT_NE(ait.AddSection(4, 4, 1, ImageDataBase::enumFloat), nullptr);
        ErrorLog log;
        EXPECT_FALSE(ait.Write(Filename(TempPath("types.dcs")), log, DicosFile::enumLittleEndianExplicit));
        EXPECT_NE(std::string(log.GetErrorLog().Get()).find("All sections must have the same data type"),
                  std::string::npos);
    }
}

// The three texts the aggregates of one instance share: each difference is named,
// first aggregate first, and the check stops at the first aggregate that differs.
TEST(AIT3DReadTest, AggregatesThatDisagree)
{
    AIT3D ait;
    MakeValidAIT3D(ait);
    AddPatternSection(ait, 4, 4, 1, 10.0f);
    MemoryFile memfile;
    memfile.OpenReadingWriting(std::string());
    ErrorLog log;
    ASSERT_TRUE(ait.Write(memfile, log, DicosFile::enumLittleEndianExplicit)) << log.GetErrorLog().Get();
    AIT3DModule first, second, third;
    memfile.SeekToBeginning();
    ASSERT_TRUE(first.Read(memfile, log, nullptr));
    memfile.SeekToBeginning();
    ASSERT_TRUE(second.Read(memfile, log, nullptr));
    third = second;
    second.GetSeries().SetSeriesInstanceUID(DcsUniqueIdentifier("1.2.3"));
    third.GetGeneralScanModule().SetScanInstanceUID(DcsUniqueIdentifier("1.2.4"));
    std::vector<AIT3DModule*> vSeries = {&first, &second, &third};
    AIT3D read;
    ErrorLog readLog;
    EXPECT_FALSE(read.Initialize(vSeries, readLog, false));
    ASSERT_EQ(readLog.NumErrors(), 1);
    EXPECT_EQ(ErrorText(readLog, 0),
                 "AIT3D initialize found mismatched Series Instance UIDs (1.2.826.0.1.3680043.2.1125.45.2 / 1.2.3)");
    std::vector<AIT3DModule*> vEmpty;
    ErrorLog emptyLog;
    EXPECT_FALSE(read.Initialize(vEmpty, emptyLog, false));
    EXPECT_EQ(ErrorText(emptyLog, 0), "AIT3D initialize called with empty series.");
}

// The four reference lists: set, get, has and delete each on its own list; copies and
// comparison take them along.
TEST(AIT3DValuesTest, ReferenceLists)
{
    Array1D<HierarchicalReferences::ScanInstance> vScans;
    vScans.SetSize(2, false);
    vScans[0].SetScanInstanceUID(DcsUniqueIdentifier("1.2.3.1"));
    vScans[1].SetScanInstanceUID(DcsUniqueIdentifier("1.2.3.2"));
    AIT3D ait;
    EXPECT_FALSE(ait.HasReferencedRawData());
    ASSERT_TRUE(ait.SetReferencedRawData(vScans));
    ASSERT_TRUE(ait.SetSourceImageEvidence(vScans));
    EXPECT_TRUE(ait.HasReferencedRawData());
    EXPECT_FALSE(ait.HasReferencedImageEvidence());
    EXPECT_TRUE(ait.HasSourceImageEvidence());
    EXPECT_FALSE(ait.HasReferencedPresentationState());
    Array1D<HierarchicalReferences::ScanInstance> vOut;
    ASSERT_TRUE(ait.GetReferencedRawData(vOut));
    ASSERT_EQ(vOut.GetSize(), 2u);
    EXPECT_STREQ(vOut[1].GetScanInstanceUID().Get(), "1.2.3.2");
    AIT3D copy(ait);
    EXPECT_TRUE(copy == ait);
    copy.DeleteSourceImageEvidence();
    EXPECT_FALSE(copy.HasSourceImageEvidence());
    EXPECT_TRUE(copy.HasReferencedRawData());
    EXPECT_FALSE(copy == ait);
    ait.FreeMemory();
    EXPECT_FALSE(ait.HasReferencedRawData());
}

// The image's description from the sections: a value that differs is MIXED, and a
// COLOR or MIXED image carries the palettes.
TEST(AIT3DWriteTest, MixedPresentationWritesThePalettes)
{
    struct Case {
        int nFirst, nSecond;
        int nExpected;
        bool bPalettes;
    };
    const Case cases[] = {{2, 2, 2, false}, {1, 2, 3, true}, {1, 1, 1, true}};
    for (const Case& c : cases) {
        AIT3D ait;
        MakeValidAIT3D(ait);
        AddPatternSection(ait, 4, 4, 1, 10.0f)->SetImagePixelPresentation(c.nFirst);
        AddPatternSection(ait, 4, 4, 1, 20.0f)->SetImagePixelPresentation(c.nSecond);
        Array1D<unsigned char> vEntries;
        vEntries.SetSize(4, false);
        for (uint32_t i = 0; i < 4; ++i)
            vEntries[i] = static_cast<unsigned char>(i);
        PaletteColorLookupTableRed red;
        PaletteColorLookupTableGreen green;
        PaletteColorLookupTableBlue blue;
        ASSERT_TRUE(red.SetLUTData(vEntries, 0));
        ASSERT_TRUE(green.SetLUTData(vEntries, 0));
        ASSERT_TRUE(blue.SetLUTData(vEntries, 0));
        if (c.bPalettes) {
            ASSERT_TRUE(ait.SetPaletteColorLookupTables(red, green, blue));
        }
        std::unique_ptr<AIT3DModule> pModule(ait.AllocateModule());
        ErrorLog log;
        ASSERT_TRUE(ait.GetImpl()->WriteToModule(*pModule, log)) << log.GetErrorLog().Get();
        const CommonImageDescription* pDescription = pModule->GetImage().GetCommonImageDescription();
        ASSERT_NE(pDescription, nullptr);
        EXPECT_EQ(int(pDescription->GetPixelPresentation()), c.nExpected);
        EXPECT_EQ(pModule->GetImage().GetRedPaletteColorLookupTable() != nullptr, c.bPalettes);
    }
}

// Float pixels asked for lossless JPEG: the memory file is written with the syntax made
// compatible, with its warning, and reads back.
TEST(AIT3DWriteTest, FloatMemoryWriteFallsBackFromLosslessJPEG)
{
    AIT3D ait;
    MakeValidAIT3D(ait);
    SectionAIT* pSection = ait.AddSection(4, 3, 2, ImageDataBase::enumFloat);
    ASSERT_NE(pSection, nullptr);
    pSection->GetPixelData().GetFloat()->GetSlice(1)->GetBuffer()[5] = 2.5f;
    EXPECT_STREQ(ait.GetSopClassUID().Get(), "1.2.840.10008.5.1.4.1.1.501.5.3");
    MemoryFile memfile;
    memfile.OpenReadingWriting(std::string());
    ErrorLog log;
    ASSERT_TRUE(ait.Write(memfile, log, DicosFile::enumLosslessJPEG)) << log.GetErrorLog().Get();
    EXPECT_EQ(log.NumWarnings(), 1);
    EXPECT_NE(std::string(log.GetWarning(0).Get()).find("Transfer Syntax made compatible with pixel data"),
              std::string::npos);
    memfile.SeekToBeginning();
    AIT3D back;
    ErrorLog readLog;
    ASSERT_TRUE(back.Read(memfile, readLog, nullptr)) << readLog.GetErrorLog().Get();
    ASSERT_EQ(back.GetNumberOfSections(), 1);
    EXPECT_FLOAT_EQ(back.GetSectionByIndex(0)->GetPixelData().GetFloat()->GetSlice(1)->GetBuffer()[5], 2.5f);
    EXPECT_STREQ(back.GetSopClassUID().Get(), "1.2.840.10008.5.1.4.1.1.501.5.3");
}

// The AIT3D values out of one aggregate: each value that is not there is named, the
// four image type values become 0, and every later value is still copied.
TEST(AIT3DReadTest, CopyValuesFromModuleMessages)
{
    AIT3D ait;
    ErrorLog log;
    AIT3DModule empty;
    empty.GetMultiframeFunctionalGroups().SetContentDateAndTime(DcsDate("2026"), DcsTime("101600"));
    empty.GetMultiframeFunctionalGroups().SetInstanceNumber(7);
    EXPECT_FALSE(ait.GetImpl()->CopyValuesFromModule(empty, log));
    const std::vector<std::string> vExpected = {
        "AIT3D error reading Inspection Selection Criteria",
        "AIT3D error reading Pixel Data Creation Date Value=2026",
        "AIT3D error reading Image Type Characteristics",
        "AIT3D error reading AIT3D Device Type",
        "AIT3D error reading Pixel Presentation",
        "AIT3D error reading Photometric Interpretation",
    };
    std::vector<std::string> vErrors;
    for (int i = 0; i < log.NumErrors(); ++i)
        vErrors.push_back(ErrorText(log, uint32_t(i)));
    for (const std::string& strExpected : vExpected) {
        EXPECT_NE(std::find(vErrors.begin(), vErrors.end(), strExpected), vErrors.end())
            << strExpected << "\n" << log.GetErrorLog().Get();
    }
    EXPECT_EQ(ait.GetPixelDataCharacteristics(), 0);
    EXPECT_EQ(ait.GetPixelContrast(), 0);
    EXPECT_EQ(ait.GetInstanceNumber(), 7);

    // A written aggregate reads without a message, with its values.
    AIT3D written;
    MakeValidAIT3D(written);
    written.SetImageType(2, 2, 1, 4);
    written.SetAcquisitionNumber(12);
    AddPatternSection(written, 4, 4, 1, 0.0f);
    MemoryFile memfile;
    memfile.OpenReadingWriting(std::string());
    ErrorLog writeLog;
    ASSERT_TRUE(written.Write(memfile, writeLog, DicosFile::enumLittleEndianExplicit)) << writeLog.GetErrorLog().Get();
    memfile.SeekToBeginning();
    AIT3DModule module;
    ASSERT_TRUE(module.Read(memfile, writeLog, nullptr));
    ErrorLog copyLog;
    AIT3D copied;
    EXPECT_TRUE(copied.GetImpl()->CopyValuesFromModule(module, copyLog)) << copyLog.GetErrorLog().Get();
    EXPECT_EQ(copied.GetPixelDataCharacteristics(), 2);
    EXPECT_EQ(copied.GetImageCharacteristics(), 2);
    EXPECT_EQ(copied.GetImageFlavor(), 1);
    EXPECT_EQ(copied.GetPixelContrast(), 4);
    int nNumber = 0;
    EXPECT_TRUE(copied.GetAcquisitionNumber(nNumber));
    EXPECT_EQ(nNumber, 12);
}
