#pragma once
// File paths kept split into drive, directory, name and extension.

#include <iosfwd>
#include <string>

#include "core/Folder.h"

namespace ZORVA {

// File patterns separated by ';', for example "*.dcs;*.DCS".
class FileFilter {
public:
    FileFilter() {}
    explicit FileFilter(const std::string& strPatterns) : m_strPatterns(strPatterns) {}

    void SetPatterns(const std::string& strPatterns) { m_strPatterns = strPatterns; }
    const std::string& GetPatterns() const { return m_strPatterns; }

    // Number of non-empty patterns.
    int32_t GetNumPatterns() const;
    // The nIndex-th non-empty pattern (from 0); false when there is none.
    bool GetPattern(int32_t nIndex, std::string& strPattern) const;

private:
    std::string m_strPatterns;
};

class Filename : public Folder {
public:
    Filename() {}
    Filename(const char* pFullPath);
    Filename(const std::string& strFullPath);
    // The parent's text followed by strSubPath.
    Filename(const Folder& folderParent, const std::string& strSubPath);
    // As the text constructor; an empty extension is taken from the filter's first pattern.
    Filename(const std::string& strFullPath, const FileFilter& filter);

    // Replaces all parts; '\' becomes '/'.
    void Set(const std::string& strFullPath);

    std::string GetName() const { return m_strName; }
    std::string GetExtension() const { return m_strExtension; }
    std::string GetNameAndExtension() const { return m_strName + m_strExtension; }
    std::string GetFullPath() const { return m_strDrive + m_strDirectory + m_strName + m_strExtension; }
    Folder GetFolder() const { return *this; }

    // Replaces the name as given.
    void SetName(const std::string& strName) { m_strName = strName; }
    // "dcs" and ".dcs" both give ".dcs"; an empty text gives ".".
    void SetExtension(const std::string& strExt);

    // True when the path exists.
    bool Exists() const;
    // True when the file is gone afterwards (also when it never existed).
    bool Delete() const;

    bool operator<(const Filename& filename) const;
    bool operator>(const Filename& filename) const;
    bool operator==(const Filename& filename) const;
    bool operator!=(const Filename& filename) const;

private:
    std::string m_strName;
    std::string m_strExtension;
};

std::ostream& operator<<(std::ostream& os, const Filename& filename);

// The running program's file; empty when it cannot be read.
Filename GetExecutableFilename();
// Creates a new, empty file "/tmp/<prefix>XXXXXX" (prefix "__foo" when empty)
// and returns its name; empty when the prefix holds a '/' or creation fails.
Filename GetTemporaryFilename(const std::string& strPrefix);

}  // namespace ZORVA
