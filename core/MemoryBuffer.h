#ifndef ZORVA_CORE_MEMORYBUFFER_H
#define ZORVA_CORE_MEMORYBUFFER_H

#include <cstdint>

#include "core/ImplHolder.h"

namespace ZORVA {

/// A block of bytes with an ownership policy. The buffer deletes the block
/// (array delete) only when its policy is enumPolicy_OwnsData.
class MemoryBuffer
{
public:
    enum MEMORY_POLICY : std::int32_t
    {
        enumPolicy_DoesNotOwnData = 0, ///< the block belongs to someone else
        enumPolicy_OwnsData = 1        ///< the buffer deletes the block with delete[]
    };

    MemoryBuffer();
    MemoryBuffer(const MemoryBuffer& mb);
    virtual ~MemoryBuffer();

    /// Deletes the block when owned; always leaves the buffer empty. The policy stays.
    virtual void FreeMemory();

    MemoryBuffer& operator=(const MemoryBuffer& mb);
    bool operator==(const MemoryBuffer& mb) const;
    bool operator!=(const MemoryBuffer& mb) const;

    /// Ensures a block of at least nSize bytes; contents are not preserved when it grows.
    bool GrowTo(std::uint64_t nSize);
    /// Ensures a block of at least nSize bytes, preserving the current contents.
    bool GrowToSafe(std::uint64_t nSize);

    /// The destination takes the source's block, size and policy; the source ends empty
    /// and keeps its policy. Always true.
    static bool Move(MemoryBuffer& mbDest, MemoryBuffer& mbSrc);

    /// Releases the current block, then refers to pBuffer with nSize bytes. The policy is
    /// not changed: set it in the same step when handing over a block.
    bool SetBuffer(void* pBuffer, std::uint64_t nSize);

    /// Stores 0 or 1; any other value stores enumPolicy_OwnsData.
    void SetMemoryPolicy(MEMORY_POLICY nPolicy);
    MEMORY_POLICY GetMemoryPolicy() const;
    bool OwnsData() const;

    std::uint64_t GetSize() const;
    unsigned char* GetData();
    const unsigned char* GetData() const;

    unsigned char& operator[](std::uint64_t nIndex);
    unsigned char operator[](std::uint64_t nIndex) const;

private:
    class MemoryBufferImpl;
    ImplHolder<MemoryBufferImpl> m_pImpl;
};

/// A read-only view of bytes: a pointer and a size that never own the bytes.
class MemoryBufferConst
{
public:
    MemoryBufferConst();
    MemoryBufferConst(const MemoryBufferConst& mb);
    virtual ~MemoryBufferConst();

    /// Forgets pointer and size.
    virtual void FreeMemory();

    MemoryBufferConst& operator=(const MemoryBufferConst& mb);
    bool operator==(const MemoryBufferConst& mb) const;
    bool operator!=(const MemoryBufferConst& mb) const;

    bool SetBuffer(const void* pBuffer, std::uint64_t nSize);

    std::uint64_t GetSize() const;
    const unsigned char* GetData() const;
    unsigned char operator[](std::uint64_t nIndex) const;

private:
    class MemoryBufferConstImpl;
    ImplHolder<MemoryBufferConstImpl> m_pImpl;
};

} // namespace ZORVA

#endif
