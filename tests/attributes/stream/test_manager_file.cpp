// File entry points: WriteFile and ReadFile, the ".dcs" rule, folder creation,
// and the guarantee that a failed write leaves an existing file untouched.

#include <gtest/gtest.h>

#include <dirent.h>
#include <sys/stat.h>

#include <cstdio>
#include <fstream>
#include <iterator>

#include "SampleDataSet.h"
#include "core/Filename.h"

using namespace ZORVA;
using namespace StreamTest;

namespace test_manager_file {

class ManagerFileTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        char pattern[] = "/tmp/zorva-stream-file-XXXXXX";
        const char* p = mkdtemp(pattern);
        ASSERT_NE(p, nullptr);
        m_strFolder = p;
    }
    void TearDown() override
    {
        const std::string strCommand = "rm -rf '" + m_strFolder + "'";
        if (std::system(strCommand.c_str()) != 0) ADD_FAILURE() << "cleanup";
    }
    std::string Path(const std::string& strName) const { return m_strFolder + "/" + strName; }
    static bool Exists(const std::string& strPath)
    {
        struct stat st;
        return ::stat(strPath.c_str(), &st) == 0;
    }
    static std::string Content(const std::string& strPath)
    {
        std::ifstream in(strPath, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    std::vector<std::string> Entries(const std::string& strFolder) const
    {
        std::vector<std::string> v;
        if (DIR* d = opendir(strFolder.c_str())) {
            while (dirent* e = readdir(d))
                if (std::string(e->d_name) != "." && std::string(e->d_name) != "..") v.push_back(e->d_name);
            closedir(d);
        }
        return v;
    }
    std::string m_strFolder;
};

namespace {

void Sample(AttributeManager& m)
{
    BuildSample(m, true, true);
    AddMetaBasics(m, "1.2.840.10008.1.2.1");
}

} // namespace

TEST_F(ManagerFileTest, ExtensionRule)
{
    const struct
    {
        const char* pName;
        bool bAccepted;
    } cases[] = {{"a.dcs", true}, {"b.DCS", true}, {"c.Dcs", false}, {"d.dcm", false}, {"e", false}};
    for (const auto& c : cases) {
        AttributeManager m;
        Sample(m);
        ErrorLog log;
        EXPECT_EQ(m.WriteFile(Filename(Path(c.pName)), log), c.bAccepted) << c.pName << LogText(log);
        EXPECT_EQ(Exists(Path(c.pName)), c.bAccepted) << c.pName;
        if (!c.bAccepted) { EXPECT_TRUE(LogHas(log, "File name must include the *.dcs extension")) << c.pName; }
    }
    // Nothing but the accepted files is left in the folder (no temporary file).
    EXPECT_EQ(Entries(m_strFolder).size(), 2u);
}

TEST_F(ManagerFileTest, WriteAndReadBack)
{
    AttributeManager m;
    Sample(m);
    ErrorLog log;
    const Filename name(Path("sub/deeper/file.dcs"));
    ASSERT_TRUE(m.WriteFile(name, log)) << LogText(log);
    for (bool bBlock : {false, true}) {
        AttributeManager back;
        ErrorLog log2;
        ASSERT_TRUE(back.ReadFile(name, log2, bBlock)) << LogText(log2);
        EXPECT_TRUE(back == m) << bBlock;
    }
}

TEST_F(ManagerFileTest, ReadingAMissingFileKeepsTheManager)
{
    AttributeManager m;
    m.AddAttribute(Str(0x0010, 0x0010, "Kept", AttributeString::enumPN));
    for (bool bBlock : {false, true}) {
        ErrorLog log;
        EXPECT_FALSE(m.ReadFile(Filename(Path("missing.dcs")), log, bBlock));
        EXPECT_TRUE(LogHas(log, "Unable to open file \"" + Path("missing.dcs") + "\"")) << LogText(log);
        EXPECT_EQ(StringOf(m, 0x0010, 0x0010), "Kept");
    }
}

TEST_F(ManagerFileTest, FailedWriteKeepsTheExistingFile)
{
    AttributeManager good;
    Sample(good);
    ErrorLog log;
    const std::string strPath = Path("keep.dcs");
    ASSERT_TRUE(good.WriteFile(Filename(strPath), log));
    const std::string strBefore = Content(strPath);
    ASSERT_FALSE(strBefore.empty());

    // A manager that fails while its data set is written (a 70000-byte LO value).
    AttributeManager bad;
    Sample(bad);
    const std::string strLong(70000, 'x');
    bad.AddAttribute(Str(0x0010, 0x4000, strLong.c_str(), AttributeString::enumLO));
    ErrorLog log2;
    EXPECT_FALSE(bad.WriteFile(Filename(strPath), log2));
    EXPECT_EQ(Content(strPath), strBefore);
    EXPECT_EQ(Entries(m_strFolder), std::vector<std::string>{"keep.dcs"});

    // A manager refused before anything is written (no transfer syntax).
    AttributeManager none;
    ErrorLog log3;
    EXPECT_FALSE(none.WriteFile(Filename(strPath), log3));
    EXPECT_EQ(Content(strPath), strBefore);
    EXPECT_EQ(Entries(m_strFolder).size(), 1u);
}

TEST_F(ManagerFileTest, UncreatableFolderIsReported)
{
    // A folder of the path is a regular file: neither the folder nor the file can be created.
    const std::string strBlocker = Path("blocker");
    {
        std::ofstream out(strBlocker);
        out << "x";
    }
    AttributeManager m;
    Sample(m);
    ErrorLog log;
    const std::string strTarget = strBlocker + "/x.dcs";
    EXPECT_FALSE(m.WriteFile(Filename(strTarget), log));
    EXPECT_TRUE(LogHas(log, "Unable to create file \"" + strTarget + "\". Check folder write permission."))
        << LogText(log);
    EXPECT_EQ(Content(strBlocker), "x");
}

TEST_F(ManagerFileTest, ReadFileOfGarbageFails)
{
    const std::string strPath = Path("garbage.dcs");
    {
        std::ofstream out(strPath, std::ios::binary);
        out << std::string(300, '\x7F');
    }
    AttributeManager m;
    ErrorLog log;
    EXPECT_FALSE(m.ReadFile(Filename(strPath), log));
    EXPECT_TRUE(LogHas(log, "Missing DICM prefix"));
    EXPECT_EQ(m.GetMetaInformationStatus(), 3u);
}

} // namespace test_manager_file
