// The functional-group macros against pydicom: a CT data set with the image common
// values, the module's frame count and one per-frame item per frame (plane position,
// plane orientation, pixel measures, and the AIT vectors in one item) written through
// DicosFile::Write reads in pydicom with the expected VRs and values; the same data
// set written by pydicom (explicit and implicit VR, the frame count as IS) reads back
// into equal modules.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "../PeerUtil.h"
#include "FgMacrosTestUtil.h"
#include "core/Filename.h"
#include "dicosfile/DicosFile.h"
#include "modules/AitPlaneOrientation.h"
#include "modules/ImageCommon.h"
#include "modules/MultiframeFunctionalGroupsBase.h"
#include "modules/PixelMeasurement.h"
#include "modules/PlaneOrientation.h"
#include "modules/PlanePosition.h"

using namespace ZORVA;
using namespace FgMacrosTest;

namespace {

const char* const kSopClass = "1.2.840.10008.5.1.4.1.1.501.1";
const char* const kInstance = "1.2.826.0.1.3680043.2.1125.21.1";
const Tag kPerFrame(0x5200, 0x9230);
const int kFrames = 3;

struct Frame {
    PlanePosition position;
    AitPlaneOrientation orientation;  // the vectors set in the last frame only
    PixelMeasurement measures;

    bool operator==(const Frame& o) const
    {
        return position == o.position && orientation == o.orientation && measures == o.measures;
    }
};

struct Object {
    ImageCommon common;
    MultiframeFunctionalGroupsBase base;
    std::vector<Frame> frames;
};

Object MakeObject()
{
    Object o;
    o.common.SetCoordinateSystem(ImageCommon::enumRHS);
    o.common.SetImageOrigin(ImageCommon::enumMachine);
    o.base.SetInstanceNumber(4);
    o.base.SetContentDateAndTime(DcsDate("20240102"), DcsTime("101500"));
    o.base.SetNumberOfFrames(kFrames);
    o.frames.resize(kFrames);
    for (int i = 0; i < kFrames; ++i) {
        o.frames[i].position.SetImagePosition(-120.5f, 64, 1.25f * static_cast<float>(i));
        o.frames[i].orientation.SetImageOrientation(1, 0, 0, 0, 1, 0);
        o.frames[i].measures.SetPixelSpacing(0.5f, 0.5f);
        o.frames[i].measures.SetSliceThickness(1.25f);
    }
    o.frames[kFrames - 1].orientation.SetPRCSToRCSOrientation(0, 0, -1, 1, 0, 0);
    return o;
}

bool WriteObject(Object& o, AttributeManager& manager, ErrorLog& log)
{
    bool b = o.common.GetAttributes(manager, log);
    b = o.base.GetAttributes(manager, log) && b;
    AttributeSequence* pSequence = nullptr;
    if (!manager.FindOrCreateAttribute(kPerFrame, pSequence, true, false) || !pSequence->Allocate(kFrames, &manager))
        return false;
    for (int i = 0; i < kFrames; ++i) {
        AttributeManager& item = *(*pSequence)[i];
        b = o.frames[i].position.GetAttributes(item, log) && b;
        b = o.frames[i].orientation.GetAttributes(item, log) && b;
        b = o.frames[i].measures.GetAttributes(item, log) && b;
    }
    return b;
}

bool ReadObject(Object& o, AttributeManager& manager, ErrorLog& log)
{
    bool b = o.common.SetAttributes(manager, log);
    b = o.base.SetAttributes(manager, log) && b;
    AttributeSequence* pSequence = nullptr;
    if (!manager.FindAttribute(kPerFrame, pSequence, false) ||
        pSequence->GetNumberOfItems() != o.base.GetNumberOfFrames())
        return false;
    o.frames.resize(o.base.GetNumberOfFrames());
    for (size_t i = 0; i < o.frames.size(); ++i) {
        AttributeManager& item = *(*pSequence)[i];
        b = o.frames[i].position.SetAttributes(item, log) && b;
        b = o.frames[i].orientation.SetAttributes(item, log) && b;
        b = o.frames[i].measures.SetAttributes(item, log) && b;
        b = o.frames[i].position.IsValid(item, log) && o.frames[i].orientation.IsValid(item, log) &&
            o.frames[i].measures.IsValid(item, log) && b;
    }
    return b && o.common.IsValid(manager, log) && o.base.IsValid(manager, log);
}

std::vector<std::string> Quote(const std::vector<Elem>& elements)
{
    std::vector<std::string> out;
    for (const Elem& e : elements)
        out.push_back(JsonElement(e));
    return out;
}

std::string Seq(uint16_t g, uint16_t e, const std::vector<Elem>& item)
{
    return JsonSequence(g, e, {Quote(item)});
}

// The data set as pydicom writes it: the frame count as IS, the values the module
// texts of MakeObject.
std::vector<std::string> PeerElements()
{
    std::vector<std::string> elements = Quote(
        {{0x0008, 0x0016, "UI", {kSopClass}}, {0x0008, 0x0018, "UI", {kInstance}}, {0x4010, 0x103A, "CS", {"V03"}},
            {0x0008, 0x0118, "CS", {"MACHINE"}}, {0x0008, 0x2108, "CS", {"RHS"}}, {0x0020, 0x0013, "IS", {"4"}},
            {0x0008, 0x0023, "DA", {"20240102"}}, {0x0008, 0x0033, "TM", {"101500"}}, {0x0028, 0x0008, "IS", {"3"}}});
    const char* const z[kFrames] = {"0", "1.250000e+00", "2.500000e+00"};
    std::vector<std::vector<std::string>> items;
    for (int i = 0; i < kFrames; ++i) {
        std::vector<std::string> item = {Seq(0x0020, 0x9113, {{0x0020, 0x0032, "DS", {"-1.205000e+02", "64", z[i]}}}),
            Seq(0x0020, 0x9116, {{0x0020, 0x0037, "DS", {"1", "0", "0", "0", "1", "0"}}}),
            Seq(0x0028, 0x9110,
                {{0x0028, 0x0030, "DS", {"5.000000e-01", "5.000000e-01"}}, {0x0018, 0x0050, "DS", {"1.250000e+00"}}})};
        if (i == kFrames - 1)
            item.push_back(JsonElement({0x4010, 0x107E, "DS", {"0", "0", "-1", "1", "0", "0"}}));
        items.push_back(item);
    }
    elements.push_back(JsonSequence(0x5200, 0x9230, items));
    return elements;
}

}  // namespace

