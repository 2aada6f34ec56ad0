// Overlays against an independent reader and writer (pydicom): planes written through
// DicosFile::Write give pydicom's overlay_array bit for bit, and overlays pydicom
// writes (OB and OW data, explicit and implicit VR, odd groups beside them) read back
// to the same bits. One pydicom run serves the whole test program.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <map>
#include <sstream>
#include <string>
#include <unistd.h>
#include <vector>

#include "OverlayTestUtil.h"
#include "../PeerUtil.h"
#include "core/Filename.h"
#include "dicosfile/DicosFile.h"

using namespace ZORVA;
using namespace OverlayTest;

typedef OverlayPlaneModule::Plane Plane;

namespace {

using ModulesTest::RunCommand;

// The lines after each "<key>=PATH" line, by path.
std::map<std::string, std::vector<std::string>> Sections(const std::string& output, const std::string& key)
{
    std::map<std::string, std::vector<std::string>> sections;
    std::istringstream in(output);
    std::string line;
    std::vector<std::string>* pCurrent = nullptr;
    while (std::getline(in, line)) {
        if (line.rfind("file=", 0) == 0 || line.rfind("written=", 0) == 0) {
            pCurrent = line.rfind(key + "=", 0) == 0 ? &sections[line.substr(key.size() + 1)] : nullptr;
            continue;
        }
        if (pCurrent)
            pCurrent->push_back(line);
    }
    return sections;
}

struct Scratch {
    Scratch()
    {
        char name[] = "/tmp/zorva_overlay_XXXXXX";
        if (::mkdtemp(name))
            path = std::string(name) + "/";
    }
    ~Scratch()
    {
        if (!path.empty())
            std::system(("rm -rf '" + path + "'").c_str());
    }
    std::string path;
};

// A plane of the given size whose bits follow a fixed pseudo-random sequence.
void Fill(Plane& plane, uint16_t nRows, uint16_t nColumns, uint32_t nSeed)
{
    plane.SetSize(nRows, nColumns);
    uint32_t x = nSeed;
    for (uint16_t r = 0; r < nRows; ++r)
        for (uint16_t c = 0; c < nColumns; ++c) {
            x = x * 1664525u + 1013904223u;
            plane.SetPixel(r, c, (x >> 28) & 1);
        }
    plane.SetOverlayOrigin(1, 1);
}

std::string Line(uint16_t nGroup, const char* pVR, const Plane& plane)
{
    char head[96];
    short r = 0, c = 0;
    plane.GetOverlayOrigin(r, c);
    std::snprintf(head, sizeof(head), "group=%.4X vr=%s rows=%u columns=%u type=%s origin=%d\\%d bits=",
                  unsigned(nGroup), pVR, unsigned(plane.GetRows()), unsigned(plane.GetColumns()),
                  Text(plane.GetOverlayTypeAsString()).c_str(), int(r), int(c));
    return head + Bits(plane);
}

}  // namespace

TEST(OverlayPeer, PydicomAgreesOnTheBits)
{
    if (!ModulesTest::PydicomAvailable("pydicom, numpy"))
        GTEST_SKIP() << "pydicom is not installed";
    Scratch scratch;
    ASSERT_FALSE(scratch.path.empty());

    // The toolkit's files: sizes that end inside a byte, inside a 16-bit word and on it.
    struct Case {
        const char* pName;
        std::vector<std::pair<uint16_t, uint16_t>> sizes;
        OverlayPlaneModule module;
        std::vector<std::string> expected;
    };
    std::vector<Case> cases = {{"three", {{7, 9}, {16, 16}, {33, 17}}, {}, {}}, {"one_pixel", {{1, 1}}, {}, {}}};
    std::string arguments = scratch.path;
    std::vector<std::string> paths;
    for (Case& c : cases) {
        SCOPED_TRACE(c.pName);
        for (size_t i = 0; i < c.sizes.size(); ++i) {
            Plane* p = c.module.AddPlane();
            Fill(*p, c.sizes[i].first, c.sizes[i].second, static_cast<uint32_t>(i + 1));
            p->SetOverlayType(i == 1 ? Plane::enumROI : Plane::enumGraphics);
            p->SetRoiArea(3);
            p->SetRoiMean(1);
            p->SetRoiStandardDeviation(0);
            c.expected.push_back(Line(static_cast<uint16_t>(0x6000 + 2 * i), "OB", *p));
        }
        AttributeManager manager;
        PutText(manager, 0x0008, 0x0016, AttributeString::enumUI, {"1.2.840.10008.5.1.4.1.1.501.1"});
        PutText(manager, 0x0008, 0x0018, AttributeString::enumUI, {"1.2.826.0.1.3680043.2.1125.77.2"});
        ErrorLog log;
        ASSERT_TRUE(c.module.IsValid(manager, log)) << ::testing::PrintToString(Errors(log));
        ASSERT_TRUE(c.module.GetAttributes(manager, log)) << ::testing::PrintToString(Errors(log));
        paths.push_back(scratch.path + c.pName + ".dcs");
        ASSERT_TRUE(DicosFile::Write(Filename(paths.back().c_str()), log, manager, DicosFile::enumLittleEndianExplicit))
            << ::testing::PrintToString(Errors(log));
        arguments += " " + paths.back();
    }

    int nStatus = 0;
    const std::string output = RunCommand(std::string(ZORVA_PYTHON) + " " + ZORVA_SOURCE_DIR +
                                              "/tests/modules/overlay/overlay_peer.py " + arguments,
                                          nStatus);
    ASSERT_EQ(nStatus, 0) << output;

    const auto read = Sections(output, "file");
    for (size_t i = 0; i < cases.size(); ++i) {
        SCOPED_TRACE(cases[i].pName);
        ASSERT_EQ(read.count(paths[i]), 1u) << output;
        EXPECT_EQ(read.at(paths[i]), cases[i].expected);
    }

    // pydicom's files read back to the bits pydicom reports; odd groups and 6020 are not read.
    const auto written = Sections(output, "written");
    ASSERT_EQ(written.size(), 2u) << output;
    for (const auto& entry : written) {
        SCOPED_TRACE(entry.first);
        AttributeManager manager;
        ErrorLog log;
        ASSERT_TRUE(DicosFile::Read(Filename(entry.first.c_str()), log, manager))
            << ::testing::PrintToString(Errors(log));
        OverlayPlaneModule module;
        EXPECT_TRUE(module.SetAttributes(manager, log)) << ::testing::PrintToString(Errors(log));
        EXPECT_TRUE(module.IsValid(manager, log)) << ::testing::PrintToString(Errors(log));
        EXPECT_EQ(module.GetNumberOfPlanes(), entry.second.size());
        for (const std::string& line : entry.second) {
            const uint16_t nGroup = static_cast<uint16_t>(std::stoul(line.substr(6, 4), nullptr, 16));
            const Plane* p = module.GetPlane(static_cast<uint16_t>((nGroup - 0x6000) / 2));
            ASSERT_NE(p, nullptr) << line;
            // The VR reported is pydicom's; the toolkit keeps the bits whatever it was.
            const std::string vr = line.substr(line.find("vr=") + 3, 2);
            EXPECT_EQ(Line(nGroup, vr.c_str(), *p), line);
        }
    }
}
