// The multi-frame dimension module and its dimension index items.
//
// Every look-up is FindAttributeCheckVM with one expected value, in the manager (or
// item) given, so that a miscounted attribute counts as not found. The index item's
// conditions (private creators of private pointers, the organization UID when the
// module lists organizations) depend on values read in the same pass, which is why
// the reads and checks are written out here.
#include "modules/MultiframeDimensionModule.h"

#include "attributes/AttributeManager.h"
#include "attributes/AttributeSequence.h"
#include "attributes/AttributeString.h"
#include "attributes/AttributeTag.h"
#include "core/ErrorLog.h"
#include "modules/AttributeAccess.h"

namespace ZORVA {

namespace {

const Tag kOrganizationSequence(0x0020, 0x9221);
const Tag kIndexSequence(0x0020, 0x9222);
const Tag kOrganizationUID(0x0020, 0x9164);
const Tag kIndexPointer(0x0020, 0x9165);
const Tag kIndexPrivateCreator(0x0020, 0x9213);
const Tag kGroupPointer(0x0020, 0x9167);
const Tag kGroupPrivateCreator(0x0020, 0x9238);
const Tag kDescriptionLabel(0x0020, 0x9421);

void LogError(ErrorLog& errorlog, const char* pVR, const Tag& tag, const char* pMessage)
{
    errorlog.AddError(DcsString(pVR), tag, DcsString(pMessage));
}

// One value of class A, or nothing (false) when absent or miscounted.
template <class A>
bool LookUp(AttributeManager& manager, ErrorLog& errorlog, const Tag& tag, const char* pVR, A*& pAttribute,
            bool bRequired, const char* pMissing, const char* pCount)
{
    pAttribute = nullptr;
    return FindAttributeCheckVM<A>(tag, DcsString(pVR), 1, pAttribute, manager, errorlog, bRequired, pMissing,
                                   pCount, false, false, false) &&
           pAttribute;
}

// The first text value of a found text attribute (empty when it has none).
DcsString FirstText(const AttributeString& attribute)
{
    const DcsString* pValue = attribute[0];
    return pValue ? *pValue : DcsString();
}

bool IsSetAndPrivate(const Tag& tag)
{
    return tag != Tag() && tag.IsPrivate();
}

}  // namespace

// ============================================================== index item

class MultiframeDimensionModule::DimensionIndexItem::DimensionIndexItemImpl {
public:
    Tag m_DimensionIndexPointer;  // (FFFF,FFFF): unset
    DcsLongString m_strDimensionIndexPrivateCreator;
    Tag m_FunctionalGroupPointer;
    DcsLongString m_strFunctionalGroupPrivateCreator;
    DcsUniqueIdentifier m_strDimensionOrganizationUID;
    DcsLongString m_strDimensionDescriptionLabel;

    void FreeMemory()
    {
        m_DimensionIndexPointer = Tag();
        m_strDimensionIndexPrivateCreator.FreeMemory();
        m_FunctionalGroupPointer = Tag();
        m_strFunctionalGroupPrivateCreator.FreeMemory();
        m_strDimensionOrganizationUID.FreeMemory();
        m_strDimensionDescriptionLabel.FreeMemory();
    }

    bool operator==(const DimensionIndexItemImpl& other) const
    {
        return m_DimensionIndexPointer == other.m_DimensionIndexPointer &&
               m_strDimensionIndexPrivateCreator == other.m_strDimensionIndexPrivateCreator &&
               m_FunctionalGroupPointer == other.m_FunctionalGroupPointer &&
               m_strFunctionalGroupPrivateCreator == other.m_strFunctionalGroupPrivateCreator &&
               m_strDimensionOrganizationUID == other.m_strDimensionOrganizationUID &&
               m_strDimensionDescriptionLabel == other.m_strDimensionDescriptionLabel;
    }

