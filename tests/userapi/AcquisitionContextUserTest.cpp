// The acquisition context mix-in: the six value types with their validity rules, the
// getters that answer only for their kind, the list's add operations that admit valid
// values only, and Read and Write with their messages and item indices.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "MixinTestUtil.h"
#include "userapi/AcquisitionContextUser.h"

using namespace ZORVA;
using namespace MixinTest;

namespace acquisition_context_user_test {

typedef AcquisitionContextValue ContextValue;
typedef AcquisitionContextSequence::AcquisitionContextModule ContextItem;

const DcsShortString kName("113769");
const DcsLongString kMeaning("Scan Region");
const DcsShortString kScheme("DCM");

Array1D<float> Numbers(std::vector<float> values)
{
    Array1D<float> numbers;
    for (float f : values)
        numbers.Add(f);
    return numbers;
}

DcsPersonName Name(const char* pFamily, const char* pGiven)
{
    DcsPersonName name;
    name.Set(pFamily, pGiven, "", "", "");
    return name;
}

// What a value's kind-bound getters give, in one line: "-" for a getter that refuses.
std::string Getters(const ContextValue& v)
{
    DcsUnlimitedText text;
    DcsDate date;
    DcsTime time;
    DcsPersonName name;
    Array1D<float> numbers;
    DcsShortString codeValue, unitsValue, scheme;
    DcsLongString codeMeaning, unitsMeaning;
    DcsCodeString mapping;
    DcsDateTime version;
    std::string s;
    s += "text=" + (v.GetText(text) ? Show(text) : "-");
    s += " date=" + (v.GetDate(date) ? Show(date) : "-");
    s += " time=" + (v.GetTime(time) ? Show(time) : "-");
    s += " pname=" + (v.GetPersonName(name) ? Show(name) : "-");
    s += " numbers=" + (v.GetNumericValues(numbers) ? Show(numbers) : "-");
    s += " units=" + (v.GetMeasurementUnits(unitsValue, unitsMeaning, mapping, version)
                          ? Show(unitsValue, unitsMeaning, mapping)
                          : "-");
    s += " code=" + (v.GetConceptCode(codeValue, codeMeaning, scheme) ? Show(codeValue, codeMeaning, scheme) : "-");
    return s;
}

std::string Kinds(const ContextValue& v)
{
    return Show(v.GetValueType(), v.GetValueTypeAsString(), v.IsValueTypeValid(), v.IsText(), v.IsNumeric(),
                v.IsCode(), v.IsDate(), v.IsTime(), v.IsPersonName());
}

const char* const kNoValue = "text=- date=- time=- pname=- numbers=- units=- code=-";

// The value of each kind that IsValid admits.
ContextValue TextValue(const char* pText)
{
    ContextValue v;
    v.SetValueType(ContextValue::enumText);
    v.SetText(DcsUnlimitedText(pText));
    return v;
}

ContextValue Numeric(std::vector<float> numbers, const char* pUnits)
{
    ContextValue v;
    v.SetNumericValues(Numbers(numbers));
    if (pUnits)
        v.SetMeasurementUnits(DcsShortString(pUnits), DcsLongString("millimeter"), DcsCodeString("DCMR"),
                              DcsDateTime());
    return v;
}

}  // namespace acquisition_context_user_test

using namespace acquisition_context_user_test;

