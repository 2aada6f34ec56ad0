// Acquisition context: typed item values read, written, checked and compared; every
// item written whatever its kind; frame numbers checked against the data set; items
// of a value type the module does not model kept and written back as they were.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <sstream>

#include "ItineraryTestUtil.h"
#include "core/MemoryFile.h"
#include "modules/AcquisitionContextSequence.h"
#include "modules/MeasurementUnitsCodeSequence.h"

using namespace ZORVA;
using namespace ItineraryTest;

namespace {

typedef AcquisitionContextSequence::AcquisitionContextModule ACItem;

std::vector<Attr> Code(const char* pValue, const char* pScheme, const char* pMeaning)
{
    return {{0x0008, 0x0100, "SH", {pValue}}, {0x0008, 0x0102, "SH", {pScheme}}, {0x0008, 0x0104, "LO", {pMeaning}}};
}

const std::vector<Attr> kName = Code("C1", "DCM", "Name");
const std::vector<Attr> kUnits = With(Code("mm", "UCUM", "millimeter"), {{0x0008, 0x010F, "CS", {"82"}},
                                                                        {0x0008, 0x0105, "CS", {"DCMR"}},
                                                                        {0x0008, 0x0106, "DT", {"20190101"}}});

CodeSequence ConceptName(const char* pValue = "C1")
{
    CodeSequence code;
    code.SetCodeValue(DcsShortString(pValue));
    code.SetSchemeDesignator(DcsShortString("DCM"));
    code.SetCodeMeaning(DcsLongString("Name"));
    return code;
}

CodeSequence Millimetres()
{
    MeasurementUnitsCodeSequence units;
    units.SetCodeValue(DcsShortString("mm"));
    units.SetCodeMeaning(DcsLongString("millimeter"));
    return units;
}

// "<type code> <type text> v=<text member> n=<numbers> u=<units value> c=<concept code value> f=<frames>"
std::string Describe(const ACItem& item)
{
    const ACItem::AcquisitionContextModuleImpl* p = item.GetImpl();
    (void)p;
    std::string s = std::to_string(item.GetValueType()) + " " + Text(item.GetValueTypeAsString());
    Array1D<DcsDecimal> numbers;
    item.GetNumericValues(numbers);
    std::string joined;
    for (uint32_t i = 0; i < numbers.GetSize(); ++i)
        joined += (i ? "\\" : "") + Text(numbers[i]);
    CodeSequence units, concept, name;
    ACItem copy(item);
    copy.SetValueType(ACItem::enumNumeric);
    copy.GetMeasurementUnits(units);
    copy.SetValueType(ACItem::enumCode);
    copy.GetConceptCode(concept);
    copy.SetValueType(ACItem::enumText);
    item.GetConceptName(name);
    Array1D<unsigned short> frames;
    item.GetReferencedFrameNumbers(frames);
    std::string f;
    for (uint32_t i = 0; i < frames.GetSize(); ++i)
        f += (i ? "\\" : "") + std::to_string(frames[i]);
    return s + " name=" + Text(name.GetCodeValue()) + " v=" + Text(copy.GetText()) + " n=" + joined +
           " u=" + Text(units.GetCodeValue()) + " c=" + Text(concept.GetCodeValue()) + " f=" + f;
}

// The bytes of the manager's elements (explicit VR little endian); empty when they could
// not be encoded.
std::string EncodedItemElements(AttributeManager& manager)
{
    MemoryFile file;
    ErrorLog log;
    if (!file.OpenReadingWriting(std::string()) || !manager.WriteElements(file, log, true))
        return std::string();
    return std::string(reinterpret_cast<const char*>(file.GetBuffer()), static_cast<size_t>(file.GetSize()));
}

// An item of the value type, with the concept name, read from its elements.
ACItem ReadUnmodelledItem(const char* pType, const char* pConceptName, const std::vector<Attr>& value)
{
    AttributeManager manager;
    AddSequence(manager, 0x0040, 0xA043, {Code(pConceptName, "DCM", "Name")});
    Fill(manager, With({{0x0040, 0xA040, "CS", {pType}}}, value));
    ACItem item;
    ErrorLog log;
    item.SetAttributes(manager, log);
    return item;
}

}  // namespace

