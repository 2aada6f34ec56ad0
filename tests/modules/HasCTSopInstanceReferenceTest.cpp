// HasCTSopInstanceReference over arrays of references.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ModulesTestUtil.h"
#include "core/DcsUniqueIdentifier.h"
#include "dicosfile/AttributeHelpers.h"
#include "modules/SopClassUID.h"
#include "modules/SopInstanceReference.h"

using namespace ZORVA;
using ModulesTest::DicosUID;

namespace {

Array1D<SopInstanceReference> References(const std::vector<std::string>& classUIDs)
{
    Array1D<SopInstanceReference> references;
    for (const std::string& uid : classUIDs) {
        SopInstanceReference reference;
        reference.SetReferencedSopClassUID(DcsUniqueIdentifier(uid.c_str()));
        reference.SetReferencedSopInstanceUID(DcsUniqueIdentifier("1.2.3"));
        references.Add(reference);
    }
    return references;
}

}  // namespace

TEST(HasCTSopInstanceReference, Table)
{
    struct Case {
        const char* pName;
        std::vector<std::string> classUIDs;
        bool bExpected;
    };
    const Case cases[] = {
        {"empty array", {}, false},
        {"one CT", {DicosUID("501.1")}, true},
        {"TDR and QR", {DicosUID("501.3"), DicosUID("501.6")}, false},
        {"CT after others", {DicosUID("501.3"), DicosUID("501.2.1"), DicosUID("501.7.2")}, true},
        {"CT corrected float first", {DicosUID("501.8.4"), DicosUID("501.3")}, true},
        {"CT branches 7 and 8", {DicosUID("501.1.7"), DicosUID("501.1.8")}, false},
        {"CT with trailing blank", {DicosUID("501.1") + " "}, false},
        {"empty class UID", {""}, false},
        {"AIT and DX", {DicosUID("501.4"), DicosUID("501.5.3"), DicosUID("501.2.2")}, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(HasCTSopInstanceReference(References(c.classUIDs)), c.bExpected) << c.pName;
}

TEST(HasCTSopInstanceReference, EveryCTClassCounts)
{
    DcsString (*const ctGetters[])() = {GetCT,      GetCTRaw,      GetCTCorrected,      GetCT32Bit,
                                        GetCTRaw32Bit, GetCTCorrected32Bit, GetCT64Bit, GetCTRaw64Bit,
                                        GetCTCorrected64Bit, GetCT32BitFloat, GetCTRaw32BitFloat,
                                        GetCTCorrected32BitFloat};
    for (auto getter : ctGetters) {
        const DcsString uid = getter();
        EXPECT_TRUE(HasCTSopInstanceReference(References({DicosUID("501.3"), uid.Get()}))) << uid.Get();
    }
}
