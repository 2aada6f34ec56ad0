// Volume: writing slices to and reading them from a byte stream.

#include "memory/Volume.h"

#include <string>
#include <type_traits>

#include "core/IFile.h"
#include "memory/VolumeImpl.h"

namespace ZORVA {

bool Volume::Write(IFile& file) const
{
    if (!m_pImpl->m_pVolume || m_pImpl->m_nDataType == enumUndefinedDataType)
        return false;
    bool bResult = false;
    DispatchDataType(m_pImpl->m_nDataType, [&](auto* p) {
        using T = std::remove_pointer_t<decltype(p)>;
        const Array3DLarge<T>* pArray = m_pImpl->GetArray<T>();
        if (!pArray)
            return;
        const std::string strLabel;
        for (std::uint32_t i = 0; i < pArray->GetDepth(); ++i)
        {
            const Array2D<T>* pSlice = pArray->GetSlice(i);
            const std::uint64_t nCount = static_cast<std::uint64_t>(pSlice->GetWidth()) * pSlice->GetHeight();
            if (nCount > 0 && !pSlice->GetBuffer())
                return; // a slice without pixels cannot be written
            // A slice in the stream's byte order can be referred to where it lies.
            const bool bLasting = file.KeepsLastingBytes() && !std::is_same<T, bool>::value &&
                                  (sizeof(T) == 1 || !file.IsSwapping());
            if (bLasting ? !file.WriteLasting(pSlice->GetBuffer(), nCount * sizeof(T))
                         : !file.Write(pSlice->GetBuffer(), nCount, strLabel, 0, nullptr))
                return;
        }
        bResult = true;
    });
    return bResult;
}

bool Volume::Read(IFile& file)
{
    if (!m_pImpl->m_pVolume || m_pImpl->m_nDataType == enumUndefinedDataType)
        return false;
    if (GetWidth() == 0 || GetHeight() == 0 || GetDepth() == 0)
        return false;
    bool bResult = false;
    DispatchDataType(m_pImpl->m_nDataType, [&](auto* p) {
        using T = std::remove_pointer_t<decltype(p)>;
        Array3DLarge<T>* pArray = m_pImpl->GetArray<T>();
        if (!pArray)
            return;
        for (std::uint32_t i = 0; i < pArray->GetDepth(); ++i)
        {
            Array2D<T>* pSlice = pArray->GetSlice(i);
            const std::uint64_t nCount = static_cast<std::uint64_t>(pSlice->GetWidth()) * pSlice->GetHeight();
            if (nCount != static_cast<std::uint64_t>(pArray->GetWidth()) * pArray->GetHeight() || !pSlice->GetBuffer())
                return; // never read past a slice's own pixels
            if (!file.Read(pSlice->GetBuffer(), nCount))
                return;
        }
        bResult = true;
    });
    return bResult;
}

} // namespace ZORVA