TEST(AcquisitionContextValue, SixValueTypesWithTheirValidityRules)
{
    struct Case {
        const char* pName;
        std::function<ContextValue()> make;
        bool bValid;
        std::string strKinds;
        std::string strGetters;
    };
    const Case cases[] = {
        {"fresh", [] { return ContextValue(); }, false, "0||no|no|no|no|no|no|no", kNoValue},
        {"text", [] { return TextValue("belt nominal"); }, true, "1|TEXT|yes|yes|no|no|no|no|no",
         "text=belt nominal date=- time=- pname=- numbers=- units=- code=-"},
        {"empty text", [] { return TextValue(""); }, false, "1|TEXT|yes|yes|no|no|no|no|no",
         "text= date=- time=- pname=- numbers=- units=- code=-"},
        {"numeric", [] { return Numeric({1.5f, 2.0f}, "mm"); }, true, "2|NUMERIC|yes|no|yes|no|no|no|no",
         "text=- date=- time=- pname=- numbers=[1.5,2] units=mm|millimeter|DCMR code=-"},
        {"numeric without numbers", [] { return Numeric({}, "mm"); }, false, "2|NUMERIC|yes|no|yes|no|no|no|no",
         "text=- date=- time=- pname=- numbers=[] units=mm|millimeter|DCMR code=-"},
        {"numeric without units", [] { return Numeric({3.0f}, nullptr); }, false,
         "2|NUMERIC|yes|no|yes|no|no|no|no", "text=- date=- time=- pname=- numbers=[3] units=- code=-"},
        {"code",
         [] {
             ContextValue v;
             v.SetConceptCode(DcsShortString("T-D0050"), DcsLongString("Tissue"), DcsShortString("SRT"));
             return v;
         },
         true, "3|CODE|yes|no|no|yes|no|no|no",
         "text=- date=- time=- pname=- numbers=- units=- code=T-D0050|Tissue|SRT"},
        {"code without meaning refused",
         [] {
             ContextValue v;
             v.SetValueType(ContextValue::enumCode);
             EXPECT_FALSE(v.SetConceptCode(DcsShortString("T-D0050"), DcsLongString(""), DcsShortString("SRT")));
             return v;
         },
         false, "3|CODE|yes|no|no|yes|no|no|no", kNoValue},
        {"date",
         [] {
             ContextValue v;
             v.SetDate(DcsDate("20240301"));
             return v;
         },
         true, "4|DATE|yes|no|no|no|yes|no|no", "text=- date=20240301 time=- pname=- numbers=- units=- code=-"},
        {"date of month 13 refused",
         [] {
             ContextValue v;
             v.SetValueType(ContextValue::enumDate);
             EXPECT_FALSE(v.SetDate(DcsDate("20241301")));
             return v;
         },
         false, "4|DATE|yes|no|no|no|yes|no|no", "text=- date= time=- pname=- numbers=- units=- code=-"},
        {"time",
         [] {
             ContextValue v;
             v.SetTime(DcsTime("101500"));
             return v;
         },
         true, "5|TIME|yes|no|no|no|no|yes|no", "text=- date=- time=101500 pname=- numbers=- units=- code=-"},
        {"person name",
         [] {
             ContextValue v;
             v.SetPersonName(Name("Doe", "Jane"));
             return v;
         },
         true, "6|PNAME|yes|no|no|no|no|no|yes", "text=- date=- time=- pname=Doe^Jane numbers=- units=- code=-"},
        {"empty person name refused",
         [] {
             ContextValue v;
             v.SetValueType(ContextValue::enumPersonName);
             EXPECT_FALSE(v.SetPersonName(DcsPersonName()));
             return v;
         },
         false, "6|PNAME|yes|no|no|no|no|no|yes", kNoValue},
        {"value type 7",
         [] {
             ContextValue v;
             EXPECT_TRUE(v.SetValueType(static_cast<ContextValue::VALUE_TYPE>(7)));
             return v;
         },
         false, "7||no|no|no|no|no|no|no", kNoValue},
        {"value cleared",
         [] {
             ContextValue v = TextValue("gone");
             v.ClearValue();
             return v;
         },
         false, "0||no|no|no|no|no|no|no", kNoValue},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pName);
        const ContextValue v = c.make();
        EXPECT_EQ(v.IsValid(), c.bValid);
        EXPECT_EQ(Kinds(v), c.strKinds);
        EXPECT_EQ(Getters(v), c.strGetters);

        // The whole item out and back; the copy compares equal, a fresh value does not
        // unless this one is fresh.
        ErrorLog log;
        ContextItem item;
        EXPECT_TRUE(v.Write(item, log));
        ContextValue back;
        EXPECT_TRUE(back.Read(item, log));
        EXPECT_TRUE(back == v);
        EXPECT_FALSE(back != v);
        EXPECT_EQ(Getters(back), c.strGetters);
        EXPECT_EQ(back != ContextValue(), Kinds(v) != Kinds(ContextValue()) || Getters(v) != kNoValue);
        EXPECT_EQ(log.NumErrors() + log.NumWarnings(), 0);
        back.FreeMemory();
        EXPECT_TRUE(back == ContextValue());
    }
}

