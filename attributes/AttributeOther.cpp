#include "attributes/AttributeOther.h"

#include "core/ValueRepresentation.h"

#include <cstring>

namespace ZORVA {

namespace {

// The VRs of OTHER_VR, in its order.
const VR g_OtherVRs[5] = {VR::OB, VR::OW, VR::OL, VR::OD, VR::OF};

// The VR of a type code; VR::None outside OTHER_VR.
VR OtherVR(AttributeOther::OTHER_VR nVR)
{
    const unsigned n = static_cast<unsigned>(nVR);
    return n < 5 ? g_OtherVRs[n] : VR::None;
}

// Element width of a byte-buffer setter's VR; the size must be a multiple of it.
std::uint64_t ElementWidth(AttributeOther::OTHER_VR nVR)
{
    const std::uint64_t n = GetVRProperties(OtherVR(nVR)).fixedSize;
    return n ? n : 1;
}

bool SizeRuleHolds(AttributeOther::OTHER_VR nVR, std::uint64_t nSize)
{
    return nSize % ElementWidth(nVR) == 0;
}

// Buffer := copy of the source's bytes (freed first).
bool CopyBytes(MemoryBuffer& dst, const MemoryBuffer& src)
{
    dst.FreeMemory();
    if (src.GetSize() == 0 || !src.GetData()) return true;
    if (!dst.GrowTo(src.GetSize())) return false;
    std::memcpy(dst.GetData(), src.GetData(), src.GetSize());
    return true;
}

} // namespace

// ---------------------------------------------------------------- ImplAttributeOther

AttributeOther::ImplAttributeOther::ImplAttributeOther() : m_strVR("") {}

AttributeOther::ImplAttributeOther::ImplAttributeOther(const ImplAttributeOther& impl) : m_strVR("")
{
    CopyBytes(m_Buffer, impl.m_Buffer);
    m_strVR = impl.m_strVR;
}

AttributeOther::ImplAttributeOther& AttributeOther::ImplAttributeOther::operator=(const ImplAttributeOther& impl)
{
    if (this == &impl) return *this;
    CopyBytes(m_Buffer, impl.m_Buffer);
    m_strVR = impl.m_strVR;
    return *this;
}

AttributeOther::ImplAttributeOther::~ImplAttributeOther() {}

void AttributeOther::ImplAttributeOther::FreeMemory()
{
    m_Buffer.FreeMemory();
    m_strVR = "";
}

bool AttributeOther::ImplAttributeOther::SetVR(OTHER_VR nVR)
{
    m_strVR = "";
    const VR vr = OtherVR(nVR);
    if (vr == VR::None) return false;
    m_strVR = VRToText(vr);
    return true;
}

bool AttributeOther::ImplAttributeOther::SetVR(const DcsString& strVR)
{
    m_strVR = strVR;
    return true;
}

void AttributeOther::ImplAttributeOther::SetVR(const Array1D<short>&) { m_strVR = "OW"; }
void AttributeOther::ImplAttributeOther::SetVR(const Array1D<unsigned short>&) { m_strVR = "OW"; }
void AttributeOther::ImplAttributeOther::SetVR(const Array1D<int>&) { m_strVR = "OL"; }
void AttributeOther::ImplAttributeOther::SetVR(const Array1D<unsigned int>&) { m_strVR = "OL"; }
void AttributeOther::ImplAttributeOther::SetVR(const Array1D<long>&) { m_strVR = "OD"; }
void AttributeOther::ImplAttributeOther::SetVR(const Array1D<unsigned long>&) { m_strVR = "OD"; }
void AttributeOther::ImplAttributeOther::SetVR(const Array1D<float>&) { m_strVR = "OF"; }

bool AttributeOther::ImplAttributeOther::IsOtherVR() const
{
    return ZORVA::IsOtherVR(VRFromText(m_strVR));
}

AttributeOther::OTHER_VR AttributeOther::ImplAttributeOther::GetVRType() const
{
    const VR vr = VRFromText(m_strVR);
    for (int i = 0; i < 5; ++i)
        if (vr == g_OtherVRs[i]) return static_cast<OTHER_VR>(i);
    return enumOB;
}

std::uint64_t AttributeOther::ImplAttributeOther::GetPaddedSize() const
{
    const std::uint64_t n = m_Buffer.GetSize();
    return n + (n & 1);
}

DcsString& AttributeOther::ImplAttributeOther::GetVR() { return m_strVR; }
const DcsString& AttributeOther::ImplAttributeOther::GetVR() const { return m_strVR; }
MemoryBuffer& AttributeOther::ImplAttributeOther::GetBuffer() { return m_Buffer; }
const MemoryBuffer& AttributeOther::ImplAttributeOther::GetBuffer() const { return m_Buffer; }

template <typename T>
bool AttributeOther::ImplAttributeOther::SetValueT(const Array1D<T>& vValues, const char* pVR)
{
    m_Buffer.FreeMemory();
    m_strVR = "";
    m_strVR = pVR;
    const std::uint64_t nBytes = std::uint64_t(vValues.GetSize()) * sizeof(T);
    if (nBytes == 0) return true;
    if (!m_Buffer.GrowTo(nBytes)) return true; // the attribute stays empty
    std::memcpy(m_Buffer.GetData(), vValues.GetBuffer(), nBytes);
    return true;
}

template <typename T>
bool AttributeOther::ImplAttributeOther::GetValueT(Array1D<T>& vValues, const char* pVR) const
{
    const std::uint64_t nSize = m_Buffer.GetSize();
    if (sizeof(T) == 1) {
        if (m_strVR == "OF") return false;
    } else {
        if (m_strVR != pVR || nSize % sizeof(T) != 0) return false;
    }
    const std::uint64_t nCount = nSize / sizeof(T);
    if (nCount > 0xFFFFFFFFull) return false;
    if (vValues.GetSize() != nCount && !vValues.SetSize(static_cast<std::uint32_t>(nCount), false)) return false;
    if (nCount > 0) std::memcpy(vValues.GetBuffer(), m_Buffer.GetData(), nCount * sizeof(T));
    return true;
}

bool AttributeOther::ImplAttributeOther::SetValue(const MemoryBuffer& buffer, OTHER_VR nVR)
{
    if (&buffer == &m_Buffer) {
        const MemoryBuffer copy(buffer); // the attribute's own bytes
        return SetValue(copy, nVR);
    }
    m_Buffer.FreeMemory();
    m_strVR = "";
    if (!SetVR(nVR)) return false;
    if (!SizeRuleHolds(nVR, buffer.GetSize())) return false;
    CopyBytes(m_Buffer, buffer);
    return true;
}

bool AttributeOther::ImplAttributeOther::MoveValueFrom(MemoryBuffer& buffer, OTHER_VR nVR)
{
    if (!SetVR(nVR)) return false;
    if (!SizeRuleHolds(nVR, buffer.GetSize())) return false;
    if (&buffer != &m_Buffer) MemoryBuffer::Move(m_Buffer, buffer);
    return true;
}

// ---------------------------------------------------------------- AttributeOther

AttributeOther::AttributeOther() = default;

AttributeOther::AttributeOther(const AttributeOther& attribute) = default;

AttributeOther& AttributeOther::operator=(const AttributeOther& attribute)
{
    if (this == &attribute) return *this;
    AttributeCommon::operator=(attribute);
    *m_pImpl = *attribute.m_pImpl;
    return *this;
}

AttributeOther::~AttributeOther() = default;

bool AttributeOther::SetValue(const Array1D<signed char>& v) { return m_pImpl->SetValueT(v, "OB"); }
bool AttributeOther::SetValue(const Array1D<unsigned char>& v) { return m_pImpl->SetValueT(v, "OB"); }
bool AttributeOther::SetValue(const Array1D<short>& v) { return m_pImpl->SetValueT(v, "OW"); }
bool AttributeOther::SetValue(const Array1D<unsigned short>& v) { return m_pImpl->SetValueT(v, "OW"); }
bool AttributeOther::SetValue(const Array1D<int>& v) { return m_pImpl->SetValueT(v, "OL"); }
bool AttributeOther::SetValue(const Array1D<unsigned int>& v) { return m_pImpl->SetValueT(v, "OL"); }
bool AttributeOther::SetValue(const Array1D<long>& v) { return m_pImpl->SetValueT(v, "OD"); }
bool AttributeOther::SetValue(const Array1D<unsigned long>& v) { return m_pImpl->SetValueT(v, "OD"); }
bool AttributeOther::SetValue(const Array1D<float>& v) { return m_pImpl->SetValueT(v, "OF"); }

bool AttributeOther::SetValue(const MemoryBuffer& buffer, OTHER_VR nVR)
{
    return m_pImpl->SetValue(buffer, nVR);
}

bool AttributeOther::SetValue(const AttributeOther& attribute)
{
    if (&attribute == this) return true;
    const OTHER_VR nVR = attribute.m_pImpl->GetVRType();
    return m_pImpl->SetValue(attribute.m_pImpl->m_Buffer, nVR);
}

bool AttributeOther::MoveValueFrom(MemoryBuffer& buffer, OTHER_VR nVR)
{
    return m_pImpl->MoveValueFrom(buffer, nVR);
}

bool AttributeOther::MoveValueFrom(AttributeOther& attribute)
{
    if (&attribute == this) return true;
    return m_pImpl->MoveValueFrom(attribute.m_pImpl->m_Buffer, attribute.m_pImpl->GetVRType());
}

bool AttributeOther::GetValue(MemoryBuffer& buffer) const
{
    if (&buffer == &m_pImpl->m_Buffer) return true;
    CopyBytes(buffer, m_pImpl->m_Buffer);
    return true;
}

bool AttributeOther::MoveValueTo(MemoryBuffer& buffer)
{
    if (&buffer != &m_pImpl->m_Buffer) MemoryBuffer::Move(buffer, m_pImpl->m_Buffer);
    return true;
}

bool AttributeOther::GetValue(Array1D<signed char>& v) const { return m_pImpl->GetValueT(v, "OB"); }
bool AttributeOther::GetValue(Array1D<unsigned char>& v) const { return m_pImpl->GetValueT(v, "OB"); }
bool AttributeOther::GetValue(Array1D<short>& v) const { return m_pImpl->GetValueT(v, "OW"); }
bool AttributeOther::GetValue(Array1D<unsigned short>& v) const { return m_pImpl->GetValueT(v, "OW"); }
bool AttributeOther::GetValue(Array1D<int>& v) const { return m_pImpl->GetValueT(v, "OL"); }
bool AttributeOther::GetValue(Array1D<unsigned int>& v) const { return m_pImpl->GetValueT(v, "OL"); }
bool AttributeOther::GetValue(Array1D<long>& v) const { return m_pImpl->GetValueT(v, "OD"); }
bool AttributeOther::GetValue(Array1D<unsigned long>& v) const { return m_pImpl->GetValueT(v, "OD"); }
bool AttributeOther::GetValue(Array1D<float>& v) const { return m_pImpl->GetValueT(v, "OF"); }

bool AttributeOther::IsOB() const { return m_pImpl->m_strVR == "OB"; }
bool AttributeOther::IsOW() const { return m_pImpl->m_strVR == "OW"; }
bool AttributeOther::IsOL() const { return m_pImpl->m_strVR == "OL"; }
bool AttributeOther::IsOD() const { return m_pImpl->m_strVR == "OD"; }
bool AttributeOther::IsOF() const { return m_pImpl->m_strVR == "OF"; }
AttributeOther::OTHER_VR AttributeOther::GetVRType() const { return m_pImpl->GetVRType(); }
MemoryBuffer& AttributeOther::GetBuffer() { return m_pImpl->m_Buffer; }
const MemoryBuffer& AttributeOther::GetBuffer() const { return m_pImpl->m_Buffer; }
AttributeOther::ImplAttributeOther* AttributeOther::GetImpl() { return m_pImpl.Get(); }
const AttributeOther::ImplAttributeOther* AttributeOther::GetImpl() const { return m_pImpl.Get(); }

void AttributeOther::FreeMemory()
{
    m_pImpl->FreeMemory();
}

DcsString AttributeOther::GetVR() const { return m_pImpl->m_strVR; }
std::uint32_t AttributeOther::GetNumberOfValues() const { return 1; }
std::uint64_t AttributeOther::GetSizeInBytes() const { return m_pImpl->GetPaddedSize(); }
bool AttributeOther::Write(IFile&, ErrorLog&, bool) const { return false; }

bool AttributeOther::operator==(const AttributeOther& attribute) const
{
    if (!AttributeCommon::operator==(attribute)) return false;
    const MemoryBuffer& a = m_pImpl->m_Buffer;
    const MemoryBuffer& b = attribute.m_pImpl->m_Buffer;
    if (a.GetSize() != b.GetSize()) return false;
    if (a.GetSize() == 0) return true;
    return std::memcmp(a.GetData(), b.GetData(), a.GetSize()) == 0;
}

bool AttributeOther::operator!=(const AttributeOther& attribute) const { return !(*this == attribute); }

// ---------------------------------------------------------------- ImplAttributeUnknown

AttributeUnknown::ImplAttributeUnknown::ImplAttributeUnknown() : m_strVR("UN") {}

AttributeUnknown::ImplAttributeUnknown::ImplAttributeUnknown(const ImplAttributeUnknown& impl) : m_strVR("UN")
{
    CopyBytes(m_Buffer, impl.m_Buffer);
}

AttributeUnknown::ImplAttributeUnknown& AttributeUnknown::ImplAttributeUnknown::operator=(
    const ImplAttributeUnknown& impl)
{
    if (this != &impl) CopyBytes(m_Buffer, impl.m_Buffer);
    return *this;
}

AttributeUnknown::ImplAttributeUnknown::~ImplAttributeUnknown() {}

bool AttributeUnknown::ImplAttributeUnknown::SetValue(const MemoryBuffer& buffer)
{
    if (&buffer == &m_Buffer) return true;
    m_Buffer.FreeMemory();
    const std::uint64_t nSize = buffer.GetSize();
    if ((nSize & 1) == 0) {
        CopyBytes(m_Buffer, buffer);
        return m_Buffer.GetSize() == nSize;
    }
    if (!m_Buffer.GrowTo(nSize + 1)) return false;
    std::memcpy(m_Buffer.GetData(), buffer.GetData(), nSize);
    m_Buffer[nSize] = 0;
    return true;
}

bool AttributeUnknown::ImplAttributeUnknown::GetValue(MemoryBuffer& buffer) const
{
    if (&buffer == &m_Buffer) return true;
    CopyBytes(buffer, m_Buffer);
    return buffer.GetSize() == m_Buffer.GetSize();
}

void AttributeUnknown::ImplAttributeUnknown::FreeMemory() { m_Buffer.FreeMemory(); }
std::uint64_t AttributeUnknown::ImplAttributeUnknown::GetSize() const { return m_Buffer.GetSize(); }
DcsString AttributeUnknown::ImplAttributeUnknown::GetVR() const { return m_strVR; }
MemoryBuffer& AttributeUnknown::ImplAttributeUnknown::GetBuffer() { return m_Buffer; }
const MemoryBuffer& AttributeUnknown::ImplAttributeUnknown::GetBuffer() const { return m_Buffer; }

// ---------------------------------------------------------------- AttributeUnknown

AttributeUnknown::AttributeUnknown() = default;

AttributeUnknown::AttributeUnknown(const AttributeUnknown& attribute) = default;

AttributeUnknown& AttributeUnknown::operator=(const AttributeUnknown& attribute)
{
    if (this == &attribute) return *this;
    AttributeCommon::operator=(attribute);
    *m_pImpl = *attribute.m_pImpl;
    return *this;
}

AttributeUnknown::~AttributeUnknown() = default;

bool AttributeUnknown::SetValue(const MemoryBuffer& buffer) { return m_pImpl->SetValue(buffer); }
bool AttributeUnknown::GetValue(MemoryBuffer& buffer) const { return m_pImpl->GetValue(buffer); }
MemoryBuffer& AttributeUnknown::GetBuffer() { return m_pImpl->m_Buffer; }
const MemoryBuffer& AttributeUnknown::GetBuffer() const { return m_pImpl->m_Buffer; }
AttributeUnknown::ImplAttributeUnknown* AttributeUnknown::GetImpl() { return m_pImpl.Get(); }
const AttributeUnknown::ImplAttributeUnknown* AttributeUnknown::GetImpl() const { return m_pImpl.Get(); }

void AttributeUnknown::FreeMemory()
{
    m_pImpl->FreeMemory();
}

DcsString AttributeUnknown::GetVR() const { return DcsString("UN"); }
std::uint32_t AttributeUnknown::GetNumberOfValues() const { return 1; }
std::uint64_t AttributeUnknown::GetSizeInBytes() const { return m_pImpl->GetSize(); }

bool AttributeUnknown::operator==(const AttributeUnknown& attribute) const
{
    if (!AttributeCommon::operator==(attribute)) return false;
    const MemoryBuffer& a = m_pImpl->m_Buffer;
    const MemoryBuffer& b = attribute.m_pImpl->m_Buffer;
    if (a.GetSize() != b.GetSize()) return false;
    if (a.GetSize() == 0) return true;
    return std::memcmp(a.GetData(), b.GetData(), a.GetSize()) == 0;
}

bool AttributeUnknown::operator!=(const AttributeUnknown& attribute) const { return !(*this == attribute); }

} // namespace ZORVA
