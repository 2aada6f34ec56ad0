#include "attributes/AttributeTag.h"

#include "attributes/Array1DAccess.h"

namespace ZORVA {

// ---------------------------------------------------------------- ImplAttributeTag

AttributeTag::ImplAttributeTag::ImplAttributeTag() : m_strVR("AT") {}

AttributeTag::ImplAttributeTag::ImplAttributeTag(const ImplAttributeTag& impl)
    : m_vValues(impl.m_vValues), m_strVR("AT")
{
}

AttributeTag::ImplAttributeTag& AttributeTag::ImplAttributeTag::operator=(const ImplAttributeTag& impl)
{
    if (this != &impl) SetValue(impl.m_vValues);
    return *this;
}

AttributeTag::ImplAttributeTag::~ImplAttributeTag() {}

void AttributeTag::ImplAttributeTag::FreeMemory() { m_vValues.FreeMemory(); }

bool AttributeTag::ImplAttributeTag::SetValue(const Tag& tag)
{
    const Tag copy(tag);
    m_vValues.FreeMemory();
    if (!m_vValues.SetSize(1, false)) return false;
    m_vValues[0] = copy;
    return true;
}

bool AttributeTag::ImplAttributeTag::SetValue(const Array1D<Tag>& vTags)
{
    if (&vTags == &m_vValues) return true;
    if (m_vValues.GetSize() != vTags.GetSize()) m_vValues.SetSize(vTags.GetSize(), false);
    for (std::uint32_t i = 0; i < m_vValues.GetSize(); ++i) m_vValues[i] = vTags[i];
    return true;
}

bool AttributeTag::ImplAttributeTag::GetValue(Tag& tag) const
{
    if (m_vValues.GetSize() == 0) return false;
    tag = m_vValues[0];
    return true;
}

bool AttributeTag::ImplAttributeTag::GetValue(Array1D<Tag>& vTags) const
{
    if (&vTags == &m_vValues) return true;
    if (vTags.GetSize() != m_vValues.GetSize()) vTags.SetSize(m_vValues.GetSize(), false);
    for (std::uint32_t i = 0; i < vTags.GetSize(); ++i) vTags[i] = m_vValues[i];
    return true;
}

bool AttributeTag::ImplAttributeTag::MoveValueFrom(Array1D<Tag>& vTags)
{
    AttributeDetail::MoveArrayStorage(m_vValues, vTags);
    return true;
}

bool AttributeTag::ImplAttributeTag::MoveValueTo(Array1D<Tag>& vTags)
{
    AttributeDetail::MoveArrayStorage(vTags, m_vValues);
    return true;
}

bool AttributeTag::ImplAttributeTag::Allocate(std::uint32_t nValues)
{
    m_vValues.FreeMemory();
    if (nValues > 0) m_vValues.SetSize(nValues, false); // new tags are unset (0xFFFF, 0xFFFF)
    return true;
}

Array1D<Tag>& AttributeTag::ImplAttributeTag::GetValueArray() { return m_vValues; }
const Array1D<Tag>& AttributeTag::ImplAttributeTag::GetValueArray() const { return m_vValues; }
Tag* AttributeTag::ImplAttributeTag::operator[](std::uint32_t nIndex)
{
    return nIndex < m_vValues.GetSize() ? &m_vValues[nIndex] : nullptr;
}
const Tag* AttributeTag::ImplAttributeTag::operator[](std::uint32_t nIndex) const
{
    return nIndex < m_vValues.GetSize() ? &m_vValues[nIndex] : nullptr;
}
std::uint32_t AttributeTag::ImplAttributeTag::GetSize() const { return m_vValues.GetSize(); }
std::uint64_t AttributeTag::ImplAttributeTag::GetSizeInBytes() const { return 4ull * m_vValues.GetSize(); }
DcsString AttributeTag::ImplAttributeTag::GetVR() const { return m_strVR; }

// ---------------------------------------------------------------- AttributeTag

AttributeTag::AttributeTag() = default;

AttributeTag::AttributeTag(const AttributeTag& attribute) = default;

AttributeTag& AttributeTag::operator=(const AttributeTag& attribute)
{
    if (this == &attribute) return *this;
    AttributeCommon::operator=(attribute);
    *m_pImpl = *attribute.m_pImpl;
    return *this;
}

AttributeTag::~AttributeTag() = default;

bool AttributeTag::SetValue(const Tag& tag) { return m_pImpl->SetValue(tag); }
bool AttributeTag::SetValue(const Array1D<Tag>& vTags) { return m_pImpl->SetValue(vTags); }
bool AttributeTag::GetValue(Tag& tag) const { return m_pImpl->GetValue(tag); }
bool AttributeTag::GetValue(Array1D<Tag>& vTags) const { return m_pImpl->GetValue(vTags); }
bool AttributeTag::MoveValueFrom(Array1D<Tag>& vTags) { return m_pImpl->MoveValueFrom(vTags); }
bool AttributeTag::MoveValueTo(Array1D<Tag>& vTags) { return m_pImpl->MoveValueTo(vTags); }
bool AttributeTag::Allocate(std::uint32_t nValues) { return m_pImpl->Allocate(nValues); }
Array1D<Tag>& AttributeTag::GetValueArray() { return m_pImpl->m_vValues; }
const Array1D<Tag>& AttributeTag::GetValueArray() const { return m_pImpl->m_vValues; }
// An index past the values gives null rather than a pointer outside the array.
Tag* AttributeTag::operator[](std::uint32_t nIndex) { return (*m_pImpl)[nIndex]; }
const Tag* AttributeTag::operator[](std::uint32_t nIndex) const { return (*m_pImpl)[nIndex]; }
std::uint32_t AttributeTag::GetSize() const { return GetNumberOfValues(); }
AttributeTag::ImplAttributeTag* AttributeTag::GetImpl() { return m_pImpl.Get(); }
const AttributeTag::ImplAttributeTag* AttributeTag::GetImpl() const { return m_pImpl.Get(); }

void AttributeTag::FreeMemory() { m_pImpl->FreeMemory(); }

DcsString AttributeTag::GetVR() const { return DcsString("AT"); }
std::uint32_t AttributeTag::GetNumberOfValues() const { return m_pImpl->GetSize(); }
std::uint64_t AttributeTag::GetSizeInBytes() const { return m_pImpl->GetSizeInBytes(); }

bool AttributeTag::operator==(const AttributeTag& attribute) const
{
    if (!AttributeCommon::operator==(attribute)) return false;
    const std::uint32_t n = m_pImpl->GetSize();
    if (n != attribute.m_pImpl->GetSize()) return false;
    for (std::uint32_t i = 0; i < n; ++i)
        if (m_pImpl->m_vValues[i] != attribute.m_pImpl->m_vValues[i]) return false;
    return true;
}

bool AttributeTag::operator!=(const AttributeTag& attribute) const { return !(*this == attribute); }

} // namespace ZORVA
