// Pixel Intensity Relationship LUT Sequence: the function text on a field spec; the
// descriptor and the data, whose attribute class follows their VR, by hand.
#include "modules/PixelIntensityRelationshipLutSequence.h"

#include "attributes/AttributeManager.h"
#include "attributes/AttributeNumeric.h"
#include "attributes/AttributeOther.h"
#include "attributes/AttributeSequence.h"
#include "attributes/AttributeString.h"
#include "core/DcsTextValues.h"
#include "core/ErrorLog.h"
#include "core/Tag.h"
#include "modules/AttributeAccess.h"
#include "modules/ItemLists.h"
#include "modules/ModuleFields.h"

namespace ZORVA {

typedef PixelIntensityRelationshipLutSequence::PixelIntensityRelationshipLUT PirLut;

class PixelIntensityRelationshipLutSequence::PixelIntensityRelationshipLUT::PixelIntensityRelationshipLUTImpl {
public:
    Array1D<short> m_vSignedData;             // LUT Data read as SS (or OW under a signed first value)
    Array1D<unsigned short> m_vUnsignedData;  // LUT Data read as US or OW
    DcsCodeString m_strFunction;              // (0028,9474) as read or set
    Array1D<short> m_vSignedFirst;            // value 2 of an SS descriptor (0 or 1 element)
    Array1D<unsigned short> m_vUnsignedFirst;  // value 2 of a US descriptor (0 or 1 element)
};

class PixelIntensityRelationshipLutSequence::PixelIntensityRelationshipLutSequenceImpl {
public:
    Array1D<PirLut> m_vItems;  // (0028,9422), one item each
};

namespace {

using namespace ModuleFields;
typedef PirLut::PixelIntensityRelationshipLUTImpl Impl;

const Tag kSequenceTag(0x0028, 0x9422);
const Tag kDescriptorTag(0x0028, 0x3002);
const Tag kDataTag(0x0028, 0x3006);
const Tag kFunctionTag(0x0028, 0x9474);
const uint32_t kMaxEntries = 65536;  // what the 16-bit number of entries can say (0 stands for it)
const char* const kToLog = "TO_LOG";
const char* const kToLinear = "TO_LINEAR";

// Exactly one value, required when strict, an empty attribute refused.
constexpr FieldOf<Impl, DcsCodeString> kFunction(
    &Impl::m_strFunction,
    {0x0028, 0x9474, "Pixel Intensity Relationship LUT Function", "CS", enumType1, enumReadCheckVM, enumWriteNone,
     enumValidateNone,
     {"Missing required attribute LUT Function", "LUT Function must have 1 value", "Unable to save LUT Function",
      nullptr, nullptr, nullptr},
     1, false});

void LogError(ErrorLog& errorlog, const DcsString& vr, const Tag& tag, const char* pText)
{
    errorlog.AddError(vr, tag, DcsString(pText));
}

void LogError(ErrorLog& errorlog, const char* pVR, const Tag& tag, const char* pText)
{
    LogError(errorlog, DcsString(pVR), tag, pText);
}

template <class T>
void SetSingle(Array1D<T>& values, T value)
{
    values.FreeMemory();
    values.Add(value);
}

// Reads the three descriptor values of one 16-bit class: the number of entries (0
// standing for 65536) and the first value mapped.
template <class A, class T>
void ReadDescriptor(AttributeManager& manager, ErrorLog& errorlog, bool bStrict, const DcsString& vr,
                    Array1D<T>& first, uint32_t& nEntries)
{
    A* pDescriptor = nullptr;
    if (!FindAttributeCheckVM<A>(kDescriptorTag, vr, 3, pDescriptor, manager, errorlog, bStrict,
                                 "Missing required attribute LUT Descriptor", "LUT Descriptor must have 3 values",
                                 false, false, false) ||
        !pDescriptor)
        return;
    const unsigned short nStored = static_cast<unsigned short>((*pDescriptor)[0]);
    nEntries = nStored == 0 ? kMaxEntries : nStored;
    SetSingle(first, static_cast<T>((*pDescriptor)[1]));
}

// Reads the data of one 16-bit class (at least one value).
template <class A, class T>
void ReadData(AttributeManager& manager, ErrorLog& errorlog, bool bStrict, const DcsString& vr, Array1D<T>& data)
{
    A* pData = nullptr;
    if (FindAttributeCheckVM<A>(kDataTag, vr, 1, pData, manager, errorlog, bStrict,
                                "Missing required attribute LUT Data", "LUT Data must have more than 1 value", true,
                                false, false) &&
        pData && !pData->GetValue(data))
        data.FreeMemory();
}

// Writes the descriptor of one 16-bit class: entries (65536 as 0), first value, 16 bits.
template <class A, class T>
bool WriteDescriptor(AttributeManager& manager, uint32_t nEntries, T nFirst)
{
    A* pDescriptor = nullptr;
    if (!manager.FindOrCreateAttribute(kDescriptorTag, pDescriptor, true, false) || !pDescriptor)
        return false;
    Array1D<T> values;
    values.Add(static_cast<T>(static_cast<unsigned short>(nEntries & 0xFFFF)));
    values.Add(nFirst);
    values.Add(static_cast<T>(16));
    return values.GetSize() == 3 && pDescriptor->SetValue(values);
}

}  // namespace

// ---- PixelIntensityRelationshipLUT -------------------------------------------------------

PirLut::PixelIntensityRelationshipLUT() = default;
PirLut::PixelIntensityRelationshipLUT(const PixelIntensityRelationshipLUT& item) = default;
PirLut::~PixelIntensityRelationshipLUT() = default;

PirLut& PirLut::operator=(const PixelIntensityRelationshipLUT& item)
{
    if (this != &item)
        *m_pImpl = *item.m_pImpl;
    return *this;
}

bool PirLut::operator==(const PixelIntensityRelationshipLUT& item) const
{
    const Impl& a = *m_pImpl;
    const Impl& b = *item.m_pImpl;
    return Detail::ValueOps<Array1D<short>>::Equal(a.m_vSignedData, b.m_vSignedData) &&
           Detail::ValueOps<Array1D<unsigned short>>::Equal(a.m_vUnsignedData, b.m_vUnsignedData) &&
           static_cast<const DcsString&>(a.m_strFunction) == static_cast<const DcsString&>(b.m_strFunction) &&
           Detail::ValueOps<Array1D<short>>::Equal(a.m_vSignedFirst, b.m_vSignedFirst) &&
           Detail::ValueOps<Array1D<unsigned short>>::Equal(a.m_vUnsignedFirst, b.m_vUnsignedFirst);
}

bool PirLut::operator!=(const PixelIntensityRelationshipLUT& item) const
{
    return !(*this == item);
}

bool PirLut::SetFirstValueMapped(unsigned short nFirstValueMapped)
{
    m_pImpl->m_vSignedFirst.FreeMemory();
    SetSingle(m_pImpl->m_vUnsignedFirst, nFirstValueMapped);
    return m_pImpl->m_vUnsignedFirst.GetSize() == 1;
}

bool PirLut::SetFirstValueMapped(short nFirstValueMapped)
{
    m_pImpl->m_vUnsignedFirst.FreeMemory();
    SetSingle(m_pImpl->m_vSignedFirst, nFirstValueMapped);
    return m_pImpl->m_vSignedFirst.GetSize() == 1;
}

bool PirLut::GetFirstValueMapped(unsigned short& nFirstValueMapped) const
{
    if (m_pImpl->m_vUnsignedFirst.GetSize() == 0)
        return false;
    nFirstValueMapped = m_pImpl->m_vUnsignedFirst[0];
    return true;
}

bool PirLut::GetFirstValueMapped(short& nFirstValueMapped) const
{
    if (m_pImpl->m_vSignedFirst.GetSize() == 0)
        return false;
    nFirstValueMapped = m_pImpl->m_vSignedFirst[0];
    return true;
}

bool PirLut::SetLUTData(const Array1D<unsigned short>& vData)
{
    if (&vData == &m_pImpl->m_vUnsignedData)
        return true;
    m_pImpl->m_vSignedData.FreeMemory();
    m_pImpl->m_vUnsignedData = vData;
    return true;
}

bool PirLut::SetLUTData(const Array1D<short>& vData)
{
    if (&vData == &m_pImpl->m_vSignedData)
        return true;
    m_pImpl->m_vUnsignedData.FreeMemory();
    m_pImpl->m_vSignedData = vData;
    return true;
}

Array1D<unsigned short>& PirLut::GetUnsignedLUTData()
{
    m_pImpl->m_vSignedData.FreeMemory();
    return m_pImpl->m_vUnsignedData;
}

const Array1D<unsigned short>& PirLut::GetUnsignedLUTData() const
{
    // The record is the item's own (allocated apart from the handle).
    const_cast<Impl&>(*m_pImpl).m_vSignedData.FreeMemory();
    return m_pImpl->m_vUnsignedData;
}

Array1D<short>& PirLut::GetSignedLUTData()
{
    m_pImpl->m_vUnsignedData.FreeMemory();
    return m_pImpl->m_vSignedData;
}

const Array1D<short>& PirLut::GetSignedLUTData() const
{
    const_cast<Impl&>(*m_pImpl).m_vUnsignedData.FreeMemory();
    return m_pImpl->m_vSignedData;
}

bool PirLut::HasUnsignedLUTData() const
{
    return m_pImpl->m_vUnsignedData.GetSize() > 0;
}

bool PirLut::HasSignedLUTData() const
{
    return m_pImpl->m_vSignedData.GetSize() > 0;
}

bool PirLut::HasUnsignedFirstValueMapped() const
{
    return m_pImpl->m_vUnsignedFirst.GetSize() > 0;
}

bool PirLut::HasSignedFirstValueMapped() const
{
    return m_pImpl->m_vSignedFirst.GetSize() > 0;
}

bool PirLut::SetLUTFunction(LUT_FUNCTION nFunction)
{
    if (!IsValidLUTFunction(nFunction))
        return false;
    m_pImpl->m_strFunction = LUTFunctionToString(nFunction);
    return true;
}

PirLut::LUT_FUNCTION PirLut::GetLUTFunction() const
{
    return LUTFunctionFromString(m_pImpl->m_strFunction);
}

DcsString PirLut::GetLUTFunctionAsString() const
{
    return DcsString(m_pImpl->m_strFunction);
}

bool PirLut::IsValidLUTFunction(LUT_FUNCTION nFunction)
{
    return nFunction == enumToLog || nFunction == enumToLinear;
}

bool PirLut::IsValidLUTFunction(const DcsString& strFunction)
{
    return LUTFunctionFromString(strFunction) != enumUnknownLUTFunction;
}

PirLut::LUT_FUNCTION PirLut::LUTFunctionFromString(const DcsString& strFunction)
{
    if (strFunction == kToLog)
        return enumToLog;
    if (strFunction == kToLinear)
        return enumToLinear;
    return enumUnknownLUTFunction;
}

DcsString PirLut::LUTFunctionToString(LUT_FUNCTION nFunction)
{
    switch (nFunction) {
    case enumToLog:
        return DcsString(kToLog);
    case enumToLinear:
        return DcsString(kToLinear);
    default:
        return DcsString("");
    }
}

void PirLut::FreeMemory()
{
    Impl& record = *m_pImpl;
    record.m_vSignedData.FreeMemory();
    record.m_vUnsignedData.FreeMemory();
    record.m_strFunction.FreeMemory();
    record.m_vSignedFirst.FreeMemory();
    record.m_vUnsignedFirst.FreeMemory();
}

bool PirLut::SetAttributes(AttributeManager& manager, ErrorLog& errorlog)
{
    FreeMemory();
    return ReadAttributes(manager, errorlog, true);
}

bool PirLut::UpdateAttributes(AttributeManager& manager, ErrorLog& errorlog)
{
    return ReadAttributes(manager, errorlog, false);
}

bool PirLut::ReadAttributes(AttributeManager& manager, ErrorLog& errorlog, bool bStrict)
{
    Impl& record = *m_pImpl;
    bool bResult = true;

    // LUT Descriptor; the number of entries stays 0 (matching only empty data) when
    // the descriptor is absent or refused.
    uint32_t nEntries = 0;
    DcsString vr;
    if (!manager.GetAttributeVR(kDescriptorTag, vr)) {
        if (bStrict) {
            LogError(errorlog, "US", kDescriptorTag, "Missing required attribute LUT Descriptor");
            bResult = false;
        }
    } else {
        record.m_vSignedFirst.FreeMemory();
        record.m_vUnsignedFirst.FreeMemory();
        if (vr == "SS") {
            ReadDescriptor<AttributeSignedInt16Bit>(manager, errorlog, bStrict, vr, record.m_vSignedFirst, nEntries);
        } else if (vr == "US") {
            ReadDescriptor<AttributeUnsignedInt16Bit>(manager, errorlog, bStrict, vr, record.m_vUnsignedFirst,
                                                      nEntries);
        } else {
            LogError(errorlog, "US", kDescriptorTag, "LUT Descriptor must have a VR of US or SS");
            bResult = false;
        }
    }

    // LUT Data.
    if (!manager.GetAttributeVR(kDataTag, vr)) {
        if (bStrict) {
            LogError(errorlog, "US", kDataTag, "Missing required attribute LUT Data");
            bResult = false;
        }
    } else {
        record.m_vSignedData.FreeMemory();
        record.m_vUnsignedData.FreeMemory();
        if (vr == "SS") {
            ReadData<AttributeSignedInt16Bit>(manager, errorlog, bStrict, vr, record.m_vSignedData);
        } else if (vr == "US") {
            ReadData<AttributeUnsignedInt16Bit>(manager, errorlog, bStrict, vr, record.m_vUnsignedData);
        } else if (vr == "OW") {
            AttributeOther* pData = nullptr;
            if (FindAttributeCheckVM<AttributeOther>(kDataTag, vr, 1, pData, manager, errorlog, bStrict,
                                                     "Missing required attribute LUT Data",
                                                     "LUT Data must have more than 1 value", true, false, false) &&
                pData) {
                const uint64_t nBytes = pData->GetBuffer().GetSize();
                if (nBytes % 2 != 0) {
                    LogError(errorlog, vr, kDataTag, "LUT Data of VR OW must have an even number of bytes");
                    bResult = false;
                } else if (nBytes == 0) {
                    // OW data counts as one value, bytes or none: no bytes give no data.
                } else if (record.m_vSignedFirst.GetSize() > 0) {
                    // Words of a signed table (the first value mapped says which).
                    if (!pData->GetValue(record.m_vSignedData))
                        record.m_vSignedData.FreeMemory();
                } else if (!pData->GetValue(record.m_vUnsignedData)) {
                    record.m_vUnsignedData.FreeMemory();
                }
            }
        } else {
            LogError(errorlog, "US", kDataTag, "LUT Data must have a VR of SS, US, or OW");
            bResult = false;
        }
    }
    if (bStrict) {
        const char* pSizeText = "LUT Data size does not match number of entries in LUT Descriptor (0028, 3002)";
        if (record.m_vUnsignedData.GetSize() > 0 && record.m_vUnsignedData.GetSize() != nEntries) {
            LogError(errorlog, "US", kDataTag, pSizeText);
            bResult = false;
        } else if (record.m_vSignedData.GetSize() > 0 && record.m_vSignedData.GetSize() != nEntries) {
            LogError(errorlog, "SS", kDataTag, pSizeText);
            bResult = false;
        }
    }

    // LUT Function.
    if (!kFunction.Read(record, manager, errorlog, bStrict) && bStrict)
        bResult = false;
    return bResult;
}

bool PirLut::GetAttributes(AttributeManager& manager, ErrorLog& errorlog)
{
    Impl& record = *m_pImpl;
    bool bResult = true;
    const uint32_t nSigned = record.m_vSignedData.GetSize();
    const uint32_t nUnsigned = record.m_vUnsignedData.GetSize();
    const uint32_t nEntries = nSigned > nUnsigned ? nSigned : nUnsigned;
    if (nEntries > kMaxEntries) {
        // The descriptor cannot say so many entries: neither is written.
        LogError(errorlog, "OW", kDataTag, "Unable to save LUT Data: more than 65536 entries");
        bResult = false;
    } else if (nEntries > 0) {
        bool bDescriptor = false;
        if (record.m_vSignedFirst.GetSize() > 0) {
            bDescriptor = WriteDescriptor<AttributeSignedInt16Bit>(manager, nEntries, record.m_vSignedFirst[0]);
            if (!bDescriptor) {
                LogError(errorlog, "SS", kDescriptorTag, "Unable to save LUT Descriptor");
                bResult = false;
            }
        }
        if (!bDescriptor && record.m_vUnsignedFirst.GetSize() > 0 &&
            !WriteDescriptor<AttributeUnsignedInt16Bit>(manager, nEntries, record.m_vUnsignedFirst[0])) {
            LogError(errorlog, "US", kDescriptorTag, "Unable to save LUT Descriptor");
            bResult = false;
        }

        // The words of the table as OW, whatever their signedness.
        AttributeOther* pData = nullptr;
        bool bData = manager.FindOrCreateAttribute(kDataTag, pData, true, false) && pData;
        if (bData) {
            if (nSigned > 0)
                pData->SetValue(record.m_vSignedData);
            else
                pData->SetValue(record.m_vUnsignedData);
            bData = pData->GetBuffer().GetSize() == uint64_t(nEntries) * 2;
        }
        if (!bData) {
            LogError(errorlog, "OW", kDataTag, "Unable to save LUT Data");
            bResult = false;
        }
    }

    if (!record.m_strFunction.IsEmpty()) {
        AttributeString* pFunction = nullptr;
        if (!manager.FindOrCreateAttribute(kFunctionTag, pFunction, true, false) || !pFunction) {
            LogError(errorlog, "CS", kFunctionTag, "Unable to save LUT Function");
            bResult = false;
        } else {
            // A text that is no code string leaves the attribute without a value (but
            // with its VR, so that it can be encoded).
            if (!pFunction->SetValue(record.m_strFunction))
                pFunction->Allocate(0, AttributeString::enumCS);
        }
    }
    return bResult;
}

bool PirLut::IsValid(AttributeManager& /*manager*/, ErrorLog& errorlog)
{
    const Impl& record = *m_pImpl;
    bool bResult = true;
    if (record.m_vSignedData.GetSize() == 0 && record.m_vUnsignedData.GetSize() == 0) {
        LogError(errorlog, "US", kDataTag, "LUT Data is required");
        bResult = false;
    }
    if (record.m_strFunction.IsEmpty()) {
        LogError(errorlog, "CS", kFunctionTag, "LUT Function is required");
        bResult = false;
    } else if (!IsValidLUTFunction(record.m_strFunction)) {
        LogError(errorlog, "CS", kFunctionTag, "LUT Function is invalid");
        bResult = false;
    }
    if (record.m_vSignedFirst.GetSize() == 0 && record.m_vUnsignedFirst.GetSize() == 0) {
        LogError(errorlog, "US", kDescriptorTag, "First Value Mapped (Value 2 in LUT Descriptor) is required");
        bResult = false;
    }
    return bResult;
}

// ---- PixelIntensityRelationshipLutSequence ------------------------------------------------

PixelIntensityRelationshipLutSequence::PixelIntensityRelationshipLutSequence() = default;
PixelIntensityRelationshipLutSequence::PixelIntensityRelationshipLutSequence(
    const PixelIntensityRelationshipLutSequence& sequence) = default;
PixelIntensityRelationshipLutSequence::~PixelIntensityRelationshipLutSequence() = default;

PixelIntensityRelationshipLutSequence& PixelIntensityRelationshipLutSequence::operator=(
    const PixelIntensityRelationshipLutSequence& sequence)
{
    if (this != &sequence)
        m_pImpl->m_vItems = sequence.m_pImpl->m_vItems;
    return *this;
}

bool PixelIntensityRelationshipLutSequence::operator==(const PixelIntensityRelationshipLutSequence& sequence) const
{
    return m_pImpl->m_vItems == sequence.m_pImpl->m_vItems;
}

bool PixelIntensityRelationshipLutSequence::operator!=(const PixelIntensityRelationshipLutSequence& sequence) const
{
    return !(*this == sequence);
}

bool PixelIntensityRelationshipLutSequence::SetPixelIntensityRelationshipLUTs(const Array1D<PirLut>& vItems)
{
    if (&vItems != &m_pImpl->m_vItems)
        m_pImpl->m_vItems = vItems;
    return true;
}

bool PixelIntensityRelationshipLutSequence::GetPixelIntensityRelationshipLUTs(Array1D<PirLut>& vItems) const
{
    if (&vItems != &m_pImpl->m_vItems)
        vItems = m_pImpl->m_vItems;
    return true;
}

Array1D<PirLut>& PixelIntensityRelationshipLutSequence::GetPixelIntensityRelationshipLUTs()
{
    return m_pImpl->m_vItems;
}

const Array1D<PirLut>& PixelIntensityRelationshipLutSequence::GetPixelIntensityRelationshipLUTs() const
{
    return m_pImpl->m_vItems;
}

void PixelIntensityRelationshipLutSequence::FreeMemory()
{
    m_pImpl->m_vItems.FreeMemory();
}

bool PixelIntensityRelationshipLutSequence::SetAttributes(AttributeManager& manager, ErrorLog& errorlog)
{
    FreeMemory();
    return ReadAttributes(manager, errorlog, true);
}

bool PixelIntensityRelationshipLutSequence::UpdateAttributes(AttributeManager& manager, ErrorLog& errorlog)
{
    return ReadAttributes(manager, errorlog, false);
}

bool PixelIntensityRelationshipLutSequence::ReadAttributes(AttributeManager& manager, ErrorLog& errorlog,
                                                           bool bStrict)
{
    AttributeSequence* pSequence = nullptr;
    if (!manager.FindAttribute(kSequenceTag, pSequence, false) || !pSequence) {
        if (!bStrict)
            return true;
        LogError(errorlog, "SQ", kSequenceTag, "Missing required attribute Pixel Intensity Relationship LUT Sequence");
        return false;
    }
    const uint64_t nItems = pSequence->GetNumberOfItems();
    if (nItems == 0) {
        LogError(errorlog, "SQ", kSequenceTag, "Pixel Intensity Relationship LUT Sequence must have at least 1 item");
        return false;
    }
    ErrorLogPathScope path(errorlog, kSequenceTag);
    return ItemLists::ReadItems(*pSequence, m_pImpl->m_vItems, errorlog, bStrict);
}

bool PixelIntensityRelationshipLutSequence::GetAttributes(AttributeManager& manager, ErrorLog& errorlog)
{
    return ItemLists::WriteSequence(manager, kSequenceTag, m_pImpl->m_vItems, errorlog,
                                    "Unable to save Pixel Intensity Relationship LUT Sequence");
}

bool PixelIntensityRelationshipLutSequence::IsValid(AttributeManager& /*manager*/, ErrorLog& errorlog)
{
    const Array1D<PirLut>& items = m_pImpl->m_vItems;
    if (items.GetSize() == 0) {
        LogError(errorlog, "SQ", kSequenceTag, "Pixel Intensity Relationship LUT Sequence is required");
        return false;
    }
    uint32_t nLinear = 0, nSigned = 0, nUnsigned = 0;
    for (uint32_t i = 0; i < items.GetSize(); ++i) {
        const PirLut& item = items[i];
        if (item.GetLUTFunctionAsString() == kToLinear)
            ++nLinear;
        if (item.HasSignedLUTData())
            ++nSigned;
        else if (item.HasUnsignedLUTData())
            ++nUnsigned;
    }
    bool bResult = true;
    if (nLinear != 1) {
        LogError(errorlog, "SQ", kSequenceTag,
                 "Pixel Intensity Relationship LUT Sequence must contain a one item with LUT Function set to "
                 "TO_LINEAR");
        bResult = false;
    }
    if (nSigned > 0 && nUnsigned > 0) {
        LogError(errorlog, "SQ", kSequenceTag,
                 "Pixel Intensity Relationship LUT Sequence items must all have either signed or unsigned data");
        bResult = false;
    }
    return bResult;
}

}  // namespace ZORVA
