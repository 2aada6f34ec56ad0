// Upload / download of sequences and strings, attribute-type validation and the
// shared attribute helpers.
#include <gtest/gtest.h>

#include <string>

#include "TestDataSets.h"
#include "dicosfile/AttrManagerTransfer.h"
#include "dicosfile/AttributeHelpers.h"

using namespace ZORVA;
using namespace ZORVA::TestDataSets;

namespace {

std::string FirstError(const ErrorLog& log) { return log.NumErrors() ? Text(log.GetError(0)) : ""; }
std::string FirstWarning(const ErrorLog& log) { return log.NumWarnings() ? Text(log.GetWarning(0)) : ""; }

TEST(UploadSequence, TagAndStoreRules)
{
    AttributeManager manager;
    AttributeSequence unset;
    for (bool mandatory : {false, true}) {
        ErrorLog log;
        EXPECT_FALSE(UploadToAttrManager(manager, mandatory, unset, log));
        EXPECT_EQ(log.NumErrors(), mandatory ? 1 : 0);
        EXPECT_EQ(log.NumWarnings(), mandatory ? 0 : 1);
        const std::string line = mandatory ? FirstError(log) : FirstWarning(log);
        EXPECT_NE(line.find(mandatory ? "UploadToAttrManager: Mandatory Attribute has invalid tag"
                                      : "UploadToAttrManager: Optional Attribute has invalid tag"),
                  std::string::npos);
        EXPECT_NE(line.find("SQ (FFFF, FFFF)"), std::string::npos) << line;
    }

    AttributeSequence empty;  // no items: uploaded like any other
    empty.SetTag(Tag(0x0028, 0x3010));
    ErrorLog log;
    EXPECT_TRUE(UploadToAttrManager(manager, true, empty, log));
    EXPECT_TRUE(manager.HasAttribute(Tag(0x0028, 0x3010)));
    EXPECT_EQ(log.NumErrors(), 0);

    // A tag held by another kind of attribute is refused.
    AddStrings(manager, 0x0008, 0x1115, "CS", {"X"});
    AttributeSequence clash;
    clash.SetTag(Tag(0x0008, 0x1115));
    EXPECT_FALSE(UploadToAttrManager(manager, false, clash, log));
    EXPECT_EQ(log.NumErrors(), 0);
    EXPECT_FALSE(UploadToAttrManager(manager, true, clash, log));
    EXPECT_NE(FirstError(log).find("UploadToAttrManager: Unable to upload mandatory attribute"), std::string::npos);
    EXPECT_NE(FirstError(log).find("SQ (0008, 1115)"), std::string::npos);
}

TEST(DownloadSequence, FoundMissingAndTopLevel)
{
    AttributeManager manager;
    AttributeManager* pItem = AddItem(manager, 0x0028, 0x3010);
    ASSERT_NE(pItem, nullptr);
    AddStrings(*pItem, 0x0028, 0x3003, "LO", {"lut"});

    AttributeSequence out;
    ErrorLog log;
    ASSERT_TRUE(DownloadFromAttrManager(0x0028, 0x3010, true, manager, out, "ctx", log));
    EXPECT_EQ(out.GetTag(), Tag(0x0028, 0x3010));
    ASSERT_EQ(out.GetNumberOfItems(), 1u);
    EXPECT_TRUE(out[0]->HasAttribute(Tag(0x0028, 0x3003)));

    // Optional and missing: silent.
    AttributeSequence untouched;
    EXPECT_FALSE(DownloadFromAttrManager(0x0040, 0x0555, false, manager, untouched, "ctx", log));
    EXPECT_EQ(log.NumErrors(), 0);
    // Mandatory and missing: one error with the context; an empty context keeps the colon.
    EXPECT_FALSE(DownloadFromAttrManager(0x0040, 0x0555, true, manager, out, "VoiLut::SetAttr Unable to find LUT Sequence", log));
    EXPECT_EQ(out.GetTag(), Tag(0x0028, 0x3010));  // left as it was
    ASSERT_EQ(log.NumErrors(), 1);
    EXPECT_NE(FirstError(log).find("VoiLut::SetAttr Unable to find LUT Sequence: Unable to find mandatory attribute."),
              std::string::npos);
    EXPECT_NE(FirstError(log).find("SQ (0040, 0555)"), std::string::npos);
    ErrorLog log2;
    EXPECT_FALSE(DownloadFromAttrManager(0x0040, 0x0555, true, manager, out, "", log2));
    EXPECT_NE(FirstError(log2).find("Error: : Unable to find mandatory attribute."), std::string::npos) << FirstError(log2);
    ErrorLog log3;
    EXPECT_FALSE(DownloadFromAttrManager(0x0040, 0x0555, true, manager, out, nullptr, log3));
    EXPECT_EQ(log3.NumErrors(), 1);

    // A sequence held only by the top-level data set is not found from an item.
    AttributeSequence fromItem;
    EXPECT_FALSE(DownloadFromAttrManager(0x0028, 0x3010, false, *pItem, fromItem, "", log));
}

TEST(UploadString, Rules)
{
    struct Row {
        const char* what;
        bool mandatory;
        bool setTag;
        std::initializer_list<const char*> values;  // CS values
        bool result;
        const char* error;
        const char* warning;
    };
    const Row rows[] = {
        {"mandatory ok", true, true, {"CT"}, true, nullptr, nullptr},
        {"mandatory unset tag", true, false, {"CT"}, false, "Mandatory Attribute has invalid tag", nullptr},
        {"mandatory empty", true, true, {}, false, "Mandatory Attribute has VM=0", nullptr},
        {"mandatory invalid", true, true, {"lower case"}, false, "Mandatory Attribute fails IsValid", nullptr},
        {"optional empty", false, true, {}, true, nullptr, nullptr},
        {"optional empty without tag", false, false, {}, true, nullptr, nullptr},
        {"optional unset tag", false, false, {"CT"}, false, nullptr, "Optional Attribute has invalid tag"},
        {"optional invalid", false, true, {"lower case"}, false, nullptr, "Optional Attribute fails IsValid"},
        {"optional ok", false, true, {"DX"}, true, nullptr, nullptr},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        AttributeManager source;
        AddStrings(source, 0x0008, 0x0060, "CS", row.values);
        AttributeString attribute;
        ASSERT_TRUE(source.GetAttribute(Tag(0x0008, 0x0060), attribute));
        if (!row.setTag)
            attribute.ResetTag();
        AttributeManager target;
        ErrorLog log;
        EXPECT_EQ(UploadToAttrManager(target, row.mandatory, attribute, log), row.result);
        EXPECT_EQ(log.NumErrors(), row.error ? 1 : 0);
        EXPECT_EQ(log.NumWarnings(), row.warning ? 1 : 0);
        if (row.error) {
            EXPECT_NE(FirstError(log).find(row.error), std::string::npos) << FirstError(log);
        }
        if (row.warning) {
            EXPECT_NE(FirstWarning(log).find(row.warning), std::string::npos) << FirstWarning(log);
        }
        EXPECT_EQ(target.HasAttribute(Tag(0x0008, 0x0060)), row.result && row.values.size() > 0);
    }
}

TEST(DownloadString, Rules)
{
    AttributeManager manager;
    AddStrings(manager, 0x0028, 0x1050, "DS", {"40", "400"});
    AddStrings(manager, 0x0008, 0x0060, "CS", {"bad value"});
    AttributeString out;
    ErrorLog log;
    ASSERT_TRUE(DownloadFromAttrManager(0x0028, 0x1050, true, manager, out, "VoiLut::SetAttr Window Center", log));
    EXPECT_EQ(out.GetSize(), 2u);
    EXPECT_EQ(out.GetTag(), Tag(0x0028, 0x1050));
    EXPECT_EQ(Text(out.GetVR()), "DS");

    EXPECT_FALSE(DownloadFromAttrManager(0x0008, 0x0060, false, manager, out, "name", log));
    ASSERT_EQ(log.NumErrors(), 1);
    EXPECT_NE(FirstError(log).find("name: Fetched attribute fails IsValid()."), std::string::npos);
    EXPECT_EQ(out.GetTag(), Tag(0x0028, 0x1050));  // unchanged

    EXPECT_FALSE(DownloadFromAttrManager(0x0028, 0x1051, false, manager, out, "name", log));
    EXPECT_EQ(log.NumErrors(), 1);
    EXPECT_FALSE(DownloadFromAttrManager(0x0028, 0x1051, true, manager, out, "VoiLut::SetAttr Window Width", log));
    ASSERT_EQ(log.NumErrors(), 2);
    EXPECT_NE(Text(log.GetError(1)).find("VoiLut::SetAttr Window Width: Unable to find mandatory attribute."),
              std::string::npos);
}

TEST(ValidateAttributeValue, Types)
{
    const TagInfo modality(Tag(0x0008, 0x0060), "Modality", "CS");
    struct Row {
        int type;
        const char* value;  // null: a value without value object is made below
        bool ok;
        const char* message;
    };
    const Row rows[] = {
        {enumType1, "CT", true, nullptr},
        {enumType1, "", false, "Mandatory attribute(Type=1): Modality is not valid. Value="},
        {enumType1, "ct", false, "Mandatory attribute(Type=1): Modality is not valid. Value=ct"},
        {enumType1C, "", false, "Conditional attribute(Type=1C): Modality is not valid. Value="},
        {enumType2, "", true, nullptr},
        {enumType2, "ct", false, "Mandatory attribute(Type=2): Modality is not valid. Value=ct"},
        {enumType2C, "", true, nullptr},
        {enumType2C, "ct", false, "Conditional attribute(Type=2C): Modality is not valid. Value=ct"},
        {enumType3, "", true, nullptr},
        {enumType3, "ct", false, "Optional attribute(Type=3): Modality is not empty and not valid. Value=ct"},
        {enumType3, "CT", true, nullptr},
        {5, "ct", true, nullptr},
        {-1, "", true, nullptr},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(std::to_string(row.type) + " " + row.value);
        ErrorLog log;
        const DcsCodeString value(row.value);
        EXPECT_EQ(ValidateAttributeValue(value, static_cast<ATTRIBUTE_TYPE>(row.type), modality, log), row.ok);
        EXPECT_EQ(log.NumErrors(), row.ok ? 0 : 1);
        if (row.message) {
            EXPECT_NE(FirstError(log).find(row.message), std::string::npos) << FirstError(log);
            EXPECT_NE(FirstError(log).find("CS (0008, 0060)"), std::string::npos) << FirstError(log);
        }
    }

    // A value without value object prints as __NULL__.
    DcsCodeString moved("CT");
    DcsCodeString taker(std::move(moved));
    if (moved.Get() == nullptr) {
        ErrorLog log;
        EXPECT_FALSE(ValidateAttributeValue(moved, enumType1, modality, log));
        EXPECT_NE(FirstError(log).find("Value=__NULL__"), std::string::npos) << FirstError(log);
    }

    const TagInfo when(Tag(0x0008, 0x002A), "Acquisition Date Time", "DT");
    DcsDateTime unset;
    ErrorLog log;
    EXPECT_TRUE(ValidateAttributeValue(unset, enumType3, when, log));
    EXPECT_FALSE(ValidateAttributeValue(unset, enumType1, when, log));
    EXPECT_EQ(log.NumErrors(), 1);
    DcsDateTime set;
    ASSERT_TRUE(set.Set(DcsString("20240102123000")));
    EXPECT_TRUE(ValidateAttributeValue(set, enumType1, when, log));
}

// A writer object for the sequence helpers.
struct CodeItem {
    const char* value = "A";
    bool fail = false;
    bool GetAttributes(AttributeManager& item, ErrorLog& log) const
    {
        if (fail)
            return false;
        return AddStrings(item, 0x0008, 0x0100, "SH", {value});
    }
};

TEST(SequenceWriters, ItemAndItems)
{
    const TagInfo purpose(Tag(0x0040, 0xA170), "Purpose of Reference Code Sequence", "SQ");
    {
        AttributeManager manager;
        ErrorLog log;
        CodeItem item;
        EXPECT_TRUE(SetAttributeSequenceItem(item, purpose, manager, "Purpose", log));
        AttributeSequence* pSequence = nullptr;
        ASSERT_TRUE(manager.FindAttribute(Tag(0x0040, 0xA170), pSequence));
        ASSERT_EQ(pSequence->GetNumberOfItems(), 1u);
        EXPECT_EQ((*pSequence)[0]->GetParent(), &manager);
        // Writing again replaces the item.
        EXPECT_TRUE(SetAttributeSequenceItem(item, purpose, manager, "Purpose", log));
        EXPECT_EQ(pSequence->GetNumberOfItems(), 1u);
        EXPECT_EQ(log.NumErrors(), 0);

        CodeItem failing;
        failing.fail = true;
        EXPECT_FALSE(SetAttributeSequenceItem(failing, purpose, manager, "Purpose", log));
        ASSERT_EQ(log.NumErrors(), 1);
        EXPECT_NE(FirstError(log).find("Failed to find or create Purpose"), std::string::npos);
        EXPECT_NE(FirstError(log).find("SQ (0040, A170)"), std::string::npos);
        EXPECT_EQ(pSequence->GetNumberOfItems(), 1u);
        EXPECT_FALSE(SetAttributeSequenceItem(failing, purpose, manager, nullptr, log));
        EXPECT_EQ(log.NumErrors(), 1);
    }
    {
        AttributeManager manager;
        ErrorLog log;
        Array1D<CodeItem> items(3);
        items[1].value = "B";
        items[2].fail = true;
        EXPECT_TRUE(SetAttributeSequenceItems(items, purpose, manager, "Purpose", log));
        AttributeSequence* pSequence = nullptr;
        ASSERT_TRUE(manager.FindAttribute(Tag(0x0040, 0xA170), pSequence));
        ASSERT_EQ(pSequence->GetNumberOfItems(), 3u);
        AttributeString code;
        ASSERT_TRUE((*pSequence)[1]->GetAttribute(Tag(0x0008, 0x0100), code));
        DcsString value;
        code.GetValue(value);
        EXPECT_EQ(Text(value), "B");
        EXPECT_FALSE((*pSequence)[2]->HasAttribute(Tag(0x0008, 0x0100)));

        const Array1D<CodeItem> none;
        EXPECT_TRUE(SetAttributeSequenceItems(none, purpose, manager, "Purpose", log));
        EXPECT_EQ(pSequence->GetNumberOfItems(), 0u);
        EXPECT_TRUE(manager.HasAttribute(Tag(0x0040, 0xA170)));

        // A tag held by another kind of attribute cannot take the sequence.
        AddStrings(manager, 0x0008, 0x1115, "CS", {"X"});
        const TagInfo clash(Tag(0x0008, 0x1115), "Referenced Series Sequence", "SQ");
        EXPECT_FALSE(SetAttributeSequenceItems(items, clash, manager, "Referenced Series", log));
        EXPECT_NE(Text(log.GetError(static_cast<uint32_t>(log.NumErrors() - 1))).find("Failed to find or create Referenced Series"),
                  std::string::npos);
    }
}

TEST(SharedHelpers, DicosVersionPixelRepresentationUSorSS)
{
    AttributeManager manager;
    ErrorLog log;
    DcsString version("unchanged");
    EXPECT_FALSE(GetDicosVersion(manager, version, log));
    EXPECT_NE(FirstError(log).find("Missing required attribute DICOS Version"), std::string::npos);
    EXPECT_NE(FirstError(log).find("CS (4010, 103A)"), std::string::npos);
    EXPECT_EQ(Text(version), "unchanged");

    AddStrings(manager, 0x4010, 0x103A, "CS", {"V02A"});
    AttributeManager* pItem = AddItem(manager, 0x4010, 0x1011);
    ASSERT_NE(pItem, nullptr);
    EXPECT_TRUE(GetDicosVersion(*pItem, version, log));
    EXPECT_EQ(Text(version), "V02A");
    AddStrings(manager, 0x4010, 0x103A, "CS", {"V02A", "V03"});
    EXPECT_FALSE(GetDicosVersion(manager, version, log));
    EXPECT_NE(Text(log.GetError(1)).find("DICOS Version must have 1 value"), std::string::npos);

    AttributeUnsignedInt16Bit pr;
    ErrorLog prLog;
    EXPECT_FALSE(FindPixelRepresentation(*pItem, pr, nullptr, prLog));
    EXPECT_NE(FirstError(prLog).find("Unable to find mandatory Pixel Representation Attribute"), std::string::npos);
    EXPECT_NE(FirstError(prLog).find("US (0028, 0103)"), std::string::npos);
    EXPECT_FALSE(FindPixelRepresentation(*pItem, pr, "custom", prLog));
    EXPECT_NE(Text(prLog.GetError(1)).find("custom"), std::string::npos);
    AddUS(manager, 0x0028, 0x0103, {1});
    EXPECT_TRUE(FindPixelRepresentation(*pItem, pr, nullptr, prLog));
    unsigned short value = 0;
    EXPECT_TRUE(pr.GetValue(value));
    EXPECT_EQ(value, 1);

    const Tag padding(0x0028, 0x0120);
    uint16_t out = 7;
    ErrorLog usLog;
    EXPECT_EQ(GetUSorSSAttributeValue(padding, manager, out, nullptr, usLog), 0);
    EXPECT_EQ(usLog.NumErrors(), 0);
    EXPECT_EQ(out, 7);
    EXPECT_EQ(GetUSorSSAttributeValue(padding, manager, out, "Pixel Padding Value missing", usLog), 0);
    EXPECT_NE(FirstError(usLog).find("SS (0028, 0120)"), std::string::npos);
    EXPECT_TRUE(SetUSorSSAttributeValue(manager, 0xFFFE, padding, true));
    EXPECT_EQ(GetUSorSSAttributeValue(padding, *pItem, out, nullptr, usLog), 2);
    EXPECT_EQ(out, 0xFFFE);
    EXPECT_TRUE(SetUSorSSAttributeValue(manager, 5, Tag(0x0028, 0x0121), false));
    EXPECT_EQ(GetUSorSSAttributeValue(Tag(0x0028, 0x0121), manager, out, nullptr, usLog), 1);
    EXPECT_EQ(out, 5);
    // A store the manager refuses still answers true.
    EXPECT_TRUE(SetUSorSSAttributeValue(manager, 5, padding, false));
}

}  // namespace
