// The attribute access templates: result codes, message levels and texts, the source
// of every message's VR text, class mismatches and the search of the top-level
// manager, one table over every template; then the sequence templates and the path
// scope.
#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "../ModulesTestUtil.h"
#include "attributes/Attributes.h"
#include "core/DcsValueTypes.h"
#include "core/ErrorLog.h"
#include "modules/AttributeAccess.h"
#include "modules/SopInstanceReference.h"

using namespace ZORVA;
using ModulesTest::Errors;
using ModulesTest::Text;

namespace {

// Code Value: the dictionary says SH. The descriptor says DS and the attributes put in
// the managers say CS (or their class's VR), so that every line shows where its VR came from.
const Tag kTag(0x0008, 0x0100);
const TagInfo kInfo(kTag, "Code Value", "DS");
const DcsString kCallerVR("AE");

std::vector<std::string> Warnings(const ErrorLog& log)
{
    std::vector<std::string> lines;
    for (int i = 0; i < log.NumWarnings(); ++i)
        lines.push_back(Text(log.GetWarning(static_cast<uint32_t>(i))));
    return lines;
}

void PutText(AttributeManager& manager, const std::vector<const char*>& values,
             AttributeString::STRING_VR nVR = AttributeString::enumCS)
{
    Array1D<DcsString> array;
    for (const char* p : values)
        array.Add(DcsString(p));
    AttributeString attribute;
    attribute.SetTag(kTag);
    ASSERT_TRUE(attribute.SetValue(array, nVR));
    ASSERT_TRUE(manager.AddAttribute(attribute));
}

void PutOtherClass(AttributeManager& manager)
{
    AttributeUnsignedInt16Bit attribute;
    attribute.SetTag(kTag);
    attribute.SetValue(static_cast<unsigned short>(7));
    ASSERT_TRUE(manager.AddAttribute(attribute));
}

void PutFloats(AttributeManager& manager, const std::vector<float>& values)
{
    AttributeFloat* pAttribute = nullptr;
    ASSERT_TRUE(manager.FindOrCreateAttribute(kTag, pAttribute, true));
    Array1D<float> array;
    for (float f : values)
        array.Add(f);
    pAttribute->SetValue(array);
}

// What the managers hold before a call: the item (a sequence item of the root) or the root.
enum Holding {
    enumNothing,
    enumItemCS,          // item: CS "ABC"
    enumItemTwoCS,       // item: CS "ABC", "DEF"
    enumItemFourCS,      // item: four CS values
    enumItemEmptyCS,     // item: CS with one empty value
    enumItemNoValueCS,   // item: CS without values
    enumItemBadCS,       // item: CS "abc" (fails the CS check)
    enumItemOtherClass,  // item: US 7
    enumItemLOText,      // item: LO "not a date"
    enumItemDates,       // item: DA "20240101", "20240202"
    enumItemNoFloat,     // item: FL without values
    enumItemPercent,     // item: SH "%s%n"
    enumRootCS,          // root only: CS "ABC"
    enumItemSequence,    // item: a sequence with two items
    enumRootSequence,    // root only: a sequence with one item
};

void Prepare(Holding nHolding, AttributeManager& root, AttributeManager& item)
{
    switch (nHolding) {
    case enumNothing: break;
    case enumItemCS: PutText(item, {"ABC"}); break;
    case enumItemTwoCS: PutText(item, {"ABC", "DEF"}); break;
    case enumItemFourCS: PutText(item, {"A", "B", "C", "D"}); break;
    case enumItemEmptyCS: PutText(item, {""}); break;
    case enumItemNoValueCS: PutText(item, {}); break;
    case enumItemBadCS: PutText(item, {"abc"}); break;
    case enumItemOtherClass: PutOtherClass(item); break;
    case enumItemLOText: PutText(item, {"not a date"}, AttributeString::enumLO); break;
    case enumItemDates: PutText(item, {"20240101", "20240202"}, AttributeString::enumDA); break;
    case enumItemNoFloat: PutFloats(item, {}); break;
    case enumItemPercent: PutText(item, {"%s%n"}, AttributeString::enumSH); break;
    case enumRootCS: PutText(root, {"ABC"}); break;
    case enumItemSequence:
    case enumRootSequence: {
        AttributeManager& holder = nHolding == enumItemSequence ? item : root;
        AttributeSequence* pSequence = nullptr;
        ASSERT_TRUE(holder.FindOrCreateAttribute(kTag, pSequence, true));
        ASSERT_TRUE(pSequence->Allocate(nHolding == enumItemSequence ? 2 : 1, &holder));
        break;
    }
    }
}

// A value of the given text, to see whether a read touched it.
template <class T>
T Old()
{
    return T("OLD");
}

std::string DateTimeText(const DcsDateTime& dt)
{
    DcsString text;
    dt.Get(text);
    return Text(text);
}

// The text of whatever a manager holds under the tag after a write.
std::string Held(AttributeManager& manager)
{
    if (!manager.HasAttribute(kTag))
        return "<absent>";
    DcsString vr;
    manager.GetAttributeVR(kTag, vr);
    std::string text = Text(vr) + ":";
    AttributeString* pString = nullptr;
    if (manager.FindAttribute(kTag, pString) && pString) {
        for (uint32_t i = 0; i < pString->GetSize(); ++i)
            text += (i ? "\\" : "") + Text(*(*pString)[i]);
        return text;
    }
    AttributeUnsignedInt16Bit* pUS = nullptr;
    if (manager.FindAttribute(kTag, pUS) && pUS) {
        for (uint32_t i = 0; i < pUS->GetSize(); ++i)
            text += (i ? "\\" : "") + std::to_string((*pUS)[i]);
        return text;
    }
    AttributeFloat* pFL = nullptr;
    if (manager.FindAttribute(kTag, pFL) && pFL) {
        for (uint32_t i = 0; i < pFL->GetSize(); ++i)
            text += (i ? "\\" : "") + std::to_string(static_cast<int>((*pFL)[i]));
        return text;
    }
    return text + "?";
}

struct Outcome {
    int nResult;
    std::string strAfter;  // the value read, the attribute written, or what the out pointer holds
};

struct Case {
    const char* pName;
    Holding nHolding;
    std::function<Outcome(AttributeManager& item, ErrorLog& log)> call;
    int nResult;
    std::string strAfter;
    std::vector<std::string> errors;
    std::vector<std::string> warnings;
};

// GetAttributeValue<T> on the item with the flags given; the value starts as "OLD".
template <class T>
std::function<Outcome(AttributeManager&, ErrorLog&)> Get(const char* pName, bool bRequired, bool bAllowEmpty)
{
    return [=](AttributeManager& item, ErrorLog& log) {
        typename AttributeAccessDetail::ValueTraits<T>::Attribute* pAttribute = nullptr;
        T value = Old<T>();
        const int n = GetAttributeValue<T>(pAttribute, value, kInfo, item, pName, log, bRequired, bAllowEmpty);
        return Outcome{n, Text(value) + (pAttribute ? "" : " (null)")};
    };
}

template <>
DcsDateTime Old<DcsDateTime>()
{
    DcsDateTime dt;
    dt.Set(DcsString("19990101"));
    return dt;
}

std::function<Outcome(AttributeManager&, ErrorLog&)> GetDateTime(bool bRequired)
{
    return [=](AttributeManager& item, ErrorLog& log) {
        AttributeString* pAttribute = nullptr;
        DcsDateTime value = Old<DcsDateTime>();
        const int n = GetAttributeValue<DcsDateTime>(pAttribute, value, kInfo, item, nullptr, log, bRequired, false);
        return Outcome{n, DateTimeText(value)};
    };
}

std::function<Outcome(AttributeManager&, ErrorLog&)> GetDates(uint32_t nStart)
{
    return [=](AttributeManager& item, ErrorLog& log) {
        AttributeString* pAttribute = nullptr;
        Array1D<DcsDate> dates;
        dates.SetSize(nStart, false);
        for (uint32_t i = 0; i < nStart; ++i)
            dates[i] = DcsDate("19000101");
        const int n = GetAttributeValue<Array1D<DcsDate>>(pAttribute, dates, kInfo, item, nullptr, log, true, false);
        std::string text;
        for (uint32_t i = 0; i < dates.GetSize(); ++i)
            text += (i ? "\\" : "") + Text(dates[i]);
        return Outcome{n, text};
    };
}

std::function<Outcome(AttributeManager&, ErrorLog&)> GetUS()
{
    return [=](AttributeManager& item, ErrorLog& log) {
        AttributeUnsignedInt16Bit* pAttribute = nullptr;
        unsigned short n = 1;
        const int nResult = GetAttributeValue<unsigned short>(pAttribute, n, kInfo, item, nullptr, log, true, false);
        return Outcome{nResult, std::to_string(n)};
    };
}

std::function<Outcome(AttributeManager&, ErrorLog&)> GetFloat(bool bRequired)
{
    return [=](AttributeManager& item, ErrorLog& log) {
        AttributeFloat* pAttribute = nullptr;
        float f = 1.5f;
        const int n = GetAttributeValue<float>(pAttribute, f, kInfo, item, nullptr, log, bRequired, false);
        return Outcome{n, std::to_string(f)};
    };
}

template <class T>
std::function<Outcome(AttributeManager&, ErrorLog&)> Set(T value, const char* pName)
{
    return [=](AttributeManager& item, ErrorLog& log) {
        const bool b = SetAttributeValue<T>(value, kTag, item, pName, log);
        return Outcome{b, Held(item)};
    };
}

template <class T>
std::function<Outcome(AttributeManager&, ErrorLog&)> SetIfValid(T value, const char* pName)
{
    return [=](AttributeManager& item, ErrorLog& log) {
        const bool b = SetAttributeValueIfValid<T>(value, kInfo, item, pName, log);
        return Outcome{b, Held(item)};
    };
}

Array1D<DcsCodeString> CodeStrings(const std::vector<const char*>& values)
{
    Array1D<DcsCodeString> array;
    for (const char* p : values)
        array.Add(DcsCodeString(p));
    return array;
}

DcsDateTime DateTime(const char* pText)
{
    DcsDateTime dt;
    dt.Set(DcsString(pText));
    return dt;
}

Array1D<float> Floats(const std::vector<float>& values)
{
    Array1D<float> array;
    for (float f : values)
        array.Add(f);
    return array;
}

std::string PointerState(const AttributeCommon* p)
{
    return p ? "set" : "null";
}

template <class A>
std::function<Outcome(AttributeManager&, ErrorLog&)> FindValid(const char* pName)
{
    return [=](AttributeManager& item, ErrorLog& log) {
        A* pAttribute = nullptr;
        const bool b = FindValidAttribute<A>(kTag, item, pAttribute, pName, log);
        return Outcome{b, PointerState(pAttribute)};
    };
}

std::function<Outcome(AttributeManager&, ErrorLog&)> FindOrCreate(bool bCreate, const char* pName)
{
    return [=](AttributeManager& item, ErrorLog& log) {
        AttributeString* pAttribute = nullptr;
        const bool b = FindOrCreateValidAttribute<AttributeString>(kTag, item, pAttribute, bCreate, pName, log);
        return Outcome{b, PointerState(pAttribute) + " " + Held(item)};
    };
}

struct VM {
    uint32_t n;
    bool bRequired;
    bool bAtLeast;
    bool bSearchRoot;
    bool bAllowEmpty;
};

template <class A>
std::function<Outcome(AttributeManager&, ErrorLog&)> CheckVM(VM vm)
{
    return [=](AttributeManager& item, ErrorLog& log) {
        A* pAttribute = nullptr;
        const bool b = FindAttributeCheckVM<A>(kTag, kCallerVR, vm.n, pAttribute, item, log, vm.bRequired,
                                               "Missing %s%n text", "Count %s%n text", vm.bAtLeast, vm.bSearchRoot,
                                               vm.bAllowEmpty);
        return Outcome{b, PointerState(pAttribute)};
    };
}

std::function<Outcome(AttributeManager&, ErrorLog&)> FetchOne(bool bRequired, bool bAllowEmpty)
{
    return [=](AttributeManager& item, ErrorLog& log) {
        AttributeString* pAttribute = nullptr;
        const bool b = FetchAttributeWithOneValue(kTag, kCallerVR, pAttribute, item, log, bRequired, "Missing text",
                                                  "Count text", bAllowEmpty);
        return Outcome{b, PointerState(pAttribute)};
    };
}

std::function<Outcome(AttributeManager&, ErrorLog&)> FetchTwo()
{
    return [=](AttributeManager& item, ErrorLog& log) {
        AttributeString* pAttribute = nullptr;
        const bool b =
            FetchAttributeWithTwoValues(kTag, kCallerVR, pAttribute, item, log, "Missing text", "Count text");
        return Outcome{b, PointerState(pAttribute)};
    };
}

// GetSingleValueAttribute into a text that held "OLD" with its flag set.
std::function<Outcome(AttributeManager&, ErrorLog&)> Single(bool bRequired, bool bReset)
{
    return [=](AttributeManager& item, ErrorLog& log) {
        DcsString value("OLD");
        bool bSet = true;
        const bool b = GetSingleValueAttribute<DcsString>(kInfo, kCallerVR, value, bSet, item, log, bRequired, bReset,
                                                          "Missing text", "Count text");
        return Outcome{b, Text(value) + (bSet ? " set" : " unset")};
    };
}

const char* const kNotFound = "Error: Code Value required attribute not found [DS (0008, 0100)]";
const char* const kCallerNotFound = "Error: Caller required attribute not found [DS (0008, 0100)]";
const char* const kVM0 = "Warning: Code Value optional attribute has VM=0 [CS (0008, 0100)]";
const char* const kMustNotBeEmpty =
    "Error: Code Value required attribute must not be empty. Type 1 and 1C attributes must have non-NULL data. [CS "
    "(0008, 0100)]";
const char* const kIsValidFailed = "Error: Code Value IsValid Failed [CS (0008, 0100)]";

}  // namespace

