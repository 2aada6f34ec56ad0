// AIT3D::ImplAIT3D: the AIT3D values, the owned sections and the roads between an AIT3D
// and its aggregate (AIT3DModule). Private to userapi/.
#ifndef ZORVA_USERAPI_AIT3DIMPL_H
#define ZORVA_USERAPI_AIT3DIMPL_H

#include <tuple>
#include <vector>

#include "modality/ait/AIT3DImageFrameType.h"
#include "modules/AitPlaneOrientation.h"
#include "userapi/AIT3D.h"
#include "userapi/BuildSections.h"
#include "userapi/SectionList.h"
#include "userapi/UserSends.h"

namespace ZORVA {

// The plain AIT3D values, named once: their defaults here, their copy by the defaulted
// assignment, their comparison through Tie() and operator==.
struct AIT3DValues {
    int m_nInspectionSelectionCriteria = 3;
    DcsDate m_contentDate;
    DcsTime m_contentTime;
    int m_nInstanceNumber = 0;
    int m_nImageType[4] = {1, 1, 2, 9};
    int m_nAITDeviceType = 1;
    ImagePixelMacro::PHOTOMETRIC_INTERPRETATION m_nPhotometric = ImagePixelMacro::enumMonochrome2;
    bool m_bBurnedInAnnotation = false;
    DcsDate m_acquisitionDate;
    DcsTime m_acquisitionTime;
    double m_dAcquisitionDuration = 0;
    bool m_bHasAcquisitionNumber = false;
    int m_nAcquisitionNumber = 0;
    Array1D<HierarchicalReferences::ScanInstance> m_vReferences[4];
    DcsLongText m_imageComments;
    PaletteColorLookupTableRed m_red;
    PaletteColorLookupTableGreen m_green;
    PaletteColorLookupTableBlue m_blue;
    bool m_bLUTInUse = false;

    // The values compared exactly. Left to operator==: the arrays (a tuple would compare
    // their addresses), the duration (within 1e-8) and the acquisition number (only when
    // present).
    auto Tie() const
    {
        return std::tie(m_nInspectionSelectionCriteria, m_contentDate, m_contentTime, m_nInstanceNumber,
                        m_nAITDeviceType, m_nPhotometric, m_bBurnedInAnnotation, m_acquisitionDate,
                        m_acquisitionTime, m_bHasAcquisitionNumber, m_imageComments, m_red, m_green, m_blue,
                        m_bLUTInUse);
    }
    bool operator==(const AIT3DValues& o) const;
};

class AIT3D::ImplAIT3D : public BuildSectionsBase<AIT3DModule, AIT3DTypes::AIT3DMultiframeFunctionalGroupMacros,
                                                  SectionAIT, AitPlaneOrientation>,
                         public AIT3DValues {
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
    // The plan of the client and manager sends (see UserSends).
    UserSends::Plan SendPlan(std::unique_ptr<AIT3DModule>& pModule, std::vector<SectionGroup>& vGroups);
    // One file per group: logOf(j) is file j's log, onFiles gets the names first.
    bool WriteFiles(const Filename& filenameBase, DicosFile::TRANSFER_SYNTAX nTransferSyntax,
                    const SectionList::LogOf& logOf, const SectionList::OnFiles& onFiles);

    std::vector<SectionAIT*> m_vSections;
    AIT3D* m_pOwner;
};

}  // namespace ZORVA

#endif  // ZORVA_USERAPI_AIT3DIMPL_H
