// The CT image frame type item: the sequence, the four-value Frame Type, the optional
// basis materials and the nested description. Nothing here fits a field table (the
// Frame Type is one list of four texts checked as a whole), so all is written by hand
// on the attribute access templates.
#include "modality/ct/CTImageFrameType.h"

#include <memory>
#include <string>

#include "attributes/AttributeManager.h"
#include "attributes/AttributeSequence.h"
#include "attributes/AttributeString.h"
#include "core/Array1D.h"
#include "core/ErrorLog.h"
#include "modality/ModalityLists.h"
#include "modules/CodeSequence.h"
#include "modules/CommonImageDescription.h"
#include "modules/ImageTypeValues.h"
#include "modules/ModuleFields.h"

namespace ZORVA {
namespace CTTypes {

class CTImageFrameType::ImplCTImageFrameType {
public:
    ImplCTImageFrameType() = default;
    ImplCTImageFrameType(const ImplCTImageFrameType& other)
        : m_vFrameType(other.m_vFrameType),
          m_pBasisMaterials(other.m_pBasisMaterials ? new CodeSequence(*other.m_pBasisMaterials) : nullptr),
          m_description(other.m_description)
    {
    }
    ImplCTImageFrameType& operator=(const ImplCTImageFrameType&) = delete;

    Array1D<DcsString> m_vFrameType;               // (0008,9007): none or four texts
    std::unique_ptr<CodeSequence> m_pBasisMaterials;  // (4010,1045), optional
    CommonImageDescription m_description;
};

namespace {

typedef CTImageFrameType::ImplCTImageFrameType Impl;

const Tag kSequenceTag(0x0018, 0x9329);
const Tag kFrameTypeTag(0x0008, 0x9007);
const Tag kBasisMaterialsTag(0x4010, 0x1045);

typedef ModuleFields::Detail::ValueOps<Array1D<DcsString>> ListOps;

void AddError(ErrorLog& errorlog, const char* pVR, const Tag& tag, const char* pMessage)
{
    errorlog.AddError(DcsString(pVR), tag, DcsString(pMessage));
}


CTImage::PIXEL_DATA_CHARACTERISTICS PixelDataCode(const DcsString& str)
{
    const CTImage::PIXEL_DATA_CHARACTERISTICS nCode = CTImage::PixelDataCharacteristicsFromText(str);
    return CTImageFrameType::IsValidPixelDataCharacteristics(nCode) ? nCode
                                                                    : CTImage::enumUnknownPixelDataCharacteristics;
}

CTImage::DERIVED_PIXEL_CONTRAST ContrastCode(const DcsString& str)
{
    const CTImage::DERIVED_PIXEL_CONTRAST nCode = CTImage::DerivedPixelContrastFromText(str);
    return CTImageFrameType::IsValidDerivedPixelContrast(nCode) ? nCode : CTImage::enumUnknownDerivedPixelContrast;
}

}  // namespace

CTImageFrameType::CTImageFrameType() = default;
CTImageFrameType::CTImageFrameType(const CTImageFrameType& frameType) = default;
CTImageFrameType::~CTImageFrameType() = default;

CTImageFrameType& CTImageFrameType::operator=(const CTImageFrameType& frameType)
{
    if (this != &frameType)
        m_pImpl = frameType.m_pImpl;
    return *this;
}

bool CTImageFrameType::operator==(const CTImageFrameType& frameType) const
{
    const Impl& a = *m_pImpl;
    const Impl& b = *frameType.m_pImpl;
    if (static_cast<bool>(a.m_pBasisMaterials) != static_cast<bool>(b.m_pBasisMaterials))
        return false;
    if (a.m_pBasisMaterials && !(*a.m_pBasisMaterials == *b.m_pBasisMaterials))
        return false;
    return ListOps::Equal(a.m_vFrameType, b.m_vFrameType) && a.m_description == b.m_description;
}

bool CTImageFrameType::operator!=(const CTImageFrameType& frameType) const
{
    return !(*this == frameType);
}

void CTImageFrameType::FreeMemory()
{
    m_pImpl->m_pBasisMaterials.reset();
    m_pImpl->m_vFrameType.FreeMemory();
    m_pImpl->m_description.FreeMemory();
}

bool CTImageFrameType::SetAttributes(AttributeManager& manager, ErrorLog& errorlog)
{
    FreeMemory();
    return Read(manager, errorlog, true);
}

bool CTImageFrameType::UpdateAttributes(AttributeManager& manager, ErrorLog& errorlog)
{
    return Read(manager, errorlog, false);
}

bool CTImageFrameType::Read(AttributeManager& manager, ErrorLog& errorlog, bool bStrict)
{
    AttributeSequence* pSequence = nullptr;
    if (!FindAttributeCheckVM<AttributeSequence>(kSequenceTag, DcsString("SQ"), 1, pSequence, manager, errorlog,
                                                 bStrict, "Missing required attribute CT Image Frame Type Sequence",
                                                 "CT Image Frame Type Sequence must have a VM of 1", false, false,
                                                 false))
        return !bStrict && !pSequence;
    if (pSequence->GetNumberOfItems() != 1 || !(*pSequence)[0]) {
        AddError(errorlog, "SQ", kSequenceTag, "CT Image Frame Type Sequence must have 1 item");
        return false;
    }
    AttributeManager& item = *(*pSequence)[0];
    ErrorLogPathScope path(errorlog, kSequenceTag);
    Impl& impl = *m_pImpl;
    bool bResult = true;

    AttributeString* pFrameType = nullptr;
    if (!item.FindAttribute(kFrameTypeTag, pFrameType, false) || !pFrameType) {
        if (bStrict) {
            AddError(errorlog, "CS", kFrameTypeTag, "Missing required attribute Frame Type");
            bResult = false;
        }
    } else if (pFrameType->GetSize() == 0 && !bStrict) {
        // present without values: nothing to take
    } else if (pFrameType->GetSize() != 4) {
        AddError(errorlog, "CS", kFrameTypeTag, "Frame Type must have 4 values");
        if (bStrict)
            bResult = false;
    } else if (ModalityLists::SizeList(impl.m_vFrameType, 4)) {
        for (uint32_t i = 0; i < 4; ++i) {
            const DcsString* pValue = (*pFrameType)[i];
            impl.m_vFrameType[i] = pValue ? *pValue : DcsString();
        }
    }

    AttributeSequence* pBasis = nullptr;
    if (FindAttributeCheckVM<AttributeSequence>(kBasisMaterialsTag, DcsString("SQ"), 1, pBasis, item, errorlog, false,
                                                "Missing required attribute Basis Materials Sequence",
                                                "Basis Materials Sequence must have a VM of 1", false, false, false) &&
        pBasis->GetNumberOfItems() == 1 && (*pBasis)[0]) {
        ErrorLogPathScope basisPath(errorlog, kBasisMaterialsTag);
        if (!impl.m_pBasisMaterials)
            impl.m_pBasisMaterials.reset(new CodeSequence());
        AttributeManager& basisItem = *(*pBasis)[0];
        const bool bBasis = bStrict ? impl.m_pBasisMaterials->SetAttributes(basisItem, errorlog)
                                    : impl.m_pBasisMaterials->UpdateAttributes(basisItem, errorlog);
        bResult = bBasis && bResult;
    }

    const bool bDescription =
        bStrict ? impl.m_description.SetAttributes(item, errorlog) : impl.m_description.UpdateAttributes(item, errorlog);
    return bDescription && bResult;
}

bool CTImageFrameType::GetAttributes(AttributeManager& manager, ErrorLog& errorlog)
{
    const int nErrors = errorlog.NumErrors();
    AttributeSequence* pSequence = nullptr;
    if (!manager.FindOrCreateAttribute(kSequenceTag, pSequence, true, false) || !pSequence ||
        !pSequence->Allocate(1, &manager) || !(*pSequence)[0]) {
        AddError(errorlog, "SQ", kSequenceTag, "Unable to save CT Image Frame Type Sequence to manager");
        return false;
    }
    AttributeManager& item = *(*pSequence)[0];
    ErrorLogPathScope path(errorlog, kSequenceTag);
    const Impl& impl = *m_pImpl;
    bool bResult = true;

    if (impl.m_vFrameType.GetSize() == 4) {
        AttributeString* pFrameType = nullptr;
        if (!item.FindOrCreateAttribute(kFrameTypeTag, pFrameType, true, false) || !pFrameType ||
            !pFrameType->SetValue(impl.m_vFrameType, AttributeString::enumCS))
            AddError(errorlog, "CS", kFrameTypeTag, "Unable to save Frame Type to manager");
    }

    if (impl.m_pBasisMaterials) {
        AttributeSequence* pBasis = nullptr;
        if (!item.FindOrCreateAttribute(kBasisMaterialsTag, pBasis, true, false) || !pBasis ||
            !pBasis->Allocate(1, &item) || !(*pBasis)[0]) {
            AddError(errorlog, "SQ", kBasisMaterialsTag, "Unable to save Basis Materials Sequence to manager");
        } else {
            ErrorLogPathScope basisPath(errorlog, kBasisMaterialsTag);
            bResult = impl.m_pBasisMaterials->GetAttributes(*(*pBasis)[0], errorlog);
        }
    }

    // The description's write does not change it.
    bResult = const_cast<CommonImageDescription&>(impl.m_description).GetAttributes(item, errorlog) && bResult;
    return bResult && errorlog.NumErrors() == nErrors;
}

bool CTImageFrameType::IsValid(AttributeManager& manager, ErrorLog& errorlog)
{
    Impl& impl = *m_pImpl;
    bool bValid = true;
    if (impl.m_vFrameType.GetSize() != 4) {
        AddError(errorlog, "CS", kFrameTypeTag, "Frame Type is required");
        bValid = false;
    } else {
        const Array1D<DcsString>& values = impl.m_vFrameType;
        const bool bTexts = PixelDataCode(values[0]) != CTImage::enumUnknownPixelDataCharacteristics &&
                            IsValidOOIImageCharacteristicsText(values[1]) &&
                            CTImage::ImageFlavorFromText(values[2]) != CTImage::enumUnknownImageFlavor &&
                            ContrastCode(values[3]) != CTImage::enumUnknownDerivedPixelContrast;
        if (!bTexts) {
            AddError(errorlog, "CS", kFrameTypeTag, "Frame Type is invalid");
            bValid = false;
        }
    }
    {
        ErrorLogPathScope basisPath(errorlog, kBasisMaterialsTag);
        if (impl.m_pBasisMaterials && !impl.m_pBasisMaterials->IsValid(manager, errorlog))
            bValid = false;
    }
    return impl.m_description.IsValid(manager, errorlog) && bValid;
}

bool CTImageFrameType::SetFrameType(CTImage::PIXEL_DATA_CHARACTERISTICS nPixelDataCharacteristics,
                                    ImageCharacteristics::OOI_IMAGE_CHARACTERISTICS nOOIImageCharacteristics,
                                    CTImage::IMAGE_FLAVOR nImageFlavor,
                                    CTImage::DERIVED_PIXEL_CONTRAST nDerivedPixelContrast)
{
    if (!IsValidPixelDataCharacteristics(nPixelDataCharacteristics) ||
        !IsValidOOIImageCharacteristics(nOOIImageCharacteristics) || !IsValidImageFlavor(nImageFlavor) ||
        !IsValidDerivedPixelContrast(nDerivedPixelContrast))
        return false;
    Array1D<DcsString>& values = m_pImpl->m_vFrameType;
    if (!ModalityLists::SizeList(values, 4))
        return false;
    values[0] = CTImage::PixelDataCharacteristicsToText(nPixelDataCharacteristics);
    OOIImageCharacteristicsToString(values[1], nOOIImageCharacteristics);
    values[2] = CTImage::ImageFlavorToText(nImageFlavor);
    values[3] = CTImage::DerivedPixelContrastToText(nDerivedPixelContrast);
    return true;
}

bool CTImageFrameType::GetFrameType(CTImage::PIXEL_DATA_CHARACTERISTICS& nPixelDataCharacteristics,
                                    ImageCharacteristics::OOI_IMAGE_CHARACTERISTICS& nOOIImageCharacteristics,
                                    CTImage::IMAGE_FLAVOR& nImageFlavor,
                                    CTImage::DERIVED_PIXEL_CONTRAST& nDerivedPixelContrast) const
{
    const Array1D<DcsString>& values = m_pImpl->m_vFrameType;
    if (values.GetSize() != 4)
        return false;
    nPixelDataCharacteristics = PixelDataCode(values[0]);
    nOOIImageCharacteristics = OOIImageCharacteristicsFromString(values[1]);
    nImageFlavor = CTImage::ImageFlavorFromText(values[2]);
    nDerivedPixelContrast = ContrastCode(values[3]);
    return true;
}

bool CTImageFrameType::GetFrameType(DcsString& strPixelDataCharacteristics, DcsString& strOOIImageCharacteristics,
                                    DcsString& strImageFlavor, DcsString& strDerivedPixelContrast) const
{
    const Array1D<DcsString>& values = m_pImpl->m_vFrameType;
    if (values.GetSize() != 4)
        return false;
    strPixelDataCharacteristics = values[0];
    strOOIImageCharacteristics = values[1];
    strImageFlavor = values[2];
    strDerivedPixelContrast = values[3];
    return true;
}

bool CTImageFrameType::SetBasisMaterialsCodeSequence(const CodeSequence& basisMaterials)
{
    AllocateBasisMaterialsCodeSequence();
    *m_pImpl->m_pBasisMaterials = basisMaterials;
    return true;
}

bool CTImageFrameType::GetBasisMaterialsCodeSequence(CodeSequence& basisMaterials) const
{
    if (!m_pImpl->m_pBasisMaterials)
        return false;
    basisMaterials = *m_pImpl->m_pBasisMaterials;
    return true;
}

CodeSequence* CTImageFrameType::GetBasisMaterialsCodeSequence()
{
    return m_pImpl->m_pBasisMaterials.get();
}

const CodeSequence* CTImageFrameType::GetBasisMaterialsCodeSequence() const
{
    return m_pImpl->m_pBasisMaterials.get();
}

void CTImageFrameType::AllocateBasisMaterialsCodeSequence()
{
    if (!m_pImpl->m_pBasisMaterials)
        m_pImpl->m_pBasisMaterials.reset(new CodeSequence());
}

void CTImageFrameType::DeleteBasisMaterialsCodeSequence()
{
    m_pImpl->m_pBasisMaterials.reset();
}

bool CTImageFrameType::SetCommonImageDescription(const CommonImageDescription& description)
{
    m_pImpl->m_description = description;
    return true;
}

bool CTImageFrameType::GetCommonImageDescription(CommonImageDescription& description) const
{
    description = m_pImpl->m_description;
    return true;
}

CommonImageDescription* CTImageFrameType::GetCommonImageDescription()
{
    return &m_pImpl->m_description;
}

const CommonImageDescription* CTImageFrameType::GetCommonImageDescription() const
{
    return &m_pImpl->m_description;
}

bool CTImageFrameType::IsValidPixelDataCharacteristics(CTImage::PIXEL_DATA_CHARACTERISTICS nCode)
{
    return nCode == CTImage::enumOriginal || nCode == CTImage::enumDerived;
}

bool CTImageFrameType::IsValidImageFlavor(CTImage::IMAGE_FLAVOR nCode)
{
    return nCode == CTImage::enumProjection || nCode == CTImage::enumVolume;
}

bool CTImageFrameType::IsValidDerivedPixelContrast(CTImage::DERIVED_PIXEL_CONTRAST nCode)
{
    return nCode >= CTImage::enumAddition && nCode <= CTImage::enumNone;
}

CTImageFrameType::ImplCTImageFrameType* CTImageFrameType::GetImpl()
{
    return m_pImpl.Get();
}

const CTImageFrameType::ImplCTImageFrameType* CTImageFrameType::GetImpl() const
{
    return m_pImpl.Get();
}

}  // namespace CTTypes
}  // namespace ZORVA