// The concept name and the frame numbers belong to every kind and survive ClearValue.
TEST(AcquisitionContextValue, ConceptNameAndFrameNumbersStayWithTheEntry)
{
    ContextValue v = TextValue("value");
    DcsShortString code("untouched");
    DcsLongString meaning("untouched");
    DcsShortString scheme("untouched");
    EXPECT_FALSE(v.GetConceptName(code, meaning, scheme));
    EXPECT_EQ(Show(code, meaning, scheme), "untouched|untouched|untouched");
    EXPECT_FALSE(v.SetConceptName(kName, DcsLongString(""), kScheme));  // no meaning: not a valid code
    EXPECT_TRUE(v.SetConceptName(kName, kMeaning, kScheme));
    Array1D<unsigned short> frames;
    frames.Add(2);
    frames.Add(5);
    EXPECT_FALSE(v.HasReferencedFrameNumbers());
    EXPECT_TRUE(v.SetReferencedFrameNumbers(frames));
    v.ClearValue();
    EXPECT_FALSE(v.IsValid());
    EXPECT_TRUE(v.GetConceptName(code, meaning, scheme));
    EXPECT_EQ(Show(code, meaning, scheme), "113769|Scan Region|DCM");
    Array1D<unsigned short> out;
    EXPECT_TRUE(v.GetReferencedFrameNumbers(out));
    EXPECT_EQ(Show(out), "[2,5]");
    v.DeleteReferencedFrameNumbers();
    EXPECT_FALSE(v.HasReferencedFrameNumbers());
}

TEST(AcquisitionContextUser, AddOperationsAdmitValidValuesOnly)
{
    AcquisitionContextUser user;
    EXPECT_EQ(user.AddTextValue(kName, kMeaning, kScheme, DcsUnlimitedText("front")), 0);
    EXPECT_EQ(user.AddNumericValue(kName, kMeaning, kScheme, Numbers({4.5f}), DcsShortString("mm"),
                                   DcsLongString("millimeter"), DcsCodeString("DCMR"), DcsDateTime()),
              1);
    EXPECT_EQ(user.AddCodeValue(kName, kMeaning, kScheme, DcsShortString("T-D0050"), DcsLongString("Tissue"),
                                DcsShortString("SRT")),
              2);
    EXPECT_EQ(user.AddDateValue(kName, kMeaning, kScheme, DcsDate("20240301")), 3);
    EXPECT_EQ(user.AddTimeValue(kName, kMeaning, kScheme, DcsTime("101500")), 4);
    // A concept name that fails its check is left empty; the value is still added.
    EXPECT_EQ(user.AddPersonNameValue(DcsShortString("X"), DcsLongString(""), kScheme, Name("Doe", "Jane")), 5);
    EXPECT_EQ(user.AddValue(TextValue("copied")), 6);

    // Refused: each leaves the list as it was.
    const AcquisitionContextUser before(user);
    EXPECT_EQ(user.AddTextValue(kName, kMeaning, kScheme, DcsUnlimitedText("")), -1);
    EXPECT_EQ(user.AddNumericValue(kName, kMeaning, kScheme, Numbers({}), DcsShortString("mm"),
                                   DcsLongString("millimeter"), DcsCodeString("DCMR"), DcsDateTime()),
              -1);
    EXPECT_EQ(user.AddNumericValue(kName, kMeaning, kScheme, Numbers({1.0f}), DcsShortString(""),
                                   DcsLongString(""), DcsCodeString("DCMR"), DcsDateTime()),
              -1);
    EXPECT_EQ(user.AddCodeValue(kName, kMeaning, kScheme, DcsShortString(""), DcsLongString("Tissue"),
                                DcsShortString("SRT")),
              -1);
    EXPECT_EQ(user.AddDateValue(kName, kMeaning, kScheme, DcsDate("2024-03")), -1);
    EXPECT_EQ(user.AddTimeValue(kName, kMeaning, kScheme, DcsTime("25")), -1);
    EXPECT_EQ(user.AddPersonNameValue(kName, kMeaning, kScheme, DcsPersonName()), -1);
    EXPECT_EQ(user.AddValue(ContextValue()), -1);
    EXPECT_TRUE(user == before);
    ASSERT_EQ(user.GetNumberOfValues(), 7u);

    // The entries by index, each answering only for its kind.
    struct Expected {
        uint32_t nIndex;
        std::string strKinds;
    };
    const Expected entries[] = {{0, "1|yes|no|no|no|no|no"}, {1, "2|no|yes|no|no|no|no"},
                                {2, "3|no|no|yes|no|no|no"}, {3, "4|no|no|no|yes|no|no"},
                                {4, "5|no|no|no|no|yes|no"}, {5, "6|no|no|no|no|no|yes"},
                                {7, "0|no|no|no|no|no|no"}};
    for (const Expected& e : entries) {
        SCOPED_TRACE(e.nIndex);
        EXPECT_EQ(Show(user.GetValueType(e.nIndex), user.IsText(e.nIndex), user.IsNumeric(e.nIndex),
                       user.IsCode(e.nIndex), user.IsDate(e.nIndex), user.IsTime(e.nIndex),
                       user.IsPersonName(e.nIndex)),
                  e.strKinds);
        EXPECT_EQ(user.IsValid(e.nIndex), e.nIndex < 7);
        EXPECT_EQ(user.IsValueTypeValid(e.nIndex), e.nIndex < 7);
    }
    DcsUnlimitedText text;
    DcsDate date;
    DcsTime time;
    DcsPersonName name;
    Array1D<float> numbers;
    DcsShortString code, scheme;
    DcsLongString meaning;
    DcsCodeString mapping;
    DcsDateTime version;
    EXPECT_TRUE(user.GetText(0, text));
    EXPECT_EQ(Show(text), "front");
    EXPECT_TRUE(user.GetNumericValues(1, numbers));
    EXPECT_EQ(Show(numbers), "[4.5]");
    EXPECT_TRUE(user.GetMeasurementUnits(1, code, meaning, mapping, version));
    EXPECT_EQ(Show(code, meaning, mapping), "mm|millimeter|DCMR");
    EXPECT_TRUE(user.GetConceptCode(2, code, meaning, scheme));
    EXPECT_EQ(Show(code, meaning, scheme), "T-D0050|Tissue|SRT");
    EXPECT_TRUE(user.GetDate(3, date));
    EXPECT_FALSE(user.GetDate(4, date));  // a TIME entry
    EXPECT_TRUE(user.GetTime(4, time));
    EXPECT_EQ(Show(date, time), "20240301|101500");
    EXPECT_TRUE(user.GetPersonName(5, name));
    EXPECT_EQ(Show(name), "Doe^Jane");
    EXPECT_FALSE(user.GetConceptName(5, code, meaning, scheme));  // left empty
    EXPECT_TRUE(user.GetConceptName(0, code, meaning, scheme));
    EXPECT_EQ(Show(code, meaning, scheme), "113769|Scan Region|DCM");
    ContextValue copy;
    EXPECT_TRUE(user.GetValue(6, copy));
    EXPECT_TRUE(copy == TextValue("copied"));
    EXPECT_FALSE(user.GetValue(7, copy));
    EXPECT_FALSE(user.GetText(7, text));

    // The three operations that change an entry in place.
    Array1D<unsigned short> frames;
    frames.Add(1);
    EXPECT_FALSE(user.HasReferencedFrameNumbers(3));
    EXPECT_TRUE(user.SetReferencedFrameNumbers(3, frames));
    EXPECT_FALSE(user.SetReferencedFrameNumbers(7, frames));
    EXPECT_TRUE(user.HasReferencedFrameNumbers(3));
    Array1D<unsigned short> out;
    EXPECT_TRUE(user.GetReferencedFrameNumbers(3, out));
    EXPECT_EQ(Show(out), "[1]");
    user.DeleteReferencedFrameNumbers(3);
    EXPECT_FALSE(user.HasReferencedFrameNumbers(3));
    user.ClearValue(0);
    user.ClearValue(7);  // past the end: nothing
    EXPECT_FALSE(user.IsValid(0));
    EXPECT_EQ(user.GetNumberOfValues(), 7u);
    EXPECT_TRUE(user != before);

    user.FreeMemory();
    EXPECT_EQ(user.GetNumberOfValues(), 0u);
    EXPECT_TRUE(user == AcquisitionContextUser());
}