TEST(AcquisitionContextItem, ReadTable)
{
    struct Case {
        const char* pName;
        std::function<void(AttributeManager&)> build;
        bool bResult;
        std::vector<std::string> errors;
        std::vector<std::string> warnings;
        std::string strItem;
    };
    auto named = [](std::vector<Attr> attributes, std::function<void(AttributeManager&)> more = nullptr) {
        return [attributes, more](AttributeManager& m) {
            AddSequence(m, 0x0040, 0xA043, {kName});
            Fill(m, attributes);
            if (more)
                more(m);
        };
    };
    const Case cases[] = {
        {"text", named({{0x0040, 0xA040, "CS", {"TEXT"}}, {0x0040, 0xA160, "UT", {"hello"}}}), true, {}, {},
         "1 TEXT name=C1 v=hello n= u= c= f="},
        {"numeric with units",
         named({{0x0040, 0xA040, "CS", {"NUMERIC"}}, {0x0040, 0xA30A, "DS", {"1.5", "2"}}},
               [](AttributeManager& m) { AddSequence(m, 0x0040, 0x08EA, {kUnits}); }),
         true, {}, {}, "2 NUMERIC name=C1 v= n=1.500000e+00\\2 u=mm c= f="},
        {"numeric without units: the numbers are still read",
         named({{0x0040, 0xA040, "CS", {"NUMERIC"}}, {0x0040, 0xA30A, "DS", {"7"}}}), false,
         {"Error: AcquisitionContext: Measurement Units are missing Value Type=NUMERIC attribute was not found [SQ "
          "(0040, 08EA)]"},
         {}, "2 NUMERIC name=C1 v= n=7 u= c= f="},
        {"lower-case value type is one not modelled: its concept code is kept, not read",
         named({{0x0040, 0xA040, "CS", {"numeric"}}},
               [](AttributeManager& m) { AddSequence(m, 0x0040, 0xA168, {Code("K9", "DCM", "Coded")}); }),
         true, {}, {}, "0 numeric name=C1 v= n= u= c= f="},
        {"no value type is read as a coded value",
         named({}, [](AttributeManager& m) { AddSequence(m, 0x0040, 0xA168, {Code("K9", "DCM", "Coded")}); }), true,
         {}, {}, "0  name=C1 v= n= u= c=K9 f="},
        {"two concept names: the first is used",
         [](AttributeManager& m) {
             AddSequence(m, 0x0040, 0xA043, {kName, Code("C2", "DCM", "Other")});
             Fill(m, {{0x0040, 0xA040, "CS", {"DATE"}}, {0x0040, 0xA121, "DA", {"20240703"}}});
         },
         true, {},
         {Warn("AcquisitionContext: Multiple Concept Name Code Sequences found. Only the first will be used.", "SQ",
               0x0040, 0xA043)},
         "4 DATE name=C1 v=20240703 n= u= c= f="},
        {"no concept name", [](AttributeManager& m) { Fill(m, {{0x0040, 0xA040, "CS", {"TIME"}}, {0x0040, 0xA122, "TM", {"101500"}}}); },
         false,
         {"Error: AcquisitionContext: Unable to find required attribute 'Concept Name Code Sequence' attribute was not "
          "found [SQ (0040, A043)]"},
         {}, "5 TIME name= v=101500 n= u= c= f="},
        {"concept name without items",
         [](AttributeManager& m) {
             AddSequence(m, 0x0040, 0xA043, {});
             Fill(m, {{0x0040, 0xA040, "CS", {"PNAME"}}, {0x0040, 0xA123, "PN", {"Doe^Jane"}}});
         },
         false, {Err("AcquisitionContext: Concept Name Code Sequence is empty", "SQ", 0x0040, 0xA043)}, {},
         "6 PNAME name= v=Doe^Jane n= u= c= f="},
        {"text without value", named({{0x0040, 0xA040, "CS", {"TEXT"}}, {0x0040, 0xA160, "UT", {}}}), false,
         {Err("AcquisitionContext: Text value is invalid", "UT", 0x0040, 0xA160)}, {}, "1 TEXT name=C1 v= n= u= c= f="},
        {"frame numbers", named({{0x0040, 0xA136, "US", {"1", "3"}}, {0x0040, 0xA040, "CS", {"TEXT"}}, {0x0040, 0xA160, "UT", {"x"}}}),
         true, {}, {}, "1 TEXT name=C1 v=x n= u= c= f=1\\3"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pName);
        AttributeManager manager;
        c.build(manager);
        ACItem item;
        ErrorLog log;
        EXPECT_EQ(item.SetAttributes(manager, log), c.bResult);
        EXPECT_EQ(Errors(log), c.errors);
        EXPECT_EQ(Warnings(log), c.warnings);
        EXPECT_EQ(Describe(item), c.strItem);
    }
}

