#include "core/AtomicFile.h"

#include <errno.h>
#include <fcntl.h>
#include <stdlib.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "core/Filename.h"

namespace ZORVA {

namespace {

const std::uint64_t kMaxWritePiece = 0x40000000ULL;  // 1 GiB per system call

bool WriteAll(int fd, const unsigned char* pData, std::uint64_t nSize)
{
    while (nSize > 0) {
        const std::uint64_t nPiece = nSize < kMaxWritePiece ? nSize : kMaxWritePiece;
        const ssize_t n = ::write(fd, pData, static_cast<size_t>(nPiece));
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            if (n == 0) errno = EIO;
            return false;
        }
        pData += n;
        nSize -= static_cast<std::uint64_t>(n);
    }
    return true;
}

}  // namespace

bool ReplaceFileAtomically(const Filename& filename, const unsigned char* pData, std::uint64_t nSize)
{
    // Hidden, named after the target (shortened so that the name stays within the
    // file system's limit), unique by mkostemp.
    const std::string strName = filename.GetNameAndExtension().substr(0, 200);
    std::string strTemplate = filename.GetFullFolder() + "." + strName + ".tmp.XXXXXX";
    std::vector<char> vTemplate(strTemplate.begin(), strTemplate.end());
    vTemplate.push_back(0);
    const int fd = ::mkostemp(vTemplate.data(), O_CLOEXEC);  // mode 0600
    if (fd < 0) return false;
    bool bResult = WriteAll(fd, pData, nSize);
    if (bResult && ::fdatasync(fd) != 0) bResult = false;
    int nError = bResult ? 0 : errno;
    if (::close(fd) != 0 && bResult) {
        bResult = false;
        nError = errno;
    }
    if (bResult && ::rename(vTemplate.data(), filename.GetFullPath().c_str()) != 0) {
        bResult = false;
        nError = errno;
    }
    if (!bResult) {
        ::unlink(vTemplate.data());
        errno = nError;
    }
    return bResult;
}

}  // namespace ZORVA
