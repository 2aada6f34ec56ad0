// The X-ray equipment module on its field table; the DICOS version rule of Effective
// Energy, the enumerations, the checks of the coded values and the equality within a
// tolerance are written by hand.
#include "modality/dx/XRayEquipmentModule.h"

#include <cmath>
#include <sstream>

#include "attributes/AttributeManager.h"
#include "core/Array1D.h"
#include "core/ErrorLog.h"
#include "dicosfile/AttributeHelpers.h"
#include "modality/dx/DXValueLists.h"
#include "modules/DicosVersionIsV02OrV02A.h"
#include "modules/ModuleFields.h"

namespace ZORVA {

class XRayEquipmentModule::ImplXR {
public:
    virtual ~ImplXR() = default;

    virtual void SetEffectiveEnergy(float fValue) { m_fEffectiveEnergy = fValue; }
    virtual void SetDistanceG0FromXRaySource(float fValue) { Store(m_fDistanceG0, m_bHasDistanceG0, fValue); }
    virtual void SetDistanceG1FromXRaySource(float fValue) { Store(m_fDistanceG1, m_bHasDistanceG1, fValue); }
    virtual void SetG0AbsorptionPeriod(float fValue) { Store(m_fG0Period, m_bHasG0Period, fValue); }
    virtual void SetG1PhasePeriod(float fValue) { Store(m_fG1Period, m_bHasG1Period, fValue); }
    virtual void SetG2AnalyzerPeriod(float fValue) { Store(m_fG2Period, m_bHasG2Period, fValue); }
    virtual void SetVisibility(float fValue) { Store(m_fVisibility, m_bHasVisibility, fValue); }

    DcsShortText m_strMaskCharacteristics;  // (4300,0906)
    bool m_bHasMaskCharacteristics = false;
    DcsCodeString m_strTypeOfG0;  // (4300,0904)
    bool m_bHasTypeOfG0 = false;
    DcsCodeString m_strTypeOfG1;  // (4300,0910)
    bool m_bHasTypeOfG1 = false;
    DcsCodeString m_strTypeOfG2;  // (4300,0914)
    bool m_bHasTypeOfG2 = false;
    DcsCodeString m_strPhaseAlgorithm;  // (4300,0938)
    bool m_bHasPhaseAlgorithm = false;
    DcsCodeString m_strDarkAlgorithm;  // (4300,0940)
    bool m_bHasDarkAlgorithm = false;
    float m_fEffectiveEnergy = 0.0f;  // (4300,0902), always present
    float m_fDistanceG0 = 0.0f;       // (4300,0908)
    bool m_bHasDistanceG0 = false;
    float m_fDistanceG1 = 0.0f;  // (4300,0912)
    bool m_bHasDistanceG1 = false;
    float m_fG0Period = 0.0f;  // (4300,0918)
    bool m_bHasG0Period = false;
    float m_fG1Period = 0.0f;  // (4300,0920)
    bool m_bHasG1Period = false;
    float m_fG2Period = 0.0f;  // (4300,0922)
    bool m_bHasG2Period = false;
    float m_fVisibility = 0.0f;  // (4300,0924)
    bool m_bHasVisibility = false;
    Array1D<float> m_vAbsorptionDetectorSize;  // (4300,0926), 2 values
    Array1D<float> m_vAbsorptionVoxelSize;     // (4300,0928), 2 values
    Array1D<float> m_vPhaseDetectorSize;       // (4300,0930), 2 values
    Array1D<float> m_vPhaseVoxelSize;          // (4300,0932), 3 values
    Array1D<float> m_vDarkDetectorSize;        // (4300,0934), 2 values
    Array1D<float> m_vDarkVoxelSize;           // (4300,0936), 3 values