TEST(AttributeAccess, TemplateTable)
{
    const VM exact1 = {1, true, false, false, false};
    const Case cases[] = {
        // GetAttributeValue<T>: codes 0 to 5, names, VR sources, classes, the root.
        {"get: absent, optional", enumNothing, Get<DcsShortString>(nullptr, false, false), 0, "OLD (null)", {}, {}},
        {"get: absent, required", enumNothing, Get<DcsShortString>(nullptr, true, false), 5, "OLD (null)", {kNotFound}, {}},
        {"get: absent, required, caller's name", enumNothing, Get<DcsShortString>("Caller", true, false), 5, "OLD (null)",
         {kCallerNotFound}, {}},
        {"get: read", enumItemCS, Get<DcsCodeString>(nullptr, true, false), 1, "ABC", {}, {}},
        {"get: two values, first taken", enumItemTwoCS, Get<DcsCodeString>(nullptr, true, false), 1, "ABC", {}, {}},
        {"get: empty value, allowed, required", enumItemEmptyCS, Get<DcsCodeString>(nullptr, true, true), 2, "OLD", {},
         {}},
        {"get: empty value, optional", enumItemEmptyCS, Get<DcsCodeString>(nullptr, false, false), 2, "OLD", {}, {kVM0}},
        {"get: empty value, required", enumItemEmptyCS, Get<DcsCodeString>(nullptr, true, false), 4, "OLD",
         {kMustNotBeEmpty}, {}},
        {"get: no values, required", enumItemNoValueCS, Get<DcsCodeString>(nullptr, true, false), 4, "OLD",
         {kMustNotBeEmpty}, {}},
        {"get: float without values, optional", enumItemNoFloat, GetFloat(false), 2, "1.500000", {},
         {"Warning: Code Value optional attribute has VM=0 [FL (0008, 0100)]"}},
        {"get: fails its check, optional", enumItemBadCS, Get<DcsCodeString>(nullptr, false, false), 3, "OLD",
         {kIsValidFailed}, {}},
        {"get: fails its check, required", enumItemBadCS, Get<DcsCodeString>(nullptr, true, false), 3, "OLD",
         {kIsValidFailed}, {}},
        {"get: other class counts as absent, required", enumItemOtherClass, Get<DcsShortString>(nullptr, true, false), 5,
         "OLD (null)", {kNotFound}, {}},
        {"get: other class counts as absent, optional", enumItemOtherClass, Get<DcsShortString>(nullptr, false, false),
         0, "OLD (null)", {}, {}},
        {"get: a float where text is held", enumItemCS, GetFloat(true), 5, "1.500000", {kNotFound}, {}},
        {"get: no search of the root", enumRootCS, Get<DcsCodeString>(nullptr, true, false), 5, "OLD (null)",
         {kNotFound}, {}},
        {"get: date-time that does not convert, required", enumItemLOText, GetDateTime(true), 4, "19990101",
         {"Error: Code Value GetValue Failed for required attribute. [LO (0008, 0100)]"}, {}},
        {"get: date-time that does not convert, optional", enumItemLOText, GetDateTime(false), 1, "19990101", {}, {}},
        {"get: unsigned short", enumItemOtherClass, GetUS(), 1, "7", {}, {}},
        {"get: two dates into three elements", enumItemDates, GetDates(3), 1, "20240101\\20240202", {}, {}},
        {"get: two dates into an empty array", enumItemDates, GetDates(0), 1, "20240101\\20240202", {}, {}},
        {"get: a name with format characters is printed as it is", enumNothing, Get<DcsShortString>("%s%n", true, false),
         5, "OLD (null)", {"Error: %s%n required attribute not found [DS (0008, 0100)]"}, {}},
        {"get: a value with format characters is read as it is", enumItemPercent, Get<DcsShortString>(nullptr, true, false),
         1, "%s%n", {}, {}},

        // SetAttributeValue<T> and SetAttributeValueIfValid<T>.
        {"set: new attribute takes the value class's VR", enumNothing, Set(DcsShortString("XY"), "Caller"), 1, "SH:XY",
         {}, {}},
        {"set: replaces every value", enumItemTwoCS, Set(DcsCodeString("Z"), "Caller"), 1, "CS:Z", {}, {}},
        {"set: unsigned short", enumNothing, Set(static_cast<unsigned short>(9), "Caller"), 1, "US:9", {}, {}},
        {"set: float array", enumNothing, Set(Floats({1.0f, 2.0f}), "Caller"), 1, "FL:1\\2", {}, {}},
        {"set: code string array", enumNothing, Set(CodeStrings({"A", "B"}), "Caller"), 1, "CS:A\\B", {}, {}},
        {"set: date-time", enumNothing, Set(DateTime("20240101"), "Caller"), 1, "DT:20240101", {}, {}},
        {"set: empty date-time is refused", enumNothing, Set(DcsDateTime(), "Caller"), 0, ":",
         {"Error: SetAttributeValue failed to find or create Caller [SH (0008, 0100)]"}, {}},
        {"set: other class, with name", enumItemOtherClass, Set(DcsShortString("XY"), "Caller"), 0, "US:7",
         {"Error: SetAttributeValue failed to find or create Caller [SH (0008, 0100)]"}, {}},
        {"set: other class, without name", enumItemOtherClass, Set(DcsShortString("XY"), nullptr), 0, "US:7", {}, {}},
        {"set: refused value leaves the attribute without values", enumItemTwoCS,
         Set(DcsShortString("seventeen chars!!"), "Caller"), 0, ":",
         {"Error: SetAttributeValue failed to find or create Caller [SH (0008, 0100)]"}, {}},
        {"set: refused value, without name", enumNothing, Set(DcsShortString("a\\b"), nullptr), 0, ":", {}, {}},
        {"set if valid: empty writes nothing", enumNothing, SetIfValid(DcsShortString(""), "Caller"), 0, "<absent>", {},
         {}},
        {"set if valid: invalid writes nothing", enumNothing, SetIfValid(DcsCodeString("abc"), "Caller"), 0, "<absent>",
         {}, {}},
        {"set if valid: valid", enumNothing, SetIfValid(DcsCodeString("ABC"), nullptr), 1, "CS:ABC", {}, {}},
        {"set if valid: other class, the descriptor's name", enumItemOtherClass, SetIfValid(DcsCodeString("ABC"), nullptr),
         0, "US:7", {"Error: SetAttributeValue failed to find or create Code Value [SH (0008, 0100)]"}, {}},

        // FindValidAttribute<A> and FindOrCreateValidAttribute<A>.
        {"find valid: present", enumItemCS, FindValid<AttributeString>("Caller"), 1, "set", {}, {}},
        {"find valid: absent, with name", enumNothing, FindValid<AttributeString>("Caller"), 0, "null",
         {"Error: Caller attribute was not found [SH (0008, 0100)]"}, {}},
        {"find valid: absent, without name", enumNothing, FindValid<AttributeString>(nullptr), 0, "null", {}, {}},
        {"find valid: other class is absent", enumItemOtherClass, FindValid<AttributeFloat>("Caller"), 0, "null",
         {"Error: Caller attribute was not found [SH (0008, 0100)]"}, {}},
        {"find valid: fails its check, pointer stays", enumItemBadCS, FindValid<AttributeString>("Caller"), 0, "set",
         {"Error: Caller attribute fails IsValid [CS (0008, 0100)]"}, {}},
        {"find valid: fails its check, without name", enumItemBadCS, FindValid<AttributeString>(nullptr), 0, "set",
         {"Error: (0008,0100) attribute fails IsValid [CS (0008, 0100)]"}, {}},
        {"find valid: root not searched", enumRootCS, FindValid<AttributeString>(nullptr), 0, "null", {}, {}},
        {"find or create: creates", enumNothing, FindOrCreate(true, "Caller"), 1, "set :", {}, {}},
        {"find or create: found one is not checked", enumItemBadCS, FindOrCreate(true, "Caller"), 1, "set CS:abc", {},
         {}},
        {"find or create: other class", enumItemOtherClass, FindOrCreate(true, "Caller"), 0, "null US:7",
         {"Error: Caller attribute could not be created. [SH (0008, 0100)]"}, {}},
        {"find or create: without create, absent", enumNothing, FindOrCreate(false, "Caller"), 0, "null <absent>",
         {"Error: Caller attribute not found [SH (0008, 0100)]"}, {}},
        {"find or create: without create, absent, no name", enumNothing, FindOrCreate(false, nullptr), 0,
         "null <absent>", {}, {}},
        {"find or create: without create, invalid", enumItemBadCS, FindOrCreate(false, "Caller"), 0, "set CS:abc",
         {"Error: Caller attribute fails IsValid [CS (0008, 0100)]"}, {}},

        // FindAttributeCheckVM<A>: caller texts logged whole with the caller's VR.
        {"check VM: one value", enumItemCS, CheckVM<AttributeString>(exact1), 1, "set", {}, {}},
        {"check VM: two values, exact 1", enumItemTwoCS, CheckVM<AttributeString>(exact1), 0, "set",
         {"Error: Count %s%n text [AE (0008, 0100)]"}, {}},
        {"check VM: two values, at least 1", enumItemTwoCS, CheckVM<AttributeString>({1, true, true, false, false}), 1,
         "set", {}, {}},
        {"check VM: four values, at least 3", enumItemFourCS, CheckVM<AttributeString>({3, true, true, false, false}), 1,
         "set", {}, {}},
        {"check VM: two values, at least 3", enumItemTwoCS, CheckVM<AttributeString>({3, false, true, false, false}), 0,
         "set", {"Error: Count %s%n text [AE (0008, 0100)]"}, {}},
        {"check VM: four values, exactly 3", enumItemFourCS, CheckVM<AttributeString>({3, true, false, false, false}), 0,
         "set", {"Error: Count %s%n text [AE (0008, 0100)]"}, {}},
        {"check VM: absent, required", enumNothing, CheckVM<AttributeString>(exact1), 0, "null",
         {"Error: Missing %s%n text [AE (0008, 0100)]"}, {}},
        {"check VM: absent, optional", enumNothing, CheckVM<AttributeString>({1, false, false, false, false}), 0, "null",
         {}, {}},
        {"check VM: no values, empty allowed", enumItemNoValueCS, CheckVM<AttributeString>({1, true, false, false, true}),
         1, "set", {}, {}},
        {"check VM: no values, optional", enumItemNoValueCS, CheckVM<AttributeString>({1, false, false, false, false}), 0,
         "set", {}, {}},
        {"check VM: no values, required", enumItemNoValueCS, CheckVM<AttributeString>(exact1), 0, "set",
         {"Error: Count %s%n text [AE (0008, 0100)]"}, {}},
        {"check VM: other class is absent", enumItemOtherClass, CheckVM<AttributeString>(exact1), 0, "null",
         {"Error: Missing %s%n text [AE (0008, 0100)]"}, {}},
        {"check VM: root searched", enumRootCS, CheckVM<AttributeString>({1, true, false, true, false}), 1, "set", {}, {}},
        {"check VM: a sequence counts one value", enumItemSequence, CheckVM<AttributeSequence>(exact1), 1, "set", {},
         {}},
        {"check VM: a sequence never has two values", enumItemSequence,
         CheckVM<AttributeSequence>({2, true, false, false, false}), 0, "set",
         {"Error: Count %s%n text [AE (0008, 0100)]"}, {}},
        {"check VM: a sequence is not looked for in the root", enumRootSequence,
         CheckVM<AttributeSequence>({1, true, false, true, false}), 0, "null",
         {"Error: Missing %s%n text [AE (0008, 0100)]"}, {}},
        {"check VM: root not searched", enumRootCS, CheckVM<AttributeString>(exact1), 0, "null",
         {"Error: Missing %s%n text [AE (0008, 0100)]"}, {}},

        // FetchAttributeWithOneValue and FetchAttributeWithTwoValues.
        {"one value: one value", enumItemCS, FetchOne(true, false), 1, "set", {}, {}},
        {"one value: absent, optional", enumNothing, FetchOne(false, false), 0, "null", {}, {}},
        {"one value: absent, required", enumNothing, FetchOne(true, false), 0, "null",
         {"Error: Missing text [AE (0008, 0100)]"}, {}},
        {"one value: other class, optional", enumItemOtherClass, FetchOne(false, false), 0, "null",
         {"Error: Missing text [AE (0008, 0100)]"}, {}},
        {"one value: no values, required", enumItemNoValueCS, FetchOne(true, false), 0, "set",
         {"Error: Count text [AE (0008, 0100)]"}, {}},
        {"one value: no values, optional", enumItemNoValueCS, FetchOne(false, false), 0, "set", {}, {}},
        {"one value: no values, empty allowed", enumItemNoValueCS, FetchOne(true, true), 1, "set", {}, {}},
        {"one value: two values", enumItemTwoCS, FetchOne(false, false), 0, "set",
         {"Error: Count text [AE (0008, 0100)]"}, {}},
        {"two values: two values", enumItemTwoCS, FetchTwo(), 1, "set", {}, {}},
        {"two values: absent", enumNothing, FetchTwo(), 0, "null", {}, {}},
        {"two values: other class", enumItemOtherClass, FetchTwo(), 0, "null",
         {"Error: Missing text [AE (0008, 0100)]"}, {}},
        {"two values: no values", enumItemNoValueCS, FetchTwo(), 0, "set", {}, {}},
        {"two values: one value", enumItemCS, FetchTwo(), 0, "set", {"Error: Count text [AE (0008, 0100)]"}, {}},
        {"two values: four values", enumItemFourCS, FetchTwo(), 0, "set", {"Error: Count text [AE (0008, 0100)]"},
         {}},

        // GetSingleValueAttribute<T>.
        {"single: one value", enumItemCS, Single(true, true), 1, "ABC set", {}, {}},
        {"single: no values, optional", enumItemNoValueCS, Single(false, true), 0, "OLD set", {}, {}},
        {"single: no values, required", enumItemNoValueCS, Single(true, true), 0, "OLD unset",
         {"Error: Count text [AE (0008, 0100)]"}, {}},
        {"single: two values, flag kept without reset", enumItemTwoCS, Single(false, false), 0, "OLD set",
         {"Error: Count text [AE (0008, 0100)]"}, {}},
        {"single: absent, required", enumNothing, Single(true, false), 0, "OLD set",
         {"Error: Missing text [AE (0008, 0100)]"}, {}},
        {"single: absent, optional, reset", enumNothing, Single(false, true), 0, "OLD unset", {}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pName);
        AttributeManager root;
        AttributeSequence* pSequence = nullptr;
        ASSERT_TRUE(root.FindOrCreateAttribute(Tag(0x0040, 0xA730), pSequence, true));
        ASSERT_TRUE(pSequence->Allocate(1, &root));
        AttributeManager& item = *(*pSequence)[0];
        Prepare(c.nHolding, root, item);
        ErrorLog log;
        const Outcome outcome = c.call(item, log);
        EXPECT_EQ(outcome.nResult, c.nResult);
        EXPECT_EQ(outcome.strAfter, c.strAfter);
        EXPECT_EQ(Errors(log), c.errors);
        EXPECT_EQ(Warnings(log), c.warnings);
    }
}

