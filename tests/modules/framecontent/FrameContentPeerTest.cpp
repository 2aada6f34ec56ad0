// The frame content macro and the TIP image module against pydicom: what they write
// through DicosFile::Write (the macro in the per-frame functional group items) reads in
// pydicom with the expected VRs and values, and the data sets pydicom writes (explicit
// and implicit VR) read back into equal objects.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "../PeerUtil.h"
#include "FrameContentTestUtil.h"
#include "core/Filename.h"
#include "dicosfile/DicosFile.h"
#include "modules/FrameContentMacro.h"
#include "modules/TipImage.h"

using namespace ZORVA;
using namespace ModulesTest;
using FrameContentTest::kOriginal;
using FrameContentTest::PutSequence;

namespace {

const char* const kCT = "1.2.840.10008.5.1.4.1.1.501.1";
const char* const kInstance = "1.2.826.0.1.3680043.2.1125.20.1";

const std::vector<Elem> kObject = {{0x0008, 0x0016, "UI", {kCT}},
                                   {0x0008, 0x0018, "UI", {kInstance}},
                                   {0x4010, 0x103A, "CS", {"V03"}}};

// The TIP values as pydicom and the module write them.
const std::vector<Elem> kTip = {{0x4010, 0x1039, "CS", {"CTI"}},
                                {0x4010, 0x2041, "ST", {"Library A"}},
                                {0x4010, 0x2043, "DT", {"20261213101500"}},
                                {0x4010, 0x2045, "ST", {"IMG-7"}}};

// Per frame: the Frame Content item, beside an ORIGINAL frame type. The data set holds
// a Dimension Index Sequence of two items at its top level, so every frame carries two
// dimension index values.
struct Frame {
    std::vector<Elem> content;
};

const Frame kFrames[] = {
    {{{0x0018, 0x9074, "DT", {"20261213101501"}},
      {0x0018, 0x9151, "DT", {"20261213101500"}},
      {0x0018, 0x9220, "FD", {"12.5"}},
      {0x0020, 0x9056, "SH", {"STACK1"}},
      {0x0020, 0x9057, "UL", {"5"}},
      {0x0020, 0x9128, "UL", {"4"}},
      {0x0020, 0x9156, "US", {"0"}},
      {0x0020, 0x9157, "UL", {"1", "4000000000"}},
      {0x0020, 0x9158, "LT", {"first frame"}},
      {0x0020, 0x9453, "LO", {"label 1"}}}},
    {{{0x0018, 0x9074, "DT", {"20261213101502.25"}},
      {0x0018, 0x9151, "DT", {"20261213101500+0100"}},
      {0x0018, 0x9220, "FD", {"0.125"}},
      {0x0020, 0x9157, "UL", {"2", "1"}}}},
};

const Elem kDimensionItem = {0x0020, 0x9421, "LO", {"dimension"}};

// Fills one functional group item around its Frame Content Sequence.
void PutFrameContext(AttributeManager& item)
{
    PutSequence(item, 0x0018, 0x9329, {{kOriginal}});
}

// The data set's own Dimension Index Sequence.
void PutDimensions(AttributeManager& manager)
{
    PutSequence(manager, 0x0020, 0x9222, {{kDimensionItem}, {kDimensionItem}});
}

std::string JsonFrame(const Frame& frame, bool bContent)
{
    std::vector<std::string> elements = {JsonSequence(0x0018, 0x9329, {{JsonElement(kOriginal)}})};
    if (bContent) {
        std::vector<std::string> content;
        for (const Elem& e : frame.content)
            content.push_back(JsonElement(e));
        elements.push_back(JsonSequence(0x0020, 0x9111, {content}));
    }
    std::string s;
    for (size_t i = 0; i < elements.size(); ++i)
        s += (i ? ", " : "") + elements[i];
    return s;
}

AttributeManager* FrameItem(AttributeManager& manager, size_t nFrame)
{
    AttributeSequence* pFrames = nullptr;
    if (!manager.FindAttribute(Tag(0x5200, 0x9230), pFrames, false) || !pFrames ||
        pFrames->GetNumberOfItems() <= nFrame)
        return nullptr;
    return (*pFrames)[nFrame];
}

}  // namespace