TEST(AcquisitionContextUser, DescriptionAndEquality)
{
    AcquisitionContextUser a;
    EXPECT_TRUE(a.SetDescription(DcsShortText("Carry-on, lane 2")));
    EXPECT_FALSE(a.SetDescription(DcsShortText(std::string(1025, 'x').c_str())));
    EXPECT_EQ(Text(a.GetDescription()), "Carry-on, lane 2");

    struct Case {
        const char* pName;
        std::function<void(AcquisitionContextUser&)> change;
        bool bEqual;
    };
    const Case cases[] = {
        {"same", [](AcquisitionContextUser&) {}, true},
        {"other description", [](AcquisitionContextUser& u) { u.SetDescription(DcsShortText("Hold")); }, false},
        {"one more value", [](AcquisitionContextUser& u) { u.AddValue(TextValue("c")); }, false},
        {"other order",
         [](AcquisitionContextUser& u) {
             u.FreeMemory();
             u.SetDescription(DcsShortText("Carry-on, lane 2"));
             u.AddValue(TextValue("b"));
             u.AddValue(TextValue("a"));
         },
         false},
        {"frame numbers on one entry",
         [](AcquisitionContextUser& u) {
             Array1D<unsigned short> frames;
             frames.Add(1);
             u.SetReferencedFrameNumbers(0, frames);
         },
         false},
    };
    a.AddValue(TextValue("a"));
    a.AddValue(TextValue("b"));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pName);
        AcquisitionContextUser b(a);
        c.change(b);
        EXPECT_EQ(a == b, c.bEqual);
        EXPECT_EQ(a != b, !c.bEqual);
        AcquisitionContextUser assigned;
        assigned = b;
        EXPECT_TRUE(assigned == b);
    }
}

