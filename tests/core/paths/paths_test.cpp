// Folder and file names: normalisation, splitting, parents, creation, filters,
// tree walks and well-known places.

#include <gtest/gtest.h>

#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "core/Filename.h"
#include "core/Folder.h"

using namespace ZORVA;

namespace {

class ScratchFolder {
public:
    ScratchFolder() {
        char acTemplate[] = "/tmp/zorva_paths_XXXXXX";
        const char* p = mkdtemp(acTemplate);
        m_strPath = p != nullptr ? p : "";
    }
    ~ScratchFolder() {
        if (!m_strPath.empty() && system(("rm -rf '" + m_strPath + "'").c_str()) != 0) {
        }
    }
    const std::string& Path() const { return m_strPath; }

private:
    std::string m_strPath;
};

void Touch(const std::string& strPath) { std::ofstream(strPath) << "x"; }

// Restores an environment variable at the end of a test.
class EnvironmentGuard {
public:
    explicit EnvironmentGuard(const char* pName) : m_strName(pName) {
        const char* p = getenv(pName);
        m_bHad = p != nullptr;
        if (m_bHad) m_strValue = p;
    }
    ~EnvironmentGuard() {
        if (m_bHad)
            setenv(m_strName.c_str(), m_strValue.c_str(), 1);
        else
            unsetenv(m_strName.c_str());
    }

private:
    std::string m_strName, m_strValue;
    bool m_bHad = false;
};

}  // namespace

TEST(FolderTest, SplittingAndNormalisation) {
    struct Case {
        const char* pText;
        const char* pDrive;
        const char* pDirectory;
    };
    const Case aCases[] = {
        {"", "", ""},
        {"C:\\data\\scans", "C:/", "data/scans/"},
        {"\"/tmp/x\"", "/", "tmp/x/"},
        {"/", "/", ""},
        {"a/b/", "a/", "b/"},
        {"rel", "rel/", ""},
        {"/home/user/", "/", "home/user/"},
        {"/a\"b/c", "/", "a\"b/c/"},
    };
    for (const Case& c : aCases) {
        SCOPED_TRACE(c.pText);
        Folder folder(c.pText);
        EXPECT_EQ(folder.GetDrive(), c.pDrive);
        EXPECT_EQ(folder.GetDirectory(), c.pDirectory);
        EXPECT_EQ(folder.GetFullFolder(), std::string(c.pDrive) + c.pDirectory);
    }
    EXPECT_EQ(Folder(Folder("/data"), "sub").GetFullFolder(), "/data/sub/");
}

TEST(FilenameTest, SplittingIntoParts) {
    struct Case {
        const char* pText;
        const char* pDrive;
        const char* pDirectory;
        const char* pName;
        const char* pExtension;
    };
    const Case aCases[] = {
        {"/data/bag.scan.dcs", "/", "data/", "bag.scan", ".dcs"},
        {"\"/tmp/x\"", "/", "tmp/", "x", ""},
        {"/data/", "/", "data/", "", ""},
        {"noext", "", "", "noext", ""},
        {"/home/.profile", "/", "home/", "", ".profile"},
        {"dir\\a..b", "dir/", "", "a", ".b"},
        {"/x/file.", "/", "x/", "file", "."},
        {"", "", "", "", ""},
    };
    for (const Case& c : aCases) {
        SCOPED_TRACE(c.pText);
        Filename name(c.pText);
        EXPECT_EQ(name.GetDrive(), c.pDrive);
        EXPECT_EQ(name.GetDirectory(), c.pDirectory);
        EXPECT_EQ(name.GetName(), c.pName);
        EXPECT_EQ(name.GetExtension(), c.pExtension);
    }
    Filename name("/data/scan.dcs");
    EXPECT_EQ(name.GetFullPath(), "/data/scan.dcs");
    EXPECT_EQ(name.GetNameAndExtension(), "scan.dcs");
    EXPECT_EQ(name.GetFolder().GetFullFolder(), "/data/");
    name.SetExtension("raw");
    EXPECT_EQ(name.GetExtension(), ".raw");
    name.SetExtension(".dcs");
    EXPECT_EQ(name.GetExtension(), ".dcs");
    name.SetExtension("");
    EXPECT_EQ(name.GetExtension(), ".");
    name.SetName("other");
    EXPECT_EQ(name.GetFullPath(), "/data/other.");
    std::ostringstream os;
    os << Filename("/a/b.c");
    EXPECT_EQ(os.str(), "/a/b.c");
    EXPECT_EQ(Filename(Folder("/p/"), "q/r.txt").GetFullPath(), "/p/q/r.txt");
    // A path longer than any fixed buffer is kept whole.
    const std::string strLong = "/" + std::string(3000, 'd') + "/" + std::string(2000, 'n') + ".ext";
    EXPECT_EQ(Filename(strLong).GetFullPath(), strLong);
}