    bool Read(AttributeManager& manager, ErrorLog& errorlog, bool bStrict, bool bNoDimensionOrganization)
    {
        bool bResult = true;
        AttributeTag* pTag = nullptr;
        AttributeString* pText = nullptr;

        if (LookUp(manager, errorlog, kIndexPointer, "AT", pTag, bStrict,
                   "Missing required attribute Dimension Index Pointer", "Dimension Index Pointer must have 1 value"))
            pTag->GetValue(m_DimensionIndexPointer);
        else if (bStrict)
            bResult = false;

        bool bRequired = bStrict && IsSetAndPrivate(m_DimensionIndexPointer);
        if (LookUp(manager, errorlog, kIndexPrivateCreator, "LO", pText, bRequired,
                   "Missing required attribute Dimension Index Private Creator",
                   "Dimension Index Private Creator must have 1 value"))
            m_strDimensionIndexPrivateCreator = FirstText(*pText);
        else if (bRequired)
            bResult = false;

        if (LookUp(manager, errorlog, kGroupPointer, "AT", pTag, false,
                   "Missing required attribute Functional Group Pointer", "Functional Group Pointer must have 1 value"))
            pTag->GetValue(m_FunctionalGroupPointer);

        bRequired = bStrict && IsSetAndPrivate(m_FunctionalGroupPointer);
        if (LookUp(manager, errorlog, kGroupPrivateCreator, "LO", pText, bRequired,
                   "Missing required attribute Functional Group Private Creator",
                   "Functional Group Private Creator must have 1 value"))
            m_strFunctionalGroupPrivateCreator = FirstText(*pText);
        else if (bRequired)
            bResult = false;

        bRequired = bStrict && !bNoDimensionOrganization;
        if (LookUp(manager, errorlog, kOrganizationUID, "UI", pText, bRequired,
                   "Missing required attribute Dimension Organization UID",
                   "Dimension Organization UID must have 1 value"))
            m_strDimensionOrganizationUID = FirstText(*pText);
        else if (bRequired)
            bResult = false;

        // Logged when missing, but the item still counts as read.
        if (LookUp(manager, errorlog, kDescriptionLabel, "LO", pText, bStrict,
                   "Missing attribute Dimension Description Label", "Dimension Description Label must have 1 value"))
            m_strDimensionDescriptionLabel = FirstText(*pText);
        return bResult;
    }

    bool Write(AttributeManager& manager, ErrorLog& errorlog) const
    {
        bool bResult = true;
        auto tag = [&](const Tag& tagAttribute, const Tag& value, const char* pError) {
            if (value == Tag())
                return;
            AttributeTag* pAttribute = nullptr;
            if (!manager.FindOrCreateAttribute(tagAttribute, pAttribute, true, false) || !pAttribute ||
                !pAttribute->SetValue(value)) {
                LogError(errorlog, "AT", tagAttribute, pError);
                bResult = false;
            }
        };
        auto text = [&](const Tag& tagAttribute, const char* pVR, const auto& value, const char* pError) {
            if (value.IsEmpty())
                return;
            AttributeString* pAttribute = nullptr;
            if (!manager.FindOrCreateAttribute(tagAttribute, pAttribute, true, false) || !pAttribute ||
                !pAttribute->SetValue(value)) {
                LogError(errorlog, pVR, tagAttribute, pError);
                bResult = false;
            }
        };
        tag(kIndexPointer, m_DimensionIndexPointer, "Unable to save Dimension Index Pointer");
        text(kIndexPrivateCreator, "LO", m_strDimensionIndexPrivateCreator,
             "Unable to save Dimension Index Private Creator");
        tag(kGroupPointer, m_FunctionalGroupPointer, "Unable to save Functional Group Pointer");
        text(kGroupPrivateCreator, "LO", m_strFunctionalGroupPrivateCreator,
             "Unable to save Functional Group Private Creator");
        text(kOrganizationUID, "UI", m_strDimensionOrganizationUID, "Unable to save Dimension Organization UID");
        text(kDescriptionLabel, "LO", m_strDimensionDescriptionLabel, "Unable to save Dimension Description Label");
        return bResult;
    }

