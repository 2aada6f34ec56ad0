#include "core/MemoryBuffer.h"

#include "core/PixelBlock.h"

#include <cstring>
#include <new>

namespace ZORVA {

namespace {

unsigned char* AllocateBytes(std::uint64_t nSize)
{
    if (nSize == 0)
        return nullptr;
    if (nSize > static_cast<std::uint64_t>(PTRDIFF_MAX))
        return nullptr;
    return new (std::nothrow) unsigned char[static_cast<std::size_t>(nSize)];
}

bool EqualBytes(const unsigned char* pA, std::uint64_t nA, const unsigned char* pB, std::uint64_t nB)
{
    if (nA != nB)
        return false;
    if (!pA || !pB)
        return !pA && !pB;
    if (pA == pB || nA == 0)
        return true;
    return std::memcmp(pA, pB, static_cast<std::size_t>(nA)) == 0;
}

} // namespace

class MemoryBuffer::MemoryBufferImpl
{
public:
    MemoryBufferImpl() = default;
    // Holds the block by pointer: the buffer copies it, never the holder.
    MemoryBufferImpl(const MemoryBufferImpl&) = delete;
    MemoryBufferImpl& operator=(const MemoryBufferImpl&) = delete;

    MEMORY_POLICY m_nPolicy = enumPolicy_OwnsData;
    unsigned char* m_pData = nullptr;
    std::uint64_t m_nSize = 0;
};

MemoryBuffer::MemoryBuffer() = default;

// The record holds a pointer to the block: a copy gets a record of its own (owning its
// block) and a copy of the bytes.
MemoryBuffer::MemoryBuffer(const MemoryBuffer& mb)
    : m_pImpl()
{
    if (!mb.m_pImpl->m_pData || mb.m_pImpl->m_nSize == 0)
        return;
    unsigned char* pData = AllocateBytes(mb.m_pImpl->m_nSize);
    if (!pData)
        return;
    std::memcpy(pData, mb.m_pImpl->m_pData, static_cast<std::size_t>(mb.m_pImpl->m_nSize));
    m_pImpl->m_pData = pData;
    m_pImpl->m_nSize = mb.m_pImpl->m_nSize;
}

MemoryBuffer::~MemoryBuffer()
{
    if (m_pImpl->m_nPolicy == enumPolicy_OwnsData && m_pImpl->m_pData)
        PixelBlock::Release(m_pImpl->m_pData);
}

void MemoryBuffer::FreeMemory()
{
    if (m_pImpl->m_nPolicy == enumPolicy_OwnsData && m_pImpl->m_pData)
        PixelBlock::Release(m_pImpl->m_pData);
    m_pImpl->m_pData = nullptr;
    m_pImpl->m_nSize = 0;
}

MemoryBuffer& MemoryBuffer::operator=(const MemoryBuffer& mb)
{
    if (this == &mb)
        return *this;

    const unsigned char* pSrc = mb.m_pImpl->m_pData;
    const std::uint64_t nSrcSize = pSrc ? mb.m_pImpl->m_nSize : 0;

    if (m_pImpl->m_nPolicy == enumPolicy_DoesNotOwnData)
    {
        // Borrowed block: copy in place, never past the end of the block we refer to.
        std::uint64_t nCopy = nSrcSize < m_pImpl->m_nSize ? nSrcSize : m_pImpl->m_nSize;
        if (m_pImpl->m_pData && nCopy > 0)
            std::memmove(m_pImpl->m_pData, pSrc, static_cast<std::size_t>(nCopy));
        return *this;
    }

    if (m_pImpl->m_nSize >= nSrcSize && (m_pImpl->m_pData || nSrcSize == 0))
    {
        if (nSrcSize > 0)
            std::memmove(m_pImpl->m_pData, pSrc, static_cast<std::size_t>(nSrcSize));
        return *this;
    }

    FreeMemory();
    if (nSrcSize == 0)
        return *this;
    unsigned char* pData = AllocateBytes(nSrcSize);
    if (!pData)
        return *this;
    std::memcpy(pData, pSrc, static_cast<std::size_t>(nSrcSize));
    m_pImpl->m_pData = pData;
    m_pImpl->m_nSize = nSrcSize;
    return *this;
}

bool MemoryBuffer::operator==(const MemoryBuffer& mb) const
{
    return EqualBytes(GetData(), GetSize(), mb.GetData(), mb.GetSize());
}

bool MemoryBuffer::operator!=(const MemoryBuffer& mb) const
{
    return !(*this == mb);
}

bool MemoryBuffer::GrowTo(std::uint64_t nSize)
{
    if (m_pImpl->m_nPolicy != enumPolicy_OwnsData)
        return false;
    if (m_pImpl->m_nSize >= nSize && (m_pImpl->m_pData || nSize == 0))
        return true;

    FreeMemory();
    if (nSize == 0)
        return true;
    unsigned char* pData = AllocateBytes(nSize);
    if (!pData)
        return false;
    m_pImpl->m_pData = pData;
    m_pImpl->m_nSize = nSize;
    return true;
}

bool MemoryBuffer::GrowToSafe(std::uint64_t nSize)
{
    if (m_pImpl->m_nPolicy != enumPolicy_OwnsData)
        return false;
    if (m_pImpl->m_nSize > nSize && m_pImpl->m_pData)
        return true;

    // Detach the old block so that an overriding FreeMemory sees an empty buffer.
    unsigned char* pOld = m_pImpl->m_pData;
    std::uint64_t nOldSize = m_pImpl->m_nSize;
    m_pImpl->m_pData = nullptr;
    m_pImpl->m_nSize = 0;
    FreeMemory();

    if (nSize == 0)
    {
        PixelBlock::Release(pOld);
        return true;
    }

    unsigned char* pData = AllocateBytes(nSize);
    if (!pData)
    {
        m_pImpl->m_pData = pOld;
        m_pImpl->m_nSize = nOldSize;
        return false;
    }
    if (pOld && nOldSize > 0)
        std::memcpy(pData, pOld, static_cast<std::size_t>(nOldSize < nSize ? nOldSize : nSize));
    PixelBlock::Release(pOld);
    m_pImpl->m_pData = pData;
    m_pImpl->m_nSize = nSize;
    return true;
}

bool MemoryBuffer::Move(MemoryBuffer& mbDest, MemoryBuffer& mbSrc)
{
    if (&mbDest == &mbSrc)
    {
        mbDest.FreeMemory();
        return true;
    }
    mbDest.FreeMemory();
    mbDest.m_pImpl->m_nPolicy = mbSrc.m_pImpl->m_nPolicy;
    mbDest.m_pImpl->m_pData = mbSrc.m_pImpl->m_pData;
    mbDest.m_pImpl->m_nSize = mbSrc.m_pImpl->m_nSize;
    mbSrc.m_pImpl->m_pData = nullptr;
    mbSrc.m_pImpl->m_nSize = 0;
    return true;
}

bool MemoryBuffer::SetBuffer(void* pBuffer, std::uint64_t nSize)
{
    FreeMemory();
    m_pImpl->m_pData = static_cast<unsigned char*>(pBuffer);
    m_pImpl->m_nSize = pBuffer ? nSize : 0;
    return true;
}

void MemoryBuffer::SetMemoryPolicy(MEMORY_POLICY nPolicy)
{
    const std::uint32_t nValue = static_cast<std::uint32_t>(nPolicy);
    m_pImpl->m_nPolicy = nValue == 0 ? enumPolicy_DoesNotOwnData : enumPolicy_OwnsData;
}

MemoryBuffer::MEMORY_POLICY MemoryBuffer::GetMemoryPolicy() const
{
    return m_pImpl->m_nPolicy;
}

bool MemoryBuffer::OwnsData() const
{
    return m_pImpl->m_nPolicy == enumPolicy_OwnsData;
}

std::uint64_t MemoryBuffer::GetSize() const
{
    return m_pImpl->m_nSize;
}

unsigned char* MemoryBuffer::GetData()
{
    return m_pImpl->m_pData;
}

const unsigned char* MemoryBuffer::GetData() const
{
    return m_pImpl->m_pData;
}

unsigned char& MemoryBuffer::operator[](std::uint64_t nIndex)
{
    return m_pImpl->m_pData[nIndex];
}

unsigned char MemoryBuffer::operator[](std::uint64_t nIndex) const
{
    return m_pImpl->m_pData[nIndex];
}

// ---------------------------------------------------------------------------

class MemoryBufferConst::MemoryBufferConstImpl
{
public:
    const unsigned char* m_pData = nullptr;
    std::uint64_t m_nSize = 0;
};

MemoryBufferConst::MemoryBufferConst() = default;

MemoryBufferConst::MemoryBufferConst(const MemoryBufferConst& mb) = default;

MemoryBufferConst::~MemoryBufferConst() = default;

void MemoryBufferConst::FreeMemory()
{
    m_pImpl->m_pData = nullptr;
    m_pImpl->m_nSize = 0;
}

MemoryBufferConst& MemoryBufferConst::operator=(const MemoryBufferConst& mb)
{
    if (this != &mb)
        *m_pImpl = *mb.m_pImpl;
    return *this;
}

bool MemoryBufferConst::operator==(const MemoryBufferConst& mb) const
{
    return EqualBytes(GetData(), GetSize(), mb.GetData(), mb.GetSize());
}

bool MemoryBufferConst::operator!=(const MemoryBufferConst& mb) const
{
    return !(*this == mb);
}

bool MemoryBufferConst::SetBuffer(const void* pBuffer, std::uint64_t nSize)
{
    FreeMemory();
    m_pImpl->m_pData = static_cast<const unsigned char*>(pBuffer);
    m_pImpl->m_nSize = pBuffer ? nSize : 0;
    return true;
}

std::uint64_t MemoryBufferConst::GetSize() const
{
    return m_pImpl->m_nSize;
}

const unsigned char* MemoryBufferConst::GetData() const
{
    return m_pImpl->m_pData;
}

unsigned char MemoryBufferConst::operator[](std::uint64_t nIndex) const
{
    return m_pImpl->m_pData[nIndex];
}

} // namespace ZORVA
