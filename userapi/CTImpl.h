// CT::CTImpl: the CT values, the owned sections and the roads between a CT and its
// aggregate (CTModule): the copy out of an aggregate, the section building, and the
// grouping of sections into files with their functional groups. Private to userapi/.
#ifndef ZORVA_USERAPI_CTIMPL_H
#define ZORVA_USERAPI_CTIMPL_H

#include <cstdint>
#include <functional>
#include <tuple>
#include <vector>

#include "modality/ct/CTImageFrameType.h"
#include "modality/ct/CTPixelValueTransformation.h"
#include "modules/PlaneOrientation.h"
#include "userapi/BuildSections.h"
#include "userapi/CT.h"

namespace ZORVA {

// The plain CT values, named once: their defaults here, their copy by the defaulted
// assignment, their comparison through Tie().
struct CTValues {
    DcsDate m_acquisitionDate;
    DcsTime m_acquisitionTime;
    bool m_bBurnedInAnnotation = false;
    ImagePixelMacro::PHOTOMETRIC_INTERPRETATION m_nPhotometric = ImagePixelMacro::enumUnknownPhotometricInterpretation;
    CTTypes::CTImage::PIXEL_DATA_CHARACTERISTICS m_nPixelDataCharacteristics = CTTypes::CTImage::enumOriginal;
    ImageCharacteristics::OOI_IMAGE_CHARACTERISTICS m_nOOI = ImageCharacteristics::enumUnknownOOIImageCharacteristics;
    CTTypes::CTImage::IMAGE_FLAVOR m_nFlavor = CTTypes::CTImage::enumUnknownImageFlavor;
    CTTypes::CTImage::DERIVED_PIXEL_CONTRAST m_nDerivedPixelContrast = CTTypes::CTImage::enumNone;
    int m_nDataType = 0;
    bool m_bHasDataType = false;
    double m_dAcquisitionDuration = 0.0;
    DcsDate m_contentDate;
    DcsTime m_contentTime;
    int m_nInstanceNumber = 0;

    // Every value but the data type, which counts only when present (see operator==).
    auto Tie() const
    {
        return std::tie(m_acquisitionDate, m_acquisitionTime, m_bBurnedInAnnotation, m_nPhotometric,
                        m_nPixelDataCharacteristics, m_nOOI, m_nFlavor, m_nDerivedPixelContrast, m_bHasDataType,
                        m_dAcquisitionDuration, m_contentDate, m_contentTime, m_nInstanceNumber);
    }
    bool operator==(const CTValues& o) const
    {
        return Tie() == o.Tie() && (!m_bHasDataType || m_nDataType == o.m_nDataType);
    }
};

class CT::CTImpl
    : public BuildSectionsBase<CTModule, CTTypes::CTMultiframeFunctionalGroupMacros, Section, PlaneOrientation>,
      public CTValues {
public:
    typedef std::vector<Section*> SectionGroup;

    CTImpl();
    CTImpl(const CTImpl&) = delete;
    CTImpl& operator=(const CTImpl&) = delete;
    virtual ~CTImpl();

    void SetSectionFromMacros(const CTTypes::CTMultiframeFunctionalGroupMacros& macros, Section& section) override;
    Section* AllocateSection() override;
    const PlaneOrientation* GetPlaneOrientationMacro(
        const CTTypes::CTMultiframeFunctionalGroupMacros* pMacros) const override;
    const ImagePixelMacro& GetImagePixelMacro(const CTModule& module) const override;
    ImagePixelMacro& GetImagePixelMacro(CTModule& module) override;

    // The CT values to their defaults, every section deleted.
    virtual void FreeMemory();
    // The CT values (not the sections, not the owner) from another record.
    void CopyValues(const CTImpl& impl);
    bool operator==(const CTImpl& impl) const;

    // ---- Reading
    bool InitializeFromModules(std::vector<CTModule*>& vSeries, ErrorLog& errorlog, bool bMove);
    bool CopyFromModule(CTModule& module, ErrorLog& errorlog);
    // BuildSections over one aggregate or several; false logs nothing.
    bool Build(std::vector<CTModule*>& vSeries, bool bMove);

    // ---- Writing
    // The owner's scratch aggregate; null, logged, when it cannot be made.
    CTModule* NewModule(ErrorLog& errorlog);
    bool WriteToModule(CTModule& module, ErrorLog& errorlog);
    std::vector<SectionGroup> GroupSections() const;
    bool SetModuleFrames(CTModule& module, const SectionGroup& group, ErrorLog& errorlog);
    // One file per group: logOf(j) is file j's log, onFiles gets the names before any
    // file is written (false stops the write).
    bool WriteFiles(const Filename& filenameBase, DicosFile::TRANSFER_SYNTAX nTransferSyntax,
                    const std::function<ErrorLog&(std::uint32_t)>& logOf,
                    const std::function<bool(const std::vector<Filename>&)>& onFiles);

    std::vector<Section*> m_vSections;
    CT* m_pOwner;
};

}  // namespace ZORVA

#endif  // ZORVA_USERAPI_CTIMPL_H
