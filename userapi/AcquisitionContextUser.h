// The acquisition context of a user-level object (DX, QR, CT, AIT2D, AIT3D): an ordered
// list of AcquisitionContextValue entries, one per item of the Acquisition Context
// Sequence, and the Acquisition Context Description (ST).
//
// An AcquisitionContextValue wraps one item of the module's sequence: a coded concept
// name, optional referenced frame numbers and one value of the kind its value type
// names (TEXT, NUMERIC with UCUM units, CODE, DATE, TIME or PNAME). Its getters answer
// only for the matching kind and never convert between kinds; IsValid tells whether
// the value of its kind is present, well-formed and not empty (the concept name is
// not examined).
//
// AcquisitionContextUser::Read keeps every item of the sequence, an item that fails
// IsValid included (with a warning), so that a read followed by a write keeps every
// item; the Add operations admit valid values only. Read and Write log errors only,
// with 0-based item indices, and succeed when they added none.
#ifndef ZORVA_USERAPI_ACQUISITIONCONTEXTUSER_H
#define ZORVA_USERAPI_ACQUISITIONCONTEXTUSER_H

#include <cstdint>

#include "core/Array1D.h"
#include "core/DcsDate.h"
#include "core/DcsDateTime.h"
#include "core/DcsPersonName.h"
#include "core/DcsTextValues.h"
#include "modules/AcquisitionContextSequence.h"
#include "userapi/ModuleUser.h"

namespace ZORVA {

// The accessors that forward to the item. SetValueType stores any code (the text of
// codes 1 to 6, an empty text for others); ClearValue drops the value and its kind
// (concept name, frame numbers and concept code stay). The value setters make the
// item of their kind and refuse a value that fails its own check; SetNumericValues
// checks nothing; GetNumericValues answers for a NUMERIC item only.
#define ZORVA_ACQUISITION_CONTEXT_VALUE_FORWARDS(X)                                                                   \
    X(bool, SetValueType, (VALUE_TYPE nType), (nType), , SetValueType)                                                \
    X(AcquisitionContextValue::VALUE_TYPE, GetValueType, (), (), const, GetValueType)                                 \
    X(DcsString, GetValueTypeAsString, (), (), const, GetValueTypeAsString)                                           \
    X(bool, IsValueTypeValid, (), (), const, IsValueTypeValid)                                                        \
    X(void, ClearValue, (), (), , DeleteValue)                                                                        \
    X(bool, SetReferencedFrameNumbers, (const Array1D<unsigned short>& vFrames), (vFrames), ,                         \
      SetReferencedFrameNumbers)                                                                                      \
    X(bool, GetReferencedFrameNumbers, (Array1D<unsigned short> & vFrames), (vFrames), const,                         \
      GetReferencedFrameNumbers)                                                                                      \
    X(bool, HasReferencedFrameNumbers, (), (), const, HasReferencedFrameNumbers)                                      \
    X(void, DeleteReferencedFrameNumbers, (), (), , DeleteReferencedFrameNumbers)                                     \
    X(bool, SetNumericValues, (const Array1D<float>& vValues), (vValues), , SetNumericValues)                         \
    X(bool, GetNumericValues, (Array1D<float> & vValues), (vValues), const, GetNumericValues)                         \
    X(bool, SetText, (const DcsUnlimitedText& strText), (strText), , SetText)                                         \
    X(bool, SetDate, (const DcsDate& date), (date), , SetDate)                                                        \
    X(bool, SetTime, (const DcsTime& time), (time), , SetTime)                                                        \
    X(bool, SetPersonName, (const DcsPersonName& name), (name), , SetPersonName)

// The kind tests: X(Name, code).
#define ZORVA_ACQUISITION_CONTEXT_KINDS(X)                                                                            \
    X(IsText, enumText) X(IsNumeric, enumNumeric) X(IsCode, enumCode) X(IsDate, enumDate) X(IsTime, enumTime)         \
    X(IsPersonName, enumPersonName)
#define ZORVA_ACQUISITION_CONTEXT_KIND_DECLARATION(Name, Code) bool Name() const;

class AcquisitionContextValue : public VirtualModuleUser<AcquisitionContextSequence::AcquisitionContextModule> {
public:
    typedef AcquisitionContextSequence::AcquisitionContextModule AcquisitionContextModule;
    typedef AcquisitionContextModule::VALUE_TYPE VALUE_TYPE;
    static constexpr VALUE_TYPE enumUnknownValueType = AcquisitionContextModule::enumUnknownValueType;
    static constexpr VALUE_TYPE enumText = AcquisitionContextModule::enumText;
    static constexpr VALUE_TYPE enumNumeric = AcquisitionContextModule::enumNumeric;
    static constexpr VALUE_TYPE enumCode = AcquisitionContextModule::enumCode;
    static constexpr VALUE_TYPE enumDate = AcquisitionContextModule::enumDate;
    static constexpr VALUE_TYPE enumTime = AcquisitionContextModule::enumTime;
    static constexpr VALUE_TYPE enumPersonName = AcquisitionContextModule::enumPName;

