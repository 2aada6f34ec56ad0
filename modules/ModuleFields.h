// Module field tables: a module describes its attributes once, in a constant table
// bound to the members of its implementation record, and generic code runs the
// strict read, lenient read, write, validation, comparison and release over it
// through the attribute access templates (AttributeAccess.h).
//
// How to write a module
// ---------------------
// 1. The record: a plain struct (or class) with one member per attribute, value
//    classes the attribute takes (DcsShortString, DcsDateTime, unsigned short, ...),
//    plus a bool presence flag beside each optional value that has one.
// 2. The table, in the module's .cpp, constant data only (so that nothing waits for
//    static initialisation), in the order the module reads and writes the values:
//
//        using namespace ModuleFields;
//        typedef GeneralSeriesModule::ImplGeneralSeries Impl;
//        constexpr FieldOf<Impl, DcsString, AsVR<DcsDate>> kSeriesDate(
//            &Impl::m_strSeriesDate,
//            {0x0008, 0x0021, "Series Date", "DA", enumType1,                // tag, name, VR, type
//             enumReadOneValue, enumWriteValue, enumValidateValue,           // rules
//             {"Missing required attribute Series Date",                     // not found
//              "Series Date must have 1 value",                              // value count
//              "Unable to save Series Date in manager",                      // unable to save
//              "Series Data is invalid. %s",                                 // is invalid
//              "Series Date must have a valid value"}});                     // must have a valid value
//        constexpr FieldOf<Impl, DcsLongString> kDescription(
//            &Impl::m_strDescription, {...}, {&Impl::m_bHasDescription});  // presence flag
//        constexpr const Field<Impl>* kFields[] = {&kSeriesDate, &kDescription, ...};
//        constexpr FieldTable<Impl> kTable(kFields);
//
//    A member held in its own value class needs no codec (FieldOf<Impl, DcsShortString>);
//    one held in another form names a codec (AsVR<DcsDate> above; DateTimeFromText; a
//    module's own struct with ReadAs, WriteAs, Load and Save for an enumeration kept as
//    a number). A list of module objects held as a sequence is a SequenceOf<Impl, Item>
//    field, one object held as the only item of a sequence (a code sequence of one
//    entry) an ItemOf<Impl, Item> field. Presence flags, conditions (Type 1C/2C), a
//    message argument taken from another value and writes that wait for success are
//    the FieldHooks of a field. When the module writes in another order than it reads,
//    make two tables over the same fields (CodeSequenceCommon.cpp); a field that is
//    read in one way and written in another is two field objects on one member.
// 3. The operations: SetAttributes = kTable.Read(record, manager, log, true) (after
//    kTable.Free(record) when the module frees first); UpdateAttributes = the same with
//    false; GetAttributes = kTable.Write; IsValid = kTable.Validate; operator== =
//    kTable.Equal; FreeMemory = kTable.Free. Each pass returns a FieldPass: true when
//    it added no error to the log (the module convention); AllFieldsOk() when every
//    field's step succeeded (for the modules that judge by that).
// 4. By hand: only what a table cannot say (version rules, enumerations, cross-field
//    checks, fixed values), before or after the table passes.
//
// Field rules (each step of a field is skipped while its condition is false):
// - Type: 1 and 1C are required by the strict read and must be non-empty and valid;
//   2 and 2C are required but may be empty; 3 is never required, and is written and
//   validated only when present (its presence flag, or a non-empty value without one;
//   numbers are never empty, enumerations are empty at 0).
// - Reads (bStrict makes the required types required; a lenient read requires none):
//   enumReadValue     GetAttributeValue<T> with the access templates' own messages,
//                     named by the field's name; result 1 takes the value and sets the flag;
//   enumReadOneValue  GetSingleValueAttribute<T>: exactly one value, else the field's
//                     not-found and value-count texts;
//   enumReadPresent   a present attribute gives its first value's 8-bit text (empty when it
//                     has none or is of another class); absent: the not-found text when strict.
//                     Text members only (any other member reads nothing and fails).
//   enumReadFirstValue a text attribute of the tag gives its first value (an attribute
//                     without values empties the member); absent, or held by another
//                     class: the not-found text when strict. Text members only.
//   enumReadValues    FindAttributeCheckVM<T> for at least one value (this manager only):
//                     the member takes every value (an array) or the first; the field's
//                     not-found text when a required attribute is absent, its value-count
//                     text when a required one has no values.
//   enumReadCheckVM   FindAttributeCheckVM<T> with the field's nCount and bAtLeast (this
//                     manager only, an empty attribute refused): absent is the not-found
//                     text when required, a wrong count the value-count text; a list
//                     member takes every value (its buffer kept when the size matches).
// - Writes:
//   enumWriteValue    find or create, then the setter: the unable-to-save text when the
//                     attribute cannot be had (none: silent), the is-invalid text (%s: the value) when the
//                     setter refuses the value (the attribute then stays without values);
//   enumWriteChecked  the value's own check first; a failure or no attribute logs the
//                     unable-to-save text and leaves the manager untouched for the tag;
//   enumWriteTemplate SetAttributeValue<T> named by the field's name;
//   enumWriteReplace  a scratch attribute added to the manager (replacing the values of the
//                     attribute holding the tag); a refused value adds nothing; a failure logs
//                     "SetAttribute Failed: %s" with the unable-to-save text as label (none:
//                     silent) and the scratch attribute's VR.
//   enumWriteUnchecked find or create, then the value's text stored with the field's
//                     VR without any check (the unable-to-save text when the attribute
//                     cannot be had or the field's VR is no text VR). Text members only.
//   enumWriteTemplateIfValid  as enumWriteTemplate, but a value that fails its own check
//                     is left out silently (the step succeeds);
//   enumWriteDirect   find or create, then the setter, without any message: a refused
//                     value leaves the attribute without values (under the VR of its
//                     value class) and fails the step.
//   enumWriteValueIfValid  as enumWriteValue, but the value's own check comes first: a
//                     value that fails it logs the is-invalid text (%s: the value) and
//                     leaves the manager untouched for the tag (no attribute without VR).
//   A field with bAfterSuccess is written only while every earlier write of the pass
//   succeeded; a field with pWriteCondition only while that holds (its reads and
//   checks are not affected).
// - Validation (the must-have-value text for an empty value, the must-be-valid text,
//   or the must-have-value text when there is none, for an invalid one; %s: the value's
//   text, "__NULL__" without any text object, or the hook's argument):
//   enumValidateValue non-empty (Types 1, 1C) and valid; enumValidateNotEmpty only
//   non-empty; enumValidateFilled non-empty and valid whatever the type;
//   enumValidateByType the attribute-type check of ValidateAttributeValue with the
//   field's type, name, VR and tag, with its own messages (every element of an array;
//   the DT text of a date-time; numbers pass); enumValidateNone nothing.
//   A field with pValidate is checked by that function instead of its rule.
//
// Depends on core, attributes and the attribute access templates.
#ifndef ZORVA_MODULES_MODULEFIELDS_H
#define ZORVA_MODULES_MODULEFIELDS_H

