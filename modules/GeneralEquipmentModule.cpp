// The general equipment module: record, accessors, copy and comparison, writing,
// reading and validation. The thirteen text attributes are described once in a
// table; the group 0060 values and the Pixel Padding Value by hand.
#include "modules/GeneralEquipmentModule.h"

#include <cmath>
#include <vector>

#include "attributes/AttributeManager.h"
#include "attributes/AttributeNumeric.h"
#include "attributes/AttributeString.h"
#include "attributes/AttributeUtils.h"
#include "core/DcsNumeric.h"
#include "core/ErrorLog.h"
#include "core/Tag.h"
#include "core/Utils.h"
#include "dicosfile/AttrManagerTransfer.h"
#include "modules/AttributeAccess.h"
#include "modules/EnumeratedTerms.h"
#include "modules/PixelPaddingChecks.h"
#include "modules/SopClassUID.h"

namespace ZORVA {

typedef GeneralEquipmentModule GEM;

class GeneralEquipmentModule::ImplGeneralEquipmentModule {
public:
    ImplGeneralEquipmentModule();

    AttributeString m_Manufacturer;       // (0008,0070) LO, mandatory
    AttributeString m_MachineLocation;    // (0008,0080) LO, mandatory
    AttributeString m_MachineAddress;     // (0008,0081) ST, mandatory
    AttributeString m_MachineID;          // (0008,1010) SH 1-n, mandatory
    AttributeString m_SubLocation;        // (0008,1040) LO
    AttributeString m_ModelName;          // (0008,1090) LO, mandatory
    AttributeString m_SerialNumber;       // (0018,1000) LO, mandatory
    AttributeString m_SoftwareVersions;   // (0018,1020) LO 1-n, mandatory
    AttributeString m_GantryID;           // (0018,1008) LO
    AttributeString m_GantryTypeText;     // (4010,1008) CS
    GANTRY_TYPE m_nGantryType = enumUnknownGantryType;  // follows the text
    AttributeString m_SpatialResolution;  // (0018,1050) DS
    AttributeString m_CalibrationDate;    // (0018,1200) DA 1-n, mandatory
    AttributeString m_CalibrationTime;    // (0018,1201) TM 1-n, mandatory

    AttributeUtils::Attribute16Bit m_Padding16;  // (0028,0120) US/SS
    bool m_bPadding16 = false;
    AttributeUtils::Attribute32Bit m_Padding32;  // (0028,1120) UL/SL
    bool m_bPadding32 = false;
    AttributeUtils::Attribute64Bit m_Padding64;  // (0028,2120) UD/SD
    bool m_bPadding64 = false;
    AttributeFloat m_PaddingFloat;               // (0028,3120) FL
    bool m_bPaddingFloat = false;

