// Image Type values 1 and 2 with the on/off state of the part.
#include "modules/ImageType.h"

#include "attributes/AttributeManager.h"
#include "attributes/AttributeString.h"
#include "core/Array1D.h"
#include "core/DcsValueTypes.h"
#include "core/ErrorLog.h"
#include "modules/ImageTypeValues.h"
#include "modules/ModuleFields.h"

namespace ZORVA {

class ImageType::ImageTypeImpl {
public:
    int m_nState = 0;                         // 0 enabled, 1 switched off
    Array1D<DcsCodeString> m_vImageType;  // (0008,0008): none, value 1, or values 1 and 2
};

namespace {

using namespace ModuleFields;
typedef ImageType::ImageTypeImpl Impl;

const int kEnabled = 0;
const int kDisabled = 1;
const Tag kImageTypeTag(0x0008, 0x0008);

void LogImageType(ErrorLog& errorlog, const char* pText)
{
    errorlog.AddError(DcsString("CS"), kImageTypeTag, DcsString(pText));
}

// Value 1, then value 2 when held; both checks run.
bool ValidateValues(const Impl& record, ErrorLog& errorlog)
{
    const Array1D<DcsCodeString>& values = record.m_vImageType;
    bool bValid = true;
    if (values.GetSize() >= 1 && !values[0].IsValid()) {
        LogImageType(errorlog, "Image Type's Value 1, Pixel Data Characteristics, is invalid");
        bValid = false;
    }
    if (values.GetSize() >= 2 && !values[1].IsValid()) {
        LogImageType(errorlog, "Image Type's Value 2, Image Characteristics is invalid");
        bValid = false;
    }
    return bValid;
}

// Read by hand (only the first two values are kept); written as all held values with
// the CS check of the array setter; validated per value.
constexpr FieldOf<Impl, Array1D<DcsCodeString>> kImageType(
    &Impl::m_vImageType,
    {0x0008, 0x0008, "Image Type", "CS", enumType3, enumReadNone, enumWriteValue, enumValidateNone,
     {nullptr, nullptr, "Failed to allocate Image Type in attribute manager",
      "Image Type failed to save data to attribute manager", nullptr, nullptr}},
    {nullptr, nullptr, nullptr, false, nullptr, &ValidateValues});
constexpr const Field<Impl>* kFields[] = {&kImageType};
constexpr FieldTable<Impl> kTable(kFields);

// The shared read of SetAttributes and UpdateAttributes; the values are not emptied first.
bool ReadValues(Impl& record, AttributeManager& manager, ErrorLog& errorlog)
{
    AttributeString* pAttribute = nullptr;
    if (!manager.FindAttribute(kImageTypeTag, pAttribute, false) || !pAttribute)
        return true;
    const uint32_t nValues = pAttribute->GetSize();
    if (nValues == 0) {
        LogImageType(errorlog, "Image Type must have at least 1 value");
        return false;
    }
    const uint32_t nKept = nValues >= 2 ? 2 : 1;
    Array1D<DcsCodeString>& values = record.m_vImageType;
    if (!values.SetSize(nKept, false)) {
        errorlog.AddError(DcsString("Failed allocating memory"));
        return false;
    }
    for (uint32_t i = 0; i < nKept; ++i) {
        const DcsString* pValue = (*pAttribute)[i];
        values[i] = pValue ? DcsCodeString(*pValue) : DcsCodeString();
    }
    return true;
}

}  // namespace

ImageType::ImageType() = default;

ImageType::ImageType(const ImageType& imagetype) = default;

ImageType::~ImageType() = default;

ImageType& ImageType::operator=(const ImageType& imagetype)
{
    if (this != &imagetype)
        m_pImageType = imagetype.m_pImageType;
    return *this;
}

bool ImageType::operator==(const ImageType& imagetype) const
{
    const Impl& mine = *m_pImageType;
    const Impl& other = *imagetype.m_pImageType;
    if (mine.m_nState == kDisabled)
        return other.m_nState == kDisabled;
    return mine.m_nState == other.m_nState && kTable.Equal(mine, other);
}

bool ImageType::operator!=(const ImageType& imagetype) const
{
    return !(*this == imagetype);
}

void ImageType::Reset()
{
    m_pImageType->m_nState = kDisabled;
    m_pImageType->m_vImageType.FreeMemory();
}

void ImageType::Enable()
{
    m_pImageType->m_nState = kEnabled;
}

void ImageType::FreeMemory()
{
    m_pImageType->m_vImageType.FreeMemory();
}

bool ImageType::SetAttributes(AttributeManager& manager, ErrorLog& errorlog)
{
    if (m_pImageType->m_nState != kEnabled)
        return true;
    const int nErrors = errorlog.NumErrors();
    ReadValues(*m_pImageType, manager, errorlog);
    return errorlog.NumErrors() == nErrors;
}

bool ImageType::GetAttributes(AttributeManager& manager, ErrorLog& errorlog)
{
    if (m_pImageType->m_nState != kEnabled)
        return true;
    return static_cast<bool>(kTable.Write(*m_pImageType, manager, errorlog));
}

bool ImageType::UpdateAttributes(AttributeManager& manager, ErrorLog& errorlog)
{
    return ImageType::SetAttributes(manager, errorlog);
}

bool ImageType::IsValid(AttributeManager& /*manager*/, ErrorLog& errorlog)
{
    if (m_pImageType->m_nState != kEnabled)
        return true;
    return static_cast<bool>(kTable.Validate(*m_pImageType, errorlog));
}

bool ImageType::SetImageType(PIXEL_DATA_CHARACTERISTICS nPixelDataCharacteristics)
{
    if (m_pImageType->m_nState != kEnabled || !IsValidPixelDataCharacteristics(nPixelDataCharacteristics))
        return false;
    DcsString strText;
    Array1D<DcsCodeString> values(1);
    if (values.GetSize() != 1)
        return false;
    values[0] = DcsCodeString(PixelDataCharacteristicsToString(strText, nPixelDataCharacteristics));
    m_pImageType->m_vImageType = values;
    return true;
}

bool ImageType::SetImageType(PIXEL_DATA_CHARACTERISTICS nPixelDataCharacteristics,
                             IMAGE_CHARACTERISTICS nImageCharacteristics)
{
    if (m_pImageType->m_nState != kEnabled || !IsValidPixelDataCharacteristics(nPixelDataCharacteristics) ||
        !IsValidPrimarySecondary(nImageCharacteristics))
        return false;
    DcsString strText;
    Array1D<DcsCodeString> values(2);
    if (values.GetSize() != 2)
        return false;
    values[0] = DcsCodeString(PixelDataCharacteristicsToString(strText, nPixelDataCharacteristics));
    values[1] = DcsCodeString(PrimarySecondaryToString(strText, nImageCharacteristics));
    m_pImageType->m_vImageType = values;
    return true;
}

ImageType::PIXEL_DATA_CHARACTERISTICS ImageType::GetPixelDataCharacteristics() const
{
    const Impl& record = *m_pImageType;
    if (record.m_nState != kEnabled || record.m_vImageType.GetSize() == 0)
        return enumUnknownPixelDataCharacteristics;
    return PixelDataCharacteristicsFromString(record.m_vImageType[0]);
}

DcsString ImageType::GetPixelDataCharacteristicsAsString() const
{
    const Impl& record = *m_pImageType;
    if (record.m_nState != kEnabled || record.m_vImageType.GetSize() == 0)
        return DcsString();
    return DcsString(record.m_vImageType[0]);
}

bool ImageType::GetImageType(PIXEL_DATA_CHARACTERISTICS& nPixelDataCharacteristics,
                             IMAGE_CHARACTERISTICS& nImageCharacteristics) const
{
    const Impl& record = *m_pImageType;
    if (record.m_nState != kEnabled || record.m_vImageType.GetSize() < 2)
        return false;
    nPixelDataCharacteristics = PixelDataCharacteristicsFromString(record.m_vImageType[0]);
    nImageCharacteristics = static_cast<IMAGE_CHARACTERISTICS>(PrimarySecondaryFromString(record.m_vImageType[1]));
    return true;
}

bool ImageType::GetImageType(DcsString& strPixelDataCharacteristics, DcsString& strImageCharacteristics) const
{
    const Impl& record = *m_pImageType;
    if (record.m_nState != kEnabled || record.m_vImageType.GetSize() < 2)
        return false;
    strPixelDataCharacteristics = record.m_vImageType[0];
    strImageCharacteristics = record.m_vImageType[1];
    return true;
}

void ImageType::DeleteImageType()
{
    m_pImageType->m_vImageType.FreeMemory();
}

}  // namespace ZORVA