#include <cstddef>
#include <cstdint>
#include <string>
#include <type_traits>
#include <utility>

#include "modules/AttributeAccess.h"

namespace ZORVA {
namespace ModuleFields {

enum FIELD_TYPE { enumType1, enumType1C, enumType2, enumType2C, enumType3 };
// The type numbers are those of ATTRIBUTE_TYPE (dicosfile/AttributeHelpers.h).
enum READ_RULE {
    enumReadValue,
    enumReadOneValue,
    enumReadPresent,
    enumReadNone,
    enumReadFirstValue,
    enumReadValues,
    enumReadCheckVM
};
enum WRITE_RULE {
    enumWriteValue,
    enumWriteChecked,
    enumWriteTemplate,
    enumWriteReplace,
    enumWriteNone,
    enumWriteUnchecked,
    enumWriteTemplateIfValid,
    enumWriteDirect,
    enumWriteValueIfValid
};
enum VALIDATE_RULE { enumValidateValue, enumValidateNotEmpty, enumValidateNone, enumValidateFilled, enumValidateByType };

// The texts of one field as the module writes them; null where it has none.
struct FieldTexts {
    const char* pNotFound = nullptr;       // read: required attribute absent (logged whole)
    const char* pValueCount = nullptr;     // read: wrong number of values (logged whole)
    const char* pUnableToSave = nullptr;   // write: no attribute (logged whole); the label of enumWriteReplace
    const char* pIsInvalid = nullptr;      // write: value refused (%s: the value)
    const char* pMustHaveValue = nullptr;  // validation: empty, and invalid when pMustBeValid is null (%s)
    const char* pMustBeValid = nullptr;    // validation: not empty but invalid (%s)
};

// Everything about a field that does not depend on its member's type.
struct FieldSpec {
    uint16_t nGroup;
    uint16_t nElement;
    const char* pName;  // the attribute name as the messages write it
    const char* pVR;    // VR text of the messages
    FIELD_TYPE nType;
    READ_RULE nRead;
    WRITE_RULE nWrite;
    VALIDATE_RULE nValidate;
    FieldTexts texts;
    uint32_t nCount = 1;    // enumReadCheckVM: the number of values
    bool bAtLeast = false;  // enumReadCheckVM: nCount or more
};

// What a field may need of the rest of its record.
template <class Record>
struct FieldHooks {
    bool Record::*pPresent = nullptr;                       // presence flag of an optional value
    bool (*pCondition)(const Record&) = nullptr;            // the field applies only while this holds
    std::string (*pArgument)(const Record&) = nullptr;      // %s of the validation texts instead of the value
    bool bAfterSuccess = false;                             // written only while the pass has not failed
    bool (*pWriteCondition)(const Record&) = nullptr;       // written only while this holds
    bool (*pValidate)(const Record&, ErrorLog&) = nullptr;  // the field's own check instead of its rule
};

// The outcome of one pass over a table.
struct FieldPass {
    int nErrorsAdded = 0;     // errors the pass added to the log
    bool bAllFields = true;   // every field's step succeeded (also the silent failures)
    explicit operator bool() const { return nErrorsAdded == 0; }
    bool NoNewErrors() const { return nErrorsAdded == 0; }
    bool AllFieldsOk() const { return bAllFields; }
};

// ---- Value operations by member type ------------------------------------------------

namespace Detail {

// Numbers and enumerations. A number is never empty (optional numbers need a presence
// flag); an enumeration is empty at 0, the "not set" value that comes first in every
// enumeration of the toolkit.
template <class T, class Enable = void>
struct ValueOps {
    static bool IsEmpty(const T& value) { return std::is_enum<T>::value && value == T(); }
    static bool IsValid(const T&) { return true; }
    static bool Equal(const T& a, const T& b) { return a == b; }
    static void Reset(T& value) { value = T(); }
    static std::string Text(const T& value) { return std::to_string(static_cast<long long>(value)); }
};

template <class T>
struct ValueOps<T, typename std::enable_if<std::is_base_of<DcsString, T>::value>::type> {
    static bool IsEmpty(const T& value) { return value.IsEmpty(); }
    static bool IsValid(const T& value) { return value.IsValid(); }
    static bool Equal(const T& a, const T& b) { return static_cast<const DcsString&>(a) == static_cast<const DcsString&>(b); }
    static void Reset(T& value) { value.FreeMemory(); }
    static std::string Text(const T& value) { return AttributeAccessDetail::ValueText(value); }
};

template <>
struct ValueOps<DcsDateTime> {
    static bool IsEmpty(const DcsDateTime& value) { return value.IsEmpty(); }
    static bool IsValid(const DcsDateTime& value) { return value.IsValid(); }
    static bool Equal(const DcsDateTime& a, const DcsDateTime& b) { return a == b; }
    static void Reset(DcsDateTime& value) { value.FreeMemory(); }
    static std::string Text(const DcsDateTime& value);
};

template <>
struct ValueOps<DcsPersonName> {
    static bool IsEmpty(const DcsPersonName& value);
    static bool IsValid(const DcsPersonName& value) { return value.IsValid(); }
    static bool Equal(const DcsPersonName& a, const DcsPersonName& b) { return a == b; }
    static void Reset(DcsPersonName& value) { value.FreeMemory(); }
    static std::string Text(const DcsPersonName& value);
};

template <class V>
struct ValueOps<Array1D<V>> {
    static bool IsEmpty(const Array1D<V>& values) { return values.GetSize() == 0; }
    static bool IsValid(const Array1D<V>& values)
    {
        for (uint32_t i = 0; i < values.GetSize(); ++i)
            if (!ValueOps<V>::IsValid(values[i]))
                return false;
        return true;
    }
    static bool Equal(const Array1D<V>& a, const Array1D<V>& b)
    {
        if (a.GetSize() != b.GetSize())
            return false;
        for (uint32_t i = 0; i < a.GetSize(); ++i)
            if (!ValueOps<V>::Equal(a[i], b[i]))
                return false;
        return true;
    }
    static void Reset(Array1D<V>& values) { values.FreeMemory(); }
    static std::string Text(const Array1D<V>& values)
    {
        std::string text;
        for (uint32_t i = 0; i < values.GetSize(); ++i) {
            if (i)
                text += '\\';
            text += ValueOps<V>::Text(values[i]);
        }
        return text;
    }
};

// One message with the field's VR text and tag.
void LogFieldText(ErrorLog& errorlog, const FieldSpec& spec, const char* pText);
void LogFieldFormat(ErrorLog& errorlog, const FieldSpec& spec, const char* pFormat, const std::string& argument);
// The text of a present attribute as enumReadPresent takes it.
bool ReadPresentText(AttributeManager& manager, const Tag& tag, DcsString& text);
// enumReadFirstValue into a text: false when no text attribute holds the tag.
bool ReadFirstValueText(AttributeManager& manager, const Tag& tag, DcsString& text);
// enumWriteUnchecked: the text stored under the tag with the VR text pVR, unchecked.
bool WriteUncheckedText(AttributeManager& manager, const Tag& tag, const char* pVR, const DcsString& text);

// enumValidateByType: ValidateAttributeValue of the value under the field's type.
bool ValidateByType(const DcsString& value, const FieldSpec& spec, ErrorLog& errorlog);
bool ValidateByType(const DcsDateTime& value, const FieldSpec& spec, ErrorLog& errorlog);
template <class T, typename std::enable_if<!std::is_base_of<DcsString, T>::value &&
                                               !std::is_same<DcsDateTime, T>::value,
                                           int>::type = 0>
bool ValidateByType(const T&, const FieldSpec&, ErrorLog&)
{
    return true;  // numbers and enumerations have no attribute-type check
}
template <class V>
bool ValidateByType(const Array1D<V>& values, const FieldSpec& spec, ErrorLog& errorlog)
{
    bool bValid = true;
    for (uint32_t i = 0; i < values.GetSize(); ++i)
        bValid = ValidateByType(values[i], spec, errorlog) && bValid;
    return bValid;
}

}  // namespace Detail

// ---- Codecs: how a member is held against the value class its attribute takes ---------

// The member is held as its own value class (the common case).
template <class Held>
struct Direct {
    typedef Held ReadAs;
    typedef Held WriteAs;
};

// A text held as plain DcsString (or another text class) and read, written and
// checked as the VR class V.
template <class V>
struct AsVR {
    typedef V ReadAs;
    typedef V WriteAs;
    template <class Held>
    static void Load(const V& wire, Held& held) { held = wire; }
    template <class Held>
    static void Save(const Held& held, V& wire) { wire = held; }
};

// A date-time read as text (set from it only when the text is not empty) and written
// as a date-time.
struct DateTimeFromText {
    typedef DcsString ReadAs;
    typedef DcsDateTime WriteAs;
    static void Load(const DcsString& wire, DcsDateTime& held)
    {
        if (!wire.IsEmpty())
            held.Set(wire);
    }
};

// ---- Fields -------------------------------------------------------------------------

template <class Record>
class Field {
public:
    constexpr Field(const FieldSpec& spec, const FieldHooks<Record>& hooks) : m_spec(spec), m_hooks(hooks) {}

