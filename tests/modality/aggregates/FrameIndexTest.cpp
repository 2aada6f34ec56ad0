// The frames of the CT and AIT3D aggregates against the data set around them: the
// dimension index values of each frame's Frame Content item counted against the
// Dimension Index Sequence at the data set's top level (a round trip, and a count
// that disagrees in the check and in the read), a lenient read of a header whose
// frame count no functional group describes, and one whose frame count is not that
// of its pixel data.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "AIT3DModuleTestUtil.h"
#include "CTModuleTestUtil.h"
#include "FrameIndexTestUtil.h"
#include "attributes/AttributeNumeric.h"
#include "core/MemoryBuffer.h"
#include "dicosfile/DicosFile.h"

using namespace AggregateTest;

namespace FrameIndexTest {

const char* const kValidateCount =
    "Dimension Index Value must have the same number of values as items in Dimension Index Sequence (0020, 9222)";
const char* const kReadCount =
    "The number of Dimension Index Values must equal the number of items in Dimension Index Sequence (0020, 9222)";
const char* const kNoGroups =
    "Number of frames (0028, 0008) is set, but no functional group describes the frames: Per-Frame Functional Groups "
    "Sequence holds no item and Shared Functional Groups Sequence is not set";

// The valid objects with one dimension index and nValues index values per frame.
CTModule IndexedCT(uint32_t nValues)
{
    CTModule ct = ValidCT();
    ct.SetMultiframeDimension(Dimension());
    IndexFrames(ct, nValues);
    return ct;
}

AIT3DModule IndexedAIT3D(uint32_t nValues)
{
    AIT3DModule ait = ValidAIT3DWithOptional();
    IndexFrames(ait, nValues);
    return ait;
}

size_t CountOf(const std::vector<std::string>& lines, const std::string& text)
{
    size_t n = 0;
    for (const std::string& line : lines)
        n += line.find(text) != std::string::npos ? 1 : 0;
    return n;
}

// The object validates, writes and reads back into back, equal to it.
template <class Aggregate>
void WriteAndReadBack(Aggregate& source, Aggregate& back)
{
    ErrorLog log;
    EXPECT_TRUE(source.Validate(log)) << Text(log.GetErrorLog());
    MemoryBuffer buffer;
    ASSERT_TRUE(source.Write(buffer, DicosFile::enumLittleEndianExplicit, log)) << Text(log.GetErrorLog());
    ASSERT_TRUE(ReadFrom(back, buffer, log)) << Text(log.GetErrorLog());
    EXPECT_EQ(back, source);
}

template <class Aggregate>
void RoundTrip(Aggregate source)
{
    Aggregate back;
    WriteAndReadBack(source, back);
    if (::testing::Test::HasFatalFailure()) return;
    EXPECT_EQ(IndexValuesOf(back), (std::vector<std::string>{"1", "2", "3"}));
    ErrorLog log;

    // From a manager the object wrote itself.
    AttributeManager manager;
    ASSERT_TRUE(source.GetAttributes(manager, log)) << Text(log.GetErrorLog());
    Aggregate fromManager;
    ASSERT_TRUE(fromManager.Read(manager, log)) << Text(log.GetErrorLog());
    EXPECT_EQ(IndexValuesOf(fromManager), IndexValuesOf(source));
}

// Two values per frame against one Dimension Index Sequence item: the check refuses
// each frame, so does the read of the data set the object writes without the check.
template <class Aggregate>
void CountDisagrees(Aggregate source)
{
    ErrorLog validateLog;
    EXPECT_FALSE(source.Validate(validateLog));
    EXPECT_EQ(CountOf(Errors(validateLog), kValidateCount), 3u) << Text(validateLog.GetErrorLog());
    MemoryBuffer buffer;
    ErrorLog writeLog;
    EXPECT_FALSE(source.Write(buffer, DicosFile::enumLittleEndianExplicit, writeLog));
    EXPECT_EQ(CountOf(Errors(writeLog), kValidateCount), 3u) << Text(writeLog.GetErrorLog());

    AttributeManager manager;
    ErrorLog log;
    ASSERT_TRUE(source.GetAttributes(manager, log)) << Text(log.GetErrorLog());
    Aggregate back;
    ErrorLog readLog;
    EXPECT_FALSE(back.Read(manager, readLog));
    EXPECT_EQ(CountOf(Errors(readLog), kReadCount), 3u) << Text(readLog.GetErrorLog());
}

// The data set of a valid object whose Number of Frames says 65535 and that holds no
// functional group sequence: read leniently, then checked, written and written into
// a manager. Each fails with the message, and no per-frame item is made.
template <class Aggregate>
void HeaderWithoutGroups(Aggregate source)
{
    AttributeManager header;
    ErrorLog log;
    ASSERT_TRUE(source.GetAttributes(header, log)) << Text(log.GetErrorLog());
    AttributeUnsignedInt16Bit* pFrames = nullptr;
    ASSERT_TRUE(header.FindAttribute(Tag(0x0028, 0x0008), pFrames, false) && pFrames);
    ASSERT_TRUE(pFrames->SetValue(static_cast<unsigned short>(65535)));
    ASSERT_TRUE(header.DeleteAttribute(Tag(0x5200, 0x9229)));
    ASSERT_TRUE(header.DeleteAttribute(Tag(0x5200, 0x9230)));

    Aggregate lenient;
    ErrorLog readLog;
    EXPECT_FALSE(lenient.UpdateAttributes(header, readLog));
    EXPECT_EQ(CountOf(Errors(readLog), kNoGroups), 1u) << Text(readLog.GetErrorLog());
    EXPECT_EQ(lenient.GetMultiframeFunctionalGroups().GetNumberOfFrames(), 65535);

    ErrorLog validateLog;
    EXPECT_FALSE(lenient.Validate(validateLog));
    EXPECT_EQ(CountOf(Errors(validateLog), kNoGroups), 1u) << Text(validateLog.GetErrorLog());
    EXPECT_LT(validateLog.NumErrors(), 10);
    MemoryBuffer buffer;
    ErrorLog writeLog;
    EXPECT_FALSE(lenient.Write(buffer, DicosFile::enumLittleEndianExplicit, writeLog));
    EXPECT_EQ(CountOf(Errors(writeLog), kNoGroups), 1u) << Text(writeLog.GetErrorLog());
    EXPECT_LT(writeLog.NumErrors(), 10);

    AttributeManager written;
    ErrorLog getLog;
    EXPECT_FALSE(lenient.GetAttributes(written, getLog));
    EXPECT_FALSE(written.HasAttribute(Tag(0x5200, 0x9230)));
    EXPECT_EQ(lenient.GetMultiframeFunctionalGroups().GetPerFrameFunctionalGroups().GetSize(), 0u);
}

// The frames described by the shared group alone: a plane position (and an AIT3D frame
// type) moved there, no per-frame item.
void ShareFrameGroups(CTModule& ct)
{
    CTTypes::CTMultiframeFunctionalGroups& groups = ct.GetMultiframeFunctionalGroups();
    groups.GetSharedFunctionalGroups()->AllocatePlanePosition();
    groups.GetSharedFunctionalGroups()->GetPlanePosition()->SetImagePosition(-1.0f, -1.0f, 0.0f);
    groups.DeletePerFrameFunctionalGroups();
}

void ShareFrameGroups(AIT3DModule& ait)
{
    using AIT3DTypes::AIT3DImage;
    AIT3DTypes::AIT3DMultiframeFunctionalGroups& groups = ait.GetMultiframeFunctionalGroups();
    AIT3DTypes::AIT3DMultiframeFunctionalGroupMacros& shared = *groups.GetSharedFunctionalGroups();
    shared.AllocatePlanePosition();
    shared.GetPlanePosition()->SetImagePosition(1.0f, 2.0f, 4.0f);
    shared.AllocateAIT3DImageFrameType();
    shared.GetAIT3DImageFrameType()->SetFrameType(AIT3DImage::enumOriginal, enumCNT_AMP, AIT3DImage::enumVolume,
                                                  AIT3DImage::enumNone);
    DescribeVolume(*shared.GetAIT3DImageFrameType()->GetCommonImageDescription());
    groups.DeletePerFrameFunctionalGroups();
}

// A valid object of three frames described by its shared group alone writes and reads
// back. Its data set with another Number of Frames (more, or fewer, than the three frames
// of its pixel data), read leniently, is refused by the check and the write with the
// two counts, where the write used to make a file that does not read back (Number of
// Frames and the per-frame items made for it against the frames written).
template <class Aggregate>
void CountOtherThanPixelFrames(Aggregate source)
{
    ShareFrameGroups(source);
    Aggregate back;
    WriteAndReadBack(source, back);
    if (::testing::Test::HasFatalFailure()) return;
    ErrorLog log;

    const struct
    {
        unsigned short nFrames;
        const char* pMessage;
    } cases[] = {
        {65535, "Number of Frames (65535) does not match the number of frames in the pixel data (3)"},
        {2, "Number of Frames (2) does not match the number of frames in the pixel data (3)"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.nFrames);
        AttributeManager header;
        ASSERT_TRUE(source.GetAttributes(header, log)) << Text(log.GetErrorLog());
        AttributeUnsignedInt16Bit* pFrames = nullptr;
        ASSERT_TRUE(header.FindAttribute(Tag(0x0028, 0x0008), pFrames, false) && pFrames);
        ASSERT_TRUE(pFrames->SetValue(c.nFrames));
        ASSERT_TRUE(header.DeleteAttribute(Tag(0x5200, 0x9230)));  // its empty items, one a frame

        Aggregate lenient;
        ErrorLog readLog;
        EXPECT_TRUE(lenient.UpdateAttributes(header, readLog)) << Text(readLog.GetErrorLog());
        EXPECT_EQ(lenient.GetMultiframeFunctionalGroups().GetNumberOfFrames(), c.nFrames);
        ErrorLog validateLog;
        EXPECT_FALSE(lenient.Validate(validateLog));
        EXPECT_EQ(CountOf(Errors(validateLog), c.pMessage), 1u) << Text(validateLog.GetErrorLog());
        MemoryBuffer buffer;
        ErrorLog writeLog;
        EXPECT_FALSE(lenient.Write(buffer, DicosFile::enumLittleEndianExplicit, writeLog));
        EXPECT_EQ(CountOf(Errors(writeLog), c.pMessage), 1u) << Text(writeLog.GetErrorLog());
        EXPECT_EQ(buffer.GetSize(), 0u);
    }
}

}  // namespace FrameIndexTest

