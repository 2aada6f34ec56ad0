// QR measurements module and its measurement items.
#include "modality/qr/QRMeasurements.h"

#include <cmath>

#include "attributes/AttributeNumeric.h"
#include "attributes/AttributeSequence.h"
#include "attributes/AttributeString.h"
#include "modules/AttributeAccess.h"
#include "modules/ItemLists.h"

namespace ZORVA {
namespace QRTypes {

class QRMeasurements::MeasurementsItem::ImplMeasurementsItem {
public:
    ChemicalCodeSequence m_targetMaterial;       // (4010,1072)
    bool m_bHasRatio = false;                    // (0022,0155) present
    float m_fRatio = 0.0f;
    bool m_bHasThreshold = false;                // (4010,1073) present
    double m_fThreshold = 0.0;
    Array1D<Point3D<float>> m_vBoundingPolygon;  // (4010,101D)
};

class QRMeasurements::ImplQRMeasurements {
public:
    DcsInteger m_strInstanceNumber;         // (0020,0013)
    DcsDate m_strContentDate;               // (0008,0023)
    DcsTime m_strContentTime;               // (0008,0033)
    Array1D<MeasurementsItem> m_vMeasurements;  // (4010,1071)
};

typedef QRMeasurements::MeasurementsItem MeasurementsItem;

namespace {

const Tag kInstanceNumberTag(0x0020, 0x0013);
const Tag kContentDateTag(0x0008, 0x0023);
const Tag kContentTimeTag(0x0008, 0x0033);
const Tag kMeasurementsTag(0x4010, 0x1071);
const Tag kTargetMaterialTag(0x4010, 0x1072);
const Tag kRatioTag(0x0022, 0x0155);
const Tag kThresholdTag(0x4010, 0x1073);
const Tag kPolygonTag(0x4010, 0x101D);

void AddError(ErrorLog& errorlog, const char* pVR, const Tag& tag, const char* pText)
{
    errorlog.AddError(DcsString(pVR), tag, DcsString(pText));
}

// The look-up of every read step: this manager only, no empty value.
template <class A>
A* Find(AttributeManager& manager, const Tag& tag, const char* pVR, uint32_t nCount, bool bAtLeast, bool bRequired,
        const char* pMissing, const char* pCount, ErrorLog& errorlog)
{
    A* pAttribute = nullptr;
    if (!FindAttributeCheckVM<A>(tag, DcsString(pVR), nCount, pAttribute, manager, errorlog, bRequired, pMissing,
                                 pCount, bAtLeast, false, false))
        return nullptr;
    return pAttribute;
}

// Finds or creates the text attribute and stores the one value; false with the
// unable-to-save text when there is no attribute, with the is-invalid text when the
// attribute refuses the value.
template <class V>
bool WriteText(AttributeManager& manager, const Tag& tag, const char* pVR, const V& value, ErrorLog& errorlog,
               const char* pUnableToSave, const char* pInvalid)
{
    AttributeString* pAttribute = nullptr;
    if (!manager.FindOrCreateAttribute(tag, pAttribute, true, false) || !pAttribute) {
        AddError(errorlog, pVR, tag, pUnableToSave);
        return false;
    }
    if (!pAttribute->SetValue(value)) {
        AddError(errorlog, pVR, tag, pInvalid);
        return false;
    }
    return true;
}

// The same for one number or an array of numbers.
template <class A, class V>
bool WriteNumber(AttributeManager& manager, const Tag& tag, const char* pVR, const V& value, ErrorLog& errorlog,
                 const char* pUnableToSave, const char* pInvalid)
{
    A* pAttribute = nullptr;
    if (!manager.FindOrCreateAttribute(tag, pAttribute, true, false) || !pAttribute) {
        AddError(errorlog, pVR, tag, pUnableToSave);
        return false;
    }
    if (!pAttribute->SetValue(value)) {
        AddError(errorlog, pVR, tag, pInvalid);
        return false;
    }
    return true;
}

}  // namespace

// ---- Measurement ----------------------------------------------------------------------

MeasurementsItem::MeasurementsItem() = default;

MeasurementsItem::MeasurementsItem(const MeasurementsItem& item) = default;

MeasurementsItem::~MeasurementsItem() = default;

MeasurementsItem& MeasurementsItem::operator=(const MeasurementsItem& item)
{
    if (this != &item) {
        Empty();
        ImplMeasurementsItem& impl = *m_pImpl;
        const ImplMeasurementsItem& source = *item.m_pImpl;
        impl.m_targetMaterial = source.m_targetMaterial;
        impl.m_vBoundingPolygon = source.m_vBoundingPolygon;
        impl.m_bHasRatio = source.m_bHasRatio;
        impl.m_fRatio = source.m_bHasRatio ? source.m_fRatio : 0.0f;
        impl.m_bHasThreshold = source.m_bHasThreshold;
        impl.m_fThreshold = source.m_bHasThreshold ? source.m_fThreshold : 0.0;
    }
    return *this;
}

bool MeasurementsItem::operator==(const MeasurementsItem& item) const
{
    const ImplMeasurementsItem& a = *m_pImpl;
    const ImplMeasurementsItem& b = *item.m_pImpl;
    if (!(a.m_targetMaterial == b.m_targetMaterial))
        return false;
    if (a.m_vBoundingPolygon != b.m_vBoundingPolygon)
        return false;
    if (a.m_bHasRatio != b.m_bHasRatio || (a.m_bHasRatio && !(a.m_fRatio == b.m_fRatio)))
        return false;
    if (a.m_bHasThreshold != b.m_bHasThreshold || (a.m_bHasThreshold && !(a.m_fThreshold == b.m_fThreshold)))
        return false;
    return true;
}

bool MeasurementsItem::operator!=(const MeasurementsItem& item) const
{
    return !(*this == item);
}

void MeasurementsItem::Empty()
{
    ImplMeasurementsItem& impl = *m_pImpl;
    impl.m_targetMaterial.FreeMemory();
    impl.m_vBoundingPolygon.FreeMemory();
    impl.m_bHasRatio = false;
    impl.m_fRatio = 0.0f;
    impl.m_bHasThreshold = false;
    impl.m_fThreshold = 0.0;
}

bool MeasurementsItem::SetTargetMaterial(const ChemicalCodeSequence& material)
{
    m_pImpl->m_targetMaterial = material;
    return true;
}

bool MeasurementsItem::GetTargetMaterial(ChemicalCodeSequence& material) const
{
    material = m_pImpl->m_targetMaterial;
    return true;
}

ChemicalCodeSequence& MeasurementsItem::GetTargetMaterial()
{
    return m_pImpl->m_targetMaterial;
}

const ChemicalCodeSequence& MeasurementsItem::GetTargetMaterial() const
{
    return m_pImpl->m_targetMaterial;
}

bool MeasurementsItem::SetSignalToNoiseRatio(float fRatio)
{
    m_pImpl->m_fRatio = fRatio;
    m_pImpl->m_bHasRatio = true;
    return true;
}

float MeasurementsItem::GetSignalToNoiseRatio() const
{
    return m_pImpl->m_bHasRatio ? m_pImpl->m_fRatio : 0.0f;
}

bool MeasurementsItem::SetSignalToNoiseRatioThreshold(double fThreshold)
{
    m_pImpl->m_fThreshold = fThreshold;
    m_pImpl->m_bHasThreshold = true;
    return true;
}

double MeasurementsItem::GetSignalToNoiseRatioThreshold() const
{
    return m_pImpl->m_bHasThreshold ? m_pImpl->m_fThreshold : 0.0;
}

bool MeasurementsItem::SetBoundingPolygon(const Array1D<Point3D<float>>& points)
{
    m_pImpl->m_vBoundingPolygon = points;
    return m_pImpl->m_vBoundingPolygon.GetSize() == points.GetSize();
}

bool MeasurementsItem::GetBoundingPolygon(Array1D<Point3D<float>>& points) const
{
    points = m_pImpl->m_vBoundingPolygon;
    return points.GetSize() == m_pImpl->m_vBoundingPolygon.GetSize();
}

Array1D<Point3D<float>>& MeasurementsItem::GetBoundingPolygon()
{
    return m_pImpl->m_vBoundingPolygon;
}

const Array1D<Point3D<float>>& MeasurementsItem::GetBoundingPolygon() const
{
    return m_pImpl->m_vBoundingPolygon;
}

bool MeasurementsItem::Read(AttributeManager& manager, ErrorLog& errorlog, bool bStrict)
{
    ImplMeasurementsItem& impl = *m_pImpl;
    bool bResult = !bStrict;

    AttributeSequence* pMaterial = Find<AttributeSequence>(
        manager, kTargetMaterialTag, "SQ", 1, false, bStrict, "Missing required attribute Target Material Sequence",
        "Target Material Sequence must have a VM of 1", errorlog);
    if (pMaterial) {
        AttributeManager* pItem = pMaterial->GetNumberOfItems() == 1 ? (*pMaterial)[0] : nullptr;
        if (pItem) {
            ErrorLogPathScope path(errorlog, kTargetMaterialTag);
            bResult = bStrict ? impl.m_targetMaterial.SetAttributes(*pItem, errorlog)
                              : impl.m_targetMaterial.UpdateAttributes(*pItem, errorlog);
        } else {
            AddError(errorlog, "SQ", kTargetMaterialTag, "Target Material Sequence must only contain 1 sequence item");
            bResult = false;
        }
    }

    AttributeFloat* pRatio =
        Find<AttributeFloat>(manager, kRatioTag, "FL", 1, false, bStrict, "Missing required attribute Signal-to-Noise Ratio",
                             "Signal-to-Noise Ratio must have 1 value", errorlog);
    float fRatio = 0.0f;
    if (pRatio && pRatio->GetValue(fRatio)) {
        impl.m_fRatio = fRatio;
        impl.m_bHasRatio = true;
    } else if (bStrict) {
        bResult = false;
    }

    AttributeDouble* pThreshold =
        Find<AttributeDouble>(manager, kThresholdTag, "FD", 1, false, bStrict, "Missing required attribute SNR Threshold",
                              "SNR Threshold must have 1 value", errorlog);
    double fThreshold = 0.0;
    if (pThreshold && pThreshold->GetValue(fThreshold)) {
        impl.m_fThreshold = fThreshold;
        impl.m_bHasThreshold = true;
    } else if (bStrict) {
        bResult = false;
    }

    AttributeFloat* pPolygon =
        Find<AttributeFloat>(manager, kPolygonTag, "FL", 6, true, bStrict, "Missing required attribute Bounding Polygon",
                             "Bounding Polygon must have at least 6 values", errorlog);
    Array1D<float> vValues;
    if (!pPolygon || !pPolygon->GetValue(vValues))
        return bStrict ? false : bResult;
    if (vValues.GetSize() % 3 != 0) {
        AddError(errorlog, "FL", kPolygonTag, "Bounding Polygon must have values representing (x,y,z) coordinates");
        return false;
    }
    const uint32_t nPoints = vValues.GetSize() / 3;
    Array1D<Point3D<float>>& polygon = impl.m_vBoundingPolygon;
    if (polygon.GetSize() != nPoints) {
        polygon.FreeMemory();
        if (!polygon.SetSize(nPoints, false)) {
            errorlog.AddError(DcsString("Failed allocating memory"));
            return false;
        }
        for (uint32_t i = 0; i < nPoints; ++i)
            polygon[i] = Point3D<float>();
    }
    for (uint32_t i = 0; i < nPoints; ++i)
        polygon[i].Set(vValues[3 * i], vValues[3 * i + 1], vValues[3 * i + 2]);
    return bResult;
}

bool MeasurementsItem::SetAttributes(AttributeManager& manager, ErrorLog& errorlog)
{
    Empty();
    return Read(manager, errorlog, true);
}

bool MeasurementsItem::UpdateAttributes(AttributeManager& manager, ErrorLog& errorlog)
{
    return Read(manager, errorlog, false);
}

bool MeasurementsItem::GetAttributes(AttributeManager& manager, ErrorLog& errorlog)
{
    const ImplMeasurementsItem& impl = *m_pImpl;
    bool bResult = true;

    AttributeSequence* pMaterial = nullptr;
    if (!manager.FindOrCreateAttribute(kTargetMaterialTag, pMaterial, true, false) || !pMaterial ||
        !pMaterial->Allocate(1, &manager) || !(*pMaterial)[0]) {
        AddError(errorlog, "SQ", kTargetMaterialTag, "Unable to save Target Material Sequence");
        bResult = false;
    } else {
        ErrorLogPathScope path(errorlog, kTargetMaterialTag);
        if (!const_cast<ChemicalCodeSequence&>(impl.m_targetMaterial).GetAttributes(*(*pMaterial)[0], errorlog))
            bResult = false;
    }

    if (impl.m_bHasRatio &&
        !WriteNumber<AttributeFloat>(manager, kRatioTag, "FL", impl.m_fRatio, errorlog,
                                     "Unable to save Signal-to-Noise Ratio", "Signal-to-Noise Ratio is invalid"))
        bResult = false;
    if (impl.m_bHasThreshold &&
        !WriteNumber<AttributeDouble>(manager, kThresholdTag, "FD", impl.m_fThreshold, errorlog,
                                      "Unable to save SNR Threshold", "SNR Threshold is invalid"))
        bResult = false;

    const Array1D<Point3D<float>>& polygon = impl.m_vBoundingPolygon;
    if (polygon.GetSize() >= 2) {
        Array1D<float> vValues;
        if (!vValues.SetSize(polygon.GetSize() * 3, false)) {
            AddError(errorlog, "FL", kPolygonTag, "Unable to save Bounding Polygon");
            return false;
        }
        for (uint32_t i = 0; i < polygon.GetSize(); ++i) {
            vValues[3 * i] = polygon[i].x;
            vValues[3 * i + 1] = polygon[i].y;
            vValues[3 * i + 2] = polygon[i].z;
        }
        if (!WriteNumber<AttributeFloat>(manager, kPolygonTag, "FL", vValues, errorlog,
                                         "Unable to save Bounding Polygon", "Bounding Polygon is invalid"))
            bResult = false;
    }
    return bResult;
}

bool MeasurementsItem::IsValid(AttributeManager& manager, ErrorLog& errorlog)
{
    ImplMeasurementsItem& impl = *m_pImpl;
    bool bResult = impl.m_targetMaterial.IsValid(manager, errorlog);
    if (!impl.m_bHasRatio) {
        AddError(errorlog, "FL", kRatioTag, "Signal-to-Noise Ratio is required");
        bResult = false;
    }
    if (!impl.m_bHasThreshold) {
        AddError(errorlog, "FD", kThresholdTag, "SNR Threshold is required");
        bResult = false;
    }
    if (impl.m_vBoundingPolygon.GetSize() < 2) {
        AddError(errorlog, "FL", kPolygonTag, "Bounding Polygon must have at least 2 (x,y,z) points");
        bResult = false;
    }
    return bResult;
}

// ---- Module ---------------------------------------------------------------------------

QRMeasurements::QRMeasurements() = default;

QRMeasurements::QRMeasurements(const QRMeasurements& module) = default;

QRMeasurements::~QRMeasurements() = default;

QRMeasurements& QRMeasurements::operator=(const QRMeasurements& module)
{
    if (this != &module)
        *m_pImpl = *module.m_pImpl;
    return *this;
}

bool QRMeasurements::operator==(const QRMeasurements& module) const
{
    const ImplQRMeasurements& a = *m_pImpl;
    const ImplQRMeasurements& b = *module.m_pImpl;
    if (static_cast<const DcsString&>(a.m_strInstanceNumber) != static_cast<const DcsString&>(b.m_strInstanceNumber) ||
        static_cast<const DcsString&>(a.m_strContentDate) != static_cast<const DcsString&>(b.m_strContentDate) ||
        static_cast<const DcsString&>(a.m_strContentTime) != static_cast<const DcsString&>(b.m_strContentTime))
        return false;
    return a.m_vMeasurements == b.m_vMeasurements;
}

bool QRMeasurements::operator!=(const QRMeasurements& module) const
{
    return !(*this == module);
}

void QRMeasurements::FreeMemory()
{
    ImplQRMeasurements& impl = *m_pImpl;
    impl.m_strInstanceNumber.FreeMemory();
    impl.m_strContentDate.FreeMemory();
    impl.m_strContentTime.FreeMemory();
    impl.m_vMeasurements.FreeMemory();
}

bool QRMeasurements::SetInstanceNumber(int nNumber)
{
    m_pImpl->m_strInstanceNumber = DcsInteger(static_cast<int32_t>(nNumber));
    return true;
}

int QRMeasurements::GetInstanceNumber() const
{
    int32_t nNumber = 0;
    if (m_pImpl->m_strInstanceNumber.IsEmpty() || !m_pImpl->m_strInstanceNumber.Get(nNumber))
        return 0;
    return nNumber;
}

DcsString QRMeasurements::GetInstanceNumberAsString() const
{
    return DcsString(m_pImpl->m_strInstanceNumber);
}

bool QRMeasurements::SetContentDateAndTime(const DcsDate& date, const DcsTime& time)
{
    m_pImpl->m_strContentDate = date;
    m_pImpl->m_strContentTime = time;
    return true;
}

DcsDate QRMeasurements::GetContentDate() const
{
    return m_pImpl->m_strContentDate;
}

DcsTime QRMeasurements::GetContentTime() const
{
    return m_pImpl->m_strContentTime;
}

Array1D<MeasurementsItem>& QRMeasurements::GetMeasurements()
{
    return m_pImpl->m_vMeasurements;
}

const Array1D<MeasurementsItem>& QRMeasurements::GetMeasurements() const
{
    return m_pImpl->m_vMeasurements;
}

bool QRMeasurements::SetMeasurements(const Array1D<MeasurementsItem>& items)
{
    m_pImpl->m_vMeasurements = items;
    return m_pImpl->m_vMeasurements.GetSize() == items.GetSize();
}

bool QRMeasurements::GetMeasurements(Array1D<MeasurementsItem>& items) const
{
    items = m_pImpl->m_vMeasurements;
    return items.GetSize() == m_pImpl->m_vMeasurements.GetSize();
}

bool QRMeasurements::Read(AttributeManager& manager, ErrorLog& errorlog, bool bStrict)
{
    ImplQRMeasurements& impl = *m_pImpl;
    bool bResult = true;

    struct TextStep {
        const Tag& tag;
        const char* pVR;
        DcsString& target;
        const char* pMissing;
        const char* pCount;
    };
    const TextStep steps[] = {
        {kInstanceNumberTag, "IS", impl.m_strInstanceNumber, "Missing required attribute Instance Number",
         "Instance Number must have 1 value"},
        {kContentDateTag, "DA", impl.m_strContentDate, "Missing required attribute Content Date",
         "Content Date must have 1 value"},
        {kContentTimeTag, "TM", impl.m_strContentTime, "Missing required attribute Content Time",
         "Content Time must have 1 value"},
    };
    for (const TextStep& step : steps) {
        AttributeString* pText = Find<AttributeString>(manager, step.tag, step.pVR, 1, false, bStrict, step.pMissing,
                                                       step.pCount, errorlog);
        const DcsString* pValue = pText ? AttributeAccessDetail::FirstValue(*pText) : nullptr;
        if (pValue)
            step.target = *pValue;
        else if (bStrict)
            bResult = false;
    }

    AttributeSequence* pSequence = Find<AttributeSequence>(
        manager, kMeasurementsTag, "SQ", 1, false, bStrict, "Missing required attribute QR Measurements Sequence",
        "QR Measurements Sequence must have a VM of 1", errorlog);
    if (!pSequence)
        return bStrict ? false : bResult;
    const uint64_t nItems = pSequence->GetNumberOfItems();
    if (nItems == 0) {
        AddError(errorlog, "SQ", kMeasurementsTag, "QR Measurements Sequence must have at least 1 item");
        return false;
    }
    ErrorLogPathScope path(errorlog, kMeasurementsTag);
    return ItemLists::ReadItems(*pSequence, impl.m_vMeasurements, errorlog, bStrict) && bResult;
}

bool QRMeasurements::SetAttributes(AttributeManager& manager, ErrorLog& errorlog)
{
    FreeMemory();
    return Read(manager, errorlog, true);
}

bool QRMeasurements::UpdateAttributes(AttributeManager& manager, ErrorLog& errorlog)
{
    return Read(manager, errorlog, false);
}

bool QRMeasurements::GetAttributes(AttributeManager& manager, ErrorLog& errorlog)
{
    ImplQRMeasurements& impl = *m_pImpl;
    bool bResult = true;
    if (!impl.m_strInstanceNumber.IsEmpty() &&
        !WriteText(manager, kInstanceNumberTag, "IS", impl.m_strInstanceNumber, errorlog,
                   "Unable to save Instance Number", "Instance Number is invalid"))
        bResult = false;
    if (!impl.m_strContentDate.IsEmpty() &&
        !WriteText(manager, kContentDateTag, "DA", impl.m_strContentDate, errorlog, "Unable to save Content Date",
                   "Content Date is invalid"))
        bResult = false;
    if (!impl.m_strContentTime.IsEmpty() &&
        !WriteText(manager, kContentTimeTag, "TM", impl.m_strContentTime, errorlog, "Unable to save Content Time",
                   "Content Time is invalid"))
        bResult = false;

    return ItemLists::WriteSequence(manager, kMeasurementsTag, impl.m_vMeasurements, errorlog,
                                    "Unable to save QR Measurements Sequence") &&
           bResult;
}

bool QRMeasurements::IsValid(AttributeManager& manager, ErrorLog& errorlog)
{
    ImplQRMeasurements& impl = *m_pImpl;
    bool bResult = true;
    struct TextCheck {
        const DcsString& value;
        const Tag& tag;
        const char* pVR;
        const char* pRequired;
        const char* pInvalid;
    };
    const TextCheck checks[] = {
        {impl.m_strInstanceNumber, kInstanceNumberTag, "IS", "Instance Number is required", "Instance Number is invalid"},
        {impl.m_strContentDate, kContentDateTag, "DA", "Content Date is required", "Content Date is invalid"},
        {impl.m_strContentTime, kContentTimeTag, "TM", "Content Time is required", "Content Time is invalid"},
    };
    for (const TextCheck& check : checks) {
        if (check.value.IsEmpty()) {
            AddError(errorlog, check.pVR, check.tag, check.pRequired);
            bResult = false;
        } else if (!check.value.IsValid()) {  // the value class's own check (virtual)
            AddError(errorlog, check.pVR, check.tag, check.pInvalid);
            bResult = false;
        }
    }
    Array1D<MeasurementsItem>& items = impl.m_vMeasurements;
    if (items.GetSize() == 0) {
        AddError(errorlog, "SQ", kMeasurementsTag, "QR Measurements Sequence is required");
        return false;
    }
    ErrorLogPathScope path(errorlog, kMeasurementsTag);
    for (uint32_t i = 0; i < items.GetSize(); ++i)
        if (!items[i].IsValid(manager, errorlog))
            bResult = false;
    return bResult;
}

}  // namespace QRTypes
}  // namespace ZORVA
