#pragma once
// Folder paths ('/'-separated, kept split into drive and directory) and the
// file-system operations on folders.

#include <string>
#include <vector>

namespace ZORVA {

class Filename;

class Folder {
public:
    Folder() {}
    Folder(const std::string& strFolder);
    Folder(const char* pFolder);
    // The parent's text followed by strSubFolder.
    Folder(const Folder& folderParent, const std::string& strSubFolder);

    // Replaces drive and directory; '\' becomes '/', a trailing '/' is added.
    void Set(const std::string& strFolder);

    std::string GetDrive() const { return m_strDrive; }
    std::string GetDirectory() const { return m_strDirectory; }
    // Drive followed by directory.
    std::string GetFullFolder() const { return m_strDrive + m_strDirectory; }

    // The folder one level up; false (output holding only the drive) at the top.
    bool GetParentFolder(Folder& folderParent) const;
    // The last component of the directory with its trailing '/'.
    std::string GetSubFolder() const;

    // Sets this folder to the process's current folder.
    void GetCurrentWorkingFolder();
    // Makes this folder the process's current folder; a failure is kept in GetLastError.
    void SetCurrentWorkingFolder();
    const std::string& GetLastError() const { return m_strLastError; }

    // True for an empty folder, else when the folder is readable.
    bool Exists() const;
    // Creates the folder (and, with bRecursive, its missing parents). An
    // existing folder gives false; an empty folder gives true.
    bool Create(bool bRecursive) const;
    bool SetAsCurrentWorkingFolder() const;

    // Walks the tree at this folder followed by pSubPath, appending every regular
    // file and every folder (the root first). Symbolic links below the root are
    // not followed.
    void GetContents(const char* pSubPath, std::vector<Filename>& vFiles, std::vector<Folder>& vFolders) const;

    bool operator<(const Folder& folder) const;
    bool operator>(const Folder& folder) const;
    bool operator==(const Folder& folder) const;
    bool operator!=(const Folder& folder) const;

protected:
    // Normalises a path text: surrounding double quotes dropped, '\' to '/',
    // optionally a trailing '/'.
    static std::string Normalise(const std::string& strText, bool bTrailingSeparator);
    // Splits a normalised text into drive, directory, name and extension.
    static void Split(const std::string& strText, std::string& strDrive, std::string& strDirectory,
                      std::string& strName, std::string& strExtension);

    std::string m_strDrive;
    std::string m_strDirectory;
    std::string m_strLastError;
};

// The process's current folder (empty when it cannot be read).
Folder GetCurrentFolder();
// The folder "/tmp".
Folder GetTemporaryFolder();
// The folder of the running program.
Folder GetExecutableFolder();
// $HOME/MyDocuments/, created when missing; empty when HOME is not set or the
// folder cannot be created.
Folder GetDocumentsFolder();
// "/var/tmp/AppData/", created with permissions 0700 when missing; empty when
// it cannot be created or is not a real folder of this user (a symbolic link,
// for example).
Folder GetApplicationDataFolder();
// $HOME/AppData/, created with permissions 0755 when missing; empty when HOME is
// not set, or the folder cannot be created or is not a real folder of this user.
Folder GetHomeApplicationDataFolder();

}  // namespace ZORVA