// ---- Sequences of module objects -----------------------------------------------------

namespace {

const Tag kSequenceTag(0x0008, 0x1199);
const TagInfo kSequenceInfo(kSequenceTag, "Referenced SOP Sequence", "SQ");
const char* const kCT = "1.2.840.10008.5.1.4.1.1.501.1";

SopInstanceReference Reference(const char* pClass, const char* pInstance)
{
    SopInstanceReference reference;
    reference.SetReferencedSopClassUID(DcsUniqueIdentifier(pClass));
    reference.SetReferencedSopInstanceUID(DcsUniqueIdentifier(pInstance));
    return reference;
}

Array1D<SopInstanceReference> References(const std::vector<std::pair<const char*, const char*>>& uids)
{
    Array1D<SopInstanceReference> references;
    for (const auto& uid : uids)
        references.Add(Reference(uid.first, uid.second));
    return references;
}

uint64_t ItemsOf(AttributeManager& manager)
{
    AttributeSequence* pSequence = nullptr;
    if (!manager.FindAttribute(kSequenceTag, pSequence) || !pSequence)
        return 999;
    return pSequence->GetNumberOfItems();
}

}  // namespace

TEST(AttributeAccess, SetAttributeSequenceWritesEveryItemUnderThePath)
{
    struct Case {
        const char* pName;
        std::vector<std::pair<const char*, const char*>> uids;
        bool bResult;
        std::vector<std::string> errors;
    };
    const Case cases[] = {
        {"no items", {}, true, {}},
        {"two valid items", {{kCT, "1.2.3"}, {kCT, "1.2.4"}}, true, {}},
        {"second item refuses its class UID",
         {{kCT, "1.2.3"}, {"1.x", "1.2.4"}},
         false,
         {"Error: Unable to save Referenced SOP Class UID in manager [Path: SQ (0008, 1199) -> UI (0008, 1150)]"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pName);
        AttributeManager manager;
        // Three earlier items are replaced.
        AttributeSequence* pOld = nullptr;
        ASSERT_TRUE(manager.FindOrCreateAttribute(kSequenceTag, pOld, true));
        ASSERT_TRUE(pOld->Allocate(3, &manager));
        ErrorLog log;
        EXPECT_EQ(SetAttributeSequence(References(c.uids), kSequenceInfo, manager, log), c.bResult);
        EXPECT_EQ(Errors(log), c.errors);
        EXPECT_EQ(log.GetPathDepth(), 0u);
        ASSERT_EQ(ItemsOf(manager), c.uids.size());
        AttributeSequence* pSequence = nullptr;
        ASSERT_TRUE(manager.FindAttribute(kSequenceTag, pSequence));
        for (uint32_t i = 0; i < c.uids.size(); ++i) {
            EXPECT_EQ((*pSequence)[i]->GetParent(), &manager);
            SopInstanceReference read;
            ErrorLog readLog;
            read.UpdateAttributes(*(*pSequence)[i], readLog);
            EXPECT_EQ(Text(read.GetReferencedSopInstanceUID()), c.uids[i].second);
        }
    }
}

TEST(AttributeAccess, SetAttributeSequenceOnATagOfAnotherClass)
{
    // The array form and the single-object form have their own texts (the typo is the
    // single form's).
    for (const bool bSingle : {false, true}) {
        SCOPED_TRACE(bSingle ? "single object" : "array");
        AttributeManager manager;
        AttributeUnsignedInt16Bit other;
        other.SetTag(kSequenceTag);
        other.SetValue(static_cast<unsigned short>(1));
        ASSERT_TRUE(manager.AddAttribute(other));
        ErrorLog log;
        const bool b = bSingle ? SetAttributeSequence(Reference(kCT, "1.2"), kSequenceInfo, manager, log)
                               : SetAttributeSequence(References({{kCT, "1.2"}}), kSequenceInfo, manager, log);
        EXPECT_FALSE(b);
        EXPECT_EQ(Errors(log), std::vector<std::string>{std::string("Error: ") +
                                                        (bSingle ? "SetAttribtueSequence" : "SetAttributeSequence") +
                                                        " failed to find or create Referenced SOP Sequence [SQ (0008, "
                                                        "1199)]"});
        EXPECT_EQ(log.GetPathDepth(), 0u);
    }
}

TEST(AttributeAccess, SetAttributeSequenceSingleObjectLeavesOneItem)
{
    AttributeManager manager;
    AttributeSequence* pOld = nullptr;
    ASSERT_TRUE(manager.FindOrCreateAttribute(kSequenceTag, pOld, true));
    ASSERT_TRUE(pOld->Allocate(3, &manager));
    ErrorLog log;
    EXPECT_TRUE(SetAttributeSequence(Reference(kCT, "1.2.9"), kSequenceInfo, manager, log));
    EXPECT_EQ(ItemsOf(manager), 1u);
    EXPECT_EQ(log.NumErrors(), 0);
}

TEST(AttributeAccess, GetAttributeSequenceTable)
{
    const char* const kMissingClass = "Error: Missing required attribute Referenced SOP Class UID [Path: SQ (0008, "
                                      "1199) -> UI (0008, 1150)]";
    struct Case {
        const char* pName;
        int nItems;           // -1: no sequence; items beyond the first two lack the class UID
        bool bRequired;
        const char* pName2;   // the caller's name
        uint32_t nArrayAfter;  // the array held 5 references before
        bool bResult;
        std::vector<std::string> errors;
        std::vector<std::string> warnings;
    };
    const Case cases[] = {
        {"absent, optional", -1, false, nullptr, 5, true, {}, {}},
        {"absent, required", -1, true, nullptr, 5, false,
         {"Error: Referenced SOP Sequence required sequence attribute not found [SQ (0008, 1199)]"}, {}},
        {"absent, required, caller's name", -1, true, "Caller", 5, false,
         {"Error: Caller required sequence attribute not found [SQ (0008, 1199)]"}, {}},
        {"no items, optional", 0, false, nullptr, 5, true, {},
         {"Warning: Referenced SOP Sequence optional sequence attribute has no items [SQ (0008, 1199)]"}},
        {"no items, required", 0, true, nullptr, 0, true, {}, {}},
        {"two good items", 2, true, nullptr, 2, true, {}, {}},
        {"third item fails", 3, false, nullptr, 3, false,
         {kMissingClass,
          "Error: Error in sequence item 2 for attribute Referenced SOP Sequence [Path: SQ (0008, 1199)]"},
         {}},
        {"third item fails, caller's name", 3, false, "Caller", 3, false,
         {kMissingClass, "Error: Error in sequence item 2 for attribute Caller [Path: SQ (0008, 1199)]"}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pName);
        AttributeManager manager;
        if (c.nItems >= 0) {
            AttributeSequence* pSequence = nullptr;
            ASSERT_TRUE(manager.FindOrCreateAttribute(kSequenceTag, pSequence, true));
            ASSERT_TRUE(pSequence->Allocate(static_cast<uint64_t>(c.nItems), &manager));
            for (int i = 0; i < c.nItems; ++i) {
                ErrorLog scratch;
                SopInstanceReference reference = Reference(kCT, ("1.2." + std::to_string(i)).c_str());
                reference.GetAttributes(*(*pSequence)[static_cast<uint64_t>(i)], scratch);
                if (i >= 2)
                    (*pSequence)[static_cast<uint64_t>(i)]->DeleteAttribute(Tag(0x0008, 0x1150));
            }
        }
        Array1D<SopInstanceReference> references = References({{"5.5", "5.5.1"}, {"5.5", "5.5.2"}, {"5.5", "5.5.3"},
                                                               {"5.5", "5.5.4"}, {"5.5", "5.5.5"}});
        AttributeSequence* pSequence = nullptr;
        ErrorLog log;
        EXPECT_EQ(GetAttributeSequence(pSequence, references, kSequenceInfo, manager, c.pName2, log, c.bRequired),
                  c.bResult);
        EXPECT_EQ(Errors(log), c.errors);
        std::vector<std::string> warnings;
        for (int i = 0; i < log.NumWarnings(); ++i)
            warnings.push_back(Text(log.GetWarning(static_cast<uint32_t>(i))));
        EXPECT_EQ(warnings, c.warnings);
        EXPECT_EQ(log.GetPathDepth(), 0u);
        EXPECT_EQ(pSequence != nullptr, c.nItems >= 0);
        ASSERT_EQ(references.GetSize(), c.nArrayAfter);
        if (c.nItems > 0) {
            // Every item was read, also after the failed one.
            for (int i = 0; i < c.nItems; ++i)
                EXPECT_EQ(Text(references[static_cast<uint32_t>(i)].GetReferencedSopInstanceUID()),
                          "1.2." + std::to_string(i));
        } else if (c.nArrayAfter == 5) {
            EXPECT_EQ(Text(references[0].GetReferencedSopInstanceUID()), "5.5.1");
        }
    }
}

TEST(AttributeAccess, GetAttributeSequenceKeepsElementsOfTheSameCount)
{
    // An array of the item count keeps its elements; the strict reads of the items
    // replace only what the items hold.
    AttributeManager manager;
    AttributeSequence* pSequence = nullptr;
    ASSERT_TRUE(manager.FindOrCreateAttribute(kSequenceTag, pSequence, true));
    ASSERT_TRUE(pSequence->Allocate(1, &manager));
    AttributeString instance(DcsString("1.9"), AttributeString::enumUI);
    instance.SetTag(Tag(0x0008, 0x1155));
    ASSERT_TRUE((*pSequence)[0]->AddAttribute(instance));
    Array1D<SopInstanceReference> references = References({{"7.7", "7.7.7"}});
    ErrorLog log;
    AttributeSequence* pFound = nullptr;
    EXPECT_FALSE(GetAttributeSequence(pFound, references, kSequenceInfo, manager, nullptr, log, true));
    EXPECT_EQ(Text(references[0].GetReferencedSopClassUID()), "7.7");
    EXPECT_EQ(Text(references[0].GetReferencedSopInstanceUID()), "1.9");
}

TEST(AttributeAccess, DeleteArrayDestroysLastFirstAndNullsThePointer)
{
    static std::vector<int> order;
    struct Counted {
        int n = 0;
        ~Counted() { order.push_back(n); }
    };
    Counted* pArray = new Counted[3];
    for (int i = 0; i < 3; ++i)
        pArray[i].n = i;
    order.clear();
    DeleteArray(pArray);
    EXPECT_EQ(pArray, nullptr);
    EXPECT_EQ(order, (std::vector<int>{2, 1, 0}));
    DeleteArray(pArray);  // a null pointer is left alone
    EXPECT_EQ(pArray, nullptr);
}

// ---- Path scope ------------------------------------------------------------------------

namespace {

bool LeaveEarly(ErrorLog& log, bool bEarly)
{
    ErrorLogPathScope scope(log, Tag(0x0040, 0xA730));
    if (bEarly)
        return false;
    log.AddError(DcsString("inside"));
    return true;
}

void Throw(ErrorLog& log)
{
    ErrorLogPathScope scope(log, Tag(0x0040, 0xA730));
    throw std::runtime_error("leaving");
}

}  // namespace

TEST(AttributeAccess, ErrorLogPathScopePopsOnEveryWayOut)
{
    ErrorLog log;
    log.PushPath(Tag(0x0008, 0x1115));
    EXPECT_TRUE(LeaveEarly(log, false));
    EXPECT_EQ(log.GetPathDepth(), 1u);
    EXPECT_FALSE(LeaveEarly(log, true));
    EXPECT_EQ(log.GetPathDepth(), 1u);
    EXPECT_THROW(Throw(log), std::runtime_error);
    EXPECT_EQ(log.GetPathDepth(), 1u);
    EXPECT_EQ(Text(log.GetError(0)), "Error: inside [Path: SQ (0008, 1115) -> SQ (0040, A730)]");

    // Taking over an entry its owner pushed; a null log does nothing.
    log.PushPath(Tag(0x0008, 0x1199));
    { ErrorLogPathScope adopted(&log); }
    EXPECT_EQ(log.GetPathDepth(), 1u);
    { ErrorLogPathScope none(nullptr); }
    EXPECT_EQ(log.GetPathDepth(), 1u);
}
