#pragma once
// Byte streams over a growable buffer in memory, with zlib compression and a
// block-compressed form.

#include <cstdint>
#include <string>
#include <vector>

#include "core/IFile.h"
#include "core/MemoryBuffer.h"

namespace ZORVA {

class MemoryFile;

// The abstract memory-stream interface.
class IMemoryFile : public IFile {
public:
    using IFile::Open;

    bool IsMemoryFile() const override { return true; }
    void OnModeChange() override {}

    virtual bool OpenReading(const std::string& strName);
    virtual bool OpenWriting(const std::string& strName);
    virtual bool OpenReadingWriting(const std::string& strName);
    virtual bool Reserve(uint64_t nCapacity) = 0;
    virtual bool CompressByBlock(MemoryFile& destination, uint64_t nBlockSize) = 0;
    virtual bool DecompressByBlock(MemoryFile& destination) = 0;
    virtual bool WriteTo(IFile& file) = 0;
    virtual bool ReadFrom(IFile& file, uint64_t nCount) = 0;
    // -1, 0 or 1 by size, then the first differing bytes' order (memcmp sign).
    virtual int32_t Compare(IFile& file);
};

// The buffer (MemoryBuffer) is the storage: its size is the capacity, the
// content runs from the start to the end mark.
class MemoryFile : public IMemoryFile, public MemoryBuffer {
public:
    using IFile::Read;
    using IFile::Write;
    using IMemoryFile::Open;

    // Default bound on the output of Uncompress, Inflate and the inflating
    // BufferedInput: 2 GiB.
    static const uint64_t kDefaultInflateLimit = 0x80000000ULL;

    MemoryFile();
    MemoryFile(const MemoryFile& file);
    MemoryFile& operator=(const MemoryFile& file);
    ~MemoryFile() override;

    // IFile
    bool Open(const Filename& filename, int32_t nMode) override;
    bool Close() override;
    bool Seek(int64_t nOffset, int32_t nOrigin) override;
    uint64_t GetCurrentPosition() override;
    bool IsEOF() override;
    // The content size (the allocated size is GetCapacity).
    uint64_t GetSize() override;
    bool Resize(uint64_t nSize) override;
    bool Read(void* pDest, uint64_t nCount) override;
    bool Write(const void* pSource, uint64_t nCount) override;

    // IMemoryFile
    bool Reserve(uint64_t nCapacity) override;
    bool CompressByBlock(MemoryFile& destination, uint64_t nBlockSize) override;
    bool DecompressByBlock(MemoryFile& destination) override;
    bool WriteTo(IFile& file) override;
    bool ReadFrom(IFile& file, uint64_t nCount) override;

    virtual bool IsEqual(const MemoryFile& file) const;
    virtual bool IsNotEqual(const MemoryFile& file) const;
    virtual bool Open(const std::string& strName, int32_t nMode);
    bool Open(const char* pName, int32_t nMode) { return Open(std::string(pName != nullptr ? pName : ""), nMode); }
    virtual uint64_t GetCapacity() const;
    // One zlib stream of the whole content into the destination.
    virtual bool Compress(MemoryFile& destination);
    // Inflates a zlib stream (starting 78 9C) or raw deflate; nExpectedSize -1 when unknown.
    virtual bool Uncompress(MemoryFile& destination, int32_t nExpectedSize);
    // One raw deflate stream of the whole content into the destination.
    virtual bool Deflate(MemoryFile& destination);
    // Inflates raw deflate; nExpectedSize -1 when unknown.
    virtual bool Inflate(MemoryFile& destination, int32_t nExpectedSize);
    // CRC-32 of the whole content.
    virtual bool GetCrc32(uint32_t& nCrc);

    void SetMemoryPolicy(MemoryBuffer::MEMORY_POLICY nPolicy) { MemoryBuffer::SetMemoryPolicy(nPolicy); }
    MemoryBuffer::MEMORY_POLICY GetMemoryPolicy() const { return MemoryBuffer::GetMemoryPolicy(); }
    unsigned char* GetBuffer() { return MemoryBuffer::GetData(); }
    const unsigned char* GetBuffer() const { return MemoryBuffer::GetData(); }
    // Makes the caller's bytes the content (set the policy first to lend them).
    bool SetBuffer(void* pBuffer, uint64_t nSize);
    // Takes over the buffer's memory without copying; the buffer is left empty.
    bool TakeBuffer(MemoryBuffer& buffer);
    // Gives the content to the buffer (exactly sized when bExactSize is set and
    // the sizes differ); the file is left empty but open.
    bool ReleaseBuffer(MemoryBuffer& buffer, bool bExactSize);
    // Moves the content, cursor and end into another memory file.
    bool MoveTo(MemoryFile& file);
    // The content becomes the concatenation of the buffers.
    bool SetFromBuffers(const std::vector<MemoryBuffer*>& vBuffers, bool bReleaseSources);

    // Upper bound on the bytes Uncompress, Inflate and the inflating
    // BufferedInput may produce; beyond it they fail.
    void SetInflateLimit(uint64_t nBytes) { m_nInflateLimit = nBytes; }
    uint64_t GetInflateLimit() const { return m_nInflateLimit; }

protected:
    // The content size, never beyond the allocation.
    uint64_t ContentSize() const {
        const uint64_t nCapacity = MemoryBuffer::GetSize();
        return m_nEnd < nCapacity ? m_nEnd : nCapacity;
    }
    // Shared body of Uncompress and Inflate (bZlibAllowed: a 78 9C header
    // selects a zlib stream).
    bool InflateInto(MemoryFile& destination, int64_t nExpectedSize, bool bZlibAllowed);

    bool m_bCursor;       // false: no cursor yet (position 0)
    uint64_t m_nCursor;   // offset of the cursor
    uint64_t m_nEnd;      // offset one past the content
    bool m_bEOF;
    uint64_t m_nInflateLimit;
};

}  // namespace ZORVA
