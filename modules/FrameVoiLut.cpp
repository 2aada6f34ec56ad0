// Frame VOI LUT macro: the item's four values on a field table; the sequence around
// the item and the validation by hand.
#include "modules/FrameVoiLut.h"

#include <limits>

#include "attributes/AttributeManager.h"
#include "attributes/AttributeSequence.h"
#include "attributes/AttributeString.h"
#include "core/ErrorLog.h"
#include "modules/ModuleFields.h"

namespace ZORVA {

class FrameVoiLut::FrameVoiLutImpl
{
public:
    Array1D<float> m_arrayWindowCenter;                  // (0028,1050)
    Array1D<float> m_arrayWindowWidth;                   // (0028,1051)
    Array1D<DcsLongString> m_arrayExplanation;           // (0028,1055)
    DcsCodeString m_strVoiLutFunction{"LINEAR"};         // (0028,1056), the text as read or set
};

namespace {

using namespace ModuleFields;
typedef FrameVoiLut::FrameVoiLutImpl Impl;

const Tag kSequenceTag(0x0028, 0x9132);

// Window values held as floats, moved as DS texts; a text that is no number (an empty one)
// is held as NaN.
struct DecimalsAsFloats {
    typedef Array1D<DcsDecimal> ReadAs;
    typedef Array1D<DcsDecimal> WriteAs;
    static void Load(const Array1D<DcsDecimal>& wire, Array1D<float>& held)
    {
        if (held.GetSize() != wire.GetSize()) {
            held.FreeMemory();
            if (wire.GetSize() > 0 && !held.SetSize(wire.GetSize(), false))
                return;
        }
        for (uint32_t i = 0; i < wire.GetSize(); ++i) {
            float f = 0.0f;
            held[i] = wire[i].GetAsFloat(f) ? f : std::numeric_limits<float>::quiet_NaN();
        }
    }
    static void Save(const Array1D<float>& held, Array1D<DcsDecimal>& wire)
    {
        wire.FreeMemory();
        if (held.GetSize() > 0 && !wire.SetSize(held.GetSize(), false))
            return;
        for (uint32_t i = 0; i < held.GetSize(); ++i)
            wire[i] = DcsDecimal(held[i]);
    }
};

bool HasCenter(const Impl& r) { return r.m_arrayWindowCenter.GetSize() > 0; }
bool HasWidth(const Impl& r) { return r.m_arrayWindowWidth.GetSize() > 0; }

constexpr FieldOf<Impl, Array1D<float>, DecimalsAsFloats> kCenter(
    &Impl::m_arrayWindowCenter,
    {0x0028, 0x1050, "Window Center", "DS", enumType1, enumReadValues, enumWriteValueIfValid, enumValidateNone,
     {"Missing required attribute Window Center", "Window Center must have at least 1 value",
      "Unable to save Window Center to manager", "Unable to save Window Center to manager"}},
    {nullptr, nullptr, nullptr, false, &HasCenter});
constexpr FieldOf<Impl, Array1D<float>, DecimalsAsFloats> kWidth(
    &Impl::m_arrayWindowWidth,
    {0x0028, 0x1051, "Window Width", "DS", enumType1, enumReadValues, enumWriteValueIfValid, enumValidateNone,
     {"Missing required attribute Window Width", "Window Width must have at least 1 value",
      "Unable to save Window Width to manager", "Unable to save Window Width to manager"}},
    {nullptr, nullptr, nullptr, false, &HasWidth});
constexpr FieldOf<Impl, Array1D<DcsLongString>> kExplanation(
    &Impl::m_arrayExplanation,
    {0x0028, 0x1055, "Window Center and Width Explanation", "LO", enumType3, enumReadValues, enumWriteValueIfValid,
     enumValidateNone,
     {nullptr, nullptr, "Unable to save Window Center And Width Explanation to manager",
      "Unable to save Window Center And Width Explanation to manager"}});
constexpr FieldOf<Impl, DcsCodeString> kFunction(
    &Impl::m_strVoiLutFunction,
    {0x0028, 0x1056, "LUT Function", "CS", enumType3, enumReadCheckVM, enumWriteValueIfValid, enumValidateNone,
     {nullptr, "VOI LUT Function must have 1 value", "Unable to save VOI LUT Function to manager",
      "Unable to save VOI LUT Function to manager"},
     1, false});
constexpr const Field<Impl>* kFields[] = {&kCenter, &kWidth, &kExplanation, &kFunction};
constexpr FieldTable<Impl> kTable(kFields);

const char* TextOf(FrameVoiLut::VOI_LUT_FUNCTION nFunction)
{
    switch (nFunction) {
    case FrameVoiLut::enumLinear: return "LINEAR";
    case FrameVoiLut::enumSigmoid: return "SIGMOID";
    default: return "";
    }
}

FrameVoiLut::VOI_LUT_FUNCTION FunctionOf(const DcsString& text)
{
    if (text == "LINEAR")
        return FrameVoiLut::enumLinear;
    if (text == "SIGMOID")
        return FrameVoiLut::enumSigmoid;
    return FrameVoiLut::enumUnknownVoiLutFunction;
}

// Whether every DS text of a window attribute in the item converts to a number. A text
// that does not (an empty one, held as NaN) logs the message once and fails the read.
bool WindowTextsConvert(AttributeManager& item, const Tag& tag, const char* pMessage, ErrorLog& errorlog)
{
    AttributeString* pTexts = nullptr;
    if (!item.FindAttribute(tag, pTexts, false) || !pTexts)
        return true;
    for (uint32_t i = 0; i < pTexts->GetSize(); ++i) {
        float f = 0.0f;
        const DcsString* pText = (*pTexts)[i];
        if (!pText || !pText->GetAsFloat(f)) {
            errorlog.AddError(DcsString("DS"), tag, DcsString(pMessage));
            return false;
        }
    }
    return true;
}

bool Read(Impl& r, AttributeManager& manager, ErrorLog& errorlog, bool bStrict)
{
    AttributeSequence* pSequence = nullptr;
    if (!FindAttributeCheckVM<AttributeSequence>(kSequenceTag, DcsString("SQ"), 1, pSequence, manager, errorlog,
                                                 bStrict, "Missing required attribute Frame VOI LUT Sequence",
                                                 "Frame VOI LUT Sequence must have 1 value", false, false, true))
        return false;
    if (pSequence->GetNumberOfItems() != 1) {
        errorlog.AddError(DcsString("SQ"), kSequenceTag,
                          DcsString("Frame VOI LUT Sequence must have a single sequence item"));
        return false;
    }
    AttributeSequence::SequenceItem* pItem = (*pSequence)[0];
    if (!pItem)
        return false;
    ErrorLogPathScope path(errorlog, kSequenceTag);
    // The window decides the result: required when strict, and every text a number. The
    // explanation and the function do not: a wrong count of functions is logged and the
    // text is not taken.
    bool bResult = true;
    if (!kCenter.Read(r, *pItem, errorlog, bStrict) && bStrict)
        bResult = false;
    if (!WindowTextsConvert(*pItem, kCenter.GetTag(), "Window Center has an empty value", errorlog))
        bResult = false;
    if (!kWidth.Read(r, *pItem, errorlog, bStrict) && bStrict)
        bResult = false;
    if (!WindowTextsConvert(*pItem, kWidth.GetTag(), "Window Width has an empty value", errorlog))
        bResult = false;
    kExplanation.Read(r, *pItem, errorlog, bStrict);
    kFunction.Read(r, *pItem, errorlog, bStrict);
    return bResult;
}

} // namespace

FrameVoiLut::FrameVoiLut() = default;
FrameVoiLut::FrameVoiLut(const FrameVoiLut& voiLut) = default;
FrameVoiLut::~FrameVoiLut() = default;

FrameVoiLut& FrameVoiLut::operator=(const FrameVoiLut& voiLut)
{
    if (this != &voiLut)
        m_pImpl = voiLut.m_pImpl;
    return *this;
}

bool FrameVoiLut::operator==(const FrameVoiLut& voiLut) const { return kTable.Equal(*m_pImpl, *voiLut.m_pImpl); }
bool FrameVoiLut::operator!=(const FrameVoiLut& voiLut) const { return !(*this == voiLut); }

bool FrameVoiLut::SetAttributes(AttributeManager& manager, ErrorLog& errorlog)
{
    FreeMemory();
    return Read(*m_pImpl, manager, errorlog, true);
}

bool FrameVoiLut::UpdateAttributes(AttributeManager& manager, ErrorLog& errorlog)
{
    return Read(*m_pImpl, manager, errorlog, false);
}

bool FrameVoiLut::GetAttributes(AttributeManager& manager, ErrorLog& errorlog)
{
    AttributeSequence* pSequence = nullptr;
    if (!manager.FindOrCreateAttribute(kSequenceTag, pSequence, true, false) || !pSequence ||
        !pSequence->Allocate(1, &manager) || !(*pSequence)[0]) {
        errorlog.AddError(DcsString("SQ"), kSequenceTag, DcsString("Unable to save Frame VOI LUT Sequence to manager"));
        return false;
    }
    ErrorLogPathScope path(errorlog, kSequenceTag);
    return kTable.Write(*m_pImpl, *(*pSequence)[0], errorlog).AllFieldsOk();
}

bool FrameVoiLut::IsValid(AttributeManager& /*manager*/, ErrorLog& errorlog)
{
    const Impl& r = *m_pImpl;
    bool bResult = true;
    auto error = [&errorlog, &bResult](const char* pVR, uint16_t nElement, const char* pMessage) {
        errorlog.AddError(DcsString(pVR), Tag(0x0028, nElement), DcsString(pMessage));
        bResult = false;
    };
    const uint32_t nCenters = r.m_arrayWindowCenter.GetSize();
    const uint32_t nWidths = r.m_arrayWindowWidth.GetSize();
    if (nCenters == 0)
        error("DS", 0x1050, "Window Center is invalid");
    if (nWidths == 0) {
        error("DS", 0x1051, "Window Width is invalid");
    } else {
        for (uint32_t i = 0; i < nWidths; ++i) {
            if (r.m_arrayWindowWidth[i] < 1.0f) {  // a NaN passes
                error("DS", 0x1051, "Window Width must be greater than or equal to 1.0");
                break;
            }
        }
    }
    if (nCenters != nWidths) {
        error("DS", 0x1050, "Window Center must have the same number of values as Window Width");
        error("DS", 0x1051, "Window Width must have the same number of values as Window Center");
    }
    const uint32_t nExplanations = r.m_arrayExplanation.GetSize();
    if (nExplanations > 0) {
        for (uint32_t i = 0; i < nExplanations; ++i) {
            if (!r.m_arrayExplanation[i].IsValid()) {
                error("LO", 0x1055, "Window Center And Width Explanation is invalid");
                break;
            }
        }
        if (nExplanations != nWidths || nExplanations != nCenters)
            error("LO", 0x1055,
                  "Window Center And Width Explanation must have the same number of values as Window Center and "
                  "Window Width");
    }
    if (!r.m_strVoiLutFunction.IsEmpty() && FunctionOf(r.m_strVoiLutFunction) == enumUnknownVoiLutFunction)
        error("CS", 0x1056, "VOI LUT Function is invalid");
    return bResult;
}

void FrameVoiLut::FreeMemory()
{
    kTable.Free(*m_pImpl);
    m_pImpl->m_strVoiLutFunction = "LINEAR";
}

bool FrameVoiLut::SetWindowCenterAndWidth(float fCenter, float fWidth)
{
    Array1D<float> vCenter;
    Array1D<float> vWidth;
    if (!vCenter.Add(fCenter) || !vWidth.Add(fWidth))
        return false;
    return SetWindowCenterAndWidth(vCenter, vWidth);
}

bool FrameVoiLut::SetWindowCenterAndWidth(const Array1D<float>& vCenter, const Array1D<float>& vWidth)
{
    Array1D<float> vCenterCopy(vCenter);
    Array1D<float> vWidthCopy(vWidth);
    if (vCenterCopy.GetSize() != vCenter.GetSize() || vWidthCopy.GetSize() != vWidth.GetSize())
        return false;
    m_pImpl->m_arrayWindowCenter = vCenterCopy;
    m_pImpl->m_arrayWindowWidth = vWidthCopy;
    return true;
}

bool FrameVoiLut::GetWindowCenterAndWidth(Array1D<float>& vCenter, Array1D<float>& vWidth) const
{
    vCenter = m_pImpl->m_arrayWindowCenter;
    vWidth = m_pImpl->m_arrayWindowWidth;
    return vCenter.GetSize() == m_pImpl->m_arrayWindowCenter.GetSize() &&
           vWidth.GetSize() == m_pImpl->m_arrayWindowWidth.GetSize();
}

Array1D<float>& FrameVoiLut::GetWindowCenter() { return m_pImpl->m_arrayWindowCenter; }
const Array1D<float>& FrameVoiLut::GetWindowCenter() const { return m_pImpl->m_arrayWindowCenter; }
Array1D<float>& FrameVoiLut::GetWindowWidth() { return m_pImpl->m_arrayWindowWidth; }
const Array1D<float>& FrameVoiLut::GetWindowWidth() const { return m_pImpl->m_arrayWindowWidth; }

bool FrameVoiLut::SetWindowCenterAndWidthExplanation(const Array1D<DcsLongString>& vExplanation)
{
    Array1D<DcsLongString> vCopy(vExplanation);
    if (vCopy.GetSize() != vExplanation.GetSize())
        return false;
    m_pImpl->m_arrayExplanation = vCopy;
    return true;
}

bool FrameVoiLut::GetWindowCenterAndWidthExplanation(Array1D<DcsString>& vExplanation) const
{
    const Array1D<DcsLongString>& held = m_pImpl->m_arrayExplanation;
    if (held.GetSize() == 0)
        return false;
    Array1D<DcsString> vCopy;
    if (!vCopy.SetSize(held.GetSize(), false))
        return false;
    for (uint32_t i = 0; i < held.GetSize(); ++i)
        vCopy[i] = held[i];
    vExplanation = vCopy;
    return vExplanation.GetSize() == held.GetSize();
}

Array1D<DcsLongString>& FrameVoiLut::GetWindowCenterAndWidthExplanation() { return m_pImpl->m_arrayExplanation; }
const Array1D<DcsLongString>& FrameVoiLut::GetWindowCenterAndWidthExplanation() const
{
    return m_pImpl->m_arrayExplanation;
}

void FrameVoiLut::DeleteWindowCenterAndWidthExplanation() { m_pImpl->m_arrayExplanation.FreeMemory(); }

bool FrameVoiLut::SetVoiLutFunction(VOI_LUT_FUNCTION nFunction)
{
    if (nFunction != enumLinear && nFunction != enumSigmoid)
        return false;
    m_pImpl->m_strVoiLutFunction = TextOf(nFunction);
    return true;
}

FrameVoiLut::VOI_LUT_FUNCTION FrameVoiLut::GetVoiLutFunction() const
{
    return FunctionOf(m_pImpl->m_strVoiLutFunction);
}

DcsString FrameVoiLut::GetVoiLutFunctionAsString() const { return DcsString(m_pImpl->m_strVoiLutFunction); }

void FrameVoiLut::DeleteVoiLutFunction() { m_pImpl->m_strVoiLutFunction.FreeMemory(); }

} // namespace ZORVA