TEST(AcquisitionContextItem, ValueKindsAndSetters)
{
    ACItem item;
    EXPECT_TRUE(item.SetText(DcsUnlimitedText("plain")));
    EXPECT_TRUE(item.SetDate(DcsDate("20240703")));
    EXPECT_EQ(item.GetValueType(), ACItem::enumDate);
    EXPECT_EQ(Text(item.GetText()), "");
    EXPECT_EQ(Text(item.GetDate()), "20240703");
    EXPECT_FALSE(item.SetDate(DcsDate("2024-07-03")));
    EXPECT_EQ(Text(item.GetDate()), "20240703");
    EXPECT_TRUE(item.SetPersonName(DcsPersonName("Doe^Jane")));
    EXPECT_EQ(Text(item.GetPersonName()), "Doe^Jane");
    EXPECT_EQ(Text(item.GetDate()), "");

    CodeSequence schemeOnly;
    schemeOnly.SetSchemeDesignator(DcsShortString("UCUM"));
    EXPECT_FALSE(item.SetMeasurementUnits(schemeOnly));
    EXPECT_TRUE(item.SetMeasurementUnits(Millimetres()));
    EXPECT_EQ(item.GetValueType(), ACItem::enumPName);  // the units do not change the kind
    CodeSequence units;
    EXPECT_FALSE(item.GetMeasurementUnits(units));

    Array1D<float> numbers(1);
    numbers[0] = 2.5f;
    EXPECT_TRUE(item.SetNumericValues(numbers));
    EXPECT_TRUE(item.GetMeasurementUnits(units));
    EXPECT_EQ(Text(units.GetCodeValue()), "mm");

    item.DeleteValue();
    EXPECT_EQ(item.GetValueType(), ACItem::enumUnknownValueType);
    EXPECT_FALSE(item.IsValueTypeValid());

    std::ostringstream out;
    ACItem date;
    date.SetDate(DcsDate("20240101"));
    out << date;
    EXPECT_EQ(out.str(), "[Value: DATE]\n[Value Date: 20240101]\n");
}

