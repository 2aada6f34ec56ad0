// The image histogram module and its items.
#include "modules/ImageHistogramModule.h"

#include <string>
#include <type_traits>

#include "attributes/AttributeManager.h"
#include "attributes/AttributeNumeric.h"
#include "attributes/AttributeSequence.h"
#include "attributes/AttributeString.h"
#include "attributes/AttributeUtils.h"
#include "core/ErrorLog.h"
#include "core/Tag.h"
#include "modules/AttributeAccess.h"
#include "modules/ModuleFields.h"
#include "modules/SopClassUID.h"

namespace ZORVA {

namespace {

const Tag kSequenceTag(0x0060, 0x3000);
const Tag kSopClassTag(0x0008, 0x0016);
const Tag kPixelRepresentationTag(0x0028, 0x0103);
const Tag kDataTag(0x0060, 0x3020);

void LogAt(ErrorLog& errorlog, const DcsString& strVR, const Tag& tag, const std::string& text)
{
    errorlog.AddError(strVR, tag, DcsString(text.c_str()));
}

// One first or last bin value of one width: its tag, the name of its messages, and
// the descriptor name and VR text of its accesses.
struct BinValue {
    uint16_t nElement;
    const char* pName;        // "Histogram First Bin Value (16 bit)"
    const char* pShortName;   // "Histogram First Bin Value"
    const char* pVR;          // "US/SS", "UL/SL", "UD/SD" or "FL"

