// The field-table rules that the detector geometry brought: a read that takes an
// attribute only with an exact number of values, and a write that checks the value
// before it touches the manager.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "../ModuleDataSet.h"
#include "core/DcsValueTypes.h"
#include "modules/ModuleFields.h"

namespace count_and_checked_write_rules_test {

using namespace ZORVA;
using namespace ZORVA::ModuleFields;
using namespace ModulesTest;

namespace {

struct CountRecord {
    Array1D<float> m_vPair;  // Type 1, two values
    Array1D<float> m_vTriple;  // Type 3, three values, with a flag
    bool m_bHasTriple = false;
    DcsDecimal m_strDistance;  // Type 3, checked before it is written
    bool m_bHasDistance = false;
};

constexpr FieldOf<CountRecord, Array1D<float>> kPair(
    &CountRecord::m_vPair,
    {0x0018, 0x1050, "Pair", "FL", enumType1, enumReadCheckVM, enumWriteValue, enumValidateNone,
     {"Pair missing", "Pair must have 2 values", "Unable to save Pair", "Pair is invalid"},
     2});
constexpr FieldOf<CountRecord, Array1D<float>> kTriple(
    &CountRecord::m_vTriple,
    {0x0018, 0x1051, "Triple", "FL", enumType3, enumReadCheckVM, enumWriteValue, enumValidateNone,
     {"Triple missing", "Triple must have 3 values", "Unable to save Triple", "Triple is invalid"},
     3},
    {&CountRecord::m_bHasTriple});
constexpr FieldOf<CountRecord, DcsDecimal> kDistance(
    &CountRecord::m_strDistance,
    {0x0018, 0x1110, "Distance", "DS", enumType3, enumReadOneValue, enumWriteValueIfValid, enumValidateNone,
     {nullptr, nullptr, "Unable to save Distance", "Distance is invalid: %s"}},
    {&CountRecord::m_bHasDistance});
constexpr const Field<CountRecord>* kFields[] = {&kPair, &kTriple, &kDistance};
constexpr FieldTable<CountRecord> kTable(kFields);

std::string Values(const Array1D<float>& values)
{
    std::string s;
    for (uint32_t i = 0; i < values.GetSize(); ++i)
        s += (i ? "\\" : "") + NumberText(values[i]);
    return s;
}

}  // namespace

TEST(FieldRules, ValueCountReadTakesExactlyTheCount)
{
    struct Case {
        const char* pName;
        std::vector<Elem> elements;
        std::string strPair;  // after the read over pair 7\8 and no triple
        std::string strTriple;  // "-" when absent
        std::vector<std::string> strictErrors;
        std::vector<std::string> lenientErrors;
    };
    const std::vector<Case> cases = {
        {"exact counts", {{0x0018, 0x1050, "FL", {"1", "2"}}, {0x0018, 0x1051, "FL", {"3", "4", "5"}}}, "1\\2",
         "3\\4\\5", {}, {}},
        {"absent", {}, "7\\8", "-", {"Error: Pair missing [FL (0018, 1050)]"}, {}},
        {"without values",
         {{0x0018, 0x1050, "FL", {}}, {0x0018, 0x1051, "FL", {}}},
         "7\\8",
         "-",
         {"Error: Pair must have 2 values [FL (0018, 1050)]"},
         {}},
        {"too few and too many",
         {{0x0018, 0x1050, "FL", {"1"}}, {0x0018, 0x1051, "FL", {"1", "2", "3", "4"}}},
         "7\\8",
         "-",
         {"Error: Pair must have 2 values [FL (0018, 1050)]", "Error: Triple must have 3 values [FL (0018, 1051)]"},
         {"Error: Pair must have 2 values [FL (0018, 1050)]", "Error: Triple must have 3 values [FL (0018, 1051)]"}},
        {"held by another class", {{0x0018, 0x1050, "FD", {"1", "2"}}, {0x0018, 0x1051, "DS", {"1", "2", "3"}}},
         "7\\8", "-", {"Error: Pair missing [FL (0018, 1050)]"}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pName);
        AttributeManager manager;
        Fill(manager, c.elements);
        for (bool bStrict : {true, false}) {
            SCOPED_TRACE(bStrict ? "strict" : "lenient");
            CountRecord record;
            record.m_vPair.Add(7);
            record.m_vPair.Add(8);
            ErrorLog log;
            const FieldPass pass = kTable.Read(record, manager, log, bStrict);
            const std::vector<std::string>& errors = bStrict ? c.strictErrors : c.lenientErrors;
            EXPECT_EQ(Errors(log), errors);
            EXPECT_EQ(pass.AllFieldsOk(), errors.empty());
            EXPECT_EQ(Values(record.m_vPair), c.strPair);
            EXPECT_EQ(record.m_bHasTriple ? Values(record.m_vTriple) : std::string("-"), c.strTriple);
        }
    }
}

TEST(FieldRules, CheckedValueWriteLeavesARefusedValueOut)
{
    struct Case {
        const char* pName;
        const char* pDistance;
        std::vector<Elem> before;  // in the manager before the write
        bool bWritten;
        std::vector<std::string> errors;
        std::string strDump;
    };
    const std::vector<Case> cases = {
        {"valid", "12.5", {}, true, {}, "(0018,1050) FL 1\\2|(0018,1110) DS 12.5"},
        {"refused: nothing added", "abc", {}, false, {"Error: Distance is invalid: abc [DS (0018, 1110)]"},
         "(0018,1050) FL 1\\2"},
        {"refused: an attribute already there stays as it was",
         "1.0.0",
         {{0x0018, 0x1110, "DS", {"3"}}},
         false,
         {"Error: Distance is invalid: 1.0.0 [DS (0018, 1110)]"},
         "(0018,1050) FL 1\\2|(0018,1110) DS 3"},
        {"tag held by another class", "5", {{0x0018, 0x1110, "FD", {"3"}}}, false,
         {"Error: Unable to save Distance [DS (0018, 1110)]"}, "(0018,1050) FL 1\\2|(0018,1110) FD 3"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pName);
        CountRecord record;
        record.m_vPair.Add(1);
        record.m_vPair.Add(2);
        record.m_strDistance = DcsDecimal(DcsString(c.pDistance));
        record.m_bHasDistance = true;
        AttributeManager manager;
        Fill(manager, c.before);
        ErrorLog log;
        EXPECT_EQ(kTable.Write(record, manager, log).AllFieldsOk(), c.bWritten);
        EXPECT_EQ(Errors(log), c.errors);
        EXPECT_EQ(Dump(manager), c.strDump);
    }
}

}  // namespace count_and_checked_write_rules_test
