// DICOS SOP class UID table: getters, family predicates, the default offer list.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "ModulesTestUtil.h"
#include "core/DcsUniqueIdentifier.h"
#include "memory/Array1D.h"
#include "modules/SopClassUID.h"

using namespace ZORVA;
using ModulesTest::DicosUID;
using ModulesTest::Text;

namespace {

// Predicate flags.
enum : unsigned {
    CT = 1u << 0,
    DXProc = 1u << 1,
    DXPres = 1u << 2,
    AIT2D = 1u << 3,
    AIT3D = 1u << 4,
    TDR = 1u << 5,
    QR = 1u << 6,
    CTB8 = 1u << 7,
    CTB7 = 1u << 8,
    B11 = 1u << 9,
    NonImage = 1u << 10,
    W16 = 1u << 11,
    W32 = 1u << 12,
    W64 = 1u << 13,
    W32F = 1u << 14,
};

struct Predicate {
    const char* pName;
    bool (*pFunction)(const DcsString&);
    unsigned nFlag;
    int nMembers;
};

const Predicate kPredicates[] = {
    {"IsCTSopClassUID", IsCTSopClassUID, CT, 12},
    {"IsDXProcessingSopClassUID", IsDXProcessingSopClassUID, DXProc, 4},
    {"IsDXPresentationSopClassUID", IsDXPresentationSopClassUID, DXPres, 4},
    {"IsAIT2DSopClassUID", IsAIT2DSopClassUID, AIT2D, 7},
    {"IsAIT3DSopClassUID", IsAIT3DSopClassUID, AIT3D, 7},
    {"IsTDRSopClassUID", IsTDRSopClassUID, TDR, 1},
    {"IsQRSopClassUID", IsQRSopClassUID, QR, 1},
    {"IsCTBranch8SopClassUID", IsCTBranch8SopClassUID, CTB8, 1},
    {"IsCTBranch7SopClassUID", IsCTBranch7SopClassUID, CTB7, 1},
    {"IsBranch11SopClassUID", IsBranch11SopClassUID, B11, 1},
    {"IsNonImageSopClassUID", IsNonImageSopClassUID, NonImage, 3},
    {"Is16BitPixelDataSopClassUID", Is16BitPixelDataSopClassUID, W16, 9},
    {"Is32BitPixelDataSopClassUID", Is32BitPixelDataSopClassUID, W32, 9},
    {"Is64BitPixelDataSopClassUID", Is64BitPixelDataSopClassUID, W64, 7},
    {"Is32BitFloatPixelDataSopClassUID", Is32BitFloatPixelDataSopClassUID, W32F, 9},
};

struct GetterRow {
    const char* pName;
    DcsString (*pGetter)();
    const char* pSuffix;
    unsigned nPredicates;  // every predicate that accepts the UID
};

// The 41 getters in declaration order, with the families and widths of their classes.
const GetterRow kGetters[] = {
    {"GetCT", GetCT, "501.1", CT | W16},
    {"GetCTRaw", GetCTRaw, "501.7.1", CT | W16},
    {"GetCTCorrected", GetCTCorrected, "501.8.1", CT | W16},
    {"GetDXProcessing", GetDXProcessing, "501.2.2", DXProc | W16},
    {"GetDXPresentation", GetDXPresentation, "501.2.1", DXPres | W16},
    {"GetAIT2D", GetAIT2D, "501.4", AIT2D | W16},
    {"GetAIT2DBranch9", GetAIT2DBranch9, "501.9.1", AIT2D | W16},
    {"GetAIT3D", GetAIT3D, "501.5", AIT3D | W16},
    {"GetAIT3DBranch10", GetAIT3DBranch10, "501.10.1", AIT3D | W16},
    {"GetQR", GetQR, "501.6", QR | NonImage},
    {"GetTDR", GetTDR, "501.3", TDR | NonImage},
    {"GetCT32Bit", GetCT32Bit, "501.1.1", CT | W32},
    {"GetCTRaw32Bit", GetCTRaw32Bit, "501.7.2", CT | W32},
    {"GetCTCorrected32Bit", GetCTCorrected32Bit, "501.8.2", CT | W32},
    {"GetDXProcessing32Bit", GetDXProcessing32Bit, "501.2.2.1", DXProc | W32},
    {"GetDXPresentation32Bit", GetDXPresentation32Bit, "501.2.1.1", DXPres | W32},
    {"GetAIT2D32Bit", GetAIT2D32Bit, "501.4.1", AIT2D | W32},
    {"GetAIT2DBranch9_32Bit", GetAIT2DBranch9_32Bit, "501.9.2", AIT2D | W32},
    {"GetAIT3D32Bit", GetAIT3D32Bit, "501.5.1", AIT3D | W32},
    {"GetAIT3DBranch10_32Bit", GetAIT3DBranch10_32Bit, "501.10.2", AIT3D | W32},
    {"GetCT64Bit", GetCT64Bit, "501.1.2", CT | W64},
    {"GetCTRaw64Bit", GetCTRaw64Bit, "501.7.3", CT | W64},
    {"GetCTCorrected64Bit", GetCTCorrected64Bit, "501.8.3", CT | W64},
    {"GetDXProcessing64Bit", GetDXProcessing64Bit, "501.2.2.2", DXProc | W64},
    {"GetDXPresentation64Bit", GetDXPresentation64Bit, "501.2.1.2", DXPres | W64},
    {"GetAIT2D64Bit", GetAIT2D64Bit, "501.4.2", AIT2D | W64},
    {"GetAIT3D64Bit", GetAIT3D64Bit, "501.5.2", AIT3D | W64},
    {"GetCT32BitFloat", GetCT32BitFloat, "501.1.3", CT | W32F},
    {"GetCTRaw32BitFloat", GetCTRaw32BitFloat, "501.7.4", CT | W32F},
    {"GetCTCorrected32BitFloat", GetCTCorrected32BitFloat, "501.8.4", CT | W32F},
    {"GetDXProcessing32BitFloat", GetDXProcessing32BitFloat, "501.2.2.3", DXProc | W32F},
    {"GetDXPresentation32BitFloat", GetDXPresentation32BitFloat, "501.2.1.3", DXPres | W32F},
    {"GetAIT2D32BitFloat", GetAIT2D32BitFloat, "501.4.3", AIT2D | W32F},
    {"GetAIT2DBranch9_32BitFloat", GetAIT2DBranch9_32BitFloat, "501.9.3", AIT2D | W32F},
    {"GetAIT3D32BitFloat", GetAIT3D32BitFloat, "501.5.3", AIT3D | W32F},
    {"GetAIT3DBranch10_32BitFloat", GetAIT3DBranch10_32BitFloat, "501.10.3", AIT3D | W32F},
    {"GetCTBranch8", GetCTBranch8, "501.1.8", CTB8},
    {"GetBranch11", GetBranch11, "501.11.1", B11 | NonImage},
    {"GetBranch12", GetBranch12, "501.12.1", 0},
    {"GetBranch13", GetBranch13, "501.13.1", 0},
    {"GetCTBranch7", GetCTBranch7, "501.1.7", CTB7},
};

}  // namespace