    Tag GetTag() const { return Tag(0x0060, nElement); }
    TagInfo GetTagInfo() const { return TagInfo(GetTag(), pShortName, pVR); }
    std::string Missing() const { return std::string("Missing required attribute ") + pName; }
    std::string Count() const { return std::string(pName) + " must have 1 value"; }
    std::string Sign() const { return std::string(pName) + " does not match the sign indicated by Pixel Representation"; }
    std::string NoPixelRepresentation() const
    {
        return std::string(pName) + " requires Pixel Representation to be present";
    }
    std::string WriteFailure() const { return std::string(pName) + " failed to save to attribute manager"; }
};

const BinValue kFirst16 = {0x3004, "Histogram First Bin Value (16 bit)", "Histogram First Bin Value", "US/SS"};
const BinValue kLast16 = {0x3006, "Histogram Last Bin Value (16 bit)", "Histogram Last Bin Value", "US/SS"};
const BinValue kFirst32 = {0x4004, "Histogram First Bin Value (32 bit)", "Histogram First Bin Value", "UL/SL"};
const BinValue kLast32 = {0x4006, "Histogram Last Bin Value (32 bit)", "Histogram Last Bin Value", "UL/SL"};
const BinValue kFirst64 = {0x5004, "Histogram First Bin Value (64 bit)", "Histogram First Bin Value", "UD/SD"};
const BinValue kLast64 = {0x5006, "Histogram Last Bin Value (64 bit)", "Histogram Last Bin Value", "UD/SD"};
const BinValue kFirstFloat = {0x6004, "Histogram First Bin Value (32 bit float)", "Histogram First Bin Value", "FL"};
const BinValue kLastFloat = {0x6006, "Histogram Last Bin Value (32 bit float)", "Histogram Last Bin Value", "FL"};

// ---- Integer bin values in their signed-or-unsigned holders ----------------------------

// Tags the held attribute (the unsigned one is made when none is held), switches the
// holder to the value's sign and stores the value.
template <class Holder, class V>
bool SetIntegerBin(Holder& holder, bool& bPresent, const BinValue& bin, V value)
{
    bPresent = true;
    if (!holder.GetSigned() && !holder.GetUnsigned())
        holder.SetUnsigned();
    if (holder.GetSigned())
        holder.GetSigned()->SetTag(bin.GetTagInfo());
    if (holder.GetUnsigned())
        holder.GetUnsigned()->SetTag(bin.GetTagInfo());
    if constexpr (std::is_signed<V>::value) {
        holder.SetSigned();
        return holder.GetSigned() && holder.GetSigned()->SetValue(value);
    } else {
        holder.SetUnsigned();
        return holder.GetUnsigned() && holder.GetUnsigned()->SetValue(value);
    }
}

template <class Holder, class V>
bool GetIntegerBin(const Holder& holder, bool bPresent, V& value)
{
    if (!bPresent)
        return false;
    V held = 0;
    if constexpr (std::is_signed<V>::value) {
        if (!holder.GetSigned() || !holder.GetSigned()->GetValue(held))
            return false;
    } else {
        if (!holder.GetUnsigned() || !holder.GetUnsigned()->GetValue(held))
            return false;
    }
    value = held;
    return true;
}

template <class Holder>
uint32_t HeldValueCount(const Holder& holder)
{
    if (holder.GetSigned())
        return holder.GetSigned()->GetNumberOfValues();
    if (holder.GetUnsigned())
        return holder.GetUnsigned()->GetNumberOfValues();
    return 0;
}

// Looked for in the item's own manager; the holder takes the form of the attribute's
// VR. Absent: the flag stays as it was.
template <class Holder>
void ReadIntegerBin(Holder& holder, bool& bPresent, const BinValue& bin, AttributeManager& item, ErrorLog& errorlog,
                    bool bRequired)
{
    if (!item.HasAttribute(bin.GetTag())) {
        if (bRequired)
            LogAt(errorlog, holder.GetVR(), bin.GetTag(), bin.Missing());
        return;
    }
    bPresent = holder.ReadFromManager(bin.GetTagInfo(), item, errorlog, DcsString(bin.Missing().c_str()));
    if (bPresent && HeldValueCount(holder) != 1) {
        bPresent = false;
        LogAt(errorlog, holder.GetVR(), bin.GetTag(), bin.Count());
    }
}

// Absent, or held in the other sign than Pixel Representation demands: an error.
template <class Holder>
void CheckIntegerBin(const Holder& holder, bool bPresent, const BinValue& bin, bool bUnsigned, ErrorLog& errorlog)
{
    if (!bPresent) {
        LogAt(errorlog, holder.GetVR(), bin.GetTag(), bin.Missing());
        return;
    }
    if (bUnsigned ? !holder.GetUnsigned() : !holder.GetSigned())
        LogAt(errorlog, holder.GetVR(), bin.GetTag(), bin.Sign());
}

// A copy of the held attribute, under the value's tag.
template <class Holder>
bool WriteIntegerBin(const Holder& holder, const BinValue& bin, AttributeManager& item, ErrorLog& errorlog)
{
    bool bAdded = false;
    if (holder.GetSigned()) {
        typename std::remove_const<typename std::remove_pointer<decltype(holder.GetSigned())>::type>::type copy(
            *holder.GetSigned());
        copy.SetTag(bin.GetTag());
        bAdded = item.AddAttribute(copy);
    } else if (holder.GetUnsigned()) {
        typename std::remove_const<typename std::remove_pointer<decltype(holder.GetUnsigned())>::type>::type copy(
            *holder.GetUnsigned());
        copy.SetTag(bin.GetTag());
        bAdded = item.AddAttribute(copy);
    }
    if (!bAdded)
        LogAt(errorlog, holder.GetVR(), bin.GetTag(), bin.WriteFailure());
    return bAdded;
}

bool EqualIntegerBin(bool bPresentA, bool bPresentB, bool bHoldersEqual)
{
    if (bPresentA != bPresentB)
        return false;
    return !bPresentA || bHoldersEqual;
}

bool EqualFloatBin(bool bPresentA, float fA, bool bPresentB, float fB)
{
    if (bPresentA != bPresentB)
        return false;
    return !bPresentA || fA == fB;
}

// What an item needs of its data set: the SOP Class UID and Pixel Representation,
// from the manager or its top-level manager.
struct DataSetFacts {
    DcsString strSopClassUID;
    bool bPixelRepresentation = false;  // found with one value
    bool bUnsigned = false;             // Pixel Representation 0
};

DataSetFacts ReadDataSetFacts(AttributeManager& manager, ErrorLog& errorlog, bool bRequired)
{
    DataSetFacts facts;
    AttributeString* pUID = nullptr;
    if (FindAttributeCheckVM<AttributeString>(kSopClassTag, DcsString("UI"), 1, pUID, manager, errorlog, bRequired,
                                              "Missing required attribute SOP Class UID",
                                              "SOP Class UID must have 1 value", false, true, false)) {
        const DcsString* pFirst = (*pUID)[0];
        if (pFirst)
            facts.strSopClassUID = *pFirst;
    }
    const bool bPixelRepresentationRequired = bRequired && !Is32BitFloatPixelDataSopClassUID(facts.strSopClassUID);
    AttributeUnsignedInt16Bit* pPixelRepresentation = nullptr;
    if (FindAttributeCheckVM<AttributeUnsignedInt16Bit>(
            kPixelRepresentationTag, DcsString("US"), 1, pPixelRepresentation, manager, errorlog,
            bPixelRepresentationRequired, "Missing required attribute Pixel Representation",
            "Pixel Representation must have 1 value", false, true, false)) {
        unsigned short nValue = 0;
        if (pPixelRepresentation->GetValue(nValue)) {
            facts.bPixelRepresentation = true;
            facts.bUnsigned = nValue == 0;
        }
    }
    return facts;
}

}  // namespace

// ---- One histogram ---------------------------------------------------------------------

class ImageHistogramModule::HistogramSequenceItem::ImplHistogramSequenceItem {
public:
    uint16_t m_nNumberOfBins = 0;  // (0060,3002)
    AttributeUtils::Attribute16Bit m_First16;
    bool m_bHasFirst16 = false;
    AttributeUtils::Attribute16Bit m_Last16;
    bool m_bHasLast16 = false;
    AttributeUtils::Attribute32Bit m_First32;
    bool m_bHasFirst32 = false;
    AttributeUtils::Attribute32Bit m_Last32;
    bool m_bHasLast32 = false;
    AttributeUtils::Attribute64Bit m_First64;
    bool m_bHasFirst64 = false;
    AttributeUtils::Attribute64Bit m_Last64;
    bool m_bHasLast64 = false;
    float m_fFirst = 0.0f;
    bool m_bHasFirstFloat = false;
    float m_fLast = 0.0f;
    bool m_bHasLastFloat = false;
    uint16_t m_nBinWidth = 0;            // (0060,3008)
    DcsLongString m_strExplanation;      // (0060,3010)
    bool m_bHasExplanation = false;
    Array1D<unsigned int> m_vData;       // (0060,3020)

