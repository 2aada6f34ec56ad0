// The query/retrieve identifier: the level check of each information model, the
// keys of each level, the matching of each key kind, and the response identifier.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "PDUTestUtil.h"
#include "attributes/AttributeManager.h"
#include "attributes/AttributeSequence.h"
#include "attributes/AttributeString.h"
#include "network/protocol/QueryLevelDICOM.h"

using namespace ZORVA;
using namespace ZORVA::Network;
using PDUTest::Log;

namespace QueryTest {

void Put(AttributeManager& manager, uint16_t nGroup, uint16_t nElement, const std::vector<std::string>& vValues,
         AttributeString::STRING_VR nVR)
{
    AttributeString attribute;
    Array1D<DcsString> values;
    values.SetSize(static_cast<uint32_t>(vValues.size()), false);
    for (uint32_t i = 0; i < vValues.size(); ++i) values[i] = DcsString(vValues[i].c_str());
    if (vValues.empty())
        attribute.Allocate(0, nVR);
    else
        attribute.SetValue(values, nVR);
    attribute.SetTag(nGroup, nElement);
    manager.AddAttribute(attribute);
}

const char* const kStudyRootFind = "1.2.840.10008.5.1.4.1.2.2.1";
const char* const kPatientRootMove = "1.2.840.10008.5.1.4.1.2.1.2";
const char* const kPatientStudyOnly = "1.2.840.10008.5.1.4.1.2.3.1";

// A stored CT object's attributes.
void StoredObject(AttributeManager& object)
{
    Put(object, 0x0010, 0x0010, {"DOE^JOHN"}, AttributeString::enumPN);
    Put(object, 0x0010, 0x0020, {"P123"}, AttributeString::enumLO);
    Put(object, 0x0020, 0x000D, {"1.2.3.4"}, AttributeString::enumUI);
    Put(object, 0x0008, 0x0020, {"20240315"}, AttributeString::enumDA);
    Put(object, 0x0008, 0x0030, {"101500.25"}, AttributeString::enumTM);
    Put(object, 0x0008, 0x0060, {"CT"}, AttributeString::enumCS);
    Put(object, 0x0020, 0x000E, {"1.2.3.4.1"}, AttributeString::enumUI);
}

}  // namespace QueryTest

using namespace QueryTest;

// Levels against the models of the query/retrieve SOP classes.
TEST(QueryLevel, LevelCheckPerModel)
{
    struct Case {
        const char* pClass;
        const char* pLevel;
        bool bAllowed;
    };
    const Case cases[] = {
        {kPatientRootMove, "PATIENT", true}, {kPatientRootMove, "IMAGE", true},
        {kStudyRootFind, "PATIENT", false},  {kStudyRootFind, "STUDY", true},
        {kStudyRootFind, "SERIES", true},    {kStudyRootFind, "IMAGE", true},
        {kPatientStudyOnly, "STUDY", true},  {kPatientStudyOnly, "SERIES", false},
        {kStudyRootFind, "FRAME", false},    {"1.2.840.10008.1.1", "STUDY", false},
        {kStudyRootFind, " STUDY ", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.pClass) + " " + c.pLevel);
        AttributeManager identifier;
        Put(identifier, 0x0008, 0x0052, {c.pLevel}, AttributeString::enumCS);
        QueryLevelDICOM query;
        ErrorLog errorlog;
        EXPECT_EQ(query.Read(identifier, DcsUniqueIdentifier(c.pClass), errorlog), c.bAllowed);
        EXPECT_EQ(Log(errorlog).empty(), c.bAllowed);
    }
    AttributeManager noLevel;
    Put(noLevel, 0x0010, 0x0010, {""}, AttributeString::enumPN);
    QueryLevelDICOM query;
    ErrorLog errorlog;
    EXPECT_FALSE(query.Read(noLevel, DcsUniqueIdentifier(kStudyRootFind), errorlog));
    EXPECT_EQ(QueryLevelDICOM::GetKeyTags(QueryLevelDICOM::enumLevelPatient).size(), 12u);
    EXPECT_EQ(QueryLevelDICOM::GetKeyTags(QueryLevelDICOM::enumLevelStudy).size(), 17u);
    EXPECT_EQ(QueryLevelDICOM::GetKeyTags(QueryLevelDICOM::enumLevelSeries).size(), 7u);
    EXPECT_EQ(QueryLevelDICOM::GetKeyTags(QueryLevelDICOM::enumLevelImage).size(), 3u);
    EXPECT_EQ(QueryLevelDICOM::GetKeyTags(QueryLevelDICOM::enumLevelImage)[0], Tag(0x0020, 0x0013));
}