TEST(FolderTest, ParentsAndSubFolders) {
    Folder parent;
    EXPECT_TRUE(Folder("/a/").GetParentFolder(parent));
    EXPECT_EQ(parent.GetFullFolder(), "/");
    EXPECT_FALSE(Folder("/").GetParentFolder(parent));
    EXPECT_EQ(parent.GetDrive(), "/");
    EXPECT_EQ(parent.GetDirectory(), "");
    Folder f("a/b/c/");
    ASSERT_TRUE(f.GetParentFolder(parent));
    EXPECT_EQ(parent.GetFullFolder(), "a/b/");
    ASSERT_TRUE(parent.GetParentFolder(f));
    EXPECT_EQ(f.GetFullFolder(), "a/");
    EXPECT_FALSE(f.GetParentFolder(parent));
    EXPECT_EQ(Folder("/home/user/").GetSubFolder(), "user/");
    EXPECT_EQ(Folder("a/").GetSubFolder(), "");
    EXPECT_EQ(Folder("/home/").GetSubFolder(), "home/");
}

TEST(PathComparison, OrderIgnoresTheLastError) {
    Folder a("/a/"), b("/b/");
    EXPECT_TRUE(a < b);
    EXPECT_TRUE(b > a);
    EXPECT_TRUE(a != b);
    Folder c("/no/such/folder/at/all/");
    Folder d(c);
    c.SetCurrentWorkingFolder();
    EXPECT_FALSE(c.GetLastError().empty());
    EXPECT_TRUE(c == d);
    EXPECT_TRUE(Filename("/a/x.b") < Filename("/a/x.c"));
    EXPECT_TRUE(Filename("/a/x.c") > Filename("/a/x.b"));
    EXPECT_TRUE(Filename("/a/x.c") == Filename("/a\\x.c"));
}

TEST(FolderTest, CreateExistsAndDelete) {
    ScratchFolder scratch;
    Folder empty("");
    EXPECT_TRUE(empty.Exists());
    EXPECT_TRUE(empty.Create(true));
    Folder deep(scratch.Path() + "/a/b/c");
    EXPECT_FALSE(deep.Exists());
    EXPECT_FALSE(deep.Create(false));  // parent missing
    EXPECT_TRUE(deep.Create(true));
    EXPECT_TRUE(deep.Exists());
    EXPECT_FALSE(deep.Create(true));  // already there
    Filename file(deep, "f.txt");
    EXPECT_FALSE(file.Exists());
    EXPECT_TRUE(file.Delete());  // nothing to delete
    Touch(file.GetFullPath());
    EXPECT_TRUE(file.Exists());
    EXPECT_TRUE(file.Delete());
    EXPECT_FALSE(file.Exists());
}

TEST(FolderTest, CurrentWorkingFolder) {
    ScratchFolder scratch;
    Folder original = GetCurrentFolder();
    ASSERT_FALSE(original.GetFullFolder().empty());
    Folder target(scratch.Path());
    ASSERT_TRUE(target.SetAsCurrentWorkingFolder());
    Folder now;
    now.GetCurrentWorkingFolder();
    char* pReal = realpath(scratch.Path().c_str(), nullptr);
    EXPECT_EQ(now.GetFullFolder(), std::string(pReal) + "/");
    free(pReal);
    EXPECT_FALSE(Folder("").SetAsCurrentWorkingFolder());
    original.SetCurrentWorkingFolder();
    EXPECT_TRUE(original.GetLastError().empty());
    EXPECT_EQ(GetCurrentFolder(), original);
}

TEST(FileFilterTest, Patterns) {
    FileFilter filter(";a;;b;");
    EXPECT_EQ(filter.GetNumPatterns(), 2);
    std::string s = "keep";
    EXPECT_FALSE(filter.GetPattern(-1, s));
    EXPECT_EQ(s, "keep");
    EXPECT_TRUE(filter.GetPattern(0, s));
    EXPECT_EQ(s, "a");
    EXPECT_TRUE(filter.GetPattern(1, s));
    EXPECT_EQ(s, "b");
    EXPECT_FALSE(filter.GetPattern(2, s));
    EXPECT_EQ(s, "");
    EXPECT_EQ(FileFilter("").GetNumPatterns(), 0);
    EXPECT_EQ(Filename("/x/scan", FileFilter("*.dcs;*.DCS")).GetExtension(), ".dcs");
    EXPECT_EQ(Filename("/x/scan.raw", FileFilter("*.dcs")).GetExtension(), ".raw");
}