    // A new value holds code 0 and empty fields. Read and Write copy the whole item in
    // and out (true, nothing logged); FreeMemory returns to code 0 and empty fields.

    ZORVA_ACQUISITION_CONTEXT_VALUE_FORWARDS(ZORVA_MIXIN_FORWARD_DECLARATION)

    // The value of the item's kind is present, well-formed and not empty: a text, a
    // date or time passing its check, a person name with a component, numbers with
    // valid UCUM units, or a valid concept code. False for any other code.
    bool IsValid() const;

    // The stored code is that of the kind.
    ZORVA_ACQUISITION_CONTEXT_KINDS(ZORVA_ACQUISITION_CONTEXT_KIND_DECLARATION)

    // The concept name built from its three parts (each taken when it passes its own
    // check) is stored when it is a valid code; false, nothing stored, otherwise.
    bool SetConceptName(const DcsShortString& strCodeValue, const DcsLongString& strCodeMeaning,
                        const DcsShortString& strCodingSchemeDesignator);
    // The three parts of a valid stored concept name; false, outputs untouched, otherwise.
    bool GetConceptName(DcsShortString& strCodeValue, DcsLongString& strCodeMeaning,
                        DcsShortString& strCodingSchemeDesignator) const;
    // UCUM units (context group 82) from the four parts, stored when valid; the kind
    // does not change.
    bool SetMeasurementUnits(const DcsShortString& strCodeValue, const DcsLongString& strCodeMeaning,
                             const DcsCodeString& strMappingResource, const DcsDateTime& dtContextGroupVersion);
    // A NUMERIC item's valid units, as their four parts.
    bool GetMeasurementUnits(DcsShortString& strCodeValue, DcsLongString& strCodeMeaning,
                             DcsCodeString& strMappingResource, DcsDateTime& dtContextGroupVersion) const;
    // A valid concept code makes the item a CODE item; false, nothing changed, otherwise.
    bool SetConceptCode(const DcsShortString& strCodeValue, const DcsLongString& strCodeMeaning,
                        const DcsShortString& strCodingSchemeDesignator);
    // A CODE item's valid concept code, as its three parts.
    bool GetConceptCode(DcsShortString& strCodeValue, DcsLongString& strCodeMeaning,
                        DcsShortString& strCodingSchemeDesignator) const;
    // The value of an item of the kind when it passes its own check (UT, DA, TM, PN).
    bool GetText(DcsUnlimitedText& strText) const;
    bool GetDate(DcsDate& date) const;
    bool GetTime(DcsTime& time) const;
    bool GetPersonName(DcsPersonName& name) const;
};

// The operations on entry nIndex of the list, each the AcquisitionContextValue
// operation of the same name: X(Result, Name, Parameters, Arguments, Qualifier,
// result for an index past the end).
#define ZORVA_ACQUISITION_CONTEXT_ENTRY_OPERATIONS(X)                                                                 \
    X(bool, IsValid, (uint32_t nIndex), (), const, false)                                                             \
    X(AcquisitionContextValue::VALUE_TYPE, GetValueType, (uint32_t nIndex), (), const,                                \
      AcquisitionContextValue::enumUnknownValueType)                                                                  \
    X(bool, IsValueTypeValid, (uint32_t nIndex), (), const, false)                                                    \
    X(bool, IsText, (uint32_t nIndex), (), const, false)                                                              \
    X(bool, IsNumeric, (uint32_t nIndex), (), const, false)                                                           \
    X(bool, IsCode, (uint32_t nIndex), (), const, false)                                                              \
    X(bool, IsDate, (uint32_t nIndex), (), const, false)                                                              \
    X(bool, IsTime, (uint32_t nIndex), (), const, false)                                                              \
    X(bool, IsPersonName, (uint32_t nIndex), (), const, false)                                                        \
    X(bool, GetConceptName,                                                                                           \
      (uint32_t nIndex, DcsShortString & strCodeValue, DcsLongString & strCodeMeaning,                                \
       DcsShortString & strCodingSchemeDesignator),                                                                   \
      (strCodeValue, strCodeMeaning, strCodingSchemeDesignator), const, false)                                        \
    X(bool, GetConceptCode,                                                                                           \
      (uint32_t nIndex, DcsShortString & strCodeValue, DcsLongString & strCodeMeaning,                                \
       DcsShortString & strCodingSchemeDesignator),                                                                   \
      (strCodeValue, strCodeMeaning, strCodingSchemeDesignator), const, false)                                        \
    X(bool, GetMeasurementUnits,                                                                                      \
      (uint32_t nIndex, DcsShortString & strCodeValue, DcsLongString & strCodeMeaning,                                \
       DcsCodeString & strMappingResource, DcsDateTime & dtContextGroupVersion),                                      \
      (strCodeValue, strCodeMeaning, strMappingResource, dtContextGroupVersion), const, false)                        \
    X(bool, GetNumericValues, (uint32_t nIndex, Array1D<float> & vValues), (vValues), const, false)                   \
    X(bool, GetText, (uint32_t nIndex, DcsUnlimitedText & strText), (strText), const, false)                          \
    X(bool, GetDate, (uint32_t nIndex, DcsDate & date), (date), const, false)                                         \
    X(bool, GetTime, (uint32_t nIndex, DcsTime & time), (time), const, false)                                         \
    X(bool, GetPersonName, (uint32_t nIndex, DcsPersonName & name), (name), const, false)                             \
    X(bool, GetReferencedFrameNumbers, (uint32_t nIndex, Array1D<unsigned short> & vFrames), (vFrames), const, false) \
    X(bool, HasReferencedFrameNumbers, (uint32_t nIndex), (), const, false)                                           \
    X(bool, SetReferencedFrameNumbers, (uint32_t nIndex, const Array1D<unsigned short>& vFrames), (vFrames), ,        \
      false)                                                                                                          \
    X(void, DeleteReferencedFrameNumbers, (uint32_t nIndex), (), , )                                                  \
    X(void, ClearValue, (uint32_t nIndex), (), , )

class AcquisitionContextUser {
public:
    class AcquisitionContextUserImpl;

