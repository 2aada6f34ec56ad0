#include "core/Folder.h"

#include <errno.h>
#include <fts.h>
#include <stdlib.h>
#include <string.h>
#include <sys/stat.h>
#include <sys/types.h>
#include <unistd.h>

#include "core/Filename.h"

namespace ZORVA {

std::string Folder::Normalise(const std::string& strText, bool bTrailingSeparator) {
    std::string strResult;
    strResult.reserve(strText.size() + 1);
    const size_t n = strText.size();
    for (size_t i = 0; i < n; ++i) {
        char c = strText[i];
        if (c == '"' && (i == 0 || i == n - 1)) continue;
        strResult += (c == '\\') ? '/' : c;
    }
    if (bTrailingSeparator && !strResult.empty() && strResult.back() != '/') strResult += '/';
    return strResult;
}

void Folder::Split(const std::string& strText, std::string& strDrive, std::string& strDirectory,
                   std::string& strName, std::string& strExtension) {
    strDrive.clear();
    strDirectory.clear();
    strName.clear();
    strExtension.clear();
    if (strText.empty()) return;
    std::string strRemainder;
    size_t nFirst = strText.find('/');
    if (nFirst == std::string::npos) {
        strRemainder = strText;
    } else {
        strDrive = strText.substr(0, nFirst + 1);
        strRemainder = strText.substr(nFirst + 1);
        if (strRemainder.empty()) return;
    }
    size_t nLast = strRemainder.rfind('/');
    std::string strFile;
    if (nLast == std::string::npos) {
        strFile = strRemainder;
    } else {
        strDirectory = strRemainder.substr(0, nLast + 1);
        strFile = strRemainder.substr(nLast + 1);
    }
    size_t nDot = strFile.rfind('.');
    if (nDot == std::string::npos) {
        strName = strFile;
    } else {
        strName = strFile.substr(0, nDot);
        strExtension = strFile.substr(nDot);
    }
}

Folder::Folder(const std::string& strFolder) { Set(strFolder); }

Folder::Folder(const char* pFolder) { Set(pFolder != nullptr ? std::string(pFolder) : std::string()); }

Folder::Folder(const Folder& folderParent, const std::string& strSubFolder) {
    Set(folderParent.m_strDrive + folderParent.m_strDirectory + strSubFolder);
}

void Folder::Set(const std::string& strFolder) {
    m_strDrive.clear();
    m_strDirectory.clear();
    if (strFolder.empty()) return;
    std::string strName, strExtension;
    Split(Normalise(strFolder, true), m_strDrive, m_strDirectory, strName, strExtension);
}

bool Folder::GetParentFolder(Folder& folderParent) const {
    folderParent.m_strDrive = m_strDrive;
    folderParent.m_strDirectory.clear();
    folderParent.m_strLastError.clear();
    if (m_strDirectory.size() <= 1) return false;
    size_t nFound = m_strDirectory.rfind('/', m_strDirectory.size() - 2);
    std::string strParentDirectory = nFound == std::string::npos ? std::string() : m_strDirectory.substr(0, nFound + 1);
    folderParent.Set(m_strDrive + strParentDirectory);
    return true;
}

std::string Folder::GetSubFolder() const {
    if (m_strDirectory.size() <= 1) return std::string();
    size_t nFound = m_strDirectory.rfind('/', m_strDirectory.size() - 2);
    return nFound == std::string::npos ? m_strDirectory : m_strDirectory.substr(nFound + 1);
}

void Folder::GetCurrentWorkingFolder() {
    char* pCwd = getcwd(nullptr, 0);
    if (pCwd == nullptr) return;
    Set(pCwd);
    free(pCwd);
}

void Folder::SetCurrentWorkingFolder() {
    if (chdir(GetFullFolder().c_str()) != 0) m_strLastError = strerror(errno);
}

bool Folder::Exists() const {
    std::string strFull = GetFullFolder();
    if (strFull.empty()) return true;
    return access(strFull.c_str(), R_OK) == 0;
}

bool Folder::Create(bool bRecursive) const {
    std::string strFull = GetFullFolder();
    if (strFull.empty()) return true;
    Folder folderParent;
    if (GetParentFolder(folderParent) && bRecursive) {
        std::string strParent = folderParent.GetFullFolder();
        if (!strParent.empty() && access(strParent.c_str(), R_OK) != 0) {
            if (!folderParent.Create(true)) return false;
        }
    }
    return mkdir(strFull.c_str(), 0775) == 0;
}

bool Folder::SetAsCurrentWorkingFolder() const {
    std::string strFull = GetFullFolder();
    if (!strFull.empty() && access(strFull.c_str(), R_OK) != 0) return false;
    return chdir(strFull.c_str()) == 0;
}

void Folder::GetContents(const char* pSubPath, std::vector<Filename>& vFiles, std::vector<Folder>& vFolders) const {
    std::string strRoot = GetFullFolder() + (pSubPath != nullptr ? pSubPath : "");
    if (strRoot.empty()) return;
    char* apPaths[2] = {&strRoot[0], nullptr};
    FTS* pFts = fts_open(apPaths, FTS_COMFOLLOW | FTS_PHYSICAL | FTS_NOCHDIR, nullptr);
    if (pFts == nullptr) return;
    // The walk reports full paths that already begin with the root, so each
    // entry is named by its own path.
    while (FTSENT* pEntry = fts_read(pFts)) {
        switch (pEntry->fts_info) {
            case FTS_F:
                vFiles.push_back(Filename(std::string(pEntry->fts_path)));
                break;
            case FTS_D:
                vFolders.push_back(Folder(std::string(pEntry->fts_path)));
                break;
            default:
                break;
        }
    }
    fts_close(pFts);
}

bool Folder::operator<(const Folder& folder) const {
    if (m_strDrive != folder.m_strDrive) return m_strDrive < folder.m_strDrive;
    return m_strDirectory < folder.m_strDirectory;
}

bool Folder::operator==(const Folder& folder) const {
    return m_strDrive == folder.m_strDrive && m_strDirectory == folder.m_strDirectory;
}

bool Folder::operator>(const Folder& folder) const { return !(*this < folder) && !(*this == folder); }
bool Folder::operator!=(const Folder& folder) const { return !(*this == folder); }

// ------------------------------------------------------------ Well-known places

Folder GetCurrentFolder() {
    Folder folder;
    folder.GetCurrentWorkingFolder();
    return folder;
}

Folder GetTemporaryFolder() { return Folder("/tmp"); }

Folder GetExecutableFolder() { return GetExecutableFilename().GetFolder(); }

namespace {

const char* HomeText() {
    const char* pHome = getenv("HOME");
    return (pHome != nullptr && pHome[0] != '\0') ? pHome : nullptr;
}

// Creates the folder with the given permissions when it is missing; true when a
// real folder (not a symbolic link) owned by this user is there afterwards.
bool EnsureOwnFolder(const std::string& strPath, mode_t nMode) {
    struct stat st;
    if (lstat(strPath.c_str(), &st) != 0) {
        if (errno != ENOENT) return false;
        if (mkdir(strPath.c_str(), nMode) != 0 && errno != EEXIST) return false;
        if (lstat(strPath.c_str(), &st) != 0) return false;
    }
    if (!S_ISDIR(st.st_mode)) return false;  // a symbolic link or a file is refused
    if (st.st_uid != geteuid()) return false;
    return access(strPath.c_str(), R_OK | W_OK | X_OK) == 0;
}

}  // namespace

Folder GetDocumentsFolder() {
    const char* pHome = HomeText();
    if (pHome == nullptr) return Folder();
    Folder folder(Folder(pHome), "MyDocuments");
    std::string strFull = folder.GetFullFolder();
    if (!strFull.empty() && access(strFull.c_str(), R_OK) != 0) {
        if (mkdir(strFull.c_str(), 0755) != 0) return Folder();
    }
    return folder;
}

Folder GetApplicationDataFolder() {
    // /var/tmp is writable by every user: a folder created there with 0755 would let
    // other accounts read what is kept in it, and one that another account created
    // first (or a symbolic link it planted) would hand this user's files to it. So
    // the folder is private (0700) and must be this user's own real folder.
    if (!EnsureOwnFolder("/var/tmp/AppData", 0700)) return Folder();
    return Folder("/var/tmp/AppData");
}

Folder GetHomeApplicationDataFolder() {
    const char* pHome = HomeText();
    if (pHome == nullptr) return Folder();
    Folder folder(Folder(pHome), "AppData");
    if (!EnsureOwnFolder(std::string(pHome) + "/AppData", 0755)) return Folder();
    return folder;
}

}  // namespace ZORVA
