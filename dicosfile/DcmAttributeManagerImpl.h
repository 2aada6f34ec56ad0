// Implementation object of DcmAttributeManager (included by the attribute and
// dictionary code only).
#ifndef ZORVA_DICOSFILE_DCMATTRIBUTEMANAGERIMPL_H
#define ZORVA_DICOSFILE_DCMATTRIBUTEMANAGERIMPL_H

#include "attributes/AttributeManagerImpl.h"
#include "dicosfile/DcmAttributeManager.h"

namespace ZORVA {

class DcmAttributeManager::DcmImplAttributeManager : public AttributeManager::ImplAttributeManager {
public:
    DcmImplAttributeManager();
    DcmImplAttributeManager(const DcmImplAttributeManager& impl);
    explicit DcmImplAttributeManager(const AttributeManager::ImplAttributeManager& impl);
    DcmImplAttributeManager& operator=(const DcmImplAttributeManager& impl);
    ~DcmImplAttributeManager() override;

    // Adds (0002,0001) "Meta Info Version", (0002,0012) "Implementation UID" and
    // (0002,0013) "Implementation Version"; never (0002,0004).
    void SetMetaInformation() override;

    // Checks the leading group 0002 attributes with the shared meta-group check
    // (CheckMetaGroup, kDicomMetaGroupCheck), matching elements by tag: the
    // required elements of MetaElementKeys (Meta DICOS Version only when Transfer
    // Syntax is absent too), then every further element: the optional ones of the
    // list and the other standard group 0002 elements of the DICOM dictionary are
    // accepted, anything else is reported. nNumberPassed receives the number of
    // elements accepted; true when nothing was reported.
    bool CheckMetaInformation(ErrorLog& errorlog, AttributeManager& manager,
                              std::uint16_t& nNumberPassed) override;
};

}  // namespace ZORVA

#endif
