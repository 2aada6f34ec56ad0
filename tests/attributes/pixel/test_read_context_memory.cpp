// The memory manager of a read context: the pixel data a read makes, at the top
// level and in the items of a sequence, takes its slices from it; the manager's
// own memory manager is neither used nor changed by the read.

#include "PixelTestTools.h"
#include "attributes/DataSetPipeline.h"
#include "memory/Volume.h"

using namespace ZORVA;
using namespace PixelTest;

namespace {

// Pixel data of nFrames frames of 4 x 3 16-bit pixels, every pixel its own value.
void AddPixels(AttributeManager& m, int nFrames, std::uint16_t nBase)
{
    Description d;
    d.nRows = 3;
    d.nColumns = 4;
    d.nFrames = nFrames;
    Describe(m, d);
    AttributePixelData pixel;
    ASSERT_TRUE(pixel.AllocateUnsigned16(d.nColumns, d.nRows, std::uint32_t(nFrames), 1, 0));
    for (int f = 0; f < nFrames; ++f) {
        std::uint16_t* p = pixel.GetUnsigned16()->GetSlice(std::uint32_t(f))->GetBuffer();
        for (int i = 0; i < 12; ++i) p[i] = std::uint16_t(nBase + f * 12 + i);
    }
    ASSERT_TRUE(m.AddAttribute(pixel));
}

std::uint16_t FirstPixelOfLastFrame(AttributeManager& m)
{
    AttributePixelData* pPixel = nullptr;
    if (!m.FindAttribute(pPixel) || !pPixel || !pPixel->GetUnsigned16()) return 0;
    const Array3DLarge<unsigned short>& v = *pPixel->GetUnsigned16();
    return v.GetSlice(v.GetSize() - 1)->GetBuffer()[0];
}

} // namespace

TEST(ReadContextMemory, PixelDataTakesItsSlicesFromTheContext)
{
    struct Case
    {
        const char* pName;
        int nTopFrames;   // 0: no pixel data at the top level
        int nItemFrames;  // 0: no pixel data in the sequence item
    };
    const Case cases[] = {
        {"top-level pixel data", 3, 0},
        {"pixel data of a sequence item", 0, 2},
        {"both", 3, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pName);
        AttributeManager source;
        source.AddAttribute(ZorvaTest::MakeString(0x0002, 0x0002, "1.2.840.10008.5.1.4.1.1.501.2.1",
                                                  AttributeString::enumUI));
        source.AddAttribute(ZorvaTest::MakeString(0x0002, 0x0003, "1.2.3.4", AttributeString::enumUI));
        if (c.nTopFrames) AddPixels(source, c.nTopFrames, 100);
        if (c.nItemFrames) {
            AttributeSequence sequence;
            sequence.SetTag(0x0088, 0x0200);  // Icon Image Sequence
            AttributeManager item;
            AddPixels(item, c.nItemFrames, 500);
            item.DeleteAttribute(0x0002, 0x0010);
            ASSERT_TRUE(sequence.AddItem(item));
            ASSERT_TRUE(source.AddAttribute(sequence));
        }
        source.AddAttribute(ZorvaTest::MakeString(0x0002, 0x0010, "1.2.840.10008.1.2.1", AttributeString::enumUI));
        MemoryFile stream;
        ZorvaTest::OpenStream(stream);
        ErrorLog writeLog;
        ASSERT_TRUE(source.WriteStream(stream, writeLog)) << Messages(writeLog);

        CheckingManager own(MemoryBuffer::enumPolicy_DoesNotOwnData);
        CheckingManager given(MemoryBuffer::enumPolicy_DoesNotOwnData);
        {
            AttributeManager back;
            back.SetMemoryManager(&own);
            DataSetReadContext context;
            context.pMemoryManager = &given;
            stream.SeekToBeginning();
            ErrorLog log;
            bool bHeadRead = false;
            ASSERT_TRUE(ReadStreamInContext(stream, log, back, context, true, bHeadRead)) << Messages(log);
            EXPECT_EQ(back.GetMemoryManager(), &own);
            EXPECT_EQ(given.m_nAllocated, c.nTopFrames + c.nItemFrames);
            EXPECT_EQ(own.m_nAllocated, 0);
            if (c.nTopFrames) { EXPECT_EQ(FirstPixelOfLastFrame(back), 100 + (c.nTopFrames - 1) * 12); }
            if (c.nItemFrames) {
                AttributeSequence* pSequence = nullptr;
                ASSERT_TRUE(back.FindAttribute(0x0088, 0x0200, pSequence) && pSequence);
                AttributeManager* pItem = (*pSequence)[0];
                ASSERT_NE(pItem, nullptr);
                EXPECT_EQ(FirstPixelOfLastFrame(*pItem), 500 + (c.nItemFrames - 1) * 12);
            }
        }
        EXPECT_TRUE(given.m_Live.empty()) << "blocks not given back";
    }
}