TEST(AcquisitionContextItem, ValidationTable)
{
    struct Case {
        const char* pName;
        std::function<void(ACItem&)> make;
        int nFrames;  // Number of Frames of the data set; -1 none
        bool bResult;
        std::vector<std::string> errors;
        std::vector<std::string> warnings;
    };
    const std::string range = "AcquisitionContext: One or more referenced frame numbers is out of the range [1,4]";
    auto frames = [](std::vector<unsigned short> numbers) {
        return [numbers](ACItem& item) {
            item.SetConceptName(ConceptName());
            item.SetText(DcsUnlimitedText("t"));
            Array1D<unsigned short> a;
            for (unsigned short n : numbers)
                a.Add(n);
            item.SetReferencedFrameNumbers(a);
        };
    };
    const Case cases[] = {
        {"empty text", [](ACItem& i) { i.SetConceptName(ConceptName()); i.SetText(DcsUnlimitedText("")); }, -1, false,
         {Err("AcquisitionContext: String Value for Type=TEXT is invalid. Invalid value is: ", "UT", 0x0040, 0xA160)},
         {}},
        {"empty person name is reported on the text value",
         [](ACItem& i) {
             i.SetConceptName(ConceptName());
             i.SetValueType(ACItem::enumPName);
         },
         -1, false,
         {Err("AcquisitionContext: String Value for Type=PNAME is invalid. Invalid value is: ", "UT", 0x0040, 0xA160)},
         {}},
        {"unknown kind named TEXT by its concept name",
         [](ACItem& i) { i.SetConceptName(ConceptName("TEXT")); }, -1, false,
         {Err("AcquisitionContext: String Value for Type=TEXT is invalid. Invalid value is: ", "UT", 0x0040, 0xA160)},
         {}},
        {"numeric without units or numbers",
         [](ACItem& i) {
             i.SetConceptName(ConceptName());
             i.SetNumericValues(Array1D<float>());
         },
         -1, false,
         {ItemErr("AcquisitionContext: Measurement Units Code Seq is invalid for ValueType=NUMERIC", 0x0040, 0x08EA,
                  "SQ", 0x0040, 0x08EA),
          Err("AcquisitionContext: Numeric Value has no values specified.", "DS", 0x0040, 0xA30A)},
         {}},
        {"no concept name", [](ACItem& i) { i.SetText(DcsUnlimitedText("t")); }, -1, false, {}, {}},
        // Code 0, whatever its value type text: the concept name's Code Value names the kind.
        {"value type not modelled, with a concept name naming a modelled one",
         [](ACItem& i) { i = ReadUnmodelledItem("DATETIME", "DATE", {{0x0040, 0xA120, "DT", {"20240703101500"}}}); },
         -1, false,
         {Err("AcquisitionContext: String Value for Type=DATE is invalid. Invalid value is: ", "UT", 0x0040, 0xA160)},
         {}},
        {"value type not modelled that is no code string",
         [](ACItem& i) { i = ReadUnmodelledItem("uid ref", "C1", {{0x0040, 0xA124, "UI", {"1.2.3"}}}); }, -1, true,
         {}, {}},
        {"frames in range", frames({1, 4}), 4, true, {}, {}},
        {"frame 0", frames({0}), 4, true, {}, {Warn(range, "US", 0x0040, 0xA136)}},
        {"frame above the count", frames({2, 5, 9}), 4, true, {}, {Warn(range, "US", 0x0040, 0xA136)}},
        {"frames without Number of Frames", frames({1}), -1, true, {},
         {Warn("AcquisitionContext: Referenced Frame Numbers given for an instance without Number of Frames", "US",
               0x0040, 0xA136)}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pName);
        ACItem item;
        c.make(item);
        AttributeManager manager;
        if (c.nFrames >= 0)
            Fill(manager, {{0x0028, 0x0008, "IS", {std::to_string(c.nFrames)}}});
        ErrorLog log;
        EXPECT_EQ(item.IsValid(manager, log), c.bResult);
        if (std::string(c.pName) == "no concept name") {
            // The concept name's own messages, then the item's line under its path.
            ASSERT_FALSE(Errors(log).empty());
            EXPECT_EQ(Errors(log).back(), ItemErr("AcquisitionContext: Concept Name Code Sequence is invalid.", 0x0040,
                                                  0xA043, "SQ", 0x0040, 0xA043));
        } else {
            EXPECT_EQ(Errors(log), c.errors);
        }
        EXPECT_EQ(Warnings(log), c.warnings);
        EXPECT_EQ(log.GetPathDepth(), 0u);
    }
}

