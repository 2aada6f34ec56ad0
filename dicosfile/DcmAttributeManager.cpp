// DcmAttributeManager: construction, and the file meta group of plain DICOM data.
#include "dicosfile/DcmAttributeManager.h"

#include "attributes/AttributeCommon.h"
#include "attributes/AttributeOther.h"
#include "attributes/AttributeString.h"
#include "attributes/MetaGroupTable.h"
#include "core/DcsString.h"
#include "core/DcsValueTypes.h"
#include "core/ErrorLog.h"
#include "core/Tag.h"
#include "dicosfile/DcmAttributeManagerImpl.h"
#include "dicosfile/DicosVersion.h"
#include "dicosfile/Dictionary.h"
#include "dicosfile/DictionaryTables.h"
#include "dicosfile/MetaElementKeys.h"
#include "memory/Array1D.h"
#include "memory/MemoryBuffer.h"

namespace ZORVA {

// ---------------------------------------------------------------- the manager

namespace {

// Copies the attributes and settings of a source manager, as the base copy does.
void CopyManagerContent(AttributeManager::ImplAttributeManager& target,
                        const AttributeManager::ImplAttributeManager& source)
{
    target.CopyFrom(source);
    target.SetTransferSyntaxText(source.GetTransferSyntaxText());
    target.SetAddByReference(source.IsAddingByReference());
    target.SetMoveDataOnRead(source.IsMovingDataOnRead());
    target.SetMetaInformationStatus(source.GetMetaInformationStatus());
    target.SetMemoryManager(source.GetMemoryManager());
}

}  // namespace

DcmAttributeManager::DcmAttributeManager()
    : AttributeManager(new DcmImplAttributeManager())
{
}

DcmAttributeManager::DcmAttributeManager(const DcmAttributeManager& manager)
    : AttributeManager(new DcmImplAttributeManager())
{
    CopyManagerContent(*m_pImpl, *manager.GetImpl());
}

DcmAttributeManager::DcmAttributeManager(const AttributeManager& manager)
    : AttributeManager(new DcmImplAttributeManager())
{
    CopyManagerContent(*m_pImpl, *manager.GetImpl());
}

DcmAttributeManager& DcmAttributeManager::operator=(const DcmAttributeManager& manager)
{
    AttributeManager::operator=(manager);
    return *this;
}

DcmAttributeManager::~DcmAttributeManager()
{
    // The implementation object is released by the base destructor through its
    // virtual destructor.
}

// ---------------------------------------------------------------- the implementation

DcmAttributeManager::DcmImplAttributeManager::DcmImplAttributeManager() {}

DcmAttributeManager::DcmImplAttributeManager::DcmImplAttributeManager(const DcmImplAttributeManager& impl)
    : AttributeManager::ImplAttributeManager(impl)
{
}

DcmAttributeManager::DcmImplAttributeManager::DcmImplAttributeManager(
    const AttributeManager::ImplAttributeManager& impl)
    : AttributeManager::ImplAttributeManager(impl)
{
}

DcmAttributeManager::DcmImplAttributeManager& DcmAttributeManager::DcmImplAttributeManager::operator=(
    const DcmImplAttributeManager& impl)
{
    if (this != &impl)
        AttributeManager::ImplAttributeManager::operator=(impl);
    return *this;
}

DcmAttributeManager::DcmImplAttributeManager::~DcmImplAttributeManager() {}

void DcmAttributeManager::DcmImplAttributeManager::SetMetaInformation()
{
    AttributeManager* pOwner = GetOwner();
    if (!pOwner)
        return;

    // (0002,0001) "Meta Info Version": the two bytes 00 01.
    AttributeOther version;
    version.SetTag(Tag(0x0002, 0x0001));
    Array1D<unsigned char> bytes(2);
    if (bytes.GetSize() == 2) {
        bytes[0] = 0x00;
        bytes[1] = 0x01;
        if (version.SetValue(bytes))
            pOwner->AddAttribute(version);
    }

    // (0002,0012) "Implementation UID".
    AttributeString uid;
    uid.SetTag(Tag(0x0002, 0x0012));
    if (uid.SetValue(DcsUniqueIdentifier(ImplementationClassUID)))
        pOwner->AddAttribute(uid);

    // (0002,0013) "Implementation Version".
    DcsString name;
    GetDefaultImplementationVersionName(name);
    AttributeString versionName;
    versionName.SetTag(Tag(0x0002, 0x0013));
    if (versionName.SetValue(DcsShortString(name)))
        pOwner->AddAttribute(versionName);
}

namespace {

enum : uint32_t {
    kKeyMetaInfoVersion = 0x00020001,
    kKeyDicosVersion = 0x00020004,
    kKeyTransferSyntax = 0x00020010,
    kKeyImplementationVersion = 0x00020013,
    kKeySourceAETitle = 0x00020016,
    kKeyPrivateCreator = 0x00020100,
    kKeyPrivateInfo = 0x00020102,
};

// The VR text of a message about a tag: the dictionary's VR for the manager, or
// "--" when it does not know the tag.
DcsString MessageVR(uint32_t key, AttributeManager& manager)
{
    DcsString vr;
    if (!LookupVR(static_cast<uint16_t>(key >> 16), static_cast<uint16_t>(key & 0xFFFF), vr, &manager))
        vr = "--";
    return vr;
}

void Report(ErrorLog& errorlog, const DcsString& vr, uint32_t key, const char* message)
{
    errorlog.AddError(vr, static_cast<uint16_t>(key >> 16), static_cast<uint16_t>(key & 0xFFFF),
                      DcsString(message));
}

// The length of the value as held (a byte value is not counted with its pad byte).
uint64_t ValueLength(const AttributeCommon& attribute)
{
    if (const AttributeOther* pOther = dynamic_cast<const AttributeOther*>(&attribute))
        return static_cast<uint64_t>(pOther->GetBuffer().GetSize());
    return attribute.GetSizeInBytes();
}

bool IsOptionalMetaKey(uint32_t key)
{
    const MetaElementRule* pRule = FindMetaElementRule(key);
    return pRule && !pRule->bRequired;
}

bool IsRequiredMetaKey(uint32_t key)
{
    const MetaElementRule* pRule = FindMetaElementRule(key);
    return pRule && pRule->bRequired;
}

}  // namespace

bool DcmAttributeManager::DcmImplAttributeManager::CheckMetaInformation(ErrorLog& errorlog,
                                                                     AttributeManager& manager,
                                                                     std::uint16_t& nNumberPassed)
{
    nNumberPassed = 0;
    bool bResult = true;
    const AttributeMap& attributes = GetAttributes();

    // The leading run of group 0002 attributes.
    AttributeMap::const_iterator groupEnd = attributes.begin();
    while (groupEnd != attributes.end() && (groupEnd->first >> 16) == 0x0002)
        ++groupEnd;
    auto find = [&](uint32_t key) -> const AttributeCommon* {
        AttributeMap::const_iterator it = attributes.find(key);
        if (it == attributes.end() || (key >> 16) != 0x0002 || !it->second.m_pAttribute)
            return nullptr;
        // Only the leading run counts.
        if (groupEnd != attributes.end() && it->first > groupEnd->first)
            return nullptr;
        return it->second.m_pAttribute;
    };

    // Required elements, by tag.
    const bool bHasTransferSyntax = find(kKeyTransferSyntax) != nullptr;
    for (uint16_t p = 0; p < kRequiredMetaElementCount; ++p) {
        const MetaElementRule& rule = kMetaElementRules[p];
        const uint32_t key = rule.nKey;
        const AttributeCommon* pAttribute = find(key);
        if (!pAttribute) {
            // Plain DICOM has no DICOS version; its absence is reported only
            // together with a missing transfer syntax.
            if (key == kKeyDicosVersion && bHasTransferSyntax)
                continue;
            Report(errorlog, MessageVR(key, manager), key, rule.pMissingMessage);
            bResult = false;
            continue;
        }
        if (rule.bExactlyOneValue && pAttribute->GetNumberOfValues() != 1) {
            Report(errorlog, MessageVR(key, manager), key, "Attribute must have 1 value.");
            bResult = false;
        }
        if (rule.bTwoBytes && ValueLength(*pAttribute) != 2) {
            Report(errorlog, MessageVR(key, manager), key, "Attribute must be 2 bytes in length.");
            bResult = false;
        }
        ++nNumberPassed;
    }

    // Every further group 0002 element.
    bool bPrivateCreator = false;
    bool bPrivateInfo = false;
    for (AttributeMap::const_iterator it = attributes.begin(); it != groupEnd; ++it) {
        const uint32_t key = it->first;
        if (IsRequiredMetaKey(key))
            continue;
        const AttributeCommon* pAttribute = it->second.m_pAttribute;
        const uint32_t nValues = pAttribute ? pAttribute->GetNumberOfValues() : 0;
        const bool bStandard =
            IsOptionalMetaKey(key) ||
            DictionaryTables::FindDicomVR(0x0002, static_cast<uint16_t>(key & 0xFFFF)) != nullptr;
        if (!pAttribute || !bStandard) {
            DcsString vr = pAttribute ? pAttribute->GetVR() : DcsString();
            if (vr.IsEmpty())
                vr = "--";
            Report(errorlog, vr, key, "Unknown attribute present with meta data.");
            bResult = false;
            continue;
        }
        const MetaElementRule* pRule = FindMetaElementRule(key);
        const bool bExactlyOne = pRule && pRule->bExactlyOneValue;
        if (bExactlyOne && nValues != 1) {
            Report(errorlog, MessageVR(key, manager), key, "Attribute must have 1 value.");
            bResult = false;
            continue;
        }
        if (!bExactlyOne && nValues > 1) {
            Report(errorlog, MessageVR(key, manager), key, "Attribute must have no more than 1 value.");
            bResult = false;
            continue;
        }
        ++nNumberPassed;
        bPrivateCreator = bPrivateCreator || key == kKeyPrivateCreator;
        bPrivateInfo = bPrivateInfo || key == kKeyPrivateInfo;
    }

    // Private information needs its creator and the other way round.
    if (bPrivateInfo && !bPrivateCreator) {
        Report(errorlog, MessageVR(kKeyPrivateCreator, manager), kKeyPrivateCreator,
               "Attribute missing when tag (0x0002, 0x0102) is present.");
        bResult = false;
    } else if (bPrivateCreator && !bPrivateInfo) {
        Report(errorlog, MessageVR(kKeyPrivateInfo, manager), kKeyPrivateInfo,
               "Missing required conditional tag. Must be present if tag (0x0002, 0x0100) is present.");
        bResult = false;
    }
    return bResult;
}

}  // namespace ZORVA