    const FieldSpec& Spec() const { return m_spec; }
    TagInfo GetTagInfo() const { return TagInfo(Tag(m_spec.nGroup, m_spec.nElement), m_spec.pName, m_spec.pVR); }
    Tag GetTag() const { return Tag(m_spec.nGroup, m_spec.nElement); }

    bool Applies(const Record& record) const { return !m_hooks.pCondition || m_hooks.pCondition(record); }
    bool IsRequired() const
    {
        return m_spec.nType == enumType1 || m_spec.nType == enumType1C || m_spec.nType == enumType2 ||
               m_spec.nType == enumType2C;
    }
    bool AllowsEmpty() const { return m_spec.nType == enumType2 || m_spec.nType == enumType2C; }
    bool IsPresent(const Record& record) const
    {
        if (m_hooks.pPresent)
            return record.*(m_hooks.pPresent);
        return m_spec.nType != enumType3 || !IsEmptyValue(record);
    }
    bool AfterSuccess() const { return m_hooks.bAfterSuccess; }
    bool WriteApplies(const Record& record) const
    {
        return !m_hooks.pWriteCondition || m_hooks.pWriteCondition(record);
    }

    // The steps; false when the step failed (logged or not).
    virtual bool Read(Record& record, AttributeManager& manager, ErrorLog& errorlog, bool bStrict) const = 0;
    virtual bool Write(const Record& record, AttributeManager& manager, ErrorLog& errorlog) const = 0;
    virtual bool Validate(const Record& record, ErrorLog& errorlog) const = 0;
    virtual bool Equal(const Record& a, const Record& b) const = 0;
    virtual void Free(Record& record) const = 0;
    virtual bool IsEmptyValue(const Record& record) const = 0;

protected:
    ~Field() = default;  // fields are constant table entries, never deleted through the base

