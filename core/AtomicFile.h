// Replacing a file atomically: the bytes go to a new temporary file in the
// target's folder, are synced to disk and the temporary file is renamed over
// the target. Readers see the old file or the new one, never a part, and a
// failure leaves the old file as it was.
#ifndef ZORVA_CORE_ATOMICFILE_H
#define ZORVA_CORE_ATOMICFILE_H

#include <cstdint>
#include <memory>
#include <string>

#include "core/IFile.h"

namespace ZORVA {

class Filename;

// Writes nSize bytes as the new content of the file (the folder must exist).
// False with errno telling why on failure; no temporary file is left behind.
bool ReplaceFileAtomically(const Filename& filename, const unsigned char* pData, std::uint64_t nSize);

// A write-only stream that becomes the new content of a file only when it is
// committed, so that a stream can be encoded straight to disk without holding
// it in memory. Open makes a hidden temporary file beside the target with
// permissions 0600 (the umask can only narrow them), which the committed file
// keeps whether it is new or replaces one; small writes are gathered in a write
// buffer of a fixed size, a large write (64 KiB or the buffer's size) is never
// copied: it goes straight to the file, in one gathered call with the buffered
// bytes in front of it. Writes may seek back to patch bytes already written.
// Commit writes what is buffered, syncs the data to disk (fdatasync), closes the
// file and renames it over the target. Until then the target is untouched;
// Close, Discard or destruction without a commit remove the temporary file.
//
// The first failing system call makes the stream fail from there on: later
// writes and the commit fail, and GetErrno tells the errno of that call. Reads
// always fail.
class AtomicFileWriter : public IFile {
public:
    using IFile::Read;
    using IFile::Write;

    // nBufferSize: bytes gathered before they go to the file (0: every write
    // goes straight to the file).
    explicit AtomicFileWriter(std::uint64_t nBufferSize = kDefaultBufferSize);
    ~AtomicFileWriter() override;

    // Starts the replacement of the named file (its folder must exist). Only
    // the writing modes (2 and 3) are accepted; an open stream is discarded
    // first. False with errno telling why when no temporary file can be made.
    bool Open(const Filename& filename, int32_t nMode) override;
    // Makes the written bytes the content of the target. False with errno (and
    // GetErrno) telling why; the temporary file is removed then and the target
    // is as it was. The stream is closed either way.
    bool Commit();
    // Removes the temporary file without touching the target.
    void Discard();
    // Same as Discard: only Commit makes the bytes count.
    bool Close() override;

    // The errno of the first failing call, 0 while none failed.
    int GetErrno() const { return m_nErrno; }
    // The temporary file's path while one is open, empty otherwise.
    const std::string& GetTemporaryPath() const { return m_strTemporary; }

    bool Seek(int64_t nOffset, int32_t nOrigin) override;
    uint64_t GetCurrentPosition() override { return m_nPosition; }
    bool IsEOF() override { return false; }
    uint64_t GetSize() override;
    bool Resize(uint64_t nSize) override;
    bool IsMemoryFile() const override { return false; }
    bool Read(void* pDest, uint64_t nCount) override;
    bool Write(const void* pSource, uint64_t nCount) override;
    void OnModeChange() override {}

    static constexpr std::uint64_t kDefaultBufferSize = 1u << 20;

private:
    AtomicFileWriter(const AtomicFileWriter&) = delete;
    AtomicFileWriter& operator=(const AtomicFileWriter&) = delete;

    // Writes the buffered run and then nCount bytes of pData (which continue the
    // run) in one gathered call, and empties the buffer.
    bool WriteGatheredAt(const unsigned char* pData, std::uint64_t nCount);
    // Writes the buffered bytes at their offset and empties the buffer.
    bool Flush();
    // Writes bytes at an offset of the file, all of them or fails.
    bool WriteAt(const unsigned char* pData, std::uint64_t nCount, std::uint64_t nOffset);
    bool Fail(int nErrno);

    int m_fd;
    int m_nErrno;
    std::string m_strTemporary;
    std::string m_strTarget;
    std::uint64_t m_nPosition;      // logical position
    std::uint64_t m_nSize;          // bytes of the stream (the end of the furthest write)
    std::uint64_t m_nBufferSize;
    std::unique_ptr<unsigned char[]> m_pBuffer;
    std::uint64_t m_nBufferStart;   // file offset of the first buffered byte
    std::uint64_t m_nBufferLength;  // bytes buffered
};

}  // namespace ZORVA

#endif
