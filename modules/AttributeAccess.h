// Attribute access templates: the one way modules, macros and sequence items move
// their values between their records and an AttributeManager, with one set of
// messages for missing, empty, invalid and miscounted attributes.
//
// Every template reports into the caller's ErrorLog only and holds no state. A
// tag held by an attribute of another class than the one a value type needs
// counts as absent for the finding templates and as a failure for the creating
// ones (nothing is replaced). Texts that come from a data set (values) are only
// ever arguments of FormatString, never its format.
//
// Value types and the attribute class each one uses (writing and reading alike):
//   short, unsigned short, int, unsigned int, float, double and Array1D of them:
//       the numeric attribute class of that element type (SS, US, SL, UL, FL, FD);
//   every DcsString value class (DA, TM, UT, ST, LT, SH, LO, CS, UI, DS, IS, AE, AS),
//   DcsDateTime, DcsPersonName and Array1D of the text classes: AttributeString,
//       written with the VR of the value class.
// A plain DcsString can be read (as text of any VR) but not written: it names no VR.
//
// Depends on core (ErrorLog, Tag, value types), attributes (manager, attribute
// classes) and dicosfile (LookupVR for the dictionary VR of some messages).
#ifndef ZORVA_MODULES_ATTRIBUTEACCESS_H
#define ZORVA_MODULES_ATTRIBUTEACCESS_H

#include <cstdint>
#include <string>
#include <type_traits>

#include "attributes/AttributeManager.h"
#include "attributes/AttributeNumeric.h"
#include "attributes/AttributeSequence.h"
#include "attributes/AttributeString.h"
#include "core/Array1D.h"
#include "core/DcsValueTypes.h"
#include "core/ErrorLog.h"
#include "core/Tag.h"

