// A stream read then written reads back with its frames: encapsulated pixel data
// holding fewer frames than Number of Frames says (or a Number of Frames that is not
// a number) is read with the frames found, and the count written beside them is
// theirs.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>

#include "FileTestData.h"
#include "attributes/AttributeNumeric.h"
#include "attributes/AttributePixelData.h"
#include "attributes/AttributeString.h"
#include "attributes/AttributeUtils.h"
#include "dicosfile/DicosFile.h"
#include "memory/Array3DLarge.h"
#include "memory/MemoryBuffer.h"

using namespace ZORVA;
using namespace ZORVA::FileTest;

namespace RewriteTest {

const std::uint16_t kColumns = 8, kRows = 4, kFrames = 3;

// The stream's bytes.
std::vector<unsigned char> Bytes(const MemoryBuffer& buffer)
{
    return std::vector<unsigned char>(buffer.GetData(), buffer.GetData() + buffer.GetSize());
}

// Replaces the 10 bytes of (0028,0008) US 3 in an explicit VR little endian stream.
bool ReplaceNumberOfFrames(std::vector<unsigned char>& bytes, const std::vector<unsigned char>& element)
{
    const unsigned char written[] = {0x28, 0x00, 0x08, 0x00, 'U', 'S', 0x02, 0x00, kFrames, 0x00};
    auto at = std::search(bytes.begin(), bytes.end(), std::begin(written), std::end(written));
    if (at == bytes.end() || element.size() != sizeof(written)) return false;
    std::copy(element.begin(), element.end(), at);
    return true;
}

// Frames read from the manager's pixel data (0 when there is none).
std::uint32_t PixelFrames(AttributeManager& manager)
{
    AttributePixelData* pPixel = nullptr;
    if (!manager.FindAttribute(pPixel) || !pPixel || !pPixel->GetUnsigned16()) return 0;
    return pPixel->GetUnsigned16()->GetSize();
}

}  // namespace RewriteTest

TEST(Rewrite, TheCountWrittenIsTheCountOfTheFramesWritten)
{
    using namespace RewriteTest;
    struct Case
    {
        const char* pName;
        DicosFile::TRANSFER_SYNTAX nCompressed;
        std::vector<unsigned char> element;  // (0028,0008) as the stream holds it
    };
    const Case cases[] = {
        {"RLE, 5 frames said", DicosFile::enumLosslessRLE, {0x28, 0x00, 0x08, 0x00, 'U', 'S', 0x02, 0x00, 5, 0x00}},
        {"JPEG lossless, 4 frames said", DicosFile::enumLosslessJPEG,
         {0x28, 0x00, 0x08, 0x00, 'U', 'S', 0x02, 0x00, 4, 0x00}},
        {"RLE, IS 6", DicosFile::enumLosslessRLE, {0x28, 0x00, 0x08, 0x00, 'I', 'S', 0x02, 0x00, '6', ' '}},
        {"RLE, IS not a number", DicosFile::enumLosslessRLE, {0x28, 0x00, 0x08, 0x00, 'I', 'S', 0x02, 0x00, 'X', ' '}},
        {"JPEG lossless, IS not a number", DicosFile::enumLosslessJPEG,
         {0x28, 0x00, 0x08, 0x00, 'I', 'S', 0x02, 0x00, 'X', ' '}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pName);
        AttributeManager source;
        BuildCTDataSet(source, kColumns, kRows, kFrames);
        MemoryBuffer compressed;
        ErrorLog log;
        ASSERT_TRUE(DicosFile::Write(compressed, log, source, c.nCompressed)) << Errors(log);
        std::vector<unsigned char> bytes = Bytes(compressed);
        ASSERT_TRUE(ReplaceNumberOfFrames(bytes, c.element));

        // The read takes the frames it finds.
        MemoryBuffer in;
        in.GrowTo(bytes.size());
        std::memcpy(in.GetData(), bytes.data(), bytes.size());
        AttributeManager manager;
        ErrorLog readLog;
        ASSERT_TRUE(DicosFile::Read(in, readLog, manager)) << Errors(readLog);
        ASSERT_EQ(PixelFrames(manager), kFrames);

        // Written uncompressed, and in the compressed syntax again: read back with
        // the frames found, Number of Frames saying so.
        for (DicosFile::TRANSFER_SYNTAX nSyntax :
             {DicosFile::enumLittleEndianExplicit, DicosFile::enumLittleEndianImplicit, c.nCompressed}) {
            SCOPED_TRACE(int(nSyntax));
            MemoryBuffer rewritten;
            ErrorLog writeLog;
            ASSERT_TRUE(DicosFile::Write(rewritten, writeLog, manager, nSyntax)) << Errors(writeLog);
            AttributeManager back;
            ErrorLog backLog;
            ASSERT_TRUE(DicosFile::Read(rewritten, backLog, back)) << Errors(backLog);
            EXPECT_EQ(backLog.NumWarnings(), 0) << ToUTF8(backLog.GetErrorLog());
            EXPECT_EQ(PixelFrames(back), kFrames);
            EXPECT_TRUE(PixelsMatchCT(back, kColumns, kRows, kFrames));
            unsigned short nFrames = 0;
            EXPECT_TRUE(AttributeUtils::GetNumberOfFrames(back, backLog, nFrames, true)) << Errors(backLog);
            EXPECT_EQ(nFrames, kFrames);
        }
    }
}