TEST(SopClassUID, GettersReturnTheirUIDAsNarrowText)
{
    std::set<std::string> seen;
    for (const GetterRow& row : kGetters) {
        SCOPED_TRACE(row.pName);
        const DcsString uid = row.pGetter();
        EXPECT_TRUE(uid.IsNarrowString());
        EXPECT_EQ(Text(uid), DicosUID(row.pSuffix));
        EXPECT_TRUE(DcsUniqueIdentifier(uid).IsValid());
        seen.insert(Text(uid));
    }
    EXPECT_EQ(seen.size(), 41u);
}

TEST(SopClassUID, EveryUIDIsAcceptedByExactlyItsPredicates)
{
    for (const GetterRow& row : kGetters) {
        const DcsString uid = row.pGetter();
        for (const Predicate& predicate : kPredicates)
            EXPECT_EQ(predicate.pFunction(uid), (row.nPredicates & predicate.nFlag) != 0)
                << predicate.pName << " on " << row.pName;
    }
}

TEST(SopClassUID, PredicateSetsHaveTheirSizes)
{
    for (const Predicate& predicate : kPredicates) {
        int nAccepted = 0;
        for (const GetterRow& row : kGetters)
            nAccepted += predicate.pFunction(row.pGetter()) ? 1 : 0;
        EXPECT_EQ(nAccepted, predicate.nMembers) << predicate.pName;
    }
    // The four widths partition the 34 image classes.
    int nImage = 0;
    for (const GetterRow& row : kGetters) {
        const DcsString uid = row.pGetter();
        const int nWidths = Is16BitPixelDataSopClassUID(uid) + Is32BitPixelDataSopClassUID(uid) +
                            Is64BitPixelDataSopClassUID(uid) + Is32BitFloatPixelDataSopClassUID(uid);
        EXPECT_LE(nWidths, 1) << row.pName;
        nImage += nWidths;
    }
    EXPECT_EQ(nImage, 34);
}

