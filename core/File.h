#pragma once
// Byte stream over a file of the operating system.

#include <cstdint>
#include <memory>

#include "core/IFile.h"

namespace ZORVA {

// Reads go through an internal read-ahead buffer, so element-by-element reads
// cost a memory copy rather than a system call each. Writing opens refuse a
// symbolic link at the name; a file opened for writing is truncated.
class File : public IFile {
public:
    using IFile::Read;
    using IFile::Write;

    File();
    ~File() override;

    // Mode 1 reading, 2 writing (truncates), 3 reading and writing (keeps the
    // content). Writing modes create missing folders and the file, with the
    // permissions of any new file (0666 less the umask); an existing file keeps its own.
    bool Open(const Filename& filename, int32_t nMode) override;
    bool Close() override;
    bool Seek(int64_t nOffset, int32_t nOrigin) override;
    uint64_t GetCurrentPosition() override;
    bool IsEOF() override;
    uint64_t GetSize() override;
    bool Resize(uint64_t nSize) override;
    bool IsMemoryFile() const override { return false; }
    bool Read(void* pDest, uint64_t nCount) override;
    bool Write(const void* pSource, uint64_t nCount) override;
    void OnModeChange() override {}

    virtual bool OpenReading(const Filename& filename);
    virtual bool OpenWriting(const Filename& filename);
    virtual bool OpenReadingWriting(const Filename& filename);

private:
    // Drops the read-ahead buffer and brings the descriptor to the logical position.
    bool Synchronise();
    // The file's size: asked of the system once per opening for reading (a file
    // opened for reading has one size, and the element readers ask it once or
    // twice per element), every time otherwise; false when it cannot be read.
    bool QuerySize(uint64_t& nSize);

    int m_fd;
    bool m_bEOF;
    uint64_t m_nPosition;  // logical position
    std::unique_ptr<unsigned char[]> m_pReadBuffer;
    uint64_t m_nBufferStart;  // file offset of the buffer's first byte
    uint64_t m_nBufferLength; // bytes held; the descriptor stands at start + length
    bool m_bReadOnly;         // opened for reading alone: the size below holds
    bool m_bSizeKnown;
    uint64_t m_nReadSize;
};

}  // namespace ZORVA
