// The object-of-inspection module and its identifier record.
#include "modules/OOIModule.h"

#include <cmath>

#include "attributes/AttributeManager.h"
#include "attributes/AttributeNumeric.h"
#include "attributes/AttributeSequence.h"
#include "attributes/AttributeString.h"
#include "core/ErrorLog.h"
#include "core/Tag.h"

namespace ZORVA {

class ObjectOfInspectionModule::IdInfo::ImplIdInfo {
public:
    DcsString m_strID;                    // (0010,0020) LO
    DcsString m_strIDAssigningAuthority;  // (0010,0021) LO
    DcsString m_strIDType;                // (0010,0022) CS
};

class ObjectOfInspectionModule::ImplObjectOfInspectionModule {
public:
    virtual ~ImplObjectOfInspectionModule() = default;

    IdInfo m_IdInfo;
    DcsString m_strOOIMass;  // DS text
    bool m_bHasOOIMass = false;
    DcsString m_strGender;  // CS text
    Array1D<IdInfo> m_vOtherOOIIDs;
    CodeSequence m_AlgorithmRoutingCode;
    bool m_bHasAlgorithmRoutingCode = false;
    DcsString m_strOOIType;            // CS text
    DcsString m_strOOITypeDescriptor;  // LT text
    bool m_bHasOOITypeDescriptor = false;
    Array1D<float> m_vOOISize;  // none or three values
    DcsString m_strBagDescription;  // LT text
    bool m_bHasBagDescription = false;
};

namespace {

typedef ObjectOfInspectionModule Module;
typedef ObjectOfInspectionModule::IdInfo IdInfo;

const Tag kOOIID(0x0010, 0x0020);
const Tag kAssigningAuthority(0x0010, 0x0021);
const Tag kIDType(0x0010, 0x0022);
const Tag kOOIType(0x4010, 0x1042);
const Tag kGender(0x0010, 0x0040);
const Tag kOtherIDs(0x0010, 0x1002);
const Tag kOOISize(0x4010, 0x1043);
const Tag kOOIMass(0x0010, 0x1030);
const Tag kRoutingCode(0x4010, 0x1064);
const Tag kTypeDescriptor(0x4010, 0x1068);
const Tag kBagDescription(0x0060, 0x0022);

const char* const kOOITypes[] = {"", "BIO_SAMPLE", "CARGO", "BAGGAGE", "ANIMAL", "OTHER", "PERSON"};
const int kLastOOIType = 6;
const char* const kGenders[] = {"", "M", "F", "O", "U"};
const int kLastGender = 4;
const char* const kIDTypes[] = {"", "TEXT", "RFID", "BARCODE", "MRP"};
const int kLastIDType = 4;

void Error(ErrorLog& errorlog, const char* pVR, const Tag& tag, const char* pText)
{
    errorlog.AddError(DcsString(pVR), tag, DcsString(pText));
}

// Code of a text in a table whose row n is code n (row 0: no text); 0 for any other text.
int CodeOf(const DcsString& text, const char* const* pTable, int nLast)
{
    for (int n = 1; n <= nLast; ++n)
        if (text == pTable[n])
            return n;
    return 0;
}

DcsString TextOf(int nCode, const char* const* pTable, int nLast)
{
    if (nCode < 1 || nCode > nLast)
        return DcsString();
    return DcsString(pTable[nCode]);
}

// The first value's text of a string attribute (which holds at least one value).
DcsString FirstText(const AttributeString& attribute)
{
    const DcsString* pValue = attribute[0];
    return pValue ? *pValue : DcsString();
}

// Makes the array hold n default identifiers (re-made only when the size differs).
bool ResizeIds(Array1D<IdInfo>& ids, uint32_t n)
{
    if (ids.GetSize() == n)
        return true;
    ids.FreeMemory();
    return n == 0 || ids.SetSize(n, false);
}

bool CopyIds(Array1D<IdInfo>& target, const Array1D<IdInfo>& source)
{
    if (&target == &source)
        return true;
    if (!ResizeIds(target, source.GetSize()))
        return false;
    for (uint32_t i = 0; i < source.GetSize(); ++i)
        target[i] = source[i];
    return true;
}

// One text of an identifier written as one value with the VR.
bool WriteIdText(const DcsString& text, const Tag& tag, AttributeString::STRING_VR nVR, const char* pVR,
                 const char* pUnableToSave, AttributeManager& manager, ErrorLog& errorlog)
{
    AttributeString* pAttribute = nullptr;
    if (!manager.FindOrCreateAttribute(tag, pAttribute, true, false) || !pAttribute) {
        Error(errorlog, pVR, tag, pUnableToSave);
        return false;
    }
    if (!pAttribute->Allocate(1, nVR) || !(*pAttribute)[0])
        return false;
    *(*pAttribute)[0] = text;
    return true;
}

}  // namespace

// ---- IdInfo ----------------------------------------------------------------------------

IdInfo::IdInfo() = default;
IdInfo::IdInfo(const IdInfo& info) = default;
IdInfo::~IdInfo() = default;

IdInfo& IdInfo::operator=(const IdInfo& info)
{
    if (this != &info)
        *m_pImpl = *info.m_pImpl;
    return *this;
}

bool IdInfo::operator==(const IdInfo& info) const
{
    return m_pImpl->m_strID == info.m_pImpl->m_strID &&
           m_pImpl->m_strIDAssigningAuthority == info.m_pImpl->m_strIDAssigningAuthority &&
           m_pImpl->m_strIDType == info.m_pImpl->m_strIDType;
}

bool IdInfo::operator!=(const IdInfo& info) const
{
    return !(*this == info);
}

void IdInfo::FreeMemory()
{
    m_pImpl->m_strID.FreeMemory();
    m_pImpl->m_strIDAssigningAuthority.FreeMemory();
    m_pImpl->m_strIDType.FreeMemory();
}

bool IdInfo::SetID(const DcsLongString& strID)
{
    m_pImpl->m_strID = strID;
    return true;
}

bool IdInfo::SetIDAssigningAuthority(const DcsLongString& strAuthority)
{
    m_pImpl->m_strIDAssigningAuthority = strAuthority;
    return true;
}

bool IdInfo::SetIDType(OBJECT_OF_INSPECTION_ID_TYPE nType)
{
    if (nType < 1 || nType > kLastIDType)
        return false;
    m_pImpl->m_strIDType = kIDTypes[nType];
    return true;
}

DcsString IdInfo::GetID() const
{
    return m_pImpl->m_strID;
}

DcsString IdInfo::GetIDAssigningAuthority() const
{
    return m_pImpl->m_strIDAssigningAuthority;
}

DcsString IdInfo::GetIDTypeAsString() const
{
    return m_pImpl->m_strIDType;
}

IdInfo::OBJECT_OF_INSPECTION_ID_TYPE IdInfo::GetIDType() const
{
    return IDTypeFromString(m_pImpl->m_strIDType);
}

bool IdInfo::IsValidIDType(const DcsString& strType)
{
    return CodeOf(strType, kIDTypes, kLastIDType) != 0;
}

IdInfo::OBJECT_OF_INSPECTION_ID_TYPE IdInfo::IDTypeFromString(const DcsString& strType)
{
    return static_cast<OBJECT_OF_INSPECTION_ID_TYPE>(CodeOf(strType, kIDTypes, kLastIDType));
}

DcsString IdInfo::IDTypeToString(OBJECT_OF_INSPECTION_ID_TYPE nType)
{
    return TextOf(nType, kIDTypes, kLastIDType);
}

bool IdInfo::Read(AttributeManager& manager, ErrorLog& errorlog, bool bStrict)
{
    struct Step {
        const Tag* pTag;
        const char* pVR;
        DcsString ImplIdInfo::*pField;
        const char* pMissing;
        const char* pCount;
    };
    const Step steps[] = {
        {&kOOIID, "LO", &ImplIdInfo::m_strID, "Missing required attribute OOI ID", "OOI ID must have one value"},
        {&kAssigningAuthority, "LO", &ImplIdInfo::m_strIDAssigningAuthority,
         "Missing required attribute OOI ID Assigning Authority", "OOI ID Assigning Authority must have one value"},
        {&kIDType, "CS", &ImplIdInfo::m_strIDType, "Missing required attribute OOI ID Type",
         "OOI ID Type must have one value"}};
    for (const Step& step : steps) {
        if (!bStrict && !manager.HasAttribute(*step.pTag))
            continue;
        AttributeString* pAttribute = nullptr;
        if (!manager.FindAttribute(*step.pTag, pAttribute, false) || !pAttribute) {
            Error(errorlog, step.pVR, *step.pTag, step.pMissing);
            return false;
        }
        if (pAttribute->GetNumberOfValues() != 1) {
            Error(errorlog, step.pVR, *step.pTag, step.pCount);
            return false;
        }
        (*m_pImpl).*step.pField = FirstText(*pAttribute);
    }
    return true;
}

bool IdInfo::SetAttributes(AttributeManager& manager, ErrorLog& errorlog)
{
    return Read(manager, errorlog, true);
}

bool IdInfo::UpdateAttributes(AttributeManager& manager, ErrorLog& errorlog)
{
    return Read(manager, errorlog, false);
}

bool IdInfo::GetAttributes(AttributeManager& manager, ErrorLog& errorlog)
{
    return WriteIdText(m_pImpl->m_strID, kOOIID, AttributeString::enumLO, "LO",
                       "Unable to save attribute OOI ID to manager", manager, errorlog) &&
           WriteIdText(m_pImpl->m_strIDAssigningAuthority, kAssigningAuthority, AttributeString::enumLO, "LO",
                       "Unable to save attribute OOI ID Assigning Authority to manager", manager, errorlog) &&
           WriteIdText(m_pImpl->m_strIDType, kIDType, AttributeString::enumCS, "CS",
                       "Unable to save attribute OOI ID Type to manager", manager, errorlog);
}

bool IdInfo::IsValid(AttributeManager& /*manager*/, ErrorLog& errorlog)
{
    bool bValid = true;
    // The base check of a text refuses an empty one.
    if (!m_pImpl->m_strID.IsValid()) {
        Error(errorlog, "LO", kOOIID, "OOI ID must have a valid value");
        bValid = false;
    }
    if (!m_pImpl->m_strIDAssigningAuthority.IsValid()) {
        Error(errorlog, "LO", kAssigningAuthority, "OOI ID Assigning Authority must have a valid value");
        bValid = false;
    }
    if (!IsValidIDType(m_pImpl->m_strIDType)) {
        Error(errorlog, "CS", kIDType, "OOI ID Type must have a valid value");
        bValid = false;
    }
    return bValid;
}

// ---- ObjectOfInspectionModule ------------------------------------------------------------

ObjectOfInspectionModule::ObjectOfInspectionModule() = default;

ObjectOfInspectionModule::ObjectOfInspectionModule(const ObjectOfInspectionModule& module)
{
    *this = module;
}

ObjectOfInspectionModule::~ObjectOfInspectionModule() = default;

ObjectOfInspectionModule& ObjectOfInspectionModule::operator=(const ObjectOfInspectionModule& module)
{
    if (this == &module)
        return *this;
    FreeMemory();
    ImplObjectOfInspectionModule& target = *m_pImpl;
    const ImplObjectOfInspectionModule& source = *module.m_pImpl;
    target.m_IdInfo = source.m_IdInfo;
    CopyIds(target.m_vOtherOOIIDs, source.m_vOtherOOIIDs);
    target.m_strOOIType = source.m_strOOIType;
    target.m_strGender = source.m_strGender;
    target.m_vOOISize = source.m_vOOISize;
    target.m_strOOIMass = source.m_strOOIMass;
    target.m_bHasOOIMass = source.m_bHasOOIMass;
    target.m_AlgorithmRoutingCode = source.m_AlgorithmRoutingCode;
    target.m_bHasAlgorithmRoutingCode = source.m_bHasAlgorithmRoutingCode;
    target.m_strOOITypeDescriptor = source.m_strOOITypeDescriptor;
    target.m_bHasOOITypeDescriptor = source.m_bHasOOITypeDescriptor;
    target.m_strBagDescription = source.m_strBagDescription;
    target.m_bHasBagDescription = source.m_bHasBagDescription;
    return *this;
}

bool ObjectOfInspectionModule::operator==(const ObjectOfInspectionModule& module) const
{
    const ImplObjectOfInspectionModule& a = *m_pImpl;
    const ImplObjectOfInspectionModule& b = *module.m_pImpl;
    if (a.m_IdInfo != b.m_IdInfo || a.m_strGender != b.m_strGender || a.m_strOOIType != b.m_strOOIType)
        return false;
    if (a.m_vOtherOOIIDs.GetSize() != b.m_vOtherOOIIDs.GetSize())
        return false;
    for (uint32_t i = 0; i < a.m_vOtherOOIIDs.GetSize(); ++i)
        if (a.m_vOtherOOIIDs[i] != b.m_vOtherOOIIDs[i])
            return false;
    if (a.m_vOOISize.GetSize() != b.m_vOOISize.GetSize())
        return false;
    for (uint32_t i = 0; i < a.m_vOOISize.GetSize(); ++i)
        if (!(a.m_vOOISize[i] == b.m_vOOISize[i]))  // a NaN is never equal
            return false;
    if (a.m_bHasOOIMass != b.m_bHasOOIMass || (a.m_bHasOOIMass && a.m_strOOIMass != b.m_strOOIMass))
        return false;
    if (a.m_bHasAlgorithmRoutingCode != b.m_bHasAlgorithmRoutingCode ||
        (a.m_bHasAlgorithmRoutingCode && a.m_AlgorithmRoutingCode != b.m_AlgorithmRoutingCode))
        return false;
    if (a.m_bHasOOITypeDescriptor != b.m_bHasOOITypeDescriptor ||
        (a.m_bHasOOITypeDescriptor && a.m_strOOITypeDescriptor != b.m_strOOITypeDescriptor))
        return false;
    if (a.m_bHasBagDescription != b.m_bHasBagDescription ||
        (a.m_bHasBagDescription && a.m_strBagDescription != b.m_strBagDescription))
        return false;
    return true;
}

bool ObjectOfInspectionModule::operator!=(const ObjectOfInspectionModule& module) const
{
    return !(*this == module);
}

void ObjectOfInspectionModule::FreeMemory()
{
    ImplObjectOfInspectionModule& impl = *m_pImpl;
    impl.m_IdInfo.FreeMemory();
    impl.m_strGender.FreeMemory();
    impl.m_strOOIType.FreeMemory();
    impl.m_vOtherOOIIDs.FreeMemory();
    impl.m_vOOISize.FreeMemory();
    impl.m_strOOIMass.FreeMemory();
    impl.m_bHasOOIMass = false;
    impl.m_strOOITypeDescriptor.FreeMemory();
    impl.m_bHasOOITypeDescriptor = false;
    impl.m_strBagDescription.FreeMemory();
    impl.m_bHasBagDescription = false;
    impl.m_AlgorithmRoutingCode.FreeMemory();
    impl.m_bHasAlgorithmRoutingCode = false;
}

bool ObjectOfInspectionModule::SetAttributes(AttributeManager& manager, ErrorLog& errorlog)
{
    FreeMemory();
    return Read(manager, errorlog, true);
}

bool ObjectOfInspectionModule::UpdateAttributes(AttributeManager& manager, ErrorLog& errorlog)
{
    return Read(manager, errorlog, false);
}

bool ObjectOfInspectionModule::Read(AttributeManager& manager, ErrorLog& errorlog, bool bStrict)
{
    ImplObjectOfInspectionModule& impl = *m_pImpl;
    bool bResult = bStrict ? impl.m_IdInfo.SetAttributes(manager, errorlog)
                           : impl.m_IdInfo.UpdateAttributes(manager, errorlog);

    // OOI Type: any text is kept; the enumeration is applied by the check.
    if (bStrict || manager.HasAttribute(kOOIType)) {
        AttributeString* pType = nullptr;
        if (!manager.FindAttribute(kOOIType, pType, false) || !pType) {
            Error(errorlog, "CS", kOOIType, "Missing required attribute OOI Type");
            bResult = false;
        } else if (pType->GetNumberOfValues() != 1) {
            Error(errorlog, "CS", kOOIType, "OOI Type must have 1 value");
            bResult = false;
        } else {
            impl.m_strOOIType = FirstText(*pType);
        }
    }

    if (bStrict || manager.HasAttribute(kGender)) {
        AttributeString* pGender = nullptr;
        if (!manager.FindAttribute(kGender, pGender, false) || !pGender) {
            if (bStrict && impl.m_strOOIType == "PERSON") {
                Error(errorlog, "CS", kGender, "Missing required attribute OOI Gender");
                bResult = false;
            }
        } else if (pGender->GetNumberOfValues() != 1) {
            errorlog.AddError(DcsString("CS"), kGender,
                              DcsString(FormatString("OOI Gender must have 1 value. Tag is present and Size=%d",
                                                     static_cast<int>(pGender->GetNumberOfValues()))
                                            .c_str()));
            bResult = false;
        } else {
            impl.m_strGender = FirstText(*pGender);
        }
    }

    if (manager.HasAttribute(kOtherIDs)) {
        AttributeSequence* pSequence = nullptr;
        if (!manager.FindAttribute(kOtherIDs, pSequence, false) || !pSequence) {
            Error(errorlog, "SQ", kOtherIDs, "Unable to find attribute OOI Alternate ID's");
            bResult = false;
        } else if (pSequence->GetNumberOfItems() > 0) {
            const uint64_t nItems = pSequence->GetNumberOfItems();
            if (nItems > UINT32_MAX || !ResizeIds(impl.m_vOtherOOIIDs, static_cast<uint32_t>(nItems))) {
                Error(errorlog, "SQ", kOtherIDs, "Unable to find attribute OOI Alternate ID's");
                bResult = false;
            } else {
                errorlog.PushPath(kOtherIDs);
                for (uint32_t i = 0; i < impl.m_vOtherOOIIDs.GetSize(); ++i) {
                    AttributeManager* pItem = (*pSequence)[i];
                    IdInfo& info = impl.m_vOtherOOIIDs[i];
                    if (!pItem || !(bStrict ? info.SetAttributes(*pItem, errorlog)
                                            : info.UpdateAttributes(*pItem, errorlog)))
                        bResult = false;
                }
                errorlog.PopPath();
            }
        }
    }

    if (manager.HasAttribute(kOOISize)) {
        AttributeFloat* pSize = nullptr;
        if (!manager.FindAttribute(kOOISize, pSize, false) || !pSize) {
            Error(errorlog, "FL", kOOISize, "Unable to find attribute OOI Size");
            bResult = false;
        } else if (pSize->GetSize() == 3) {
            if (impl.m_vOOISize.GetSize() != 3) {
                impl.m_vOOISize.FreeMemory();
                impl.m_vOOISize.SetSize(3, false);
            }
            if (impl.m_vOOISize.GetSize() == 3)
                for (uint32_t i = 0; i < 3; ++i)
                    impl.m_vOOISize[i] = (*pSize)[i];
        } else if (pSize->GetSize() != 0) {
            Error(errorlog, "FL", kOOISize, "OOI Size must have 3 values");
            bResult = false;
        }
    }

    if (manager.HasAttribute(kOOIMass)) {
        AttributeString* pMass = nullptr;
        if (!manager.FindAttribute(kOOIMass, pMass, false) || !pMass) {
            Error(errorlog, "DS", kOOIMass, "Unable to find attribute OOI Mass");
            bResult = false;
        } else if (pMass->GetNumberOfValues() == 1) {
            impl.m_strOOIMass = FirstText(*pMass);
            impl.m_bHasOOIMass = true;
        } else if (pMass->GetNumberOfValues() > 1) {
            Error(errorlog, "DS", kOOIMass, "OOI Mass must have 1 value");
            bResult = false;
        }
    }

    if (manager.HasAttribute(kRoutingCode)) {
        AttributeSequence* pSequence = nullptr;
        if (!manager.FindAttribute(kRoutingCode, pSequence, false) || !pSequence) {
            Error(errorlog, "SQ", kRoutingCode, "Missing required attribute Algorithm Routing Code Sequence");
            bResult = false;
        } else if (pSequence->GetNumberOfItems() == 1) {
            impl.m_bHasAlgorithmRoutingCode = true;
            errorlog.PushPath(kRoutingCode);
            AttributeManager* pItem = (*pSequence)[0];
            if (!pItem || !impl.m_AlgorithmRoutingCode.SetAttributes(*pItem, errorlog))
                bResult = false;
            errorlog.PopPath();
        } else if (pSequence->GetNumberOfItems() > 1) {
            Error(errorlog, "SQ", kRoutingCode, "Algorithm Routing Code Sequence must have 1 item");
            bResult = false;
        }
    }

    if (manager.HasAttribute(kTypeDescriptor)) {
        AttributeString* pDescriptor = nullptr;
        if (!manager.FindAttribute(kTypeDescriptor, pDescriptor, false) || !pDescriptor) {
            Error(errorlog, "LT", kTypeDescriptor, "Unable to find attribute OOI Type Descriptor");
            bResult = false;
        } else if (pDescriptor->GetNumberOfValues() == 1) {
            impl.m_strOOITypeDescriptor = FirstText(*pDescriptor);
            impl.m_bHasOOITypeDescriptor = true;
        } else if (pDescriptor->GetNumberOfValues() > 1) {
            Error(errorlog, "LT", kTypeDescriptor, "OOI Type Descriptor must have 1 value");
            bResult = false;
        }
    }

    if (manager.HasAttribute(kBagDescription)) {
        AttributeString* pBag = nullptr;
        if (!manager.FindAttribute(kBagDescription, pBag, false) || !pBag) {
            Error(errorlog, "LT", kBagDescription, "Unable to find attribute Bag Description");
            bResult = false;
        } else if (pBag->GetNumberOfValues() == 1) {
            impl.m_strBagDescription = FirstText(*pBag);
            impl.m_bHasBagDescription = true;
        }
    }
    return bResult;
}

namespace {

// Finds or creates a text attribute and stores the value through its typed setter; a
// value the setter refuses is reported with the unable-to-save text and fails the
// write, so that no attribute without value passes for a written one.
template <class V>
bool WriteText(const V& value, const Tag& tag, const char* pVR, const char* pUnableToSave,
               AttributeManager& manager, ErrorLog& errorlog)
{
    AttributeString* pAttribute = nullptr;
    if (!manager.FindOrCreateAttribute(tag, pAttribute, true, false) || !pAttribute) {
        Error(errorlog, pVR, tag, pUnableToSave);
        return false;
    }
    if (pAttribute->SetValue(value))
        return true;
    manager.DeleteAttribute(tag);
    errorlog.AddError(DcsString(pVR), tag,
                      DcsString((std::string(pUnableToSave) + ": value is not a valid " + pVR).c_str()));
    return false;
}

// OOI Type and Gender keep the text that was read, also one that is no valid code
// string (a lower-case "cargo"): such a text is written back unchanged with a warning,
// so that a data set read leniently can be written again, whole.
bool WriteCodeAsRead(const DcsString& text, const Tag& tag, const char* pName, const char* pUnableToSave,
                     AttributeManager& manager, ErrorLog& errorlog)
{
    AttributeString* pAttribute = nullptr;
    if (!manager.FindOrCreateAttribute(tag, pAttribute, true, false) || !pAttribute) {
        Error(errorlog, "CS", tag, pUnableToSave);
        return false;
    }
    if (pAttribute->SetValue(DcsCodeString(text)))
        return true;
    pAttribute->SetValue(text, AttributeString::enumCS);
    DcsString message((std::string(pName) + " is not a defined term; written as read. Value=").c_str());
    message.Append(text);
    errorlog.AddWarning(DcsString("CS"), tag, message);
    return true;
}

}  // namespace

bool ObjectOfInspectionModule::GetAttributes(AttributeManager& manager, ErrorLog& errorlog)
{
    ImplObjectOfInspectionModule& impl = *m_pImpl;
    if (!impl.m_IdInfo.GetAttributes(manager, errorlog))
        return false;

    if (!impl.m_strGender.IsEmpty() &&
        !WriteCodeAsRead(impl.m_strGender, kGender, "OOI Gender", "Unable to save attribute OOI Gender to manager",
                         manager, errorlog))
        return false;

    AttributeSequence* pOtherIDs = nullptr;
    if (!manager.FindOrCreateAttribute(kOtherIDs, pOtherIDs, true, false) || !pOtherIDs) {
        Error(errorlog, "SQ", kOtherIDs, "Unable to save attribute OOI Alternate ID's to manager");
        return false;
    }
    pOtherIDs->FreeMemory();
    if (impl.m_vOtherOOIIDs.GetSize() > 0) {
        if (!pOtherIDs->Allocate(impl.m_vOtherOOIIDs.GetSize(), &manager))
            return false;
        errorlog.PushPath(kOtherIDs);
        for (uint32_t i = 0; i < impl.m_vOtherOOIIDs.GetSize(); ++i) {
            AttributeManager* pItem = (*pOtherIDs)[i];
            if (!pItem || !impl.m_vOtherOOIIDs[i].GetAttributes(*pItem, errorlog)) {
                errorlog.PopPath();
                return false;
            }
        }
        errorlog.PopPath();
    }

    // An empty OOI Type is written as an attribute without value; any other text as
    // it was set or read.
    if (impl.m_strOOIType.IsEmpty()) {
        AttributeString* pType = nullptr;
        if (!manager.FindOrCreateAttribute(kOOIType, pType, true, false) || !pType) {
            Error(errorlog, "CS", kOOIType, "Unable to save OOI Type to manager");
            return false;
        }
        pType->SetValue(DcsCodeString(impl.m_strOOIType));
    } else if (!WriteCodeAsRead(impl.m_strOOIType, kOOIType, "OOI Type", "Unable to save OOI Type to manager",
                                manager, errorlog)) {
        return false;
    }

    if (impl.m_vOOISize.GetSize() == 3) {
        AttributeFloat* pSize = nullptr;
        if (!manager.FindOrCreateAttribute(kOOISize, pSize, true, false) || !pSize || !pSize->Allocate(3)) {
            Error(errorlog, "FL", kOOISize, "Unable to save OOI Size to manager");
            return false;
        }
        for (uint32_t i = 0; i < 3; ++i)
            (*pSize)[i] = impl.m_vOOISize[i];
    }

    if (impl.m_bHasOOIMass &&
        !WriteText(DcsDecimal(impl.m_strOOIMass), kOOIMass, "DS", "Unable to save OOI Mass to manager", manager,
                   errorlog))
        return false;

    AttributeSequence* pRouting = nullptr;
    if (!manager.FindOrCreateAttribute(kRoutingCode, pRouting, true, false) || !pRouting) {
        Error(errorlog, "SQ", kRoutingCode, "Unable to save Algorithm Routing Code Sequence to manager");
        return false;
    }
    if (impl.m_bHasAlgorithmRoutingCode) {
        if (!pRouting->Allocate(1, &manager) || !(*pRouting)[0])
            return false;
        errorlog.PushPath(kRoutingCode);
        const bool bWritten = impl.m_AlgorithmRoutingCode.GetAttributes(*(*pRouting)[0], errorlog);
        errorlog.PopPath();
        if (!bWritten)
            return false;
    }

    if (impl.m_bHasOOITypeDescriptor && !impl.m_strOOITypeDescriptor.IsEmpty() &&
        !WriteText(DcsLongText(impl.m_strOOITypeDescriptor), kTypeDescriptor, "LT",
                   "Unable to save OOI Type Descriptor to manager", manager, errorlog))
        return false;

    if (impl.m_bHasBagDescription && !impl.m_strBagDescription.IsEmpty() &&
        !WriteText(DcsLongText(impl.m_strBagDescription), kBagDescription, "LT",
                   "Unable to save Bag Description to manager", manager, errorlog))
        return false;
    return true;
}

bool ObjectOfInspectionModule::IsValid(AttributeManager& manager, ErrorLog& errorlog)
{
    ImplObjectOfInspectionModule& impl = *m_pImpl;
    bool bValid = impl.m_IdInfo.IsValid(manager, errorlog);
    if (!IsValidOOIType(impl.m_strOOIType)) {
        Error(errorlog, "CS", kOOIType, "OOI Type must have a valid value");
        bValid = false;
    }
    if (impl.m_strOOIType == "PERSON" && !IsValidGender(impl.m_strGender)) {
        if (!impl.m_strGender.IsEmpty())
            errorlog.AddError(DcsString("CS"), kGender,
                              DcsString(FormatString("OOI Gender is invalid Gender=%s",
                                                     std::string(impl.m_strGender.Get(),
                                                                 impl.m_strGender.GetLength())
                                                         .c_str())
                                            .c_str()));
        else
            Error(errorlog, "CS", kGender, "OOI Gender is invalid [required OOI Type, (4010, 1042), is set to PERSON]");
        bValid = false;
    }
    if (impl.m_vOtherOOIIDs.GetSize() > 0) {
        errorlog.PushPath(kOtherIDs);
        for (uint32_t i = 0; i < impl.m_vOtherOOIIDs.GetSize(); ++i)
            if (!impl.m_vOtherOOIIDs[i].IsValid(manager, errorlog))
                bValid = false;
        errorlog.PopPath();
    }
    if (impl.m_vOOISize.GetSize() != 0 && impl.m_vOOISize.GetSize() != 3) {
        Error(errorlog, "FL", kOOISize, "OOI Size must have 3 values");
        bValid = false;
    }
    if (impl.m_bHasOOIMass && !DcsDecimal(impl.m_strOOIMass).IsValid()) {
        Error(errorlog, "DS", kOOIMass, "OOI Mass to manager must have a valid value");
        bValid = false;
    }
    if (impl.m_bHasAlgorithmRoutingCode) {
        errorlog.PushPath(kRoutingCode);
        if (!impl.m_AlgorithmRoutingCode.IsValid(manager, errorlog))
            bValid = false;
        errorlog.PopPath();
    }
    if (impl.m_bHasOOITypeDescriptor && !DcsLongText(impl.m_strOOITypeDescriptor).IsValid()) {
        Error(errorlog, "LT", kTypeDescriptor, "OOI Type Descriptor must have a valid value");
        bValid = false;
    }
    if (impl.m_bHasBagDescription && !DcsLongText(impl.m_strBagDescription).IsValid()) {
        Error(errorlog, "LT", kBagDescription, "Bag Description must have a valid value");
        bValid = false;
    }
    return bValid;
}

// ---- Accessors -----------------------------------------------------------------------------

bool ObjectOfInspectionModule::SetIdInfo(const IdInfo& info)
{
    m_pImpl->m_IdInfo = info;
    return true;
}

bool ObjectOfInspectionModule::GetIdInfo(IdInfo& info) const
{
    info = m_pImpl->m_IdInfo;
    return true;
}

IdInfo& ObjectOfInspectionModule::GetIdInfo()
{
    return m_pImpl->m_IdInfo;
}

const IdInfo& ObjectOfInspectionModule::GetIdInfo() const
{
    return m_pImpl->m_IdInfo;
}

bool ObjectOfInspectionModule::SetOtherOOIIDs(const Array1D<IdInfo>& ids)
{
    return CopyIds(m_pImpl->m_vOtherOOIIDs, ids);
}

bool ObjectOfInspectionModule::GetOtherOOIIDs(Array1D<IdInfo>& ids) const
{
    return CopyIds(ids, m_pImpl->m_vOtherOOIIDs);
}

Array1D<IdInfo>& ObjectOfInspectionModule::GetOtherOOIIDs()
{
    return m_pImpl->m_vOtherOOIIDs;
}

const Array1D<IdInfo>& ObjectOfInspectionModule::GetOtherOOIIDs() const
{
    return m_pImpl->m_vOtherOOIIDs;
}

void ObjectOfInspectionModule::DeleteOtherOOIIDs()
{
    m_pImpl->m_vOtherOOIIDs.FreeMemory();
}

bool ObjectOfInspectionModule::SetOOIType(OBJECT_OF_INSPECTION_TYPE nType)
{
    if (!IsValidOOIType(nType))
        return false;
    m_pImpl->m_strOOIType = kOOITypes[nType];
    return true;
}

Module::OBJECT_OF_INSPECTION_TYPE ObjectOfInspectionModule::GetOOIType() const
{
    return OOITypeFromString(m_pImpl->m_strOOIType);
}

DcsString ObjectOfInspectionModule::GetOOITypeAsString() const
{
    return m_pImpl->m_strOOIType;
}

bool ObjectOfInspectionModule::SetOOITypeDescriptor(const DcsLongText& strDescriptor)
{
    m_pImpl->m_strOOITypeDescriptor = strDescriptor;
    m_pImpl->m_bHasOOITypeDescriptor = true;
    return true;
}

DcsString ObjectOfInspectionModule::GetOOITypeDescriptor() const
{
    return m_pImpl->m_bHasOOITypeDescriptor ? m_pImpl->m_strOOITypeDescriptor : DcsString();
}

void ObjectOfInspectionModule::DeleteOOITypeDescriptor()
{
    m_pImpl->m_strOOITypeDescriptor.FreeMemory();
    m_pImpl->m_bHasOOITypeDescriptor = false;
}

bool ObjectOfInspectionModule::SetGender(OBJECT_OF_INSPECTION_GENDER nGender)
{
    if (!IsValidGender(nGender))
        return false;
    m_pImpl->m_strGender = kGenders[nGender];
    return true;
}

Module::OBJECT_OF_INSPECTION_GENDER ObjectOfInspectionModule::GetGender() const
{
    return GenderFromString(m_pImpl->m_strGender);
}

DcsString ObjectOfInspectionModule::GetGenderAsString() const
{
    return m_pImpl->m_strGender;
}

void ObjectOfInspectionModule::DeleteGender()
{
    m_pImpl->m_strGender.FreeMemory();
}

bool ObjectOfInspectionModule::SetOOISize(float fLength, float fWidth, float fHeight)
{
    Array1D<float>& size = m_pImpl->m_vOOISize;
    if (size.GetSize() != 3) {
        size.FreeMemory();
        if (!size.SetSize(3, false))
            return false;
    }
    size[0] = fLength;
    size[1] = fWidth;
    size[2] = fHeight;
    return true;
}

bool ObjectOfInspectionModule::GetOOISize(float& fLength, float& fWidth, float& fHeight) const
{
    const Array1D<float>& size = m_pImpl->m_vOOISize;
    if (size.GetSize() != 3)
        return false;
    fLength = size[0];
    fWidth = size[1];
    fHeight = size[2];
    return true;
}

void ObjectOfInspectionModule::DeleteOOISize()
{
    m_pImpl->m_vOOISize.FreeMemory();
}

bool ObjectOfInspectionModule::SetOOIMass(float fMass)
{
    m_pImpl->m_strOOIMass = DcsDecimal(fMass);
    m_pImpl->m_bHasOOIMass = true;
    return true;
}

float ObjectOfInspectionModule::GetOOIMass() const
{
    float fMass = 0;
    if (!m_pImpl->m_bHasOOIMass || !m_pImpl->m_strOOIMass.GetAsFloat(fMass))
        return 0;
    return fMass;
}

DcsString ObjectOfInspectionModule::GetOOIMassAsString() const
{
    return m_pImpl->m_bHasOOIMass ? m_pImpl->m_strOOIMass : DcsString();
}

void ObjectOfInspectionModule::DeleteOOIMass()
{
    m_pImpl->m_strOOIMass.FreeMemory();
    m_pImpl->m_bHasOOIMass = false;
}

bool ObjectOfInspectionModule::SetAlgorithmRoutingCode(const CodeSequence& code)
{
    CodeSequence copy(code);
    if (!copy.IsValid())
        return false;
    m_pImpl->m_AlgorithmRoutingCode = code;
    m_pImpl->m_bHasAlgorithmRoutingCode = true;
    return true;
}

bool ObjectOfInspectionModule::GetAlgorithmRoutingCode(CodeSequence& code) const
{
    if (!m_pImpl->m_bHasAlgorithmRoutingCode)
        return false;
    code = m_pImpl->m_AlgorithmRoutingCode;
    return true;
}

void ObjectOfInspectionModule::DeleteAlgorithmRoutingCode()
{
    m_pImpl->m_AlgorithmRoutingCode.FreeMemory();
    m_pImpl->m_bHasAlgorithmRoutingCode = false;
}

bool ObjectOfInspectionModule::SetBagDescription(const DcsLongText& strDescription)
{
    m_pImpl->m_strBagDescription = strDescription;
    m_pImpl->m_bHasBagDescription = true;
    return true;
}

DcsString ObjectOfInspectionModule::GetBagDescription() const
{
    return m_pImpl->m_bHasBagDescription ? m_pImpl->m_strBagDescription : DcsString();
}

void ObjectOfInspectionModule::DeleteBagDescription()
{
    m_pImpl->m_strBagDescription.FreeMemory();
    m_pImpl->m_bHasBagDescription = false;
}

Module::OBJECT_OF_INSPECTION_TYPE ObjectOfInspectionModule::OOITypeFromString(const DcsString& strType)
{
    return static_cast<OBJECT_OF_INSPECTION_TYPE>(CodeOf(strType, kOOITypes, kLastOOIType));
}

DcsString ObjectOfInspectionModule::OOITypeToString(OBJECT_OF_INSPECTION_TYPE nType)
{
    return TextOf(nType, kOOITypes, kLastOOIType);
}

bool ObjectOfInspectionModule::IsValidOOIType(const DcsString& strType)
{
    return CodeOf(strType, kOOITypes, kLastOOIType) != 0;
}

bool ObjectOfInspectionModule::IsValidOOIType(OBJECT_OF_INSPECTION_TYPE nType)
{
    return nType >= 1 && nType <= kLastOOIType;
}

Module::OBJECT_OF_INSPECTION_GENDER ObjectOfInspectionModule::GenderFromString(const DcsString& strGender)
{
    return static_cast<OBJECT_OF_INSPECTION_GENDER>(CodeOf(strGender, kGenders, kLastGender));
}

DcsString ObjectOfInspectionModule::GenderToString(OBJECT_OF_INSPECTION_GENDER nGender)
{
    return TextOf(nGender, kGenders, kLastGender);
}

bool ObjectOfInspectionModule::IsValidGender(const DcsString& strGender)
{
    return CodeOf(strGender, kGenders, kLastGender) != 0;
}

bool ObjectOfInspectionModule::IsValidGender(OBJECT_OF_INSPECTION_GENDER nGender)
{
    return nGender >= 1 && nGender <= kLastGender;
}

}  // namespace ZORVA
