#include "core/File.h"

#include <errno.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/types.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <new>
#include <string>

namespace ZORVA {

namespace {

const uint64_t kMaxPiece = 0x4000000ULL;      // 64 MiB per system call
const uint64_t kReadBufferSize = 0x10000ULL;  // 64 KiB read-ahead

// A file the toolkit creates is readable and writable by its owner alone (0600; the
// umask can only narrow it): the scans it writes show people and their belongings.
int OpenDescriptor(const std::string& strPath, int nFlags) {
    int fd;
    do {
        fd = ::open(strPath.c_str(), nFlags, 0600);
    } while (fd < 0 && errno == EINTR);
    return fd;
}

// One read-ahead buffer kept per thread between files: a listing opens thousands of
// small files one after another, and a fresh 64 KiB block for each (with the page
// faults of new heap memory and the consolidation a large request triggers) cost more
// than reading them.
struct SpareReadBuffer {
    std::unique_ptr<unsigned char[]> pBuffer;
    bool bGone = false;  // the thread is ending: a file closed after this keeps nothing
    ~SpareReadBuffer() {
        pBuffer.reset();
        bGone = true;
    }
};
thread_local SpareReadBuffer t_spare;

std::unique_ptr<unsigned char[]> TakeReadBuffer() {
    if (t_spare.pBuffer) return std::move(t_spare.pBuffer);
    return std::unique_ptr<unsigned char[]>(new (std::nothrow) unsigned char[kReadBufferSize]);
}

void GiveBackReadBuffer(std::unique_ptr<unsigned char[]>& pBuffer) {
    if (pBuffer && !t_spare.bGone && !t_spare.pBuffer) t_spare.pBuffer = std::move(pBuffer);
    pBuffer.reset();
}

// Writing starts a new file: a regular file at the name is deleted first, so that the
// file written is created anew, with the permissions of a new file, and other hard
// links keep the old content. Anything else at the name is left for the opening to
// refuse (a symbolic link) or reach. Should the removal fail, the opening truncates
// the old file, which keeps its permissions.
void RemoveForRewrite(const std::string& strPath) {
    struct stat st;
    if (::lstat(strPath.c_str(), &st) == 0 && S_ISREG(st.st_mode)) ::unlink(strPath.c_str());
}

// The text of the error number, by either form of strerror_r.
[[maybe_unused]] const char* ErrorText(int nResult, const char* pBuffer) { return nResult == 0 ? pBuffer : nullptr; }
[[maybe_unused]] const char* ErrorText(const char* pResult, const char*) { return pResult; }

}  // namespace

int OpenRegularFile(const std::string& strPath, int nFlags, struct stat* pStatus) {
    const int fd = OpenDescriptor(strPath, nFlags | O_NONBLOCK);
    if (fd < 0) return -1;
    struct stat st;
    int nError = 0;
    if (::fstat(fd, &st) != 0) {
        nError = errno;
    } else if (!S_ISREG(st.st_mode)) {
        nError = S_ISDIR(st.st_mode) ? EISDIR : ENODEV;
    } else if ((nFlags & O_NONBLOCK) == 0 && ::fcntl(fd, F_SETFL, nFlags & ~O_NONBLOCK) != 0) {
        // The file status flags are those just given; F_SETFL ignores the access mode
        // and the creation flags among them.
        nError = errno;
    }
    if (nError != 0) {
        ::close(fd);
        errno = nError;
        return -1;
    }
    if (pStatus != nullptr) *pStatus = st;
    return fd;
}

std::FILE* OpenRegularFileStream(const std::string& strPath) {
    const int fd = OpenRegularFile(strPath, O_RDONLY | O_CLOEXEC);
    if (fd < 0) return nullptr;
    std::FILE* pFile = ::fdopen(fd, "rb");
    if (pFile == nullptr) {
        const int nError = errno;
        ::close(fd);
        errno = nError;
    }
    return pFile;
}

std::string OpenErrorText(int nErrno) {
    if (nErrno == ENODEV) return "Not a regular file";
    char acBuffer[256] = {0};
    const char* pText = ErrorText(strerror_r(nErrno, acBuffer, sizeof(acBuffer)), acBuffer);
    return pText != nullptr ? pText : "Unknown error " + std::to_string(nErrno);
}

File::File()
    : m_fd(-1), m_bEOF(false), m_nPosition(0), m_nBufferStart(0), m_nBufferLength(0), m_bReadOnly(false),
      m_bSizeKnown(false), m_nReadSize(0) {}

File::~File() { File::Close(); }

bool File::OpenReading(const Filename& filename) { return Open(filename, enumModeRead); }
bool File::OpenWriting(const Filename& filename) { return Open(filename, enumModeWrite); }
bool File::OpenReadingWriting(const Filename& filename) { return Open(filename, enumModeReadWrite); }

bool File::Open(const Filename& filename, int32_t nMode) {
    const std::string strPath = filename.GetFullPath();
    if (strPath.empty()) return false;
    if (!IFile::Open(filename, nMode)) return false;
    m_bEOF = false;
    int fd = -1;
    struct stat status {};
    if (nMode == enumModeRead) {
        fd = OpenRegularFile(strPath, O_RDONLY | O_CLOEXEC, &status);
    } else if (nMode == enumModeWrite || nMode == enumModeReadWrite) {
        // Never follow a symbolic link planted at the name.
        const int nFlags = (nMode == enumModeWrite ? (O_WRONLY | O_TRUNC) : O_RDWR) | O_CREAT | O_NOFOLLOW | O_CLOEXEC;
        const auto openFile = [&] {
            return nMode == enumModeWrite ? OpenDescriptor(strPath, nFlags) : OpenRegularFile(strPath, nFlags);
        };
        if (nMode == enumModeWrite) RemoveForRewrite(strPath);
        fd = openFile();
        if (fd < 0 && errno == ENOENT) {
            Folder folder = filename.GetFolder();
            if (folder.Create(true)) fd = openFile();
        }
    }
    if (fd < 0) {
        const int nError = errno;
        Close();
        errno = nError;
        return false;
    }
    m_fd = fd;
    m_nPosition = 0;
    m_nBufferStart = 0;
    m_nBufferLength = 0;
    m_bReadOnly = nMode == enumModeRead;
    // A file opened for reading has the size its opening saw.
    m_bSizeKnown = m_bReadOnly;
    m_nReadSize = m_bReadOnly ? static_cast<uint64_t>(status.st_size) : 0;
    return true;
}

bool File::Close() {
    bool bResult = IFile::Close();
    m_bEOF = false;
    if (m_fd >= 0) {
        ::close(m_fd);
        m_fd = -1;
    }
    m_nPosition = 0;
    m_nBufferStart = 0;
    m_nBufferLength = 0;
    m_bReadOnly = false;
    m_bSizeKnown = false;
    GiveBackReadBuffer(m_pReadBuffer);
    return bResult;
}

bool File::Synchronise() {
    if (m_nBufferLength == 0) return true;
    const uint64_t nDescriptor = m_nBufferStart + m_nBufferLength;
    m_nBufferStart = 0;
    m_nBufferLength = 0;
    if (nDescriptor == m_nPosition) return true;
    return ::lseek(m_fd, static_cast<off_t>(m_nPosition), SEEK_SET) != static_cast<off_t>(-1);
}

bool File::QuerySize(uint64_t& nSize) {
    if (m_bSizeKnown) {
        nSize = m_nReadSize;
        return true;
    }
    struct stat st;
    if (::fstat(m_fd, &st) != 0) return false;
    nSize = static_cast<uint64_t>(st.st_size);
    if (m_bReadOnly) {
        m_nReadSize = nSize;
        m_bSizeKnown = true;
    }
    return true;
}

bool File::Seek(int64_t nOffset, int32_t nOrigin) {
    if (m_fd < 0) return false;
    if (nOrigin != 0 && nOrigin != 1 && nOrigin != 2) {
        m_bEOF = false;
        return false;
    }
    int64_t nBase = 0;
    if (nOrigin == 1) {
        uint64_t nSize = 0;
        if (!QuerySize(nSize)) return false;
        nBase = static_cast<int64_t>(nSize);
    } else if (nOrigin == 2) {
        nBase = static_cast<int64_t>(m_nPosition);
    }
    m_bEOF = false;
    if ((nOffset > 0 && nBase > INT64_MAX - nOffset)) return false;
    const int64_t nTarget = nBase + nOffset;
    if (nTarget < 0) return false;
    const uint64_t nNew = static_cast<uint64_t>(nTarget);
    // A target inside the read-ahead buffer needs no system call.
    if (m_nBufferLength > 0 && nNew >= m_nBufferStart && nNew <= m_nBufferStart + m_nBufferLength) {
        m_nPosition = nNew;
        return true;
    }
    m_nBufferStart = 0;
    m_nBufferLength = 0;
    if (::lseek(m_fd, static_cast<off_t>(nTarget), SEEK_SET) == static_cast<off_t>(-1)) {
        // The descriptor did not move; keep it at the logical position.
        ::lseek(m_fd, static_cast<off_t>(m_nPosition), SEEK_SET);
        return false;
    }
    m_nPosition = nNew;
    return true;
}

uint64_t File::GetCurrentPosition() { return m_fd < 0 ? 0 : m_nPosition; }

bool File::IsEOF() { return m_fd < 0 ? true : m_bEOF; }

uint64_t File::GetSize() {
    if (m_fd < 0) return 0;
    OnModeChange();
    uint64_t nSize = 0;
    if (!QuerySize(nSize)) return 0;
    m_bEOF = false;
    return nSize;
}

bool File::Resize(uint64_t nSize) {
    if (m_fd < 0) return false;
    OnModeChange();
    if (!Synchronise()) return false;
    if (nSize > static_cast<uint64_t>(INT64_MAX)) return false;
    return ::ftruncate(m_fd, static_cast<off_t>(nSize)) == 0;
}

bool File::Read(void* pDest, uint64_t nCount) {
    if (m_fd < 0) return false;
    unsigned char* pOut = static_cast<unsigned char*>(pDest);
    // Served from the read-ahead buffer when it holds the bytes.
    const uint64_t nBufferEnd = m_nBufferStart + m_nBufferLength;
    if (m_nBufferLength > 0 && m_nPosition < nBufferEnd && nCount <= nBufferEnd - m_nPosition) {
        std::memcpy(pOut, m_pReadBuffer.get() + (m_nPosition - m_nBufferStart), nCount);
        m_nPosition += nCount;
        return true;
    }
    uint64_t nSize = 0;
    if (!QuerySize(nSize)) return false;
    if (m_nPosition >= nSize) {
        m_bEOF = true;
        return false;
    }
    if (nCount == 0) return true;
    // Take what the buffer still holds, then continue from the descriptor.
    uint64_t nDone = 0;
    if (m_nBufferLength > 0 && m_nPosition >= m_nBufferStart && m_nPosition < nBufferEnd) {
        nDone = nBufferEnd - m_nPosition;
        std::memcpy(pOut, m_pReadBuffer.get() + (m_nPosition - m_nBufferStart), nDone);
        m_nPosition += nDone;
        m_nBufferStart = 0;
        m_nBufferLength = 0;
    } else if (!Synchronise()) {
        return false;
    }
    uint64_t nLeft = nCount - nDone;
    if (nLeft < kReadBufferSize / 2) {
        // Small read: refill the read-ahead buffer.
        if (!m_pReadBuffer) {
            m_pReadBuffer = TakeReadBuffer();
            if (!m_pReadBuffer) return false;
        }
        uint64_t nGot = 0;
        while (nGot < kReadBufferSize) {
            ssize_t n = ::read(m_fd, m_pReadBuffer.get() + nGot, kReadBufferSize - nGot);
            if (n < 0 && errno == EINTR) continue;
            if (n <= 0) break;
            nGot += static_cast<uint64_t>(n);
            if (nGot >= nLeft) break;
        }
        m_nBufferStart = m_nPosition;
        m_nBufferLength = nGot;
        const uint64_t nTake = nGot < nLeft ? nGot : nLeft;
        std::memcpy(pOut + nDone, m_pReadBuffer.get(), nTake);
        m_nPosition += nTake;
        return nTake == nLeft;
    }
    // Large read: straight into the caller's memory, in pieces of at most 64 MiB.
    while (nLeft > 0) {
        const uint64_t nPiece = nLeft < kMaxPiece ? nLeft : kMaxPiece;
        ssize_t n = ::read(m_fd, pOut + nDone, nPiece);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        nDone += static_cast<uint64_t>(n);
        nLeft -= static_cast<uint64_t>(n);
        m_nPosition += static_cast<uint64_t>(n);
    }
    return true;
}

bool File::Write(const void* pSource, uint64_t nCount) {
    if (m_fd < 0) return false;
    if (nCount == 0) {
        m_bEOF = false;
        return true;
    }
    if (!Synchronise()) return false;
    const unsigned char* pIn = static_cast<const unsigned char*>(pSource);
    uint64_t nLeft = nCount;
    bool bResult = true;
    while (nLeft > 0) {
        const uint64_t nPiece = nLeft < kMaxPiece ? nLeft : kMaxPiece;
        ssize_t n = ::write(m_fd, pIn, nPiece);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            bResult = false;
            break;
        }
        pIn += n;
        nLeft -= static_cast<uint64_t>(n);
        m_nPosition += static_cast<uint64_t>(n);
    }
    m_bEOF = false;
    return bResult;
}

}  // namespace ZORVA