    void SetPresent(Record& record, bool bPresent) const
    {
        if (m_hooks.pPresent)
            record.*(m_hooks.pPresent) = bPresent;
    }
    std::string Argument(const Record& record, const std::string& valueText) const
    {
        return m_hooks.pArgument ? m_hooks.pArgument(record) : valueText;
    }

    FieldSpec m_spec;
    FieldHooks<Record> m_hooks;
};

// A field bound to a member of type Held, moved through the codec's value classes.
template <class Record, class Held, class Codec = Direct<Held>>
class FieldOf final : public Field<Record> {
public:
    typedef typename Codec::ReadAs ReadAs;
    typedef typename Codec::WriteAs WriteAs;
    typedef typename AttributeAccessDetail::ValueTraits<ReadAs>::Attribute ReadAttribute;
    typedef typename AttributeAccessDetail::ValueTraits<WriteAs>::Attribute WriteAttribute;
    typedef Field<Record> Base;

    constexpr FieldOf(Held Record::*pMember, const FieldSpec& spec, const FieldHooks<Record>& hooks = {})
        : Base(spec, hooks), m_pMember(pMember)
    {
    }

    bool Read(Record& record, AttributeManager& manager, ErrorLog& errorlog, bool bStrict) const override
    {
        const bool bRequired = bStrict && this->IsRequired();
        Held& held = record.*m_pMember;
        switch (this->m_spec.nRead) {
        case enumReadValue: {
            ReadAttribute* pAttribute = nullptr;
            int nResult;
            if constexpr (std::is_same<Held, ReadAs>::value) {
                nResult = GetAttributeValue<ReadAs>(pAttribute, held, this->GetTagInfo(), manager, nullptr, errorlog,
                                                    bRequired, this->AllowsEmpty());
            } else {
                ReadAs wire;
                nResult = GetAttributeValue<ReadAs>(pAttribute, wire, this->GetTagInfo(), manager, nullptr, errorlog,
                                                    bRequired, this->AllowsEmpty());
                if (nResult == enumAttributeRead)
                    Codec::Load(wire, held);
            }
            if (nResult == enumAttributeRead)
                this->SetPresent(record, true);
            return nResult == enumAttributeAbsent || nResult == enumAttributeRead || nResult == enumAttributeEmpty;
        }
        case enumReadOneValue: {
            bool bSet = false;
            const DcsString vr(this->m_spec.pVR);
            const int nErrors = errorlog.NumErrors();
            if constexpr (std::is_same<Held, ReadAs>::value) {
                GetSingleValueAttribute<ReadAs>(this->GetTagInfo(), vr, held, bSet, manager, errorlog, bRequired, false,
                                                this->m_spec.texts.pNotFound, this->m_spec.texts.pValueCount);
            } else {
                ReadAs wire;
                GetSingleValueAttribute<ReadAs>(this->GetTagInfo(), vr, wire, bSet, manager, errorlog, bRequired, false,
                                                this->m_spec.texts.pNotFound, this->m_spec.texts.pValueCount);
                if (bSet)
                    Codec::Load(wire, held);
            }
            if (bSet)
                this->SetPresent(record, true);
            return errorlog.NumErrors() == nErrors;
        }
        case enumReadPresent: {
            if constexpr (std::is_base_of<DcsString, Held>::value) {
                DcsString text;
                if (!Detail::ReadPresentText(manager, this->GetTag(), text)) {
                    if (bRequired)
                        Detail::LogFieldText(errorlog, this->m_spec, this->m_spec.texts.pNotFound);
                    return !bRequired;
                }
                static_cast<DcsString&>(held) = text;
                this->SetPresent(record, true);
                return true;
            } else {
                return false;  // text members only
            }
        }
        case enumReadFirstValue: {
            if constexpr (std::is_base_of<DcsString, Held>::value) {
                if (!Detail::ReadFirstValueText(manager, this->GetTag(), static_cast<DcsString&>(held))) {
                    if (bRequired)
                        Detail::LogFieldText(errorlog, this->m_spec, this->m_spec.texts.pNotFound);
                    return !bRequired;
                }
                this->SetPresent(record, true);
                return true;
            } else {
                return false;  // text members only
            }
        }
        case enumReadValues:
        case enumReadCheckVM: {
            // enumReadValues is the count check "at least one value", judged by the value taken;
            // enumReadCheckVM takes the field's count and is judged by the errors it logged.
            const FieldSpec& spec = this->m_spec;
            const bool bValues = spec.nRead == enumReadValues;
            ReadAttribute* pAttribute = nullptr;
            const int nErrors = errorlog.NumErrors();
            const bool bFound = FindAttributeCheckVM<ReadAttribute>(
                this->GetTag(), DcsString(spec.pVR), bValues ? 1u : spec.nCount, pAttribute, manager, errorlog,
                bRequired, spec.texts.pNotFound, spec.texts.pValueCount, bValues ? true : spec.bAtLeast, false, false);
            bool bTaken = false;
            if (bFound) {
                typedef AttributeAccessDetail::ValueTraits<ReadAs> Traits;
                if constexpr (std::is_same<Held, ReadAs>::value) {
                    bTaken = Traits::Take(*pAttribute, held);
                } else {
                    ReadAs wire;
                    bTaken = Traits::Take(*pAttribute, wire);
                    if (bTaken)
                        Codec::Load(wire, held);
                }
                if (bTaken)
                    this->SetPresent(record, true);
            }
            if (bValues)
                return bFound && bTaken;
            return errorlog.NumErrors() == nErrors;
        }
        case enumReadNone:
        default:
            return true;
        }
    }

