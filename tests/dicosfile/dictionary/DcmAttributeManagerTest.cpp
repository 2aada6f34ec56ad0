// DcmAttributeManager: construction, dictionary choice and its file meta group.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "TestDataSets.h"
#include "attributes/AttributeManagerImpl.h"
#include "dicosfile/DcmAttributeManager.h"
#include "dicosfile/Dictionary.h"

using namespace ZORVA;
using namespace ZORVA::TestDataSets;

namespace {

std::vector<std::string> Errors(const ErrorLog& log)
{
    std::vector<std::string> lines;
    for (int i = 0; i < log.NumErrors(); ++i)
        lines.push_back(Text(log.GetError(static_cast<uint32_t>(i))));
    return lines;
}

bool Has(const std::vector<std::string>& lines, const std::string& message, const std::string& tagText)
{
    for (const std::string& line : lines)
        if (line.find(message) != std::string::npos && line.find(tagText) != std::string::npos)
            return true;
    return false;
}

// A valid plain DICOM meta group.
void AddMeta(AttributeManager& m, bool bWithDicosVersion)
{
    AddUS(m, 0x0002, 0x0000, {0});  // value type does not matter for the check
    AddBytes(m, 0x0002, 0x0001, {0x00, 0x01});
    AddStrings(m, 0x0002, 0x0002, "UI", {"1.2.840.10008.5.1.4.1.1.2"});
    AddStrings(m, 0x0002, 0x0003, "UI", {"1.2.3.4"});
    if (bWithDicosVersion)
        AddStrings(m, 0x0002, 0x0004, "CS", {"V03"});
    AddStrings(m, 0x0002, 0x0010, "UI", {"1.2.840.10008.1.2.1"});
    AddStrings(m, 0x0002, 0x0012, "UI", {"1.2.3"});
    AddStrings(m, 0x0002, 0x0013, "SH", {"1.0.1"});
}

bool Check(DcmAttributeManager& m, ErrorLog& log, uint16_t& count)
{
    return m.GetImpl()->CheckMetaInformation(log, m, count);
}

TEST(DcmMeta, ValidGroups)
{
    for (bool withVersion : {false, true}) {
        DcmAttributeManager m;
        AddMeta(m, withVersion);
        AddStrings(m, 0x0010, 0x0010, "PN", {"Doe^John"});
        ErrorLog log;
        uint16_t count = 99;
        EXPECT_TRUE(Check(m, log, count)) << log.GetErrorLog().Get();
        EXPECT_EQ(count, withVersion ? 8 : 7);
        EXPECT_EQ(log.NumErrors(), 0);
    }
}

TEST(DcmMeta, FurtherStandardElementsAreAccepted)
{
    DcmAttributeManager m;
    AddMeta(m, false);
    AddStrings(m, 0x0002, 0x0016, "AE", {"SOURCE"});
    AddStrings(m, 0x0002, 0x0017, "AE", {"SENDER"});
    AddStrings(m, 0x0002, 0x0018, "AE", {"RECEIVER"});
    AddStrings(m, 0x0002, 0x0100, "UI", {"1.2.3.9"});
    AddBytes(m, 0x0002, 0x0102, {1, 2});
    ErrorLog log;
    uint16_t count = 0;
    EXPECT_TRUE(Check(m, log, count)) << log.GetErrorLog().Get();
    EXPECT_EQ(count, 12);
}

TEST(DcmMeta, Problems)
{
    {  // neither DICOS version nor transfer syntax
        DcmAttributeManager m;
        AddMeta(m, false);
        m.DeleteAttribute(Tag(0x0002, 0x0010));
        ErrorLog log;
        uint16_t count = 0;
        EXPECT_FALSE(Check(m, log, count));
        const auto e = Errors(log);
        ASSERT_EQ(e.size(), 2u) << log.GetErrorLog().Get();
        EXPECT_TRUE(Has(e, "Missing required attribute meta info's DICOS Version", "-- (0002, 0004)"));
        EXPECT_TRUE(Has(e, "Missing required attribute meta info's Transfer Syntax", "UI (0002, 0010)"));
        EXPECT_EQ(count, 6);
    }
    {  // a one-byte meta info version is reported and still counted
        DcmAttributeManager m;
        AddMeta(m, false);
        AddBytes(m, 0x0002, 0x0001, {0x01});
        ErrorLog log;
        uint16_t count = 0;
        EXPECT_FALSE(Check(m, log, count));
        const auto e = Errors(log);
        ASSERT_EQ(e.size(), 1u);
        EXPECT_TRUE(Has(e, "Attribute must be 2 bytes in length.", "OB (0002, 0001)"));
        EXPECT_EQ(count, 7);
    }
    {  // an unknown group 0002 element among the required ones
        DcmAttributeManager m;
        AddMeta(m, false);
        AddStrings(m, 0x0002, 0x0005, "CS", {"X"});
        ErrorLog log;
        uint16_t count = 0;
        EXPECT_FALSE(Check(m, log, count));
        const auto e = Errors(log);
        ASSERT_EQ(e.size(), 1u) << log.GetErrorLog().Get();
        EXPECT_TRUE(Has(e, "Unknown attribute present with meta data.", "CS (0002, 0005)"));
        EXPECT_EQ(count, 7);  // the unknown element is not counted
    }
    {  // the private pair
        DcmAttributeManager m;
        AddMeta(m, false);
        AddStrings(m, 0x0002, 0x0100, "UI", {"1.2.3.9"});
        ErrorLog log;
        uint16_t count = 0;
        EXPECT_FALSE(Check(m, log, count));
        EXPECT_TRUE(Has(Errors(log),
                        "Missing required conditional tag. Must be present if tag (0x0002, 0x0100) is present.",
                        "OB (0002, 0102)"));
    }
    {
        DcmAttributeManager m;
        AddMeta(m, false);
        AddBytes(m, 0x0002, 0x0102, {1, 2});
        ErrorLog log;
        uint16_t count = 0;
        EXPECT_FALSE(Check(m, log, count));
        EXPECT_TRUE(Has(Errors(log), "Attribute missing when tag (0x0002, 0x0102) is present.", "UI (0002, 0100)"));
    }
    {  // multiple values
        DcmAttributeManager m;
        AddMeta(m, false);
        AddStrings(m, 0x0002, 0x0013, "SH", {"1", "2"});
        AddStrings(m, 0x0002, 0x0003, "UI", {"1.2", "1.3"});
        ErrorLog log;
        uint16_t count = 0;
        EXPECT_FALSE(Check(m, log, count));
        const auto e = Errors(log);
        EXPECT_TRUE(Has(e, "Attribute must have no more than 1 value.", "SH (0002, 0013)"));
        EXPECT_TRUE(Has(e, "Attribute must have 1 value.", "UI (0002, 0003)"));
        EXPECT_EQ(count, 6);  // the required one is counted, the optional one is not
    }
    {  // nothing at all
        DcmAttributeManager m;
        ErrorLog log;
        uint16_t count = 5;
        EXPECT_FALSE(Check(m, log, count));
        EXPECT_EQ(log.NumErrors(), 7);
        EXPECT_EQ(count, 0);
    }
}

// One check serves both kinds of manager; the same group gives each kind its
// own answer where the kinds differ (the DICOS version, further standard
// elements, the length of a one-byte value, the walk in table order).
TEST(DcmMeta, SameGroupBothKinds)
{
    struct Outcome {
        bool bResult;
        uint16_t nCount;
        int nErrors;
        const char* pMessage;  // one of the errors ("" when none)
    };
    struct Case {
        const char* pName;
        bool bWithVersion;
        void (*pChange)(AttributeManager&);
        Outcome dicos;
        Outcome dicom;
    };
    const Case cases[] = {
        {"DICOS version left out", false, [](AttributeManager&) {},
         {true, 7, 1, "Missing required attribute meta info's DICOS Version"}, {true, 7, 0, ""}},
        {"DICOS version V02", true,
         [](AttributeManager& m) { AddStrings(m, 0x0002, 0x0004, "CS", {"V02"}); },
         {false, 8, 1, "Invalid meta info DICOS Version: V02"}, {true, 8, 0, ""}},
        {"further standard element", true,
         [](AttributeManager& m) { AddStrings(m, 0x0002, 0x0017, "AE", {"SENDER"}); },
         {false, 8, 1, "Unknown attribute present with meta data."}, {true, 9, 0, ""}},
        {"one-byte meta info version", true, [](AttributeManager& m) { AddBytes(m, 0x0002, 0x0001, {0x01}); },
         {true, 8, 0, ""}, {false, 8, 1, "Attribute must be 2 bytes in length."}},
        {"unknown element among the required", true,
         [](AttributeManager& m) { AddStrings(m, 0x0002, 0x0005, "CS", {"X"}); },
         {false, 6, 5, "Missing required attribute meta info's Implementation UID"},
         {false, 8, 1, "Unknown attribute present with meta data."}},
    };
    for (const Case& c : cases) {
        for (bool bDicom : {false, true}) {
            SCOPED_TRACE(std::string(c.pName) + (bDicom ? ", plain DICOM" : ", DICOS"));
            AttributeManager dicos;
            DcmAttributeManager dicom;
            AttributeManager& m = bDicom ? static_cast<AttributeManager&>(dicom) : dicos;
            AddMeta(m, c.bWithVersion);
            c.pChange(m);
            const Outcome& expected = bDicom ? c.dicom : c.dicos;
            ErrorLog log;
            uint16_t count = 0;
            EXPECT_EQ(m.GetImpl()->CheckMetaInformation(log, m, count), expected.bResult) << log.GetErrorLog().Get();
            EXPECT_EQ(count, expected.nCount);
            EXPECT_EQ(log.NumErrors(), expected.nErrors) << log.GetErrorLog().Get();
            if (*expected.pMessage) { EXPECT_TRUE(Has(Errors(log), expected.pMessage, "(0002, 00")); }
        }
    }
}

TEST(DcmMeta, SetMetaInformation)
{
    DcmAttributeManager m;
    AddStrings(m, 0x0002, 0x0012, "UI", {"9.9.9"});
    m.GetImpl()->SetMetaInformation();
    AttributeString uid;
    ASSERT_TRUE(m.GetAttribute(Tag(0x0002, 0x0012), uid));
    DcsString value;
    ASSERT_TRUE(uid.GetValue(value));
    EXPECT_EQ(Text(value), "589819685.55210.17349.165143.11411818077180154");
    EXPECT_EQ(Text(uid.GetVR()), "UI");
    AttributeString version;
    ASSERT_TRUE(m.GetAttribute(Tag(0x0002, 0x0013), version));
    ASSERT_TRUE(version.GetValue(value));
    EXPECT_EQ(Text(value), "1.0.1");
    EXPECT_EQ(Text(version.GetVR()), "SH");
    AttributeOther info;
    ASSERT_TRUE(m.GetAttribute(Tag(0x0002, 0x0001), info));
    EXPECT_EQ(info.GetSizeInBytes(), 2u);
    EXPECT_FALSE(m.HasAttribute(Tag(0x0002, 0x0004)));
}

TEST(DcmManager, CopiesAndDictionary)
{
    AttributeManager plain;
    AddStrings(plain, 0x0010, 0x0010, "PN", {"Doe^John"});
    AddUS(plain, 0x0028, 0x0103, {1});
    AddStrings(plain, 0x0008, 0x0060, "CS", {"CT"});
    DcmAttributeManager copy(plain);
    EXPECT_TRUE(copy.HasAttribute(Tag(0x0010, 0x0010)));
    EXPECT_TRUE(copy.HasAttribute(Tag(0x0028, 0x0103)));
    EXPECT_TRUE(copy.HasAttribute(Tag(0x0008, 0x0060)));
    EXPECT_EQ(copy.GetNumberOfAttributes(false, AttributeManager::enumSelectAll), 3u);
    DcsString vr;
    EXPECT_TRUE(LookupVR(0x0028, 0x0106, vr, &copy));
    EXPECT_EQ(Text(vr), "US");  // the DICOM dictionary, whatever the pixel representation
    EXPECT_TRUE(LookupVR(0x0028, 0x0106, vr, &plain));
    EXPECT_EQ(Text(vr), "SS");

    DcmAttributeManager second(copy);
    EXPECT_EQ(second.GetNumberOfAttributes(false, AttributeManager::enumSelectAll), 3u);
    EXPECT_EQ(second.GetImpl()->GetOwner(), &second);

    AttributeManager* pBase = new DcmAttributeManager(plain);
    EXPECT_FALSE(LookupVR(0x0002, 0x0004, vr, pBase));
    delete pBase;  // through the base: releases the implementation
}

}  // namespace
