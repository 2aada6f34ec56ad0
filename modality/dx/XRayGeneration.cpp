// The X-Ray Generation module on its field table; the enumerations, the fixed-length
// lists and the result of the strict read are written by hand.
#include "modality/dx/XRayGeneration.h"

#include "attributes/AttributeManager.h"
#include "core/DcsString.h"
#include "core/ErrorLog.h"
#include "modality/dx/DXValueLists.h"
#include "modules/ModuleFields.h"

namespace ZORVA {
namespace DXTypes {

class XRayGeneration::XRayGenerationImpl {
public:
    DcsDecimal m_strKVP;                                   // (0018,0060)
    Array1D<DcsDecimal> m_vImageOrientation;               // (0020,0037), 6 values when set
    Array1D<DcsDecimal> m_vImagePosition;                  // (0020,0032), 3 values when set
    DcsDecimal m_strXRayTubeCurrent;                       // (0018,8151)
    DcsDecimal m_strExposureTime;                          // (0018,8150)
    DcsInteger m_strExposure;                              // (0018,1153)
    DcsCodeString m_strExposureControlMode;                // (0018,7060)
    DcsLongText m_strExposureControlModeDescription;       // (0018,7062)
    DcsCodeString m_strExposureStatus;                     // (0018,7064)
    DcsDecimal m_strPhotoTimerSetting;                     // (0018,7065)
    Array1D<DcsDecimal> m_vFocalSpotSizes;                 // (0018,1190), any length
    DcsCodeString m_strAnodeTargetMaterial;                // (0018,1191)
    DcsCodeString m_strRectificationType;                  // (0018,1156)
    DcsLongString m_strGeneratorID;                        // (0018,1005)