TEST(FrameIndex, ValuesOfEveryFrameRoundTrip)
{
    {
        SCOPED_TRACE("CT");
        FrameIndexTest::RoundTrip(FrameIndexTest::IndexedCT(1));
    }
    {
        SCOPED_TRACE("AIT3D");
        FrameIndexTest::RoundTrip(FrameIndexTest::IndexedAIT3D(1));
    }
}

TEST(FrameIndex, CountOtherThanTheDimensionsFailsCheckAndRead)
{
    {
        SCOPED_TRACE("CT");
        FrameIndexTest::CountDisagrees(FrameIndexTest::IndexedCT(2));
    }
    {
        SCOPED_TRACE("AIT3D");
        FrameIndexTest::CountDisagrees(FrameIndexTest::IndexedAIT3D(2));
    }
}

TEST(FrameIndex, FrameCountWithoutAnyGroupFailsAtOnce)
{
    {
        SCOPED_TRACE("CT");
        FrameIndexTest::HeaderWithoutGroups(ValidCT());
    }
    {
        SCOPED_TRACE("AIT3D");
        FrameIndexTest::HeaderWithoutGroups(ValidAIT3D());
    }
}


TEST(FrameIndex, FrameCountOtherThanThePixelFramesFailsCheckAndWrite)
{
    {
        SCOPED_TRACE("CT");
        FrameIndexTest::CountOtherThanPixelFrames(ValidCT());
    }
    {
        SCOPED_TRACE("AIT3D, 32-bit pixels");
        FrameIndexTest::CountOtherThanPixelFrames(ValidAIT3D<unsigned int>());
    }
}
