// Number of Frames (0028,0008) in implicit VR of a V03 data set: the dictionary says
// US, a DICOM tool writes IS text. A value of digits and spaces only is the text,
// any other value the binary US form. Without a DICOS version the dictionary says IS:
// a two-byte value that is not digits and spaces is then the binary US a DICOS writer
// put there (a DICOM tool re-encoding the file dropped the version).

#include <gtest/gtest.h>

#include "StreamTestUtil.h"
#include "attributes/AttributeUtils.h"

using namespace ZORVA;
using namespace StreamTest;

TEST(ImplicitNumberOfFrames, TextOrBinaryByItsBytes)
{
    const struct
    {
        const char* pName;
        Bytes value;
        bool bInItem;     // inside an item of a sequence instead of the data set
        bool bVersion;    // the meta group holds the DICOS version
        const char* pVR;  // the attribute class read
        unsigned short nFrames;
    } cases[] = {
        {"two digits", Bytes().Text("16"), false, true, "IS", 16},
        {"three digits and a pad", Bytes().Text("400 "), false, true, "IS", 400},
        {"one digit and a pad", Bytes().Text("9 "), false, true, "IS", 9},
        {"five digits and a pad", Bytes().Text("1200  "), false, true, "IS", 1200},
        {"leading spaces", Bytes().Text("  12"), false, true, "IS", 12},
        {"text in a sequence item", Bytes().Text("16"), true, true, "IS", 16},
        {"binary 16", Bytes().U16(16), false, true, "US", 16},
        {"binary 400", Bytes().U16(400), false, true, "US", 400},
        {"binary whose first byte is a digit", Bytes().U16(0x0031), false, true, "US", 0x31},
        {"binary of two spaces", Bytes().U16(0x2020), false, true, "US", 0x2020},
        {"binary in a sequence item", Bytes().U16(16), true, true, "US", 16},
        {"no version: two digits", Bytes().Text("16"), false, false, "IS", 16},
        {"no version: three digits and a pad", Bytes().Text("400 "), false, false, "IS", 400},
        {"no version: binary 16", Bytes().U16(16), false, false, "US", 16},
        {"no version: binary 400", Bytes().U16(400), false, false, "US", 400},
        {"no version: binary whose first byte is a digit", Bytes().U16(0x0131), false, false, "US", 0x131},
        {"no version: binary in a sequence item", Bytes().U16(16), true, false, "US", 16},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.pName);
        Bytes frames;
        frames.Implicit(0x0028, 0x0008, c.value);
        Bytes stream;
        stream.Implicit(0x0008, 0x0060, Bytes().Text("CT"));
        if (c.bInItem) {
            // Shared Functional Groups Sequence, undefined lengths.
            stream.Tag(0x5200, 0x9229).U32(0xFFFFFFFFu);
            stream.Tag(0xFFFE, 0xE000).U32(0xFFFFFFFFu).Append(frames).Tag(0xFFFE, 0xE00D).U32(0);
            stream.Tag(0xFFFE, 0xE0DD).U32(0);
        } else {
            stream.Append(frames);
        }
        stream.Implicit(0x0028, 0x0010, Bytes().U16(3));

        AttributeManager m;
        // The meta DICOS version makes the dictionary give US before the data set says anything.
        if (c.bVersion) {
            ASSERT_TRUE(m.AddAttribute(Str(0x0002, 0x0004, "V03", AttributeString::enumCS)));
        }
        MemoryFile file;
        Load(file, stream.Vector());
        ErrorLog log;
        ASSERT_TRUE(m.ReadDataSet(file, log, false)) << LogText(log);

        AttributeManager* pHolder = &m;
        if (c.bInItem) {
            AttributeSequence* pSequence = nullptr;
            ASSERT_TRUE(m.FindAttribute(0x5200, 0x9229, pSequence) && pSequence);
            ASSERT_EQ(pSequence->GetNumberOfItems(), 1u);
            pHolder = (*pSequence)[0];
            ASSERT_TRUE(pHolder);
        }
        DcsString strVR;
        ASSERT_TRUE(pHolder->GetAttributeVR(Tag(0x0028, 0x0008), strVR));
        EXPECT_EQ(Utf8(strVR), c.pVR);
        unsigned short nFrames = 0;
        EXPECT_TRUE(AttributeUtils::GetNumberOfFrames(*pHolder, log, nFrames, true)) << LogText(log);
        EXPECT_EQ(nFrames, c.nFrames);
        // The element after it is read from its own start.
        AttributeUnsignedInt16Bit* pRows = nullptr;
        ASSERT_TRUE(m.FindAttribute(0x0028, 0x0010, pRows) && pRows);
        EXPECT_EQ((*pRows)[0], 3);
    }
}