    // Number <-> text of the four enumerations: a number outside the table gives "",
    // a text outside it (compared exactly) gives 0.
    static bool IsValidExposureControlMode(int nValue) { return DXValueLists::IsCoded(kControlModes, nValue); }
    static bool IsValidExposureControlMode(const DcsString& str)
    {
        return DXValueLists::CodedValue(kControlModes, str) != 0;
    }
    static DcsString ConvertExposureControlMode(int nValue) { return DXValueLists::CodedText(kControlModes, nValue); }
    static int ConvertExposureControlMode(const DcsString& str) { return DXValueLists::CodedValue(kControlModes, str); }
    static bool IsValidExposureStatus(int nValue) { return DXValueLists::IsCoded(kStatuses, nValue); }
    static bool IsValidExposureStatus(const DcsString& str) { return DXValueLists::CodedValue(kStatuses, str) != 0; }
    static DcsString ConvertExposureStatus(int nValue) { return DXValueLists::CodedText(kStatuses, nValue); }
    static int ConvertExposureStatus(const DcsString& str) { return DXValueLists::CodedValue(kStatuses, str); }
    static bool IsValidAnodeTargetMaterial(int nValue) { return DXValueLists::IsCoded(kAnodes, nValue); }
    static bool IsValidAnodeTargetMaterial(const DcsString& str) { return DXValueLists::CodedValue(kAnodes, str) != 0; }
    static DcsString ConvertAnodeTargetMaterial(int nValue) { return DXValueLists::CodedText(kAnodes, nValue); }
    static int ConvertAnodeTargetMaterial(const DcsString& str) { return DXValueLists::CodedValue(kAnodes, str); }
    static bool IsValidRectificationType(int nValue) { return DXValueLists::IsCoded(kRectifications, nValue); }
    static bool IsValidRectificationType(const DcsString& str)
    {
        return DXValueLists::CodedValue(kRectifications, str) != 0;
    }
    static DcsString ConvertRectificationType(int nValue) { return DXValueLists::CodedText(kRectifications, nValue); }
    static int ConvertRectificationType(const DcsString& str) { return DXValueLists::CodedValue(kRectifications, str); }

private:
    // Texts of values 1.. of one enumeration, null-terminated.
    static constexpr const char* kControlModes[] = {"MANUAL", "AUTOMATIC", nullptr};
    static constexpr const char* kStatuses[] = {"NORMAL", "ABORTED", nullptr};
    static constexpr const char* kAnodes[] = {"TUNGSTEN", "MOLYBDENUM", "RHODIUM", nullptr};
    static constexpr const char* kRectifications[] = {"SINGLE PHASE", "THREE PHASE", "CONST POTENTIAL", nullptr};
};

namespace {

using namespace ModuleFields;
typedef XRayGeneration::XRayGenerationImpl Impl;

using DXValueLists::ConvertList;
using DXValueLists::SetList;
using DXValueLists::ToFloat;

// A list of exactly n values, each of them empty or a valid DS text, numbered in the
// messages; another length is "<name> is required and must have n values".
template <Array1D<DcsDecimal> Impl::*pList, uint32_t nCount>
bool ValidateFixedList(const Impl& record, ErrorLog& errorlog, const FieldSpec& spec, const char* pName)
{
    const Array1D<DcsDecimal>& values = record.*pList;
    if (values.GetSize() != nCount) {
        DcsString message;
        FormatString(message, "%s is required and must have %u values", pName, unsigned(nCount));
        errorlog.AddError(DcsString(spec.pVR), Tag(spec.nGroup, spec.nElement), message);
        return false;
    }
    bool bValid = true;
    for (uint32_t i = 0; i < nCount; ++i) {
        if (values[i].IsEmpty() || values[i].IsValid())
            continue;
        DcsString message;
        FormatString(message, "%s value %u is invalid", pName, unsigned(i + 1));
        errorlog.AddError(DcsString(spec.pVR), Tag(spec.nGroup, spec.nElement), message);
        bValid = false;
    }
    return bValid;
}

bool ValidateOrientation(const Impl& record, ErrorLog& errorlog);
bool ValidatePosition(const Impl& record, ErrorLog& errorlog);
bool ValidateFocalSpots(const Impl& record, ErrorLog& errorlog);

constexpr FieldTexts Texts(const char* pNotFound, const char* pValueCount, const char* pUnableToSave,
                           const char* pIsInvalid, const char* pRequired = nullptr)
{
    return {pNotFound, pValueCount, pUnableToSave, pIsInvalid, pRequired, pIsInvalid};
}

constexpr FieldSpec Spec(uint16_t nElementGroup, uint16_t nElement, const char* pName, const char* pVR,
                         FIELD_TYPE nType, const FieldTexts& texts, uint32_t nCount = 1, bool bAtLeast = false)
{
    return {nElementGroup, nElement, pName, pVR, nType, enumReadCheckVM, enumWriteValue, enumValidateValue, texts,
            nCount, bAtLeast};
}

// The required values are written only when they hold something.
constexpr bool (*kKVPSet)(const Impl&) = [](const Impl& r) { return !r.m_strKVP.IsEmpty(); };
constexpr bool (*kOrientationSet)(const Impl&) = [](const Impl& r) { return r.m_vImageOrientation.GetSize() != 0; };
constexpr bool (*kPositionSet)(const Impl&) = [](const Impl& r) { return r.m_vImagePosition.GetSize() != 0; };
constexpr bool (*kCurrentSet)(const Impl&) = [](const Impl& r) { return !r.m_strXRayTubeCurrent.IsEmpty(); };

constexpr FieldOf<Impl, DcsDecimal> kKVP(
    &Impl::m_strKVP,
    Spec(0x0018, 0x0060, "KVP", "DS", enumType1,
         Texts("Missing required attribute KVP", "KVP must have 1 value", "Unable to save KVP", "KVP is invalid",
               "KVP is required")),
    {nullptr, nullptr, nullptr, false, kKVPSet});
constexpr FieldOf<Impl, Array1D<DcsDecimal>> kImageOrientation(
    &Impl::m_vImageOrientation,
    Spec(0x0020, 0x0037, "Image Orientation Vectors. (6 values).", "DS", enumType1,
         Texts("Missing required attribute Image Orientation", "Image Orientation must have 6 values",
               "Unable to save Image Orientation", "Image Orientation is invalid"),
         6),
    {nullptr, nullptr, nullptr, false, kOrientationSet, ValidateOrientation});
constexpr FieldOf<Impl, Array1D<DcsDecimal>> kImagePosition(
    &Impl::m_vImagePosition,
    Spec(0x0020, 0x0032, "Image Position", "DS", enumType1,
         Texts("Missing required attribute Image Position", "Image Position must have 3 values",
               "Unable to save Image Position", "Image Position is invalid"),
         3),
    {nullptr, nullptr, nullptr, false, kPositionSet, ValidatePosition});
constexpr FieldOf<Impl, DcsDecimal> kXRayTubeCurrent(
    &Impl::m_strXRayTubeCurrent,
    Spec(0x0018, 0x8151, "XRay Tube Current", "DS", enumType1,
         Texts("Missing required attribute X-Ray Tube Current", "X-Ray Tube Current must have 1 value",
               "Unable to save X-Ray Tube Current", "X-Ray Tube Current is invalid",
               "X-Ray Tube Current is required")),
    {nullptr, nullptr, nullptr, false, kCurrentSet});
constexpr FieldOf<Impl, DcsDecimal> kExposureTime(
    &Impl::m_strExposureTime,
    Spec(0x0018, 0x8150, "Exposure Time", "DS", enumType3,
         Texts(nullptr, "Exposure Time must have 1 value", "Unable to save Exposure Time", "Exposure Time is invalid")));
constexpr FieldOf<Impl, DcsInteger> kExposure(
    &Impl::m_strExposure,
    Spec(0x0018, 0x1153, "Exposure", "IS", enumType3,
         Texts(nullptr, "Exposure must have 1 value", "Unable to save Exposure", "Exposure is invalid")));
constexpr FieldOf<Impl, DcsCodeString> kExposureControlMode(
    &Impl::m_strExposureControlMode,
    Spec(0x0018, 0x7060, "Exposure Control Mode", "CS", enumType3,
         Texts(nullptr, "Exposure Control Mode must have 1 value", "Unable to save Exposure Control Mode",
               "Exposure Control Mode is invalid")));
constexpr FieldOf<Impl, DcsLongText> kExposureControlModeDescription(
    &Impl::m_strExposureControlModeDescription,
    Spec(0x0018, 0x7062, "Exposure Control Mode Description", "LT", enumType3,
         Texts(nullptr, "Exposure Control Mode Description must have 1 value",
               "Unable to save Exposure Control Mode Description", "Exposure Control Mode Description is invalid")));
constexpr FieldOf<Impl, DcsCodeString> kExposureStatus(
    &Impl::m_strExposureStatus,
    Spec(0x0018, 0x7064, "Exposure Status", "CS", enumType3,
         Texts(nullptr, "Exposure Status must have 1 value", "Unable to save Exposure Status",
               "Exposure Status is invalid")));
constexpr FieldOf<Impl, DcsDecimal> kPhotoTimerSetting(
    &Impl::m_strPhotoTimerSetting,
    Spec(0x0018, 0x7065, "Photo Timer Setting", "DS", enumType3,
         Texts(nullptr, "Phototimer Setting must have 1 value", "Unable to save Phototimer Setting",
               "Phototimer Setting is invalid")));
constexpr FieldOf<Impl, Array1D<DcsDecimal>> kFocalSpotSizes(
    &Impl::m_vFocalSpotSizes,
    Spec(0x0018, 0x1190, "Focal Nominal Spot Size", "DS", enumType3,
         Texts(nullptr, nullptr, "Unable to save Focal Nominal Spot Size", "Focal Nominal Spot Size is invalid"), 1,
         true),
    {nullptr, nullptr, nullptr, false, nullptr, ValidateFocalSpots});
constexpr FieldOf<Impl, DcsCodeString> kAnodeTargetMaterial(
    &Impl::m_strAnodeTargetMaterial,
    Spec(0x0018, 0x1191, "Anode Target Material", "CS", enumType3,
         Texts(nullptr, "Anode Target Material must have 1 value", "Unable to save Anode Target Material",
               "Anode Target Material is invalid")));
constexpr FieldOf<Impl, DcsCodeString> kRectificationType(
    &Impl::m_strRectificationType,
    Spec(0x0018, 0x1156, "Rectification Type", "CS", enumType3,
         Texts(nullptr, "Rectification Type must have 1 value", "Unable to save Rectification Type",
               "Rectification Type is invalid")));
constexpr FieldOf<Impl, DcsLongString> kGeneratorID(
    &Impl::m_strGeneratorID,
    Spec(0x0018, 0x1005, "Generator ID", "LO", enumType3,
         Texts(nullptr, "Generator ID must have 1 value", "Unable to save Generator ID", "Generator ID is invalid")));

constexpr const Field<Impl>* kFields[] = {&kKVP,
                                          &kImageOrientation,
                                          &kImagePosition,
                                          &kXRayTubeCurrent,
                                          &kExposureTime,
                                          &kExposure,
                                          &kExposureControlMode,
                                          &kExposureControlModeDescription,
                                          &kExposureStatus,
                                          &kPhotoTimerSetting,
                                          &kFocalSpotSizes,
                                          &kAnodeTargetMaterial,
                                          &kRectificationType,
                                          &kGeneratorID};
constexpr FieldTable<Impl> kTable(kFields);

bool ValidateOrientation(const Impl& record, ErrorLog& errorlog)
{
    return ValidateFixedList<&Impl::m_vImageOrientation, 6>(record, errorlog, kImageOrientation.Spec(),
                                                            "Image Orientation");
}

bool ValidatePosition(const Impl& record, ErrorLog& errorlog)
{
    return ValidateFixedList<&Impl::m_vImagePosition, 3>(record, errorlog, kImagePosition.Spec(), "Image Position");
}

// Every size, numbered from 1, that is not empty must be a valid DS text; any length.
bool ValidateFocalSpots(const Impl& record, ErrorLog& errorlog)
{
    bool bValid = true;
    for (uint32_t i = 0; i < record.m_vFocalSpotSizes.GetSize(); ++i) {
        const DcsDecimal& value = record.m_vFocalSpotSizes[i];
        if (value.IsEmpty() || value.IsValid())
            continue;
        DcsString message;
        FormatString(message, "Focal Nominal Spot Size value %i is invalid", int(i + 1));
        errorlog.AddError(DcsString("DS"), Tag(0x0018, 0x1190), message);
        bValid = false;
    }
    return bValid;
}

// One read routine for both reads: every attribute is attempted; the strict read fails
// only through the required ones.
bool ReadAttributes(Impl& record, AttributeManager& manager, ErrorLog& errorlog, bool bStrict)
{
    bool bResult = true;
    for (size_t i = 0; i < kTable.GetSize(); ++i) {
        const Field<Impl>& field = kTable[i];
        if (!field.Read(record, manager, errorlog, bStrict) && bStrict && field.IsRequired())
            bResult = false;
    }
    return bResult;
}

template <class Enum>
Enum ToEnum(int nValue)
{
    return static_cast<Enum>(nValue);
}

}  // namespace

XRayGeneration::XRayGeneration() = default;
XRayGeneration::XRayGeneration(const XRayGeneration& module) = default;
XRayGeneration::~XRayGeneration() = default;

XRayGeneration& XRayGeneration::operator=(const XRayGeneration& module)
{
    if (this != &module)
        *m_pImpl = *module.m_pImpl;
    return *this;
}

bool XRayGeneration::operator==(const XRayGeneration& module) const
{
    return kTable.Equal(*m_pImpl, *module.m_pImpl);
}

bool XRayGeneration::operator!=(const XRayGeneration& module) const
{
    return !(*this == module);
}

void XRayGeneration::FreeMemory()
{
    kTable.Free(*m_pImpl);
}

bool XRayGeneration::SetAttributes(AttributeManager& manager, ErrorLog& errorlog)
{
    FreeMemory();
    return ReadAttributes(*m_pImpl, manager, errorlog, true);
}

bool XRayGeneration::GetAttributes(AttributeManager& manager, ErrorLog& errorlog)
{
    return kTable.Write(*m_pImpl, manager, errorlog).NoNewErrors();
}

bool XRayGeneration::UpdateAttributes(AttributeManager& manager, ErrorLog& errorlog)
{
    return ReadAttributes(*m_pImpl, manager, errorlog, false);
}

bool XRayGeneration::IsValid(AttributeManager& /*manager*/, ErrorLog& errorlog)
{
    return kTable.Validate(*m_pImpl, errorlog).NoNewErrors();
}

bool XRayGeneration::SetKVP(float fKVP)
{
    m_pImpl->m_strKVP = fKVP;
    return true;
}

float XRayGeneration::GetKVP() const
{
    return ToFloat(m_pImpl->m_strKVP);
}

DcsString XRayGeneration::GetKVPAsString() const
{
    return DcsString(m_pImpl->m_strKVP);
}

bool XRayGeneration::SetImageOrientation(float fDirectionCosinesRowX, float fDirectionCosinesRowY,
                                         float fDirectionCosinesRowZ, float fDirectionCosinesColumnX,
                                         float fDirectionCosinesColumnY, float fDirectionCosinesColumnZ)
{
    const float values[6] = {fDirectionCosinesRowX,    fDirectionCosinesRowY,    fDirectionCosinesRowZ,
                             fDirectionCosinesColumnX, fDirectionCosinesColumnY, fDirectionCosinesColumnZ};
    return SetList(m_pImpl->m_vImageOrientation, values, 6);
}

bool XRayGeneration::SetImageOrientation(const Vector3D<float>& ptRowOrientation,
                                         const Vector3D<float>& ptColumnOrientation)
{
    return SetImageOrientation(ptRowOrientation.x, ptRowOrientation.y, ptRowOrientation.z, ptColumnOrientation.x,
                               ptColumnOrientation.y, ptColumnOrientation.z);
}

bool XRayGeneration::GetImageOrientation(float& fRowX, float& fRowY, float& fRowZ, float& fColumnX, float& fColumnY,
                                         float& fColumnZ) const
{
    return GetRowOrientation(fRowX, fRowY, fRowZ) && GetColumnOrientation(fColumnX, fColumnY, fColumnZ);
}

bool XRayGeneration::GetImageOrientation(DcsString& strRowX, DcsString& strRowY, DcsString& strRowZ,
                                         DcsString& strColumnX, DcsString& strColumnY, DcsString& strColumnZ) const
{
    const Array1D<DcsDecimal>& values = m_pImpl->m_vImageOrientation;
    if (values.GetSize() != 6)
        return false;
    strRowX = values[0];
    strRowY = values[1];
    strRowZ = values[2];
    strColumnX = values[3];
    strColumnY = values[4];
    strColumnZ = values[5];
    return true;
}

bool XRayGeneration::GetRowOrientation(float& fX, float& fY, float& fZ) const
{
    const Array1D<DcsDecimal>& values = m_pImpl->m_vImageOrientation;
    if (values.GetSize() != 6)
        return false;
    fX = ToFloat(values[0]);
    fY = ToFloat(values[1]);
    fZ = ToFloat(values[2]);
    return true;
}

bool XRayGeneration::GetColumnOrientation(float& fX, float& fY, float& fZ) const
{
    const Array1D<DcsDecimal>& values = m_pImpl->m_vImageOrientation;
    if (values.GetSize() != 6)
        return false;
    fX = ToFloat(values[3]);
    fY = ToFloat(values[4]);
    fZ = ToFloat(values[5]);
    return true;
}

Vector3D<float> XRayGeneration::GetRowOrientation() const
{
    Vector3D<float> row(0.0f, 0.0f, 0.0f);
    GetRowOrientation(row.x, row.y, row.z);
    return row;
}

Vector3D<float> XRayGeneration::GetColumnOrientation() const
{
    Vector3D<float> column(0.0f, 0.0f, 0.0f);
    GetColumnOrientation(column.x, column.y, column.z);
    return column;
}

bool XRayGeneration::SetImagePosition(float fX, float fY, float fZ)
{
    const float values[3] = {fX, fY, fZ};
    return SetList(m_pImpl->m_vImagePosition, values, 3);
}

bool XRayGeneration::SetImagePosition(const Point3D<float>& pos)
{
    return SetImagePosition(pos.x, pos.y, pos.z);
}

bool XRayGeneration::GetImagePosition(float& fX, float& fY, float& fZ) const
{
    const Array1D<DcsDecimal>& values = m_pImpl->m_vImagePosition;
    if (values.GetSize() != 3)
        return false;
    fX = ToFloat(values[0]);
    fY = ToFloat(values[1]);
    fZ = ToFloat(values[2]);
    return true;
}

bool XRayGeneration::GetImagePosition(DcsString& strX, DcsString& strY, DcsString& strZ) const
{
    const Array1D<DcsDecimal>& values = m_pImpl->m_vImagePosition;
    if (values.GetSize() != 3)
        return false;
    strX = values[0];
    strY = values[1];
    strZ = values[2];
    return true;
}

Point3D<float> XRayGeneration::GetImagePosition() const
{
    Point3D<float> position;
    GetImagePosition(position.x, position.y, position.z);
    return position;
}

bool XRayGeneration::SetXRayTubeCurrent(float fCurrent)
{
    m_pImpl->m_strXRayTubeCurrent = fCurrent;
    return true;
}

float XRayGeneration::GetXRayTubeCurrent() const
{
    return ToFloat(m_pImpl->m_strXRayTubeCurrent);
}

DcsString XRayGeneration::GetXRayTubeCurrentAsString() const
{
    return DcsString(m_pImpl->m_strXRayTubeCurrent);
}

bool XRayGeneration::SetExposureTime(float fExposureTime)
{
    m_pImpl->m_strExposureTime = fExposureTime;
    return true;
}

float XRayGeneration::GetExposureTime() const
{
    return ToFloat(m_pImpl->m_strExposureTime);
}

DcsString XRayGeneration::GetExposureTimeAsString() const
{
    return DcsString(m_pImpl->m_strExposureTime);
}

void XRayGeneration::DeleteExposureTime()
{
    kExposureTime.Free(*m_pImpl);
}

bool XRayGeneration::SetExposure(int32_t nExposure)
{
    m_pImpl->m_strExposure = nExposure;
    return true;
}

int32_t XRayGeneration::GetExposure() const
{
    int32_t n = 0;
    if (m_pImpl->m_strExposure.IsEmpty() || !m_pImpl->m_strExposure.Get(n))
        return 0;
    return n;
}

DcsString XRayGeneration::GetExposureAsString() const
{
    return DcsString(m_pImpl->m_strExposure);
}

void XRayGeneration::DeleteExposure()
{
    kExposure.Free(*m_pImpl);
}

bool XRayGeneration::SetExposureControlMode(EXPOSURE_CONTROL_MODE nMode)
{
    if (!Impl::IsValidExposureControlMode(nMode))
        return false;
    m_pImpl->m_strExposureControlMode = DcsCodeString(Impl::ConvertExposureControlMode(nMode));
    return true;
}

XRayGeneration::EXPOSURE_CONTROL_MODE XRayGeneration::GetExposureControlMode() const
{
    return ToEnum<EXPOSURE_CONTROL_MODE>(Impl::ConvertExposureControlMode(m_pImpl->m_strExposureControlMode));
}

DcsString XRayGeneration::GetExposureControlModeAsString() const
{
    return DcsString(m_pImpl->m_strExposureControlMode);
}

void XRayGeneration::DeleteExposureControlMode()
{
    kExposureControlMode.Free(*m_pImpl);
}

bool XRayGeneration::SetExposureControlModeDescription(const DcsLongText& strDescription)
{
    m_pImpl->m_strExposureControlModeDescription = strDescription;
    return true;
}

DcsString XRayGeneration::GetExposureControlModeDescription() const
{
    return DcsString(m_pImpl->m_strExposureControlModeDescription);
}

void XRayGeneration::DeleteExposureControlModeDescription()
{
    kExposureControlModeDescription.Free(*m_pImpl);
}

bool XRayGeneration::SetExposureStatus(EXPOSURE_STATUS nStatus)
{
    if (!Impl::IsValidExposureStatus(nStatus))
        return false;
    m_pImpl->m_strExposureStatus = DcsCodeString(Impl::ConvertExposureStatus(nStatus));
    return true;
}

XRayGeneration::EXPOSURE_STATUS XRayGeneration::GetExposureStatus() const
{
    return ToEnum<EXPOSURE_STATUS>(Impl::ConvertExposureStatus(m_pImpl->m_strExposureStatus));
}

DcsString XRayGeneration::GetExposureStatusAsString() const
{
    return DcsString(m_pImpl->m_strExposureStatus);
}

void XRayGeneration::DeleteExposureStatus()
{
    kExposureStatus.Free(*m_pImpl);
}

bool XRayGeneration::SetPhotoTimerSetting(float fSetting)
{
    m_pImpl->m_strPhotoTimerSetting = fSetting;
    return true;
}

float XRayGeneration::GetPhotoTimerSetting() const
{
    return ToFloat(m_pImpl->m_strPhotoTimerSetting);
}

DcsString XRayGeneration::GetPhotoTimerSettingAsString() const
{
    return DcsString(m_pImpl->m_strPhotoTimerSetting);
}

void XRayGeneration::DeletePhotoTimerSetting()
{
    kPhotoTimerSetting.Free(*m_pImpl);
}

bool XRayGeneration::SetFocalSpotSizes(const Array1D<float>& vSizes)
{
    return ConvertList(m_pImpl->m_vFocalSpotSizes, vSizes);
}

bool XRayGeneration::GetFocalSpotSizes(Array1D<float>& vSizes) const
{
    return ConvertList(vSizes, m_pImpl->m_vFocalSpotSizes, ToFloat);
}

bool XRayGeneration::GetFocalSpotSizes(Array1D<DcsString>& vSizes) const
{
    return ConvertList(vSizes, m_pImpl->m_vFocalSpotSizes);
}

void XRayGeneration::DeleteFocalSpotSizes()
{
    kFocalSpotSizes.Free(*m_pImpl);
}

bool XRayGeneration::SetAnodeTargetMaterial(ANODE_TARGET_MATERIAL nMaterial)
{
    if (!Impl::IsValidAnodeTargetMaterial(nMaterial))
        return false;
    m_pImpl->m_strAnodeTargetMaterial = DcsCodeString(Impl::ConvertAnodeTargetMaterial(nMaterial));
    return true;
}

XRayGeneration::ANODE_TARGET_MATERIAL XRayGeneration::GetAnodeTargetMaterial() const
{
    return ToEnum<ANODE_TARGET_MATERIAL>(Impl::ConvertAnodeTargetMaterial(m_pImpl->m_strAnodeTargetMaterial));
}

DcsString XRayGeneration::GetAnodeTargetMaterialAsString() const
{
    return DcsString(m_pImpl->m_strAnodeTargetMaterial);
}

void XRayGeneration::DeleteAnodeTargetMaterial()
{
    kAnodeTargetMaterial.Free(*m_pImpl);
}

bool XRayGeneration::SetRectificationType(RECTIFICATION_TYPE nType)
{
    if (!Impl::IsValidRectificationType(nType))
        return false;
    m_pImpl->m_strRectificationType = DcsCodeString(Impl::ConvertRectificationType(nType));
    return true;
}

XRayGeneration::RECTIFICATION_TYPE XRayGeneration::GetRectificationType() const
{
    return ToEnum<RECTIFICATION_TYPE>(Impl::ConvertRectificationType(m_pImpl->m_strRectificationType));
}

DcsString XRayGeneration::GetRectificationTypeAsString() const
{
    return DcsString(m_pImpl->m_strRectificationType);
}

void XRayGeneration::DeleteRectificationType()
{
    kRectificationType.Free(*m_pImpl);
}

bool XRayGeneration::SetGeneratorID(const DcsLongString& strID)
{
    m_pImpl->m_strGeneratorID = strID;
    return true;
}

DcsString XRayGeneration::GetGeneratorID() const
{
    return DcsString(m_pImpl->m_strGeneratorID);
}

void XRayGeneration::DeleteGeneratorID()
{
    kGeneratorID.Free(*m_pImpl);
}

XRayGeneration::XRayGenerationImpl* XRayGeneration::GetImpl()
{
    return m_pImpl.Get();
}

const XRayGeneration::XRayGenerationImpl* XRayGeneration::GetImpl() const
{
    return m_pImpl.Get();
}

}  // namespace DXTypes
}  // namespace ZORVA
