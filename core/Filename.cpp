#include "core/Filename.h"

#include <fcntl.h>
#include <stdlib.h>
#include <unistd.h>

#include <ostream>

namespace ZORVA {

// ------------------------------------------------------------------ FileFilter

bool FileFilter::GetPattern(int32_t nIndex, std::string& strPattern) const {
    if (nIndex < 0) return false;
    strPattern.clear();
    int32_t nFound = 0;
    std::string strToken;
    const size_t n = m_strPatterns.size();
    for (size_t i = 0; i <= n; ++i) {
        if (i == n || m_strPatterns[i] == ';') {
            if (!strToken.empty()) {
                if (nFound == nIndex) {
                    strPattern = strToken;
                    return true;
                }
                ++nFound;
            }
            strToken.clear();
        } else {
            strToken += m_strPatterns[i];
        }
    }
    strPattern.clear();
    return false;
}

int32_t FileFilter::GetNumPatterns() const {
    int32_t nCount = 0;
    bool bInToken = false;
    for (char c : m_strPatterns) {
        if (c == ';') {
            if (bInToken) ++nCount;
            bInToken = false;
        } else {
            bInToken = true;
        }
    }
    if (bInToken) ++nCount;
    return nCount;
}

// -------------------------------------------------------------------- Filename

Filename::Filename(const char* pFullPath) { Set(pFullPath != nullptr ? std::string(pFullPath) : std::string()); }

Filename::Filename(const std::string& strFullPath) { Set(strFullPath); }

Filename::Filename(const Folder& folderParent, const std::string& strSubPath) {
    Set(folderParent.GetFullFolder() + strSubPath);
}

Filename::Filename(const std::string& strFullPath, const FileFilter& filter) {
    Set(strFullPath);
    if (m_strExtension.empty()) {
        const std::string& strPatterns = filter.GetPatterns();
        for (char c : strPatterns) {
            if (c == ';') break;
            if (c != '*') m_strExtension += c;
        }
    }
}

void Filename::Set(const std::string& strFullPath) {
    Split(Normalise(strFullPath, false), m_strDrive, m_strDirectory, m_strName, m_strExtension);
    while (!m_strName.empty() && m_strName.back() == '.') m_strName.pop_back();
}

void Filename::SetExtension(const std::string& strExt) {
    if (!strExt.empty() && strExt[0] == '.')
        m_strExtension = strExt;
    else
        m_strExtension = "." + strExt;
}

bool Filename::Exists() const { return access(GetFullPath().c_str(), F_OK) == 0; }

bool Filename::Delete() const {
    std::string strPath = GetFullPath();
    if (access(strPath.c_str(), F_OK) != 0) return true;
    return unlink(strPath.c_str()) == 0;
}

bool Filename::operator<(const Filename& f) const {
    if (m_strDrive != f.m_strDrive) return m_strDrive < f.m_strDrive;
    if (m_strDirectory != f.m_strDirectory) return m_strDirectory < f.m_strDirectory;
    if (m_strName != f.m_strName) return m_strName < f.m_strName;
    return m_strExtension < f.m_strExtension;
}

bool Filename::operator==(const Filename& f) const {
    return m_strDrive == f.m_strDrive && m_strDirectory == f.m_strDirectory && m_strName == f.m_strName &&
           m_strExtension == f.m_strExtension;
}

bool Filename::operator>(const Filename& f) const { return !(*this < f) && !(*this == f); }
bool Filename::operator!=(const Filename& f) const { return !(*this == f); }

std::ostream& operator<<(std::ostream& os, const Filename& filename) {
    os << filename.GetFullPath();
    return os;
}

Filename GetExecutableFilename() {
    std::string strBuffer(4096, '\0');
    for (;;) {
        ssize_t n = readlink("/proc/self/exe", &strBuffer[0], strBuffer.size());
        if (n < 0) return Filename();
        if (static_cast<size_t>(n) < strBuffer.size()) {
            strBuffer.resize(static_cast<size_t>(n));
            return Filename(strBuffer);
        }
        if (strBuffer.size() >= (1u << 20)) return Filename();
        strBuffer.resize(strBuffer.size() * 2);
    }
}

Filename GetTemporaryFilename(const std::string& strPrefix) {
    std::string strUsed = strPrefix.empty() ? std::string("__foo") : strPrefix;
    // The prefix names a file inside /tmp: it must not lead elsewhere.
    if (strUsed.find('/') != std::string::npos || strUsed.find('\\') != std::string::npos) return Filename();
    std::string strTemplate = "/tmp/" + strUsed + "XXXXXX";
    int fd = mkostemp(&strTemplate[0], O_CLOEXEC);
    if (fd < 0) return Filename();
    close(fd);
    return Filename(strTemplate);
}

}  // namespace ZORVA