    bool Write(const Record& record, AttributeManager& manager, ErrorLog& errorlog) const override
    {
        if constexpr (std::is_same<Held, WriteAs>::value) {
            return WriteWire(record.*m_pMember, manager, errorlog);
        } else {
            WriteAs wire;
            Codec::Save(record.*m_pMember, wire);
            return WriteWire(wire, manager, errorlog);
        }
    }

    bool Validate(const Record& record, ErrorLog& errorlog) const override
    {
        const FieldSpec& spec = this->m_spec;
        if (this->m_hooks.pValidate)
            return this->m_hooks.pValidate(record, errorlog);
        if (spec.nValidate == enumValidateNone)
            return true;
        const Held& held = record.*m_pMember;
        if (spec.nValidate == enumValidateByType) {
            if constexpr (std::is_same<Held, WriteAs>::value) {
                return Detail::ValidateByType(held, spec, errorlog);
            } else {
                WriteAs wire;
                Codec::Save(held, wire);
                return Detail::ValidateByType(wire, spec, errorlog);
            }
        }
        const bool bEmpty = Detail::ValueOps<Held>::IsEmpty(held);
        const char* pText = nullptr;
        if (bEmpty) {
            if (spec.nType == enumType1 || spec.nType == enumType1C || spec.nValidate == enumValidateNotEmpty ||
                spec.nValidate == enumValidateFilled)
                pText = spec.texts.pMustHaveValue;
        } else if ((spec.nValidate == enumValidateValue || spec.nValidate == enumValidateFilled) &&
                   !WireIsValid(held)) {
            pText = spec.texts.pMustBeValid ? spec.texts.pMustBeValid : spec.texts.pMustHaveValue;
        }
        if (!pText)
            return true;
        Detail::LogFieldFormat(errorlog, spec, pText, this->Argument(record, Detail::ValueOps<Held>::Text(held)));
        return false;
    }

    bool Equal(const Record& a, const Record& b) const override
    {
        if (this->m_hooks.pPresent) {
            const bool bA = a.*(this->m_hooks.pPresent);
            if (bA != b.*(this->m_hooks.pPresent))
                return false;
            if (!bA)
                return true;
        }
        return Detail::ValueOps<Held>::Equal(a.*m_pMember, b.*m_pMember);
    }

