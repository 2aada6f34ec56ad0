#pragma once
// Byte stream over a file of the operating system.

#include <sys/stat.h>

#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>

#include "core/IFile.h"

namespace ZORVA {

// Every file the toolkit reads is opened through here. The name is opened without
// blocking (a FIFO would block open() until a writer came, for ever when none does),
// then refused unless it is a regular file: a FIFO, a socket or a device holds no
// file's bytes and may block each read, a folder reads nothing. nFlags: O_RDONLY or
// O_RDWR with any of O_CREAT (mode 0600, narrowed by the umask), O_NOFOLLOW, O_CLOEXEC. The
// descriptor, back in blocking mode, with the file's status in *pStatus when asked;
// -1 with errno set when the name does not open, EISDIR for a folder and ENODEV for
// any other file that is no regular file.
int OpenRegularFile(const std::string& strPath, int nFlags, struct stat* pStatus = nullptr);
// The same as a stdio stream for binary reading ("rb", close-on-exec); null with errno set.
std::FILE* OpenRegularFileStream(const std::string& strPath);
// The reason of a failed opening for a message: "Not a regular file" for the ENODEV of
// OpenRegularFile, else the system's text of the error number.
std::string OpenErrorText(int nErrno);

// Reads go through an internal read-ahead buffer, so element-by-element reads
// cost a memory copy rather than a system call each. The reading modes open
// regular files alone (see OpenRegularFile). Writing opens refuse a symbolic link
// at the name; a file opened for writing is truncated.
class File : public IFile {
public:
    using IFile::Read;
    using IFile::Write;

    File();
    ~File() override;

    // Mode 1 reading, 2 writing, 3 reading and writing (keeps the content and the
    // permissions of an existing file). Writing modes create missing folders (0775,
    // narrowed by the umask) and the file with permissions 0600, which the umask can
    // only narrow. Mode 2 deletes an existing file of the name first, so the file
    // written is a new one (0600) that holds exactly the bytes written.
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