// Every item is written whatever its kind, with its frame numbers checked against the
// Number of Frames of the data set that receives the sequence.
TEST(AcquisitionContextSequence, WritesEveryItem)
{
    Array1D<ACItem> items(4);
    items[0].SetConceptName(ConceptName("C1"));
    items[0].SetText(DcsUnlimitedText("first"));
    items[1].SetConceptName(ConceptName("C2"));
    Array1D<float> numbers(2);
    numbers[0] = 1.5f;
    numbers[1] = 3.0f;
    items[1].SetNumericValues(numbers);
    items[1].SetMeasurementUnits(Millimetres());
    Array1D<unsigned short> frames(2);
    frames[0] = 2;
    frames[1] = 6;
    items[1].SetReferencedFrameNumbers(frames);
    items[2].SetConceptName(ConceptName("C3"));
    items[2].SetDate(DcsDate("20240703"));
    items[3].SetConceptName(ConceptName("C4"));
    items[3].SetConceptCode(ConceptName("K1"));

    AcquisitionContextSequence holder;
    holder.SetAcquisitionContextItems(items);
    EXPECT_TRUE(holder.SetAcquisitionContextDescription(DcsShortText("Checkpoint")));

    struct Case {
        const char* pName;
        int nFrames;
        std::vector<std::string> warnings;
    };
    const Case cases[] = {
        {"four frames", 4,
         {ItemWarn("AcquisitionContext: One or more referenced frame numbers is out of the range [1,4]; they are written "
               "as given.",
               0x0040, 0x0555, "US", 0x0040, 0xA136)}},
        {"eight frames", 8, {}},
        {"no Number of Frames", -1,
         {ItemWarn("AcquisitionContext: Referenced Frame Numbers given for an instance without Number of Frames; they are "
               "written as given.",
               0x0040, 0x0555, "US", 0x0040, 0xA136)}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pName);
        AttributeManager manager;
        if (c.nFrames >= 0)
            Fill(manager, {{0x0028, 0x0008, "IS", {std::to_string(c.nFrames)}}});
        ErrorLog log;
        EXPECT_TRUE(holder.GetAttributes(manager, log)) << ::testing::PrintToString(Errors(log));
        EXPECT_EQ(Warnings(log), c.warnings);
        EXPECT_EQ(Content(manager, 0x0040, 0x0555), "SQ <4 items>");
        EXPECT_EQ(Content(manager, 0x0040, 0x0556), "ST Checkpoint");
        EXPECT_EQ(Content(*Item(manager, 0x0040, 0x0555, 0), 0x0040, 0xA160), "UT first");
        AttributeManager& numeric = *Item(manager, 0x0040, 0x0555, 1);
        EXPECT_EQ(Content(numeric, 0x0040, 0xA040), "CS NUMERIC");
        EXPECT_EQ(Content(numeric, 0x0040, 0xA30A), "DS 1.500000e+00\\3");
        EXPECT_EQ(Content(numeric, 0x0040, 0xA136), "US 2\\6");
        EXPECT_EQ(Content(numeric, 0x0040, 0x08EA), "SQ <1 items>");
        EXPECT_EQ(Content(*Item(manager, 0x0040, 0x0555, 2), 0x0040, 0xA121), "DA 20240703");
        EXPECT_EQ(Content(*Item(manager, 0x0040, 0x0555, 3), 0x0040, 0xA168), "SQ <1 items>");

        AcquisitionContextSequence back;
        ErrorLog readLog;
        EXPECT_TRUE(back.SetAttributes(manager, readLog)) << ::testing::PrintToString(Errors(readLog));
        EXPECT_TRUE(back == holder);
    }
}

TEST(AcquisitionContextSequence, HolderReadsAndChecks)
{
    AcquisitionContextSequence held;
    Array1D<ACItem> items(1);
    items[0].SetConceptName(ConceptName());
    items[0].SetText(DcsUnlimitedText("kept"));
    held.SetAcquisitionContextItems(items);

    AttributeManager none;
    AcquisitionContextSequence lenient(held);
    ErrorLog log;
    EXPECT_TRUE(lenient.UpdateAttributes(none, log));
    EXPECT_TRUE(lenient == held);
    EXPECT_FALSE(lenient.SetAttributes(none, log));
    EXPECT_EQ(Errors(log), std::vector<std::string>{"Error: Acquisition Context Sequence attribute was not found [SQ "
                                                    "(0040, 0555)]"});

    // No items: an empty sequence. A description beyond the ST length is refused by
    // the setter; read from a data set it is kept, not written, and reported by the check.
    AcquisitionContextSequence empty;
    const std::string tooLong(1025, 'x');
    EXPECT_FALSE(empty.SetAcquisitionContextDescription(DcsShortText(tooLong.c_str())));
    AttributeManager source;
    Fill(source, {{0x0040, 0x0556, "LT", {tooLong}}});
    AddSequence(source, 0x0040, 0x0555, {});
    ErrorLog readLog;
    EXPECT_TRUE(empty.SetAttributes(source, readLog)) << ::testing::PrintToString(Errors(readLog));
    AttributeManager manager;
    ErrorLog writeLog;
    EXPECT_TRUE(empty.GetAttributes(manager, writeLog));
    EXPECT_EQ(Content(manager, 0x0040, 0x0555), "SQ <0 items>");
    EXPECT_EQ(Content(manager, 0x0040, 0x0556), "-");
    EXPECT_FALSE(empty.IsValid(manager, writeLog));
    EXPECT_EQ(Errors(writeLog),
              std::vector<std::string>{Err("AcquisitionContext: Context Description is not a valid Short Text "
                                           "(VR=ST). See DICOS spec.",
                                           "ST", 0x0040, 0x0556)});

    // Items holding NaN never compare equal.
    ACItem nan;
    Array1D<float> values(1);
    values[0] = std::nanf("");
    nan.SetNumericValues(values);
    EXPECT_FALSE(nan == ACItem(nan));
    EXPECT_TRUE(AcquisitionContextSequence() == AcquisitionContextSequence());
}