    // Calls f(holder, present flag, value) for the integer values in their order.
    template <class Record, class F>
    static void ForEachIntegerBin(Record& r, F&& f)
    {
        f(r.m_First16, r.m_bHasFirst16, kFirst16);
        f(r.m_Last16, r.m_bHasLast16, kLast16);
        f(r.m_First32, r.m_bHasFirst32, kFirst32);
        f(r.m_Last32, r.m_bHasLast32, kLast32);
        f(r.m_First64, r.m_bHasFirst64, kFirst64);
        f(r.m_Last64, r.m_bHasLast64, kLast64);
    }
};

typedef ImageHistogramModule::HistogramSequenceItem Item;
typedef Item::ImplHistogramSequenceItem ItemImpl;

namespace {

using namespace ModuleFields;

bool ValidateNumberOfBins(const ItemImpl& record, ErrorLog& errorlog)
{
    if (record.m_nNumberOfBins != 0)
        return true;
    LogAt(errorlog, DcsString("US"), Tag(0x0060, 0x3002), "Missing required attribute Histogram Number of Bins");
    return false;
}

bool ValidateBinWidth(const ItemImpl& record, ErrorLog& errorlog)
{
    if (record.m_nBinWidth != 0)
        return true;
    LogAt(errorlog, DcsString("US"), Tag(0x0060, 0x3008), "Missing required attribute Histogram Bin Width");
    return false;
}

// The counts: at least one. Their number is not compared with Number of Bins.
bool ValidateData(const ItemImpl& record, ErrorLog& errorlog)
{
    if (record.m_vData.GetSize() != 0)
        return true;
    LogAt(errorlog, DcsString("UL"), kDataTag, "Histogram Data has no values");
    return false;
}

bool HasData(const ItemImpl& record)
{
    return record.m_vData.GetSize() != 0;
}

constexpr FieldOf<ItemImpl, uint16_t> kNumberOfBins(
    &ItemImpl::m_nNumberOfBins,
    {0x0060, 0x3002, "Histogram Number of Bins", "US", enumType1, enumReadOneValue, enumWriteValue,
     enumValidateValue,
     {"Missing required attribute Number of Bins", "Number of Bins must have 1 value",
      "Number of Bins failed to save to attribute manager", "Number of Bins failed to save to attribute manager"}},
    {nullptr, nullptr, nullptr, false, nullptr, &ValidateNumberOfBins});
constexpr FieldOf<ItemImpl, uint16_t> kBinWidth(
    &ItemImpl::m_nBinWidth,
    {0x0060, 0x3008, "Histogram Bin Width", "US", enumType1, enumReadOneValue, enumWriteValue, enumValidateValue,
     {"Missing required attribute Bin Width", "Bin Width must have 1 value",
      "Bin Width failed to save to attribute manager", "Bin Width failed to save to attribute manager"}},
    {nullptr, nullptr, nullptr, false, nullptr, &ValidateBinWidth});
constexpr FieldOf<ItemImpl, DcsLongString> kExplanation(
    &ItemImpl::m_strExplanation,
    {0x0060, 0x3010, "Histogram Explanation", "LO", enumType3, enumReadOneValue, enumWriteChecked,
     enumValidateValue,
     {nullptr, "Explanation must have 1 value", "Explanation failed to save to attribute manager", nullptr,
      "Histogram Explanation is invalid", "Histogram Explanation is invalid"}},
    {&ItemImpl::m_bHasExplanation});
constexpr FieldOf<ItemImpl, Array1D<unsigned int>> kData(
    &ItemImpl::m_vData,
    {0x0060, 0x3020, "Histogram Data", "UL", enumType1, enumReadValues, enumWriteValue, enumValidateNotEmpty,
     {"Missing required attribute Histogram Data", "Histogram Data must have at least 1 value",
      "Histogram Data failed to save to attribute manager", "Histogram Data failed to save to attribute manager",
      "Histogram Data has no values"}},
    {nullptr, nullptr, nullptr, false, &HasData, &ValidateData});

// Read and write order; validation checks the bin width before the number of bins.
constexpr const Field<ItemImpl>* kItemFields[] = {&kNumberOfBins, &kBinWidth, &kExplanation, &kData};
constexpr FieldTable<ItemImpl> kItemTable(kItemFields);
constexpr const Field<ItemImpl>* kItemValidationFields[] = {&kBinWidth, &kNumberOfBins, &kExplanation, &kData};
constexpr FieldTable<ItemImpl> kItemValidationTable(kItemValidationFields);

// The bin values against the data set: the width of the SOP class must be present
// in the sign Pixel Representation demands; without Pixel Representation only float
// values can be judged, so they must be present and no integer value may be.
void ValidateBinValues(const ItemImpl& r, const DataSetFacts& facts, ErrorLog& errorlog)
{
    if (!facts.bPixelRepresentation) {
        ItemImpl::ForEachIntegerBin(r, [&](const auto& holder, bool bPresent, const BinValue& bin) {
            if (bPresent)
                LogAt(errorlog, holder.GetVR(), bin.GetTag(), bin.NoPixelRepresentation());
        });
    } else if (Is16BitPixelDataSopClassUID(facts.strSopClassUID)) {
        CheckIntegerBin(r.m_First16, r.m_bHasFirst16, kFirst16, facts.bUnsigned, errorlog);
        CheckIntegerBin(r.m_Last16, r.m_bHasLast16, kLast16, facts.bUnsigned, errorlog);
        return;
    } else if (Is32BitPixelDataSopClassUID(facts.strSopClassUID)) {
        CheckIntegerBin(r.m_First32, r.m_bHasFirst32, kFirst32, facts.bUnsigned, errorlog);
        CheckIntegerBin(r.m_Last32, r.m_bHasLast32, kLast32, facts.bUnsigned, errorlog);
        return;
    } else if (Is64BitPixelDataSopClassUID(facts.strSopClassUID)) {
        CheckIntegerBin(r.m_First64, r.m_bHasFirst64, kFirst64, facts.bUnsigned, errorlog);
        CheckIntegerBin(r.m_Last64, r.m_bHasLast64, kLast64, facts.bUnsigned, errorlog);
        return;
    } else if (!Is32BitFloatPixelDataSopClassUID(facts.strSopClassUID)) {
        LogAt(errorlog, DcsString("UI"), kSopClassTag,
              FormatString("Unable to determine required bit depth for SOP Class UID: %s",
                           facts.strSopClassUID.Get()));
        return;
    }
    // The float group, or no Pixel Representation.
    if (!r.m_bHasFirstFloat)
        LogAt(errorlog, DcsString("FL"), kFirstFloat.GetTag(), kFirstFloat.Missing());
    if (!r.m_bHasLastFloat)
        LogAt(errorlog, DcsString("FL"), kLastFloat.GetTag(), kLastFloat.Missing());
}

// Pattern of the float values: one value of an FL attribute in the item's manager;
// the flag is never cleared by a read.
void ReadFloatBin(float& fValue, bool& bPresent, const BinValue& bin, AttributeManager& item, ErrorLog& errorlog,
                  bool bRequired)
{
    const std::string missing = bin.Missing();
    const std::string count = bin.Count();
    GetSingleValueAttribute<float>(bin.GetTagInfo(), DcsString("FL"), fValue, bPresent, item, errorlog, bRequired,
                                   false, missing.c_str(), count.c_str());
}

bool WriteFloatBin(float fValue, const BinValue& bin, AttributeManager& item, ErrorLog& errorlog)
{
    AttributeFloat* pAttribute = nullptr;
    if (item.FindOrCreateAttribute(bin.GetTag(), pAttribute, true, false) && pAttribute &&
        pAttribute->SetValue(fValue))
        return true;
    LogAt(errorlog, DcsString("FL"), bin.GetTag(), bin.WriteFailure());
    return false;
}

}  // namespace

Item::HistogramSequenceItem() = default;

Item::HistogramSequenceItem(const HistogramSequenceItem& item) = default;

Item::~HistogramSequenceItem() = default;

Item& Item::operator=(const HistogramSequenceItem& item)
{
    if (this != &item)
        m_pImpl = item.m_pImpl;
    return *this;
}

bool Item::operator==(const HistogramSequenceItem& item) const
{
    const ItemImpl& a = *m_pImpl;
    const ItemImpl& b = *item.m_pImpl;
    if (!kItemTable.Equal(a, b))
        return false;
    if (!EqualIntegerBin(a.m_bHasFirst16, b.m_bHasFirst16, a.m_First16 == b.m_First16) ||
        !EqualIntegerBin(a.m_bHasLast16, b.m_bHasLast16, a.m_Last16 == b.m_Last16) ||
        !EqualIntegerBin(a.m_bHasFirst32, b.m_bHasFirst32, a.m_First32 == b.m_First32) ||
        !EqualIntegerBin(a.m_bHasLast32, b.m_bHasLast32, a.m_Last32 == b.m_Last32) ||
        !EqualIntegerBin(a.m_bHasFirst64, b.m_bHasFirst64, a.m_First64 == b.m_First64) ||
        !EqualIntegerBin(a.m_bHasLast64, b.m_bHasLast64, a.m_Last64 == b.m_Last64))
        return false;
    return EqualFloatBin(a.m_bHasFirstFloat, a.m_fFirst, b.m_bHasFirstFloat, b.m_fFirst) &&
           EqualFloatBin(a.m_bHasLastFloat, a.m_fLast, b.m_bHasLastFloat, b.m_fLast);
}

bool Item::operator!=(const HistogramSequenceItem& item) const
{
    return !(*this == item);
}

void Item::FreeMemory()
{
    ItemImpl& r = *m_pImpl;
    kItemTable.Free(r);
    ItemImpl::ForEachIntegerBin(r, [](auto& holder, bool& bPresent, const BinValue&) {
        holder.FreeMemory();
        bPresent = false;
    });
    r.m_fFirst = 0.0f;
    r.m_bHasFirstFloat = false;
    r.m_fLast = 0.0f;
    r.m_bHasLastFloat = false;
}

bool Item::ReadAttributes(AttributeManager& item, ErrorLog& errorlog, bool bStrict)
{
    const int nErrors = errorlog.NumErrors();
    ItemImpl& r = *m_pImpl;
    const DataSetFacts facts = ReadDataSetFacts(item, errorlog, bStrict);
    kItemTable.Read(r, item, errorlog, bStrict);

    // A strict read requires the pair of the SOP class's width.
    const DcsString& uid = facts.strSopClassUID;
    const bool b16 = bStrict && Is16BitPixelDataSopClassUID(uid);
    const bool b32 = bStrict && Is32BitPixelDataSopClassUID(uid);
    const bool b64 = bStrict && Is64BitPixelDataSopClassUID(uid);
    const bool bFloat = bStrict && Is32BitFloatPixelDataSopClassUID(uid);
    ReadIntegerBin(r.m_First16, r.m_bHasFirst16, kFirst16, item, errorlog, b16);
    ReadIntegerBin(r.m_Last16, r.m_bHasLast16, kLast16, item, errorlog, b16);
    ReadIntegerBin(r.m_First32, r.m_bHasFirst32, kFirst32, item, errorlog, b32);
    ReadIntegerBin(r.m_Last32, r.m_bHasLast32, kLast32, item, errorlog, b32);
    ReadIntegerBin(r.m_First64, r.m_bHasFirst64, kFirst64, item, errorlog, b64);
    ReadIntegerBin(r.m_Last64, r.m_bHasLast64, kLast64, item, errorlog, b64);
    ReadFloatBin(r.m_fFirst, r.m_bHasFirstFloat, kFirstFloat, item, errorlog, bFloat);
    ReadFloatBin(r.m_fLast, r.m_bHasLastFloat, kLastFloat, item, errorlog, bFloat);

    if (bStrict)
        ValidateBinValues(r, facts, errorlog);
    return errorlog.NumErrors() == nErrors;
}

bool Item::SetAttributes(AttributeManager& item, ErrorLog& errorlog)
{
    FreeMemory();
    return ReadAttributes(item, errorlog, true);
}

bool Item::UpdateAttributes(AttributeManager& item, ErrorLog& errorlog)
{
    return ReadAttributes(item, errorlog, false);
}

bool Item::GetAttributes(AttributeManager& item, ErrorLog& errorlog)
{
    const int nErrors = errorlog.NumErrors();
    const ItemImpl& r = *m_pImpl;
    kItemTable.Write(r, item, errorlog);
    ItemImpl::ForEachIntegerBin(r, [&](const auto& holder, bool bPresent, const BinValue& bin) {
        if (bPresent)
            WriteIntegerBin(holder, bin, item, errorlog);
    });
    if (r.m_bHasFirstFloat)
        WriteFloatBin(r.m_fFirst, kFirstFloat, item, errorlog);
    if (r.m_bHasLastFloat)
        WriteFloatBin(r.m_fLast, kLastFloat, item, errorlog);
    return errorlog.NumErrors() == nErrors;
}

bool Item::IsValid(AttributeManager& manager, ErrorLog& errorlog)
{
    const int nErrors = errorlog.NumErrors();
    const ItemImpl& r = *m_pImpl;
    const DataSetFacts facts = ReadDataSetFacts(manager, errorlog, true);
    kItemValidationTable.Validate(r, errorlog);
    ValidateBinValues(r, facts, errorlog);
    return errorlog.NumErrors() == nErrors;
}

bool Item::SetNumberOfBins(uint16_t nBins)
{
    m_pImpl->m_nNumberOfBins = nBins;
    return true;
}

uint16_t Item::GetNumberOfBins() const
{
    return m_pImpl->m_nNumberOfBins;
}

bool Item::SetBinWidth(uint16_t nWidth)
{
    m_pImpl->m_nBinWidth = nWidth;
    return true;
}

uint16_t Item::GetBinWidth() const
{
    return m_pImpl->m_nBinWidth;
}

bool Item::SetFirstBinValue(uint16_t nValue)
{
    return SetIntegerBin(m_pImpl->m_First16, m_pImpl->m_bHasFirst16, kFirst16, nValue);
}

bool Item::SetFirstBinValue(int16_t nValue)
{
    return SetIntegerBin(m_pImpl->m_First16, m_pImpl->m_bHasFirst16, kFirst16, nValue);
}

bool Item::SetFirstBinValue(uint32_t nValue)
{
    return SetIntegerBin(m_pImpl->m_First32, m_pImpl->m_bHasFirst32, kFirst32, nValue);
}

bool Item::SetFirstBinValue(int32_t nValue)
{
    return SetIntegerBin(m_pImpl->m_First32, m_pImpl->m_bHasFirst32, kFirst32, nValue);
}

bool Item::SetFirstBinValue(uint64_t nValue)
{
    return SetIntegerBin(m_pImpl->m_First64, m_pImpl->m_bHasFirst64, kFirst64, nValue);
}

bool Item::SetFirstBinValue(int64_t nValue)
{
    return SetIntegerBin(m_pImpl->m_First64, m_pImpl->m_bHasFirst64, kFirst64, nValue);
}

bool Item::SetFirstBinValue(float fValue)
{
    m_pImpl->m_fFirst = fValue;
    m_pImpl->m_bHasFirstFloat = true;
    return true;
}

bool Item::SetLastBinValue(uint16_t nValue)
{
    return SetIntegerBin(m_pImpl->m_Last16, m_pImpl->m_bHasLast16, kLast16, nValue);
}

bool Item::SetLastBinValue(int16_t nValue)
{
    return SetIntegerBin(m_pImpl->m_Last16, m_pImpl->m_bHasLast16, kLast16, nValue);
}

bool Item::SetLastBinValue(uint32_t nValue)
{
    return SetIntegerBin(m_pImpl->m_Last32, m_pImpl->m_bHasLast32, kLast32, nValue);
}

bool Item::SetLastBinValue(int32_t nValue)
{
    return SetIntegerBin(m_pImpl->m_Last32, m_pImpl->m_bHasLast32, kLast32, nValue);
}

bool Item::SetLastBinValue(uint64_t nValue)
{
    return SetIntegerBin(m_pImpl->m_Last64, m_pImpl->m_bHasLast64, kLast64, nValue);
}

bool Item::SetLastBinValue(int64_t nValue)
{
    return SetIntegerBin(m_pImpl->m_Last64, m_pImpl->m_bHasLast64, kLast64, nValue);
}

bool Item::SetLastBinValue(float fValue)
{
    m_pImpl->m_fLast = fValue;
    m_pImpl->m_bHasLastFloat = true;
    return true;
}

bool Item::GetFirstBinValue(uint16_t& nValue) const
{
    return GetIntegerBin(m_pImpl->m_First16, m_pImpl->m_bHasFirst16, nValue);
}

bool Item::GetFirstBinValue(int16_t& nValue) const
{
    return GetIntegerBin(m_pImpl->m_First16, m_pImpl->m_bHasFirst16, nValue);
}

bool Item::GetFirstBinValue(uint32_t& nValue) const
{
    return GetIntegerBin(m_pImpl->m_First32, m_pImpl->m_bHasFirst32, nValue);
}

bool Item::GetFirstBinValue(int32_t& nValue) const
{
    return GetIntegerBin(m_pImpl->m_First32, m_pImpl->m_bHasFirst32, nValue);
}

bool Item::GetFirstBinValue(uint64_t& nValue) const
{
    return GetIntegerBin(m_pImpl->m_First64, m_pImpl->m_bHasFirst64, nValue);
}

bool Item::GetFirstBinValue(int64_t& nValue) const
{
    return GetIntegerBin(m_pImpl->m_First64, m_pImpl->m_bHasFirst64, nValue);
}

bool Item::GetFirstBinValue(float& fValue) const
{
    fValue = m_pImpl->m_bHasFirstFloat ? m_pImpl->m_fFirst : 0.0f;
    return m_pImpl->m_bHasFirstFloat;
}

bool Item::GetLastBinValue(uint16_t& nValue) const
{
    return GetIntegerBin(m_pImpl->m_Last16, m_pImpl->m_bHasLast16, nValue);
}

bool Item::GetLastBinValue(int16_t& nValue) const
{
    return GetIntegerBin(m_pImpl->m_Last16, m_pImpl->m_bHasLast16, nValue);
}

bool Item::GetLastBinValue(uint32_t& nValue) const
{
    return GetIntegerBin(m_pImpl->m_Last32, m_pImpl->m_bHasLast32, nValue);
}

bool Item::GetLastBinValue(int32_t& nValue) const
{
    return GetIntegerBin(m_pImpl->m_Last32, m_pImpl->m_bHasLast32, nValue);
}

bool Item::GetLastBinValue(uint64_t& nValue) const
{
    return GetIntegerBin(m_pImpl->m_Last64, m_pImpl->m_bHasLast64, nValue);
}

bool Item::GetLastBinValue(int64_t& nValue) const
{
    return GetIntegerBin(m_pImpl->m_Last64, m_pImpl->m_bHasLast64, nValue);
}

bool Item::GetLastBinValue(float& fValue) const
{
    fValue = m_pImpl->m_bHasLastFloat ? m_pImpl->m_fLast : 0.0f;
    return m_pImpl->m_bHasLastFloat;
}

bool Item::SetExplanation(const DcsLongString& strExplanation)
{
    if (!strExplanation.IsValid())
        return false;
    m_pImpl->m_strExplanation = strExplanation;
    m_pImpl->m_bHasExplanation = true;
    return true;
}

DcsString Item::GetExplanation() const
{
    if (!m_pImpl->m_bHasExplanation)
        return DcsString();
    return DcsString(m_pImpl->m_strExplanation);
}

bool Item::HasExplanation() const
{
    return m_pImpl->m_bHasExplanation;
}

void Item::DeleteExplanation()
{
    m_pImpl->m_bHasExplanation = false;
    m_pImpl->m_strExplanation.FreeMemory();
}

bool Item::SetHistogramData(const Array1D<unsigned int>& vData)
{
    m_pImpl->m_vData = vData;
    return true;
}

bool Item::GetHistogramData(Array1D<unsigned int>& vData) const
{
    vData = m_pImpl->m_vData;
    return true;
}

Array1D<unsigned int>& Item::GetHistogramData()
{
    return m_pImpl->m_vData;
}

const Array1D<unsigned int>& Item::GetHistogramData() const
{
    return m_pImpl->m_vData;
}

// ---- The module ------------------------------------------------------------------------

class ImageHistogramModule::ImplImageHistogram {
public:
    Array1D<Item> m_vItems;  // (0060,3000)
};

ImageHistogramModule::ImageHistogramModule() = default;

ImageHistogramModule::ImageHistogramModule(const ImageHistogramModule& module) = default;

ImageHistogramModule::~ImageHistogramModule() = default;

// Equal counts: item by item in place; otherwise fresh items (none when they cannot
// be had), then item by item.
ImageHistogramModule& ImageHistogramModule::operator=(const ImageHistogramModule& module)
{
    if (this != &module)
        m_pImpl->m_vItems = module.m_pImpl->m_vItems;
    return *this;
}

bool ImageHistogramModule::operator==(const ImageHistogramModule& module) const
{
    return m_pImpl->m_vItems == module.m_pImpl->m_vItems;
}

bool ImageHistogramModule::operator!=(const ImageHistogramModule& module) const
{
    return !(*this == module);
}

void ImageHistogramModule::FreeMemory()
{
    m_pImpl->m_vItems.FreeMemory();
}

bool ImageHistogramModule::ReadAttributes(AttributeManager& manager, ErrorLog& errorlog, bool bStrict)
{
    const int nErrors = errorlog.NumErrors();
    AttributeSequence* pSequence = nullptr;
    if (!manager.FindAttribute(kSequenceTag, pSequence, false) || !pSequence) {
        if (bStrict)
            LogAt(errorlog, DcsString("SQ"), kSequenceTag, "Missing required attribute Histogram Sequence");
        return false;
    }
    const uint64_t nItems = pSequence->GetNumberOfItems();
    if (nItems == 0) {
        if (bStrict)
            LogAt(errorlog, DcsString("SQ"), kSequenceTag, "Histogram Sequence must have at least 1 value");
        return false;
    }
    if (nItems > UINT32_MAX) {
        LogAt(errorlog, DcsString("SQ"), kSequenceTag, "Histogram Sequence has too many items");
        return false;
    }
    Array1D<Item>& items = m_pImpl->m_vItems;
    if (items.GetSize() != nItems) {
        items.FreeMemory();
        items.SetSize(static_cast<uint32_t>(nItems), false);  // out of memory: no items
    }
    ErrorLogPathScope path(errorlog, kSequenceTag);
    for (uint32_t i = 0; i < items.GetSize(); ++i) {
        AttributeManager* pItem = (*pSequence)[i];
        if (!pItem)
            continue;
        if (bStrict)
            items[i].SetAttributes(*pItem, errorlog);
        else
            items[i].UpdateAttributes(*pItem, errorlog);
    }
    return errorlog.NumErrors() == nErrors;
}

bool ImageHistogramModule::SetAttributes(AttributeManager& manager, ErrorLog& errorlog)
{
    FreeMemory();
    return ReadAttributes(manager, errorlog, true);
}

bool ImageHistogramModule::UpdateAttributes(AttributeManager& manager, ErrorLog& errorlog)
{
    return ReadAttributes(manager, errorlog, false);
}

bool ImageHistogramModule::GetAttributes(AttributeManager& manager, ErrorLog& errorlog)
{
    const int nErrors = errorlog.NumErrors();
    AttributeSequence* pSequence = nullptr;
    if (!manager.FindOrCreateAttribute(kSequenceTag, pSequence, true, false) || !pSequence) {
        LogAt(errorlog, DcsString("SQ"), kSequenceTag, "Failed to save Histogram Sequence to attribute manager");
        return false;
    }
    Array1D<Item>& items = m_pImpl->m_vItems;
    if (!pSequence->Allocate(items.GetSize(), &manager)) {
        LogAt(errorlog, DcsString("SQ"), kSequenceTag,
              FormatString("Failed to allocate Histogram Sequence items (%d)", static_cast<int>(items.GetSize())));
        return false;
    }
    ErrorLogPathScope path(errorlog, kSequenceTag);
    for (uint32_t i = 0; i < items.GetSize(); ++i) {
        AttributeManager* pItem = (*pSequence)[i];
        if (pItem)
            items[i].GetAttributes(*pItem, errorlog);
    }
    return errorlog.NumErrors() == nErrors;
}

bool ImageHistogramModule::IsValid(AttributeManager& manager, ErrorLog& errorlog)
{
    Array1D<Item>& items = m_pImpl->m_vItems;
    if (items.GetSize() == 0) {
        LogAt(errorlog, DcsString("SQ"), kSequenceTag, "Histogram Sequence must have at least 1 item");
        return false;
    }
    const int nErrors = errorlog.NumErrors();
    ErrorLogPathScope path(errorlog, kSequenceTag);
    for (uint32_t i = 0; i < items.GetSize(); ++i)
        items[i].IsValid(manager, errorlog);
    return errorlog.NumErrors() == nErrors;
}

bool ImageHistogramModule::SetHistogramSequence(const Array1D<HistogramSequenceItem>& vItems)
{
    m_pImpl->m_vItems = vItems;
    return true;
}

bool ImageHistogramModule::GetHistogramSequence(Array1D<HistogramSequenceItem>& vItems) const
{
    vItems = m_pImpl->m_vItems;
    return true;
}

Array1D<ImageHistogramModule::HistogramSequenceItem>& ImageHistogramModule::GetHistogramSequence()
{
    return m_pImpl->m_vItems;
}

const Array1D<ImageHistogramModule::HistogramSequenceItem>& ImageHistogramModule::GetHistogramSequence() const
{
    return m_pImpl->m_vItems;
}

}  // namespace ZORVA