TEST(FolderTest, GetContentsWalksTheTree) {
    ScratchFolder scratch;
    const std::string strRoot = scratch.Path();
    ASSERT_TRUE(Folder(strRoot + "/s1/s2").Create(true));
    Touch(strRoot + "/top.dcs");
    Touch(strRoot + "/s1/mid.dcs");
    Touch(strRoot + "/s1/s2/low.dcs");
    ASSERT_EQ(symlink((strRoot + "/s1").c_str(), (strRoot + "/link").c_str()), 0);
    for (bool bFromFolder : {false, true}) {
        std::vector<Filename> vFiles;
        std::vector<Folder> vFolders;
        if (bFromFolder)
            Folder(strRoot).GetContents("", vFiles, vFolders);
        else
            Folder("").GetContents(strRoot.c_str(), vFiles, vFolders);
        std::vector<std::string> vNames;
        for (const Filename& f : vFiles) vNames.push_back(f.GetFullPath());
        std::sort(vNames.begin(), vNames.end());
        const std::vector<std::string> vExpected = {strRoot + "/s1/mid.dcs", strRoot + "/s1/s2/low.dcs",
                                                    strRoot + "/top.dcs"};
        EXPECT_EQ(vNames, vExpected);  // the link is not followed
        ASSERT_EQ(vFolders.size(), 3u);
        EXPECT_EQ(vFolders[0].GetFullFolder(), Folder(strRoot).GetFullFolder());  // the root first
    }
    std::vector<Filename> vFiles;
    std::vector<Folder> vFolders;
    Folder(strRoot).GetContents("missing", vFiles, vFolders);
    EXPECT_TRUE(vFiles.empty());
}

TEST(WellKnownPlaces, ExecutableTemporaryAndDataFolders) {
    Filename exe = GetExecutableFilename();
    EXPECT_EQ(exe.GetName(), "test_core_paths");
    EXPECT_EQ(GetExecutableFolder(), exe.GetFolder());
    EXPECT_EQ(GetTemporaryFolder().GetFullFolder(), "/tmp/");

    Filename temp = GetTemporaryFilename("zorva_t");
    ASSERT_FALSE(temp.GetFullPath().empty());
    EXPECT_EQ(temp.GetDirectory(), "tmp/");
    EXPECT_EQ(temp.GetName().substr(0, 7), "zorva_t");
    EXPECT_TRUE(temp.Exists());
    Filename other = GetTemporaryFilename("zorva_t");
    EXPECT_NE(temp, other);
    temp.Delete();
    other.Delete();
    Filename def = GetTemporaryFilename("");
    EXPECT_EQ(def.GetName().substr(0, 5), "__foo");
    def.Delete();
    EXPECT_TRUE(GetTemporaryFilename("../etc/x").GetFullPath().empty());
    EXPECT_TRUE(GetTemporaryFilename("a\\b").GetFullPath().empty());

    ScratchFolder home;
    EnvironmentGuard guard("HOME");
    setenv("HOME", home.Path().c_str(), 1);
    Folder docs = GetDocumentsFolder();
    EXPECT_EQ(docs.GetFullFolder(), home.Path() + "/MyDocuments/");
    EXPECT_TRUE(docs.Exists());
    Folder data = GetHomeApplicationDataFolder();
    EXPECT_EQ(data.GetFullFolder(), home.Path() + "/AppData/");
    struct stat st;
    ASSERT_EQ(lstat((home.Path() + "/AppData").c_str(), &st), 0);
    const mode_t nMask = ::umask(0);
    ::umask(nMask);
    EXPECT_EQ(st.st_mode & 0777, 0755u & ~nMask);  // unlike the one under /var/tmp, not private

    // A symbolic link in place of the application-data folder is refused.
    ScratchFolder home2;
    setenv("HOME", home2.Path().c_str(), 1);
    ASSERT_EQ(symlink(home.Path().c_str(), (home2.Path() + "/AppData").c_str()), 0);
    EXPECT_TRUE(GetHomeApplicationDataFolder().GetFullFolder().empty());
    unsetenv("HOME");
    EXPECT_TRUE(GetDocumentsFolder().GetFullFolder().empty());
    EXPECT_TRUE(GetHomeApplicationDataFolder().GetFullFolder().empty());

    Folder appData = GetApplicationDataFolder();
    if (!appData.GetFullFolder().empty()) {
        EXPECT_EQ(appData.GetFullFolder(), "/var/tmp/AppData/");
        ASSERT_EQ(lstat("/var/tmp/AppData", &st), 0);
        EXPECT_TRUE(S_ISDIR(st.st_mode));
    }
}
