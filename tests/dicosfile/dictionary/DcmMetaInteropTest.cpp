// The file meta group of a plain DICOM data set as written by the toolkit, read back
// by the toolkit and by pydicom.
#include <gtest/gtest.h>

#include <cstdio>
#include <map>
#include <string>
#include <unistd.h>

#include "TestDataSets.h"
#include "core/File.h"
#include "core/Filename.h"
#include "dicosfile/DcmAttributeManager.h"

using namespace ZORVA;
using namespace ZORVA::TestDataSets;

namespace {

std::map<std::string, std::string> ReadWithPydicom(const std::string& path, std::string& error)
{
    std::map<std::string, std::string> elements;
    const std::string command = std::string("timeout 60 ") + ZORVA_PYTHON + " " + ZORVA_SOURCE_DIR +
                                "/tests/dicosfile/dictionary/read_meta_pydicom.py " + path;
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe) {
        error = "cannot run pydicom";
        return elements;
    }
    char line[512];
    while (fgets(line, sizeof(line), pipe)) {
        std::string text(line);
        while (!text.empty() && (text.back() == '\n' || text.back() == '\r'))
            text.pop_back();
        if (text.rfind("ERROR", 0) == 0)
            error = text;
        else if (text.size() > 9)
            elements[text.substr(0, 8)] = text.substr(9);
    }
    if (pclose(pipe) != 0 && error.empty())
        error = "pydicom failed";
    return elements;
}

TEST(DcmMetaInterop, WrittenGroupIsPlainDicom)
{
    DcmAttributeManager manager;
    AddStrings(manager, 0x0002, 0x0002, "UI", {"1.2.840.10008.5.1.4.1.1.7"});
    AddStrings(manager, 0x0002, 0x0003, "UI", {"1.2.826.0.1.3680043.2.1125.1"});
    AddStrings(manager, 0x0002, 0x0010, "UI", {"1.2.840.10008.1.2.1"});
    AddStrings(manager, 0x0002, 0x0016, "AE", {"SOURCE"});
    AddStrings(manager, 0x0002, 0x0017, "AE", {"SENDER"});

    char path[] = "/tmp/zorva_dcm_meta_XXXXXX";
    const int fd = mkstemp(path);
    ASSERT_GE(fd, 0);
    close(fd);
    {
        File file;
        ASSERT_TRUE(file.Open(Filename(path), 2));
        ErrorLog log;
        ASSERT_TRUE(manager.WriteMetaInformation(file, log)) << log.GetErrorLog().Get();
        file.Close();
    }

    std::string error;
    const auto elements = ReadWithPydicom(path, error);
    EXPECT_TRUE(error.empty()) << error;
    EXPECT_EQ(elements.count("00020004"), 0u) << "no DICOS version in plain DICOM";
    ASSERT_TRUE(elements.count("00020001"));
    EXPECT_EQ(elements.at("00020001"), "OB 0001");
    ASSERT_TRUE(elements.count("00020012"));
    EXPECT_EQ(elements.at("00020012"), "UI 589819685.55210.17349.165143.11411818077180154");
    ASSERT_TRUE(elements.count("00020013"));
    EXPECT_EQ(elements.at("00020013"), "SH 1.0.1");
    ASSERT_TRUE(elements.count("00020017"));
    EXPECT_EQ(elements.at("00020017"), "AE SENDER");
    EXPECT_EQ(elements.at("00020010"), "UI 1.2.840.10008.1.2.1");

    // Read back by the toolkit: the check accepts the group.
    DcmAttributeManager readBack;
    File file;
    ASSERT_TRUE(file.Open(Filename(path), 1));
    ErrorLog log;
    EXPECT_TRUE(readBack.ReadMetaInformation(file, log)) << log.GetErrorLog().Get();
    EXPECT_TRUE(readBack.HasAttribute(Tag(0x0002, 0x0017)));
    EXPECT_FALSE(readBack.HasAttribute(Tag(0x0002, 0x0004)));
    file.Close();
    unlink(path);
}

}  // namespace
