// DcmAttributeManager: the AttributeManager of a plain DICOM data set. It stores,
// reads and writes attributes like its base; the VR look-up (LookupVR) answers
// from the plain DICOM dictionary for it, and its file meta group is filled and
// checked without the DICOS element Meta DICOS Version (0002,0004).
#ifndef ZORVA_DICOSFILE_DCMATTRIBUTEMANAGER_H
#define ZORVA_DICOSFILE_DCMATTRIBUTEMANAGER_H

#include "attributes/AttributeManager.h"

namespace ZORVA {

class DcmAttributeManager : public AttributeManager {
public:
    class DcmImplAttributeManager;  // dicosfile/DcmAttributeManagerImpl.h

    DcmAttributeManager();
    // Copies of every attribute of the source (and its transfer syntax and settings).
    DcmAttributeManager(const DcmAttributeManager& manager);
    explicit DcmAttributeManager(const AttributeManager& manager);
    DcmAttributeManager& operator=(const DcmAttributeManager& manager);
    ~DcmAttributeManager() override;
};

}  // namespace ZORVA

#endif