    // Number <-> text of the coded values: a number outside the table gives "", a text
    // outside it (compared exactly) gives 0.
    static bool IsValidTypeOfG0(int nValue) { return DXValueLists::IsCoded(kG0, nValue); }
    static bool IsValidTypeOfG0(const DcsString& str) { return DXValueLists::CodedValue(kG0, str) != 0; }
    static DcsString ConvertTypeOfG0(int nValue) { return DXValueLists::CodedText(kG0, nValue); }
    static int ConvertTypeOfG0(const DcsString& str) { return DXValueLists::CodedValue(kG0, str); }
    static bool IsValidTypeOfG1(int nValue) { return DXValueLists::IsCoded(kG12, nValue); }
    static bool IsValidTypeOfG1(const DcsString& str) { return DXValueLists::CodedValue(kG12, str) != 0; }
    static DcsString ConvertTypeOfG1(int nValue) { return DXValueLists::CodedText(kG12, nValue); }
    static int ConvertTypeOfG1(const DcsString& str) { return DXValueLists::CodedValue(kG12, str); }
    static bool IsValidTypeOfG2(int nValue) { return IsValidTypeOfG1(nValue); }
    static bool IsValidTypeOfG2(const DcsString& str) { return IsValidTypeOfG1(str); }
    static DcsString ConvertTypeOfG2(int nValue) { return ConvertTypeOfG1(nValue); }
    static int ConvertTypeOfG2(const DcsString& str) { return ConvertTypeOfG1(str); }
    static bool IsValidReconstructionAlgorithmForPhaseImage(int nValue)
    {
        return DXValueLists::IsCoded(kAlgorithms, nValue);
    }
    static bool IsValidReconstructionAlgorithmForPhaseImage(const DcsString& str)
    {
        return DXValueLists::CodedValue(kAlgorithms, str) != 0;
    }
    static DcsString ConvertReconstructionAlgorithmForPhaseImage(int nValue)
    {
        return DXValueLists::CodedText(kAlgorithms, nValue);
    }
    static int ConvertReconstructionAlgorithmForPhaseImage(const DcsString& str)
    {
        return DXValueLists::CodedValue(kAlgorithms, str);
    }
    static bool IsValidReconstructionAlgorithmForDarkImage(int nValue)
    {
        return IsValidReconstructionAlgorithmForPhaseImage(nValue);
    }
    static bool IsValidReconstructionAlgorithmForDarkImage(const DcsString& str)
    {
        return IsValidReconstructionAlgorithmForPhaseImage(str);
    }
    static DcsString ConvertReconstructionAlgorithmForDarkImage(int nValue)
    {
        return ConvertReconstructionAlgorithmForPhaseImage(nValue);
    }
    static int ConvertReconstructionAlgorithmForDarkImage(const DcsString& str)
    {
        return ConvertReconstructionAlgorithmForPhaseImage(str);
    }
    static bool IsValidMaskCharacteristics(const DcsString& str) { return !str.IsEmpty(); }

private:
    static void Store(float& fTarget, bool& bPresent, float fValue)
    {
        fTarget = fValue;
        bPresent = true;
    }

