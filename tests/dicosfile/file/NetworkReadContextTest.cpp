// A bare data set read for the network takes its transfer syntax and the DICOS
// version the dictionary assumes from the read, and leaves nothing of them in
// the manager.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "attributes/AttributeManager.h"
#include "attributes/AttributeNumeric.h"
#include "attributes/AttributeString.h"
#include "core/ErrorLog.h"
#include "core/MemoryFile.h"
#include "dicosfile/DicosFile.h"

using namespace ZORVA;

TEST(NetworkReadContext, DictionaryUsesTheCurrentDicosVersion)
{
    // Implicit VR: (0028,0008) Number of Frames has no VR in the stream; the
    // DICOS dictionary gives US for V03 (the current version) and IS without one.
    const std::vector<std::uint8_t> bytes = {0x28, 0x00, 0x08, 0x00, 0x02, 0x00, 0x00, 0x00, 0x05, 0x00};
    for (bool bStale : {false, true}) {
        SCOPED_TRACE(bStale);
        MemoryFile memfile;
        ASSERT_TRUE(memfile.OpenReadingWriting(std::string()));
        ASSERT_TRUE(memfile.Write(bytes.data(), bytes.size(), "data set"));
        memfile.SeekToBeginning();
        AttributeManager manager;
        if (bStale) {
            // Meta elements of an earlier use do not steer the read.
            AttributeString syntax(DcsString("1.2.840.10008.1.2.2"), AttributeString::enumUI);
            syntax.SetTag(Tag(0x0002, 0x0010));
            ASSERT_TRUE(manager.AddAttribute(syntax));
            AttributeString version(DcsString("V02"), AttributeString::enumCS);
            version.SetTag(Tag(0x0002, 0x0004));
            ASSERT_TRUE(manager.AddAttribute(version));
        }
        ErrorLog log;
        ASSERT_TRUE(DicosFile::ReadForNetworkProtocol(memfile, log, manager, DcsString("1.2.840.10008.1.2")));
        AttributeUnsignedInt16Bit* pFrames = nullptr;
        ASSERT_TRUE(manager.FindAttribute(Tag(0x0028, 0x0008), pFrames)) << "read with another VR";
        ASSERT_NE(pFrames, nullptr);
        unsigned short nFrames = 0;
        EXPECT_TRUE(pFrames->GetValue(nFrames));
        EXPECT_EQ(nFrames, 5u);
        EXPECT_FALSE(manager.HasAttribute(Tag(0x0002, 0x0010)));
        EXPECT_FALSE(manager.HasAttribute(Tag(0x0002, 0x0004)));
        EXPECT_TRUE(manager.GetTransferSyntax().IsEmpty());
    }
}