TEST(FrameContentPeer, PydicomReadsWhatTheModulesWriteAndWritesWhatTheyRead)
{
    if (!PydicomAvailable())
        GTEST_SKIP() << "pydicom is not installed";
    PeerFolder folder;
    ASSERT_FALSE(folder.Path().empty());

    // The objects, read from element tables.
    std::vector<FrameContentMacro> macros;
    AttributeManager manager;
    Fill(manager, kObject);
    PutDimensions(manager);
    AttributeSequence* pFrames = nullptr;
    ASSERT_TRUE(manager.FindOrCreateAttribute(Tag(0x5200, 0x9230), pFrames, true, false));
    ASSERT_TRUE(pFrames->Allocate(std::size(kFrames), &manager));
    for (size_t n = 0; n < std::size(kFrames); ++n) {
        SCOPED_TRACE(n);
        AttributeManager source;
        PutDimensions(source);
        PutFrameContext(source);
        PutSequence(source, 0x0020, 0x9111, {kFrames[n].content});
        FrameContentMacro macro;
        ErrorLog log;
        ASSERT_TRUE(macro.SetAttributes(source, log)) << Text(log.GetError(0));
        macros.push_back(macro);
        PutFrameContext(*(*pFrames)[n]);
        ASSERT_TRUE(macro.GetAttributes(*(*pFrames)[n], log)) << Text(log.GetError(0));
    }
    TipImage tip;
    {
        AttributeManager source;
        Fill(source, kTip);
        ErrorLog log;
        ASSERT_TRUE(tip.SetAttributes(source, log)) << Text(log.GetError(0));
        ASSERT_TRUE(tip.GetAttributes(manager, log)) << Text(log.GetError(0));
    }
    ErrorLog log;
    const std::string strOurs = folder.Path() + "ours.dcs";
    ASSERT_TRUE(DicosFile::Write(Filename(strOurs.c_str()), log, manager, DicosFile::enumLittleEndianExplicit))
        << Text(log.GetError(0));

    // The same data set for pydicom to write.
    std::vector<std::string> elements;
    for (const Elem& e : kObject)
        elements.push_back(JsonElement(e));
    for (const Elem& e : kTip)
        elements.push_back(JsonElement(e));
    elements.push_back(JsonSequence(0x0020, 0x9222, {{JsonElement(kDimensionItem)}, {JsonElement(kDimensionItem)}}));
    std::vector<std::vector<std::string>> frames;
    for (const Frame& frame : kFrames)
        frames.push_back({JsonFrame(frame, true)});
    elements.push_back(JsonSequence(0x5200, 0x9230, frames));
    const std::vector<std::string> jobs = {
        ReadJob(strOurs),
        WriteJob(folder.Path() + "explicit.dcs", false, kCT, kInstance, elements),
        WriteJob(folder.Path() + "implicit.dcs", true, kCT, kInstance, elements),
    };
    std::string strAll;
    const std::vector<std::vector<std::string>> out = RunPeer(folder, jobs, strAll);

    // pydicom reads our file with the modules' VRs and values.
    for (const Elem& e : kTip)
        EXPECT_TRUE(HasLine(out[0], PeerLine(e))) << PeerLine(e) << "\n" << strAll;
    EXPECT_TRUE(HasLine(out[0], "52009230 SQ 2")) << strAll;
    EXPECT_TRUE(HasLine(out[0], "00209222 SQ 2")) << strAll;
    for (size_t n = 0; n < std::size(kFrames); ++n) {
        const std::string strPrefix = "52009230/" + std::to_string(n) + "/00209111/0/";
        EXPECT_TRUE(HasLine(out[0], "52009230/" + std::to_string(n) + "/00209111 SQ 1")) << strAll;
        for (const Elem& e : kFrames[n].content)
            EXPECT_TRUE(HasLine(out[0], strPrefix + PeerLine(e))) << strPrefix + PeerLine(e) << "\n" << strAll;
    }

    // pydicom's files read back into equal objects.
    for (const char* pName : {"explicit.dcs", "implicit.dcs"}) {
        SCOPED_TRACE(pName);
        AttributeManager back;
        ErrorLog readLog;
        ASSERT_TRUE(DicosFile::Read(Filename((folder.Path() + pName).c_str()), readLog, back))
            << Text(readLog.GetError(0)) << "\n" << strAll;
        for (size_t n = 0; n < std::size(kFrames); ++n) {
            SCOPED_TRACE(n);
            AttributeManager* pItem = FrameItem(back, n);
            ASSERT_NE(pItem, nullptr) << strAll;
            FrameContentMacro macro;
            EXPECT_TRUE(macro.SetAttributes(*pItem, readLog)) << Text(readLog.GetError(0));
            EXPECT_TRUE(macro.IsValid(*pItem, readLog)) << Text(readLog.GetError(0));
            EXPECT_TRUE(macro == macros[n]);
        }
        TipImage backTip;
        EXPECT_TRUE(backTip.SetAttributes(back, readLog)) << Text(readLog.GetError(0));
        EXPECT_TRUE(backTip.IsValid(back, readLog));
        EXPECT_TRUE(backTip == tip);
        EXPECT_EQ(readLog.NumErrors(), 0);
    }
}
