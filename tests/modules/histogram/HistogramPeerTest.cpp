// The histogram module against pydicom: what it writes through DicosFile::Write reads
// in pydicom with the VRs and values of each width, and the data sets pydicom writes
// (explicit and implicit VR) read back into equal modules, the implicit ones taking
// the sign of their bin values from Pixel Representation.
#include <gtest/gtest.h>

#include <iterator>
#include <string>
#include <vector>

#include "../PeerUtil.h"
#include "HistogramTestUtil.h"
#include "core/Filename.h"
#include "dicosfile/DicosFile.h"

using namespace ZORVA;
using namespace HistogramTest;

namespace {

const char* const kInstance = "1.2.826.0.1.3680043.2.1125.19.1";

std::vector<Elem> ObjectElements(const char* pSopClass, const char* pPixelRepresentation)
{
    return {SopClass(pSopClass), {0x0008, 0x0018, "UI", {kInstance}}, PixelRepresentation(pPixelRepresentation),
            {0x4010, 0x103A, "CS", {"V03"}}};
}

struct Case {
    const char* pName;
    const char* pSopClass;
    const char* pPixelRepresentation;
    std::vector<std::vector<Elem>> items;  // as the module writes them
};

}  // namespace

TEST(HistogramPeer, PydicomReadsWhatTheModuleWritesAndWritesWhatItReads)
{
    if (!PydicomAvailable())
        GTEST_SKIP() << "pydicom is not installed";
    PeerFolder folder;
    ASSERT_FALSE(folder.Path().empty());

    const Case cases[] = {
        {"AIT2D unsigned 16-bit", kAIT2D, "0",
         {{{0x0060, 0x3002, "US", {"3"}},
           {0x0060, 0x3004, "US", {"0"}},
           {0x0060, 0x3006, "US", {"4095"}},
           {0x0060, 0x3008, "US", {"1365"}},
           {0x0060, 0x3010, "LO", {"whole image"}},
           {0x0060, 0x3020, "UL", {"100", "0", "4000000000"}}},
          {{0x0060, 0x3002, "US", {"1"}},
           {0x0060, 0x3004, "US", {"7"}},
           {0x0060, 0x3006, "US", {"7"}},
           {0x0060, 0x3008, "US", {"1"}},
           {0x0060, 0x3020, "UL", {"12"}}}}},
        {"CT signed 32-bit", kCT32, "1",
         {{{0x0060, 0x3002, "US", {"2"}},
           {0x0060, 0x3008, "US", {"5"}},
           {0x0060, 0x3020, "UL", {"1", "2"}},
           {0x0060, 0x4004, "SL", {"-70000"}},
           {0x0060, 0x4006, "SL", {"70000"}}}}},
        {"CT float", kCTFloat, "0",
         {{{0x0060, 0x3002, "US", {"2"}},
           {0x0060, 0x3008, "US", {"1"}},
           {0x0060, 0x3020, "UL", {"5", "6"}},
           {0x0060, 0x6004, "FL", {"-0.5"}},
           {0x0060, 0x6006, "FL", {"1.25"}}}}},
    };

    std::vector<std::string> jobs;
    std::vector<Module> modules;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pName);
        // The module read from the element table, and written into our file.
        AttributeManager source;
        FillWithHistogram(source, ObjectElements(c.pSopClass, c.pPixelRepresentation), c.items);
        Module module;
        ErrorLog log;
        ASSERT_TRUE(module.SetAttributes(source, log)) << Text(log.GetError(0));
        modules.push_back(module);

        AttributeManager manager;
        Fill(manager, ObjectElements(c.pSopClass, c.pPixelRepresentation));
        ASSERT_TRUE(module.GetAttributes(manager, log)) << Text(log.GetError(0));
        const std::string strOurs = folder.Path() + c.pSopClass + "_ours.dcs";
        ASSERT_TRUE(DicosFile::Write(Filename(strOurs.c_str()), log, manager, DicosFile::enumLittleEndianExplicit))
            << Text(log.GetError(0));

        std::vector<std::string> elements;
        for (const Elem& e : ObjectElements(c.pSopClass, c.pPixelRepresentation))
            elements.push_back(JsonElement(e));
        std::vector<std::vector<std::string>> items;
        for (const std::vector<Elem>& item : c.items) {
            items.emplace_back();
            for (const Elem& e : item)
                items.back().push_back(JsonElement(e));
        }
        elements.push_back(JsonSequence(0x0060, 0x3000, items));
        jobs.push_back(ReadJob(strOurs));
        jobs.push_back(WriteJob(folder.Path() + c.pSopClass + "_explicit.dcs", false, c.pSopClass, kInstance, elements));
        jobs.push_back(WriteJob(folder.Path() + c.pSopClass + "_implicit.dcs", true, c.pSopClass, kInstance, elements));
    }

    std::string strAll;
    const std::vector<std::vector<std::string>> out = RunPeer(folder, jobs, strAll);
    for (size_t n = 0; n < std::size(cases); ++n) {
        const Case& c = cases[n];
        SCOPED_TRACE(c.pName);
        // pydicom reads our file with the module's VRs and values.
        EXPECT_TRUE(HasLine(out[3 * n], "00603000 SQ " + std::to_string(c.items.size()))) << strAll;
        for (size_t i = 0; i < c.items.size(); ++i)
            for (const Elem& e : c.items[i])
                EXPECT_TRUE(HasLine(out[3 * n], "00603000/" + std::to_string(i) + "/" + PeerLine(e)))
                    << PeerLine(e) << "\n" << strAll;

        // pydicom's files read back into an equal module.
        for (const char* pSuffix : {"_explicit.dcs", "_implicit.dcs"}) {
            SCOPED_TRACE(pSuffix);
            AttributeManager manager;
            ErrorLog log;
            ASSERT_TRUE(DicosFile::Read(Filename((folder.Path() + c.pSopClass + pSuffix).c_str()), log, manager))
                << Text(log.GetError(0)) << "\n" << strAll;
            Module back;
            EXPECT_TRUE(back.SetAttributes(manager, log)) << Text(log.GetError(0));
            EXPECT_TRUE(back.IsValid(manager, log)) << Text(log.GetError(0));
            EXPECT_TRUE(back == modules[n]);
            EXPECT_EQ(Describe(back), Describe(modules[n]));
        }
    }
}