// Each matching kind with values that match and values that do not.
TEST(QueryLevel, MatchingTable)
{
    struct Case {
        const char* pKind;
        std::vector<std::string> key;
        std::vector<std::string> values;
        const char* pVR;
        bool bMatch;
    };
    const std::vector<Case> cases = {
        {"universal, empty key", {""}, {"ANY"}, "PN", true},
        {"universal, no values", {}, {}, "PN", true},
        {"single value", {"CT"}, {"CT"}, "CS", true},
        {"single value, other", {"CT"}, {"DX"}, "CS", false},
        {"single value, multi-valued attribute", {"DX"}, {"CT", "DX"}, "CS", true},
        {"single value is case sensitive", {"ct"}, {"CT"}, "CS", false},
        {"UID list", {"1.2.3", "1.2.4"}, {"1.2.4"}, "UI", true},
        {"UID list, none", {"1.2.3", "1.2.4"}, {"1.2.5"}, "UI", false},
        {"UID takes no wildcard", {"1.2.*"}, {"1.2.3"}, "UI", false},
        {"wildcard *", {"DOE*"}, {"DOE^JOHN"}, "PN", true},
        {"wildcard * inside", {"D*^J*N"}, {"DOE^JOHN"}, "PN", true},
        {"wildcard ?", {"P?23"}, {"P123"}, "LO", true},
        {"wildcard ?, one too few", {"P?3"}, {"P123"}, "LO", false},
        {"wildcard, no match", {"SMITH*"}, {"DOE^JOHN"}, "PN", false},
        {"wildcard * alone", {"*"}, {""}, "PN", true},
        {"date range", {"20240101-20241231"}, {"20240315"}, "DA", true},
        {"date range, before", {"20240401-20241231"}, {"20240315"}, "DA", false},
        {"date range, open start", {"-20240315"}, {"20240315"}, "DA", true},
        {"date range, open end", {"20240316-"}, {"20240315"}, "DA", false},
        {"date single", {"20240315"}, {"20240315"}, "DA", true},
        {"time range", {"100000-110000"}, {"101500.25"}, "TM", true},
        {"time range, coarse end", {"09-10"}, {"101500.25"}, "TM", true},
        {"time range, after", {"1016-"}, {"101500.25"}, "TM", false},
        {"date-time range", {"20240101-20240315235959"}, {"20240315101500"}, "DT", true},
        {"empty value against range", {"20240101-"}, {""}, "DA", false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(QueryLevelDICOM::MatchKey(c.key, c.values, c.pVR), c.bMatch) << c.pKind;
    }
}

// An identifier read, matched against a stored object and answered: keys of the
// level and above, unknown keys dropped, a sequence key answered empty.
TEST(QueryLevel, IdentifierMatchAndResponse)
{
    AttributeManager object;
    StoredObject(object);
    AttributeManager identifier;
    Put(identifier, 0x0008, 0x0052, {"SERIES"}, AttributeString::enumCS);
    Put(identifier, 0x0010, 0x0010, {"DOE*"}, AttributeString::enumPN);
    Put(identifier, 0x0008, 0x0020, {"20240101-"}, AttributeString::enumDA);
    Put(identifier, 0x0020, 0x000E, {}, AttributeString::enumUI);
    Put(identifier, 0x0008, 0x0060, {"CT"}, AttributeString::enumCS);
    Put(identifier, 0x0020, 0x0013, {"5"}, AttributeString::enumIS);   // an IMAGE key: not used at SERIES
    Put(identifier, 0x0008, 0x103E, {}, AttributeString::enumLO);      // a key the object lacks
    AttributeSequence sequence;
    sequence.SetTag(0x0008, 0x1115);
    identifier.AddAttribute(sequence);
    QueryLevelDICOM query;
    ErrorLog errorlog;
    ASSERT_TRUE(query.Read(identifier, DcsUniqueIdentifier(kStudyRootFind), errorlog)) << Log(errorlog);
    EXPECT_EQ(query.GetLevel(), QueryLevelDICOM::enumLevelSeries);
    EXPECT_EQ(query.GetNumberOfKeys(), 6u);
    EXPECT_TRUE(query.Matches(object));

    AttributeManager response;
    ASSERT_TRUE(query.BuildResponse(object, response, errorlog)) << Log(errorlog);
    AttributeString* pValue = nullptr;
    ASSERT_TRUE(response.FindAttribute(Tag(0x0008, 0x0052), pValue));
    EXPECT_STREQ((*pValue)[0]->Get(), "SERIES");
    ASSERT_TRUE(response.FindAttribute(Tag(0x0020, 0x000E), pValue));
    EXPECT_STREQ((*pValue)[0]->Get(), "1.2.3.4.1");
    ASSERT_TRUE(response.FindAttribute(Tag(0x0008, 0x103E), pValue));
    EXPECT_EQ(pValue->GetSize(), 0u);
    EXPECT_FALSE(response.HasAttribute(Tag(0x0020, 0x0013)));
    AttributeSequence* pSequence = nullptr;
    ASSERT_TRUE(response.FindAttribute(Tag(0x0008, 0x1115), pSequence));

    // One key that does not match is enough to fail.
    AttributeManager modality;
    StoredObject(modality);
    modality.DeleteAttribute(Tag(0x0008, 0x0060));
    EXPECT_FALSE(query.Matches(modality)) << "a key the object lacks does not match";
}