    // No entries, an empty description.
    AcquisitionContextUser();
    AcquisitionContextUser(const AcquisitionContextUser& user);
    virtual ~AcquisitionContextUser();
    // Copies of the other's entries and its description.
    AcquisitionContextUser& operator=(const AcquisitionContextUser& user);

    // The list and the description replaced from the sequence. Every item is kept; one
    // that fails IsValid with the warning "AcquisitionContextUser::Read():
    // AcquisitionContextSequence item <i> is not valid". A description that fails the
    // ST check is kept too, with the error "AcquisitionContextUser::Read(): Acquisition
    // Context Description invalid". True when no error was added.
    virtual bool Read(const AcquisitionContextSequence& sequence, ErrorLog& errorlog);
    // The sequence's items replaced by the entries, each through its Write, unchecked
    // (none is written when one fails: "AcquisitionContextUser::Write() item <i>
    // invalid"), then the description ("AcquisitionContextUser::Write(): Acquisition
    // Context Description invalid" when refused). True when no error was added.
    virtual bool Write(AcquisitionContextSequence& sequence, ErrorLog& errorlog) const;

    // No entries, an empty description.
    void FreeMemory();

    // The same entries in the same order (each item equal) and the same description.
    bool operator==(const AcquisitionContextUser& user) const;
    bool operator!=(const AcquisitionContextUser& user) const;

    // A copy of a value that passes IsValid is appended: its index; -1 otherwise.
    int AddValue(const AcquisitionContextValue& value);
    // A value of the kind from its concept name (left empty when it fails its check)
    // and its value, appended when it passes IsValid: its index; -1 otherwise.
    int AddTextValue(const DcsShortString& strCodeValue, const DcsLongString& strCodeMeaning,
                     const DcsShortString& strCodingSchemeDesignator, const DcsUnlimitedText& strText);
    int AddNumericValue(const DcsShortString& strCodeValue, const DcsLongString& strCodeMeaning,
                        const DcsShortString& strCodingSchemeDesignator, const Array1D<float>& vValues,
                        const DcsShortString& strUnitsCodeValue, const DcsLongString& strUnitsCodeMeaning,
                        const DcsCodeString& strUnitsMappingResource, const DcsDateTime& dtUnitsContextGroupVersion);
    int AddCodeValue(const DcsShortString& strCodeValue, const DcsLongString& strCodeMeaning,
                     const DcsShortString& strCodingSchemeDesignator, const DcsShortString& strConceptCodeValue,
                     const DcsLongString& strConceptCodeMeaning, const DcsShortString& strConceptCodingSchemeDesignator);
    int AddDateValue(const DcsShortString& strCodeValue, const DcsLongString& strCodeMeaning,
                     const DcsShortString& strCodingSchemeDesignator, const DcsDate& date);
    int AddTimeValue(const DcsShortString& strCodeValue, const DcsLongString& strCodeMeaning,
                     const DcsShortString& strCodingSchemeDesignator, const DcsTime& time);
    int AddPersonNameValue(const DcsShortString& strCodeValue, const DcsLongString& strCodeMeaning,
                           const DcsShortString& strCodingSchemeDesignator, const DcsPersonName& name);

    uint32_t GetNumberOfValues() const;
    // A copy of entry nIndex; false past the end.
    bool GetValue(uint32_t nIndex, AcquisitionContextValue& value) const;

    ZORVA_ACQUISITION_CONTEXT_ENTRY_OPERATIONS(ZORVA_MIXIN_FORWARD_DECLARATION)

    // A text that passes the ST check is stored; false, nothing changed, otherwise.
    bool SetDescription(const DcsShortText& strDescription);
    DcsString GetDescription() const;

private:
    const AcquisitionContextValue* Entry(uint32_t nIndex) const;
    AcquisitionContextValue* Entry(uint32_t nIndex);

    ImplHolder<AcquisitionContextUserImpl> m_pImpl;
};

}  // namespace ZORVA

#endif  // ZORVA_USERAPI_ACQUISITIONCONTEXTUSER_H