    void Free(Record& record) const override
    {
        Detail::ValueOps<Held>::Reset(record.*m_pMember);
        this->SetPresent(record, false);
    }

    bool IsEmptyValue(const Record& record) const override
    {
        if (this->m_hooks.pPresent && !(record.*(this->m_hooks.pPresent)))
            return true;
        return Detail::ValueOps<Held>::IsEmpty(record.*m_pMember);
    }

private:
    static bool WireIsValid(const Held& held)
    {
        if constexpr (std::is_same<Held, WriteAs>::value) {
            return Detail::ValueOps<WriteAs>::IsValid(held);
        } else {
            WriteAs wire;
            Codec::Save(held, wire);
            return Detail::ValueOps<WriteAs>::IsValid(wire);
        }
    }

    bool WriteWire(const WriteAs& wire, AttributeManager& manager, ErrorLog& errorlog) const
    {
        typedef AttributeAccessDetail::ValueTraits<WriteAs> Traits;
        const FieldSpec& spec = this->m_spec;
        const Tag tag = this->GetTag();
        switch (spec.nWrite) {
        case enumWriteValueIfValid:
            if (!Detail::ValueOps<WriteAs>::IsValid(wire)) {
                Detail::LogFieldFormat(errorlog, spec, spec.texts.pIsInvalid, Detail::ValueOps<WriteAs>::Text(wire));
                return false;
            }
            [[fallthrough]];
        case enumWriteValue: {
            WriteAttribute* pAttribute = nullptr;
            if (!manager.FindOrCreateAttribute(tag, pAttribute, true, false) || !pAttribute) {
                if (spec.texts.pUnableToSave)
                    Detail::LogFieldText(errorlog, spec, spec.texts.pUnableToSave);
                return false;
            }
            if (Traits::Store(*pAttribute, wire))
                return true;
            Detail::LogFieldFormat(errorlog, spec, spec.texts.pIsInvalid, Detail::ValueOps<WriteAs>::Text(wire));
            return false;
        }
        case enumWriteChecked: {
            WriteAttribute* pAttribute = nullptr;
            if (Detail::ValueOps<WriteAs>::IsValid(wire) && manager.FindOrCreateAttribute(tag, pAttribute, true, false) &&
                pAttribute && Traits::Store(*pAttribute, wire))
                return true;
            Detail::LogFieldText(errorlog, spec, spec.texts.pUnableToSave);
            return false;
        }
        case enumWriteTemplate:
            return SetAttributeValue<WriteAs>(wire, tag, manager, spec.pName, errorlog);
        case enumWriteTemplateIfValid:
            if (!Detail::ValueOps<WriteAs>::IsValid(wire))
                return true;  // left out silently
            return SetAttributeValue<WriteAs>(wire, tag, manager, spec.pName, errorlog);
        case enumWriteDirect: {
            WriteAttribute* pAttribute = nullptr;
            if (!manager.FindOrCreateAttribute(tag, pAttribute, true, false) || !pAttribute)
                return false;
            if (Traits::Store(*pAttribute, wire))
                return true;
            // Refused: no values, but the VR of the value class, so that the data set
            // can still be encoded.
            Traits::Store(*pAttribute, WriteAs());
            return false;
        }
        case enumWriteReplace: {
            // As adding a scratch attribute holding the value: a value its setter would
            // refuse (one that fails its own check) adds nothing and leaves an attribute
            // already under the tag as it was; otherwise the values of the attribute of
            // the tag are replaced, or a new one is made. Done in place, without the copy.
            WriteAttribute* pAttribute = nullptr;
            const bool bValid = Detail::ValueOps<WriteAs>::IsValid(wire);
            if (bValid) {
                const bool bExisted = manager.HasAttribute(tag);
                if (manager.FindOrCreateAttribute(tag, pAttribute, true, false) && pAttribute) {
                    if (Traits::Store(*pAttribute, wire))
                        return true;
                    if (!bExisted)
                        manager.DeleteAttribute(tag);  // a refused value adds nothing
                }
            }
            if (spec.texts.pUnableToSave) {
                // The VR the scratch attribute would report: none after a refused value.
                WriteAttribute scratch;
                if (bValid)
                    Traits::Store(scratch, wire);
                AttributeAccessDetail::LogError(errorlog, scratch.GetVR(), tag, "SetAttribute Failed: %s",
                                                spec.texts.pUnableToSave);
            }
            return false;
        }
        case enumWriteUnchecked: {
            if constexpr (std::is_base_of<DcsString, WriteAs>::value) {
                if (Detail::WriteUncheckedText(manager, tag, spec.pVR, wire))
                    return true;
            }
            Detail::LogFieldText(errorlog, spec, spec.texts.pUnableToSave);
            return false;
        }
        case enumWriteNone:
        default:
            return true;
        }
    }

