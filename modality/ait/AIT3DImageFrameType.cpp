// The AIT3D image frame type item: the sequence, the four-value Frame Type and the
// nested description, written by hand on the attribute access templates (the Frame
// Type is one list of four texts, each checked against its own table).
#include "modality/ait/AIT3DImageFrameType.h"

#include "attributes/AttributeManager.h"
#include "attributes/AttributeSequence.h"
#include "attributes/AttributeString.h"
#include "core/Array1D.h"
#include "core/ErrorLog.h"
#include "modality/ModalityLists.h"
#include "modules/AttributeAccess.h"
#include "modules/CommonImageDescription.h"

namespace ZORVA {
namespace AIT3DTypes {

class AIT3DImageFrameType::ImplAIT3DImageFrameType {
public:
    Array1D<DcsCodeString> m_vFrameType;  // (0008,9007): none or four values
    CommonImageDescription m_description;
};

namespace {

typedef AIT3DImageFrameType::ImplAIT3DImageFrameType Impl;

const Tag kSequenceTag(0x0018, 0x9329);
const Tag kFrameTypeTag(0x0008, 0x9007);

void AddError(ErrorLog& errorlog, const char* pVR, const Tag& tag, const char* pMessage)
{
    errorlog.AddError(DcsString(pVR), tag, DcsString(pMessage));
}


AIT3DImage::PIXEL_DATA_CHARACTERISTICS PixelDataCode(const DcsString& str)
{
    const AIT3DImage::PIXEL_DATA_CHARACTERISTICS nCode = AIT3DImage::PixelDataCharacteristicsFromText(str);
    return AIT3DImageFrameType::IsValidPixelDataCharacteristics(nCode) ? nCode
                                                                       : AIT3DImage::enumUnknownPixelDataCharacteristics;
}

AIT3DImage::DERIVED_PIXEL_CONTRAST ContrastCode(const DcsString& str)
{
    const AIT3DImage::DERIVED_PIXEL_CONTRAST nCode = AIT3DImage::DerivedPixelContrastFromText(str);
    return AIT3DImageFrameType::IsValidDerivedPixelContrast(nCode) ? nCode
                                                                   : AIT3DImage::enumUnknownDerivedPixelContrast;
}

AIT_IMAGE_CHARACTERISTICS CharacteristicsCode(const DcsString& str)
{
    return static_cast<AIT_IMAGE_CHARACTERISTICS>(AITImageCharacteristicsFromString(str.Get()));
}

}  // namespace

AIT3DImageFrameType::AIT3DImageFrameType() = default;
AIT3DImageFrameType::AIT3DImageFrameType(const AIT3DImageFrameType& frameType) = default;
AIT3DImageFrameType::~AIT3DImageFrameType() = default;

AIT3DImageFrameType& AIT3DImageFrameType::operator=(const AIT3DImageFrameType& frameType)
{
    if (this == &frameType)
        return *this;
    Impl& impl = *m_pImpl;
    const Impl& source = *frameType.m_pImpl;
    if (impl.m_vFrameType.GetSize() != source.m_vFrameType.GetSize()) {
        impl.m_vFrameType.FreeMemory();
        if (source.m_vFrameType.GetSize() != 0 && !impl.m_vFrameType.SetSize(source.m_vFrameType.GetSize(), false))
            impl.m_vFrameType.FreeMemory();
    }
    for (uint32_t i = 0; i < impl.m_vFrameType.GetSize(); ++i)
        impl.m_vFrameType[i] = source.m_vFrameType[i];
    impl.m_description = source.m_description;
    return *this;
}

bool AIT3DImageFrameType::operator==(const AIT3DImageFrameType& frameType) const
{
    const Impl& a = *m_pImpl;
    const Impl& b = *frameType.m_pImpl;
    if (a.m_vFrameType.GetSize() != b.m_vFrameType.GetSize())
        return false;
    for (uint32_t i = 0; i < a.m_vFrameType.GetSize(); ++i)
        if (!(a.m_vFrameType[i] == b.m_vFrameType[i]))
            return false;
    return a.m_description == b.m_description;
}

bool AIT3DImageFrameType::operator!=(const AIT3DImageFrameType& frameType) const
{
    return !(*this == frameType);
}

void AIT3DImageFrameType::FreeMemory()
{
    m_pImpl->m_vFrameType.FreeMemory();
    m_pImpl->m_description.FreeMemory();
}

bool AIT3DImageFrameType::SetAttributes(AttributeManager& manager, ErrorLog& errorlog)
{
    FreeMemory();
    return Read(manager, errorlog, true);
}

bool AIT3DImageFrameType::UpdateAttributes(AttributeManager& manager, ErrorLog& errorlog)
{
    return Read(manager, errorlog, false);
}

bool AIT3DImageFrameType::Read(AttributeManager& manager, ErrorLog& errorlog, bool bStrict)
{
    AttributeSequence* pSequence = nullptr;
    if (!manager.FindAttribute(kSequenceTag, pSequence, false) || !pSequence) {
        if (!bStrict)
            return true;
        AddError(errorlog, "SQ", kSequenceTag, "Missing required attribute AIT 3D Image Frame Type Sequence");
        return false;
    }
    if (pSequence->GetNumberOfItems() != 1 || !(*pSequence)[0]) {
        AddError(errorlog, "SQ", kSequenceTag, "AIT 3D Image Frame Type Sequence must have 1 item");
        return false;
    }
    AttributeManager& item = *(*pSequence)[0];
    ErrorLogPathScope path(errorlog, kSequenceTag);
    Impl& impl = *m_pImpl;
    bool bFrameType = true;

    AttributeString* pFrameType = nullptr;
    if (!item.FindAttribute(kFrameTypeTag, pFrameType, false) || !pFrameType) {
        if (bStrict) {
            AddError(errorlog, "CS", kFrameTypeTag, "Missing required attribute Frame Type");
            bFrameType = false;
        }
    } else if (pFrameType->GetSize() == 0 && !bStrict) {
        // present without values: nothing to take
    } else if (pFrameType->GetSize() != 4) {
        AddError(errorlog, "CS", kFrameTypeTag, "Frame Type must have 4 values");
        bFrameType = false;
    } else if (ModalityLists::SizeList(impl.m_vFrameType, 4)) {
        for (uint32_t i = 0; i < 4; ++i) {
            const DcsString* pValue = (*pFrameType)[i];
            impl.m_vFrameType[i] = pValue ? DcsCodeString(*pValue) : DcsCodeString();
        }
    }

    const bool bDescription =
        bStrict ? impl.m_description.SetAttributes(item, errorlog) : impl.m_description.UpdateAttributes(item, errorlog);
    return bStrict ? bDescription && bFrameType : bDescription;
}

bool AIT3DImageFrameType::GetAttributes(AttributeManager& manager, ErrorLog& errorlog)
{
    AttributeSequence* pSequence = nullptr;
    if (!manager.FindOrCreateAttribute(kSequenceTag, pSequence, true, false) || !pSequence ||
        !pSequence->Allocate(1, &manager) || !(*pSequence)[0]) {
        AddError(errorlog, "SQ", kSequenceTag, "Unable to save AIT 3D Image Frame Type Sequence");
        return false;
    }
    AttributeManager& item = *(*pSequence)[0];
    ErrorLogPathScope path(errorlog, kSequenceTag);
    const Impl& impl = *m_pImpl;
    bool bStored = true;

    if (impl.m_vFrameType.GetSize() == 4) {
        AttributeString* pFrameType = nullptr;
        if (!item.FindOrCreateAttribute(kFrameTypeTag, pFrameType, true, false) || !pFrameType) {
            AddError(errorlog, "CS", kFrameTypeTag, "Missing required attribute Frame Type");
            bStored = false;
        } else if (!pFrameType->SetValue(impl.m_vFrameType)) {
            // A value the attribute refuses is not lost silently.
            AddError(errorlog, "CS", kFrameTypeTag, "Frame Type is invalid");
            bStored = false;
        }
    }

    // The description's write does not change it.
    const bool bDescription = const_cast<CommonImageDescription&>(impl.m_description).GetAttributes(item, errorlog);
    return bDescription && bStored;
}

bool AIT3DImageFrameType::IsValid(AttributeManager& manager, ErrorLog& errorlog)
{
    ErrorLogPathScope path(errorlog, kSequenceTag);
    Impl& impl = *m_pImpl;
    bool bValid = true;
    const Array1D<DcsCodeString>& values = impl.m_vFrameType;
    if (values.GetSize() != 4) {
        AddError(errorlog, "CS", kFrameTypeTag, "Frame Type is required");
        bValid = false;
    } else {
        if (PixelDataCode(values[0]) == AIT3DImage::enumUnknownPixelDataCharacteristics) {
            AddError(errorlog, "CS", kFrameTypeTag, "Frame Type value 1 (Pixel Data Characteristics) is invalid");
            bValid = false;
        }
        if (!IsValidAITImageCharacteristics(values[1].Get())) {
            AddError(errorlog, "CS", kFrameTypeTag, "Frame Type value 2 (Image Charcteristics) is invalid");
            bValid = false;
        }
        if (AIT3DImage::ImageFlavorFromText(values[2]) == AIT3DImage::enumUnknownImageFlavor) {
            AddError(errorlog, "CS", kFrameTypeTag, "Frame Type value 3 (Image Flavor) is invalid");
            bValid = false;
        }
        if (ContrastCode(values[3]) == AIT3DImage::enumUnknownDerivedPixelContrast) {
            AddError(errorlog, "CS", kFrameTypeTag, "Frame Type value 4 (Derived Pixel Contrast) is invalid");
            bValid = false;
        }
    }
    const bool bDescription = impl.m_description.IsValid(manager, errorlog);
    return bValid && bDescription;
}

bool AIT3DImageFrameType::SetFrameType(AIT3DImage::PIXEL_DATA_CHARACTERISTICS nPixelDataCharacteristics,
                                       AIT_IMAGE_CHARACTERISTICS nImageCharacteristics,
                                       AIT3DImage::IMAGE_FLAVOR nImageFlavor,
                                       AIT3DImage::DERIVED_PIXEL_CONTRAST nDerivedPixelContrast)
{
    if (!IsValidPixelDataCharacteristics(nPixelDataCharacteristics) || !IsValidImageFlavor(nImageFlavor) ||
        !IsValidDerivedPixelContrast(nDerivedPixelContrast))
        return false;
    Array1D<DcsCodeString>& values = m_pImpl->m_vFrameType;
    if (!ModalityLists::SizeList(values, 4))
        return false;
    values[0] = DcsCodeString(AIT3DImage::PixelDataCharacteristicsToText(nPixelDataCharacteristics));
    values[1] = DcsCodeString(AITImageCharacteristicsToString(nImageCharacteristics));
    values[2] = DcsCodeString(AIT3DImage::ImageFlavorToText(nImageFlavor));
    values[3] = DcsCodeString(AIT3DImage::DerivedPixelContrastToText(nDerivedPixelContrast));
    return true;
}

bool AIT3DImageFrameType::GetFrameType(AIT3DImage::PIXEL_DATA_CHARACTERISTICS& nPixelDataCharacteristics,
                                       AIT_IMAGE_CHARACTERISTICS& nImageCharacteristics,
                                       AIT3DImage::IMAGE_FLAVOR& nImageFlavor,
                                       AIT3DImage::DERIVED_PIXEL_CONTRAST& nDerivedPixelContrast) const
{
    const Array1D<DcsCodeString>& values = m_pImpl->m_vFrameType;
    if (values.GetSize() != 4)
        return false;
    nPixelDataCharacteristics = PixelDataCode(values[0]);
    nImageCharacteristics = CharacteristicsCode(values[1]);
    nImageFlavor = AIT3DImage::ImageFlavorFromText(values[2]);
    nDerivedPixelContrast = ContrastCode(values[3]);
    return true;
}

bool AIT3DImageFrameType::GetFrameType(DcsString& strPixelDataCharacteristics, DcsString& strImageCharacteristics,
                                       DcsString& strImageFlavor, DcsString& strDerivedPixelContrast) const
{
    const Array1D<DcsCodeString>& values = m_pImpl->m_vFrameType;
    if (values.GetSize() != 4)
        return false;
    strPixelDataCharacteristics = values[0];
    strImageCharacteristics = values[1];
    strImageFlavor = values[2];
    strDerivedPixelContrast = values[3];
    return true;
}

AIT3DImage::PIXEL_DATA_CHARACTERISTICS AIT3DImageFrameType::GetPixelDataCharacteristics() const
{
    const Array1D<DcsCodeString>& values = m_pImpl->m_vFrameType;
    return values.GetSize() == 4 ? PixelDataCode(values[0]) : AIT3DImage::enumUnknownPixelDataCharacteristics;
}

AIT_IMAGE_CHARACTERISTICS AIT3DImageFrameType::GetImageCharacteristics() const
{
    const Array1D<DcsCodeString>& values = m_pImpl->m_vFrameType;
    return values.GetSize() == 4 ? CharacteristicsCode(values[1]) : enumUnknownAITImageCharacteristics;
}

AIT3DImage::IMAGE_FLAVOR AIT3DImageFrameType::GetImageFlavor() const
{
    const Array1D<DcsCodeString>& values = m_pImpl->m_vFrameType;
    return values.GetSize() == 4 ? AIT3DImage::ImageFlavorFromText(values[2]) : AIT3DImage::enumUnknownImageFlavor;
}

AIT3DImage::DERIVED_PIXEL_CONTRAST AIT3DImageFrameType::GetDerivedPixelContrast() const
{
    const Array1D<DcsCodeString>& values = m_pImpl->m_vFrameType;
    return values.GetSize() == 4 ? ContrastCode(values[3]) : AIT3DImage::enumUnknownDerivedPixelContrast;
}

bool AIT3DImageFrameType::SetCommonImageDescription(const CommonImageDescription& description)
{
    m_pImpl->m_description = description;
    return true;
}

bool AIT3DImageFrameType::GetCommonImageDescription(CommonImageDescription& description) const
{
    description = m_pImpl->m_description;
    return true;
}

CommonImageDescription* AIT3DImageFrameType::GetCommonImageDescription()
{
    return &m_pImpl->m_description;
}

const CommonImageDescription* AIT3DImageFrameType::GetCommonImageDescription() const
{
    return &m_pImpl->m_description;
}

bool AIT3DImageFrameType::IsValidPixelDataCharacteristics(AIT3DImage::PIXEL_DATA_CHARACTERISTICS nCode)
{
    return nCode == AIT3DImage::enumOriginal || nCode == AIT3DImage::enumDerived;
}

bool AIT3DImageFrameType::IsValidImageFlavor(AIT3DImage::IMAGE_FLAVOR nCode)
{
    return nCode == AIT3DImage::enumProjection || nCode == AIT3DImage::enumVolume;
}

bool AIT3DImageFrameType::IsValidDerivedPixelContrast(AIT3DImage::DERIVED_PIXEL_CONTRAST nCode)
{
    return nCode >= AIT3DImage::enumAddition && nCode <= AIT3DImage::enumNone;
}

AIT3DImageFrameType::ImplAIT3DImageFrameType* AIT3DImageFrameType::GetImpl()
{
    return m_pImpl.Get();
}

const AIT3DImageFrameType::ImplAIT3DImageFrameType* AIT3DImageFrameType::GetImpl() const
{
    return m_pImpl.Get();
}

}  // namespace AIT3DTypes
}  // namespace ZORVA
