// The acquisition context mix-in and its values.
#include "userapi/AcquisitionContextUser.h"

#include "core/DcsString.h"
#include "modules/CodeSequence.h"
#include "modules/MeasurementUnitsCodeSequence.h"

namespace ZORVA {

typedef AcquisitionContextValue Value;
typedef AcquisitionContextSequence::AcquisitionContextModule Item;

namespace {

// A code from its three parts, each taken when it passes its own check.
CodeSequence MakeCode(const DcsShortString& strValue, const DcsLongString& strMeaning,
                      const DcsShortString& strDesignator)
{
    CodeSequence code;
    code.SetCodeValue(strValue);
    code.SetCodeMeaning(strMeaning);
    code.SetSchemeDesignator(strDesignator);
    return code;
}

// UCUM units from their four parts, each taken when it passes its own check.
MeasurementUnitsCodeSequence MakeUnits(const DcsShortString& strValue, const DcsLongString& strMeaning,
                                       const DcsCodeString& strMappingResource, const DcsDateTime& dtGroupVersion)
{
    MeasurementUnitsCodeSequence units;
    units.SetCodeValue(strValue);
    units.SetCodeMeaning(strMeaning);
    units.SetMappingResource(strMappingResource);
    units.SetGroupVersion(dtGroupVersion);
    return units;
}

bool IsValidCode(CodeSequence code)
{
    return code.IsValid();
}

// The three parts of a code that passes its check; false, outputs untouched, otherwise.
bool CodeParts(const CodeSequence& code, DcsShortString& strValue, DcsLongString& strMeaning,
               DcsShortString& strDesignator)
{
    if (!IsValidCode(code))
        return false;
    strValue = code.GetCodeValue();
    strMeaning = code.GetCodeMeaning();
    strDesignator = code.GetSchemeDesignator();
    return true;
}

}  // namespace

// ---- One value ----------------------------------------------------------------------

#define ZORVA_ACQUISITION_CONTEXT_VALUE_BODY(...) ZORVA_MIXIN_FORWARD_DEFINITION(AcquisitionContextValue, __VA_ARGS__)
ZORVA_ACQUISITION_CONTEXT_VALUE_FORWARDS(ZORVA_ACQUISITION_CONTEXT_VALUE_BODY)
#undef ZORVA_ACQUISITION_CONTEXT_VALUE_BODY

#define ZORVA_ACQUISITION_CONTEXT_KIND_BODY(Name, Code) \
    bool Value::Name() const { return GetValueType() == Code; }
ZORVA_ACQUISITION_CONTEXT_KINDS(ZORVA_ACQUISITION_CONTEXT_KIND_BODY)
#undef ZORVA_ACQUISITION_CONTEXT_KIND_BODY

bool Value::IsValid() const
{
    switch (GetValueType()) {
    case enumText: {
        DcsUnlimitedText text;
        return GetText(text) && !text.IsEmpty();
    }
    case enumDate: {
        DcsDate date;
        return GetDate(date) && !date.IsEmpty();
    }
    case enumTime: {
        DcsTime time;
        return GetTime(time) && !time.IsEmpty();
    }
    case enumPersonName: {
        DcsPersonName name;
        return GetPersonName(name) && !(name == DcsPersonName());
    }
    case enumNumeric: {
        Array1D<float> values;
        DcsShortString strValue;
        DcsLongString strMeaning;
        DcsCodeString strMapping;
        DcsDateTime dtVersion;
        return GetNumericValues(values) && GetMeasurementUnits(strValue, strMeaning, strMapping, dtVersion) &&
               values.GetSize() > 0 && IsValidCode(MakeUnits(strValue, strMeaning, strMapping, dtVersion));
    }
    case enumCode: {
        DcsShortString strValue, strDesignator;
        DcsLongString strMeaning;
        return GetConceptCode(strValue, strMeaning, strDesignator) &&
               IsValidCode(MakeCode(strValue, strMeaning, strDesignator));
    }
    default:
        return false;
    }
}

bool Value::SetConceptName(const DcsShortString& strCodeValue, const DcsLongString& strCodeMeaning,
                           const DcsShortString& strCodingSchemeDesignator)
{
    return m_pImpl->SetConceptName(MakeCode(strCodeValue, strCodeMeaning, strCodingSchemeDesignator));
}

bool Value::GetConceptName(DcsShortString& strCodeValue, DcsLongString& strCodeMeaning,
                           DcsShortString& strCodingSchemeDesignator) const
{
    CodeSequence name;
    return m_pImpl->GetConceptName(name) && CodeParts(name, strCodeValue, strCodeMeaning, strCodingSchemeDesignator);
}

bool Value::SetMeasurementUnits(const DcsShortString& strCodeValue, const DcsLongString& strCodeMeaning,
                                const DcsCodeString& strMappingResource, const DcsDateTime& dtContextGroupVersion)
{
    const MeasurementUnitsCodeSequence units =
        MakeUnits(strCodeValue, strCodeMeaning, strMappingResource, dtContextGroupVersion);
    return IsValidCode(units) && m_pImpl->SetMeasurementUnits(units);
}

bool Value::GetMeasurementUnits(DcsShortString& strCodeValue, DcsLongString& strCodeMeaning,
                                DcsCodeString& strMappingResource, DcsDateTime& dtContextGroupVersion) const
{
    CodeSequence units;
    if (!m_pImpl->GetMeasurementUnits(units) || !IsValidCode(units))
        return false;
    strCodeValue = units.GetCodeValue();
    strCodeMeaning = units.GetCodeMeaning();
    strMappingResource = units.GetMappingResource();
    dtContextGroupVersion = units.GetGroupVersion();
    return true;
}

bool Value::SetConceptCode(const DcsShortString& strCodeValue, const DcsLongString& strCodeMeaning,
                           const DcsShortString& strCodingSchemeDesignator)
{
    return m_pImpl->SetConceptCode(MakeCode(strCodeValue, strCodeMeaning, strCodingSchemeDesignator));
}

bool Value::GetConceptCode(DcsShortString& strCodeValue, DcsLongString& strCodeMeaning,
                           DcsShortString& strCodingSchemeDesignator) const
{
    CodeSequence code;
    return m_pImpl->GetConceptCode(code) && CodeParts(code, strCodeValue, strCodeMeaning, strCodingSchemeDesignator);
}

bool Value::GetText(DcsUnlimitedText& strText) const
{
    const DcsUnlimitedText text(m_pImpl->GetText());
    if (!IsText() || !text.IsValid())
        return false;
    strText = text;
    return true;
}

bool Value::GetDate(DcsDate& date) const
{
    const DcsDate stored = m_pImpl->GetDate();
    if (!IsDate() || !stored.IsValid())
        return false;
    date = stored;
    return true;
}

bool Value::GetTime(DcsTime& time) const
{
    const DcsTime stored = m_pImpl->GetTime();
    if (!IsTime() || !stored.IsValid())
        return false;
    time = stored;
    return true;
}

bool Value::GetPersonName(DcsPersonName& name) const
{
    const DcsPersonName stored(m_pImpl->GetPersonName());
    if (!IsPersonName() || !stored.IsValid())
        return false;
    name = stored;
    return true;
}

// ---- The list -----------------------------------------------------------------------

class AcquisitionContextUser::AcquisitionContextUserImpl {
public:
    Array1D<AcquisitionContextValue> m_vValues;
    DcsShortText m_strDescription;
};

AcquisitionContextUser::AcquisitionContextUser() = default;
AcquisitionContextUser::AcquisitionContextUser(const AcquisitionContextUser& user) = default;
AcquisitionContextUser::~AcquisitionContextUser() = default;

AcquisitionContextUser& AcquisitionContextUser::operator=(const AcquisitionContextUser& user)
{
    if (this != &user)
        *m_pImpl = *user.m_pImpl;
    return *this;
}

bool AcquisitionContextUser::Read(const AcquisitionContextSequence& sequence, ErrorLog& errorlog)
{
    const int nErrors = errorlog.NumErrors();
    FreeMemory();
    const Array1D<Item>& items = sequence.GetAcquisitionContextItems();
    for (uint32_t i = 0; i < items.GetSize(); ++i) {
        AcquisitionContextValue value;
        value.Read(items[i], errorlog);
        if (!value.IsValid())
            errorlog.AddWarning(DcsString(
                FormatString("AcquisitionContextUser::Read(): AcquisitionContextSequence item %d is not valid", int(i))
                    .c_str()));
        if (!m_pImpl->m_vValues.Add(value))  // out of memory: the item is lost
            errorlog.AddError(DcsString(
                FormatString("AcquisitionContextUser::Read(): AcquisitionContextSequence item %d invalid", int(i))
                    .c_str()));
    }
    m_pImpl->m_strDescription = DcsShortText(sequence.GetAcquisitionContextDescription());
    if (!m_pImpl->m_strDescription.IsValid())
        errorlog.AddError(DcsString("AcquisitionContextUser::Read(): Acquisition Context Description invalid"));
    return errorlog.NumErrors() == nErrors;
}

bool AcquisitionContextUser::Write(AcquisitionContextSequence& sequence, ErrorLog& errorlog) const
{
    const int nErrors = errorlog.NumErrors();
    const Array1D<AcquisitionContextValue>& values = m_pImpl->m_vValues;
    Array1D<Item> items;
    for (uint32_t i = 0; i < values.GetSize(); ++i) {
        Item item;
        if (!values[i].Write(item, errorlog) || !items.Add(item))
            errorlog.AddError(DcsString(FormatString("AcquisitionContextUser::Write() item %d invalid", int(i)).c_str()));
    }
    if (errorlog.NumErrors() == nErrors && !sequence.SetAcquisitionContextItems(items))
        return false;
    if (!sequence.SetAcquisitionContextDescription(m_pImpl->m_strDescription))
        errorlog.AddError(DcsString("AcquisitionContextUser::Write(): Acquisition Context Description invalid"));
    return errorlog.NumErrors() == nErrors;
}

void AcquisitionContextUser::FreeMemory()
{
    m_pImpl->m_vValues.FreeMemory();
    m_pImpl->m_strDescription.FreeMemory();
}

bool AcquisitionContextUser::operator==(const AcquisitionContextUser& user) const
{
    const Array1D<AcquisitionContextValue>& a = m_pImpl->m_vValues;
    const Array1D<AcquisitionContextValue>& b = user.m_pImpl->m_vValues;
    if (a.GetSize() != b.GetSize() || !(m_pImpl->m_strDescription == user.m_pImpl->m_strDescription))
        return false;
    for (uint32_t i = 0; i < a.GetSize(); ++i)
        if (a[i] != b[i])
            return false;
    return true;
}

bool AcquisitionContextUser::operator!=(const AcquisitionContextUser& user) const
{
    return !(*this == user);
}

int AcquisitionContextUser::AddValue(const AcquisitionContextValue& value)
{
    if (!value.IsValid() || !m_pImpl->m_vValues.Add(value))
        return -1;
    return static_cast<int>(m_pImpl->m_vValues.GetSize() - 1);
}

namespace {

// A fresh value of the kind with the concept name (its result not checked), filled by
// the kind's setter (its result not checked either): IsValid decides.
template <class Store>
Value MakeValue(Value::VALUE_TYPE nType, const DcsShortString& strCodeValue, const DcsLongString& strCodeMeaning,
                const DcsShortString& strCodingSchemeDesignator, Store store)
{
    Value value;
    value.SetValueType(nType);
    value.SetConceptName(strCodeValue, strCodeMeaning, strCodingSchemeDesignator);
    store(value);
    return value;
}

}  // namespace

int AcquisitionContextUser::AddTextValue(const DcsShortString& strCodeValue, const DcsLongString& strCodeMeaning,
                                         const DcsShortString& strCodingSchemeDesignator,
                                         const DcsUnlimitedText& strText)
{
    return AddValue(MakeValue(Value::enumText, strCodeValue, strCodeMeaning, strCodingSchemeDesignator,
                              [&](Value& value) { value.SetText(strText); }));
}

int AcquisitionContextUser::AddNumericValue(const DcsShortString& strCodeValue, const DcsLongString& strCodeMeaning,
                                            const DcsShortString& strCodingSchemeDesignator,
                                            const Array1D<float>& vValues, const DcsShortString& strUnitsCodeValue,
                                            const DcsLongString& strUnitsCodeMeaning,
                                            const DcsCodeString& strUnitsMappingResource,
                                            const DcsDateTime& dtUnitsContextGroupVersion)
{
    return AddValue(MakeValue(Value::enumNumeric, strCodeValue, strCodeMeaning, strCodingSchemeDesignator,
                              [&](Value& value) {
                                  value.SetNumericValues(vValues);
                                  value.SetMeasurementUnits(strUnitsCodeValue, strUnitsCodeMeaning,
                                                            strUnitsMappingResource, dtUnitsContextGroupVersion);
                              }));
}

int AcquisitionContextUser::AddCodeValue(const DcsShortString& strCodeValue, const DcsLongString& strCodeMeaning,
                                         const DcsShortString& strCodingSchemeDesignator,
                                         const DcsShortString& strConceptCodeValue,
                                         const DcsLongString& strConceptCodeMeaning,
                                         const DcsShortString& strConceptCodingSchemeDesignator)
{
    return AddValue(MakeValue(Value::enumCode, strCodeValue, strCodeMeaning, strCodingSchemeDesignator,
                              [&](Value& value) {
                                  value.SetConceptCode(strConceptCodeValue, strConceptCodeMeaning,
                                                       strConceptCodingSchemeDesignator);
                              }));
}

int AcquisitionContextUser::AddDateValue(const DcsShortString& strCodeValue, const DcsLongString& strCodeMeaning,
                                         const DcsShortString& strCodingSchemeDesignator, const DcsDate& date)
{
    return AddValue(MakeValue(Value::enumDate, strCodeValue, strCodeMeaning, strCodingSchemeDesignator,
                              [&](Value& value) { value.SetDate(date); }));
}

int AcquisitionContextUser::AddTimeValue(const DcsShortString& strCodeValue, const DcsLongString& strCodeMeaning,
                                         const DcsShortString& strCodingSchemeDesignator, const DcsTime& time)
{
    return AddValue(MakeValue(Value::enumTime, strCodeValue, strCodeMeaning, strCodingSchemeDesignator,
                              [&](Value& value) { value.SetTime(time); }));
}

int AcquisitionContextUser::AddPersonNameValue(const DcsShortString& strCodeValue,
                                               const DcsLongString& strCodeMeaning,
                                               const DcsShortString& strCodingSchemeDesignator,
                                               const DcsPersonName& name)
{
    return AddValue(MakeValue(Value::enumPersonName, strCodeValue, strCodeMeaning, strCodingSchemeDesignator,
                              [&](Value& value) { value.SetPersonName(name); }));
}

uint32_t AcquisitionContextUser::GetNumberOfValues() const
{
    return m_pImpl->m_vValues.GetSize();
}

bool AcquisitionContextUser::GetValue(uint32_t nIndex, AcquisitionContextValue& value) const
{
    const AcquisitionContextValue* pEntry = Entry(nIndex);
    if (!pEntry)
        return false;
    value = *pEntry;
    return true;
}

const AcquisitionContextValue* AcquisitionContextUser::Entry(uint32_t nIndex) const
{
    return nIndex < m_pImpl->m_vValues.GetSize() ? &m_pImpl->m_vValues[nIndex] : nullptr;
}

AcquisitionContextValue* AcquisitionContextUser::Entry(uint32_t nIndex)
{
    return nIndex < m_pImpl->m_vValues.GetSize() ? &m_pImpl->m_vValues[nIndex] : nullptr;
}

// Each entry operation: the value's operation of the same name, the fallback past the end.
#define ZORVA_ACQUISITION_CONTEXT_ENTRY_BODY(Result, Name, Parameters, Arguments, Qualifier, Fallback) \
    Result AcquisitionContextUser::Name Parameters Qualifier                                            \
    {                                                                                                   \
        auto* pEntry = Entry(nIndex);                                                                   \
        return pEntry ? pEntry->Name Arguments : Result(Fallback);                                      \
    }
ZORVA_ACQUISITION_CONTEXT_ENTRY_OPERATIONS(ZORVA_ACQUISITION_CONTEXT_ENTRY_BODY)
#undef ZORVA_ACQUISITION_CONTEXT_ENTRY_BODY

bool AcquisitionContextUser::SetDescription(const DcsShortText& strDescription)
{
    if (!strDescription.IsValid())
        return false;
    m_pImpl->m_strDescription = strDescription;
    return true;
}

DcsString AcquisitionContextUser::GetDescription() const
{
    return DcsString(m_pImpl->m_strDescription);
}

}  // namespace ZORVA
