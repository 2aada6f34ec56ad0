// DcmAttributeManager: construction, and the file meta group of plain DICOM data.
#include "dicosfile/DcmAttributeManager.h"

#include "attributes/AttributeCommon.h"
#include "attributes/AttributeOther.h"
#include "attributes/AttributeString.h"
#include "attributes/MetaGroupCheck.h"
#include "core/DcsString.h"
#include "core/DcsValueTypes.h"
#include "core/ErrorLog.h"
#include "core/Tag.h"
#include "dicosfile/DcmAttributeManagerImpl.h"
#include "dicosfile/DicosVersion.h"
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

bool DcmAttributeManager::DcmImplAttributeManager::CheckMetaInformation(ErrorLog& errorlog,
                                                                     AttributeManager& manager,
                                                                     std::uint16_t& nNumberPassed)
{
    return CheckMetaGroup(*this, errorlog, manager, kDicomMetaGroupCheck, nNumberPassed);
}

}  // namespace ZORVA
