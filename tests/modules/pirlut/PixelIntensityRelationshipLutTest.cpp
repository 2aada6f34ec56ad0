// The pixel intensity relationship LUT sequence: item reads over the descriptor and
// data forms, item writes, the sequence's reads, writes and checks, and tables of 256,
// 4096 and 65536 entries through a written and strictly read stream.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "LutTestUtil.h"
#include "dicosfile/DicosFile.h"
#include "memory/MemoryBuffer.h"
#include "modules/PixelIntensityRelationshipLutSequence.h"

namespace pixel_intensity_relationship_lut_test {

using namespace ZORVA;
using namespace LutTest;
using ModulesTest::Errors;

namespace {

typedef PixelIntensityRelationshipLutSequence Sequence;
typedef Sequence::PixelIntensityRelationshipLUT Lut;

const char* const kSizeUS =
    "Error: LUT Data size does not match number of entries in LUT Descriptor (0028, 3002) [US (0028, 3006)]";
const char* const kSizeSS =
    "Error: LUT Data size does not match number of entries in LUT Descriptor (0028, 3002) [SS (0028, 3006)]";

// The held values in short: "first=S-100 data=S4096 fn=TO_LINEAR" ("-" for none).
std::string Summary(const Lut& lut)
{
    std::string s = "first=";
    short nSigned = 0;
    unsigned short nUnsigned = 0;
    if (lut.GetFirstValueMapped(nSigned))
        s += "S" + std::to_string(nSigned);
    else if (lut.GetFirstValueMapped(nUnsigned))
        s += "U" + std::to_string(nUnsigned);
    else
        s += "-";
    s += " data=";
    if (lut.HasSignedLUTData())
        s += "S" + std::to_string(const_cast<Lut&>(lut).GetSignedLUTData().GetSize());
    else if (lut.HasUnsignedLUTData())
        s += "U" + std::to_string(const_cast<Lut&>(lut).GetUnsignedLUTData().GetSize());
    else
        s += "-";
    const std::string fn = ModulesTest::Text(lut.GetLUTFunctionAsString());
    return s + " fn=" + (fn.empty() ? "-" : fn);
}

void Descriptor(AttributeManager& m, const std::vector<unsigned short>& v) { PutWords(m, 0x0028, 0x3002, v); }
void Descriptor(AttributeManager& m, const std::vector<short>& v) { PutWords(m, 0x0028, 0x3002, v); }
void Function(AttributeManager& m, const std::vector<std::string>& v)
{
    ModulesTest::Put(m, {0x0028, 0x9474, "CS", v});
}

struct ItemReadCase {
    const char* pName;
    std::function<void(AttributeManager&)> build;
    bool bStrict;
    bool bExpected;
    std::vector<std::string> errors;
    std::string summary;
};

}  // namespace

TEST(PixelIntensityRelationshipLut, ItemReads)
{
    typedef std::vector<unsigned short> U;
    typedef std::vector<short> S;
    const ItemReadCase cases[] = {
        {"signed descriptor and data", [](AttributeManager& m) {
             Descriptor(m, S{4096, -100, 16});
             PutWords(m, 0x0028, 0x3006, SignedRamp(4096));
             Function(m, {"TO_LINEAR"});
         }, true, true, {}, "first=S-100 data=S4096 fn=TO_LINEAR"},
        {"unsigned descriptor, OW data", [](AttributeManager& m) {
             Descriptor(m, U{256, 0, 16});
             PutBytes(m, 0x0028, 0x3006, "OW", WordBytes(UnsignedRamp(256)));
             Function(m, {"TO_LOG"});
         }, true, true, {}, "first=U0 data=U256 fn=TO_LOG"},
        {"OW data under a signed descriptor are signed", [](AttributeManager& m) {
             Descriptor(m, S{256, -5, 16});
             PutBytes(m, 0x0028, 0x3006, "OW", WordBytes(SignedRamp(256)));
             Function(m, {"TO_LOG"});
         }, true, true, {}, "first=S-5 data=S256 fn=TO_LOG"},
        {"255 values for 256 entries, strict", [](AttributeManager& m) {
             Descriptor(m, U{256, 0, 16});
             PutWords(m, 0x0028, 0x3006, UnsignedRamp(255));
             Function(m, {"TO_LOG"});
         }, true, false, {kSizeUS}, "first=U0 data=U255 fn=TO_LOG"},
        {"255 values for 256 entries, lenient", [](AttributeManager& m) {
             Descriptor(m, U{256, 0, 16});
             PutWords(m, 0x0028, 0x3006, UnsignedRamp(255));
             Function(m, {"TO_LOG"});
         }, false, true, {}, "first=U0 data=U255 fn=TO_LOG"},
        {"signed data of the wrong length", [](AttributeManager& m) {
             Descriptor(m, S{100, 0, 16});
             PutWords(m, 0x0028, 0x3006, SignedRamp(99));
             Function(m, {"TO_LOG"});
         }, true, false, {kSizeSS}, "first=S0 data=S99 fn=TO_LOG"},
        {"descriptor of two values, strict", [](AttributeManager& m) {
             Descriptor(m, U{256, 0});
             PutWords(m, 0x0028, 0x3006, UnsignedRamp(256));
             Function(m, {"TO_LOG"});
         }, true, false, {"Error: LUT Descriptor must have 3 values [US (0028, 3002)]", kSizeUS},
         "first=- data=U256 fn=TO_LOG"},
        {"descriptor of two values, lenient", [](AttributeManager& m) {
             Descriptor(m, U{256, 0});
             PutWords(m, 0x0028, 0x3006, UnsignedRamp(256));
             Function(m, {"TO_LOG"});
         }, false, true, {"Error: LUT Descriptor must have 3 values [US (0028, 3002)]"},
         "first=- data=U256 fn=TO_LOG"},
        {"descriptor 0 is 65536 entries", [](AttributeManager& m) {
             Descriptor(m, U{0, 0, 16});
             PutWords(m, 0x0028, 0x3006, UnsignedRamp(65536));
             Function(m, {"TO_LINEAR"});
         }, true, true, {}, "first=U0 data=U65536 fn=TO_LINEAR"},
        {"descriptor 0 with 256 values", [](AttributeManager& m) {
             Descriptor(m, U{0, 0, 16});
             PutWords(m, 0x0028, 0x3006, UnsignedRamp(256));
             Function(m, {"TO_LINEAR"});
         }, true, false, {kSizeUS}, "first=U0 data=U256 fn=TO_LINEAR"},
        {"signed descriptor 0 is 65536 entries too", [](AttributeManager& m) {
             Descriptor(m, S{0, -32768, 16});
             PutWords(m, 0x0028, 0x3006, SignedRamp(65536));
             Function(m, {"TO_LINEAR"});
         }, true, true, {}, "first=S-32768 data=S65536 fn=TO_LINEAR"},
        {"no descriptor, strict", [](AttributeManager& m) {
             PutWords(m, 0x0028, 0x3006, UnsignedRamp(16));
             Function(m, {"TO_LOG"});
         }, true, false, {"Error: Missing required attribute LUT Descriptor [US (0028, 3002)]", kSizeUS},
         "first=- data=U16 fn=TO_LOG"},
        {"descriptor of VR SL", [](AttributeManager& m) {
             ModulesTest::Put(m, {0x0028, 0x3002, "SL", {"16", "0", "16"}});
             PutWords(m, 0x0028, 0x3006, UnsignedRamp(16));
             Function(m, {"TO_LOG"});
         }, false, false, {"Error: LUT Descriptor must have a VR of US or SS [US (0028, 3002)]"},
         "first=- data=U16 fn=TO_LOG"},
        {"data of VR OB, strict", [](AttributeManager& m) {
             Descriptor(m, U{4, 0, 16});
             PutBytes(m, 0x0028, 0x3006, "OB", {1, 2, 3, 4, 5, 6, 7, 8});
             Function(m, {"TO_LOG"});
         }, true, false, {"Error: LUT Data must have a VR of SS, US, or OW [US (0028, 3006)]"},
         "first=U0 data=- fn=TO_LOG"},
        {"data of VR OB, lenient", [](AttributeManager& m) {
             Descriptor(m, U{4, 0, 16});
             PutBytes(m, 0x0028, 0x3006, "OB", {1, 2, 3, 4, 5, 6, 7, 8});
             Function(m, {"TO_LOG"});
         }, false, false, {"Error: LUT Data must have a VR of SS, US, or OW [US (0028, 3006)]"},
         "first=U0 data=- fn=TO_LOG"},
        {"OW data of an odd length, strict", [](AttributeManager& m) {
             Descriptor(m, U{4, 0, 16});
             PutBytes(m, 0x0028, 0x3006, "OW", {1, 2, 3, 4, 5, 6, 7});
             Function(m, {"TO_LOG"});
         }, true, false, {"Error: LUT Data of VR OW must have an even number of bytes [OW (0028, 3006)]"},
         "first=U0 data=- fn=TO_LOG"},
        {"OW data of an odd length, lenient", [](AttributeManager& m) {
             Descriptor(m, U{4, 0, 16});
             PutBytes(m, 0x0028, 0x3006, "OW", {1, 2, 3});
             Function(m, {"TO_LOG"});
         }, false, false, {"Error: LUT Data of VR OW must have an even number of bytes [OW (0028, 3006)]"},
         "first=U0 data=- fn=TO_LOG"},
        {"OW data without bytes passes the count check, strict", [](AttributeManager& m) {
             Descriptor(m, U{4, 0, 16});
             PutBytes(m, 0x0028, 0x3006, "OW", {});
             Function(m, {"TO_LOG"});
         }, true, true, {}, "first=U0 data=- fn=TO_LOG"},
        {"US data without values, strict", [](AttributeManager& m) {
             Descriptor(m, U{4, 0, 16});
             PutWords(m, 0x0028, 0x3006, U{});
             Function(m, {"TO_LOG"});
         }, true, true, {"Error: LUT Data must have more than 1 value [US (0028, 3006)]"}, "first=U0 data=- fn=TO_LOG"},
        {"no data, strict", [](AttributeManager& m) {
             Descriptor(m, U{4, 0, 16});
             Function(m, {"TO_LOG"});
         }, true, false, {"Error: Missing required attribute LUT Data [US (0028, 3006)]"}, "first=U0 data=- fn=TO_LOG"},
        {"function LINEAR is kept", [](AttributeManager& m) {
             Descriptor(m, U{2, 7, 16});
             PutWords(m, 0x0028, 0x3006, U{1, 2});
             Function(m, {"LINEAR"});
         }, true, true, {}, "first=U7 data=U2 fn=LINEAR"},
        {"no function, strict", [](AttributeManager& m) {
             Descriptor(m, U{2, 7, 16});
             PutWords(m, 0x0028, 0x3006, U{1, 2});
         }, true, false, {"Error: Missing required attribute LUT Function [CS (0028, 9474)]"}, "first=U7 data=U2 fn=-"},
        {"no function, lenient", [](AttributeManager& m) {
             Descriptor(m, U{2, 7, 16});
             PutWords(m, 0x0028, 0x3006, U{1, 2});
         }, false, true, {}, "first=U7 data=U2 fn=-"},
        {"two functions, lenient", [](AttributeManager& m) {
             Descriptor(m, U{2, 7, 16});
             PutWords(m, 0x0028, 0x3006, U{1, 2});
             Function(m, {"TO_LOG", "TO_LINEAR"});
         }, false, true, {"Error: LUT Function must have 1 value [CS (0028, 9474)]"}, "first=U7 data=U2 fn=-"},
        {"an empty item, lenient", [](AttributeManager&) {}, false, true, {}, "first=- data=- fn=-"},
    };
    for (const ItemReadCase& c : cases) {
        SCOPED_TRACE(c.pName);
        AttributeManager manager;
        c.build(manager);
        Lut lut;
        ErrorLog log;
        EXPECT_EQ(c.bStrict ? lut.SetAttributes(manager, log) : lut.UpdateAttributes(manager, log), c.bExpected);
        EXPECT_EQ(Errors(log), c.errors);
        EXPECT_EQ(Summary(lut), c.summary);
    }
}

TEST(PixelIntensityRelationshipLut, ItemValuesAndFunctionTexts)
{
    // The values read are the values stored.
    AttributeManager manager;
    Descriptor(manager, std::vector<short>{4096, -100, 16});
    PutWords(manager, 0x0028, 0x3006, SignedRamp(4096));
    Function(manager, {"TO_LINEAR"});
    Lut lut;
    ErrorLog log;
    ASSERT_TRUE(lut.SetAttributes(manager, log));
    EXPECT_EQ(ToVector(lut.GetSignedLUTData()), SignedRamp(4096));
    EXPECT_EQ(lut.GetLUTFunction(), Lut::enumToLinear);

    // A lenient read of an item without the function keeps the held one.
    AttributeManager partial;
    Descriptor(partial, std::vector<unsigned short>{2, 1, 16});
    PutWords(partial, 0x0028, 0x3006, std::vector<unsigned short>{5, 6});
    EXPECT_TRUE(lut.UpdateAttributes(partial, log));
    EXPECT_EQ(Summary(lut), "first=U1 data=U2 fn=TO_LINEAR");

    EXPECT_FALSE(lut.SetLUTFunction(Lut::enumUnknownLUTFunction));
    EXPECT_FALSE(lut.SetLUTFunction(static_cast<Lut::LUT_FUNCTION>(7)));
    EXPECT_EQ(ModulesTest::Text(lut.GetLUTFunctionAsString()), "TO_LINEAR");
    EXPECT_TRUE(lut.SetLUTFunction(Lut::enumToLog));
    EXPECT_EQ(lut.GetLUTFunction(), Lut::enumToLog);
    EXPECT_EQ(ModulesTest::Text(Lut::LUTFunctionToString(Lut::enumUnknownLUTFunction)), "");
    EXPECT_EQ(Lut::LUTFunctionFromString(DcsString("to_log")), Lut::enumUnknownLUTFunction);
    EXPECT_TRUE(Lut::IsValidLUTFunction(DcsString("TO_LOG")));
    EXPECT_FALSE(Lut::IsValidLUTFunction(DcsString("LINEAR")));

    // One signedness at a time.
    Lut other;
    other.SetLUTData(ToArray(SignedRamp(8)));
    other.SetLUTData(ToArray(UnsignedRamp(3)));
    EXPECT_EQ(Summary(other), "first=- data=U3 fn=-");
    other.SetLUTData(ToArray(SignedRamp(8)));
    EXPECT_EQ(other.GetUnsignedLUTData().GetSize(), 0u);
    EXPECT_FALSE(other.HasSignedLUTData());
    other.SetFirstValueMapped(static_cast<short>(-3));
    other.SetFirstValueMapped(static_cast<unsigned short>(3));
    EXPECT_FALSE(other.HasSignedFirstValueMapped());
    EXPECT_TRUE(other.HasUnsignedFirstValueMapped());

    // Copies compare equal; a changed value does not.
    Lut copy(lut);
    EXPECT_TRUE(copy == lut);
    copy.SetFirstValueMapped(static_cast<unsigned short>(2));
    EXPECT_TRUE(copy != lut);
    copy = lut;
    EXPECT_TRUE(copy == lut);
    copy.FreeMemory();
    EXPECT_EQ(Summary(copy), "first=- data=- fn=-");
}

namespace {

struct ItemWriteCase {
    const char* pName;
    std::function<void(Lut&)> build;
    std::function<void(AttributeManager&)> prepare;  // what the item manager holds before
    bool bExpected;
    std::vector<std::string> errors;
    std::string dump;
};

}  // namespace

TEST(PixelIntensityRelationshipLut, ItemWrites)
{
    const auto nothing = [](AttributeManager&) {};
    const ItemWriteCase cases[] = {
        {"signed first value, unsigned data", [](Lut& l) {
             l.SetFirstValueMapped(static_cast<short>(-100));
             l.SetLUTData(ToArray(UnsignedRamp(300)));
             l.SetLUTFunction(Lut::enumToLinear);
         }, nothing, true, {},
         "(0028,3002) SS 300\\-100\\16|(0028,3006) OW <600 bytes>|(0028,9474) CS TO_LINEAR"},
        {"unsigned 4096", [](Lut& l) {
             l.SetFirstValueMapped(static_cast<unsigned short>(0));
             l.SetLUTData(ToArray(UnsignedRamp(4096)));
             l.SetLUTFunction(Lut::enumToLog);
         }, nothing, true, {}, "(0028,3002) US 4096\\0\\16|(0028,3006) OW <8192 bytes>|(0028,9474) CS TO_LOG"},
        {"65536 entries are written as 0", [](Lut& l) {
             l.SetFirstValueMapped(static_cast<unsigned short>(0));
             l.SetLUTData(ToArray(UnsignedRamp(65536)));
             l.SetLUTFunction(Lut::enumToLinear);
         }, nothing, true, {}, "(0028,3002) US 0\\0\\16|(0028,3006) OW <131072 bytes>|(0028,9474) CS TO_LINEAR"},
        {"65537 entries are refused", [](Lut& l) {
             l.SetFirstValueMapped(static_cast<unsigned short>(0));
             l.SetLUTData(ToArray(UnsignedRamp(65537)));
             l.SetLUTFunction(Lut::enumToLinear);
         }, nothing, false, {"Error: Unable to save LUT Data: more than 65536 entries [OW (0028, 3006)]"},
         "(0028,9474) CS TO_LINEAR"},
        {"no data: only the function", [](Lut& l) {
             l.SetFirstValueMapped(static_cast<unsigned short>(4));
             l.SetLUTFunction(Lut::enumToLog);
         }, nothing, true, {}, "(0028,9474) CS TO_LOG"},
        {"data without a first value mapped", [](Lut& l) { l.SetLUTData(ToArray(SignedRamp(4))); }, nothing, true, {},
         "(0028,3006) OW <8 bytes>"},
        {"data tag held by another class", [](Lut& l) {
             l.SetFirstValueMapped(static_cast<unsigned short>(0));
             l.SetLUTData(ToArray(UnsignedRamp(4)));
         }, [](AttributeManager& m) { ModulesTest::Put(m, {0x0028, 0x3006, "LO", {"x"}}); }, false,
         {"Error: Unable to save LUT Data [OW (0028, 3006)]"}, "(0028,3002) US 4\\0\\16|(0028,3006) LO x"},
        {"descriptor tag held by another class", [](Lut& l) {
             l.SetFirstValueMapped(static_cast<short>(0));
             l.SetLUTData(ToArray(SignedRamp(4)));
         }, [](AttributeManager& m) { ModulesTest::Put(m, {0x0028, 0x3002, "LO", {"x"}}); }, false,
         {"Error: Unable to save LUT Descriptor [SS (0028, 3002)]"}, "(0028,3002) LO x|(0028,3006) OW <8 bytes>"},
        {"function tag held by another class", [](Lut& l) { l.SetLUTFunction(Lut::enumToLog); },
         [](AttributeManager& m) { PutWords(m, 0x0028, 0x9474, std::vector<unsigned short>{1}); }, false,
         {"Error: Unable to save LUT Function [CS (0028, 9474)]"}, "(0028,9474) US 1"},
    };
    for (const ItemWriteCase& c : cases) {
        SCOPED_TRACE(c.pName);
        Lut lut;
        c.build(lut);
        AttributeManager manager;
        c.prepare(manager);
        ErrorLog log;
        EXPECT_EQ(lut.GetAttributes(manager, log), c.bExpected);
        EXPECT_EQ(Errors(log), c.errors);
        EXPECT_EQ(Dump(manager), c.dump);
    }
}

TEST(PixelIntensityRelationshipLut, FunctionReadFromAFileIsWrittenAsItCan)
{
    // "to_log" is no code string: the attribute stays without a value, nothing logged.
    AttributeManager source;
    Descriptor(source, std::vector<unsigned short>{1, 0, 16});
    PutWords(source, 0x0028, 0x3006, std::vector<unsigned short>{9});
    Function(source, {"to_log"});
    Lut lut;
    ErrorLog log;
    ASSERT_TRUE(lut.SetAttributes(source, log));
    AttributeManager target;
    EXPECT_TRUE(lut.GetAttributes(target, log));
    EXPECT_EQ(Errors(log), std::vector<std::string>());
    EXPECT_EQ(Dump(target), "(0028,3002) US 1\\0\\16|(0028,3006) OW <2 bytes>|(0028,9474) CS ");
}

namespace {

Lut MakeLut(Lut::LUT_FUNCTION nFunction, bool bSigned, uint32_t nEntries, int nFirst = 0, bool bFirst = true)
{
    Lut lut;
    if (nFunction != Lut::enumUnknownLUTFunction)
        lut.SetLUTFunction(nFunction);
    if (bSigned) {
        if (bFirst)
            lut.SetFirstValueMapped(static_cast<short>(nFirst));
        if (nEntries)
            lut.SetLUTData(ToArray(SignedRamp(nEntries)));
    } else {
        if (bFirst)
            lut.SetFirstValueMapped(static_cast<unsigned short>(nFirst));
        if (nEntries)
            lut.SetLUTData(ToArray(UnsignedRamp(nEntries)));
    }
    return lut;
}

}  // namespace

TEST(PixelIntensityRelationshipLut, SequenceValidation)
{
    struct Case {
        const char* pName;
        std::vector<Lut> luts;
        bool bExpected;
        std::vector<std::string> errors;
    };
    const char* kOneLinear =
        "Error: Pixel Intensity Relationship LUT Sequence must contain a one item with LUT Function set to TO_LINEAR "
        "[SQ (0028, 9422)]";
    const char* kOneSignedness =
        "Error: Pixel Intensity Relationship LUT Sequence items must all have either signed or unsigned data "
        "[SQ (0028, 9422)]";
    const Case cases[] = {
        {"no items", {}, false, {"Error: Pixel Intensity Relationship LUT Sequence is required [SQ (0028, 9422)]"}},
        {"one linear", {MakeLut(Lut::enumToLinear, false, 16)}, true, {}},
        {"two linear", {MakeLut(Lut::enumToLinear, false, 16), MakeLut(Lut::enumToLinear, false, 16)}, false,
         {kOneLinear}},
        {"no linear", {MakeLut(Lut::enumToLog, false, 16)}, false, {kOneLinear}},
        {"signed and unsigned", {MakeLut(Lut::enumToLinear, true, 16), MakeLut(Lut::enumToLog, false, 16)}, false,
         {kOneSignedness}},
        {"linear without a first value", {MakeLut(Lut::enumToLinear, false, 16, 0, false)}, true, {}},
        {"an item without data counts for neither",
         {MakeLut(Lut::enumToLinear, true, 16), MakeLut(Lut::enumToLog, false, 0)}, true, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pName);
        Sequence sequence = MakeSequence(c.luts);
        AttributeManager manager;
        ErrorLog log;
        EXPECT_EQ(sequence.IsValid(manager, log), c.bExpected);
        EXPECT_EQ(Errors(log), c.errors);
    }

    // The items' own checks.
    Lut bare;
    bare.SetLUTFunction(Lut::enumToLog);
    AttributeManager manager;
    ErrorLog log;
    EXPECT_FALSE(bare.IsValid(manager, log));
    EXPECT_EQ(Errors(log), (std::vector<std::string>{
                               "Error: LUT Data is required [US (0028, 3006)]",
                               "Error: First Value Mapped (Value 2 in LUT Descriptor) is required [US (0028, 3002)]"}));
    AttributeManager item;
    Descriptor(item, std::vector<unsigned short>{1, 0, 16});
    PutWords(item, 0x0028, 0x3006, std::vector<unsigned short>{1});
    Function(item, {"LINEAR"});
    Lut linear;
    ErrorLog itemLog;
    ASSERT_TRUE(linear.SetAttributes(item, itemLog));
    EXPECT_FALSE(linear.IsValid(item, itemLog));
    EXPECT_EQ(Errors(itemLog), std::vector<std::string>{"Error: LUT Function is invalid [CS (0028, 9474)]"});
    Lut empty;
    ErrorLog emptyLog;
    EXPECT_FALSE(empty.IsValid(item, emptyLog));
    EXPECT_EQ(Errors(emptyLog).size(), 3u);
    EXPECT_EQ(Errors(emptyLog)[1], "Error: LUT Function is required [CS (0028, 9474)]");
}

TEST(PixelIntensityRelationshipLut, SequenceReads)
{
    // Absent: strict is an error, lenient is nothing.
    {
        AttributeManager manager;
        Sequence sequence = MakeSequence({MakeLut(Lut::enumToLinear, false, 4)});
        ErrorLog log;
        EXPECT_TRUE(sequence.UpdateAttributes(manager, log));
        EXPECT_EQ(sequence.GetPixelIntensityRelationshipLUTs().GetSize(), 1u);
        EXPECT_EQ(Errors(log), std::vector<std::string>());
        EXPECT_FALSE(sequence.SetAttributes(manager, log));
        EXPECT_EQ(Errors(log), std::vector<std::string>{
                                   "Error: Missing required attribute Pixel Intensity Relationship LUT Sequence "
                                   "[SQ (0028, 9422)]"});
        EXPECT_EQ(sequence.GetPixelIntensityRelationshipLUTs().GetSize(), 0u);
    }
    // Without items: an error in both modes.
    for (bool bStrict : {true, false}) {
        AttributeManager manager;
        AddSequence(manager, 0x0028, 0x9422, 0);
        Sequence sequence;
        ErrorLog log;
        EXPECT_FALSE(bStrict ? sequence.SetAttributes(manager, log) : sequence.UpdateAttributes(manager, log));
        EXPECT_EQ(Errors(log), std::vector<std::string>{
                                   "Error: Pixel Intensity Relationship LUT Sequence must have at least 1 item "
                                   "[SQ (0028, 9422)]"});
    }
    // Item messages carry the sequence's path; every item is read.
    {
        AttributeManager manager;
        std::vector<AttributeManager*> items = AddSequence(manager, 0x0028, 0x9422, 2);
        ASSERT_EQ(items.size(), 2u);
        PutWords(*items[0], 0x0028, 0x3006, std::vector<unsigned short>{1, 2});
        Function(*items[0], {"TO_LINEAR"});
        Descriptor(*items[1], std::vector<unsigned short>{2, 0, 16});
        PutWords(*items[1], 0x0028, 0x3006, std::vector<unsigned short>{1, 2});
        Function(*items[1], {"TO_LOG"});
        Sequence sequence;
        ErrorLog log;
        EXPECT_FALSE(sequence.SetAttributes(manager, log));
        EXPECT_EQ(Errors(log),
                  (std::vector<std::string>{
                      "Error: Missing required attribute LUT Descriptor [Path: SQ (0028, 9422) -> US (0028, 3002)]",
                      "Error: LUT Data size does not match number of entries in LUT Descriptor (0028, 3002) "
                      "[Path: SQ (0028, 9422) -> US (0028, 3006)]"}));
        ASSERT_EQ(sequence.GetPixelIntensityRelationshipLUTs().GetSize(), 2u);
        EXPECT_EQ(Summary(sequence.GetPixelIntensityRelationshipLUTs()[1]), "first=U0 data=U2 fn=TO_LOG");

        // A lenient read of as many items keeps what an item does not hold.
        AttributeManager update;
        std::vector<AttributeManager*> updates = AddSequence(update, 0x0028, 0x9422, 2);
        PutWords(*updates[0], 0x0028, 0x3006, std::vector<unsigned short>{7, 8, 9});
        ErrorLog updateLog;
        EXPECT_TRUE(sequence.UpdateAttributes(update, updateLog));
        EXPECT_EQ(Summary(sequence.GetPixelIntensityRelationshipLUTs()[0]), "first=- data=U3 fn=TO_LINEAR");
        EXPECT_EQ(Summary(sequence.GetPixelIntensityRelationshipLUTs()[1]), "first=U0 data=U2 fn=TO_LOG");
        // Another count: fresh items.
        AttributeManager three;
        AddSequence(three, 0x0028, 0x9422, 3);
        EXPECT_TRUE(sequence.UpdateAttributes(three, updateLog));
        ASSERT_EQ(sequence.GetPixelIntensityRelationshipLUTs().GetSize(), 3u);
        EXPECT_EQ(Summary(sequence.GetPixelIntensityRelationshipLUTs()[1]), "first=- data=- fn=-");
    }
}

TEST(PixelIntensityRelationshipLut, SequenceWrites)
{
    // No items: nothing written.
    {
        Sequence sequence;
        AttributeManager manager;
        ErrorLog log;
        EXPECT_TRUE(sequence.GetAttributes(manager, log));
        EXPECT_EQ(Dump(manager), "");
    }
    // Two items replace the five a manager held.
    {
        AttributeManager manager;
        std::vector<AttributeManager*> old = AddSequence(manager, 0x0028, 0x9422, 5);
        for (AttributeManager* pItem : old)
            Function(*pItem, {"OLD"});
        Sequence sequence =
            MakeSequence({MakeLut(Lut::enumToLinear, false, 2, 1), MakeLut(Lut::enumToLog, false, 3, 2)});
        ErrorLog log;
        EXPECT_TRUE(sequence.GetAttributes(manager, log));
        EXPECT_EQ(Dump(manager),
                  "(0028,9422) SQ [(0028,3002) US 2\\1\\16|(0028,3006) OW <4 bytes>|(0028,9474) CS TO_LINEAR; "
                  "(0028,3002) US 3\\2\\16|(0028,3006) OW <6 bytes>|(0028,9474) CS TO_LOG]");
    }
    // The sequence tag held by another class: logged and false.
    {
        AttributeManager manager;
        ModulesTest::Put(manager, {0x0028, 0x9422, "LO", {"x"}});
        Sequence sequence = MakeSequence({MakeLut(Lut::enumToLinear, false, 2)});
        ErrorLog log;
        EXPECT_FALSE(sequence.GetAttributes(manager, log));
        EXPECT_EQ(Errors(log),
                  std::vector<std::string>{
                      "Error: Unable to save Pixel Intensity Relationship LUT Sequence [SQ (0028, 9422)]"});
    }
    // An item that cannot be written fails the sequence, the others are still written.
    {
        Sequence sequence =
            MakeSequence({MakeLut(Lut::enumToLog, false, 65537), MakeLut(Lut::enumToLinear, false, 2)});
        AttributeManager manager;
        ErrorLog log;
        EXPECT_FALSE(sequence.GetAttributes(manager, log));
        EXPECT_EQ(Dump(manager),
                  "(0028,9422) SQ [(0028,9474) CS TO_LOG; (0028,3002) US 2\\0\\16|(0028,3006) OW <4 bytes>|"
                  "(0028,9474) CS TO_LINEAR]");
        EXPECT_EQ(Errors(log), std::vector<std::string>{"Error: Unable to save LUT Data: more than 65536 entries "
                                                        "[Path: SQ (0028, 9422) -> OW (0028, 3006)]"});
    }
}

TEST(PixelIntensityRelationshipLut, TablesRoundTripThroughAStream)
{
    // Every size the descriptor can say at its edges, both signednesses, written as a
    // file stream and read back strictly.
    for (uint32_t nEntries : {1u, 256u, 4096u, 65535u, 65536u}) {
        for (bool bSigned : {false, true}) {
            SCOPED_TRACE(std::to_string(nEntries) + (bSigned ? " signed" : " unsigned"));
            Sequence written = MakeSequence({MakeLut(Lut::enumToLinear, bSigned, nEntries, bSigned ? -1000 : 1000),
                                             MakeLut(Lut::enumToLog, bSigned, nEntries, bSigned ? -7 : 7)});
            AttributeManager manager;
            ErrorLog log;
            ASSERT_TRUE(written.IsValid(manager, log));
            ASSERT_TRUE(written.GetAttributes(manager, log)) << ::testing::PrintToString(Errors(log));
            ModulesTest::Put(manager, {0x0008, 0x0016, "UI", {"1.2.840.10008.5.1.4.1.1.501.2.1"}});
            ModulesTest::Put(manager, {0x0008, 0x0018, "UI", {"1.2.826.0.1.3680043.2.1125.77.1"}});
            ModulesTest::Put(manager, {0x4010, 0x103A, "CS", {"V03"}});
            // Implicit VR keeps no SS: the dictionary gives the descriptor US there.
            for (DicosFile::TRANSFER_SYNTAX nSyntax :
                 {DicosFile::enumLittleEndianExplicit, DicosFile::enumLittleEndianImplicit}) {
                if (bSigned && nSyntax == DicosFile::enumLittleEndianImplicit)
                    continue;
                MemoryBuffer buffer;
                ASSERT_TRUE(DicosFile::Write(buffer, log, manager, nSyntax)) << ::testing::PrintToString(Errors(log));
                AttributeManager readBack;
                ASSERT_TRUE(DicosFile::Read(buffer, log, readBack)) << ::testing::PrintToString(Errors(log));
                Sequence read;
                EXPECT_TRUE(read.SetAttributes(readBack, log)) << ::testing::PrintToString(Errors(log));
                EXPECT_TRUE(read == written);
                ASSERT_EQ(read.GetPixelIntensityRelationshipLUTs().GetSize(), 2u);
                const Lut& first = read.GetPixelIntensityRelationshipLUTs()[0];
                if (bSigned)
                    EXPECT_EQ(ToVector(first.GetSignedLUTData()), SignedRamp(nEntries));
                else
                    EXPECT_EQ(ToVector(first.GetUnsignedLUTData()), UnsignedRamp(nEntries));
                EXPECT_EQ(Errors(log), std::vector<std::string>());
            }
        }
    }
}

}  // namespace pixel_intensity_relationship_lut_test