    Held Record::*m_pMember;
};

// ---- Sequences of module objects ------------------------------------------------------

namespace Detail {

// Whether an item class says when it is empty (CodeSequence does); one that does not is
// never empty, so an optional one needs a presence flag.
template <class Item, class = void>
struct HasIsEmpty : std::false_type {};
template <class Item>
struct HasIsEmpty<Item, decltype(void(std::declval<const Item&>().IsEmpty()))> : std::true_type {};

template <class Item>
bool ItemIsEmpty(const Item& item)
{
    if constexpr (HasIsEmpty<Item>::value)
        return item.IsEmpty();
    else
        return false;
}

}  // namespace Detail

// A member Array1D<Item> held as a sequence of items, each read with the item's
// SetAttributes, written with its GetAttributes and checked with its IsValid, through
// GetAttributeSequence<T> and SetAttributeSequence<T> (their messages, named by the
// field's name; a read is required when the field is). A Type 1 field without items
// logs its must-have-value text on validation. The field's read, write and validation
// rules are not consulted.
template <class Record, class Item>
class SequenceOf final : public Field<Record> {
public:
    constexpr SequenceOf(Array1D<Item> Record::*pMember, const FieldSpec& spec, const FieldHooks<Record>& hooks = {})
        : Field<Record>(spec, hooks), m_pMember(pMember)
    {
    }

    bool Read(Record& record, AttributeManager& manager, ErrorLog& errorlog, bool bStrict) const override
    {
        AttributeSequence* pSequence = nullptr;
        const bool bRead = GetAttributeSequence(pSequence, record.*m_pMember, this->GetTagInfo(), manager, nullptr,
                                                errorlog, bStrict && this->IsRequired());
        if (pSequence)
            this->SetPresent(record, true);
        return bRead;
    }

    bool Write(const Record& record, AttributeManager& manager, ErrorLog& errorlog) const override
    {
        return SetAttributeSequence(record.*m_pMember, this->GetTagInfo(), manager, errorlog);
    }

    bool Validate(const Record& record, ErrorLog& errorlog) const override
    {
        const Array1D<Item>& items = record.*m_pMember;
        const FieldSpec& spec = this->m_spec;
        if (items.GetSize() == 0) {
            if ((spec.nType != enumType1 && spec.nType != enumType1C) || !spec.texts.pMustHaveValue)
                return true;
            Detail::LogFieldFormat(errorlog, spec, spec.texts.pMustHaveValue, this->Argument(record, ""));
            return false;
        }
        const int nErrors = errorlog.NumErrors();
        AttributeManager scratch;
        ErrorLogPathScope path(errorlog, this->GetTag());
        for (uint32_t i = 0; i < items.GetSize(); ++i)
            const_cast<Item&>(items[i]).IsValid(scratch, errorlog);  // a check does not change the item
        return errorlog.NumErrors() == nErrors;
    }

    bool Equal(const Record& a, const Record& b) const override
    {
        if (this->m_hooks.pPresent) {
            const bool bA = a.*(this->m_hooks.pPresent);
            if (bA != b.*(this->m_hooks.pPresent))
                return false;
            if (!bA)
                return true;
        }
        const Array1D<Item>& itemsA = a.*m_pMember;
        const Array1D<Item>& itemsB = b.*m_pMember;
        if (itemsA.GetSize() != itemsB.GetSize())
            return false;
        for (uint32_t i = 0; i < itemsA.GetSize(); ++i)
            if (!(itemsA[i] == itemsB[i]))
                return false;
        return true;
    }

    void Free(Record& record) const override
    {
        (record.*m_pMember).FreeMemory();
        this->SetPresent(record, false);
    }

    bool IsEmptyValue(const Record& record) const override
    {
        if (this->m_hooks.pPresent && !(record.*(this->m_hooks.pPresent)))
            return true;
        return (record.*m_pMember).GetSize() == 0;
    }

private:
    Array1D<Item> Record::*m_pMember;
};

// A member object held as the only item of a sequence (a code sequence of one entry,
// for example): written with the single-object SetAttributeSequence<T>; read from the
// first item under the sequence's path with the item's SetAttributes (strict) or
// UpdateAttributes (lenient), a failed item adding "Error in sequence item 0 for
// attribute <name>"; an absent sequence is "%s required sequence attribute not found"
// when required, one without items gives "%s optional sequence attribute has no items"
// as a warning when optional; checked with the item's IsValid under the path. An
// optional one without presence flag is written while the item is not empty (items
// without IsEmpty always are).
template <class Record, class Item>
class ItemOf final : public Field<Record> {
public:
    constexpr ItemOf(Item Record::*pMember, const FieldSpec& spec, const FieldHooks<Record>& hooks = {})
        : Field<Record>(spec, hooks), m_pMember(pMember)
    {
    }

    bool Read(Record& record, AttributeManager& manager, ErrorLog& errorlog, bool bStrict) const override
    {
        using namespace AttributeAccessDetail;
        const int nErrors = errorlog.NumErrors();
        const Tag tag = this->GetTag();
        const char* pName = this->m_spec.pName ? this->m_spec.pName : "";
        AttributeSequence* pSequence = nullptr;
        if (!Find(manager, tag, pSequence, false)) {
            if (bStrict && this->IsRequired())
                LogError(errorlog, DcsString(this->m_spec.pVR), tag, "%s required sequence attribute not found", pName);
            return errorlog.NumErrors() == nErrors;
        }
        this->SetPresent(record, true);
        if (pSequence->GetNumberOfItems() == 0) {
            if (!(bStrict && this->IsRequired()))
                LogWarning(errorlog, pSequence->GetVR(), tag, "%s optional sequence attribute has no items", pName);
            return errorlog.NumErrors() == nErrors;
        }
        ErrorLogPathScope path(errorlog, tag);
        AttributeManager* pItem = (*pSequence)[0];
        Item& item = record.*m_pMember;
        const bool bItem = pItem && (bStrict ? item.SetAttributes(*pItem, errorlog) : item.UpdateAttributes(*pItem, errorlog));
        if (!bItem) {
            std::string message = "Error in sequence item 0 for attribute ";
            message += pName;
            errorlog.AddError(DcsString(message.c_str()));
        }
        return errorlog.NumErrors() == nErrors;
    }