TEST(SopClassUID, OnlyExactTextMatches)
{
    struct Case {
        const char* pName;
        DcsString uid;
    };
    DcsString noText(DicosUID("501.1").c_str());
    noText.FreeMemory();
    const std::wstring wide = L"1.2.840.10008.5.1.4.1.1.501.1";
    const Case cases[] = {
        {"trailing blank", DcsString((DicosUID("501.1") + " ").c_str())},
        {"leading blank", DcsString((" " + DicosUID("501.1")).c_str())},
        {"missing last digit", DcsString(DicosUID("501.").c_str())},
        {"extra arc", DcsString(DicosUID("501.1.9").c_str())},
        {"root only", DcsString("1.2.840.10008.5.1.4.1.1.501")},
        {"other root", DcsString("1.2.840.10008.5.1.4.1.2.501.1")},
        {"verification", DcsString("1.2.840.10008.1.1")},
        {"empty", DcsString("")},
        {"without text", noText},
        {"wide text", DcsString(wide.c_str())},
    };
    for (const Case& c : cases)
        for (const Predicate& predicate : kPredicates)
            EXPECT_FALSE(predicate.pFunction(c.uid)) << predicate.pName << " on " << c.pName;
}

TEST(SopClassUID, CTBranchesLieUnderCTButAreNotCT)
{
    const DcsString branch7(DicosUID("501.1.7").c_str());
    const DcsString branch8(DicosUID("501.1.8").c_str());
    EXPECT_FALSE(IsCTSopClassUID(branch7));
    EXPECT_FALSE(IsCTSopClassUID(branch8));
    EXPECT_TRUE(IsCTBranch7SopClassUID(branch7));
    EXPECT_TRUE(IsCTBranch8SopClassUID(branch8));
    EXPECT_FALSE(IsCTBranch7SopClassUID(branch8));
}

namespace {

// The 35 UIDs offered by default, in order.
std::vector<std::string> ExpectedSupported()
{
    const char* const suffixes[] = {
        "501.1",   "501.7.1",   "501.8.1",   "501.1.1",   "501.7.2",   "501.8.2",  "501.1.2",
        "501.7.3", "501.8.3",   "501.1.3",   "501.7.4",   "501.8.4",   "501.4",    "501.9.1",
        "501.4.1", "501.9.2",   "501.4.2",   "501.4.3",   "501.5",     "501.10.1", "501.5.1",
        "501.10.2", "501.5.2",  "501.5.3",   "501.2.2",   "501.2.2.1", "501.2.2.2", "501.2.2.3",
        "501.2.1", "501.2.1.1", "501.2.1.2", "501.2.1.3", "501.6",     "501.3"};
    std::vector<std::string> v;
    for (const char* p : suffixes)
        v.push_back(DicosUID(p));
    v.push_back("1.2.840.10008.1.1");
    return v;
}

std::vector<std::string> Texts(const Array1D<DcsUniqueIdentifier>& v)
{
    std::vector<std::string> texts;
    for (uint32_t i = 0; i < v.GetSize(); ++i)
        texts.push_back(Text(v[i]));
    return texts;
}

}  // namespace

TEST(SopClassUID, SupportedListOnAnEmptyArray)
{
    Array1D<DcsUniqueIdentifier> v;
    AddSupportedSopClassUIDs(v);
    const std::vector<std::string> expected = ExpectedSupported();
    ASSERT_EQ(expected.size(), 35u);
    EXPECT_EQ(Texts(v), expected);
    // Branch 9 and 10 float members are accepted by their predicates but not offered.
    for (const char* pSuffix : {"501.9.3", "501.10.3", "501.1.7", "501.1.8", "501.11.1", "501.12.1", "501.13.1"})
        for (const std::string& uid : expected)
            EXPECT_NE(uid, DicosUID(pSuffix));
}

TEST(SopClassUID, SupportedListIsAppendedAndKeepsDuplicates)
{
    Array1D<DcsUniqueIdentifier> v;
    ASSERT_TRUE(v.Add(DcsUniqueIdentifier("1.2.3")));
    ASSERT_TRUE(v.Add(DcsUniqueIdentifier(DicosUID("501.1").c_str())));
    AddSupportedSopClassUIDs(v);
    std::vector<std::string> expected = {"1.2.3", DicosUID("501.1")};
    for (const std::string& uid : ExpectedSupported())
        expected.push_back(uid);
    EXPECT_EQ(Texts(v), expected);

    AddSupportedSopClassUIDs(v);
    EXPECT_EQ(v.GetSize(), 2u + 35u + 35u);
    EXPECT_EQ(Text(v[v.GetSize() - 1]), "1.2.840.10008.1.1");
}
