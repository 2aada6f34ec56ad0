// Deflated data sets whose deflate stream stops before its end: corrupt deflate
// data, or a stream cut at an element boundary without its final block. Every
// element before the damage is complete, so only the inflating input can tell
// that the rest of the data set is lost; the read must fail and say why.
#include <gtest/gtest.h>

#include <zlib.h>

#include "FileTestData.h"
#include "core/MemoryFile.h"
#include "dicosfile/DicosFile.h"

using namespace ZORVA;
using namespace ZORVA::FileTest;

namespace {

const char* const kDeflated = "1.2.840.10008.1.2.1.99";
const std::size_t kPixelElement = 12 + 48;  // OW header and 4 x 3 x 2 uint16 of MakeStream

std::size_t MetaEnd(const std::vector<unsigned char>& stream)
{
    return 144 + (stream[140] | (stream[141] << 8) | (stream[142] << 16) | (stream[143] << 24));
}

// Raw deflate of the data set's head, ended by a flush of the given kind, and of
// its tail (the pixel data element) with the final block.
void DeflateInTwo(const std::vector<unsigned char>& head, const std::vector<unsigned char>& tail, int nFlush,
                  std::vector<unsigned char>& deflatedHead, std::vector<unsigned char>& deflatedTail)
{
    z_stream z{};
    ASSERT_EQ(deflateInit2(&z, 9, Z_DEFLATED, -15, 8, Z_DEFAULT_STRATEGY), Z_OK);
    const auto run = [&](const std::vector<unsigned char>& in, int nMode, std::vector<unsigned char>& out) {
        out.assign(in.size() + 256, 0);
        z.next_in = const_cast<Bytef*>(in.data());
        z.avail_in = static_cast<uInt>(in.size());
        z.next_out = out.data();
        z.avail_out = static_cast<uInt>(out.size());
        deflate(&z, nMode);
        out.resize(out.size() - z.avail_out);
    };
    run(head, nFlush, deflatedHead);
    run(tail, Z_FINISH, deflatedTail);
    deflateEnd(&z);
}

struct Case
{
    const char* pName;
    bool bComplete;         // the whole deflate stream, the control case
    bool bCorrupt;          // a reserved block type where the second block begins
    bool bInsidePixels;     // the first block ends inside the pixel data, else before it
    const char* pMessage;   // the error the read must give
};

// The deflated stream of a case: MakeStream's data set deflated in two parts with a
// full flush between them, at the end of the element before the pixel data or
// inside the pixel data.
std::vector<unsigned char> MakeCase(const Case& c)
{
    StreamSpec plainSpec;  // explicit VR little endian: the data set bytes as they deflate
    const std::vector<unsigned char> plain = MakeStream(plainSpec);
    const std::vector<unsigned char> dataSet(plain.begin() + MetaEnd(plain), plain.end());
    const std::size_t nSplit = dataSet.size() - kPixelElement + (c.bInsidePixels ? 12 + 10 : 0);
    const std::vector<unsigned char> head(dataSet.begin(), dataSet.begin() + nSplit);
    const std::vector<unsigned char> tail(dataSet.begin() + nSplit, dataSet.end());

    StreamSpec deflatedSpec;
    deflatedSpec.strTransferSyntax = kDeflated;
    std::vector<unsigned char> stream = MakeStream(deflatedSpec);
    stream.resize(MetaEnd(stream));
    std::vector<unsigned char> deflatedHead, deflatedTail;
    DeflateInTwo(head, tail, Z_FULL_FLUSH, deflatedHead, deflatedTail);
    stream.insert(stream.end(), deflatedHead.begin(), deflatedHead.end());
    if (c.bCorrupt) deflatedTail[0] = 0x06;  // BFINAL 0, BTYPE 11
    if (c.bComplete || c.bCorrupt) stream.insert(stream.end(), deflatedTail.begin(), deflatedTail.end());
    return stream;
}

const char* const kCorrupt = "Deflated data is corrupt (invalid block type)";
const char* const kCut = "Deflated data ends before the end of its deflate stream";

const Case kCases[] = {
    {"whole stream", true, false, false, nullptr},
    {"corrupt block before the pixel data", false, true, false, kCorrupt},
    {"cut before the pixel data", false, false, false, kCut},
    {"corrupt block inside the pixel data", false, true, true, kCorrupt},
    {"cut inside the pixel data", false, false, true, kCut},
};

TEST(ReadDeflated, StreamThatStopsBeforeItsEndFailsThroughEveryEntryPoint)
{
    ScratchFolder folder;
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.pName);
        const std::vector<unsigned char> stream = MakeCase(c);
        const std::string strPath = folder.Path() + "deflated.dcs";
        WriteBytes(strPath, stream);

        for (int nEntry = 0; nEntry < 4; ++nEntry) {
            const char* const kEntries[] = {"DicosFile::Read file", "DicosFile::Read memory file",
                                            "AttributeManager::ReadFile", "AttributeManager::ReadFile block file"};
            SCOPED_TRACE(kEntries[nEntry]);
            ErrorLog log;
            AttributeManager manager;
            bool bResult = false;
            if (nEntry == 0) {
                bResult = DicosFile::Read(Filename(strPath), log, manager, false, false);
            } else if (nEntry == 1) {
                MemoryFile memfile;
                memfile.OpenReadingWriting(std::string());
                memfile.Write(stream.data(), stream.size());
                memfile.SeekToBeginning();
                bResult = DicosFile::Read(memfile, log, manager, false, false);
            } else {
                bResult = manager.ReadFile(Filename(strPath), log, nEntry == 3);
            }
            if (c.bComplete) {
                EXPECT_TRUE(bResult) << Errors(log);
                EXPECT_TRUE(manager.HasAttribute(Tag(0x7FE0, 0x0010)));
                continue;
            }
            EXPECT_FALSE(bResult);
            EXPECT_EQ(CountErrors(log, c.pMessage), 1) << Errors(log);
            // The elements before the damage were read.
            EXPECT_EQ(StringValue(manager, 0x4010, 0x103A), "V03");
        }

        // A header-only read stops at the pixel data: damage behind its header does not
        // matter, damage before it does.
        ErrorLog log;
        AttributeManager header;
        EXPECT_EQ(DicosFile::Read(Filename(strPath), log, header, true, false), c.bComplete || c.bInsidePixels)
            << Errors(log);
        if (!c.bComplete && !c.bInsidePixels) { EXPECT_EQ(CountErrors(log, c.pMessage), 1) << Errors(log); }
    }
}

}  // namespace