    bool Validate(ErrorLog& errorlog, bool bNoDimensionOrganization) const
    {
        bool bValid = true;
        auto fail = [&](const char* pVR, const Tag& tag, const char* pMessage) {
            LogError(errorlog, pVR, tag, pMessage);
            bValid = false;
        };
        if (m_DimensionIndexPointer == Tag())
            fail("AT", kIndexPointer, "Dimension Index Pointer is required");
        if (m_strDimensionIndexPrivateCreator.IsEmpty()) {
            if (IsSetAndPrivate(m_DimensionIndexPointer))
                fail("LO", kIndexPrivateCreator, "Dimension Index Private Creator is required");
        } else if (!m_strDimensionIndexPrivateCreator.IsValid()) {
            fail("LO", kIndexPrivateCreator, "Dimension Index Private Creator is invalid");
        }
        if (m_strFunctionalGroupPrivateCreator.IsEmpty()) {
            if (IsSetAndPrivate(m_FunctionalGroupPointer))
                fail("LO", kGroupPrivateCreator, "Functional Group Private Creator is required");
        } else if (!m_strFunctionalGroupPrivateCreator.IsValid()) {
            fail("LO", kGroupPrivateCreator, "Functional Group Private Creator is invalid");
        }
        if (m_strDimensionOrganizationUID.IsEmpty()) {
            if (!bNoDimensionOrganization)
                fail("UI", kOrganizationUID, "Dimension Organization UID is required");
        } else if (!m_strDimensionOrganizationUID.IsValid()) {
            fail("UI", kOrganizationUID, "Dimension Organization UID is invalid");
        }
        if (!m_strDimensionDescriptionLabel.IsEmpty() && !m_strDimensionDescriptionLabel.IsValid())
            fail("LO", kDescriptionLabel, "Dimension Description Label is invalid");
        return bValid;
    }
};

typedef MultiframeDimensionModule::DimensionIndexItem Item;

Item::DimensionIndexItem() = default;
Item::DimensionIndexItem(const DimensionIndexItem& item) = default;
Item::~DimensionIndexItem() = default;

Item& Item::operator=(const DimensionIndexItem& item)
{
    if (this != &item)
        m_pImpl = item.m_pImpl;
    return *this;
}

bool Item::operator==(const DimensionIndexItem& item) const { return *m_pImpl == *item.m_pImpl; }
bool Item::operator!=(const DimensionIndexItem& item) const { return !(*this == item); }

void Item::FreeMemory() { m_pImpl->FreeMemory(); }

bool Item::SetAttributes(AttributeManager& manager, ErrorLog& errorlog, bool bNoDimensionOrganization)
{
    m_pImpl->FreeMemory();
    return m_pImpl->Read(manager, errorlog, true, bNoDimensionOrganization);
}

bool Item::GetAttributes(AttributeManager& manager, ErrorLog& errorlog) { return m_pImpl->Write(manager, errorlog); }

bool Item::UpdateAttributes(AttributeManager& manager, ErrorLog& errorlog)
{
    return m_pImpl->Read(manager, errorlog, false, false);
}

bool Item::IsValid(AttributeManager& /*manager*/, ErrorLog& errorlog, bool bNoDimensionOrganization)
{
    return m_pImpl->Validate(errorlog, bNoDimensionOrganization);
}

bool Item::SetDimensionIndexPointer(const Tag& tag)
{
    m_pImpl->m_DimensionIndexPointer = tag;
    return true;
}
bool Item::GetDimensionIndexPointer(Tag& tag) const
{
    tag = m_pImpl->m_DimensionIndexPointer;
    return true;
}
Tag& Item::GetDimensionIndexPointer() { return m_pImpl->m_DimensionIndexPointer; }
const Tag& Item::GetDimensionIndexPointer() const { return m_pImpl->m_DimensionIndexPointer; }

bool Item::SetFunctionalGroupPointer(const Tag& tag)
{
    m_pImpl->m_FunctionalGroupPointer = tag;
    return true;
}
bool Item::GetFunctionalGroupPointer(Tag& tag) const
{
    tag = m_pImpl->m_FunctionalGroupPointer;
    return true;
}
Tag& Item::GetFunctionalGroupPointer() { return m_pImpl->m_FunctionalGroupPointer; }
const Tag& Item::GetFunctionalGroupPointer() const { return m_pImpl->m_FunctionalGroupPointer; }

bool Item::SetDimensionIndexPrivateCreator(const DcsLongString& strCreator)
{
    m_pImpl->m_strDimensionIndexPrivateCreator = strCreator;
    return true;
}
DcsString Item::GetDimensionIndexPrivateCreator() const { return m_pImpl->m_strDimensionIndexPrivateCreator; }

bool Item::SetFunctionalGroupPrivateCreator(const DcsLongString& strCreator)
{
    m_pImpl->m_strFunctionalGroupPrivateCreator = strCreator;
    return true;
}
DcsString Item::GetFunctionalGroupPrivateCreator() const { return m_pImpl->m_strFunctionalGroupPrivateCreator; }

bool Item::SetDimensionOrganizationUID(const DcsUniqueIdentifier& strUID)
{
    m_pImpl->m_strDimensionOrganizationUID = strUID;
    return true;
}
DcsString Item::GetDimensionOrganizationUID() const { return m_pImpl->m_strDimensionOrganizationUID; }

bool Item::SetDimensionDescriptionLabel(const DcsLongString& strLabel)
{
    m_pImpl->m_strDimensionDescriptionLabel = strLabel;
    return true;
}
DcsString Item::GetDimensionDescriptionLabel() const { return m_pImpl->m_strDimensionDescriptionLabel; }

// ============================================================== module

class MultiframeDimensionModule::MultiframeDimensionModuleImpl {
public:
    Array1D<DcsUniqueIdentifier> m_vOrganizationUIDs;
    Array1D<Item> m_vIndexItems;

