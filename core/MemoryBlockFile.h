#pragma once
// Read-only streams over a file on disk that bring the file into memory in
// fixed-size blocks, on demand and in order from the start.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "core/File.h"
#include "core/MemoryBuffer.h"

namespace ZORVA {

// Blocks are owned byte arrays. Empty files are refused.
class MemoryBlockFile_MethodB : public IFile {
public:
    using IFile::Read;
    using IFile::Write;

    // A block size of 0 is taken as 1.
    explicit MemoryBlockFile_MethodB(uint64_t nBlockSize);
    ~MemoryBlockFile_MethodB() override;

    uint64_t GetBlockSize() const { return m_nBlockSize; }
    // Number of leading blocks loaded so far.
    uint64_t GetLoadedBlockCount() const { return m_vBlocks.size(); }
    // Length of a loaded block (0 when it is not loaded).
    uint64_t GetBlockLength(uint64_t nIndex) const;

    // Only mode 1 (reading) is accepted.
    bool Open(const Filename& filename, int32_t nMode) override;
    bool Close() override;
    // The target is clamped to 0 .. size.
    bool Seek(int64_t nOffset, int32_t nOrigin) override;
    uint64_t GetCurrentPosition() override { return m_nPosition; }
    bool IsEOF() override { return m_bEOF; }
    uint64_t GetSize() override { return m_nTotalSize; }
    bool Resize(uint64_t) override { return false; }
    bool IsMemoryFile() const override { return true; }
    // A read past the end copies what remains, sets the end-of-file flag and fails.
    bool Read(void* pDest, uint64_t nCount) override;
    bool Write(const void*, uint64_t) override { return false; }
    void OnModeChange() override {}

    virtual bool OpenReading(const std::string& strName);

private:
    // Loads every block holding bytes before position p.
    bool LoadBlocks(uint64_t p);

    uint64_t m_nTotalSize;
    File m_file;
    uint64_t m_nBlockSize;
    std::vector<std::unique_ptr<unsigned char[]>> m_vBlocks;  // the loaded prefix
    uint64_t m_nPosition;
    bool m_bEOF;
};

// Blocks are MemoryBuffer objects. Empty files open; a read needs all its bytes.
class MemoryBlockFile_MethodA : public IFile {
public:
    using IFile::Read;
    using IFile::Write;

    explicit MemoryBlockFile_MethodA(uint64_t nBlockSize);
    ~MemoryBlockFile_MethodA() override;

    uint64_t GetBlockSize() const { return m_nBlockSize; }
    uint64_t GetLoadedBlockCount() const { return m_vBlocks.size(); }

    bool Open(const Filename& filename, int32_t nMode) override;
    bool Close() override;
    bool Seek(int64_t nOffset, int32_t nOrigin) override;
    uint64_t GetCurrentPosition() override { return m_nPosition; }
    bool IsEOF() override { return m_bEOF; }
    uint64_t GetSize() override { return m_nTotalSize; }
    bool Resize(uint64_t) override { return false; }
    bool IsMemoryFile() const override { return true; }
    // False, copying nothing, when fewer than nCount bytes remain.
    bool Read(void* pDest, uint64_t nCount) override;
    bool Write(const void*, uint64_t) override { return false; }
    void OnModeChange() override {}

    virtual bool OpenReading(const std::string& strName);

private:
    // Loads the blocks up to the one holding byte p - 1.
    bool LoadThrough(uint64_t p);
    void FreeBlocks();

    uint64_t m_nTotalSize;
    File m_file;
    uint64_t m_nBlockSize;
    std::vector<MemoryBuffer*> m_vBlocks;
    uint64_t m_nPosition;
    bool m_bEOF;
};

}  // namespace ZORVA
