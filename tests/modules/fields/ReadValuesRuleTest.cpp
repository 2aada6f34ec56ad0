// The read rule for attributes of at least one value: every value taken, the field's
// texts for a required attribute that is absent or has none.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "../ModuleDataSet.h"
#include "modules/ModuleFields.h"

namespace read_values_rule_test {

using namespace ZORVA;
using namespace ZORVA::ModuleFields;
using namespace ModulesTest;

namespace {

struct Counts {
    Array1D<unsigned int> m_vCounts;
    bool m_bHasCounts = false;
    Array1D<DcsShortString> m_vNames;
};

constexpr FieldOf<Counts, Array1D<unsigned int>> kCounts(
    &Counts::m_vCounts,
    {0x0060, 0x3020, "Counts", "UL", enumType1, enumReadValues, enumWriteValue, enumValidateNotEmpty,
     {"Missing Counts", "Counts must have values"}},
    {&Counts::m_bHasCounts});
constexpr FieldOf<Counts, Array1D<DcsShortString>> kNames(
    &Counts::m_vNames,
    {0x0008, 0x1010, "Names", "SH", enumType3, enumReadValues, enumWriteValue, enumValidateNone,
     {"Missing Names", "Names must have values"}});
constexpr const Field<Counts>* kFields[] = {&kCounts, &kNames};
constexpr FieldTable<Counts> kTable(kFields);

std::string Words(const Counts& c)
{
    std::string s = c.m_bHasCounts ? "counts=" : "no counts=";
    for (uint32_t i = 0; i < c.m_vCounts.GetSize(); ++i)
        s += (i ? "\\" : "") + std::to_string(c.m_vCounts[i]);
    s += " names=";
    for (uint32_t i = 0; i < c.m_vNames.GetSize(); ++i)
        s += (i ? "\\" : "") + Text(c.m_vNames[i]);
    return s;
}

}  // namespace

TEST(ReadValuesRule, TakesEveryValueAndReportsRequiredOnesWithout)
{
    struct Case {
        const char* pName;
        std::vector<Elem> elements;
        bool bStrict;
        std::vector<std::string> errors;
        std::string words;
    };
    const Case cases[] = {
        {"values, strict", {{0x0060, 0x3020, "UL", {"1", "2", "3"}}, {0x0008, 0x1010, "SH", {"a", "b"}}}, true, {},
         "counts=1\\2\\3 names=a\\b"},
        {"one value, lenient", {{0x0060, 0x3020, "UL", {"4"}}}, false, {}, "counts=4 names="},
        {"absent, strict", {}, true, {"Error: Missing Counts [UL (0060, 3020)]"}, "no counts= names="},
        {"absent, lenient", {}, false, {}, "no counts= names="},
        {"without values, strict", {{0x0060, 0x3020, "UL", {}}, {0x0008, 0x1010, "SH", {}}}, true,
         {"Error: Counts must have values [UL (0060, 3020)]"}, "no counts= names="},
        {"without values, lenient", {{0x0060, 0x3020, "UL", {}}}, false, {}, "no counts= names="},
        {"held by another class", {{0x0060, 0x3020, "LO", {"1"}}}, true, {"Error: Missing Counts [UL (0060, 3020)]"},
         "no counts= names="},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pName);
        AttributeManager manager;
        Fill(manager, c.elements);
        Counts record;
        ErrorLog log;
        const FieldPass pass = kTable.Read(record, manager, log, c.bStrict);
        EXPECT_EQ(pass.NoNewErrors(), c.errors.empty());
        EXPECT_EQ(Errors(log), c.errors);
        EXPECT_EQ(Words(record), c.words);
    }
}

}  // namespace read_values_rule_test