    bool Write(const Record& record, AttributeManager& manager, ErrorLog& errorlog) const override
    {
        return SetAttributeSequence(record.*m_pMember, this->GetTagInfo(), manager, errorlog);
    }

    bool Validate(const Record& record, ErrorLog& errorlog) const override
    {
        AttributeManager scratch;
        ErrorLogPathScope path(errorlog, this->GetTag());
        return const_cast<Item&>(record.*m_pMember).IsValid(scratch, errorlog);  // a check does not change the item
    }

    bool Equal(const Record& a, const Record& b) const override
    {
        if (this->m_hooks.pPresent) {
            const bool bA = a.*(this->m_hooks.pPresent);
            if (bA != b.*(this->m_hooks.pPresent))
                return false;
            if (!bA)
                return true;
        }
        return a.*m_pMember == b.*m_pMember;
    }

    void Free(Record& record) const override
    {
        (record.*m_pMember).FreeMemory();
        this->SetPresent(record, false);
    }

    bool IsEmptyValue(const Record& record) const override
    {
        if (this->m_hooks.pPresent && !(record.*(this->m_hooks.pPresent)))
            return true;
        return Detail::ItemIsEmpty(record.*m_pMember);
    }

private:
    Item Record::*m_pMember;
};

// ---- The table ------------------------------------------------------------------------

template <class Record>
class FieldTable {
public:
    template <size_t N>
    constexpr explicit FieldTable(const Field<Record>* const (&fields)[N]) : m_ppFields(fields), m_nFields(N)
    {
    }

    size_t GetSize() const { return m_nFields; }
    const Field<Record>& operator[](size_t nIndex) const { return *m_ppFields[nIndex]; }

    // Strict (bStrict) or lenient read of every field that applies, in table order;
    // conditions see the values read before them.
    FieldPass Read(Record& record, AttributeManager& manager, ErrorLog& errorlog, bool bStrict) const
    {
        FieldPass pass;
        const int nErrors = errorlog.NumErrors();
        for (size_t i = 0; i < m_nFields; ++i) {
            const Field<Record>& field = *m_ppFields[i];
            if (field.Applies(record) && !field.Read(record, manager, errorlog, bStrict))
                pass.bAllFields = false;
        }
        pass.nErrorsAdded = errorlog.NumErrors() - nErrors;
        return pass;
    }

    // Writes every field that applies and is present (Types 1 and 2 always are).
    FieldPass Write(const Record& record, AttributeManager& manager, ErrorLog& errorlog) const
    {
        FieldPass pass;
        const int nErrors = errorlog.NumErrors();
        for (size_t i = 0; i < m_nFields; ++i) {
            const Field<Record>& field = *m_ppFields[i];
            if (!field.Applies(record) || !field.IsPresent(record) || !field.WriteApplies(record))
                continue;
            if (field.AfterSuccess() && !pass.bAllFields)
                continue;
            if (!field.Write(record, manager, errorlog))
                pass.bAllFields = false;
        }
        pass.nErrorsAdded = errorlog.NumErrors() - nErrors;
        return pass;
    }

    // Checks every field that applies and is present; every check runs.
    FieldPass Validate(const Record& record, ErrorLog& errorlog) const
    {
        FieldPass pass;
        const int nErrors = errorlog.NumErrors();
        for (size_t i = 0; i < m_nFields; ++i) {
            const Field<Record>& field = *m_ppFields[i];
            if (field.Applies(record) && field.IsPresent(record) && !field.Validate(record, errorlog))
                pass.bAllFields = false;
        }
        pass.nErrorsAdded = errorlog.NumErrors() - nErrors;
        return pass;
    }

    // Every field equal (optional ones: both absent, or both present with equal values).
    bool Equal(const Record& a, const Record& b) const
    {
        for (size_t i = 0; i < m_nFields; ++i)
            if (!m_ppFields[i]->Equal(a, b))
                return false;
        return true;
    }

    // Every value emptied, every presence flag cleared.
    void Free(Record& record) const
    {
        for (size_t i = 0; i < m_nFields; ++i)
            m_ppFields[i]->Free(record);
    }

    // True when every field is empty (or absent).
    bool IsEmpty(const Record& record) const
    {
        for (size_t i = 0; i < m_nFields; ++i)
            if (!m_ppFields[i]->IsEmptyValue(record))
                return false;
        return true;
    }

private:
    const Field<Record>* const* m_ppFields;
    size_t m_nFields;
};

}  // namespace ModuleFields
}  // namespace ZORVA

#endif  // ZORVA_MODULES_MODULEFIELDS_H
