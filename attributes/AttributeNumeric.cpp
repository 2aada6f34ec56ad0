#include "attributes/AttributeNumeric.h"

#include "attributes/Array1DAccess.h"

namespace ZORVA {

namespace {

using AttributeDetail::MoveArrayStorage;

template <typename T>
bool SetSingleValue(Array1D<T>& a, const T& value)
{
    if (a.GetSize() == 1 && a.GetBuffer()) {
        a[0] = value;
        return true;
    }
    const T copy = value;
    a.FreeMemory();
    if (!a.SetSize(1, false)) return false;
    a[0] = copy;
    return true;
}

} // namespace

#define ZORVA_DEFINE_NUMERIC_ATTRIBUTE(ClassName, T, VRText)                                     \
    ClassName::ClassName() = default;                                                            \
    ClassName::ClassName(const Array1D<T>& vValues) : AttributeCommon()                          \
    {                                                                                            \
        m_pImpl->m_vValues = vValues;                                                            \
    }                                                                                            \
    ClassName::ClassName(const ClassName& attribute) = default;                                  \
    ClassName& ClassName::operator=(const ClassName& attribute)                                  \
    {                                                                                            \
        if (this == &attribute) return *this;                                                     \
        AttributeCommon::operator=(attribute);                                                   \
        AttributeDetail::AssignArray(m_pImpl->m_vValues, attribute.m_pImpl->m_vValues);           \
        return *this;                                                                            \
    }                                                                                            \
    ClassName::~ClassName() = default;                                                           \
    T& ClassName::operator[](std::uint32_t nIndex) { return m_pImpl->m_vValues[nIndex]; }       \
    const T& ClassName::operator[](std::uint32_t nIndex) const                                   \
    {                                                                                            \
        return m_pImpl->m_vValues[nIndex];                                                       \
    }                                                                                            \
    std::uint32_t ClassName::GetSize() const { return GetNumberOfValues(); }                    \
    bool ClassName::GetValue(T& value) const                                                     \
    {                                                                                            \
        if (m_pImpl->m_vValues.GetSize() == 0) return false;                                     \
        value = m_pImpl->m_vValues[0];                                                           \
        return true;                                                                             \
    }                                                                                            \
    bool ClassName::GetValue(std::uint32_t nIndex, T& value) const                               \
    {                                                                                            \
        if (nIndex >= m_pImpl->m_vValues.GetSize()) return false;                               \
        value = m_pImpl->m_vValues[nIndex];                                                      \
        return true;                                                                             \
    }                                                                                            \
    bool ClassName::GetValue(Array1D<T>& vValues) const                                          \
    {                                                                                            \
        AttributeDetail::AssignArray(vValues, m_pImpl->m_vValues);                               \
        return true;                                                                             \
    }                                                                                            \
    Array1D<T>& ClassName::GetValueArray() { return m_pImpl->m_vValues; }                       \
    const Array1D<T>& ClassName::GetValueArray() const { return m_pImpl->m_vValues; }           \
    bool ClassName::SetValue(const T& value)                                                     \
    {                                                                                            \
        SetSingleValue(m_pImpl->m_vValues, value);                                               \
        return true;                                                                             \
    }                                                                                            \
    bool ClassName::SetValue(const Array1D<T>& vValues)                                          \
    {                                                                                            \
        AttributeDetail::AssignArray(m_pImpl->m_vValues, vValues);                               \
        return true;                                                                             \
    }                                                                                            \
    bool ClassName::Allocate(std::uint32_t nValues)                                              \
    {                                                                                            \
        m_pImpl->m_vValues.FreeMemory();                                                         \
        if (nValues > 0) m_pImpl->m_vValues.SetSize(nValues, false);                              \
        return true;                                                                             \
    }                                                                                            \
    bool ClassName::MoveValueTo(Array1D<T>& vValues)                                             \
    {                                                                                            \
        MoveArrayStorage(vValues, m_pImpl->m_vValues);                                           \
        return true;                                                                             \
    }                                                                                            \
    bool ClassName::MoveValueFrom(Array1D<T>& vValues)                                           \
    {                                                                                            \
        MoveArrayStorage(m_pImpl->m_vValues, vValues);                                           \
        return true;                                                                             \
    }                                                                                            \
    ClassName::Impl##ClassName* ClassName::GetImpl() { return m_pImpl.Get(); }                  \
    const ClassName::Impl##ClassName* ClassName::GetImpl() const { return m_pImpl.Get(); }      \
    void ClassName::FreeMemory()                                                                 \
    {                                                                                            \
        m_pImpl->m_vValues.FreeMemory();                                                         \
    }                                                                                            \
    DcsString ClassName::GetVR() const { return DcsString(VRText); }                            \
    const char* ClassName::GetClassVR() { return VRText; }                                      \
    std::uint32_t ClassName::GetNumberOfValues() const                                           \
    {                                                                                            \
        return m_pImpl->m_vValues.GetSize();                                                     \
    }                                                                                            \
    std::uint64_t ClassName::GetSizeInBytes() const                                              \
    {                                                                                            \
        return std::uint64_t(GetNumberOfValues()) * sizeof(T);                                   \
    }                                                                                            \
    bool ClassName::operator==(const ClassName& attribute) const                                 \
    {                                                                                            \
        if (GetNumberOfValues() != attribute.GetNumberOfValues()) return false;                  \
        if (!AttributeCommon::operator==(attribute)) return false;                               \
        return m_pImpl->m_vValues == attribute.m_pImpl->m_vValues;                               \
    }                                                                                            \
    bool ClassName::operator!=(const ClassName& attribute) const { return !(*this == attribute); }

ZORVA_DEFINE_NUMERIC_ATTRIBUTE(AttributeSignedInt16Bit, short, "SS")
ZORVA_DEFINE_NUMERIC_ATTRIBUTE(AttributeUnsignedInt16Bit, unsigned short, "US")
ZORVA_DEFINE_NUMERIC_ATTRIBUTE(AttributeSignedInt32Bit, int, "SL")
ZORVA_DEFINE_NUMERIC_ATTRIBUTE(AttributeUnsignedInt32Bit, unsigned int, "UL")
ZORVA_DEFINE_NUMERIC_ATTRIBUTE(AttributeSignedInt64Bit, long, "SD")
ZORVA_DEFINE_NUMERIC_ATTRIBUTE(AttributeUnsignedInt64Bit, unsigned long, "UD")
ZORVA_DEFINE_NUMERIC_ATTRIBUTE(AttributeFloat, float, "FL")
ZORVA_DEFINE_NUMERIC_ATTRIBUTE(AttributeDouble, double, "FD")

} // namespace ZORVA