    uint16_t m_nClusterID = 0;  // (0060,7012) US
    bool m_bClusterID = false;
    int16_t m_nBagRawPath = 0;  // (0060,7014) SS
    bool m_bBagRawPath = false;
    int16_t m_nBagImagePath = 0;  // (0060,7016) SS
    bool m_bBagImagePath = false;
    FEED_MODE m_nFeedMode = enumUnknownFeedMode;  // (0060,7018) CS
    bool m_bFeedMode = false;
    DATA_COLLECTION_MODE m_nDataCollectionMode = enumUnknownDataCollectionMode;  // (0060,7020) CS
    bool m_bDataCollectionMode = false;
    DcsCodeString m_strHoldMode;  // (0060,7022) CS
    bool m_bHoldMode = false;
    OPERATION_MODE m_nOperationMode = enumUnknownOperationMode;  // (0060,7024) CS
    bool m_bOperationMode = false;
    DcsLongString m_strShowMode;  // (0060,7026) LO
    bool m_bShowMode = false;
    TIMEOUT_MODE m_nTimeoutMode = enumUnknownTimeoutMode;  // (0060,7028) CS
    bool m_bTimeoutMode = false;
    uint16_t m_nOperatorTimeout = 0;  // (0060,7030) US
    bool m_bOperatorTimeout = false;
    float m_fMachineTimeout = 0.0f;  // (0060,7032) FL
    bool m_bMachineTimeout = false;
    Array1D<DcsLongString> m_vPrinterNames;  // (0060,7034) LO 1-n
    bool m_bPrinterNames = false;
    DcsLongString m_strBarCodeType;  // (0060,7036) LO
    bool m_bBarCodeType = false;
    Array1D<DcsLongString> m_vScannerIPAndPorts;  // (0060,7038) LO 1-n
    bool m_bScannerIPAndPorts = false;
};

namespace {

typedef GeneralEquipmentModule::ImplGeneralEquipmentModule Impl;

// ---- The text attributes --------------------------------------------------------------

struct TextRow {
    AttributeString Impl::*pMember;
    uint16_t nGroup;
    uint16_t nElement;
    const char* pName;  // the name of the read messages
    AttributeString::STRING_VR nVR;
    bool bMandatory;
    // The validation of a mandatory text (null for the optional ones).
    bool (*pCheck)(const AttributeString&, ErrorLog&, const char*);
};

// In reading order; the write and the validation take the same order.
const TextRow kTexts[] = {
    {&Impl::m_Manufacturer, 0x0008, 0x0070, "Manufacturer", AttributeString::enumLO, true,
     &CheckStringAttribute<DcsLongString>},
    {&Impl::m_MachineLocation, 0x0008, 0x0080, "Machine Location", AttributeString::enumLO, true,
     &CheckStringAttribute<DcsLongString>},
    {&Impl::m_MachineAddress, 0x0008, 0x0081, "Machine Address", AttributeString::enumST, true,
     &CheckStringAttribute<DcsShortText>},
    {&Impl::m_MachineID, 0x0008, 0x1010, "Machine ID", AttributeString::enumSH, true,
     &CheckStringAttribute<DcsShortString>},
    {&Impl::m_SubLocation, 0x0008, 0x1040, "SubLocation", AttributeString::enumLO, false, nullptr},
    {&Impl::m_ModelName, 0x0008, 0x1090, "Model Name", AttributeString::enumLO, true,
     &CheckStringAttribute<DcsLongString>},
    {&Impl::m_SerialNumber, 0x0018, 0x1000, "Serial Number", AttributeString::enumLO, true,
     &CheckStringAttribute<DcsLongString>},
    {&Impl::m_SoftwareVersions, 0x0018, 0x1020, "Software Versions", AttributeString::enumLO, true,
     &CheckStringAttribute<DcsLongString>},
    {&Impl::m_GantryID, 0x0018, 0x1008, "Gantry ID", AttributeString::enumLO, false, nullptr},
    {&Impl::m_GantryTypeText, 0x4010, 0x1008, "Gantry Type", AttributeString::enumCS, false, nullptr},
    {&Impl::m_SpatialResolution, 0x0018, 0x1050, "Spatial Resolution", AttributeString::enumDS, false, nullptr},
    {&Impl::m_CalibrationDate, 0x0018, 0x1200, "Calibration Date", AttributeString::enumDA, true,
     &CheckStringAttribute<DcsDate>},
    {&Impl::m_CalibrationTime, 0x0018, 0x1201, "Calibration Time", AttributeString::enumTM, true,
     &CheckStringAttribute<DcsTime>},
};

const Tag kGantryTypeTag(0x4010, 0x1008);

// ---- The Pixel Padding Value and its range limit, per width -------------------------------

const TagInfo kPadding16(Tag(0x0028, 0x0120), "Pixel Padding Value 16bit", "US/SS");
const TagInfo kPadding32(Tag(0x0028, 0x1120), "Pixel Padding Value 32bit", "UL/SL");
const TagInfo kPadding64(Tag(0x0028, 0x2120), "Pixel Padding Value 64bit", "UD/SD");
const TagInfo kPaddingFloat(Tag(0x0028, 0x3120), "Pixel Padding Value 32bit float", "FL");
const TagInfo kLimit16(Tag(0x0028, 0x0121), "Pixel Padding Range Limit 16bit", "US/SS");
const TagInfo kLimit32(Tag(0x0028, 0x1121), "Pixel Padding Range Limit 32bit", "UL/SL");
const TagInfo kLimit64(Tag(0x0028, 0x2121), "Pixel Padding Range Limit 64bit", "UD/SD");
const TagInfo kLimitFloat(Tag(0x0028, 0x3121), "Pixel Padding Range Limit 32bit float", "FL");

// ---- Group 0060 ----------------------------------------------------------------------------

struct Group60 {
    uint16_t nElement;
    const char* pVR;
    const char* pCountText;
    const char* pSaveText;
    Tag GetTag() const { return Tag(0x0060, nElement); }
};

const Group60 kClusterID = {0x7012, "US", "Cluster ID must have 1 value", "Failed to save Cluster ID"};
const Group60 kBagRawPath = {0x7014, "SS", "Bag Raw Path must have 1 value", "Failed to save Bag Raw Path"};
const Group60 kBagImagePath = {0x7016, "SS", "Bag Image Path must have 1 value", "Failed to save Bag Image Path"};
const Group60 kFeedMode = {0x7018, "CS", "Feed Mode must have 1 value", "Failed to save Feed Mode"};
const Group60 kDataCollectionMode = {0x7020, "CS", "Data Collection Mode must have 1 value",
                                     "Failed to save Data Collection Mode"};
const Group60 kHoldMode = {0x7022, "CS", "Hold Mode must have 1 value", "Failed to save Hold Mode"};
const Group60 kOperationMode = {0x7024, "CS", "Operation Mode must have 1 value", "Failed to save Operation Mode"};
const Group60 kShowMode = {0x7026, "LO", "Show Mode must have 1 value", "Failed to save Show Mode"};
const Group60 kTimeoutMode = {0x7028, "CS", "Timeout Mode must have 1 value", "Failed to save Timeout Mode"};
const Group60 kOperatorTimeout = {0x7030, "US", "Operator Timeout must have 1 value",
                                  "Failed to save Operator Timeout"};
const Group60 kMachineTimeout = {0x7032, "FL", "Machine Timeout must have 1 value", "Failed to save Machine Timeout"};
const Group60 kPrinterName = {0x7034, "LO", "Printer Name must have at least 1 value", "Failed to save Printer Name"};
const Group60 kBarCodeType = {0x7036, "LO", "Bar Code Type must have 1 value", "Failed to save Bar Code Type"};
const Group60 kScannerIPAndPort = {0x7038, "LO", "Scanner IP and Port must have at least 1 value",
                                   "Failed to save Scanner IP and Port"};

const char* const kGantryTexts[] = {"ROTATING", "STATIONARY"};
const char* const kFeedTexts[] = {"MANUAL", "AUTOMATIC", "OTHER"};
const char* const kDataCollectionTexts[] = {"YES", "NO", "UNKNOWN"};
const char* const kHoldTexts[] = {"YES", "NO"};
const char* const kOperationTexts[] = {"SCAN", "OTHER"};
const char* const kTimeoutTexts[] = {"OPERATOR", "MACHINE", "OTHER"};
const EnumeratedTerms kGantryTerms(kGantryTexts);
const EnumeratedTerms kFeedTerms(kFeedTexts);
const EnumeratedTerms kDataCollectionTerms(kDataCollectionTexts);
const EnumeratedTerms kHoldTerms(kHoldTexts);
const EnumeratedTerms kOperationTerms(kOperationTexts);
const EnumeratedTerms kTimeoutTerms(kTimeoutTexts);

void LogAt(ErrorLog& errorlog, const char* pVR, const Tag& tag, const std::string& text)
{
    errorlog.AddError(DcsString(pVR), tag, DcsString(text.c_str()));
}

DcsString FirstText(const AttributeString& attribute)
{
    const DcsString* pFirst = attribute.GetSize() > 0 ? attribute[0] : nullptr;
    return pFirst ? *pFirst : DcsString();
}

void DeriveGantryType(Impl& record)
{
    record.m_nGantryType = GEM::enumUnknownGantryType;
    if (record.m_GantryTypeText.IsTagValid())
        record.m_nGantryType = static_cast<GEM::GANTRY_TYPE>(kGantryTerms.ValueOf(FirstText(record.m_GantryTypeText)));
}

// An entry "IP:port": exactly two parts, neither empty.
bool SplitIPAndPort(const DcsString& entry, std::vector<DcsString>& vParts)
{
    SplitString(entry, vParts, ':');
    return vParts.size() == 2 && vParts[0].IsValid() && vParts[1].IsValid();
}

template <class V>
bool AllValid(const Array1D<V>& vValues)
{
    for (uint32_t i = 0; i < vValues.GetSize(); ++i)
        if (!vValues[i].IsValid())
            return false;
    return true;
}

// One value of an attribute of class A into a value with a presence flag; absence is
// never reported. A failure clears the flag when bClear says so.
template <class A, class T>
void FetchSingleValue(const Group60& row, T& value, bool& bPresent, AttributeManager& manager, ErrorLog& errorlog,
                      bool bClear)
{
    A* pAttribute = nullptr;
    const Tag tag = row.GetTag();
    if (manager.FindAttribute(tag, pAttribute, false) && pAttribute) {
        const uint32_t nValues = pAttribute->GetNumberOfValues();
        if (nValues == 1) {
            T taken;
            if (pAttribute->GetValue(taken)) {
                value = taken;
                bPresent = true;
                return;
            }
        }
        if (nValues != 0)
            LogAt(errorlog, row.pVR, tag, row.pCountText);
    }
    if (bClear)
        bPresent = false;
}

// The text of an enumerated row mapped through its terms. A text that is no term
// gives 0, no flag and "<name> must have a valid value"; a failed look-up clears the
// flag in the strict read only.
template <class E>
void ReadEnumeration(const Group60& row, const EnumeratedTerms& terms, const char* pInvalid, E& value, bool& bPresent,
                     AttributeManager& manager, ErrorLog& errorlog, bool bRequired)
{
    DcsString text;
    bool bTaken = false;
    FetchSingleValue<AttributeString>(row, text, bTaken, manager, errorlog, true);
    if (!bTaken) {
        if (bRequired)
            bPresent = false;
        return;
    }
    value = static_cast<E>(terms.ValueOf(text));
    bPresent = value != E();
    if (!bPresent)
        LogAt(errorlog, "CS", row.GetTag(), pInvalid);
}

// At least one text value into a list (Printer Name, Scanner IP and Port).
bool FindList(const Group60& row, AttributeString*& pAttribute, AttributeManager& manager, ErrorLog& errorlog)
{
    return FindAttributeCheckVM<AttributeString>(row.GetTag(), DcsString(row.pVR), 1, pAttribute, manager, errorlog,
                                                 false, nullptr, row.pCountText, true, false, false);
}

void TakeList(const AttributeString& attribute, Array1D<DcsLongString>& vList)
{
    const uint32_t nValues = attribute.GetSize();
    if (vList.GetSize() != nValues) {
        vList.FreeMemory();
        if (!vList.SetSize(nValues, false))
            return;  // out of memory: the list stays empty
    }
    for (uint32_t i = 0; i < nValues; ++i) {
        const DcsString* pValue = attribute[i];
        vList[i] = pValue ? DcsLongString(*pValue) : DcsLongString();
    }
}

bool ReadAttributes(Impl& record, AttributeManager& manager, ErrorLog& errorlog, bool bRequired)
{
    const int nErrors = errorlog.NumErrors();

    for (const TextRow& row : kTexts)
        DownloadFromAttrManager<AttributeString>(row.nGroup, row.nElement, bRequired && row.bMandatory, manager,
                                                 record.*(row.pMember), row.pName, errorlog);

    // Group 0060. The lenient read never clears a value the manager does not hold.
    FetchSingleValue<AttributeUnsignedInt16Bit>(kClusterID, record.m_nClusterID, record.m_bClusterID, manager,
                                                errorlog, bRequired);
    FetchSingleValue<AttributeSignedInt16Bit>(kBagRawPath, record.m_nBagRawPath, record.m_bBagRawPath, manager,
                                              errorlog, bRequired);
    FetchSingleValue<AttributeSignedInt16Bit>(kBagImagePath, record.m_nBagImagePath, record.m_bBagImagePath, manager,
                                              errorlog, bRequired);
    ReadEnumeration(kFeedMode, kFeedTerms, "Feed Mode must have a valid value", record.m_nFeedMode,
                    record.m_bFeedMode, manager, errorlog, bRequired);
    ReadEnumeration(kDataCollectionMode, kDataCollectionTerms, "Data Collection Mode must have a valid value",
                    record.m_nDataCollectionMode, record.m_bDataCollectionMode, manager, errorlog, bRequired);
    {
        // Hold Mode: exactly one value, stored as read.
        AttributeString* pHold = nullptr;
        const bool bHeld = manager.HasAttribute(kHoldMode.GetTag());
        if (FindAttributeCheckVM<AttributeString>(kHoldMode.GetTag(), DcsString("CS"), 1, pHold, manager, errorlog,
                                                  false, nullptr, kHoldMode.pCountText, false, false, false)) {
            record.m_strHoldMode = DcsCodeString(FirstText(*pHold));
            record.m_bHoldMode = true;
        } else if (bRequired || bHeld) {
            record.m_bHoldMode = false;
        }
    }
    ReadEnumeration(kOperationMode, kOperationTerms, "Operation Mode must have a valid value",
                    record.m_nOperationMode, record.m_bOperationMode, manager, errorlog, bRequired);
    FetchSingleValue<AttributeString>(kShowMode, record.m_strShowMode, record.m_bShowMode, manager, errorlog,
                                      bRequired || manager.HasAttribute(kShowMode.GetTag()));
    ReadEnumeration(kTimeoutMode, kTimeoutTerms, "Timeout Mode must have a valid value", record.m_nTimeoutMode,
                    record.m_bTimeoutMode, manager, errorlog, bRequired);
    FetchSingleValue<AttributeUnsignedInt16Bit>(kOperatorTimeout, record.m_nOperatorTimeout,
                                                record.m_bOperatorTimeout, manager, errorlog,
                                                bRequired || manager.HasAttribute(kOperatorTimeout.GetTag()));
    if (bRequired || manager.HasAttribute(kMachineTimeout.GetTag())) {
        // Machine Timeout: exactly one FL value; -1 and no flag when that fails.
        record.m_fMachineTimeout = -1.0f;
        AttributeFloat* pTimeout = nullptr;
        float fTimeout = 0.0f;
        record.m_bMachineTimeout =
            FindAttributeCheckVM<AttributeFloat>(kMachineTimeout.GetTag(), DcsString("FL"), 1, pTimeout, manager,
                                                 errorlog, false, nullptr, kMachineTimeout.pCountText, false, false,
                                                 false) &&
            pTimeout->GetValue(fTimeout);
        if (record.m_bMachineTimeout)
            record.m_fMachineTimeout = fTimeout;
    }
    FetchSingleValue<AttributeString>(kBarCodeType, record.m_strBarCodeType, record.m_bBarCodeType, manager, errorlog,
                                      bRequired || manager.HasAttribute(kBarCodeType.GetTag()));
    {
        AttributeString* pNames = nullptr;
        if (FindList(kPrinterName, pNames, manager, errorlog)) {
            record.m_bPrinterNames = true;
            TakeList(*pNames, record.m_vPrinterNames);
        } else if (bRequired) {
            record.m_bPrinterNames = false;
            record.m_vPrinterNames.FreeMemory();
        }
    }
    {
        AttributeString* pEntries = nullptr;
        const bool bHeld = manager.HasAttribute(kScannerIPAndPort.GetTag());
        if (FindList(kScannerIPAndPort, pEntries, manager, errorlog)) {
            bool bAllValid = true;
            std::vector<DcsString> vParts;
            for (uint32_t i = 0; i < pEntries->GetSize(); ++i) {
                const DcsString entry = *(*pEntries)[i];
                if (SplitIPAndPort(entry, vParts))
                    continue;
                bAllValid = false;
                LogAt(errorlog, "LO", kScannerIPAndPort.GetTag(),
                      "Scanner IP and Port, index: " + std::to_string(i) + " is invalid: " + ToUTF8(entry));
            }
            record.m_bScannerIPAndPorts = bAllValid;
            if (bAllValid)
                TakeList(*pEntries, record.m_vScannerIPAndPorts);
        } else if (bRequired || bHeld) {
            record.m_bScannerIPAndPorts = false;
            record.m_vScannerIPAndPorts.FreeMemory();
        }
    }

    DeriveGantryType(record);

    // Pixel Padding Value, by width.
    bool bAnyPadding = false;
    auto readWidth = [&](auto& holder, bool& bPresent, const TagInfo& tagInfo) {
        if (manager.HasAttribute(tagInfo.GetTag())) {
            bAnyPadding = true;
            bPresent = holder.ReadFromManager(tagInfo, manager, errorlog, DcsString("Pixel Padding Value not found"));
        } else if (bRequired) {
            bPresent = false;
        }
    };
    readWidth(record.m_Padding16, record.m_bPadding16, kPadding16);
    readWidth(record.m_Padding32, record.m_bPadding32, kPadding32);
    readWidth(record.m_Padding64, record.m_bPadding64, kPadding64);
    if (manager.HasAttribute(kPaddingFloat.GetTag())) {
        bAnyPadding = true;
        AttributeFloat* pFloat = nullptr;
        float fValue = 0.0f;
        record.m_bPaddingFloat =
            FindAttributeCheckVM<AttributeFloat>(kPaddingFloat.GetTag(), DcsString("FL"), 1, pFloat, manager, errorlog,
                                                 false, nullptr, "Pixel Padding Value (float) must have 1 value",
                                                 false, false, false) &&
            pFloat->GetValue(fValue);
        if (record.m_bPaddingFloat)
            record.m_PaddingFloat.SetValue(fValue);
    } else if (bRequired) {
        record.m_bPaddingFloat = false;
    }

    if (bRequired) {
        AttributeString* pSopClass = nullptr;
        if (!FindAttributeCheckVM<AttributeString>(Tag(0x0008, 0x0016), DcsString("UI"), 1, pSopClass, manager,
                                                   errorlog, true, "SOP Class UID not found",
                                                   "SOP Class UID must have 1 value", false, false, false))
            return false;
        const DcsString uid = FirstText(*pSopClass);
        if (bAnyPadding) {
            if (Is16BitPixelDataSopClassUID(uid) && !record.m_bPadding16)
                LogAt(errorlog, "US", kPadding16.GetTag(), "Pixel Padding Value must be 16bit");
            if (Is32BitPixelDataSopClassUID(uid) && !record.m_bPadding32)
                LogAt(errorlog, "UL", kPadding32.GetTag(), "Pixel Padding Value must be 32bit");
            if (Is64BitPixelDataSopClassUID(uid) && !record.m_bPadding64)
                LogAt(errorlog, "UD", kPadding64.GetTag(), "Pixel Padding Value must be 64bit");
            if (Is32BitFloatPixelDataSopClassUID(uid) && !record.m_bPaddingFloat)
                LogAt(errorlog, "FL", kPaddingFloat.GetTag(), "Pixel Padding Value must be 32 or 64 bit float");
        } else {
            const struct {
                const TagInfo* pLimit;
                const char* pVR;
                const char* pText;
            } limits[] = {{&kLimit16, "US", "Pixel Padding Value (16bit) is required"},
                          {&kLimit32, "UL", "Pixel Padding Value (32bit) is required"},
                          {&kLimit64, "UD", "Pixel Padding Value (64bit) is required"},
                          {&kLimitFloat, "FL", "Pixel Padding Value (32bit float) is required"}};
            for (const auto& limit : limits) {
                if (manager.HasAttribute(limit.pLimit->GetTag())) {
                    LogAt(errorlog, limit.pVR, limit.pLimit->GetTag(), limit.pText);
                    break;
                }
            }
        }
    }
    return errorlog.NumErrors() == nErrors;
}

// ---- Writing -------------------------------------------------------------------------------

template <class A, class T>
void WriteNumber(const Group60& row, const T& value, AttributeManager& manager, ErrorLog& errorlog)
{
    A* pAttribute = nullptr;
    if (manager.FindOrCreateAttribute(row.GetTag(), pAttribute, true, false) && pAttribute)
        pAttribute->SetValue(value);
    else
        LogAt(errorlog, row.pVR, row.GetTag(), row.pSaveText);
}

template <class V>
void WriteText(const Group60& row, const V& value, AttributeManager& manager, ErrorLog& errorlog)
{
    AttributeString* pAttribute = nullptr;
    if (manager.FindOrCreateAttribute(row.GetTag(), pAttribute, true, false) && pAttribute)
        pAttribute->SetValue(value);  // a value that fails its check leaves the attribute without values
    else
        LogAt(errorlog, row.pVR, row.GetTag(), row.pSaveText);
}

template <class H>
void WritePadding(H& holder, const TagInfo& tagInfo, const char* pSaveText, AttributeManager& manager,
                  ErrorLog& errorlog)
{
    if (!holder.GetUnsigned() && !holder.GetSigned()) {
        holder.SetUnsigned();
        if (holder.GetUnsigned())
            holder.GetUnsigned()->SetTag(tagInfo.GetTag());
        errorlog.AddError(holder.GetVR(), tagInfo.GetTag(), DcsString("Signed\\Unsigned not set."));
        return;
    }
    const bool bAdded = holder.GetUnsigned() ? manager.AddAttribute(*holder.GetUnsigned())
                                             : manager.AddAttribute(*holder.GetSigned());
    if (!bAdded)
        errorlog.AddError(holder.GetVR(), tagInfo.GetTag(), DcsString(pSaveText));
}

}  // namespace

GeneralEquipmentModule::ImplGeneralEquipmentModule::ImplGeneralEquipmentModule()
{
    for (const TextRow& row : kTexts) {
        AttributeString& attribute = this->*(row.pMember);
        attribute.GetImpl()->SetVR(row.nVR);
        if (row.bMandatory)
            attribute.SetTag(row.nGroup, row.nElement);
    }
    m_Padding16.SetUnsigned();
    m_Padding16.GetUnsigned()->SetTag(kPadding16);
    m_Padding32.SetUnsigned();
    m_Padding32.GetUnsigned()->SetTag(kPadding32);
    m_Padding64.SetUnsigned();
    m_Padding64.GetUnsigned()->SetTag(kPadding64);
    m_PaddingFloat.SetTag(kPaddingFloat);
}

GeneralEquipmentModule::GeneralEquipmentModule() = default;

GeneralEquipmentModule::GeneralEquipmentModule(const GeneralEquipmentModule& module) = default;

GeneralEquipmentModule::~GeneralEquipmentModule() = default;

GeneralEquipmentModule& GeneralEquipmentModule::operator=(const GeneralEquipmentModule& module)
{
    if (this != &module)
        m_pImpl = module.m_pImpl;
    return *this;
}

bool GeneralEquipmentModule::operator==(const GeneralEquipmentModule& module) const
{
    const Impl& a = *m_pImpl;
    const Impl& b = *module.m_pImpl;
    for (const TextRow& row : kTexts)
        if (a.*(row.pMember) != b.*(row.pMember))
            return false;
    if (a.m_bPadding16 != b.m_bPadding16 || (a.m_bPadding16 && a.m_Padding16 != b.m_Padding16))
        return false;
    if (a.m_bPadding32 != b.m_bPadding32 || (a.m_bPadding32 && a.m_Padding32 != b.m_Padding32))
        return false;
    if (a.m_bPadding64 != b.m_bPadding64 || (a.m_bPadding64 && a.m_Padding64 != b.m_Padding64))
        return false;
    if (a.m_bPaddingFloat != b.m_bPaddingFloat || (a.m_bPaddingFloat && !(a.m_PaddingFloat == b.m_PaddingFloat)))
        return false;
    auto same = [](bool bA, bool bB, bool bEqual) { return bA == bB && (!bA || bEqual); };
    auto sameList = [](const Array1D<DcsLongString>& x, const Array1D<DcsLongString>& y) {
        if (x.GetSize() != y.GetSize())
            return false;
        for (uint32_t i = 0; i < x.GetSize(); ++i)
            if (!(static_cast<const DcsString&>(x[i]) == static_cast<const DcsString&>(y[i])))
                return false;
        return true;
    };
    return same(a.m_bClusterID, b.m_bClusterID, a.m_nClusterID == b.m_nClusterID) &&
           same(a.m_bBagRawPath, b.m_bBagRawPath, a.m_nBagRawPath == b.m_nBagRawPath) &&
           same(a.m_bBagImagePath, b.m_bBagImagePath, a.m_nBagImagePath == b.m_nBagImagePath) &&
           same(a.m_bFeedMode, b.m_bFeedMode, a.m_nFeedMode == b.m_nFeedMode) &&
           same(a.m_bDataCollectionMode, b.m_bDataCollectionMode, a.m_nDataCollectionMode == b.m_nDataCollectionMode) &&
           same(a.m_bHoldMode, b.m_bHoldMode,
                static_cast<const DcsString&>(a.m_strHoldMode) == static_cast<const DcsString&>(b.m_strHoldMode)) &&
           same(a.m_bOperationMode, b.m_bOperationMode, a.m_nOperationMode == b.m_nOperationMode) &&
           same(a.m_bShowMode, b.m_bShowMode,
                static_cast<const DcsString&>(a.m_strShowMode) == static_cast<const DcsString&>(b.m_strShowMode)) &&
           same(a.m_bTimeoutMode, b.m_bTimeoutMode, a.m_nTimeoutMode == b.m_nTimeoutMode) &&
           same(a.m_bOperatorTimeout, b.m_bOperatorTimeout, a.m_nOperatorTimeout == b.m_nOperatorTimeout) &&
           same(a.m_bMachineTimeout, b.m_bMachineTimeout, a.m_fMachineTimeout == b.m_fMachineTimeout) &&
           same(a.m_bPrinterNames, b.m_bPrinterNames, sameList(a.m_vPrinterNames, b.m_vPrinterNames)) &&
           same(a.m_bBarCodeType, b.m_bBarCodeType,
                static_cast<const DcsString&>(a.m_strBarCodeType) ==
                    static_cast<const DcsString&>(b.m_strBarCodeType)) &&
           same(a.m_bScannerIPAndPorts, b.m_bScannerIPAndPorts,
                sameList(a.m_vScannerIPAndPorts, b.m_vScannerIPAndPorts));
}

bool GeneralEquipmentModule::operator!=(const GeneralEquipmentModule& module) const
{
    return !(*this == module);
}

void GeneralEquipmentModule::FreeMemory()
{
    m_pImpl = ImplHolder<Impl>();
}

bool GeneralEquipmentModule::SetAttributes(AttributeManager& manager, ErrorLog& errorlog)
{
    FreeMemory();
    return ReadAttributes(*m_pImpl, manager, errorlog, true);
}

bool GeneralEquipmentModule::UpdateAttributes(AttributeManager& manager, ErrorLog& errorlog)
{
    return ReadAttributes(*m_pImpl, manager, errorlog, false);
}

bool GeneralEquipmentModule::GetAttributes(AttributeManager& manager, ErrorLog& errorlog)
{
    Impl& record = *m_pImpl;
    const int nErrors = errorlog.NumErrors();
    for (const TextRow& row : kTexts) {
        const AttributeString& attribute = record.*(row.pMember);
        if (row.pMember == &Impl::m_GantryTypeText && record.m_nGantryType == enumUnknownGantryType) {
            const DcsString text = FirstText(attribute);
            if (!text.IsEmpty()) {
                DcsString message;
                FormatString(message, "GEM: Unknown Gantry Type %s", ToUTF8(text).c_str());
                errorlog.AddWarning(DcsString("CS"), kGantryTypeTag, message);
            }
            continue;
        }
        UploadToAttrManager<AttributeString>(manager, row.bMandatory, attribute, errorlog);
    }

    if (record.m_bClusterID)
        WriteNumber<AttributeUnsignedInt16Bit>(kClusterID, record.m_nClusterID, manager, errorlog);
    if (record.m_bBagRawPath)
        WriteNumber<AttributeSignedInt16Bit>(kBagRawPath, record.m_nBagRawPath, manager, errorlog);
    if (record.m_bBagImagePath)
        WriteNumber<AttributeSignedInt16Bit>(kBagImagePath, record.m_nBagImagePath, manager, errorlog);
    if (record.m_bFeedMode)
        WriteText(kFeedMode, DcsCodeString(kFeedTerms.TextOf(record.m_nFeedMode)), manager, errorlog);
    if (record.m_bDataCollectionMode)
        WriteText(kDataCollectionMode, DcsCodeString(kDataCollectionTerms.TextOf(record.m_nDataCollectionMode)),
                  manager, errorlog);
    if (record.m_bHoldMode)
        WriteText(kHoldMode, record.m_strHoldMode, manager, errorlog);
    if (record.m_bOperationMode)
        WriteText(kOperationMode, DcsCodeString(kOperationTerms.TextOf(record.m_nOperationMode)), manager, errorlog);
    if (record.m_bShowMode)
        WriteText(kShowMode, record.m_strShowMode, manager, errorlog);
    if (record.m_bTimeoutMode)
        WriteText(kTimeoutMode, DcsCodeString(kTimeoutTerms.TextOf(record.m_nTimeoutMode)), manager, errorlog);
    if (record.m_bOperatorTimeout)
        WriteNumber<AttributeUnsignedInt16Bit>(kOperatorTimeout, record.m_nOperatorTimeout, manager, errorlog);
    if (record.m_bMachineTimeout)
        WriteNumber<AttributeFloat>(kMachineTimeout, record.m_fMachineTimeout, manager, errorlog);
    if (record.m_bBarCodeType)
        WriteText(kBarCodeType, record.m_strBarCodeType, manager, errorlog);
    if (record.m_bPrinterNames)
        WriteText(kPrinterName, record.m_vPrinterNames, manager, errorlog);
    if (record.m_bScannerIPAndPorts)
        WriteText(kScannerIPAndPort, record.m_vScannerIPAndPorts, manager, errorlog);

    if (record.m_bPadding16)
        WritePadding(record.m_Padding16, kPadding16, "Failed to save Pixel Padding Value (16 bit) to attribute manager",
                     manager, errorlog);
    if (record.m_bPadding32)
        WritePadding(record.m_Padding32, kPadding32, "Failed to save Pixel Padding Value (32 bit) to attribute manager",
                     manager, errorlog);
    if (record.m_bPadding64)
        WritePadding(record.m_Padding64, kPadding64, "Failed to save Pixel Padding Value (64 bit) to attribute manager",
                     manager, errorlog);
    if (record.m_bPaddingFloat && !manager.AddAttribute(record.m_PaddingFloat))
        LogAt(errorlog, "FL", kPaddingFloat.GetTag(), "Failed to save Pixel Padding Value (float) to attribute manager");
    return errorlog.NumErrors() == nErrors;
}

bool GeneralEquipmentModule::IsValid(AttributeManager& manager, ErrorLog& errorlog)
{
    const Impl& record = *m_pImpl;
    const int nErrors = errorlog.NumErrors();
    for (const TextRow& row : kTexts)
        if (row.pCheck)
            row.pCheck(record.*(row.pMember), errorlog, nullptr);

    if (record.m_bFeedMode && !kFeedTerms.InRange(record.m_nFeedMode))
        LogAt(errorlog, "CS", kFeedMode.GetTag(), "Feed Mode is invalid");
    if (record.m_bDataCollectionMode && !kDataCollectionTerms.InRange(record.m_nDataCollectionMode))
        LogAt(errorlog, "CS", kDataCollectionMode.GetTag(), "Data Collection Mode is invalid");
    if (record.m_bOperationMode && !kOperationTerms.InRange(record.m_nOperationMode))
        LogAt(errorlog, "CS", kOperationMode.GetTag(), "Operation Mode is invalid");
    if (record.m_bTimeoutMode && !kTimeoutTerms.InRange(record.m_nTimeoutMode))
        LogAt(errorlog, "CS", kTimeoutMode.GetTag(), "Timeout Mode is invalid");
    if (record.m_bHoldMode && kHoldTerms.ValueOf(record.m_strHoldMode) == 0)
        LogAt(errorlog, "CS", kHoldMode.GetTag(), "Hold Mode is invalid. Must be in [YES, NO]");
    if (record.m_bShowMode && !record.m_strShowMode.IsValid())
        LogAt(errorlog, "LO", kShowMode.GetTag(), "Show Mode is invalid");
    if (record.m_bBarCodeType && !record.m_strBarCodeType.IsValid())
        LogAt(errorlog, "LO", kBarCodeType.GetTag(), "Bar Code Type is invalid");
    if (record.m_bMachineTimeout && record.m_fMachineTimeout < 0.0f)
        LogAt(errorlog, "FL", kMachineTimeout.GetTag(), "Machine Timeout is invalid");
    if (record.m_bPrinterNames)
        for (uint32_t i = 0; i < record.m_vPrinterNames.GetSize(); ++i)
            if (!record.m_vPrinterNames[i].IsValid())
                LogAt(errorlog, "LO", kPrinterName.GetTag(),
                      FormatString("Printer Name, index %d is invalid: %s", static_cast<int>(i),
                                   ToUTF8(record.m_vPrinterNames[i]).c_str()));
    if (record.m_bScannerIPAndPorts) {
        std::vector<DcsString> vParts;
        for (uint32_t i = 0; i < record.m_vScannerIPAndPorts.GetSize(); ++i)
            if (!SplitIPAndPort(record.m_vScannerIPAndPorts[i], vParts))
                LogAt(errorlog, "LO", kScannerIPAndPort.GetTag(),
                      FormatString("Scanner IP and Port, index %d is invalid: %s", static_cast<int>(i),
                                   ToUTF8(record.m_vScannerIPAndPorts[i]).c_str()));
    }

    // The data set decides the pixel padding rules.
    AttributeString* pSopClass = nullptr;
    if (!FindAttributeCheckVM<AttributeString>(Tag(0x0008, 0x0016), DcsString("UI"), 1, pSopClass, manager, errorlog,
                                               true, "SOP Class UID not found", "SOP Class UID must have 1 value",
                                               false, false, false))
        return false;
    const DcsString uid = FirstText(*pSopClass);
    if (IsNonImageSopClassUID(uid))
        return errorlog.NumErrors() == nErrors;

    const Tag representationTag(0x0028, 0x0103);
    const bool bRepresentationRequired =
        Is16BitPixelDataSopClassUID(uid) || Is32BitPixelDataSopClassUID(uid) || Is64BitPixelDataSopClassUID(uid);
    bool bUnsigned = true;
    AttributeUnsignedInt16Bit* pRepresentation = nullptr;
    if (FindAttributeCheckVM<AttributeUnsignedInt16Bit>(representationTag, DcsString("US"), 1, pRepresentation, manager,
                                                        errorlog, bRepresentationRequired,
                                                        "Pixel representation not found",
                                                        "Pixel Representation must have 1 value", false, false,
                                                        false)) {
        unsigned short nRepresentation = 0;
        pRepresentation->GetValue(nRepresentation);
        bUnsigned = nRepresentation == 0;
    } else if (bRepresentationRequired) {
        LogAt(errorlog, "US", representationTag, "Missing required attribute Pixel Representation");
        return false;
    }

    AttributeString* pPhotometric = nullptr;
    if (!FindAttributeCheckVM<AttributeString>(Tag(0x0028, 0x0004), DcsString("CS"), 1, pPhotometric, manager,
                                               errorlog, true, "Photometric Interpretation not found",
                                               "Photometric Interpretation must have 1 value", false, false, false))
        return false;
    DcsString photometric = FirstText(*pPhotometric);
    photometric.TrimTrailingSpaces();
    const bool bMonochrome1 = photometric == "MONOCHROME1";
    const bool bMonochrome2 = photometric == "MONOCHROME2";

    if (Is32BitFloatPixelDataSopClassUID(uid)) {
        AttributeUtils::AttributeFloatBit holder;
        if (record.m_bPaddingFloat) {
            holder.SetUnsigned();
            *holder.GetUnsigned() = record.m_PaddingFloat;
        }
        CheckPixelPadding(kPaddingFloat, kLimitFloat, bMonochrome1, bMonochrome2, true, holder, record.m_bPaddingFloat,
                          manager, errorlog, true);
    } else if (Is16BitPixelDataSopClassUID(uid)) {
        CheckPixelPadding(kPadding16, kLimit16, bMonochrome1, bMonochrome2, bUnsigned, record.m_Padding16,
                          record.m_bPadding16, manager, errorlog, false);
    } else if (Is32BitPixelDataSopClassUID(uid)) {
        CheckPixelPadding(kPadding32, kLimit32, bMonochrome1, bMonochrome2, bUnsigned, record.m_Padding32,
                          record.m_bPadding32, manager, errorlog, false);
    } else if (Is64BitPixelDataSopClassUID(uid)) {
        CheckPixelPadding(kPadding64, kLimit64, bMonochrome1, bMonochrome2, bUnsigned, record.m_Padding64,
                          record.m_bPadding64, manager, errorlog, false);
    }
    return errorlog.NumErrors() == nErrors;
}

// ---- Texts -------------------------------------------------------------------------------

namespace {

// Replaces the values by the checked value with its class's VR.
template <class V>
bool StoreChecked(AttributeString& attribute, const V& value)
{
    if (!value.IsValid())
        return false;
    return attribute.SetValue(value);
}

// Every element checked first; then all stored with the class's VR.
template <class V>
bool StoreAllChecked(AttributeString& attribute, const Array1D<V>& vValues)
{
    return AllValid(vValues) && attribute.SetValue(vValues);
}

// An optional text: the tag comes with the value.
template <class V>
bool StoreOptional(AttributeString& attribute, const V& value, const Tag& tag)
{
    if (!StoreChecked(attribute, value))
        return false;
    attribute.SetTag(tag);
    return true;
}

bool DeleteOptional(AttributeString& attribute)
{
    attribute.ResetTag();
    attribute.FreeMemory();
    return true;
}

}  // namespace

bool GEM::SetManufacturer(const DcsLongString& strManufacturer)
{
    return StoreChecked(m_pImpl->m_Manufacturer, strManufacturer);
}

DcsString GEM::GetManufacturer() const
{
    return FirstText(m_pImpl->m_Manufacturer);
}

bool GEM::SetMachineLocation(const DcsLongString& strLocation)
{
    return StoreChecked(m_pImpl->m_MachineLocation, strLocation);
}

DcsString GEM::GetMachineLocation() const
{
    return FirstText(m_pImpl->m_MachineLocation);
}

bool GEM::SetMachineAddress(const DcsShortText& strAddress)
{
    return StoreChecked(m_pImpl->m_MachineAddress, strAddress);
}

DcsString GEM::GetMachineAddress() const
{
    return FirstText(m_pImpl->m_MachineAddress);
}

bool GEM::SetMachineID(const DcsShortString& strID)
{
    return StoreChecked(m_pImpl->m_MachineID, strID);
}

bool GEM::SetMachineIDs(const Array1D<DcsShortString>& vIDs)
{
    return StoreAllChecked(m_pImpl->m_MachineID, vIDs);
}

DcsString GEM::GetMachineID() const
{
    return FirstText(m_pImpl->m_MachineID);
}

bool GEM::GetMachineIDs(Array1D<DcsShortString>& vIDs) const
{
    const AttributeString& attribute = m_pImpl->m_MachineID;
    vIDs.FreeMemory();
    if (attribute.GetSize() > 0 && !vIDs.SetSize(attribute.GetSize(), false))
        return false;
    for (uint32_t i = 0; i < attribute.GetSize(); ++i)
        vIDs[i] = DcsShortString(*attribute[i]);
    return true;
}

bool GEM::SetSubLocation(const DcsLongString& strSubLocation)
{
    return StoreOptional(m_pImpl->m_SubLocation, strSubLocation, Tag(0x0008, 0x1040));
}

DcsString GEM::GetSubLocation() const
{
    return FirstText(m_pImpl->m_SubLocation);
}

bool GEM::DeleteSubLocation()
{
    return DeleteOptional(m_pImpl->m_SubLocation);
}

bool GEM::SetModelName(const DcsLongString& strModelName)
{
    return StoreChecked(m_pImpl->m_ModelName, strModelName);
}

DcsString GEM::GetModelName() const
{
    return FirstText(m_pImpl->m_ModelName);
}

bool GEM::SetSerialNumber(const DcsLongString& strSerialNumber)
{
    return StoreChecked(m_pImpl->m_SerialNumber, strSerialNumber);
}

DcsString GEM::GetSerialNumber() const
{
    return FirstText(m_pImpl->m_SerialNumber);
}

bool GEM::SetSoftwareVersion(const DcsLongString& strVersion)
{
    // The value is checked before the old versions are let go: a refused value
    // leaves the module as it was.
    return StoreChecked(m_pImpl->m_SoftwareVersions, strVersion);
}

bool GEM::SetSoftwareVersions(const Array1D<DcsLongString>& vVersions)
{
    return StoreAllChecked(m_pImpl->m_SoftwareVersions, vVersions);
}

DcsString GEM::GetSoftwareVersion() const
{
    return FirstText(m_pImpl->m_SoftwareVersions);
}

bool GEM::GetSoftwareVersions(Array1D<DcsString>& vVersions) const
{
    vVersions.FreeMemory();
    if (m_pImpl->m_SoftwareVersions.GetSize() == 0)
        return true;
    return m_pImpl->m_SoftwareVersions.GetValue(vVersions);
}

bool GEM::SetGantryID(const DcsLongString& strGantryID)
{
    return StoreOptional(m_pImpl->m_GantryID, strGantryID, Tag(0x0018, 0x1008));
}

DcsString GEM::GetGantryID() const
{
    return FirstText(m_pImpl->m_GantryID);
}

bool GEM::DeleteGantryID()
{
    return DeleteOptional(m_pImpl->m_GantryID);
}

bool GEM::SetGantryType(GANTRY_TYPE nType)
{
    if (!m_pImpl->m_GantryTypeText.SetValue(DcsCodeString(kGantryTerms.TextOf(nType))))
        return false;
    m_pImpl->m_GantryTypeText.SetTag(kGantryTypeTag);
    DeriveGantryType(*m_pImpl);
    return true;
}

GEM::GANTRY_TYPE GEM::GetGantryType() const
{
    return m_pImpl->m_nGantryType;
}

DcsString GEM::GetGantryTypeAsString() const
{
    return FirstText(m_pImpl->m_GantryTypeText);
}

bool GEM::DeleteGantryType()
{
    DeleteOptional(m_pImpl->m_GantryTypeText);
    m_pImpl->m_nGantryType = enumUnknownGantryType;
    return true;
}

bool GEM::SetSpatialResolution(float fResolution)
{
    if (!(fResolution > 0.0f))
        return false;
    if (!m_pImpl->m_SpatialResolution.SetValue(DcsDecimal(fResolution)))
        return false;
    m_pImpl->m_SpatialResolution.SetTag(0x0018, 0x1050);
    return true;
}

float GEM::GetSpatialResolution() const
{
    float fResolution = 0.0f;
    if (!FirstText(m_pImpl->m_SpatialResolution).GetAsFloat(fResolution))
        return 0.0f;
    return fResolution;
}

DcsString GEM::GetSpatialResolutionAsString() const
{
    return FirstText(m_pImpl->m_SpatialResolution);
}

bool GEM::DeleteSpatialResolution()
{
    return DeleteOptional(m_pImpl->m_SpatialResolution);
}

bool GEM::SetCalibrationDateAndTime(const DcsDate& date, const DcsTime& time)
{
    Array1D<DcsDate> vDates;
    Array1D<DcsTime> vTimes;
    if (!vDates.Add(date) || !vTimes.Add(time))
        return false;
    return SetCalibrationDatesAndTimes(vDates, vTimes);
}

bool GEM::SetCalibrationDatesAndTimes(const Array1D<DcsDate>& vDates, const Array1D<DcsTime>& vTimes)
{
    if (vDates.GetSize() == 0 || vDates.GetSize() != vTimes.GetSize())
        return false;
    for (uint32_t i = 0; i < vDates.GetSize(); ++i)
        if (!vDates[i].IsValid() || !vTimes[i].IsValid())
            return false;
    if (!m_pImpl->m_CalibrationDate.SetValue(vDates))
        return false;
    return m_pImpl->m_CalibrationTime.SetValue(vTimes);
}

bool GEM::GetCalibrationDateAndTime(DcsDate& date, DcsTime& time) const
{
    const AttributeString& dates = m_pImpl->m_CalibrationDate;
    const AttributeString& times = m_pImpl->m_CalibrationTime;
    if (dates.GetSize() == 0 || times.GetSize() == 0)
        return false;
    date = DcsDate(*dates[0]);
    time = DcsTime(*times[0]);
    return true;
}

bool GEM::GetCalibrationDatesAndTimes(Array1D<DcsDate>& vDates, Array1D<DcsTime>& vTimes) const
{
    const AttributeString& dates = m_pImpl->m_CalibrationDate;
    const AttributeString& times = m_pImpl->m_CalibrationTime;
    vDates.FreeMemory();
    vTimes.FreeMemory();
    if ((dates.GetSize() > 0 && !vDates.SetSize(dates.GetSize(), false)) ||
        (times.GetSize() > 0 && !vTimes.SetSize(times.GetSize(), false)))
        return false;
    for (uint32_t i = 0; i < dates.GetSize(); ++i)
        vDates[i] = DcsDate(*dates[i]);
    for (uint32_t i = 0; i < times.GetSize(); ++i)
        vTimes[i] = DcsTime(*times[i]);
    return true;
}

// ---- Pixel Padding Value -------------------------------------------------------------------

namespace {

void RaiseOnly(Impl& record, bool Impl::*pFlag)
{
    record.m_bPadding16 = record.m_bPadding32 = record.m_bPadding64 = record.m_bPaddingFloat = false;
    record.*pFlag = true;
}

template <class H, class T>
bool SetPadding(Impl& record, H& holder, bool Impl::*pFlag, T value, bool bSigned)
{
    RaiseOnly(record, pFlag);
    if (bSigned) {
        holder.SetSigned();
        return holder.GetSigned() && holder.GetSigned()->SetValue(value);
    }
    holder.SetUnsigned();
    return holder.GetUnsigned() && holder.GetUnsigned()->SetValue(value);
}

template <class A, class T>
bool GetPadding(bool bPresent, const A* pAttribute, T& value)
{
    if (!bPresent || !pAttribute || pAttribute->GetNumberOfValues() == 0)
        return false;
    return pAttribute->GetValue(value);
}

}  // namespace

bool GEM::SetPixelPaddingValue(unsigned short nValue)
{
    return SetPadding(*m_pImpl, m_pImpl->m_Padding16, &Impl::m_bPadding16, nValue, false);
}

bool GEM::SetPixelPaddingValue(short nValue)
{
    return SetPadding(*m_pImpl, m_pImpl->m_Padding16, &Impl::m_bPadding16, nValue, true);
}

bool GEM::SetPixelPaddingValue(unsigned int nValue)
{
    return SetPadding(*m_pImpl, m_pImpl->m_Padding32, &Impl::m_bPadding32, nValue, false);
}

bool GEM::SetPixelPaddingValue(int nValue)
{
    return SetPadding(*m_pImpl, m_pImpl->m_Padding32, &Impl::m_bPadding32, nValue, true);
}

bool GEM::SetPixelPaddingValue(unsigned long nValue)
{
    return SetPadding(*m_pImpl, m_pImpl->m_Padding64, &Impl::m_bPadding64, nValue, false);
}

bool GEM::SetPixelPaddingValue(long nValue)
{
    return SetPadding(*m_pImpl, m_pImpl->m_Padding64, &Impl::m_bPadding64, nValue, true);
}

bool GEM::SetPixelPaddingValue(float fValue)
{
    RaiseOnly(*m_pImpl, &Impl::m_bPaddingFloat);
    return m_pImpl->m_PaddingFloat.SetValue(fValue);
}

bool GEM::GetPixelPaddingValue(unsigned short& nValue) const
{
    return GetPadding(m_pImpl->m_bPadding16, m_pImpl->m_Padding16.GetUnsigned(), nValue);
}

bool GEM::GetPixelPaddingValue(short& nValue) const
{
    return GetPadding(m_pImpl->m_bPadding16, m_pImpl->m_Padding16.GetSigned(), nValue);
}

bool GEM::GetPixelPaddingValue(unsigned int& nValue) const
{
    return GetPadding(m_pImpl->m_bPadding32, m_pImpl->m_Padding32.GetUnsigned(), nValue);
}

bool GEM::GetPixelPaddingValue(int& nValue) const
{
    return GetPadding(m_pImpl->m_bPadding32, m_pImpl->m_Padding32.GetSigned(), nValue);
}

bool GEM::GetPixelPaddingValue(unsigned long& nValue) const
{
    return GetPadding(m_pImpl->m_bPadding64, m_pImpl->m_Padding64.GetUnsigned(), nValue);
}

bool GEM::GetPixelPaddingValue(long& nValue) const
{
    return GetPadding(m_pImpl->m_bPadding64, m_pImpl->m_Padding64.GetSigned(), nValue);
}

bool GEM::GetPixelPaddingValue(float& fValue) const
{
    return GetPadding(m_pImpl->m_bPaddingFloat, &m_pImpl->m_PaddingFloat, fValue);
}

bool GEM::DeletePixelPaddingValue()
{
    m_pImpl->m_bPadding16 = m_pImpl->m_bPadding32 = m_pImpl->m_bPadding64 = m_pImpl->m_bPaddingFloat = false;
    return true;
}

// ---- Group 0060 ----------------------------------------------------------------------------

void GEM::SetClusterID(uint16_t nClusterID)
{
    m_pImpl->m_nClusterID = nClusterID;
    m_pImpl->m_bClusterID = true;
}

uint16_t GEM::GetClusterID() const
{
    return m_pImpl->m_bClusterID ? m_pImpl->m_nClusterID : 0;
}

bool GEM::HasClusterID() const
{
    return m_pImpl->m_bClusterID;
}

void GEM::DeleteClusterID()
{
    m_pImpl->m_bClusterID = false;
}

void GEM::SetBagRawPath(int16_t nPath)
{
    m_pImpl->m_nBagRawPath = nPath;
    m_pImpl->m_bBagRawPath = true;
}

int16_t GEM::GetBagRawPath() const
{
    return m_pImpl->m_bBagRawPath ? m_pImpl->m_nBagRawPath : 0;
}

bool GEM::HasBagRawPath() const
{
    return m_pImpl->m_bBagRawPath;
}

void GEM::DeleteBagRawPath()
{
    m_pImpl->m_bBagRawPath = false;
}

void GEM::SetBagImagePath(int16_t nPath)
{
    m_pImpl->m_nBagImagePath = nPath;
    m_pImpl->m_bBagImagePath = true;
}

int16_t GEM::GetBagImagePath() const
{
    return m_pImpl->m_bBagImagePath ? m_pImpl->m_nBagImagePath : 0;
}

bool GEM::HasBagImagePath() const
{
    return m_pImpl->m_bBagImagePath;
}

void GEM::DeleteBagImagePath()
{
    m_pImpl->m_bBagImagePath = false;
}

namespace {

// Stores the number; present (and true) only for a defined term.
template <class E>
bool SetEnumeration(E& value, bool& bPresent, E nValue, const EnumeratedTerms& terms)
{
    value = nValue;
    bPresent = terms.InRange(nValue);
    return bPresent;
}

}  // namespace

bool GEM::SetFeedMode(FEED_MODE nMode)
{
    return SetEnumeration(m_pImpl->m_nFeedMode, m_pImpl->m_bFeedMode, nMode, kFeedTerms);
}

GEM::FEED_MODE GEM::GetFeedMode() const
{
    return m_pImpl->m_bFeedMode ? m_pImpl->m_nFeedMode : enumUnknownFeedMode;
}

DcsString GEM::GetFeedModeAsString() const
{
    return DcsString(m_pImpl->m_bFeedMode ? kFeedTerms.TextOf(m_pImpl->m_nFeedMode) : "");
}

bool GEM::HasFeedMode() const
{
    return m_pImpl->m_bFeedMode;
}

void GEM::DeleteFeedMode()
{
    m_pImpl->m_bFeedMode = false;
}

bool GEM::SetDataCollectionMode(DATA_COLLECTION_MODE nMode)
{
    return SetEnumeration(m_pImpl->m_nDataCollectionMode, m_pImpl->m_bDataCollectionMode, nMode,
                          kDataCollectionTerms);
}

GEM::DATA_COLLECTION_MODE GEM::GetDataCollectionMode() const
{
    return m_pImpl->m_bDataCollectionMode ? m_pImpl->m_nDataCollectionMode : enumUnknownDataCollectionMode;
}

DcsString GEM::GetDataCollectionModeAsString() const
{
    return DcsString(m_pImpl->m_bDataCollectionMode ? kDataCollectionTerms.TextOf(m_pImpl->m_nDataCollectionMode)
                                                    : "");
}

bool GEM::HasDataCollectionMode() const
{
    return m_pImpl->m_bDataCollectionMode;
}

void GEM::DeleteDataCollectionMode()
{
    m_pImpl->m_bDataCollectionMode = false;
}

bool GEM::SetHoldMode(HOLD_MODE nMode)
{
    if (!kHoldTerms.InRange(nMode)) {
        m_pImpl->m_bHoldMode = false;
        return false;
    }
    m_pImpl->m_strHoldMode = DcsCodeString(kHoldTerms.TextOf(nMode));
    m_pImpl->m_bHoldMode = true;
    return true;
}

GEM::HOLD_MODE GEM::GetHoldMode() const
{
    return m_pImpl->m_bHoldMode ? static_cast<HOLD_MODE>(kHoldTerms.ValueOf(m_pImpl->m_strHoldMode))
                                : enumUnknownHoldMode;
}

DcsString GEM::GetHoldModeAsString() const
{
    return m_pImpl->m_bHoldMode ? DcsString(m_pImpl->m_strHoldMode) : DcsString();
}

bool GEM::HasHoldMode() const
{
    return m_pImpl->m_bHoldMode;
}

void GEM::DeleteHoldMode()
{
    m_pImpl->m_bHoldMode = false;
    m_pImpl->m_strHoldMode.FreeMemory();
}

bool GEM::SetOperationMode(OPERATION_MODE nMode)
{
    return SetEnumeration(m_pImpl->m_nOperationMode, m_pImpl->m_bOperationMode, nMode, kOperationTerms);
}

GEM::OPERATION_MODE GEM::GetOperationMode() const
{
    return m_pImpl->m_bOperationMode ? m_pImpl->m_nOperationMode : enumUnknownOperationMode;
}

DcsString GEM::GetOperationModeAsString() const
{
    return DcsString(m_pImpl->m_bOperationMode ? kOperationTerms.TextOf(m_pImpl->m_nOperationMode) : "");
}

bool GEM::HasOperationMode() const
{
    return m_pImpl->m_bOperationMode;
}

void GEM::DeleteOperationMode()
{
    m_pImpl->m_bOperationMode = false;
}

bool GEM::SetShowMode(const DcsLongString& strMode)
{
    m_pImpl->m_bShowMode = strMode.IsValid();
    if (m_pImpl->m_bShowMode)
        m_pImpl->m_strShowMode = strMode;
    return m_pImpl->m_bShowMode;
}

DcsLongString GEM::GetShowMode() const
{
    return m_pImpl->m_bShowMode ? m_pImpl->m_strShowMode : DcsLongString();
}

bool GEM::HasShowMode() const
{
    return m_pImpl->m_bShowMode;
}

void GEM::DeleteShowMode()
{
    m_pImpl->m_bShowMode = false;
    m_pImpl->m_strShowMode.FreeMemory();
}

bool GEM::SetTimeoutMode(TIMEOUT_MODE nMode)
{
    return SetEnumeration(m_pImpl->m_nTimeoutMode, m_pImpl->m_bTimeoutMode, nMode, kTimeoutTerms);
}

GEM::TIMEOUT_MODE GEM::GetTimeoutMode() const
{
    return m_pImpl->m_bTimeoutMode ? m_pImpl->m_nTimeoutMode : enumUnknownTimeoutMode;
}

DcsString GEM::GetTimeoutModeAsString() const
{
    return DcsString(m_pImpl->m_bTimeoutMode ? kTimeoutTerms.TextOf(m_pImpl->m_nTimeoutMode) : "");
}

bool GEM::HasTimeoutMode() const
{
    return m_pImpl->m_bTimeoutMode;
}

void GEM::DeleteTimeoutMode()
{
    m_pImpl->m_bTimeoutMode = false;
}

bool GEM::SetOperatorTimeout(uint16_t nTimeout)
{
    m_pImpl->m_nOperatorTimeout = nTimeout;
    m_pImpl->m_bOperatorTimeout = true;
    return true;
}

uint16_t GEM::GetOperatorTimeout() const
{
    return m_pImpl->m_bOperatorTimeout ? m_pImpl->m_nOperatorTimeout : 0;
}

bool GEM::HasOperatorTimeout() const
{
    return m_pImpl->m_bOperatorTimeout;
}

void GEM::DeleteOperatorTimeout()
{
    m_pImpl->m_bOperatorTimeout = false;
}

void GEM::SetMachineTimeout(float fTimeout)
{
    m_pImpl->m_bMachineTimeout = fTimeout >= 0.0f;
    if (m_pImpl->m_bMachineTimeout)
        m_pImpl->m_fMachineTimeout = fTimeout;
}

float GEM::GetMachineTimeout() const
{
    return m_pImpl->m_bMachineTimeout ? m_pImpl->m_fMachineTimeout : 0.0f;
}

bool GEM::HasMachineTimeout() const
{
    return m_pImpl->m_bMachineTimeout;
}

void GEM::DeleteMachineTimeout()
{
    m_pImpl->m_bMachineTimeout = false;
}

bool GEM::SetBarCodeType(const DcsLongString& strType)
{
    m_pImpl->m_bBarCodeType = strType.IsValid();
    if (m_pImpl->m_bBarCodeType)
        m_pImpl->m_strBarCodeType = strType;
    return m_pImpl->m_bBarCodeType;
}

DcsLongString GEM::GetBarCodeType() const
{
    return m_pImpl->m_bBarCodeType ? m_pImpl->m_strBarCodeType : DcsLongString();
}

bool GEM::HasBarCodeType() const
{
    return m_pImpl->m_bBarCodeType;
}

void GEM::DeleteBarCodeType()
{
    m_pImpl->m_bBarCodeType = false;
    m_pImpl->m_strBarCodeType.FreeMemory();
}

bool GEM::SetPrinterName(const DcsLongString& strName)
{
    // Checked before the old list is let go: a refused name changes nothing.
    Array1D<DcsLongString> vNames;
    if (!strName.IsValid() || !vNames.Add(strName))
        return false;
    m_pImpl->m_vPrinterNames = vNames;
    m_pImpl->m_bPrinterNames = true;
    return true;
}

bool GEM::SetPrinterNames(const Array1D<DcsLongString>& vNames)
{
    if (!AllValid(vNames))
        return false;
    m_pImpl->m_vPrinterNames = vNames;
    m_pImpl->m_bPrinterNames = true;
    return true;
}

bool GEM::AddPrinterName(const DcsLongString& strName)
{
    if (!strName.IsValid() || !m_pImpl->m_vPrinterNames.Add(strName))
        return false;
    m_pImpl->m_bPrinterNames = true;
    return true;
}

DcsLongString GEM::GetPrinterName() const
{
    if (!m_pImpl->m_bPrinterNames || m_pImpl->m_vPrinterNames.GetSize() == 0)
        return DcsLongString();
    return m_pImpl->m_vPrinterNames[0];
}

const Array1D<DcsLongString>& GEM::GetPrinterNames() const
{
    return m_pImpl->m_vPrinterNames;
}

bool GEM::HasPrinterName() const
{
    return m_pImpl->m_bPrinterNames;
}

void GEM::DeletePrinterName()
{
    m_pImpl->m_bPrinterNames = false;
    m_pImpl->m_vPrinterNames.FreeMemory();
}

bool GEM::SetScannerIPAndPorts(const Array1D<DcsLongString>& vEntries)
{
    if (vEntries.GetSize() == 0 || !AllValid(vEntries))
        return false;
    m_pImpl->m_vScannerIPAndPorts = vEntries;
    m_pImpl->m_bScannerIPAndPorts = true;
    return true;
}

bool GEM::AddScannerIPAndPort(const DcsLongString& strIP, const DcsString& strPort)
{
    if (!strIP.IsValid() || !strPort.IsValid())
        return false;
    DcsLongString entry(strIP);
    entry += DcsString(":");
    entry += strPort;
    if (!m_pImpl->m_vScannerIPAndPorts.Add(entry))
        return false;
    m_pImpl->m_bScannerIPAndPorts = true;
    return true;
}

bool GEM::SetScannerIPAndPort(const DcsLongString& strIP, const DcsString& strPort)
{
    // Checked before the old entries are let go: a refused entry changes nothing.
    if (!strIP.IsValid() || !strPort.IsValid())
        return false;
    Array1D<DcsLongString> vOld;
    vOld = m_pImpl->m_vScannerIPAndPorts;
    const bool bOld = m_pImpl->m_bScannerIPAndPorts;
    DeleteScannerIPAndPort();
    if (AddScannerIPAndPort(strIP, strPort))
        return true;
    m_pImpl->m_vScannerIPAndPorts = vOld;
    m_pImpl->m_bScannerIPAndPorts = bOld;
    return false;
}

DcsLongString GEM::GetScannerIPAndPort() const
{
    if (!m_pImpl->m_bScannerIPAndPorts || m_pImpl->m_vScannerIPAndPorts.GetSize() == 0)
        return DcsLongString();
    return m_pImpl->m_vScannerIPAndPorts[0];
}

const Array1D<DcsLongString>& GEM::GetScannerIPAndPorts() const
{
    return m_pImpl->m_vScannerIPAndPorts;
}

DcsString GEM::GetScannerIP() const
{
    std::vector<DcsString> vParts;
    if (!m_pImpl->m_bScannerIPAndPorts || m_pImpl->m_vScannerIPAndPorts.GetSize() == 0 ||
        !SplitIPAndPort(m_pImpl->m_vScannerIPAndPorts[0], vParts))
        return DcsString();
    return vParts[0];
}

DcsString GEM::GetScannerPort() const
{
    std::vector<DcsString> vParts;
    if (!m_pImpl->m_bScannerIPAndPorts || m_pImpl->m_vScannerIPAndPorts.GetSize() == 0 ||
        !SplitIPAndPort(m_pImpl->m_vScannerIPAndPorts[0], vParts))
        return DcsString();
    return vParts[1];
}

bool GEM::HasScannerIPAndPort() const
{
    return m_pImpl->m_bScannerIPAndPorts;
}

void GEM::DeleteScannerIPAndPort()
{
    m_pImpl->m_bScannerIPAndPorts = false;
    m_pImpl->m_vScannerIPAndPorts.FreeMemory();
}

GEM::ImplGeneralEquipmentModule* GEM::GetImpl()
{
    return m_pImpl.Get();
}

const GEM::ImplGeneralEquipmentModule* GEM::GetImpl() const
{
    return m_pImpl.Get();
}

}  // namespace ZORVA
