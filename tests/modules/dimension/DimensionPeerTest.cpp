// The multi-frame dimension module against pydicom: the sequences written through
// DicosFile::Write are read by pydicom with their VRs (AT pointers, UI, LO), and a
// data set pydicom writes reads back into the same items. One pydicom run.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <sstream>
#include <string>
#include <unistd.h>
#include <vector>

#include "../ModulesTestUtil.h"
#include "../PeerUtil.h"
#include "attributes/Attributes.h"
#include "core/Filename.h"
#include "dicosfile/DicosFile.h"
#include "modules/MultiframeDimensionModule.h"

using namespace ZORVA;
using ModulesTest::Errors;
using ModulesTest::RunCommand;
using ModulesTest::Text;

typedef MultiframeDimensionModule::DimensionIndexItem Item;

namespace {

void PutUID(AttributeManager& m, uint16_t e, const char* p)
{
    AttributeString a;
    a.SetTag(Tag(0x0008, e));
    a.SetValue(DcsUniqueIdentifier(p));
    m.AddAttribute(a);
}

}  // namespace

TEST(DimensionPeer, PydicomReadsAndWritesTheSequences)
{
    if (!ModulesTest::PydicomAvailable())
        GTEST_SKIP() << "pydicom is not installed";
    int nStatus = 0;
    char name[] = "/tmp/zorva_dimension_XXXXXX";
    ASSERT_NE(::mkdtemp(name), nullptr);
    const std::string dir = std::string(name) + "/";

    MultiframeDimensionModule module;
    Array1D<DcsUniqueIdentifier> uids;
    uids.Add(DcsUniqueIdentifier("1.2.826.0.1.3680043.2.1125.78.9"));
    module.SetDimensionOrganizationUIDs(uids);
    Array1D<Item> items(2);
    items[0].SetDimensionIndexPointer(Tag(0x0020, 0x9056));
    items[0].SetFunctionalGroupPointer(Tag(0x0020, 0x9111));
    items[0].SetDimensionOrganizationUID(DcsUniqueIdentifier("1.2.826.0.1.3680043.2.1125.78.9"));
    items[0].SetDimensionDescriptionLabel(DcsLongString("Stack ID"));
    items[1].SetDimensionIndexPointer(Tag(0x0029, 0x1010));
    items[1].SetDimensionIndexPrivateCreator(DcsLongString("ACME 1.0"));
    items[1].SetFunctionalGroupPointer(Tag(0x0029, 0x1020));
    items[1].SetFunctionalGroupPrivateCreator(DcsLongString("ACME 1.0"));
    items[1].SetDimensionOrganizationUID(DcsUniqueIdentifier("1.2.826.0.1.3680043.2.1125.78.9"));
    module.SetDimensionIndexSequence(items);

    AttributeManager manager;
    PutUID(manager, 0x0016, "1.2.840.10008.5.1.4.1.1.501.1");
    PutUID(manager, 0x0018, "1.2.826.0.1.3680043.2.1125.78.2");
    ErrorLog log;
    ASSERT_TRUE(module.IsValid(manager, log)) << ::testing::PrintToString(Errors(log));
    ASSERT_TRUE(module.GetAttributes(manager, log)) << ::testing::PrintToString(Errors(log));
    const std::string written = dir + "toolkit.dcs";
    ASSERT_TRUE(DicosFile::Write(Filename(written.c_str()), log, manager, DicosFile::enumLittleEndianExplicit))
        << ::testing::PrintToString(Errors(log));

    const std::string peer = dir + "pydicom.dcs";
    const std::string output = RunCommand(std::string(ZORVA_PYTHON) + " " + ZORVA_SOURCE_DIR +
                                              "/tests/modules/dimension/dimension_peer.py " + peer + " " + written,
                                          nStatus);
    EXPECT_EQ(nStatus, 0) << output;
    EXPECT_EQ(ModulesTest::SectionOf(output, "file=" + written, {"file=", "written="}),
              (std::vector<std::string>{
                  "DimensionOrganizationSequence.items=1",
                  "DimensionOrganizationSequence[0].DimensionOrganizationUID=UI|1.2.826.0.1.3680043.2.1125.78.9",
                  "DimensionIndexSequence.items=2",
                  "DimensionIndexSequence[0].DimensionOrganizationUID=UI|1.2.826.0.1.3680043.2.1125.78.9",
                  "DimensionIndexSequence[0].DimensionIndexPointer=AT|0020,9056",
                  "DimensionIndexSequence[0].FunctionalGroupPointer=AT|0020,9111",
                  "DimensionIndexSequence[0].DimensionDescriptionLabel=LO|Stack ID",
                  "DimensionIndexSequence[1].DimensionOrganizationUID=UI|1.2.826.0.1.3680043.2.1125.78.9",
                  "DimensionIndexSequence[1].DimensionIndexPointer=AT|0029,1010",
                  "DimensionIndexSequence[1].FunctionalGroupPointer=AT|0029,1020",
                  "DimensionIndexSequence[1].DimensionIndexPrivateCreator=LO|ACME 1.0",
                  "DimensionIndexSequence[1].FunctionalGroupPrivateCreator=LO|ACME 1.0",
              }))
        << output;

    AttributeManager read;
    ErrorLog readLog;
    ASSERT_TRUE(DicosFile::Read(Filename(peer.c_str()), readLog, read)) << ::testing::PrintToString(Errors(readLog));
    MultiframeDimensionModule peerModule;
    readLog.FreeMemory();  // the file layer's own remarks on pydicom's meta group are not the module's
    EXPECT_TRUE(peerModule.SetAttributes(read, readLog)) << ::testing::PrintToString(Errors(readLog));
    EXPECT_EQ(readLog.NumErrors(), 0) << ::testing::PrintToString(Errors(readLog));
    Array1D<DcsString> peerUIDs;
    peerModule.GetDimensionOrganizationUIDs(peerUIDs);
    ASSERT_EQ(peerUIDs.GetSize(), 1u);
    EXPECT_EQ(Text(peerUIDs[0]), "1.2.826.0.1.3680043.2.1125.78.5");
    const Array1D<Item>& peerItems = peerModule.GetDimensionIndexSequence();
    ASSERT_EQ(peerItems.GetSize(), 2u);
    EXPECT_EQ(peerItems[0].GetDimensionIndexPointer(), Tag(0x0020, 0x9056));
    EXPECT_EQ(peerItems[0].GetFunctionalGroupPointer(), Tag(0x0020, 0x9111));
    EXPECT_EQ(Text(peerItems[0].GetDimensionDescriptionLabel()), "Stack ID");
    EXPECT_EQ(peerItems[1].GetDimensionIndexPointer(), Tag(0x0029, 0x1010));
    EXPECT_EQ(Text(peerItems[1].GetDimensionIndexPrivateCreator()), "ACME 1.0");
    EXPECT_EQ(peerItems[1].GetFunctionalGroupPointer(), Tag());
    EXPECT_EQ(Text(peerItems[1].GetDimensionOrganizationUID()), "1.2.826.0.1.3680043.2.1125.78.5");
    std::system(("rm -rf '" + dir + "'").c_str());
}