// An item of a value type the module does not model is read strictly without error,
// checked without error, and written back with its value type and every element it
// held, byte for byte; the item's copy, equality and clearing take those elements in.
TEST(AcquisitionContextSequence, ValueTypesNotModelledAreKept)
{
    struct Case {
        const char* pType;
        std::vector<Attr> elements;  // the item's elements besides its concept name
        std::function<void(AttributeManager&)> more;
    };
    const Case cases[] = {
        {"UIDREF", {{0x0040, 0xA124, "UI", {"1.2.826.0.1.3680043.2.1125.41.7"}}}, nullptr},
        {"DATETIME", {{0x0040, 0xA120, "DT", {"20240703101500.25"}}, {0x0040, 0xA136, "US", {"2", "3"}}}, nullptr},
        {"FOO",
         {{0x0009, 0x0010, "LO", {"ZORVA PRIVATE"}},
          {0x0009, 0x1001, "SL", {"7", "-3"}},
          {0x0009, 0x1002, "LO", {"kept", "as read"}},
          {0x0040, 0xA160, "UT", {"a text value of an item that is no TEXT item"}}},
         nullptr},
        {"COMPOSITE", {},
         [](AttributeManager& m) {
             AddSequence(m, 0x0008, 0x1199,
                         {{{0x0008, 0x1150, "UI", {"1.2.840.10008.5.1.4.1.1.501.2.2"}},
                           {0x0008, 0x1155, "UI", {"1.2.826.0.1.3680043.2.1125.41.8"}}}});
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pType);
        // A TEXT item, then the one of the value type not modelled.
        AttributeManager source;
        Fill(source, {{0x0028, 0x0008, "IS", {"4"}}});
        AttributeSequence* pSource =
            AddSequence(source, 0x0040, 0x0555,
                        {{{0x0040, 0xA040, "CS", {"TEXT"}}, {0x0040, 0xA160, "UT", {"first"}}},
                         With({{0x0040, 0xA040, "CS", {c.pType}}}, c.elements)});
        AttributeManager& text = *(*pSource)[0];
        AttributeManager& kept = *(*pSource)[1];
        AddSequence(text, 0x0040, 0xA043, {kName});
        AddSequence(kept, 0x0040, 0xA043, {Code("C7", "DCM", "Reference")});
        if (c.more)
            c.more(kept);

        AcquisitionContextSequence holder;
        ErrorLog log;
        EXPECT_TRUE(holder.SetAttributes(source, log)) << ::testing::PrintToString(Errors(log));
        EXPECT_TRUE(holder.IsValid(source, log));
        EXPECT_EQ(Errors(log), std::vector<std::string>());
        EXPECT_EQ(Warnings(log), std::vector<std::string>());
        ASSERT_EQ(holder.GetAcquisitionContextItems().GetSize(), 2u);
        const ACItem& item = holder.GetAcquisitionContextItems()[1];
        EXPECT_EQ(item.GetValueType(), ACItem::enumUnknownValueType);
        EXPECT_EQ(Text(item.GetValueTypeAsString()), c.pType);
        EXPECT_FALSE(item.IsValueTypeValid());
        CodeSequence name;
        item.GetConceptName(name);
        EXPECT_EQ(Text(name.GetCodeValue()), "C7");

        // Written back: both items, the second with every element as it was read.
        AttributeManager written;
        Fill(written, {{0x0028, 0x0008, "IS", {"4"}}});
        ErrorLog writeLog;
        EXPECT_TRUE(holder.GetAttributes(written, writeLog)) << ::testing::PrintToString(Errors(writeLog));
        EXPECT_TRUE(holder.IsValid(written, writeLog));
        EXPECT_EQ(Errors(writeLog), std::vector<std::string>());
        EXPECT_EQ(Warnings(writeLog), std::vector<std::string>());
        ASSERT_EQ(Content(written, 0x0040, 0x0555), "SQ <2 items>");
        AttributeManager& back = *Item(written, 0x0040, 0x0555, 1);
        EXPECT_EQ(Content(back, 0x0040, 0xA040), "CS " + std::string(c.pType));
        for (const Attr& a : c.elements)
            EXPECT_EQ(Content(back, a.nGroup, a.nElement), Content(kept, a.nGroup, a.nElement));
        EXPECT_EQ(Content(back, 0x0008, 0x1199), Content(kept, 0x0008, 0x1199));
        const std::string strKept = EncodedItemElements(kept);
        EXPECT_FALSE(strKept.empty());
        EXPECT_TRUE(EncodedItemElements(back) == strKept);
        EXPECT_TRUE(EncodedItemElements(*Item(written, 0x0040, 0x0555, 0)) == EncodedItemElements(text));

        // Read again, the same items; copies equal, a cleared or changed one not.
        AcquisitionContextSequence again;
        EXPECT_TRUE(again.SetAttributes(written, writeLog));
        EXPECT_TRUE(again == holder);
        ACItem copy(item);
        EXPECT_TRUE(copy == item);
        copy.FreeMemory();
        EXPECT_TRUE(copy != item);
        copy = item;
        EXPECT_TRUE(copy == item);
        if (c.elements.empty() && !c.more)
            continue;
        const Tag dropped = c.more ? Tag(0x0008, 0x1199) : Tag(c.elements[0].nGroup, c.elements[0].nElement);
        kept.DeleteAttribute(dropped);
        AcquisitionContextSequence changed;
        EXPECT_TRUE(changed.SetAttributes(source, log));
        EXPECT_TRUE(changed != holder);
    }
}

// The elements kept for a value type not modelled go with the value: cleared, or
// replaced by a value of a modelled kind, the item writes none of them.
TEST(AcquisitionContextItem, ValueTypeNotModelledGoesWithItsValue)
{
    const ACItem read = ReadUnmodelledItem("UIDREF", "C1", {{0x0040, 0xA124, "UI", {"1.2.3"}},
                                                           {0x0040, 0xA136, "US", {"1"}}});
    ASSERT_EQ(Text(read.GetValueTypeAsString()), "UIDREF");
    struct Case {
        const char* pName;
        std::function<void(ACItem&)> change;
        std::string strValueType;
    };
    const Case cases[] = {
        {"value deleted", [](ACItem& i) { i.DeleteValue(); }, "-"},
        {"made a TEXT item", [](ACItem& i) { i.SetText(DcsUnlimitedText("now text")); }, "CS TEXT"},
        {"value type code set", [](ACItem& i) { i.SetValueType(ACItem::enumUnknownValueType); }, "-"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pName);
        ACItem item(read);
        c.change(item);
        EXPECT_TRUE(item != read);
        AttributeManager manager;
        ErrorLog log;
        EXPECT_TRUE(item.GetAttributes(manager, log));
        EXPECT_EQ(Content(manager, 0x0040, 0xA040), c.strValueType);
        EXPECT_EQ(Content(manager, 0x0040, 0xA124), "-");
        EXPECT_EQ(Content(manager, 0x0040, 0xA136), "US 1");
        EXPECT_EQ(Content(manager, 0x0040, 0xA043), "SQ <1 items>");
    }
}

// A value type text that is no code string passes the check; the write refuses to store it
// and says so.
TEST(AcquisitionContextItem, ValueTypeThatIsNoCodeStringIsRefusedByTheWrite)
{
    ACItem item = ReadUnmodelledItem("uid ref", "C1", {{0x0040, 0xA124, "UI", {"1.2.3"}}});
    AttributeManager dataSet;
    ErrorLog checkLog;
    EXPECT_TRUE(item.IsValid(dataSet, checkLog));
    AttributeManager manager;
    ErrorLog log;
    EXPECT_FALSE(item.GetAttributes(manager, log));
    EXPECT_EQ(Errors(log), std::vector<std::string>{
                               Err("SetAttributeValue failed to find or create Value Type", "CS", 0x0040, 0xA040)});
}
