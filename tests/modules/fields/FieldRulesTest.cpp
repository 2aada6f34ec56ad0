// The field-table rules that the SOP common items brought: writes that leave an
// invalid optional value out, direct writes, attribute-type checks, write conditions
// and checks of the field's own.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "../sopcommon/SopCommonTestUtil.h"
#include "core/DcsValueTypes.h"
#include "modules/ModuleFields.h"

namespace field_rules_test {

using namespace ZORVA;
using namespace ZORVA::ModuleFields;
using namespace SopCommonTest;

namespace {

struct Record {
    Array1D<DcsLongString> m_vVersions;
    float m_fLevel = 0.0f;
    DcsLongString m_strNote;
    DcsDateTime m_dtWhen;
};

bool LevelWritten(const Record& record)
{
    return record.m_fLevel > 0.0f;
}

bool CheckLevel(const Record& record, ErrorLog& errorlog)
{
    if (record.m_fLevel < 100.0f)
        return true;
    errorlog.AddError(DcsString("Level too high"));
    return false;
}

constexpr FieldOf<Record, Array1D<DcsLongString>> kVersions(
    &Record::m_vVersions,
    {0x0018, 0x1020, "Versions", "LO", enumType3, enumReadValue, enumWriteDirect, enumValidateByType, {}});
constexpr FieldOf<Record, float> kLevel(
    &Record::m_fLevel,
    {0x0018, 0x1050, "Level", "FL", enumType3, enumReadValue, enumWriteDirect, enumValidateNone, {}},
    {nullptr, nullptr, nullptr, false, &LevelWritten, &CheckLevel});
constexpr FieldOf<Record, DcsLongString> kNote(
    &Record::m_strNote,
    {0x0018, 0xA003, "Note", "LO", enumType3, enumReadValue, enumWriteTemplateIfValid, enumValidateByType, {}});
constexpr FieldOf<Record, DcsDateTime> kWhen(
    &Record::m_dtWhen,
    {0x0018, 0xA002, "When", "DT", enumType1, enumReadValue, enumWriteTemplateIfValid, enumValidateByType, {}});
constexpr const Field<Record>* kFields[] = {&kVersions, &kLevel, &kNote, &kWhen};
constexpr FieldTable<Record> kTable(kFields);

Record ValidRecord()
{
    Record record;
    record.m_vVersions.Add(DcsLongString("1.0"));
    record.m_vVersions.Add(DcsLongString("2.0"));
    record.m_fLevel = 2.5f;
    record.m_strNote = DcsLongString("note");
    record.m_dtWhen.Set(DcsString("20240101120000"));
    return record;
}

const std::string kLong(65, 'x');

}  // namespace

TEST(FieldRules, WriteAndCheckTable)
{
    struct Case {
        const char* pName;
        std::function<void(Record&)> change;
        const char* pDump;
        bool bAllWritten;
        std::vector<std::string> checkErrors;
    };
    const Case cases[] = {
        {"valid", [](Record&) {},
         "0018,1020 LO=1.0\\2.0 | 0018,1050 FL=2.500000 | 0018,A002 DT=20240101120000 | 0018,A003 LO=note", true, {}},
        {"a refused direct write keeps the VR without values",
         [](Record& r) { r.m_vVersions.Add(DcsLongString(kLong.c_str())); },
         "0018,1020 LO= | 0018,1050 FL=2.500000 | 0018,A002 DT=20240101120000 | 0018,A003 LO=note", false,
         {"Error: Optional attribute(Type=3): Versions is not empty and not valid. Value=" + kLong +
          " [LO (0018, 1020)]"}},
        {"every element is checked",
         [](Record& r) { r.m_vVersions[0] = DcsLongString(kLong.c_str()); r.m_vVersions[1] = DcsLongString(kLong.c_str()); },
         nullptr, false,
         {"Error: Optional attribute(Type=3): Versions is not empty and not valid. Value=" + kLong + " [LO (0018, 1020)]",
          "Error: Optional attribute(Type=3): Versions is not empty and not valid. Value=" + kLong +
              " [LO (0018, 1020)]"}},
        {"the write condition leaves the level out",
         [](Record& r) { r.m_fLevel = 0.0f; },
         "0018,1020 LO=1.0\\2.0 | 0018,A002 DT=20240101120000 | 0018,A003 LO=note", true, {}},
        {"the field's own check replaces its rule",
         [](Record& r) { r.m_fLevel = 150.0f; }, nullptr, true, {"Error: Level too high"}},
        {"an invalid optional text is left out silently",
         [](Record& r) { r.m_strNote = DcsLongString(kLong.c_str()); },
         "0018,1020 LO=1.0\\2.0 | 0018,1050 FL=2.500000 | 0018,A002 DT=20240101120000", true,
         {"Error: Optional attribute(Type=3): Note is not empty and not valid. Value=" + kLong + " [LO (0018, A003)]"}},
        {"an unset mandatory date-time is left out and fails the check",
         [](Record& r) { r.m_dtWhen.FreeMemory(); },
         "0018,1020 LO=1.0\\2.0 | 0018,1050 FL=2.500000 | 0018,A003 LO=note", true,
         {"Error: Mandatory attribute(Type=1): When is not valid. Value= [DT (0018, A002)]"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pName);
        Record record = ValidRecord();
        c.change(record);
        AttributeManager manager;
        ErrorLog log;
        const FieldPass write = kTable.Write(record, manager, log);
        EXPECT_TRUE(write.NoNewErrors());  // none of these rules logs on writing
        EXPECT_EQ(write.AllFieldsOk(), c.bAllWritten);
        if (c.pDump) {
            EXPECT_EQ(Dump(manager), c.pDump);
        }
        ErrorLog checkLog;
        EXPECT_EQ(bool(kTable.Validate(record, checkLog)), c.checkErrors.empty());
        EXPECT_EQ(Errors(checkLog), c.checkErrors);
    }
}

TEST(FieldRules, WriteConditionLeavesReadsAlone)
{
    AttributeManager manager;
    PutFloat(manager, 0x0018, 0x1050, -3.0f);
    Record record;
    ErrorLog log;
    EXPECT_TRUE(kTable.Read(record, manager, log, false));
    EXPECT_EQ(record.m_fLevel, -3.0f);
    AttributeManager written;
    kTable.Write(record, written, log);
    EXPECT_FALSE(written.HasAttribute(Tag(0x0018, 0x1050)));
}

}  // namespace field_rules_test
