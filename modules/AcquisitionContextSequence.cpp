// Acquisition context: the items with their typed values, and the holder.
#include "modules/AcquisitionContextSequence.h"

#include <cstdlib>
#include <string>

#include "attributes/AttributeFactory.h"
#include "attributes/AttributeManager.h"
#include "attributes/AttributeNumeric.h"
#include "attributes/AttributeSequence.h"
#include "attributes/AttributeString.h"
#include "attributes/AttributeUtils.h"
#include "core/ErrorLog.h"
#include "core/ValueRepresentation.h"
#include "modules/AttributeAccess.h"

namespace ZORVA {

typedef AcquisitionContextSequence::AcquisitionContextModule Item;

class AcquisitionContextSequence::AcquisitionContextModule::AcquisitionContextModuleImpl {
public:
    VALUE_TYPE m_nValueType = enumUnknownValueType;
    DcsCodeString m_strValueType;
    CodeSequence m_csConceptName;
    Array1D<unsigned short> m_vReferencedFrameNumbers;
    Array1D<float> m_vNumericValues;
    CodeSequence m_csMeasurementUnits;
    DcsString m_strValue;
    CodeSequence m_csConceptCode;
    // An item of a value type not modelled here: every element of the item but its
    // concept name, frame numbers and value type, written back as read.
    AttributeManager m_unmodelled;
};

class AcquisitionContextSequence::AcquisitionContextSequenceImpl {
public:
    Array1D<AcquisitionContextModule> m_vItems;
    DcsShortText m_strDescription;
};

namespace {

const Tag kSequence(0x0040, 0x0555);
const Tag kDescription(0x0040, 0x0556);
const Tag kConceptName(0x0040, 0xA043);
const Tag kFrameNumbers(0x0040, 0xA136);
const Tag kValueType(0x0040, 0xA040);
const Tag kTextValue(0x0040, 0xA160);
const Tag kNumericValue(0x0040, 0xA30A);
const Tag kUnits(0x0040, 0x08EA);
const Tag kConceptCode(0x0040, 0xA168);
const Tag kDate(0x0040, 0xA121);
const Tag kTime(0x0040, 0xA122);
const Tag kPersonName(0x0040, 0xA123);
const Tag kNumberOfFrames(0x0028, 0x0008);

// The texts of the value types 1 to 6.
const char* const kValueTypes[] = {"TEXT", "NUMERIC", "CODE", "DATE", "TIME", "PNAME"};

const char* ValueTypeText(int nCode)
{
    return nCode >= 1 && nCode <= 6 ? kValueTypes[nCode - 1] : "";
}

int ValueTypeOf(const DcsString& text)
{
    for (int i = 0; i < 6; ++i)
        if (text == kValueTypes[i])
            return i + 1;
    return 0;
}

void LogError(ErrorLog& errorlog, const char* pVR, const Tag& tag, const std::string& message)
{
    errorlog.AddError(DcsString(pVR), tag, DcsString(message.c_str()));
}

void LogWarning(ErrorLog& errorlog, const char* pVR, const Tag& tag, const std::string& message)
{
    errorlog.AddWarning(DcsString(pVR), tag, DcsString(message.c_str()));
}

// Reads the first item of a one-code sequence into the code; the texts for an empty
// sequence (error) and for more than one item (warning).
void ReadCode(CodeSequence& code, const Tag& tag, AttributeManager& manager, ErrorLog& errorlog, const char* pMissing,
              const char* pEmpty, const char* pMultiple)
{
    AttributeSequence* pSequence = nullptr;
    if (!FindValidAttribute<AttributeSequence>(tag, manager, pSequence, pMissing, errorlog))
        return;
    const uint64_t nItems = pSequence->GetNumberOfItems();
    if (nItems == 0) {
        LogError(errorlog, "SQ", tag, pEmpty);
        return;
    }
    if (nItems > 1)
        LogWarning(errorlog, "SQ", tag, pMultiple);
    ErrorLogPathScope path(errorlog, tag);
    if (AttributeManager* pItem = (*pSequence)[0])
        code.SetAttributes(*pItem, errorlog);
}

// Writes the code as the only item of its sequence.
void WriteCode(CodeSequence& code, const Tag& tag, AttributeManager& manager, ErrorLog& errorlog,
               const char* pUnable)
{
    AttributeSequence* pSequence = nullptr;
    if (!manager.FindOrCreateAttribute(tag, pSequence, true, false) || !pSequence) {
        LogError(errorlog, "SQ", tag, pUnable);
        return;
    }
    if (pSequence->GetNumberOfItems() != 1 && !pSequence->Allocate(1, &manager)) {
        LogError(errorlog, "SQ", tag, pUnable);
        return;
    }
    ErrorLogPathScope path(errorlog, tag);
    if (AttributeManager* pItem = (*pSequence)[0])
        code.GetAttributes(*pItem, errorlog);
}

// The text attribute of a value (found and passing its check), reported with the
// sentence when absent.
AttributeString* FindValue(const Tag& tag, AttributeManager& manager, ErrorLog& errorlog, const char* pMissing)
{
    AttributeString* pAttribute = nullptr;
    return FindValidAttribute<AttributeString>(tag, manager, pAttribute, pMissing, errorlog) ? pAttribute : nullptr;
}

// Number of Frames of the data set the item belongs to (this manager, else its
// top-level manager), as US or IS; false when there is none.
bool FindNumberOfFrames(AttributeManager& manager, unsigned int& nFrames)
{
    AttributeUnsignedInt16Bit* pUS = nullptr;
    if (manager.FindAttribute(kNumberOfFrames, pUS, true) && pUS) {
        Array1D<unsigned short> values;
        if (pUS->GetValue(values) && values.GetSize() == 1) {
            nFrames = values[0];
            return true;
        }
        return false;
    }
    AttributeString* pIS = nullptr;
    if (manager.FindAttribute(kNumberOfFrames, pIS, true) && pIS) {
        const DcsString* pFirst = AttributeAccessDetail::FirstValue(*pIS);
        if (!pFirst || pIS->GetSize() != 1 || !pFirst->Get())
            return false;
        char* pEnd = nullptr;
        const long nValue = std::strtol(pFirst->Get(), &pEnd, 10);
        while (pEnd && *pEnd == ' ')
            ++pEnd;
        if (!pEnd || *pEnd || nValue < 0 || nValue > 0x7FFFFFFF)
            return false;
        nFrames = static_cast<unsigned int>(nValue);
        return true;
    }
    return false;
}

// Warns about frame numbers that cannot be checked or are out of range; pDone tells
// what the caller does with them.
void CheckFrameNumbers(const Array1D<unsigned short>& vFrames, AttributeManager& manager, ErrorLog& errorlog,
                       const char* pDone)
{
    unsigned int nFrames = 0;
    if (!FindNumberOfFrames(manager, nFrames)) {
        LogWarning(errorlog, "US", kFrameNumbers,
                   std::string("AcquisitionContext: Referenced Frame Numbers given for an instance without Number of "
                               "Frames") +
                       pDone);
        return;
    }
    for (uint32_t i = 0; i < vFrames.GetSize(); ++i)
        if (vFrames[i] == 0 || vFrames[i] > nFrames) {
            LogWarning(errorlog, "US", kFrameNumbers,
                       FormatString("AcquisitionContext: One or more referenced frame numbers is out of the range "
                                    "[1,%u]",
                                    nFrames) +
                           pDone);
            return;
        }
}

bool IsTextValid(const DcsString& value)
{
    return !value.IsEmpty() && value.IsValid();
}

// The elements the item reads itself, whatever its value type.
const Tag kItemElements[] = {kConceptName, kFrameNumbers, kValueType};

bool IsItemElement(const Tag& tag)
{
    for (const Tag& item : kItemElements)
        if (item == tag)
            return true;
    return false;
}

// Copies of the source's own elements (the item's own ones left out when bSkipItemElements)
// into the target, each replacing one of its tag there; false when one could not be copied.
bool CopyElements(AttributeManager& source, AttributeManager& target, bool bSkipItemElements)
{
    Array1D<AttributeManager::AttributeListEntry> list;
    if (!source.GetAttributeList(list, false))
        return false;
    bool bResult = true;
    for (uint32_t i = 0; i < list.GetSize(); ++i) {
        const AttributeManager::AttributeListEntry& entry = list[i];
        if (bSkipItemElements && IsItemElement(entry.m_Tag))
            continue;
        AttributeCommon* pCopy = CloneAttribute(VRFromText(entry.m_strVR), entry.m_pAttribute);
        if (!pCopy || !target.AdoptAttribute(pCopy)) {
            delete pCopy;
            bResult = false;
        }
    }
    return bResult;
}

}  // namespace

// ---- Item --------------------------------------------------------------------------------

Item::AcquisitionContextModule() = default;
Item::AcquisitionContextModule(const AcquisitionContextModule& item) = default;
Item::~AcquisitionContextModule() = default;

Item& Item::operator=(const AcquisitionContextModule& item)
{
    if (this != &item)
        m_pImpl = item.m_pImpl;
    return *this;
}

bool Item::operator==(const AcquisitionContextModule& item) const
{
    const AcquisitionContextModuleImpl& a = *m_pImpl;
    const AcquisitionContextModuleImpl& b = *item.m_pImpl;
    if (a.m_nValueType != b.m_nValueType || !(a.m_strValueType == b.m_strValueType) ||
        !(a.m_csConceptName == b.m_csConceptName) ||
        a.m_vReferencedFrameNumbers.GetSize() != b.m_vReferencedFrameNumbers.GetSize() ||
        a.m_vNumericValues.GetSize() != b.m_vNumericValues.GetSize() ||
        !(a.m_csMeasurementUnits == b.m_csMeasurementUnits) || !(a.m_strValue == b.m_strValue) ||
        !(a.m_csConceptCode == b.m_csConceptCode) || !(a.m_unmodelled == b.m_unmodelled))
        return false;
    for (uint32_t i = 0; i < a.m_vReferencedFrameNumbers.GetSize(); ++i)
        if (a.m_vReferencedFrameNumbers[i] != b.m_vReferencedFrameNumbers[i])
            return false;
    for (uint32_t i = 0; i < a.m_vNumericValues.GetSize(); ++i)
        if (!(a.m_vNumericValues[i] == b.m_vNumericValues[i]))  // a NaN never equals
            return false;
    return true;
}

bool Item::operator!=(const AcquisitionContextModule& item) const
{
    return !(*this == item);
}

void Item::FreeMemory()
{
    ImplHolder<AcquisitionContextModuleImpl> fresh;
    m_pImpl.Swap(fresh);
}

void Item::DeleteValue()
{
    AcquisitionContextModuleImpl& impl = *m_pImpl;
    impl.m_nValueType = enumUnknownValueType;
    impl.m_strValueType.FreeMemory();
    impl.m_vNumericValues.FreeMemory();
    impl.m_csMeasurementUnits.FreeMemory();
    impl.m_strValue.FreeMemory();
    impl.m_unmodelled.FreeMemory();
}

bool Item::SetValueType(VALUE_TYPE nType)
{
    m_pImpl->m_nValueType = nType;
    m_pImpl->m_strValueType = ValueTypeText(nType);
    m_pImpl->m_unmodelled.FreeMemory();  // they belong to the value type replaced
    return true;
}

Item::VALUE_TYPE Item::GetValueType() const
{
    return m_pImpl->m_nValueType;
}

DcsString Item::GetValueTypeAsString() const
{
    return DcsString(m_pImpl->m_strValueType);
}

bool Item::IsValueTypeValid() const
{
    return ValueTypeOf(m_pImpl->m_strValueType) != 0;
}

bool Item::SetConceptName(const CodeSequence& code)
{
    if (!const_cast<CodeSequence&>(code).IsValid())
        return false;
    m_pImpl->m_csConceptName = code;
    return true;
}

bool Item::GetConceptName(CodeSequence& code) const
{
    code = m_pImpl->m_csConceptName;
    return true;
}

bool Item::SetReferencedFrameNumbers(const Array1D<unsigned short>& vFrames)
{
    if (&vFrames != &m_pImpl->m_vReferencedFrameNumbers)
        m_pImpl->m_vReferencedFrameNumbers = vFrames;
    return true;
}

bool Item::GetReferencedFrameNumbers(Array1D<unsigned short>& vFrames) const
{
    if (&vFrames != &m_pImpl->m_vReferencedFrameNumbers)
        vFrames = m_pImpl->m_vReferencedFrameNumbers;
    return true;
}

void Item::DeleteReferencedFrameNumbers()
{
    m_pImpl->m_vReferencedFrameNumbers.FreeMemory();
}

bool Item::HasReferencedFrameNumbers() const
{
    return m_pImpl->m_vReferencedFrameNumbers.GetSize() > 0;
}

bool Item::SetText(const DcsUnlimitedText& strText)
{
    if (!strText.IsValid())
        return false;
    SetValueType(enumText);
    m_pImpl->m_strValue = strText;
    return true;
}

bool Item::SetNumericValues(const Array1D<float>& vValues)
{
    SetValueType(enumNumeric);
    if (&vValues != &m_pImpl->m_vNumericValues)
        m_pImpl->m_vNumericValues = vValues;
    return true;
}

bool Item::SetConceptCode(const CodeSequence& code)
{
    if (!const_cast<CodeSequence&>(code).IsValid())
        return false;
    SetValueType(enumCode);
    m_pImpl->m_csConceptCode = code;
    return true;
}

bool Item::SetDate(const DcsDate& date)
{
    if (!date.IsValid())
        return false;
    SetValueType(enumDate);
    m_pImpl->m_strValue = date;
    return true;
}

bool Item::SetTime(const DcsTime& time)
{
    if (!time.IsValid())
        return false;
    SetValueType(enumTime);
    m_pImpl->m_strValue = time;
    return true;
}

bool Item::SetPersonName(const DcsPersonName& name)
{
    DcsString text;
    if (!name.IsValid() || !name.Get(text))
        return false;
    SetValueType(enumPName);
    m_pImpl->m_strValue = text;
    return true;
}

bool Item::SetMeasurementUnits(const CodeSequence& units)
{
    if (!(units.GetContextID() == "82") || !(units.GetSchemeDesignator() == "UCUM"))
        return false;
    m_pImpl->m_csMeasurementUnits = units;
    return true;
}

DcsString Item::GetText() const
{
    return m_pImpl->m_nValueType == enumText ? m_pImpl->m_strValue : DcsString();
}

bool Item::GetNumericValues(Array1D<float>& vValues) const
{
    if (m_pImpl->m_nValueType != enumNumeric)
        return false;
    if (&vValues != &m_pImpl->m_vNumericValues)
        vValues = m_pImpl->m_vNumericValues;
    return true;
}

bool Item::GetNumericValues(Array1D<DcsDecimal>& vValues) const
{
    const Array1D<float>& numbers = m_pImpl->m_vNumericValues;
    if (vValues.GetSize() != numbers.GetSize()) {
        vValues.FreeMemory();
        if (numbers.GetSize() > 0 && !vValues.SetSize(numbers.GetSize(), false))
            return false;
    }
    for (uint32_t i = 0; i < numbers.GetSize(); ++i)
        vValues[i] = DcsDecimal(numbers[i]);
    return true;
}

bool Item::GetMeasurementUnits(CodeSequence& units) const
{
    if (m_pImpl->m_nValueType != enumNumeric)
        return false;
    units = m_pImpl->m_csMeasurementUnits;
    return true;
}

bool Item::GetConceptCode(CodeSequence& code) const
{
    if (m_pImpl->m_nValueType != enumCode)
        return false;
    code = m_pImpl->m_csConceptCode;
    return true;
}

DcsDate Item::GetDate() const
{
    return m_pImpl->m_nValueType == enumDate ? DcsDate(m_pImpl->m_strValue) : DcsDate();
}

DcsTime Item::GetTime() const
{
    return m_pImpl->m_nValueType == enumTime ? DcsTime(m_pImpl->m_strValue) : DcsTime();
}

DcsString Item::GetPersonName() const
{
    return m_pImpl->m_nValueType == enumPName ? m_pImpl->m_strValue : DcsString();
}

Item::AcquisitionContextModuleImpl* Item::GetImpl()
{
    return m_pImpl.Get();
}

const Item::AcquisitionContextModuleImpl* Item::GetImpl() const
{
    return m_pImpl.Get();
}

bool Item::SetAttributes(AttributeManager& manager, ErrorLog& errorlog)
{
    const int nErrors = errorlog.NumErrors();
    AcquisitionContextModuleImpl& impl = *m_pImpl;

    ReadCode(impl.m_csConceptName, kConceptName, manager, errorlog,
             "AcquisitionContext: Unable to find required attribute 'Concept Name Code Sequence'",
             "AcquisitionContext: Concept Name Code Sequence is empty",
             "AcquisitionContext: Multiple Concept Name Code Sequences found. Only the first will be used.");

    AttributeUnsignedInt16Bit* pFrames = nullptr;
    if (manager.FindAttribute(kFrameNumbers, pFrames, false) && pFrames) {
        if (pFrames->IsValid())
            pFrames->GetValue(impl.m_vReferencedFrameNumbers);
        else
            errorlog.AddError(pFrames->GetVR(), kFrameNumbers,
                              DcsString("Referenced Frame Numbers attribute fails IsValid"));
    }

    AttributeString* pType = nullptr;
    const DcsString* pTypeText = nullptr;
    if (manager.FindAttribute(kValueType, pType, false) && pType)
        pTypeText = AttributeAccessDetail::FirstValue(*pType);
    impl.m_strValueType = pTypeText ? *pTypeText : DcsString();
    impl.m_nValueType = static_cast<VALUE_TYPE>(ValueTypeOf(impl.m_strValueType));
    impl.m_unmodelled.FreeMemory();

    switch (impl.m_nValueType) {
    case enumText:
        if (AttributeString* p =
                FindValue(kTextValue, manager, errorlog, "AcquisitionContext: Text values are missing for Value Type = TEXT")) {
            if (const DcsString* pFirst = AttributeAccessDetail::FirstValue(*p))
                impl.m_strValue = *pFirst;
            else
                LogError(errorlog, "UT", kTextValue, "AcquisitionContext: Text value is invalid");
        }
        break;
    case enumNumeric:
        if (AttributeString* p = FindValue(kNumericValue, manager, errorlog,
                                           "AcquisitionContext: Numeric values are missing for Value Type=NUMERIC")) {
            if (!AttributeUtils::GetDecimalValues(*p, impl.m_vNumericValues))
                LogError(errorlog, "DS", kNumericValue, "AcquisitionContext: Numeric value is invalid");
        }
        ReadCode(impl.m_csMeasurementUnits, kUnits, manager, errorlog,
                 "AcquisitionContext: Measurement Units are missing Value Type=NUMERIC",
                 "AcquisitionContext: Measurement Units is invalid",
                 "AcquisitionContext: Multiple Measurement Units found. Only the first will be used.");
        break;
    case enumDate:
    case enumTime:
    case enumPName: {
        struct Kind {
            Tag tag;
            const char* pVR;
            const char* pMissing;
            const char* pInvalid;
        };
        static const Kind kKinds[] = {
            {kDate, "DA", "AcquisitionContext: Date missing for Value Type=DATE", "AcquisitionContext: Date is invalid"},
            {kTime, "TM", "AcquisitionContext: Time missing for Value Type=TIME", "AcquisitionContext: Time is invalid"},
            {kPersonName, "PN", "AcquisitionContext: Person Name missing for Value Type=PNAME",
             "AcquisitionContext: Person name is invalid"}};
        const Kind& kind = kKinds[impl.m_nValueType - enumDate];
        if (AttributeString* p = FindValue(kind.tag, manager, errorlog, kind.pMissing)) {
            if (const DcsString* pFirst = AttributeAccessDetail::FirstValue(*p))
                impl.m_strValue = *pFirst;
            else
                LogError(errorlog, kind.pVR, kind.tag, kind.pInvalid);
        }
        break;
    }
    case enumUnknownValueType:
        // A value type not modelled here: its elements are kept as they are.
        if (!impl.m_strValueType.IsEmpty()) {
            if (!CopyElements(manager, impl.m_unmodelled, true))
                LogError(errorlog, "CS", kValueType,
                         FormatString("AcquisitionContext: Unable to keep the elements of Value Type=%s",
                                      AttributeAccessDetail::ValueText(impl.m_strValueType).c_str()));
            break;
        }
        [[fallthrough]];
    default:  // CODE, and an item without value type read as a coded value
        ReadCode(impl.m_csConceptCode, kConceptCode, manager, errorlog, "AcquisitionContext: Concept Code Sequence missing",
                 "AcquisitionContext: Concept Code Sequence is invalid",
                 "AcquisitionContext: Multiple Concept Code Sequence values found. Only the first will be used.");
        break;
    }
    return errorlog.NumErrors() == nErrors;
}

bool Item::GetAttributes(AttributeManager& manager, ErrorLog& errorlog)
{
    const int nErrors = errorlog.NumErrors();
    AcquisitionContextModuleImpl& impl = *m_pImpl;

    WriteCode(impl.m_csConceptName, kConceptName, manager, errorlog,
              "AcquisitionContext: Unable to get Concept Name Sequence(0x0040,0xA043) from Attribute Manager");

    if (impl.m_vReferencedFrameNumbers.GetSize() > 0) {
        CheckFrameNumbers(impl.m_vReferencedFrameNumbers, manager, errorlog, "; they are written as given.");
        SetAttributeValue<Array1D<unsigned short>>(impl.m_vReferencedFrameNumbers, kFrameNumbers, manager,
                                                   "Referenced Frame Numbers", errorlog);
    }

    if (impl.m_nValueType == enumUnknownValueType && impl.m_strValueType.IsEmpty())
        return errorlog.NumErrors() == nErrors;
    SetAttributeValue<DcsCodeString>(impl.m_strValueType, kValueType, manager, "Value Type", errorlog);
    switch (impl.m_nValueType) {
    case enumText:
        SetAttributeValue<DcsUnlimitedText>(DcsUnlimitedText(impl.m_strValue), kTextValue, manager, "Text Value",
                                            errorlog);
        break;
    case enumNumeric: {
        AttributeString* pNumbers = nullptr;
        if (!manager.FindOrCreateAttribute(kNumericValue, pNumbers, true, false) || !pNumbers ||
            !AttributeUtils::SetDecimalValues(impl.m_vNumericValues, *pNumbers))
            LogError(errorlog, "DS", kNumericValue, "AcquisitionContext: Unable to save Numeric Value");
        WriteCode(impl.m_csMeasurementUnits, kUnits, manager, errorlog,
                  "AcquisitionContext: Unable to save Measurement Units Code Sequence");
        break;
    }
    case enumCode:
        WriteCode(impl.m_csConceptCode, kConceptCode, manager, errorlog,
                  "AcquisitionContext: Unable to save Concept Code Sequence");
        break;
    case enumDate:
        SetAttributeValue<DcsDate>(DcsDate(impl.m_strValue), kDate, manager, "Date", errorlog);
        break;
    case enumTime:
        SetAttributeValue<DcsTime>(DcsTime(impl.m_strValue), kTime, manager, "Time", errorlog);
        break;
    case enumPName:
        SetAttributeValue<DcsPersonName>(DcsPersonName(impl.m_strValue), kPersonName, manager, "Person Name",
                                         errorlog);
        break;
    default:  // a value type not modelled here: the elements kept
        if (!CopyElements(impl.m_unmodelled, manager, false))
            LogError(errorlog, "CS", kValueType,
                     FormatString("AcquisitionContext: Unable to save the elements of Value Type=%s",
                                  AttributeAccessDetail::ValueText(impl.m_strValueType).c_str()));
        break;
    }
    return errorlog.NumErrors() == nErrors;
}

bool Item::IsValid(AttributeManager& manager, ErrorLog& errorlog)
{
    const int nErrors = errorlog.NumErrors();
    AcquisitionContextModuleImpl& impl = *m_pImpl;
    {
        ErrorLogPathScope path(errorlog, kConceptName);
        if (!impl.m_csConceptName.IsValid(manager, errorlog))
            LogError(errorlog, "SQ", kConceptName, "AcquisitionContext: Concept Name Code Sequence is invalid.");
    }
    if (impl.m_vReferencedFrameNumbers.GetSize() > 0)
        CheckFrameNumbers(impl.m_vReferencedFrameNumbers, manager, errorlog, "");

    // An item of no modelled value type (code 0, whatever its value type text) is checked
    // as the kind its concept name's Code Value names.
    int nKind = impl.m_nValueType;
    if (nKind == enumUnknownValueType)
        nKind = ValueTypeOf(impl.m_csConceptName.GetCodeValue());
    switch (nKind) {
    case enumText:
    case enumDate:
    case enumTime:
    case enumPName:
        if (!IsTextValid(impl.m_strValue))
            LogError(errorlog, "UT", kTextValue,
                     FormatString("AcquisitionContext: String Value for Type=%s is invalid. Invalid value is: %s",
                                  ValueTypeText(nKind), AttributeAccessDetail::ValueText(impl.m_strValue).c_str()));
        break;
    case enumNumeric: {
        {
            ErrorLogPathScope path(errorlog, kUnits);
            if (!(impl.m_csMeasurementUnits.GetContextID() == "82") ||
                !(impl.m_csMeasurementUnits.GetSchemeDesignator() == "UCUM"))
                LogError(errorlog, "SQ", kUnits,
                         "AcquisitionContext: Measurement Units Code Seq is invalid for ValueType=NUMERIC");
        }
        if (impl.m_vNumericValues.GetSize() == 0)
            LogError(errorlog, "DS", kNumericValue, "AcquisitionContext: Numeric Value has no values specified.");
        break;
    }
    case enumCode: {
        ErrorLogPathScope path(errorlog, kConceptCode);
        if (!impl.m_csConceptCode.IsValid(manager, errorlog))
            LogError(errorlog, "SQ", kConceptCode, "AcquisitionContext: Concept Code Seq is invalid.");
        break;
    }
    default:
        break;
    }
    return errorlog.NumErrors() == nErrors;
}

std::ostream& operator<<(std::ostream& stream, const AcquisitionContextSequence::AcquisitionContextModule& item)
{
    stream << "[Value: " << item.GetValueTypeAsString() << "]" << std::endl;
    stream << "[Value Date: " << item.GetDate() << "]" << std::endl;
    return stream;
}

// ---- Holder ------------------------------------------------------------------------------

AcquisitionContextSequence::AcquisitionContextSequence() = default;
AcquisitionContextSequence::AcquisitionContextSequence(const AcquisitionContextSequence& sequence) = default;
AcquisitionContextSequence::~AcquisitionContextSequence() = default;

AcquisitionContextSequence& AcquisitionContextSequence::operator=(const AcquisitionContextSequence& sequence)
{
    if (this != &sequence)
        m_pImpl = sequence.m_pImpl;
    return *this;
}

bool AcquisitionContextSequence::operator==(const AcquisitionContextSequence& sequence) const
{
    const AcquisitionContextSequenceImpl& a = *m_pImpl;
    const AcquisitionContextSequenceImpl& b = *sequence.m_pImpl;
    if (a.m_vItems.GetSize() != b.m_vItems.GetSize() || !(a.m_strDescription == b.m_strDescription))
        return false;
    for (uint32_t i = 0; i < a.m_vItems.GetSize(); ++i)
        if (a.m_vItems[i] != b.m_vItems[i])
            return false;
    return true;
}

bool AcquisitionContextSequence::operator!=(const AcquisitionContextSequence& sequence) const
{
    return !(*this == sequence);
}

void AcquisitionContextSequence::FreeMemory()
{
    m_pImpl->m_vItems.FreeMemory();
    m_pImpl->m_strDescription.FreeMemory();
}

Array1D<Item>& AcquisitionContextSequence::GetAcquisitionContextItems()
{
    return m_pImpl->m_vItems;
}

const Array1D<Item>& AcquisitionContextSequence::GetAcquisitionContextItems() const
{
    return m_pImpl->m_vItems;
}

bool AcquisitionContextSequence::GetAcquisitionContextItems(Array1D<Item>& vItems) const
{
    if (&vItems != &m_pImpl->m_vItems)
        vItems = m_pImpl->m_vItems;
    return true;
}

bool AcquisitionContextSequence::SetAcquisitionContextItems(const Array1D<Item>& vItems)
{
    if (&vItems != &m_pImpl->m_vItems)
        m_pImpl->m_vItems = vItems;
    return true;
}

bool AcquisitionContextSequence::SetAcquisitionContextDescription(const DcsShortText& strDescription)
{
    if (!strDescription.IsValid())
        return false;
    m_pImpl->m_strDescription = strDescription;
    return true;
}

DcsString AcquisitionContextSequence::GetAcquisitionContextDescription() const
{
    return DcsString(m_pImpl->m_strDescription);
}

AcquisitionContextSequence::AcquisitionContextSequenceImpl* AcquisitionContextSequence::GetImpl()
{
    return m_pImpl.Get();
}

const AcquisitionContextSequence::AcquisitionContextSequenceImpl* AcquisitionContextSequence::GetImpl() const
{
    return m_pImpl.Get();
}

bool AcquisitionContextSequence::SetAttributes(AttributeManager& manager, ErrorLog& errorlog)
{
    return Read(manager, errorlog, true);
}

bool AcquisitionContextSequence::UpdateAttributes(AttributeManager& manager, ErrorLog& errorlog)
{
    return Read(manager, errorlog, false);
}

bool AcquisitionContextSequence::Read(AttributeManager& manager, ErrorLog& errorlog, bool bStrict)
{
    AcquisitionContextSequenceImpl& impl = *m_pImpl;
    AttributeString* pDescription = nullptr;
    if (manager.FindAttribute(kDescription, pDescription, false) && pDescription) {
        const DcsString* pFirst = AttributeAccessDetail::FirstValue(*pDescription);
        impl.m_strDescription = pFirst ? *pFirst : DcsString();
    }

    AttributeSequence* pSequence = nullptr;
    if (!FindValidAttribute<AttributeSequence>(kSequence, manager, pSequence,
                                               bStrict ? "Acquisition Context Sequence" : nullptr, errorlog))
        return !bStrict;
    const uint64_t nItems = pSequence->GetNumberOfItems();
    if (nItems > UINT32_MAX) {
        errorlog.AddError(DcsString("Acquisition Context Sequence has too many items"));
        return false;
    }
    if (impl.m_vItems.GetSize() != nItems) {
        impl.m_vItems.FreeMemory();
        if (nItems > 0 && !impl.m_vItems.SetSize(static_cast<uint32_t>(nItems), false)) {
            errorlog.AddError(DcsString("Failed allocating memory"));
            return false;
        }
    }
    bool bResult = true;
    if (nItems > 0) {
        ErrorLogPathScope path(errorlog, kSequence);
        for (uint32_t i = 0; i < impl.m_vItems.GetSize(); ++i) {
            AttributeManager* pItem = (*pSequence)[i];
            if (!pItem || !impl.m_vItems[i].SetAttributes(*pItem, errorlog))
                bResult = false;
        }
    }
    return bResult;
}

bool AcquisitionContextSequence::GetAttributes(AttributeManager& manager, ErrorLog& errorlog)
{
    const int nErrors = errorlog.NumErrors();
    AcquisitionContextSequenceImpl& impl = *m_pImpl;
    AttributeSequence* pSequence = nullptr;
    if (!manager.FindOrCreateAttribute(kSequence, pSequence, true, false) || !pSequence ||
        !pSequence->Allocate(impl.m_vItems.GetSize(), &manager)) {
        LogError(errorlog, "SQ", kSequence, "AcquisitionContext: Unable to save Acquisition Context Sequence");
    } else {
        // Every item is written, whatever its kind; the items' parent is this manager,
        // so that their frame numbers are checked against its Number of Frames.
        ErrorLogPathScope path(errorlog, kSequence);
        for (uint32_t i = 0; i < impl.m_vItems.GetSize(); ++i)
            if (AttributeManager* pItem = (*pSequence)[i])
                impl.m_vItems[i].GetAttributes(*pItem, errorlog);
    }
    if (!impl.m_strDescription.IsEmpty() && impl.m_strDescription.IsValid())
        SetAttributeValue<DcsShortText>(impl.m_strDescription, kDescription, manager, "Acquisition Context Description",
                                        errorlog);
    return errorlog.NumErrors() == nErrors;
}

bool AcquisitionContextSequence::IsValid(AttributeManager& manager, ErrorLog& errorlog)
{
    AcquisitionContextSequenceImpl& impl = *m_pImpl;
    bool bResult = true;
    {
        ErrorLogPathScope path(errorlog, kSequence);
        for (uint32_t i = 0; i < impl.m_vItems.GetSize(); ++i)
            if (!impl.m_vItems[i].IsValid(manager, errorlog))
                bResult = false;
    }
    if (!impl.m_strDescription.IsEmpty() && !impl.m_strDescription.IsValid()) {
        LogError(errorlog, "ST", kDescription,
                 "AcquisitionContext: Context Description is not a valid Short Text (VR=ST). See DICOS spec.");
        bResult = false;
    }
    return bResult;
}

}  // namespace ZORVA