namespace ZORVA {

// Result of GetAttributeValue<T>; callers test the numbers.
typedef int GetAttributeValueResult;
enum GET_ATTRIBUTE_VALUE_RESULT {
    enumAttributeAbsent = 0,          // absent, not required; nothing logged
    enumAttributeRead = 1,            // value taken (also: optional value that did not convert, with a warning)
    enumAttributeEmpty = 2,           // present without value, accepted (warning when optional and not allowed)
    enumAttributeInvalid = 3,         // present, not empty, fails its own check; error
    enumAttributeRequiredUnread = 4,  // required and empty (not allowed), or its value did not convert; error
    enumAttributeRequiredAbsent = 5   // required and absent; error
};

// Pops one sequence path entry of a log when it goes out of scope, on every way out
// (return or exception). Built with a log and a tag it pushes the entry itself; built
// with a log pointer it takes over an entry its owner pushed. A null log does nothing.
class ErrorLogPathScope {
public:
    ErrorLogPathScope(ErrorLog& errorlog, const Tag& tag);
    explicit ErrorLogPathScope(ErrorLog* pErrorLog);
    ~ErrorLogPathScope();
    ErrorLogPathScope(const ErrorLogPathScope&) = delete;
    ErrorLogPathScope& operator=(const ErrorLogPathScope&) = delete;

private:
    ErrorLog* m_pErrorLog;  // null when there is nothing to pop
};

// Destroys the elements of an array made with new[] (last first), frees it and nulls
// the pointer; a null pointer is left alone.
template <class T>
void DeleteArray(T*& pArray)
{
    delete[] pArray;
    pArray = nullptr;
}

namespace AttributeAccessDetail {

// Shared pieces of the templates (AttributeAccess.cpp).
// The caller's name, else the descriptor's, else "".
const char* NameOf(const char* pName, const TagInfo& tagInfo);
// The name for messages that must name something: the caller's, else "(GGGG,EEEE)".
std::string NameOrTag(const char* pName, const Tag& tag);
// The dictionary's VR for the tag in this manager ("" when unknown).
DcsString DictionaryVR(const Tag& tag, AttributeManager& manager);
// One error or warning: pFormat (system text) with pArgument as its only argument.
void LogError(ErrorLog& errorlog, const DcsString& vr, const Tag& tag, const char* pFormat, const char* pArgument);
void LogWarning(ErrorLog& errorlog, const DcsString& vr, const Tag& tag, const char* pFormat,
                const char* pArgument);
// A whole caller text logged as it stands (no formatting); a null text logs "".
void LogText(ErrorLog& errorlog, const DcsString& vr, const Tag& tag, const char* pText);
// Text of a value for a message: UTF-8, "__NULL__" for a value without any text object.
std::string ValueText(const DcsString& value);
// The first value of a string attribute, null when there is none.
const DcsString* FirstValue(const AttributeString& attribute);

// How one value type is held in an attribute. Unsupported types have no traits and
// do not compile.
template <class T, class Enable = void>
struct ValueTraits;

template <class A>
struct NumericTraits {
    typedef A Attribute;
    template <class V>
    static bool Store(A& attribute, const V& value) { return attribute.SetValue(value); }
    template <class V>
    static bool Take(const A& attribute, V& value) { return attribute.GetValue(value); }
    static const bool bWritable = true;
};

template <> struct ValueTraits<short> : NumericTraits<AttributeSignedInt16Bit> {};
template <> struct ValueTraits<unsigned short> : NumericTraits<AttributeUnsignedInt16Bit> {};
template <> struct ValueTraits<int> : NumericTraits<AttributeSignedInt32Bit> {};
template <> struct ValueTraits<unsigned int> : NumericTraits<AttributeUnsignedInt32Bit> {};
template <> struct ValueTraits<float> : NumericTraits<AttributeFloat> {};
template <> struct ValueTraits<double> : NumericTraits<AttributeDouble> {};
template <class V>
struct ValueTraits<Array1D<V>, typename std::enable_if<std::is_arithmetic<V>::value>::type>
    : NumericTraits<typename ValueTraits<V>::Attribute> {};

// One text value of a DcsString class: the first value is copied.
template <class V>
struct ValueTraits<V, typename std::enable_if<std::is_base_of<DcsString, V>::value>::type> {
    typedef AttributeString Attribute;
    static bool Store(AttributeString& attribute, const V& value) { return attribute.SetValue(value); }
    static bool Take(const AttributeString& attribute, V& value)
    {
        return attribute.GetValue(static_cast<DcsString&>(value));
    }
    static const bool bWritable = !std::is_same<V, DcsString>::value;
};

// A value parsed from the first text value (a date-time from DT text, a person name
// into its components).
template <class V>
struct ParsedFirstValueTraits {
    typedef AttributeString Attribute;
    static bool Store(AttributeString& attribute, const V& value) { return attribute.SetValue(value); }
    static bool Take(const AttributeString& attribute, V& value)
    {
        const DcsString* pFirst = FirstValue(attribute);
        if (!pFirst)
            return false;
        V parsed;
        if (!parsed.Set(*pFirst))
            return false;
        value = parsed;
        return true;
    }
    static const bool bWritable = true;
};
template <>
struct ValueTraits<DcsDateTime> : ParsedFirstValueTraits<DcsDateTime> {};
template <>
struct ValueTraits<DcsPersonName> : ParsedFirstValueTraits<DcsPersonName> {};

// All values of a text attribute: the array takes the number of values (released and
// re-sized only when the size differs) and element i is built from value i.
template <class V>
struct ValueTraits<Array1D<V>, typename std::enable_if<std::is_base_of<DcsString, V>::value>::type> {
    typedef AttributeString Attribute;
    static bool Store(AttributeString& attribute, const Array1D<V>& values) { return attribute.SetValue(values); }
    static bool Take(const AttributeString& attribute, Array1D<V>& values)
    {
        const uint32_t nValues = attribute.GetSize();
        if (values.GetSize() != nValues) {
            values.FreeMemory();
            if (nValues != 0 && !values.SetSize(nValues, false))
                return true;  // out of memory: the array stays empty
        }
        for (uint32_t i = 0; i < nValues; ++i) {
            const DcsString* pValue = attribute[i];
            values[i] = pValue ? V(*pValue) : V();
        }
        return true;
    }
    static const bool bWritable = true;
};

// The look-up every finding template makes: a sequence is looked up in the given
// manager only, whatever the search flag says.
template <class A>
bool Find(AttributeManager& manager, const Tag& tag, A*& pAttribute, bool bSearchRoot)
{
    const bool bRoot = std::is_same<A, AttributeSequence>::value ? false : bSearchRoot;
    pAttribute = nullptr;
    const bool bFound = manager.FindAttribute(tag, pAttribute, bRoot);
    if (!bFound)
        pAttribute = nullptr;
    return bFound && pAttribute;
}

}  // namespace AttributeAccessDetail

// ---- Writing one value ---------------------------------------------------------------

// Finds or creates the attribute of the value type's class under the tag (this manager
// only) and replaces its values by the value with the value class's VR. On failure (a
// tag held by another class, or the value refused by its own check, which leaves the
// attribute without values) logs "SetAttributeValue failed to find or create %s" with
// the name and the dictionary's VR when a name is given; false.
template <class T>
bool SetAttributeValue(const T& value, const Tag& tag, AttributeManager& manager, const char* pName,
                       ErrorLog& errorlog)
{
    typedef AttributeAccessDetail::ValueTraits<T> Traits;
    static_assert(Traits::bWritable, "a plain DcsString names no VR: write a value class");
    typename Traits::Attribute* pAttribute = nullptr;
    if (manager.FindOrCreateAttribute(tag, pAttribute, true, false) && pAttribute && Traits::Store(*pAttribute, value))
        return true;
    if (pName)
        AttributeAccessDetail::LogError(errorlog, AttributeAccessDetail::DictionaryVR(tag, manager), tag,
                                        "SetAttributeValue failed to find or create %s", pName);
    return false;
}

template <class T>
bool SetAttributeValue(const T& value, const TagInfo& tagInfo, AttributeManager& manager, const char* pName,
                       ErrorLog& errorlog)
{
    return SetAttributeValue<T>(value, tagInfo.GetTag(), manager, pName, errorlog);
}

// Writes a text value only when it is not empty and passes its own check (false,
// nothing written or logged otherwise); then as SetAttributeValue<T>, a null name
// standing for the descriptor's name.
template <class T>
bool SetAttributeValueIfValid(const T& value, const TagInfo& tagInfo, AttributeManager& manager,
                              const char* pName, ErrorLog& errorlog)
{
    static_assert(std::is_base_of<DcsString, T>::value, "SetAttributeValueIfValid takes a DcsString value class");
    if (value.IsEmpty() || !value.IsValid())
        return false;
    return SetAttributeValue<T>(value, tagInfo.GetTag(), manager, pName ? pName : tagInfo.GetName(), errorlog);
}

// ---- Reading one value ---------------------------------------------------------------

// Reads the attribute of the tag (this manager only) into the value and says what it
// found with a GET_ATTRIBUTE_VALUE_RESULT; the messages name the caller's name or,
// when it is null, the descriptor's. The value changes only when it is read (1).
template <class T>
GetAttributeValueResult GetAttributeValue(typename AttributeAccessDetail::ValueTraits<T>::Attribute*& pAttribute,
                                          T& value, const TagInfo& tagInfo, AttributeManager& manager,
                                          const char* pName, ErrorLog& errorlog, bool bRequired, bool bAllowEmpty)
{
    using namespace AttributeAccessDetail;
    typedef ValueTraits<T> Traits;
    const Tag tag = tagInfo.GetTag();
    const char* pShown = NameOf(pName, tagInfo);
    if (!Find(manager, tag, pAttribute, false)) {
        if (!bRequired)
            return enumAttributeAbsent;
        LogError(errorlog, DcsString(tagInfo.GetVR()), tag, "%s required attribute not found", pShown);
        return enumAttributeRequiredAbsent;
    }
    if (pAttribute->GetSizeInBytes() == 0) {
        if (bAllowEmpty)
            return enumAttributeEmpty;
        if (!bRequired) {
            LogWarning(errorlog, pAttribute->GetVR(), tag, "%s optional attribute has VM=0", pShown);
            return enumAttributeEmpty;
        }
        LogError(errorlog, pAttribute->GetVR(), tag,
                 "%s required attribute must not be empty. Type 1 and 1C attributes must have non-NULL data.", pShown);
        return enumAttributeRequiredUnread;
    }
    if (!pAttribute->IsValid()) {
        LogError(errorlog, pAttribute->GetVR(), tag, "%s IsValid Failed", pShown);
        return enumAttributeInvalid;
    }
    if (Traits::Take(*pAttribute, value))
        return enumAttributeRead;
    if (bRequired) {
        LogError(errorlog, pAttribute->GetVR(), tag, "%s GetValue Failed for required attribute.", pShown);
        return enumAttributeRequiredUnread;
    }
    // An optional value that does not convert is passed over quietly; the value keeps
    // what it held.
    return enumAttributeRead;
}

// ---- Finding an attribute the caller reads itself ------------------------------------

// Finds the attribute of class A (this manager only) and requires its own check to
// pass. Absent: "%s attribute was not found" with the dictionary VR when a name is
// given, silent otherwise. Failing its check: "%s attribute fails IsValid" with the
// attribute's VR (named by the tag when no name is given); the pointer stays set.
template <class A>
bool FindValidAttribute(const Tag& tag, AttributeManager& manager, A*& pAttribute, const char* pName,
                        ErrorLog& errorlog)
{
    using namespace AttributeAccessDetail;
    if (!Find(manager, tag, pAttribute, false)) {
        if (pName)
            LogError(errorlog, DictionaryVR(tag, manager), tag, "%s attribute was not found", pName);
        return false;
    }
    if (pAttribute->IsValid())
        return true;
    LogError(errorlog, pAttribute->GetVR(), tag, "%s attribute fails IsValid", NameOrTag(pName, tag).c_str());
    return false;
}

template <class A>
bool FindValidAttribute(const TagInfo& tagInfo, AttributeManager& manager, A*& pAttribute, const char* pName,
                        ErrorLog& errorlog)
{
    return FindValidAttribute<A>(tagInfo.GetTag(), manager, pAttribute, pName, errorlog);
}

// With bCreate: finds or creates the attribute (a found one is not checked); failure
// logs "%s attribute could not be created." with the dictionary VR. Without: as
// FindValidAttribute<A>, the absence message being "%s attribute not found".
template <class A>
bool FindOrCreateValidAttribute(const Tag& tag, AttributeManager& manager, A*& pAttribute, bool bCreate,
                                const char* pName, ErrorLog& errorlog)
{
    using namespace AttributeAccessDetail;
    if (bCreate) {
        pAttribute = nullptr;
        if (manager.FindOrCreateAttribute(tag, pAttribute, true, false) && pAttribute)
            return true;
        pAttribute = nullptr;
        LogError(errorlog, DictionaryVR(tag, manager), tag, "%s attribute could not be created.",
                 NameOrTag(pName, tag).c_str());
        return false;
    }
    if (!Find(manager, tag, pAttribute, false)) {
        if (pName)
            LogError(errorlog, DictionaryVR(tag, manager), tag, "%s attribute not found", pName);
        return false;
    }
    if (pAttribute->IsValid())
        return true;
    LogError(errorlog, pAttribute->GetVR(), tag, "%s attribute fails IsValid", NameOrTag(pName, tag).c_str());
    return false;
}

// Finds the attribute of class A (the top-level manager too with bSearchRoot, except
// for a sequence) and checks its number of values: exactly n, or at least n with
// bAtLeast. The caller's texts are logged whole with the caller's VR text: the
// missing text when a required attribute is absent, the count text when the count
// fails. A present attribute without values passes with bAllowEmpty, fails silently
// when not required and goes to the count check when required. An absent attribute
// gives false also when it is optional (callers tell the two apart by the error count).
template <class A>
bool FindAttributeCheckVM(const Tag& tag, const DcsString& strVR, uint32_t nCount, A*& pAttribute,
                          AttributeManager& manager, ErrorLog& errorlog, bool bRequired, const char* pMissing,
                          const char* pCountText, bool bAtLeast, bool bSearchRoot, bool bAllowEmpty)
{
    using namespace AttributeAccessDetail;
    if (!Find(manager, tag, pAttribute, bSearchRoot)) {
        if (bRequired)
            LogText(errorlog, strVR, tag, pMissing);
        return false;
    }
    const uint32_t nValues = pAttribute->GetNumberOfValues();
    if (nValues == 0) {
        if (bAllowEmpty)
            return true;
        if (!bRequired)
            return false;
    }
    if (bAtLeast ? nValues >= nCount : nValues == nCount)
        return true;
    LogText(errorlog, strVR, tag, pCountText);
    return false;
}

template <class A>
bool FindAttributeCheckVM(const TagInfo& tagInfo, const DcsString& strVR, uint32_t nCount, A*& pAttribute,
                          AttributeManager& manager, ErrorLog& errorlog, bool bRequired, const char* pMissing,
                          const char* pCountText, bool bAtLeast, bool bSearchRoot, bool bAllowEmpty)
{
    return FindAttributeCheckVM<A>(tagInfo.GetTag(), strVR, nCount, pAttribute, manager, errorlog, bRequired,
                                   pMissing, pCountText, bAtLeast, bSearchRoot, bAllowEmpty);
}

// The single-value fetch of a text attribute (this manager only). Absent: false, the
// not-found text logged when required. Held by another class: the not-found text,
// false. Without values: true with bAllowEmpty; otherwise the count text when
// required, false silently when not. Exactly one value: true. Any other count: the
// count text, false. Messages carry the caller's VR text and the tag.
bool FetchAttributeWithOneValue(const Tag& tag, const DcsString& strVR, AttributeString*& pAttribute,
                                AttributeManager& manager, ErrorLog& errorlog, bool bRequired, const char* pNotFound,
                                const char* pCountText, bool bAllowEmpty);

// The two-value fetch of a text attribute (this manager only). Absent or without
// values: false silently. Held by another class: the not-found text, false. Exactly
// two values: true. Any other count: the count text, false.
bool FetchAttributeWithTwoValues(const Tag& tag, const DcsString& strVR, AttributeString*& pAttribute,
                                 AttributeManager& manager, ErrorLog& errorlog, const char* pNotFound,
                                 const char* pCountText);

// Reads one value into a target with a set flag (this manager only). Exactly one
// value: the target takes it and bSet becomes true; true. Present without values and
// not required: nothing, false. Any other count, or no value when required: the count
// text. Absent: the missing text when required. With bReset, bSet is cleared after an
// absence or an error. Messages carry the caller's VR text and the tag.
template <class T>
bool GetSingleValueAttribute(const TagInfo& tagInfo, const DcsString& strVR, T& value, bool& bSet,
                             AttributeManager& manager, ErrorLog& errorlog, bool bRequired, bool bReset,
                             const char* pMissing, const char* pCountText)
{
    typedef AttributeAccessDetail::ValueTraits<T> Traits;
    typename Traits::Attribute* pAttribute = nullptr;
    const Tag tag = tagInfo.GetTag();
    if (!AttributeAccessDetail::Find(manager, tag, pAttribute, false)) {
        if (bRequired)
            AttributeAccessDetail::LogText(errorlog, strVR, tag, pMissing);
        if (bReset)
            bSet = false;
        return false;
    }
    const uint32_t nValues = pAttribute->GetNumberOfValues();
    if (nValues == 0 && !bRequired)
        return false;
    if (nValues == 1) {
        T taken;
        if (Traits::Take(*pAttribute, taken)) {
            value = taken;
            bSet = true;
            return true;
        }
    }
    AttributeAccessDetail::LogText(errorlog, strVR, tag, pCountText);
    if (bReset)
        bSet = false;
    return false;
}

// ---- Sequences of module objects -----------------------------------------------------

// Finds or creates the sequence (this manager only) and writes element i of the array
// into item i with the element's GetAttributes, under the sequence's path entry; all
// earlier items are deleted first (an empty array leaves a sequence without items). A
// sequence that cannot be made logs "SetAttributeSequence failed to find or create %s"
// with the descriptor's name and VR. True when no error was added to the log.
template <class T>
bool SetAttributeSequence(const Array1D<T>& items, const TagInfo& tagInfo, AttributeManager& manager,
                          ErrorLog& errorlog)
{
    const int nErrors = errorlog.NumErrors();
    const Tag tag = tagInfo.GetTag();
    AttributeSequence* pSequence = nullptr;
    if (manager.FindOrCreateAttribute(tag, pSequence, true, false) && pSequence) {
        ErrorLogPathScope path(errorlog, tag);
        if (pSequence->Allocate(items.GetSize(), &manager)) {
            for (uint32_t i = 0; i < items.GetSize(); ++i) {
                AttributeManager* pItem = (*pSequence)[i];
                if (pItem)
                    const_cast<T&>(items[i]).GetAttributes(*pItem, errorlog);  // writes do not change the item
            }
        }
    } else {
        AttributeAccessDetail::LogError(errorlog, DcsString(tagInfo.GetVR()), tag,
                                        "SetAttributeSequence failed to find or create %s",
                                        AttributeAccessDetail::NameOf(nullptr, tagInfo));
    }
    return errorlog.NumErrors() == nErrors;
}

// The same with one object written into the only item.
template <class T>
bool SetAttributeSequence(const T& item, const TagInfo& tagInfo, AttributeManager& manager, ErrorLog& errorlog)
{
    const int nErrors = errorlog.NumErrors();
    const Tag tag = tagInfo.GetTag();
    AttributeSequence* pSequence = nullptr;
    if (manager.FindOrCreateAttribute(tag, pSequence, true, false) && pSequence) {
        ErrorLogPathScope path(errorlog, tag);
        if (pSequence->Allocate(1, &manager) && (*pSequence)[0])
            const_cast<T&>(item).GetAttributes(*(*pSequence)[0], errorlog);
    } else {
        AttributeAccessDetail::LogError(errorlog, DcsString(tagInfo.GetVR()), tag,
                                        "SetAttribtueSequence failed to find or create %s",
                                        AttributeAccessDetail::NameOf(nullptr, tagInfo));
    }
    return errorlog.NumErrors() == nErrors;
}

// Reads the items of the sequence (this manager only) into the array with each
// element's SetAttributes, under the sequence's path entry. Absent: an error when
// required, else nothing. Present without items and optional: a warning, the array
// untouched. Otherwise the array takes the number of items (fresh elements only when
// the size differs) and every failed item adds "Error in sequence item <i> for
// attribute <name>". True when no error was added to the log.
template <class T>
bool GetAttributeSequence(AttributeSequence*& pSequence, Array1D<T>& items, const TagInfo& tagInfo,
                          AttributeManager& manager, const char* pName, ErrorLog& errorlog, bool bRequired)
{
    using namespace AttributeAccessDetail;
    const int nErrors = errorlog.NumErrors();
    const Tag tag = tagInfo.GetTag();
    const char* pShown = NameOf(pName, tagInfo);
    if (!Find(manager, tag, pSequence, false)) {
        if (bRequired)
            LogError(errorlog, DcsString(tagInfo.GetVR()), tag, "%s required sequence attribute not found", pShown);
        return errorlog.NumErrors() == nErrors;
    }
    const uint64_t nItems = pSequence->GetNumberOfItems();
    if (nItems == 0 && !bRequired) {
        LogWarning(errorlog, pSequence->GetVR(), tag, "%s optional sequence attribute has no items", pShown);
        return errorlog.NumErrors() == nErrors;
    }
    ErrorLogPathScope path(errorlog, tag);
    if (nItems > UINT32_MAX) {
        errorlog.AddError(DcsString(FormatString("Sequence %s has too many items", pShown).c_str()));
        return false;
    }
    if (items.GetSize() != nItems) {
        items.FreeMemory();
        if (nItems != 0 && !items.SetSize(static_cast<uint32_t>(nItems), false)) {
            errorlog.AddError(DcsString("Failed allocating memory"));
            return false;
        }
    }
    for (uint32_t i = 0; i < items.GetSize(); ++i) {
        AttributeManager* pItem = (*pSequence)[i];
        if (!pItem || !items[i].SetAttributes(*pItem, errorlog)) {
            std::string message = FormatString("Error in sequence item %u for attribute ", i);
            message += pShown;
            errorlog.AddError(DcsString(message.c_str()));
        }
    }
    return errorlog.NumErrors() == nErrors;
}

}  // namespace ZORVA

#endif  // ZORVA_MODULES_ATTRIBUTEACCESS_H