    bool Read(AttributeManager& manager, ErrorLog& errorlog, bool bStrict)
    {
        AttributeSequence* pSequence = nullptr;
        const bool bOrganizations =
            LookUp(manager, errorlog, kOrganizationSequence, "SQ", pSequence, bStrict,
                   "Missing required attribute Dimension Organization Sequence",
                   "Dimension Organization Sequence must have a VM of 1");
        bool bResult = bOrganizations || !bStrict;
        if (bOrganizations && pSequence->GetNumberOfItems() > 0) {
            const std::uint64_t nItems = pSequence->GetNumberOfItems();
            if (nItems > 0xFFFFFFFFull) {
                LogError(errorlog, "SQ", kOrganizationSequence, "Unable to allocate Dimension Organization UIDs");
                return false;
            }
            // SetSize keeps an array of the right size and allocates once otherwise.
            if (!m_vOrganizationUIDs.SetSize(static_cast<std::uint32_t>(nItems), false)) {
                LogError(errorlog, "SQ", kOrganizationSequence, "Unable to allocate Dimension Organization UIDs");
                return false;
            }
            ErrorLogPathScope path(errorlog, kOrganizationSequence);
            for (std::uint32_t i = 0; i < nItems; ++i) {
                AttributeManager* pItem = (*pSequence)[i];
                AttributeString* pUID = nullptr;
                if (pItem && LookUp(*pItem, errorlog, kOrganizationUID, "UI", pUID, bStrict,
                                    "Missing required attribute Dimension Organization UID",
                                    "Dimension Organization UID must have 1 value"))
                    m_vOrganizationUIDs[i] = FirstText(*pUID);
                else if (bStrict)
                    bResult = false;
            }
        }

        pSequence = nullptr;
        if (!LookUp(manager, errorlog, kIndexSequence, "SQ", pSequence, bStrict,
                    "Missing required attribute Dimension Index Sequence", "Dimension Index Sequence must have a VM of 1"))
            return bStrict ? false : bResult;
        const std::uint64_t nItems = pSequence->GetNumberOfItems();
        if (nItems == 0)
            return bResult;
        if (nItems > 0xFFFFFFFFull) {
            LogError(errorlog, "SQ", kIndexSequence, "Unable to allocate Dimension Index Sequence");
            return false;
        }
        if (!m_vIndexItems.SetSize(static_cast<std::uint32_t>(nItems), false)) {
            LogError(errorlog, "SQ", kIndexSequence, "Unable to allocate Dimension Index Sequence");
            return false;
        }
        const bool bNoOrganization = m_vOrganizationUIDs.GetSize() == 0;
        ErrorLogPathScope path(errorlog, kIndexSequence);
        for (std::uint32_t i = 0; i < nItems; ++i) {
            AttributeManager* pItem = (*pSequence)[i];
            bool bItem = false;
            if (pItem)
                bItem = bStrict ? m_vIndexItems[i].SetAttributes(*pItem, errorlog, bNoOrganization)
                                : m_vIndexItems[i].UpdateAttributes(*pItem, errorlog);
            bResult = bItem && bResult;
        }
        return bResult;
    }
};

MultiframeDimensionModule::MultiframeDimensionModule() = default;
MultiframeDimensionModule::MultiframeDimensionModule(const MultiframeDimensionModule& module) = default;
MultiframeDimensionModule::~MultiframeDimensionModule() = default;

MultiframeDimensionModule& MultiframeDimensionModule::operator=(const MultiframeDimensionModule& module)
{
    if (this != &module)
        m_pImpl = module.m_pImpl;
    return *this;
}

bool MultiframeDimensionModule::operator==(const MultiframeDimensionModule& module) const
{
    const MultiframeDimensionModuleImpl& a = *m_pImpl;
    const MultiframeDimensionModuleImpl& b = *module.m_pImpl;
    if (a.m_vOrganizationUIDs.GetSize() != b.m_vOrganizationUIDs.GetSize() ||
        a.m_vIndexItems.GetSize() != b.m_vIndexItems.GetSize())
        return false;
    for (std::uint32_t i = 0; i < a.m_vOrganizationUIDs.GetSize(); ++i)
        if (!(a.m_vOrganizationUIDs[i] == b.m_vOrganizationUIDs[i]))
            return false;
    for (std::uint32_t i = 0; i < a.m_vIndexItems.GetSize(); ++i)
        if (a.m_vIndexItems[i] != b.m_vIndexItems[i])
            return false;
    return true;
}

bool MultiframeDimensionModule::operator!=(const MultiframeDimensionModule& module) const
{
    return !(*this == module);
}

bool MultiframeDimensionModule::SetAttributes(AttributeManager& manager, ErrorLog& errorlog)
{
    FreeMemory();
    return m_pImpl->Read(manager, errorlog, true);
}

bool MultiframeDimensionModule::UpdateAttributes(AttributeManager& manager, ErrorLog& errorlog)
{
    return m_pImpl->Read(manager, errorlog, false);
}

bool MultiframeDimensionModule::GetAttributes(AttributeManager& manager, ErrorLog& errorlog)
{
    const Array1D<DcsUniqueIdentifier>& uids = m_pImpl->m_vOrganizationUIDs;
    AttributeSequence* pSequence = nullptr;
    if (!manager.FindOrCreateAttribute(kOrganizationSequence, pSequence, true, false) || !pSequence) {
        LogError(errorlog, "SQ", kOrganizationSequence, "Unable to save Dimension Organization Sequence");
    } else if (uids.GetSize() != 0) {
        if (!pSequence->Allocate(uids.GetSize(), &manager)) {
            LogError(errorlog, "SQ", kOrganizationSequence, "Unable to save Dimension Organization Sequence");
        } else {
            ErrorLogPathScope path(errorlog, kOrganizationSequence);
            for (std::uint32_t i = 0; i < uids.GetSize(); ++i) {
                AttributeManager* pItem = (*pSequence)[i];
                AttributeString* pUID = nullptr;
                if (!pItem || !pItem->FindOrCreateAttribute(kOrganizationUID, pUID, true, false) || !pUID ||
                    !pUID->SetValue(uids[i]))
                    LogError(errorlog, "UI", kOrganizationUID, "Unable to save Dimension Organization UID");
            }
        }
    }

    Array1D<Item>& items = m_pImpl->m_vIndexItems;
    pSequence = nullptr;
    if (!manager.FindOrCreateAttribute(kIndexSequence, pSequence, true, false) || !pSequence) {
        LogError(errorlog, "SQ", kIndexSequence, "Unable to save Dimension Index Sequence");
        return false;
    }
    if (items.GetSize() == 0)
        return true;
    if (!pSequence->Allocate(items.GetSize(), &manager)) {
        LogError(errorlog, "SQ", kIndexSequence, "Unable to save Dimension Index Sequence");
        return false;
    }
    bool bResult = true;
    ErrorLogPathScope path(errorlog, kIndexSequence);
    for (std::uint32_t i = 0; i < items.GetSize(); ++i) {
        AttributeManager* pItem = (*pSequence)[i];
        bResult = (pItem && items[i].GetAttributes(*pItem, errorlog)) && bResult;
    }
    return bResult;
}

bool MultiframeDimensionModule::IsValid(AttributeManager& manager, ErrorLog& errorlog)
{
    bool bValid = true;
    const Array1D<DcsUniqueIdentifier>& uids = m_pImpl->m_vOrganizationUIDs;
    {
        ErrorLogPathScope path(errorlog, kOrganizationSequence);
        for (std::uint32_t i = 0; i < uids.GetSize(); ++i) {
            if (uids[i].IsEmpty() || !uids[i].IsValid()) {
                DcsString message;
                FormatString(message, "Dimension Organization UID is invalid (value %i)", int(i + 1));
                errorlog.AddError(DcsString("UI"), kOrganizationUID, message);
                bValid = false;
            }
        }
    }
    const bool bNoOrganization = uids.GetSize() == 0;
    ErrorLogPathScope path(errorlog, kIndexSequence);
    Array1D<Item>& items = m_pImpl->m_vIndexItems;
    for (std::uint32_t i = 0; i < items.GetSize(); ++i)
        bValid = items[i].IsValid(manager, errorlog, bNoOrganization) && bValid;
    return bValid;
}

void MultiframeDimensionModule::FreeMemory()
{
    m_pImpl->m_vOrganizationUIDs.FreeMemory();
    m_pImpl->m_vIndexItems.FreeMemory();
}

bool MultiframeDimensionModule::SetDimensionOrganizationUIDs(const Array1D<DcsUniqueIdentifier>& vUIDs)
{
    m_pImpl->m_vOrganizationUIDs = vUIDs;
    return m_pImpl->m_vOrganizationUIDs.GetSize() == vUIDs.GetSize();
}

bool MultiframeDimensionModule::GetDimensionOrganizationUIDs(Array1D<DcsString>& vUIDs) const
{
    const Array1D<DcsUniqueIdentifier>& uids = m_pImpl->m_vOrganizationUIDs;
    if (vUIDs.GetSize() != uids.GetSize()) {
        vUIDs.FreeMemory();
        Array1D<DcsString> copy(uids.GetSize());
        if (copy.GetSize() != uids.GetSize())
            return false;
        vUIDs = copy;
    }
    for (std::uint32_t i = 0; i < uids.GetSize(); ++i)
        vUIDs[i] = uids[i];
    return true;
}

void MultiframeDimensionModule::DeleteDimensionOrganizationUIDs()
{
    m_pImpl->m_vOrganizationUIDs.FreeMemory();
}

bool MultiframeDimensionModule::SetDimensionIndexSequence(const Array1D<Item>& vItems)
{
    m_pImpl->m_vIndexItems = vItems;
    return m_pImpl->m_vIndexItems.GetSize() == vItems.GetSize();
}

bool MultiframeDimensionModule::GetDimensionIndexSequence(Array1D<Item>& vItems) const
{
    vItems = m_pImpl->m_vIndexItems;
    return vItems.GetSize() == m_pImpl->m_vIndexItems.GetSize();
}

Array1D<Item>& MultiframeDimensionModule::GetDimensionIndexSequence() { return m_pImpl->m_vIndexItems; }
const Array1D<Item>& MultiframeDimensionModule::GetDimensionIndexSequence() const { return m_pImpl->m_vIndexItems; }

}  // namespace ZORVA
