// AIT3D::ImplAIT3D: the AIT3D values, the owned sections and the roads between an AIT3D
// and its aggregate (AIT3DModule). Private to userapi/.
#ifndef ZORVA_USERAPI_AIT3DIMPL_H
#define ZORVA_USERAPI_AIT3DIMPL_H

#include <vector>

#include "modality/ait/AIT3DImageFrameType.h"
#include "modules/AitPlaneOrientation.h"
#include "userapi/AIT3D.h"
#include "userapi/BuildSections.h"
#include "userapi/SectionList.h"

namespace ZORVA {

class AIT3D::ImplAIT3D : public BuildSectionsBase<AIT3DModule, AIT3DTypes::AIT3DMultiframeFunctionalGroupMacros,
                                                  SectionAIT, AitPlaneOrientation> {
public:
    typedef std::vector<SectionAIT*> SectionGroup;

    ImplAIT3D();
    ImplAIT3D(const ImplAIT3D& impl);
    ImplAIT3D& operator=(const ImplAIT3D& impl);
    virtual ~ImplAIT3D();

    void SetSectionFromMacros(const AIT3DTypes::AIT3DMultiframeFunctionalGroupMacros& macros,
                              SectionAIT& section) override;
    // The first identifier of 1 .. count + 1 that no section carries.
    SectionAIT* AllocateSection() override;
    const AitPlaneOrientation* GetPlaneOrientationMacro(
        const AIT3DTypes::AIT3DMultiframeFunctionalGroupMacros* pMacros) const override;
    const ImagePixelMacro& GetImagePixelMacro(const AIT3DModule& module) const override;
    ImagePixelMacro& GetImagePixelMacro(AIT3DModule& module) override;

    // Every value to its default, every section deleted.
    void FreeMemory();
    bool operator==(const ImplAIT3D& impl) const;

    // ---- Reading
    bool InitializeFromModules(std::vector<AIT3DModule*>& vSeries, ErrorLog& errorlog, bool bMove);
    bool CopyFromModule(AIT3DModule& module, ErrorLog& errorlog);
    bool CopyValuesFromModule(const AIT3DModule& module, ErrorLog& errorlog);

    // ---- Writing
    bool WriteToModule(AIT3DModule& module, ErrorLog& errorlog);
    bool WriteValuesToModule(AIT3DModule& module, ErrorLog& errorlog);
    std::vector<SectionGroup> GroupSections() const;
    bool SetModuleFrames(AIT3DModule& module, const SectionGroup& group, ErrorLog& errorlog);
    // SetModuleFrames, then, with the LUT in use, the LUT into the shared groups.
    bool SetGroup(AIT3DModule& module, const SectionGroup& group, ErrorLog& errorlog);
    // One file per group: logOf(j) is file j's log, onFiles gets the names first.
    bool WriteFiles(const Filename& filenameBase, DicosFile::TRANSFER_SYNTAX nTransferSyntax,
                    const SectionList::LogOf& logOf, const SectionList::OnFiles& onFiles);

    int m_nInspectionSelectionCriteria;
    DcsDate m_contentDate;
    DcsTime m_contentTime;
    int m_nInstanceNumber;
    int m_nImageType[4];
    int m_nAITDeviceType;
    ImagePixelMacro::PHOTOMETRIC_INTERPRETATION m_nPhotometric;
    bool m_bBurnedInAnnotation;
    DcsDate m_acquisitionDate;
    DcsTime m_acquisitionTime;
    double m_dAcquisitionDuration;
    bool m_bHasAcquisitionNumber;
    int m_nAcquisitionNumber;
    Array1D<HierarchicalReferences::ScanInstance> m_vReferences[4];
    DcsLongText m_imageComments;
    PaletteColorLookupTableRed m_red;
    PaletteColorLookupTableGreen m_green;
    PaletteColorLookupTableBlue m_blue;
    bool m_bLUTInUse;
    std::vector<SectionAIT*> m_vSections;
    AIT3D* m_pOwner;

private:
    void CopyValues(const ImplAIT3D& impl);
};

}  // namespace ZORVA

#endif  // ZORVA_USERAPI_AIT3DIMPL_H
