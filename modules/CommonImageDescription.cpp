// The common image description on a field table; the defined terms are checked by
// hand.
#include "modules/CommonImageDescription.h"

#include "attributes/AttributeManager.h"
#include "core/DcsTextValues.h"
#include "core/ErrorLog.h"
#include "modules/EnumeratedTerms.h"
#include "modules/ModuleFields.h"

namespace ZORVA {

class CommonImageDescription::ImplCommonImageDescription {
public:
    DcsCodeString m_strPixelPresentation;                 // (0008,9205)
    DcsCodeString m_strVolumetricProperties;              // (0008,9206)
    DcsCodeString m_strVolumeBasedCalculationTechnique;   // (0008,9207)
};

namespace {

using namespace ModuleFields;
typedef CommonImageDescription::ImplCommonImageDescription Impl;

// Each attribute: exactly one value, required in the strict read; written as one CS
// value, the later attributes only while the earlier ones were written.
constexpr FieldOf<Impl, DcsCodeString> kPixelPresentation(
    &Impl::m_strPixelPresentation,
    {0x0008, 0x9205, "Pixel Presentation", "CS", enumType1, enumReadOneValue, enumWriteValue, enumValidateNone,
     {"Missing required attribute Pixel Presentation", "Pixel Presentation must have 1 value",
      "Unable to save Pixel Presentation to manager", "Pixel Presentation is invalid",
      "Pixel Presentation must have a valid value"}});
constexpr FieldOf<Impl, DcsCodeString> kVolumetricProperties(
    &Impl::m_strVolumetricProperties,
    {0x0008, 0x9206, "Volumetric Properties", "CS", enumType1, enumReadOneValue, enumWriteValue, enumValidateNone,
     {"Missing required attribute Volumetric Properties", "Volumetric Properties must have 1 value",
      "Unable to save Volumetric Properties to manager", "Volumetric Properties is invalid",
      "Volumetric Properties must have a valid value"}},
    {nullptr, nullptr, nullptr, true});
constexpr FieldOf<Impl, DcsCodeString> kVolumeBasedCalculationTechnique(
    &Impl::m_strVolumeBasedCalculationTechnique,
    {0x0008, 0x9207, "Volume Based Calculation Technique", "CS", enumType1, enumReadOneValue, enumWriteValue,
     enumValidateNone,
     {"Missing required attribute Volume Based Calculation Technique",
      "Volume Based Calculation Technique must have 1 value",
      "Unable to save Volume Based Calculation Technique to manager", "Volume Based Calculation Technique is invalid",
      "Volume Based Calculation Technique must have a valid value"}},
    {nullptr, nullptr, nullptr, true});
constexpr const Field<Impl>* kFields[] = {&kPixelPresentation, &kVolumetricProperties,
                                          &kVolumeBasedCalculationTechnique};
constexpr FieldTable<Impl> kTable(kFields);

const char* const kPresentationTexts[] = {"COLOR", "MONOCHROME", "MIXED"};
const char* const kPropertiesTexts[] = {"VOLUME", "SAMPLED", "DISTORTED", "MIXED"};
const char* const kTechniqueTexts[] = {"MAX_IP", "MIN_IP", "VOLUME_RENDER", "SURFACE_RENDER",
                                       "MPR",    "CURVED_MPR", "NONE",      "MIXED"};
const EnumeratedTerms kPresentation(kPresentationTexts);
const EnumeratedTerms kProperties(kPropertiesTexts);
const EnumeratedTerms kTechnique(kTechniqueTexts);

// The terms of the table's fields, in table order.
const EnumeratedTerms* const kTermsOfField[] = {&kPresentation, &kProperties, &kTechnique};
DcsCodeString Impl::* const kMemberOfField[] = {&Impl::m_strPixelPresentation, &Impl::m_strVolumetricProperties,
                                                &Impl::m_strVolumeBasedCalculationTechnique};

// Strict: the first failure ends the read. Lenient: every attribute is tried.
bool Read(Impl& record, AttributeManager& manager, ErrorLog& errorlog, bool bStrict)
{
    for (size_t i = 0; i < kTable.GetSize(); ++i)
        if (!kTable[i].Read(record, manager, errorlog, bStrict) && bStrict)
            return false;
    return true;
}

bool Store(DcsCodeString& target, const EnumeratedTerms& terms, int nValue)
{
    if (!terms.InRange(nValue))
        return false;
    target = DcsCodeString(terms.TextOf(nValue));
    return true;
}

}  // namespace

CommonImageDescription::CommonImageDescription() = default;

CommonImageDescription::CommonImageDescription(const CommonImageDescription& description) = default;

CommonImageDescription::~CommonImageDescription() = default;

CommonImageDescription& CommonImageDescription::operator=(const CommonImageDescription& description)
{
    if (this != &description)
        m_pImpl = description.m_pImpl;
    return *this;
}

bool CommonImageDescription::operator==(const CommonImageDescription& description) const
{
    return kTable.Equal(*m_pImpl, *description.m_pImpl);
}

bool CommonImageDescription::operator!=(const CommonImageDescription& description) const
{
    return !(*this == description);
}

void CommonImageDescription::FreeMemory()
{
    kTable.Free(*m_pImpl);
}

bool CommonImageDescription::SetAttributes(AttributeManager& manager, ErrorLog& errorlog)
{
    FreeMemory();
    return Read(*m_pImpl, manager, errorlog, true);
}

bool CommonImageDescription::GetAttributes(AttributeManager& manager, ErrorLog& errorlog)
{
    return kTable.Write(*m_pImpl, manager, errorlog).AllFieldsOk();
}

bool CommonImageDescription::UpdateAttributes(AttributeManager& manager, ErrorLog& errorlog)
{
    return Read(*m_pImpl, manager, errorlog, false);
}

bool CommonImageDescription::IsValid(AttributeManager& /*manager*/, ErrorLog& errorlog)
{
    bool bValid = true;
    for (size_t i = 0; i < kTable.GetSize(); ++i) {
        if (kTermsOfField[i]->ValueOf((*m_pImpl).*kMemberOfField[i]) != 0)
            continue;
        ModuleFields::Detail::LogFieldText(errorlog, kTable[i].Spec(), kTable[i].Spec().texts.pMustHaveValue);
        bValid = false;
    }
    return bValid;
}

bool CommonImageDescription::SetPixelPresentation(PIXEL_PRESENTATION nPresentation)
{
    return Store(m_pImpl->m_strPixelPresentation, kPresentation, nPresentation);
}

bool CommonImageDescription::SetVolumetricProperties(VOLUMETRIC_PROPERTIES nProperties)
{
    return Store(m_pImpl->m_strVolumetricProperties, kProperties, nProperties);
}

bool CommonImageDescription::SetVolumeBasedCalculationTechnique(VOLUME_BASED_CALCULATION_TECHNIQUE nTechnique)
{
    return Store(m_pImpl->m_strVolumeBasedCalculationTechnique, kTechnique, nTechnique);
}

CommonImageDescription::PIXEL_PRESENTATION CommonImageDescription::GetPixelPresentation() const
{
    return static_cast<PIXEL_PRESENTATION>(kPresentation.ValueOf(m_pImpl->m_strPixelPresentation));
}

CommonImageDescription::VOLUMETRIC_PROPERTIES CommonImageDescription::GetVolumetricProperties() const
{
    return static_cast<VOLUMETRIC_PROPERTIES>(kProperties.ValueOf(m_pImpl->m_strVolumetricProperties));
}

CommonImageDescription::VOLUME_BASED_CALCULATION_TECHNIQUE
CommonImageDescription::GetVolumeBasedCalculationTechnique() const
{
    return static_cast<VOLUME_BASED_CALCULATION_TECHNIQUE>(
        kTechnique.ValueOf(m_pImpl->m_strVolumeBasedCalculationTechnique));
}

DcsString CommonImageDescription::GetPixelPresentationAsString() const
{
    return DcsString(m_pImpl->m_strPixelPresentation);
}

DcsString CommonImageDescription::GetVolumetricPropertiesAsString() const
{
    return DcsString(m_pImpl->m_strVolumetricProperties);
}

DcsString CommonImageDescription::GetVolumeBasedCalculationTechniqueAsString() const
{
    return DcsString(m_pImpl->m_strVolumeBasedCalculationTechnique);
}

}  // namespace ZORVA
