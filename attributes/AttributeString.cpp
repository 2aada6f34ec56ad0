#include "attributes/AttributeString.h"

#include <cstring>

#include "attributes/Array1DAccess.h"
#include "core/ValueRepresentation.h"

namespace ZORVA {

namespace {

// The VR of each STRING_VR, in the order of the enumeration.
const VR g_StringVRs[15] = {VR::AE, VR::AS, VR::CS, VR::DA, VR::DS, VR::DT, VR::IS, VR::LO,
                            VR::LT, VR::PN, VR::SH, VR::ST, VR::TM, VR::UI, VR::UT};

// Validates every value with an object of the value type V.
template <typename V>
bool ValidateAs(const Array1D<DcsString>& values)
{
    V object;
    for (std::uint32_t i = 0; i < values.GetSize(); ++i) {
        const DcsString& value = values[i];
        if (value.IsNarrowString())
            object = value.Get();
        else if (value.IsWideString())
            object = value.GetWide();
        if (!object.IsValid()) return false;
    }
    return true;
}

// DT and PN values are parsed into their value class.
template <typename V>
bool ValidateParsed(const Array1D<DcsString>& values)
{
    V object;
    for (std::uint32_t i = 0; i < values.GetSize(); ++i) {
        object.Set(values[i]);
        if (!object.IsValid()) return false;
    }
    return true;
}

DcsString TextOf(const DcsString& value) { return value; }
DcsString TextOf(const DcsPersonName& value)
{
    DcsString text;
    value.Get(text);
    return text;
}
DcsString TextOf(const DcsDateTime& value)
{
    DcsString text;
    value.Get(text);
    return text;
}

bool ValueIsValid(const DcsString& value) { return value.IsValid(); }
bool ValueIsValid(const DcsPersonName& value) { return value.IsValid(); }
bool ValueIsValid(const DcsDateTime& value) { return value.IsValid(); }

} // namespace

// ---------------------------------------------------------------- ImplAttributeString

AttributeString::ImplAttributeString::ImplAttributeString() : m_strVR("") {}

AttributeString::ImplAttributeString::ImplAttributeString(const ImplAttributeString& impl)
    : m_strVR(impl.m_strVR), m_vValues(impl.m_vValues)
{
}

AttributeString::ImplAttributeString& AttributeString::ImplAttributeString::operator=(
    const ImplAttributeString& impl)
{
    if (this == &impl) return *this;
    m_strVR = impl.m_strVR;
    if (m_vValues.GetSize() != impl.m_vValues.GetSize()) m_vValues.SetSize(impl.m_vValues.GetSize(), false);
    for (std::uint32_t i = 0; i < m_vValues.GetSize(); ++i) m_vValues[i] = impl.m_vValues[i];
    return *this;
}

AttributeString::ImplAttributeString::~ImplAttributeString() {}

void AttributeString::ImplAttributeString::FreeMemory()
{
    m_vValues.FreeMemory();
    m_strVR = "";
}

const char* AttributeString::ImplAttributeString::GetVRText(STRING_VR nVR)
{
    const int n = static_cast<int>(nVR);
    if (n < 0 || n > 14) return nullptr;
    return VRToText(g_StringVRs[n]);
}

bool AttributeString::ImplAttributeString::SetVR(STRING_VR nVR)
{
    m_strVR = "";
    const char* p = GetVRText(nVR);
    if (!p) return false;
    m_strVR = p;
    return true;
}

DcsString& AttributeString::ImplAttributeString::GetVR() { return m_strVR; }
const DcsString& AttributeString::ImplAttributeString::GetVR() const { return m_strVR; }

bool AttributeString::ImplAttributeString::SetValue(const DcsString& value)
{
    m_vValues.FreeMemory();
    if (!m_vValues.SetSize(1, false)) return false;
    m_vValues[0] = value;
    return true;
}

bool AttributeString::ImplAttributeString::SetValue(const Array1D<DcsString>& vValues)
{
    if (&vValues == &m_vValues) return true;
    m_vValues = vValues;
    return true;
}

bool AttributeString::ImplAttributeString::Allocate(std::uint32_t nValues)
{
    m_vValues.FreeMemory();
    if (nValues > 0) m_vValues.SetSize(nValues, false);
    return true;
}

bool AttributeString::ImplAttributeString::Allocate(std::uint32_t nValues, STRING_VR nVR)
{
    if (!SetVR(nVR)) return false;
    return Allocate(nValues);
}

bool AttributeString::ImplAttributeString::GetValue(DcsString& value) const
{
    if (m_vValues.GetSize() == 0) return false;
    value = m_vValues[0];
    return true;
}

bool AttributeString::ImplAttributeString::GetValue(Array1D<DcsString>& vValues) const
{
    if (&vValues == &m_vValues) return true;
    if (vValues.GetSize() != m_vValues.GetSize()) vValues.SetSize(m_vValues.GetSize(), false);
    const std::uint32_t n = vValues.GetSize() < m_vValues.GetSize() ? vValues.GetSize() : m_vValues.GetSize();
    for (std::uint32_t i = 0; i < n; ++i) vValues[i] = m_vValues[i];
    return true;
}

Array1D<DcsString>& AttributeString::ImplAttributeString::GetValueArray() { return m_vValues; }
const Array1D<DcsString>& AttributeString::ImplAttributeString::GetValueArray() const { return m_vValues; }
std::uint32_t AttributeString::ImplAttributeString::GetSize() const { return m_vValues.GetSize(); }
DcsString* AttributeString::ImplAttributeString::operator[](std::uint32_t nIndex)
{
    return nIndex < m_vValues.GetSize() ? &m_vValues[nIndex] : nullptr;
}
const DcsString* AttributeString::ImplAttributeString::operator[](std::uint32_t nIndex) const
{
    return nIndex < m_vValues.GetSize() ? &m_vValues[nIndex] : nullptr;
}

bool AttributeString::ImplAttributeString::IsValid() const
{
    switch (VRFromText(m_strVR)) {
    case VR::AE: return ValidateAs<DcsApplicationEntity>(m_vValues);
    case VR::AS: return ValidateAs<DcsAge>(m_vValues);
    case VR::CS: return ValidateAs<DcsCodeString>(m_vValues);
    case VR::DA: return ValidateAs<DcsDate>(m_vValues);
    case VR::DS: return ValidateAs<DcsDecimal>(m_vValues);
    case VR::DT: return ValidateParsed<DcsDateTime>(m_vValues);
    case VR::IS: return ValidateAs<DcsInteger>(m_vValues);
    case VR::LO: return ValidateAs<DcsLongString>(m_vValues);
    case VR::LT: return ValidateAs<DcsLongText>(m_vValues);
    case VR::PN: return ValidateParsed<DcsPersonName>(m_vValues);
    case VR::SH: return ValidateAs<DcsShortString>(m_vValues);
    case VR::ST: return ValidateAs<DcsShortText>(m_vValues);
    case VR::TM: return ValidateAs<DcsTime>(m_vValues);
    case VR::UI: return ValidateAs<DcsUniqueIdentifier>(m_vValues);
    case VR::UT: return ValidateAs<DcsUnlimitedText>(m_vValues);
    default: return false;
    }
}

bool AttributeString::ImplAttributeString::IsStringVR() const
{
    return ZORVA::IsStringVR(VRFromText(m_strVR));
}

bool AttributeString::ImplAttributeString::IsTextVR() const
{
    switch (VRFromText(m_strVR)) {
    case VR::LT:
    case VR::ST:
    case VR::UT: return true;
    default: return false;
    }
}

// Leading spaces are insignificant in these VRs; free text (LT ST UT) keeps them.
bool AttributeString::ImplAttributeString::TrimsLeadingSpaces() const
{
    switch (VRFromText(m_strVR)) {
    case VR::AE:
    case VR::CS:
    case VR::DA:
    case VR::DS:
    case VR::DT:
    case VR::IS:
    case VR::LO:
    case VR::PN:
    case VR::SH:
    case VR::TM: return true;
    default: return false;
    }
}

std::uint64_t AttributeString::ImplAttributeString::GetJoinedLength() const
{
    const std::uint32_t n = m_vValues.GetSize();
    if (n == 0) return 0;
    std::uint64_t nLength = n - 1;
    for (std::uint32_t i = 0; i < n; ++i) nLength += m_vValues[i].GetSizeInBytes();
    return nLength;
}

bool AttributeString::ImplAttributeString::IsOddLength() const { return (GetJoinedLength() & 1) != 0; }
bool AttributeString::ImplAttributeString::NeedsSpacePad() const
{
    return IsOddLength() && VRFromText(m_strVR) != VR::UI;
}
bool AttributeString::ImplAttributeString::NeedsNullPad() const
{
    return IsOddLength() && VRFromText(m_strVR) == VR::UI;
}

std::uint64_t AttributeString::ImplAttributeString::GetPaddedLength() const
{
    const std::uint64_t n = GetJoinedLength();
    return n + (n & 1);
}

// ---------------------------------------------------------------- AttributeString

AttributeString::AttributeString() = default;

AttributeString::AttributeString(const DcsString& value, STRING_VR nVR) : AttributeCommon() { SetValue(value, nVR); }

AttributeString::AttributeString(const AttributeString& attribute) = default;

AttributeString& AttributeString::operator=(const AttributeString& attribute)
{
    if (this == &attribute) return *this;
    AttributeCommon::operator=(attribute);
    *m_pImpl = *attribute.m_pImpl;
    return *this;
}

AttributeString::~AttributeString() = default;

namespace {

template <typename V>
bool SetOneTyped(AttributeString& attribute, AttributeString::ImplAttributeString& impl, const V& value,
                 AttributeString::STRING_VR nVR)
{
    attribute.FreeMemory();
    if (!ValueIsValid(value)) return false;
    if (!impl.SetValue(TextOf(value))) return false;
    impl.SetVR(nVR);
    return true;
}

template <typename V>
bool SetArrayTyped(AttributeString& attribute, AttributeString::ImplAttributeString& impl,
                   const Array1D<V>& vValues, AttributeString::STRING_VR nVR)
{
    attribute.FreeMemory();
    const std::uint32_t n = vValues.GetSize();
    for (std::uint32_t i = 0; i < n; ++i)
        if (!ValueIsValid(vValues[i])) return false;
    impl.Allocate(n);
    for (std::uint32_t i = 0; i < n && i < impl.GetSize(); ++i) impl.m_vValues[i] = TextOf(vValues[i]);
    impl.SetVR(nVR);
    return true;
}

} // namespace

bool AttributeString::SetValue(const DcsApplicationEntity& v) { return SetOneTyped(*this, *m_pImpl, v, enumAE); }
bool AttributeString::SetValue(const DcsAge& v) { return SetOneTyped(*this, *m_pImpl, v, enumAS); }
bool AttributeString::SetValue(const DcsCodeString& v) { return SetOneTyped(*this, *m_pImpl, v, enumCS); }
bool AttributeString::SetValue(const DcsDate& v) { return SetOneTyped(*this, *m_pImpl, v, enumDA); }
bool AttributeString::SetValue(const DcsDecimal& v) { return SetOneTyped(*this, *m_pImpl, v, enumDS); }
bool AttributeString::SetValue(const DcsDateTime& v) { return SetOneTyped(*this, *m_pImpl, v, enumDT); }
bool AttributeString::SetValue(const DcsInteger& v) { return SetOneTyped(*this, *m_pImpl, v, enumIS); }
bool AttributeString::SetValue(const DcsLongString& v) { return SetOneTyped(*this, *m_pImpl, v, enumLO); }
bool AttributeString::SetValue(const DcsLongText& v) { return SetOneTyped(*this, *m_pImpl, v, enumLT); }
bool AttributeString::SetValue(const DcsPersonName& v) { return SetOneTyped(*this, *m_pImpl, v, enumPN); }
bool AttributeString::SetValue(const DcsShortString& v) { return SetOneTyped(*this, *m_pImpl, v, enumSH); }
bool AttributeString::SetValue(const DcsShortText& v) { return SetOneTyped(*this, *m_pImpl, v, enumST); }
bool AttributeString::SetValue(const DcsTime& v) { return SetOneTyped(*this, *m_pImpl, v, enumTM); }
bool AttributeString::SetValue(const DcsUniqueIdentifier& v) { return SetOneTyped(*this, *m_pImpl, v, enumUI); }
bool AttributeString::SetValue(const DcsUnlimitedText& v) { return SetOneTyped(*this, *m_pImpl, v, enumUT); }

bool AttributeString::SetValue(const Array1D<DcsDate>& v) { return SetArrayTyped(*this, *m_pImpl, v, enumDA); }
bool AttributeString::SetValue(const Array1D<DcsApplicationEntity>& v) { return SetArrayTyped(*this, *m_pImpl, v, enumAE); }
bool AttributeString::SetValue(const Array1D<DcsDecimal>& v) { return SetArrayTyped(*this, *m_pImpl, v, enumDS); }
bool AttributeString::SetValue(const Array1D<DcsShortString>& v) { return SetArrayTyped(*this, *m_pImpl, v, enumSH); }
bool AttributeString::SetValue(const Array1D<DcsTime>& v) { return SetArrayTyped(*this, *m_pImpl, v, enumTM); }
bool AttributeString::SetValue(const Array1D<DcsPersonName>& v) { return SetArrayTyped(*this, *m_pImpl, v, enumPN); }
bool AttributeString::SetValue(const Array1D<DcsAge>& v) { return SetArrayTyped(*this, *m_pImpl, v, enumAS); }
bool AttributeString::SetValue(const Array1D<DcsInteger>& v) { return SetArrayTyped(*this, *m_pImpl, v, enumIS); }
bool AttributeString::SetValue(const Array1D<DcsUniqueIdentifier>& v) { return SetArrayTyped(*this, *m_pImpl, v, enumUI); }
bool AttributeString::SetValue(const Array1D<DcsLongString>& v) { return SetArrayTyped(*this, *m_pImpl, v, enumLO); }
bool AttributeString::SetValue(const Array1D<DcsDateTime>& v) { return SetArrayTyped(*this, *m_pImpl, v, enumDT); }
bool AttributeString::SetValue(const Array1D<DcsCodeString>& v) { return SetArrayTyped(*this, *m_pImpl, v, enumCS); }
bool AttributeString::SetValue(const Array1D<DcsLongText>& v) { return SetArrayTyped(*this, *m_pImpl, v, enumLT); }
bool AttributeString::SetValue(const Array1D<DcsShortText>& v) { return SetArrayTyped(*this, *m_pImpl, v, enumST); }

bool AttributeString::SetValue(const DcsString& value)
{
    const DcsString copy(value); // the value may be one of the attribute's own
    m_pImpl->SetValue(copy);
    return true;
}

bool AttributeString::SetValue(const DcsString& value, STRING_VR nVR)
{
    const DcsString copy(value);
    m_pImpl->SetVR(nVR);
    m_pImpl->SetValue(copy);
    return true;
}

bool AttributeString::SetValue(const Array1D<DcsString>& vValues, STRING_VR nVR)
{
    m_pImpl->SetVR(nVR);
    m_pImpl->SetValue(vValues);
    return true;
}

bool AttributeString::MoveValueFrom(Array1D<DcsString>& vValues, STRING_VR nVR)
{
    if (!m_pImpl->SetVR(nVR)) return false;
    AttributeDetail::MoveArrayStorage(m_pImpl->m_vValues, vValues);
    return true;
}

bool AttributeString::Allocate(std::uint32_t nValues, STRING_VR nVR)
{
    m_pImpl->Allocate(nValues, nVR);
    return true;
}

bool AttributeString::GetValue(DcsString& value) const { return m_pImpl->GetValue(value); }

bool AttributeString::GetValue(Array1D<DcsString>& vValues) const
{
    return m_pImpl->GetValue(vValues);
}

bool AttributeString::MoveValueTo(Array1D<DcsString>& vValues)
{
    AttributeDetail::MoveArrayStorage(vValues, m_pImpl->m_vValues);
    return true;
}

Array1D<DcsString>& AttributeString::GetValueArray() { return m_pImpl->m_vValues; }
const Array1D<DcsString>& AttributeString::GetValueArray() const { return m_pImpl->m_vValues; }
// An index past the values (or an attribute without values) gives null rather than a
// pointer outside the array.
DcsString* AttributeString::operator[](std::uint32_t nIndex) { return (*m_pImpl)[nIndex]; }
const DcsString* AttributeString::operator[](std::uint32_t nIndex) const
{
    return (*m_pImpl)[nIndex];
}
std::uint32_t AttributeString::GetSize() const { return GetNumberOfValues(); }
AttributeString::ImplAttributeString* AttributeString::GetImpl() { return m_pImpl.Get(); }
const AttributeString::ImplAttributeString* AttributeString::GetImpl() const { return m_pImpl.Get(); }

void AttributeString::FreeMemory()
{
    m_pImpl->FreeMemory();
}

DcsString AttributeString::GetVR() const { return m_pImpl->m_strVR; }

std::uint32_t AttributeString::GetNumberOfValues() const { return m_pImpl->GetSize(); }

std::uint64_t AttributeString::GetSizeInBytes() const { return m_pImpl->GetPaddedLength(); }

bool AttributeString::IsValid() const { return m_pImpl->IsValid(); }

bool AttributeString::operator==(const AttributeString& attribute) const
{
    if (!AttributeCommon::operator==(attribute)) return false;
    const std::uint32_t n = m_pImpl->GetSize();
    if (n != attribute.m_pImpl->GetSize()) return false;
    for (std::uint32_t i = 0; i < n; ++i)
        if (!(m_pImpl->m_vValues[i] == attribute.m_pImpl->m_vValues[i])) return false;
    return true;
}

bool AttributeString::operator!=(const AttributeString& attribute) const { return !(*this == attribute); }

} // namespace ZORVA
