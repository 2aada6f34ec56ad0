// The pixel value transformation item on a field table; the sequence around the item
// and the zero-slope warning are written by hand.
#include "modality/ct/CTPixelValueTransformation.h"

#include <cmath>
#include <string>

#include "attributes/AttributeManager.h"
#include "attributes/AttributeSequence.h"
#include "core/ErrorLog.h"
#include "modules/ModuleFields.h"

namespace ZORVA {
namespace CTTypes {

class CTPixelValueTransformation::ImplCTPixelValueTransformation {
public:
    DcsDecimal m_strRescaleSlope;      // (0028,1053)
    DcsDecimal m_strRescaleIntercept;  // (0028,1052)
    DcsLongString m_strRescaleType;    // (0028,1054)
};

namespace {

using namespace ModuleFields;
typedef CTPixelValueTransformation::ImplCTPixelValueTransformation Impl;

const Tag kSequenceTag(0x0028, 0x9145);
const Tag kSlopeTag(0x0028, 0x1053);

std::string TextOf(const DcsString& value)
{
    return value.IsEmpty() ? std::string() : std::string(value.Get());
}

// A slope whose size is at most 1e-5 (in single precision) counts as zero; a text that
// is not a number reads as 0.
bool IsZeroSlope(const DcsDecimal& slope)
{
    float fSlope = 0.0f;
    if (!slope.Get(fSlope))
        fSlope = 0.0f;
    return std::fabs(fSlope) <= 1e-5f;
}

void WarnZeroSlope(const DcsDecimal& slope, const char* pPrefix, ErrorLog& errorlog)
{
    const std::string message =
        std::string("Rescale Slope is zero. Data will be zero when Rescale Slope is applied. ") + pPrefix +
        TextOf(slope);
    errorlog.AddWarning(DcsString("DS"), kSlopeTag, DcsString(message.c_str()));
}

// A non-empty valid DS text; a zero one only draws a warning.
bool ValidateSlope(const Impl& record, ErrorLog& errorlog)
{
    const DcsDecimal& slope = record.m_strRescaleSlope;
    if (slope.IsEmpty() || !slope.IsValid()) {
        const std::string message = "Rescale Slope is invalid. Rescale Slope : " + TextOf(slope);
        errorlog.AddError(DcsString("DS"), kSlopeTag, DcsString(message.c_str()));
        return false;
    }
    if (IsZeroSlope(slope))
        WarnZeroSlope(slope, "Rescale Slope : ", errorlog);
    return true;
}

// Empty values are not written.
bool HasSlope(const Impl& record)
{
    return !record.m_strRescaleSlope.IsEmpty();
}
bool HasIntercept(const Impl& record)
{
    return !record.m_strRescaleIntercept.IsEmpty();
}
bool HasType(const Impl& record)
{
    return !record.m_strRescaleType.IsEmpty();
}

constexpr FieldOf<Impl, DcsDecimal> kSlope(
    &Impl::m_strRescaleSlope,
    {0x0028, 0x1053, "Pixel Value Rescale Slope", "DS", enumType1, enumReadCheckVM, enumWriteUnchecked,
     enumValidateFilled,
     {"Missing required attribute Rescale Slope", "Rescale Slope must have 1 value",
      "Unable to save Rescale Slope to manager"}},
    {nullptr, nullptr, nullptr, false, HasSlope, ValidateSlope});
constexpr FieldOf<Impl, DcsDecimal> kIntercept(
    &Impl::m_strRescaleIntercept,
    {0x0028, 0x1052, "Pixel Value Rescale Intercept", "DS", enumType1, enumReadCheckVM, enumWriteUnchecked,
     enumValidateFilled,
     {"Missing required attribute Rescale Intercept", "Rescale Intercept must have 1 value",
      "Unable to save Rescale Intercept to manager", nullptr, "Rescale Intercept is invalid"}},
    {nullptr, nullptr, nullptr, false, HasIntercept});
constexpr FieldOf<Impl, DcsLongString> kType(
    &Impl::m_strRescaleType,
    {0x0028, 0x1054, "Pixel Value Rescale Type", "LO", enumType1, enumReadCheckVM, enumWriteUnchecked,
     enumValidateFilled,
     {"Missing required attribute Rescale Type", "Rescale Type must have 1 value",
      "Unable to save Rescale Type to manager", nullptr, "Rescale Type is invalid"}},
    {nullptr, nullptr, nullptr, false, HasType});

constexpr const Field<Impl>* kFields[] = {&kSlope, &kIntercept, &kType};
constexpr FieldTable<Impl> kTable(kFields);

}  // namespace

CTPixelValueTransformation::CTPixelValueTransformation() = default;
CTPixelValueTransformation::CTPixelValueTransformation(const CTPixelValueTransformation& transformation) = default;
CTPixelValueTransformation::~CTPixelValueTransformation() = default;

CTPixelValueTransformation& CTPixelValueTransformation::operator=(const CTPixelValueTransformation& transformation)
{
    if (this != &transformation)
        m_pImpl = transformation.m_pImpl;
    return *this;
}

bool CTPixelValueTransformation::operator==(const CTPixelValueTransformation& transformation) const
{
    return kTable.Equal(*m_pImpl, *transformation.m_pImpl);
}

bool CTPixelValueTransformation::operator!=(const CTPixelValueTransformation& transformation) const
{
    return !(*this == transformation);
}

void CTPixelValueTransformation::FreeMemory()
{
    kTable.Free(*m_pImpl);
}

bool CTPixelValueTransformation::SetAttributes(AttributeManager& manager, ErrorLog& errorlog)
{
    FreeMemory();
    return Read(manager, errorlog, true);
}

bool CTPixelValueTransformation::UpdateAttributes(AttributeManager& manager, ErrorLog& errorlog)
{
    return Read(manager, errorlog, false);
}

bool CTPixelValueTransformation::Read(AttributeManager& manager, ErrorLog& errorlog, bool bStrict)
{
    AttributeSequence* pSequence = nullptr;
    if (!manager.FindAttribute(kSequenceTag, pSequence, false) || !pSequence) {
        if (!bStrict)
            return false;
        errorlog.AddError(DcsString("SQ"), kSequenceTag,
                          DcsString("Missing required attribute Pixel Value Transformation Sequence"));
        return false;
    }
    if (pSequence->GetNumberOfItems() != 1 || !(*pSequence)[0]) {
        errorlog.AddError(DcsString("SQ"), kSequenceTag,
                          DcsString("Pixel Value Transformation Sequence must have 1 item"));
        return false;
    }
    ErrorLogPathScope path(errorlog, kSequenceTag);
    const FieldPass pass = kTable.Read(*m_pImpl, *(*pSequence)[0], errorlog, bStrict);
    return !bStrict || pass.AllFieldsOk();
}

bool CTPixelValueTransformation::GetAttributes(AttributeManager& manager, ErrorLog& errorlog)
{
    const int nErrors = errorlog.NumErrors();
    AttributeSequence* pSequence = nullptr;
    if (!manager.FindOrCreateAttribute(kSequenceTag, pSequence, true, false) || !pSequence ||
        !pSequence->Allocate(1, &manager) || !(*pSequence)[0]) {
        errorlog.AddError(DcsString("SQ"), kSequenceTag,
                          DcsString("Unable to save Pixel Value Transformation Sequence to manager"));
        return false;
    }
    ErrorLogPathScope path(errorlog, kSequenceTag);
    const Impl& impl = *m_pImpl;
    if (!impl.m_strRescaleSlope.IsEmpty() && IsZeroSlope(impl.m_strRescaleSlope))
        WarnZeroSlope(impl.m_strRescaleSlope, "Rescale Slope: ", errorlog);
    kTable.Write(impl, *(*pSequence)[0], errorlog);
    return errorlog.NumErrors() == nErrors;
}

bool CTPixelValueTransformation::IsValid(AttributeManager& /*manager*/, ErrorLog& errorlog)
{
    ErrorLogPathScope path(errorlog, kSequenceTag);
    return kTable.Validate(*m_pImpl, errorlog).NoNewErrors();
}

bool CTPixelValueTransformation::SetRescaleSlope(float fSlope)
{
    m_pImpl->m_strRescaleSlope = DcsDecimal(fSlope);
    return true;
}

float CTPixelValueTransformation::GetRescaleSlope() const
{
    float fSlope = 0.0f;
    if (!m_pImpl->m_strRescaleSlope.Get(fSlope))
        return 0.0f;
    return fSlope;
}

DcsString CTPixelValueTransformation::GetRescaleSlopeAsString() const
{
    return DcsString(m_pImpl->m_strRescaleSlope);
}

bool CTPixelValueTransformation::SetRescaleIntercept(float fIntercept)
{
    m_pImpl->m_strRescaleIntercept = DcsDecimal(fIntercept);
    return true;
}

float CTPixelValueTransformation::GetRescaleIntercept() const
{
    float fIntercept = 0.0f;
    if (!m_pImpl->m_strRescaleIntercept.Get(fIntercept))
        return 0.0f;
    return fIntercept;
}

DcsString CTPixelValueTransformation::GetRescaleInterceptAsString() const
{
    return DcsString(m_pImpl->m_strRescaleIntercept);
}

bool CTPixelValueTransformation::SetRescaleType(const DcsLongString& strType)
{
    m_pImpl->m_strRescaleType = strType;
    return true;
}

DcsString CTPixelValueTransformation::GetRescaleType() const
{
    return DcsString(m_pImpl->m_strRescaleType);
}

CTPixelValueTransformation::ImplCTPixelValueTransformation* CTPixelValueTransformation::GetImpl()
{
    return m_pImpl.Get();
}

const CTPixelValueTransformation::ImplCTPixelValueTransformation* CTPixelValueTransformation::GetImpl() const
{
    return m_pImpl.Get();
}

}  // namespace CTTypes
}  // namespace ZORVA
