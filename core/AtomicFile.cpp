#include "core/AtomicFile.h"

#include <errno.h>
#include <fcntl.h>
#include <sys/random.h>
#include <sys/uio.h>
#include <time.h>
#include <unistd.h>

#include <atomic>
#include <cstring>
#include <new>
#include <string>

#include "core/Filename.h"

namespace ZORVA {

namespace {

const std::uint64_t kMaxWritePiece = 0x40000000ULL;  // 1 GiB per system call
// A write at least this large (or as large as the buffer, when that is smaller)
// is not copied into the buffer: it goes to the file in one gathered system call
// together with the buffered bytes in front of it.
const std::uint64_t kGatherThreshold = 0x10000ULL;

// Creates a new file named strPrefix and six random characters, readable and writable
// by its owner alone (0600, narrowed by the umask), exclusively: never a file or link
// that is already there. Its descriptor, or -1 with errno.
int CreateTemporary(const std::string& strPrefix, std::string& strPath) {
    static const char acLetters[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
    static std::atomic<std::uint64_t> nCounter{0};
    for (int nTry = 0; nTry < 100; ++nTry) {
        std::uint64_t nRandom = 0;
        if (::getrandom(&nRandom, sizeof(nRandom), GRND_NONBLOCK) != static_cast<ssize_t>(sizeof(nRandom))) {
            // No entropy yet: the clock, the process and a counter, mixed.
            struct timespec now = {};
            ::clock_gettime(CLOCK_REALTIME, &now);
            nRandom = static_cast<std::uint64_t>(now.tv_nsec) ^ (static_cast<std::uint64_t>(now.tv_sec) << 30) ^
                      (static_cast<std::uint64_t>(::getpid()) << 20) ^ (nCounter.fetch_add(1) << 40);
            nRandom ^= nRandom >> 31;
            nRandom *= 0x9E3779B97F4A7C15ULL;
            nRandom ^= nRandom >> 29;
        }
        strPath = strPrefix;
        for (int i = 0; i < 6; ++i, nRandom /= 62) strPath += acLetters[nRandom % 62];
        int fd;
        do {
            fd = ::open(strPath.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
        } while (fd < 0 && errno == EINTR);
        if (fd >= 0 || errno != EEXIST) return fd;
    }
    errno = EEXIST;
    return -1;
}

}  // namespace

bool ReplaceFileAtomically(const Filename& filename, const unsigned char* pData, std::uint64_t nSize)
{
    // The bytes are in memory already: no write buffer.
    AtomicFileWriter writer(0);
    if (!writer.Open(filename, IFile::enumModeWrite)) return false;
    if (!writer.Write(pData, nSize)) {
        const int nError = writer.GetErrno() ? writer.GetErrno() : EIO;
        writer.Discard();
        errno = nError;
        return false;
    }
    return writer.Commit();
}

// ---------------------------------------------------------------- AtomicFileWriter

AtomicFileWriter::AtomicFileWriter(std::uint64_t nBufferSize)
    : m_fd(-1), m_nErrno(0), m_nPosition(0), m_nSize(0), m_nBufferSize(nBufferSize), m_nBufferStart(0),
      m_nBufferLength(0)
{
}

AtomicFileWriter::~AtomicFileWriter() { Discard(); }

bool AtomicFileWriter::Open(const Filename& filename, int32_t nMode)
{
    Discard();
    if ((nMode & enumModeWrite) == 0) {
        errno = EINVAL;
        return false;
    }
    const std::string strTarget = filename.GetFullPath();
    if (strTarget.empty()) {
        errno = ENOENT;
        return false;
    }
    if (m_nBufferSize > 0 && !m_pBuffer) {
        // Without the buffer every write goes to the file: slower, not wrong.
        m_pBuffer.reset(new (std::nothrow) unsigned char[m_nBufferSize]);
        if (!m_pBuffer) m_nBufferSize = 0;
    }
    // Hidden, named after the target (shortened so that the name stays within the
    // file system's limit).
    const std::string strName = filename.GetNameAndExtension().substr(0, 200);
    std::string strTemporary;
    const int fd = CreateTemporary(filename.GetFullFolder() + "." + strName + ".tmp.", strTemporary);
    if (fd < 0) return false;
    // The file renamed over the target is this one: a replaced file ends 0600 too.
    const int nError = errno;
    IFile::Open(filename, enumModeWrite);
    errno = nError;
    m_fd = fd;
    m_nErrno = 0;
    m_strTemporary = strTemporary;
    m_strTarget = strTarget;
    m_nPosition = 0;
    m_nSize = 0;
    m_nBufferStart = 0;
    m_nBufferLength = 0;
    return true;
}

bool AtomicFileWriter::Fail(int nErrno)
{
    if (m_nErrno == 0) m_nErrno = nErrno != 0 ? nErrno : EIO;
    return false;
}

bool AtomicFileWriter::WriteAt(const unsigned char* pData, std::uint64_t nCount, std::uint64_t nOffset)
{
    while (nCount > 0) {
        if (nOffset > static_cast<std::uint64_t>(INT64_MAX)) return Fail(EFBIG);
        const std::uint64_t nPiece = nCount < kMaxWritePiece ? nCount : kMaxWritePiece;
        const ssize_t n = ::pwrite(m_fd, pData, static_cast<size_t>(nPiece), static_cast<off_t>(nOffset));
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return Fail(n == 0 ? EIO : errno);
        pData += n;
        nCount -= static_cast<std::uint64_t>(n);
        nOffset += static_cast<std::uint64_t>(n);
    }
    return true;
}

bool AtomicFileWriter::WriteGatheredAt(const unsigned char* pData, std::uint64_t nCount)
{
    // The buffered run ends where the caller's bytes begin: both go out in one call.
    struct iovec parts[2];
    parts[0].iov_base = m_pBuffer.get();
    parts[0].iov_len = static_cast<size_t>(m_nBufferLength);
    parts[1].iov_base = const_cast<unsigned char*>(pData);
    parts[1].iov_len = static_cast<size_t>(nCount);
    std::uint64_t nOffset = m_nBufferStart;
    m_nBufferLength = 0;
    int nFirst = 0;
    while (nFirst < 2) {
        if (nOffset > static_cast<std::uint64_t>(INT64_MAX)) return Fail(EFBIG);
        const ssize_t n = ::pwritev(m_fd, parts + nFirst, 2 - nFirst, static_cast<off_t>(nOffset));
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return Fail(n == 0 ? EIO : errno);
        // A short write: go on after the last byte written.
        std::uint64_t nDone = static_cast<std::uint64_t>(n);
        nOffset += nDone;
        while (nFirst < 2 && nDone >= parts[nFirst].iov_len) nDone -= parts[nFirst++].iov_len;
        if (nFirst < 2) {
            parts[nFirst].iov_base = static_cast<unsigned char*>(parts[nFirst].iov_base) + nDone;
            parts[nFirst].iov_len -= static_cast<size_t>(nDone);
        }
    }
    return true;
}

bool AtomicFileWriter::Flush()
{
    if (m_nBufferLength == 0) return true;
    const std::uint64_t nLength = m_nBufferLength;
    m_nBufferLength = 0;
    return WriteAt(m_pBuffer.get(), nLength, m_nBufferStart);
}

bool AtomicFileWriter::Write(const void* pSource, uint64_t nCount)
{
    if (m_fd < 0 || m_nErrno != 0) return false;
    if (nCount == 0) return true;
    if (nCount > UINT64_MAX - m_nPosition) return Fail(EFBIG);
    const unsigned char* pData = static_cast<const unsigned char*>(pSource);
    const std::uint64_t nBufferEnd = m_nBufferStart + m_nBufferLength;
    // Large bytes (pixel slices, encoded frames) are not copied: they go to the file
    // at once, gathered with the buffered run that they continue.
    const std::uint64_t nThreshold = m_nBufferSize < kGatherThreshold ? m_nBufferSize : kGatherThreshold;
    if (nCount >= nThreshold && nCount <= kMaxWritePiece && m_nBufferLength > 0 && m_nPosition == nBufferEnd &&
        m_nBufferLength <= kMaxWritePiece) {
        if (!WriteGatheredAt(pData, nCount)) return false;
        m_nPosition += nCount;
        if (m_nPosition > m_nSize) m_nSize = m_nPosition;
        return true;
    }
    // Bytes that continue the buffered run (or patch inside it) and fit stay in memory.
    const bool bInRun = m_nBufferLength > 0 && m_nPosition >= m_nBufferStart && m_nPosition <= nBufferEnd;
    if (bInRun && m_nPosition - m_nBufferStart + nCount <= m_nBufferSize) {
        std::memcpy(m_pBuffer.get() + (m_nPosition - m_nBufferStart), pData, static_cast<size_t>(nCount));
        m_nPosition += nCount;
        if (m_nPosition > nBufferEnd) m_nBufferLength = m_nPosition - m_nBufferStart;
    } else {
        if (!Flush()) return false;
        if (nCount < nThreshold) {
            std::memcpy(m_pBuffer.get(), pData, static_cast<size_t>(nCount));
            m_nBufferStart = m_nPosition;
            m_nBufferLength = nCount;
        } else if (!WriteAt(pData, nCount, m_nPosition)) {
            return false;
        }
        m_nPosition += nCount;
    }
    if (m_nPosition > m_nSize) m_nSize = m_nPosition;
    return true;
}

bool AtomicFileWriter::Read(void*, uint64_t) { return false; }

bool AtomicFileWriter::Seek(int64_t nOffset, int32_t nOrigin)
{
    if (m_fd < 0) return false;
    std::uint64_t nBase = 0;
    if (nOrigin == 1)
        nBase = m_nSize;
    else if (nOrigin == 2)
        nBase = m_nPosition;
    else if (nOrigin != 0)
        return false;
    if (nOffset < 0 && static_cast<std::uint64_t>(-(nOffset + 1)) + 1 > nBase) return false;
    if (nOffset > 0 && static_cast<std::uint64_t>(nOffset) > static_cast<std::uint64_t>(INT64_MAX) - nBase)
        return false;
    // A later write decides whether the buffered run can take it; the file grows
    // (with a hole) only when bytes are written past its end.
    m_nPosition = nOffset < 0 ? nBase - (static_cast<std::uint64_t>(-(nOffset + 1)) + 1)
                              : nBase + static_cast<std::uint64_t>(nOffset);
    return true;
}

uint64_t AtomicFileWriter::GetSize() { return m_fd < 0 ? 0 : m_nSize; }

bool AtomicFileWriter::Resize(uint64_t nSize)
{
    if (m_fd < 0 || m_nErrno != 0) return false;
    if (nSize > static_cast<std::uint64_t>(INT64_MAX)) return false;
    if (!Flush()) return false;
    if (::ftruncate(m_fd, static_cast<off_t>(nSize)) != 0) return Fail(errno);
    m_nSize = nSize;
    return true;
}

bool AtomicFileWriter::Commit()
{
    if (m_fd < 0) {
        errno = EBADF;
        return false;
    }
    bool bResult = m_nErrno == 0 && Flush();
    if (bResult && ::fdatasync(m_fd) != 0) bResult = Fail(errno);
    if (::close(m_fd) != 0 && bResult) bResult = Fail(errno);
    m_fd = -1;
    if (bResult && ::rename(m_strTemporary.c_str(), m_strTarget.c_str()) != 0) bResult = Fail(errno);
    const int nError = m_nErrno;
    if (!bResult) ::unlink(m_strTemporary.c_str());
    m_strTemporary.clear();
    m_strTarget.clear();
    m_nBufferLength = 0;
    IFile::Close();
    errno = nError;
    return bResult;
}

void AtomicFileWriter::Discard()
{
    const int nError = errno;
    if (m_fd >= 0) {
        ::close(m_fd);
        m_fd = -1;
    }
    if (!m_strTemporary.empty()) ::unlink(m_strTemporary.c_str());
    m_strTemporary.clear();
    m_strTarget.clear();
    m_nBufferLength = 0;
    m_nPosition = 0;
    m_nSize = 0;
    IFile::Close();
    errno = nError;
}

bool AtomicFileWriter::Close()
{
    Discard();
    return true;
}

}  // namespace ZORVA