// Read keeps every item, a warning with its index for each one that fails IsValid, and
// a read followed by a write gives the sequence back item for item.
TEST(AcquisitionContextUser, ReadKeepsEveryItemAndWriteGivesThemBack)
{
    AcquisitionContextSequence sequence;
    Array1D<ContextItem> items;
    const std::vector<ContextValue> values = {TextValue("first"), TextValue(""), Numeric({7.0f}, "mm"), ContextValue(), Numeric({}, "mm")};
    ErrorLog log;
    for (const ContextValue& v : values) {
        ContextItem item;
        v.Write(item, log);
        items.Add(item);
    }
    items[4].SetValueType(static_cast<ContextItem::VALUE_TYPE>(9));
    ASSERT_TRUE(sequence.SetAcquisitionContextItems(items));
    ASSERT_TRUE(sequence.SetAcquisitionContextDescription(DcsShortText("Checked bag")));

    AcquisitionContextUser user;
    user.AddValue(TextValue("replaced by the read"));
    EXPECT_TRUE(user.Read(sequence, log));
    EXPECT_EQ(Errors(log), std::vector<std::string>());
    EXPECT_EQ(Warnings(log),
              (std::vector<std::string>{
                  "Warning: AcquisitionContextUser::Read(): AcquisitionContextSequence item 1 is not valid",
                  "Warning: AcquisitionContextUser::Read(): AcquisitionContextSequence item 3 is not valid",
                  "Warning: AcquisitionContextUser::Read(): AcquisitionContextSequence item 4 is not valid"}));
    ASSERT_EQ(user.GetNumberOfValues(), 5u);
    EXPECT_EQ(Show(user.IsValid(0), user.IsValid(1), user.IsValid(2), user.IsValid(3), user.IsValid(4)),
              "yes|no|yes|no|no");
    EXPECT_EQ(Text(user.GetDescription()), "Checked bag");

    AcquisitionContextSequence written;
    ErrorLog writeLog;
    EXPECT_TRUE(user.Write(written, writeLog));
    EXPECT_EQ(writeLog.NumErrors() + writeLog.NumWarnings(), 0);
    EXPECT_TRUE(written == sequence);

    // An empty list writes no item over what the sequence held.
    AcquisitionContextUser empty;
    EXPECT_TRUE(empty.Write(written, writeLog));
    EXPECT_EQ(written.GetAcquisitionContextItems().GetSize(), 0u);
    EXPECT_EQ(Text(written.GetAcquisitionContextDescription()), "");
}

// A description that fails the ST check, as a lenient read of a data set leaves it:
// kept by Read with an error, refused by Write with an error; the items still travel.
TEST(AcquisitionContextUser, InvalidDescriptionIsKeptAndReportedBothWays)
{
    AttributeManager manager;
    const std::string strLong(1100, 'd');
    ModulesTest::Fill(manager, {{0x0040, 0x0556, "ST", {strLong}}});
    AcquisitionContextSequence sequence;
    ErrorLog readLog;
    ASSERT_TRUE(sequence.UpdateAttributes(manager, readLog));
    ASSERT_EQ(Text(sequence.GetAcquisitionContextDescription()), strLong);

    AcquisitionContextUser user;
    ErrorLog log;
    EXPECT_FALSE(user.Read(sequence, log));
    EXPECT_EQ(Errors(log), std::vector<std::string>{
                               "Error: AcquisitionContextUser::Read(): Acquisition Context Description invalid"});
    EXPECT_EQ(Text(user.GetDescription()), strLong);

    user.AddValue(TextValue("kept"));
    AcquisitionContextSequence target;
    ErrorLog writeLog;
    EXPECT_FALSE(user.Write(target, writeLog));
    EXPECT_EQ(Errors(writeLog), std::vector<std::string>{
                                    "Error: AcquisitionContextUser::Write(): Acquisition Context Description invalid"});
    EXPECT_EQ(target.GetAcquisitionContextItems().GetSize(), 1u);
}