TEST(FunctionalGroupsPeer, PydicomReadsWhatTheModulesWriteAndWritesWhatTheyRead)
{
    if (!PydicomAvailable())
        GTEST_SKIP() << "pydicom is not installed";
    PeerFolder folder;
    ASSERT_FALSE(folder.Path().empty());

    Object original = MakeObject();
    AttributeManager manager;
    Fill(manager,
        {{0x0008, 0x0016, "UI", {kSopClass}}, {0x0008, 0x0018, "UI", {kInstance}}, {0x4010, 0x103A, "CS", {"V03"}}});
    ErrorLog log;
    ASSERT_TRUE(WriteObject(original, manager, log)) << Joined(log);
    const std::string strOurs = folder.Path() + "ours.dcs";
    ASSERT_TRUE(DicosFile::Write(Filename(strOurs.c_str()), log, manager, DicosFile::enumLittleEndianExplicit))
        << Joined(log);

    const std::vector<std::string> jobs = {ReadJob(strOurs),
        WriteJob(folder.Path() + "explicit.dcs", false, kSopClass, kInstance, PeerElements()),
        WriteJob(folder.Path() + "implicit.dcs", true, kSopClass, kInstance, PeerElements())};
    std::string strAll;
    const std::vector<std::vector<std::string>> out = RunPeer(folder, jobs, strAll);

    // pydicom reads our file with the modules' VRs and values.
    const std::vector<std::string> expected = {"00080118 CS MACHINE", "00082108 CS RHS", "00200013 IS 4",
        "00080023 DA 20240102", "00080033 TM 101500", "00280008 US 3", "52009230 SQ 3",
        "52009230/0/00209113/0/00200032 DS -1.205000e+02\\64\\0",
        "52009230/2/00209113/0/00200032 DS -1.205000e+02\\64\\2.500000e+00",
        "52009230/1/00209116/0/00200037 DS 1\\0\\0\\0\\1\\0",
        "52009230/1/00289110/0/00280030 DS 5.000000e-01\\5.000000e-01",
        "52009230/1/00289110/0/00180050 DS 1.250000e+00", "52009230/2/4010107E DS 0\\0\\-1\\1\\0\\0"};
    for (const std::string& line : expected)
        EXPECT_TRUE(HasLine(out[0], line)) << line << "\n" << strAll;
    for (const std::string& line : out[0])
        EXPECT_FALSE(Contains(line, "/0/4010107E") || Contains(line, "/1/4010107E")) << line;

    // Our file and pydicom's files read back into equal modules.
    for (const char* pName : {"ours.dcs", "explicit.dcs", "implicit.dcs"}) {
        SCOPED_TRACE(pName);
        AttributeManager read;
        ErrorLog readLog;
        ASSERT_TRUE(DicosFile::Read(Filename((folder.Path() + pName).c_str()), readLog, read))
            << Joined(readLog) << "\n"
            << strAll;
        Object back;
        EXPECT_TRUE(ReadObject(back, read, readLog)) << Joined(readLog);
        EXPECT_TRUE(back.common == original.common);
        EXPECT_TRUE(back.base == original.base);
        ASSERT_EQ(back.frames.size(), original.frames.size());
        for (int i = 0; i < kFrames; ++i)
            EXPECT_TRUE(back.frames[i] == original.frames[i]) << i;
    }
}