    static constexpr const char* kG0[] = {"MASK", "GRATING", nullptr};
    static constexpr const char* kG12[] = {"GRATING", "OTHER", nullptr};
    static constexpr const char* kAlgorithms[] = {"FFT", "MODIFIED FFT", "OTHER", nullptr};
};

namespace {

using namespace ModuleFields;
typedef XRayEquipmentModule::ImplXR Impl;

// The checks of the validation, one per coded value and the mask characteristics.
template <DcsCodeString Impl::*pText, bool (*pIsValid)(const DcsString&)>
bool CheckCode(const Impl& record, ErrorLog& errorlog, uint16_t nElement, const char* pMessage)
{
    if (pIsValid(record.*pText))
        return true;
    errorlog.AddError(DcsString("CS"), Tag(0x4300, nElement), DcsString(pMessage));
    return false;
}
bool ValidateG0(const Impl& r, ErrorLog& log)
{
    return CheckCode<&Impl::m_strTypeOfG0, Impl::IsValidTypeOfG0>(r, log, 0x0904, "Type of G0 must have a valid value");
}
bool ValidateMask(const Impl& r, ErrorLog& log)
{
    if (r.m_strMaskCharacteristics.IsValid())
        return true;
    log.AddError(DcsString("ST"), Tag(0x4300, 0x0906), DcsString("Mask Characteristics must have a valid value"));
    return false;
}
bool ValidateG1(const Impl& r, ErrorLog& log)
{
    return CheckCode<&Impl::m_strTypeOfG1, Impl::IsValidTypeOfG1>(r, log, 0x0910, "Type of G1 must have a valid value");
}
bool ValidateG2(const Impl& r, ErrorLog& log)
{
    return CheckCode<&Impl::m_strTypeOfG2, Impl::IsValidTypeOfG2>(r, log, 0x0914, "Type of G2 must have a valid value");
}
bool ValidatePhaseAlgorithm(const Impl& r, ErrorLog& log)
{
    return CheckCode<&Impl::m_strPhaseAlgorithm, Impl::IsValidReconstructionAlgorithmForPhaseImage>(
        r, log, 0x0938, "Reconstruction Algorithm for Phase Image must have a valid value");
}
bool ValidateDarkAlgorithm(const Impl& r, ErrorLog& log)
{
    return CheckCode<&Impl::m_strDarkAlgorithm, Impl::IsValidReconstructionAlgorithmForDarkImage>(
        r, log, 0x0940, "Reconstruction Algorithm for Dark Image must have a valid value");
}

constexpr FieldSpec Spec(uint16_t nElement, const char* pName, const char* pVR, uint32_t nCount,
                         const char* pValueCount, const char* pUnableToSave, const char* pIsInvalid)
{
    return {0x4300, nElement, pName, pVR, ModuleFields::enumType3, enumReadCheckVM, enumWriteValue, enumValidateNone,
            {nullptr, pValueCount, pUnableToSave, pIsInvalid}, nCount, false};
}

// The effective energy is read by hand (its requirement hangs on the DICOS version)
// and always written.
constexpr FieldOf<Impl, float> kEffectiveEnergy(
    &Impl::m_fEffectiveEnergy,
    {0x4300, 0x0902, "Effective Energy", "FL", ModuleFields::enumType3, enumReadNone, enumWriteValue, enumValidateNone,
     {"Missing required attribute Effective Energy", "Effective Energy must have 1 value",
      "Unable to save Effective Energy in manager", "Effective Energy is invalid"}});
constexpr FieldOf<Impl, DcsCodeString> kTypeOfG0(
    &Impl::m_strTypeOfG0,
    Spec(0x0904, "Type of G0", "CS", 1, "Type of G0 must have 1 value", "Unable to save Type of G0 in manager",
         "Type of G0 is invalid"),
    {&Impl::m_bHasTypeOfG0, nullptr, nullptr, false, nullptr, ValidateG0});
constexpr FieldOf<Impl, DcsShortText> kMaskCharacteristics(
    &Impl::m_strMaskCharacteristics,
    Spec(0x0906, "Mask Characteristics", "ST", 1, "Mask Characteristics must have 1 value",
         "Unable to save Mask Characteristics in manager", "Mask Characteristics is invalid"),
    {&Impl::m_bHasMaskCharacteristics, nullptr, nullptr, false, nullptr, ValidateMask});
constexpr FieldOf<Impl, float> kDistanceG0(
    &Impl::m_fDistanceG0,
    Spec(0x0908, "Distance G0 from XRay Source", "FL", 1, "Distance from G0 to X-Ray Source must have 1 value",
         "Unable to save Distance from G0 to X-Ray Source in manager", "Distance from G0 to X-Ray Source is invalid"),
    {&Impl::m_bHasDistanceG0});
constexpr FieldOf<Impl, DcsCodeString> kTypeOfG1(
    &Impl::m_strTypeOfG1,
    Spec(0x0910, "Type of G1", "CS", 1, "Type of G1 must have 1 value", "Unable to save Type of G1 in manager",
         "Type of G1 is invalid"),
    {&Impl::m_bHasTypeOfG1, nullptr, nullptr, false, nullptr, ValidateG1});
constexpr FieldOf<Impl, float> kDistanceG1(
    &Impl::m_fDistanceG1,
    Spec(0x0912, "Distance G1 from XRay Source", "FL", 1, "Distance from G1 to X-Ray Source must have 1 value",
         "Unable to save Distance from G1 to X-Ray Source in manager", "Distance from G1 to X-Ray Source is invalid"),
    {&Impl::m_bHasDistanceG1});
constexpr FieldOf<Impl, DcsCodeString> kTypeOfG2(
    &Impl::m_strTypeOfG2,
    Spec(0x0914, "Type of G2", "CS", 1, "Type of G2 must have 1 value", "Unable to save Type of G2 in manager",
         "Type of G2 is invalid"),
    {&Impl::m_bHasTypeOfG2, nullptr, nullptr, false, nullptr, ValidateG2});
constexpr FieldOf<Impl, float> kG0Period(
    &Impl::m_fG0Period,
    Spec(0x0918, "G0 Absorption Period", "FL", 1, "G0 Absorption Period must have 1 value",
         "Unable to save G0 Absorption Period in manager", "G0 Absorption Period is invalid"),
    {&Impl::m_bHasG0Period});
constexpr FieldOf<Impl, float> kG1Period(
    &Impl::m_fG1Period,
    Spec(0x0920, "G1 Phase Period", "FL", 1, "G1 Phase Period must have 1 value",
         "Unable to save G1 Phase Period in manager", "G1 Phase Period is invalid"),
    {&Impl::m_bHasG1Period});
constexpr FieldOf<Impl, float> kG2Period(
    &Impl::m_fG2Period,
    Spec(0x0922, "G2 Analyzer Period", "FL", 1, "G2 Analyzer Period must have 1 value",
         "Unable to save G2 Analyzer Period in manager", "G2 Analyzer Period is invalid"),
    {&Impl::m_bHasG2Period});
constexpr FieldOf<Impl, float> kVisibility(
    &Impl::m_fVisibility,
    Spec(0x0924, "Visibility", "FL", 1, "Visibility must have 1 value", "Unable to save Visibility in manager",
         "Visibility is invalid"),
    {&Impl::m_bHasVisibility});
constexpr FieldOf<Impl, Array1D<float>> kAbsorptionDetectorSize(
    &Impl::m_vAbsorptionDetectorSize,
    Spec(0x0926, "Absorption XRay Detector Size", "FL", 2, "Absorption XR Detector Size must have 2 values",
         "Unable to save Absorption XR Detector Size in manager", "Absorption XR Detector Size is invalid"));
constexpr FieldOf<Impl, Array1D<float>> kAbsorptionVoxelSize(
    &Impl::m_vAbsorptionVoxelSize,
    Spec(0x0928, "Absorption Reconstruction Voxel Size", "FL", 2,
         "Absorption Reconstruction Voxel Size must have 2 values",
         "Unable to save Absorption Reconstruction Voxel Size in manager",
         "Absorption Reconstruction Voxel Size is invalid"));
constexpr FieldOf<Impl, Array1D<float>> kPhaseDetectorSize(
    &Impl::m_vPhaseDetectorSize,
    Spec(0x0930, "Phase XRay Detector Size", "FL", 2, "Phase XR Detector Size must have 2 values",
         "Unable to save Phase XR Detector Size in manager", "Phase XR Detector Size is invalid"));
constexpr FieldOf<Impl, Array1D<float>> kPhaseVoxelSize(
    &Impl::m_vPhaseVoxelSize,
    Spec(0x0932, "Phase Reconstruction Voxel Size", "FL", 3, "Phase Reconstruction Voxel Size must have 3 values",
         "Unable to save Phase Reconstruction Voxel Size in manager", "Phase Reconstruction Voxel Size is invalid"));
constexpr FieldOf<Impl, Array1D<float>> kDarkDetectorSize(
    &Impl::m_vDarkDetectorSize,
    Spec(0x0934, "Dark Image XRay Detector Size", "FL", 2, "Dark Image XR Detector Size must have 2 values",
         "Unable to save Dark Image XR Detector Size in manager", "Dark Image XR Detector Size is invalid"));
constexpr FieldOf<Impl, Array1D<float>> kDarkVoxelSize(
    &Impl::m_vDarkVoxelSize,
    Spec(0x0936, "Dark Image Reconstruction Voxel Size", "FL", 3,
         "Dark Image Reconstruction Voxel Size must have 3 values",
         "Unable to save Dark Image Reconstruction Voxel Size in manager",
         "Dark Image Reconstruction Voxel Size is invalid"));
constexpr FieldOf<Impl, DcsCodeString> kPhaseAlgorithm(
    &Impl::m_strPhaseAlgorithm,
    Spec(0x0938, "Reconstruction Algorithm for Phase Image", "CS", 1,
         "Reconstruction Algorithm for Phase Image must have 1 value",
         "Unable to save Reconstruction Algorithm for Phase Image in manager",
         "Reconstruction Algorithm for Phase Image is invalid"),
    {&Impl::m_bHasPhaseAlgorithm, nullptr, nullptr, false, nullptr, ValidatePhaseAlgorithm});
constexpr FieldOf<Impl, DcsCodeString> kDarkAlgorithm(
    &Impl::m_strDarkAlgorithm,
    Spec(0x0940, "Reconstruction Algorithm for Dark Image", "CS", 1,
         "Reconstruction Algorithm for Dark Image must have 1 value",
         "Unable to save Reconstruction Algorithm for Dark Image in manager",
         "Reconstruction Algorithm for Dark Image is invalid"),
    {&Impl::m_bHasDarkAlgorithm, nullptr, nullptr, false, nullptr, ValidateDarkAlgorithm});

// Tag order: the order of reading, writing and validating.
constexpr const Field<Impl>* kFields[] = {
    &kEffectiveEnergy,     &kTypeOfG0,           &kMaskCharacteristics, &kDistanceG0,       &kTypeOfG1,
    &kDistanceG1,          &kTypeOfG2,           &kG0Period,            &kG1Period,         &kG2Period,
    &kVisibility,          &kAbsorptionDetectorSize, &kAbsorptionVoxelSize, &kPhaseDetectorSize, &kPhaseVoxelSize,
    &kDarkDetectorSize,    &kDarkVoxelSize,      &kPhaseAlgorithm,      &kDarkAlgorithm};
constexpr FieldTable<Impl> kTable(kFields);

// The optional numbers, which FreeMemory and the Delete operations unflag only.
constexpr float Impl::*kOptionalFloats[] = {&Impl::m_fDistanceG0, &Impl::m_fDistanceG1, &Impl::m_fG0Period,
                                            &Impl::m_fG1Period,   &Impl::m_fG2Period,   &Impl::m_fVisibility};

// Within 1e-5 in single precision; a NaN never compares equal.
bool Near(float a, float b)
{
    const float fDifference = std::fabs(a - b);
    return fDifference <= 1e-5f;  // false for a NaN
}

bool NearOptional(bool bA, float a, bool bB, float b)
{
    if (bA != bB)
        return false;
    return !bA || Near(a, b);
}

bool NearLists(const Array1D<float>& a, const Array1D<float>& b)
{
    return ModalityLists::ListsEqual(a, b, static_cast<bool (*)(float, float)>(Near));
}

using DXValueLists::SetList;

float ListValue(const Array1D<float>& values, uint32_t nIndex)
{
    return nIndex < values.GetSize() ? values[nIndex] : 0.0f;
}

// The shared reader: the DICOS version (strict read only), the effective energy by
// its version rule, then every other attribute through the table.
bool ReadAttributes(Impl& record, AttributeManager& manager, ErrorLog& errorlog, bool bStrict)
{
    DcsString strVersion;
    bool bOldVersion = false;
    if (bStrict) {
        if (!GetDicosVersion(manager, strVersion, errorlog))
            return false;
        bOldVersion = DicosVersionIsV02OrV02A(strVersion);
    }
    const FieldSpec& spec = kEffectiveEnergy.Spec();
    AttributeFloat* pAttribute = nullptr;
    float fEnergy = 0.0f;
    if (FindAttributeCheckVM<AttributeFloat>(kEffectiveEnergy.GetTag(), DcsString(spec.pVR), 1, pAttribute, manager,
                                             errorlog, bStrict && !bOldVersion, spec.texts.pNotFound,
                                             spec.texts.pValueCount, false, false, false) &&
        pAttribute->GetValue(fEnergy)) {
        record.SetEffectiveEnergy(fEnergy);
    } else if (bStrict && bOldVersion) {
        record.SetEffectiveEnergy(0.0f);
        std::ostringstream message;
        message << "Effective Energy set to " << double(record.m_fEffectiveEnergy) << " for DICOS version "
                << (strVersion.Get() ? strVersion.Get() : "");
        errorlog.AddWarning(DcsString(spec.pVR), kEffectiveEnergy.GetTag(), DcsString(message.str().c_str()));
    }
    for (size_t i = 1; i < kTable.GetSize(); ++i)
        kTable[i].Read(record, manager, errorlog, bStrict);
    return true;
}

}  // namespace

XRayEquipmentModule::XRayEquipmentModule() = default;
XRayEquipmentModule::XRayEquipmentModule(const XRayEquipmentModule& module) = default;
XRayEquipmentModule::~XRayEquipmentModule() = default;

XRayEquipmentModule& XRayEquipmentModule::operator=(const XRayEquipmentModule& module)
{
    if (this != &module)
        m_pImpl = module.m_pImpl;
    return *this;
}

bool XRayEquipmentModule::operator==(const XRayEquipmentModule& module) const
{
    const Impl& a = *m_pImpl;
    const Impl& b = *module.m_pImpl;
    // The six texts: equal when both are absent, or both present with equal texts.
    for (const Field<Impl>* pField : {static_cast<const Field<Impl>*>(&kMaskCharacteristics),
                                      static_cast<const Field<Impl>*>(&kTypeOfG0),
                                      static_cast<const Field<Impl>*>(&kTypeOfG1),
                                      static_cast<const Field<Impl>*>(&kTypeOfG2),
                                      static_cast<const Field<Impl>*>(&kPhaseAlgorithm),
                                      static_cast<const Field<Impl>*>(&kDarkAlgorithm)})
        if (!pField->Equal(a, b))
            return false;
    return Near(a.m_fEffectiveEnergy, b.m_fEffectiveEnergy) &&
           NearOptional(a.m_bHasDistanceG0, a.m_fDistanceG0, b.m_bHasDistanceG0, b.m_fDistanceG0) &&
           NearOptional(a.m_bHasDistanceG1, a.m_fDistanceG1, b.m_bHasDistanceG1, b.m_fDistanceG1) &&
           NearOptional(a.m_bHasG0Period, a.m_fG0Period, b.m_bHasG0Period, b.m_fG0Period) &&
           NearOptional(a.m_bHasG1Period, a.m_fG1Period, b.m_bHasG1Period, b.m_fG1Period) &&
           NearOptional(a.m_bHasG2Period, a.m_fG2Period, b.m_bHasG2Period, b.m_fG2Period) &&
           NearOptional(a.m_bHasVisibility, a.m_fVisibility, b.m_bHasVisibility, b.m_fVisibility) &&
           NearLists(a.m_vAbsorptionDetectorSize, b.m_vAbsorptionDetectorSize) &&
           NearLists(a.m_vAbsorptionVoxelSize, b.m_vAbsorptionVoxelSize) &&
           NearLists(a.m_vPhaseDetectorSize, b.m_vPhaseDetectorSize) &&
           NearLists(a.m_vPhaseVoxelSize, b.m_vPhaseVoxelSize) &&
           NearLists(a.m_vDarkDetectorSize, b.m_vDarkDetectorSize) && NearLists(a.m_vDarkVoxelSize, b.m_vDarkVoxelSize);
}

bool XRayEquipmentModule::operator!=(const XRayEquipmentModule& module) const
{
    return !(*this == module);
}

void XRayEquipmentModule::FreeMemory()
{
    // The six optional numbers lose their presence but keep their numbers; everything
    // else goes back to its constructed state.
    Impl& record = *m_pImpl;
    float kept[sizeof(kOptionalFloats) / sizeof(kOptionalFloats[0])];
    for (size_t i = 0; i < sizeof(kept) / sizeof(kept[0]); ++i)
        kept[i] = record.*kOptionalFloats[i];
    kTable.Free(record);
    for (size_t i = 0; i < sizeof(kept) / sizeof(kept[0]); ++i)
        record.*kOptionalFloats[i] = kept[i];
}

bool XRayEquipmentModule::SetAttributes(AttributeManager& manager, ErrorLog& errorlog)
{
    FreeMemory();
    return ReadAttributes(*m_pImpl, manager, errorlog, true);
}

bool XRayEquipmentModule::GetAttributes(AttributeManager& manager, ErrorLog& errorlog)
{
    return kTable.Write(*m_pImpl, manager, errorlog).NoNewErrors();
}

bool XRayEquipmentModule::UpdateAttributes(AttributeManager& manager, ErrorLog& errorlog)
{
    return ReadAttributes(*m_pImpl, manager, errorlog, false);
}

bool XRayEquipmentModule::IsValid(AttributeManager& /*manager*/, ErrorLog& errorlog)
{
    return kTable.Validate(*m_pImpl, errorlog).NoNewErrors();
}

bool XRayEquipmentModule::SetEffectiveEnergy(float fEnergy)
{
    m_pImpl->SetEffectiveEnergy(fEnergy);
    return true;
}

float XRayEquipmentModule::GetEffectiveEnergy() const
{
    return m_pImpl->m_fEffectiveEnergy;
}

bool XRayEquipmentModule::SetMaskCharacteristics(const DcsShortText& strCharacteristics)
{
    if (!Impl::IsValidMaskCharacteristics(strCharacteristics))
        return false;
    m_pImpl->m_strMaskCharacteristics = strCharacteristics;
    m_pImpl->m_bHasMaskCharacteristics = true;
    return true;
}

DcsShortText XRayEquipmentModule::GetMaskCharacteristics() const
{
    return m_pImpl->m_strMaskCharacteristics;
}

bool XRayEquipmentModule::HasMaskCharacteristics() const
{
    return m_pImpl->m_bHasMaskCharacteristics;
}

void XRayEquipmentModule::DeleteMaskCharacteristics()
{
    kMaskCharacteristics.Free(*m_pImpl);
}

// The accessors of one coded value; Delete clears the presence only, the text stays.
#define ZORVA_XR_CODED(NAME, ENUM, MEMBER, FLAG)                                       \
    bool XRayEquipmentModule::Set##NAME(ENUM nValue)                                   \
    {                                                                                  \
        if (!Impl::IsValid##NAME(nValue))                                              \
            return false;                                                              \
        m_pImpl->MEMBER = DcsCodeString(Impl::Convert##NAME(nValue));                  \
        m_pImpl->FLAG = true;                                                          \
        return true;                                                                   \
    }                                                                                  \
    XRayEquipmentModule::ENUM XRayEquipmentModule::Get##NAME() const                   \
    {                                                                                  \
        return static_cast<ENUM>(Impl::Convert##NAME(m_pImpl->MEMBER));                \
    }                                                                                  \
    DcsString XRayEquipmentModule::Get##NAME##AsString() const                         \
    {                                                                                  \
        return DcsString(m_pImpl->MEMBER);                                             \
    }                                                                                  \
    bool XRayEquipmentModule::Has##NAME() const { return m_pImpl->FLAG; }              \
    void XRayEquipmentModule::Delete##NAME() { m_pImpl->FLAG = false; }

ZORVA_XR_CODED(TypeOfG0, TYPE_OF_G0, m_strTypeOfG0, m_bHasTypeOfG0)
ZORVA_XR_CODED(TypeOfG1, TYPE_OF_G1, m_strTypeOfG1, m_bHasTypeOfG1)
ZORVA_XR_CODED(TypeOfG2, TYPE_OF_G2, m_strTypeOfG2, m_bHasTypeOfG2)
ZORVA_XR_CODED(ReconstructionAlgorithmForPhaseImage, RECONSTRUCTION_ALGORITHM, m_strPhaseAlgorithm,
               m_bHasPhaseAlgorithm)
ZORVA_XR_CODED(ReconstructionAlgorithmForDarkImage, RECONSTRUCTION_ALGORITHM, m_strDarkAlgorithm,
               m_bHasDarkAlgorithm)
#undef ZORVA_XR_CODED

// The accessors of one optional float; the setter goes through the record's virtual
// setter, and Delete clears the presence only, the number stays.
#define ZORVA_XR_FLOAT(NAME, MEMBER, FLAG)                                                   \
    bool XRayEquipmentModule::Set##NAME(float fValue)                                        \
    {                                                                                        \
        m_pImpl->Set##NAME(fValue);                                                          \
        return true;                                                                         \
    }                                                                                        \
    float XRayEquipmentModule::Get##NAME() const { return m_pImpl->MEMBER; }                 \
    bool XRayEquipmentModule::Has##NAME() const { return m_pImpl->FLAG; }                    \
    void XRayEquipmentModule::Delete##NAME() { m_pImpl->FLAG = false; }

ZORVA_XR_FLOAT(DistanceG0FromXRaySource, m_fDistanceG0, m_bHasDistanceG0)
ZORVA_XR_FLOAT(DistanceG1FromXRaySource, m_fDistanceG1, m_bHasDistanceG1)
ZORVA_XR_FLOAT(G0AbsorptionPeriod, m_fG0Period, m_bHasG0Period)
ZORVA_XR_FLOAT(G1PhasePeriod, m_fG1Period, m_bHasG1Period)
ZORVA_XR_FLOAT(G2AnalyzerPeriod, m_fG2Period, m_bHasG2Period)
ZORVA_XR_FLOAT(Visibility, m_fVisibility, m_bHasVisibility)
#undef ZORVA_XR_FLOAT

// The accessors of one list of two values.
#define ZORVA_XR_PAIR(NAME, MEMBER, FIELD)                                                    \
    bool XRayEquipmentModule::Set##NAME(float fFirst, float fSecond)                          \
    {                                                                                         \
        const float values[2] = {fFirst, fSecond};                                            \
        return SetList(m_pImpl->MEMBER, values, 2);                                           \
    }                                                                                         \
    float XRayEquipmentModule::Get##NAME##First() const { return ListValue(m_pImpl->MEMBER, 0); }  \
    float XRayEquipmentModule::Get##NAME##Second() const { return ListValue(m_pImpl->MEMBER, 1); } \
    bool XRayEquipmentModule::Has##NAME() const { return m_pImpl->MEMBER.GetSize() != 0; }    \
    void XRayEquipmentModule::Delete##NAME() { FIELD.Free(*m_pImpl); }

// The accessors of one list of three values.
#define ZORVA_XR_TRIPLE(NAME, MEMBER, FIELD)                                                  \
    bool XRayEquipmentModule::Set##NAME(float fFirst, float fSecond, float fThird)            \
    {                                                                                         \
        const float values[3] = {fFirst, fSecond, fThird};                                    \
        return SetList(m_pImpl->MEMBER, values, 3);                                           \
    }                                                                                         \
    float XRayEquipmentModule::Get##NAME##First() const { return ListValue(m_pImpl->MEMBER, 0); }  \
    float XRayEquipmentModule::Get##NAME##Second() const { return ListValue(m_pImpl->MEMBER, 1); } \
    float XRayEquipmentModule::Get##NAME##Third() const { return ListValue(m_pImpl->MEMBER, 2); }  \
    bool XRayEquipmentModule::Has##NAME() const { return m_pImpl->MEMBER.GetSize() != 0; }    \
    void XRayEquipmentModule::Delete##NAME() { FIELD.Free(*m_pImpl); }

ZORVA_XR_PAIR(AbsorptionXRayDetectorSize, m_vAbsorptionDetectorSize, kAbsorptionDetectorSize)
ZORVA_XR_PAIR(AbsorptionReconstructionVoxelSize, m_vAbsorptionVoxelSize, kAbsorptionVoxelSize)
ZORVA_XR_PAIR(PhaseXRayDetectorSize, m_vPhaseDetectorSize, kPhaseDetectorSize)
ZORVA_XR_TRIPLE(PhaseReconstructionVoxelSize, m_vPhaseVoxelSize, kPhaseVoxelSize)
ZORVA_XR_PAIR(DarkImageXRayDetectorSize, m_vDarkDetectorSize, kDarkDetectorSize)
ZORVA_XR_TRIPLE(DarkImageReconstructionVoxelSize, m_vDarkVoxelSize, kDarkVoxelSize)
#undef ZORVA_XR_PAIR
#undef ZORVA_XR_TRIPLE

XRayEquipmentModule::ImplXR* XRayEquipmentModule::GetImpl()
{
    return m_pImpl.Get();
}

const XRayEquipmentModule::ImplXR* XRayEquipmentModule::GetImpl() const
{
    return m_pImpl.Get();
}

}  // namespace ZORVA
