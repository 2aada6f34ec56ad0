// Files of DICOM writers read by DicosFile: a toolkit CT re-encoded to implicit VR by
// DCMTK (dcmconv +ti), which drops the meta group's DICOS version and keeps Number of
// Frames as the two binary bytes of its US value; OD elements as pydicom writes them
// (a 4-byte length, after two reserved bytes in explicit VR) beside the toolkit's own
// form (an 8-byte length); 32-bit pixels in Pixel Data (7FE0,0010) of VR OW, native and
// RLE.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "FileTestData.h"
#include "attributes/AttributeOther.h"
#include "attributes/AttributePixelDataWide.h"
#include "attributes/AttributeSequence.h"
#include "attributes/AttributeUtils.h"
#include "dicosfile/DicosFile.h"
#include "memory/Array2D.h"
#include "memory/Array3DLarge.h"

using namespace ZORVA;
using namespace ZORVA::FileTest;

namespace DicomWriterRead {

bool DcmconvAvailable()
{
    static const bool bAvailable = std::system("dcmconv --version > /dev/null 2>&1") == 0;
    return bAvailable;
}

// The files dicom_writer_files.py writes, made once for the program: a test of this
// fixture is skipped without pydicom and fails when the script does.
class PydicomFiles : public ::testing::Test
{
protected:
    void SetUp() override
    {
        static const bool bAvailable =
            std::system((std::string(ZORVA_PYTHON) + " -c 'import pydicom, numpy'").c_str()) == 0;
        if (!bAvailable) GTEST_SKIP() << "pydicom is not installed";
        static ScratchFolder folder;
        static std::string s_strOutput;
        static const bool bMade = [] {
            const std::string strCommand = "timeout 300 " + std::string(ZORVA_PYTHON) + " " + ZORVA_SOURCE_DIR +
                                           "/tests/dicosfile/file/dicom_writer_files.py " + folder.Path() + " 2>&1";
            FILE* pPipe = ::popen(strCommand.c_str(), "r");
            if (!pPipe) return false;
            char chunk[512];
            while (std::fgets(chunk, sizeof(chunk), pPipe)) s_strOutput += chunk;
            return ::pclose(pPipe) == 0 && s_strOutput.find("done") != std::string::npos;
        }();
        ASSERT_TRUE(bMade) << s_strOutput;
        m_strFolder = folder.Path();
    }

    std::string m_strFolder;  // ends with '/'
};

// The values of an element of the manager as doubles, the element OD, or UN when bUnknown
// (empty when absent or of another VR).
std::vector<double> DoubleValues(AttributeManager& manager, std::uint16_t nGroup, std::uint16_t nElement,
                                 bool bUnknown = false)
{
    const MemoryBuffer* pBuffer = nullptr;
    AttributeOther* pOther = nullptr;
    AttributeUnknown* pUnknown = nullptr;
    if (!bUnknown && manager.FindAttribute(Tag(nGroup, nElement), pOther) && pOther && pOther->IsOD())
        pBuffer = &pOther->GetBuffer();
    if (bUnknown && manager.FindAttribute(Tag(nGroup, nElement), pUnknown) && pUnknown)
        pBuffer = &pUnknown->GetBuffer();
    if (!pBuffer) return std::vector<double>();
    std::vector<double> values(pBuffer->GetSize() / sizeof(double));
    if (!values.empty()) std::memcpy(values.data(), pBuffer->GetData(), values.size() * sizeof(double));
    return values;
}

// The OD values dicom_writer_files.py writes.
const std::vector<double> kValues = {1.0, -2.5, 1e300, 0.0};
const std::vector<double> kItemValues = {0.5};
const std::vector<double> kPixels = {0.25, -1.0, 3.0, 1e-300, 65536.0, -0.0};

// The OD elements of dicom_writer_files.py's data set, with the element after the one in
// the item; top holds the values of (0072,0073) at the top level. Read from implicit VR,
// where the dictionary gives them no VR of their own, pydicom's elements are UN
// (bTopUnknown for the top-level one, bUnknown for the others).
void ExpectDoubles(AttributeManager& manager, const std::vector<double>& top, bool bTopUnknown = false,
                   bool bUnknown = false)
{
    EXPECT_EQ(DoubleValues(manager, 0x0072, 0x0073, bTopUnknown), top);
    EXPECT_EQ(DoubleValues(manager, 0x7FE0, 0x0009, bUnknown), kPixels);
    AttributeSequence* pSequence = nullptr;
    ASSERT_TRUE(manager.FindAttribute(Tag(0x0040, 0xA730), pSequence) && pSequence);
    ASSERT_EQ(pSequence->GetNumberOfItems(), 1u);
    AttributeManager& item = *(*pSequence)[0];
    EXPECT_EQ(DoubleValues(item, 0x0072, 0x0073, bUnknown), kItemValues);
    AttributeUnsignedInt32Bit* pAfter = nullptr;
    ASSERT_TRUE(item.FindAttribute(Tag(0x0072, 0x0078), pAfter) && pAfter && pAfter->GetSize() == 1);
    EXPECT_EQ((*pAfter)[0], 7u);
}

// A stream of 2 x 2 pixels with Bits Allocated nBitsAllocated in Pixel Data (7FE0,0010)
// in the syntax: the data set ends with the pixel element, whose bytes (after its tag)
// the caller gives.
std::vector<unsigned char> PixelStream(const char* pSyntax, std::uint16_t nBitsAllocated, std::uint16_t nBitsStored,
                                       std::uint16_t nFrames, const std::vector<unsigned char>& pixelElement)
{
    ElementWriter ds(true, false);
    ds.Text(0x0008, 0x0016, "UI", kCTImageSopClass);
    ds.Text(0x0008, 0x0018, "UI", "1.2.826.0.1.3680043.10.1085.78.99");
    ds.US(0x0028, 0x0002, 1);
    ds.Text(0x0028, 0x0004, "CS", "MONOCHROME2");
    ds.US(0x0028, 0x0008, nFrames);
    ds.US(0x0028, 0x0010, 2);
    ds.US(0x0028, 0x0011, 2);
    ds.US(0x0028, 0x0100, nBitsAllocated);
    ds.US(0x0028, 0x0101, nBitsStored);
    ds.US(0x0028, 0x0102, static_cast<std::uint16_t>(nBitsStored - 1));
    ds.US(0x0028, 0x0103, 0);
    ds.Text(0x4010, 0x103A, "CS", "V03");
    ds.U16(0x7FE0);
    ds.U16(0x0010);
    ds.Raw(pixelElement.data(), pixelElement.size());
    // The preamble and meta group of a hand-made stream (its length in the group length
    // element), then this data set.
    StreamSpec spec;
    spec.strTransferSyntax = pSyntax;
    std::vector<unsigned char> stream = MakeStream(spec);
    const std::size_t nMetaEnd = 144 + (stream[140] | (stream[141] << 8) | (stream[142] << 16) | (stream[143] << 24));
    stream.resize(nMetaEnd);
    stream.insert(stream.end(), ds.Bytes().begin(), ds.Bytes().end());
    return stream;
}

// "OW", reserved, the 4-byte length nBytes and nPresent bytes of value.
std::vector<unsigned char> NativeElement(std::uint32_t nBytes, std::uint32_t nPresent)
{
    std::vector<unsigned char> v = {'O', 'W', 0, 0, static_cast<unsigned char>(nBytes),
                                    static_cast<unsigned char>(nBytes >> 8), 0, 0};
    for (std::uint32_t i = 0; i < nPresent; ++i) v.push_back(static_cast<unsigned char>(i * 37));
    return v;
}

// An RLE frame of 4 pixels in nSegments segments, each a literal run of 4 bytes.
std::vector<unsigned char> RleFrame(std::uint32_t nSegments)
{
    std::vector<unsigned char> frame(64, 0);
    frame[0] = static_cast<unsigned char>(nSegments);
    for (std::uint32_t n = 0; n < nSegments; ++n) {
        frame[4 + 4 * n] = static_cast<unsigned char>(64 + 6 * n);
        const unsigned char segment[6] = {3, static_cast<unsigned char>(n), 1, 2, 3, 0};
        frame.insert(frame.end(), segment, segment + 6);
    }
    return frame;
}

// "OB", reserved, undefined length, an empty offset table, one item a frame, the delimiter.
std::vector<unsigned char> EncapsulatedElement(const std::vector<std::vector<unsigned char>>& frames)
{
    ElementWriter v(true, false);
    v.Raw("OB", 2);
    v.U16(0);
    v.U32(0xFFFFFFFFu);
    v.U16(0xFFFE);
    v.U16(0xE000);
    v.U32(0);
    for (const std::vector<unsigned char>& frame : frames) {
        v.U16(0xFFFE);
        v.U16(0xE000);
        v.U32(static_cast<std::uint32_t>(frame.size()));
        v.Raw(frame.data(), frame.size());
    }
    v.U16(0xFFFE);
    v.U16(0xE0DD);
    v.U32(0);
    return v.Bytes();
}

}  // namespace DicomWriterRead

using DicomWriterReadFiles = DicomWriterRead::PydicomFiles;

// Without the meta DICOS version the dictionary gives Number of Frames the IS of
// DICOM; two bytes that are not digit text are still the binary US the toolkit wrote.
TEST(DicomWriterRead, ImplicitReencodingByDcmconvKeepsFramesAndPixels)
{
    if (!DicomWriterRead::DcmconvAvailable()) GTEST_SKIP() << "dcmconv is not installed";
    const struct
    {
        const char* pName;
        std::uint16_t nColumns, nRows, nFrames;
    } cases[] = {
        {"3 frames", 64, 48, 3},
        {"300 frames (both bytes set)", 16, 12, 300},
        {"305 frames (first byte the digit 1)", 8, 6, 305},
    };
    ScratchFolder folder;
    int i = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.pName);
        AttributeManager original;
        BuildCTDataSet(original, c.nColumns, c.nRows, c.nFrames);
        ErrorLog writeLog;
        const std::string strNative = folder.Path() + "native" + std::to_string(i) + ".dcs";
        const std::string strImplicit = folder.Path() + "implicit" + std::to_string(i) + ".dcs";
        ++i;
        ASSERT_TRUE(DicosFile::Write(Filename(strNative), writeLog, original, DicosFile::enumLittleEndianExplicit))
            << Errors(writeLog);
        const std::string strCommand = "timeout 120 dcmconv +ti " + strNative + " " + strImplicit;
        ASSERT_EQ(std::system(strCommand.c_str()), 0) << strCommand;

        ErrorLog log;
        AttributeManager manager;
        ASSERT_TRUE(DicosFile::Read(Filename(strImplicit), log, manager)) << Errors(log);
        // dcmconv leaves out the meta group's DICOS version, which the read notes; nothing else.
        EXPECT_EQ(log.NumErrors(), CountErrors(log, "(0002, 0004)")) << Errors(log);
        EXPECT_EQ(log.NumErrors(), 1) << Errors(log);
        EXPECT_EQ(StringValue(manager, 0x0002, 0x0010), "1.2.840.10008.1.2");
        unsigned short nFrames = 0;
        EXPECT_TRUE(AttributeUtils::GetNumberOfFrames(manager, log, nFrames, true)) << Errors(log);
        EXPECT_EQ(nFrames, c.nFrames);
        EXPECT_TRUE(PixelsMatchCT(manager, c.nColumns, c.nRows, c.nFrames));
        EXPECT_EQ(CompareDataSets(original, manager), "");
    }
}

// OD as pydicom writes it in explicit VR (little and big endian, deflated) and in implicit
// VR: a top-level element, one in a sequence item followed by another element, and one
// that ends the file. Implicit VR leaves the VR to the dictionary, which gives these
// elements UN: their values are read as they are. What the toolkit writes (an 8-byte
// length, in implicit VR too) reads back as OD, in every syntax it writes, also a value of
// 65536 bytes, whose length's first two bytes are zero like DICOM's reserved field.
TEST_F(DicomWriterReadFiles, OtherDoubleOfPydicomAndOfTheToolkit)
{
    using namespace DicomWriterRead;
    std::vector<double> vLarge(8192);
    for (std::size_t i = 0; i < vLarge.size(); ++i) vLarge[i] = double(i) * 0.75 - 1000.0;
    ScratchFolder written;
    for (const char* pSyntax : {"explicit-le", "explicit-be", "deflated", "implicit-le"}) {
        SCOPED_TRACE(pSyntax);
        const bool bImplicit = std::string(pSyntax) == "implicit-le";
        ErrorLog log;
        AttributeManager manager;
        ASSERT_TRUE(DicosFile::Read(Filename(m_strFolder + "od-" + pSyntax + ".dcm"), log, manager)) << Errors(log);
        EXPECT_EQ(log.NumErrors(), 0) << Errors(log);
        ExpectDoubles(manager, kValues, bImplicit, bImplicit);

        const struct
        {
            const char* pName;
            DicosFile::TRANSFER_SYNTAX nSyntax;
        } toolkit[] = {
            {"explicit VR", DicosFile::enumLittleEndianExplicit},
            {"64-bit lengths", DicosFile::enumLittleEndianExplicitExtended},
            {"RLE", DicosFile::enumLosslessRLE},
            {"implicit VR", DicosFile::enumLittleEndianImplicit},
        };
        for (const auto& t : toolkit) {
            for (const bool bLarge : {false, true}) {
                SCOPED_TRACE(std::string("the toolkit writes it back in ") + t.pName + (bLarge ? ", 65536 bytes" : ""));
                const std::vector<double>& top = bLarge ? vLarge : kValues;
                MemoryBuffer buffer;
                ASSERT_TRUE(buffer.GrowTo(top.size() * sizeof(double)));
                std::memcpy(buffer.GetData(), top.data(), buffer.GetSize());
                AttributeOther od;
                od.SetTag(0x0072, 0x0073);
                ASSERT_TRUE(od.SetValue(buffer, AttributeOther::enumOD));
                if (bImplicit) manager.DeleteAttribute(0x0072, 0x0073);  // the UN read there
                ASSERT_TRUE(manager.AddAttribute(od));
                const Filename file(written.Path() + pSyntax + "-" + std::to_string(int(t.nSyntax)) +
                                    (bLarge ? "-large" : "") + ".dcs");
                ErrorLog writeLog;
                ASSERT_TRUE(DicosFile::Write(file, writeLog, manager, t.nSyntax)) << Errors(writeLog);
                ErrorLog readLog;
                AttributeManager back;
                ASSERT_TRUE(DicosFile::Read(file, readLog, back)) << Errors(readLog);
                EXPECT_EQ(readLog.NumErrors(), 0) << Errors(readLog);
                ExpectDoubles(back, top, false, bImplicit);
            }
        }
    }
}

// OD the toolkit writes in implicit VR, with its 8-byte length, at tags the dictionary
// gives UN there (a VR newer than the attribute model, or a private tag): at the top
// level, last in a sequence item, before the pixel data and last in the file; empty, of
// one value, of values whose low four bytes are zero (read as a 4-byte length, the form
// of DICOM writers, the value would start there), of 65536 bytes, and of a last value
// whose high four bytes are a private tag: read with a 4-byte length, the value would be
// followed by that tag with the pixel data's tag as its length, which the pixels of a
// large CT hold. Each reads back as the OD it is, with its values.
TEST(DicomWriterRead, OtherDoubleOfTheToolkitInImplicitVR)
{
    using namespace DicomWriterRead;
    std::vector<double> vLarge(8192);
    for (std::size_t i = 0; i < vLarge.size(); ++i) vLarge[i] = double(i) * 0.25 + 0.5;
    const std::uint64_t nPrivateTagBits = 0x10017FE100000000ull;  // (7FE1,1001) in the high half
    double dPrivateTag = 0;
    std::memcpy(&dPrivateTag, &nPrivateTagBits, sizeof(dPrivateTag));
    const struct
    {
        const char* pName;
        std::vector<double> values;
        std::uint16_t nSide;  // of the CT's frames
    } cases[] = {
        {"empty", {}, 8},
        {"one value", kItemValues, 8},
        {"low four bytes zero", kValues, 8},
        {"65536 bytes", vLarge, 8},
        {"high half of the last value a private tag", {0.25, dPrivateTag}, 512},
    };
    const Tag kTopLevel[] = {Tag(0x0009, 0x1001), Tag(0x0072, 0x0073), Tag(0x7FE0, 0x0009), Tag(0x7FE1, 0x1001)};
    const Tag kInItem(0x0072, 0x0073);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.pName);
        MemoryBuffer value;
        if (!c.values.empty()) {
            ASSERT_TRUE(value.GrowTo(c.values.size() * sizeof(double)));
            std::memcpy(value.GetData(), c.values.data(), value.GetSize());
        }
        AttributeOther od;
        ASSERT_TRUE(od.SetValue(value, AttributeOther::enumOD));
        AttributeManager manager;
        BuildCTDataSet(manager, c.nSide, c.nSide, 3);
        for (const Tag& tag : kTopLevel) {
            od.SetTag(tag);
            ASSERT_TRUE(manager.AddAttribute(od));
        }
        AttributeSequence content;
        content.SetTag(Tag(0x0040, 0xA730));
        content.Allocate(1, nullptr);
        od.SetTag(kInItem);
        ASSERT_TRUE(content[0]->AddAttribute(od));
        ASSERT_TRUE(manager.AddAttribute(content));

        MemoryBuffer file;
        ErrorLog writeLog;
        ASSERT_TRUE(DicosFile::Write(file, writeLog, manager, DicosFile::enumLittleEndianImplicit)) << Errors(writeLog);
        ErrorLog log;
        AttributeManager back;
        ASSERT_TRUE(DicosFile::Read(file, log, back)) << Errors(log);
        EXPECT_EQ(log.NumErrors(), 0) << Errors(log);
        for (const Tag& tag : kTopLevel) {
            EXPECT_EQ(DoubleValues(back, tag.GetGroup(), tag.GetElement()), c.values) << tag;
        }
        AttributeSequence* pContent = nullptr;
        ASSERT_TRUE(back.FindAttribute(Tag(0x0040, 0xA730), pContent) && pContent);
        ASSERT_EQ(pContent->GetNumberOfItems(), 1u);
        EXPECT_EQ(DoubleValues(*(*pContent)[0], kInItem.GetGroup(), kInItem.GetElement()), c.values);
        EXPECT_TRUE(PixelsMatchCT(back, c.nSide, c.nSide, 3));
    }
}

// The OD file of pydicom cut short anywhere (in a header, a length, the value, or just
// before the next element's header the OD form is told by): no overread, and a failed
// read says why.
TEST_F(DicomWriterReadFiles, OtherDoubleOfPydicomCutShort)
{
    using namespace DicomWriterRead;
    for (const char* pSyntax : {"explicit-le", "explicit-be", "implicit-le"}) {
        SCOPED_TRACE(pSyntax);
        const std::vector<unsigned char> bytes = ReadBytes(m_strFolder + "od-" + pSyntax + ".dcm");
        ASSERT_FALSE(bytes.empty());
        for (std::size_t n = 1; n < bytes.size(); ++n) {
            MemoryBuffer buffer;
            ASSERT_TRUE(buffer.GrowTo(n));
            std::memcpy(buffer.GetData(), bytes.data(), n);
            ErrorLog log;
            AttributeManager manager;
            if (!DicosFile::Read(buffer, log, manager)) {
                EXPECT_TRUE(log.HasErrors()) << "cut at " << n;
            }
        }
    }
}

// 32-bit pixels of pydicom in Pixel Data (7FE0,0010) of VR OW, in every native syntax and
// RLE (four segments a sample), unsigned and signed: read into the toolkit's 32-bit pixel
// data of the sign Pixel Representation gives, equal to pydicom's pixel_array; written
// back by the toolkit as it writes such data, and read again the same.
TEST_F(DicomWriterReadFiles, ThirtyTwoBitPixelsOfPydicom)
{
    using namespace DicomWriterRead;
    const std::uint32_t nColumns = 5, nRows = 4, nFrames = 3;
    ScratchFolder written;
    for (const char* pSyntax : {"explicit-le", "implicit-le", "explicit-be", "deflated", "rle"}) {
        for (const bool bSigned : {false, true}) {
            const std::string strName = std::string("px32-") + pSyntax + (bSigned ? "-signed" : "-unsigned");
            SCOPED_TRACE(strName);
            ErrorLog log;
            AttributeManager manager;
            ASSERT_TRUE(DicosFile::Read(Filename(m_strFolder + strName + ".dcm"), log, manager)) << Errors(log);
            EXPECT_EQ(log.NumErrors(), 0) << Errors(log);
            AttributePixelData32Bit* pPixels = nullptr;
            ASSERT_TRUE(manager.FindAttribute(pPixels) && pPixels) << Errors(log);
            EXPECT_EQ(pPixels->IsSigned(), bSigned);
            EXPECT_EQ(pPixels->IsUnsigned(), !bSigned);
            EXPECT_EQ(pPixels->GetColumns(), nColumns);
            EXPECT_EQ(pPixels->GetRows(), nRows);
            ASSERT_EQ(pPixels->GetNumberOfFrames(), nFrames);
            const std::vector<unsigned char> reference = ReadBytes(m_strFolder + strName + ".ref");
            ASSERT_EQ(reference.size(), std::size_t(nColumns) * nRows * nFrames * 4);
            std::size_t nDiffer = 0;
            for (std::uint32_t z = 0; z < nFrames; ++z) {
                const void* pSlice = nullptr;
                if (bSigned && pPixels->GetSigned32() && pPixels->GetSigned32()->GetSlice(z))
                    pSlice = pPixels->GetSigned32()->GetSlice(z)->GetBuffer();
                if (!bSigned && pPixels->GetUnsigned32() && pPixels->GetUnsigned32()->GetSlice(z))
                    pSlice = pPixels->GetUnsigned32()->GetSlice(z)->GetBuffer();
                ASSERT_NE(pSlice, nullptr);
                for (std::uint32_t i = 0; i < nColumns * nRows; ++i) {
                    std::uint32_t nHeld = 0;
                    std::memcpy(&nHeld, static_cast<const unsigned char*>(pSlice) + 4 * i, 4);
                    const std::size_t n = 4 * (std::size_t(z) * nColumns * nRows + i);
                    const std::uint32_t nExpected = std::uint32_t(reference[n]) | std::uint32_t(reference[n + 1]) << 8 |
                                                    std::uint32_t(reference[n + 2]) << 16 |
                                                    std::uint32_t(reference[n + 3]) << 24;
                    if (nHeld != nExpected) ++nDiffer;
                }
            }
            EXPECT_EQ(nDiffer, 0u);

            // What the toolkit writes of it is its own 32-bit pixel data, read back the same.
            const Filename file(written.Path() + strName + ".dcs");
            ErrorLog writeLog;
            ASSERT_TRUE(DicosFile::Write(file, writeLog, manager, DicosFile::enumLittleEndianExplicit))
                << Errors(writeLog);
            ErrorLog readLog;
            AttributeManager back;
            ASSERT_TRUE(DicosFile::Read(file, readLog, back)) << Errors(readLog);
            AttributePixelData32Bit* pBack = nullptr;
            ASSERT_TRUE(back.FindAttribute(pBack) && pBack);
            EXPECT_TRUE(*pBack == *pPixels);
        }
    }
}

// 32-bit samples in Pixel Data (7FE0,0010) the toolkit cannot read say why, and other
// widths beyond 16 bits are still refused; a good RLE frame of four segments reads.
TEST(DicomWriterRead, ThirtyTwoBitPixelsRefusedWithTheirCause)
{
    using namespace DicomWriterRead;
    const char* const kExplicit = "1.2.840.10008.1.2.1";
    const char* const kRle = "1.2.840.10008.1.2.5";
    const struct
    {
        const char* pName;
        const char* pSyntax;
        std::uint16_t nBitsAllocated, nBitsStored, nFrames;
        std::vector<unsigned char> element;
        const char* pMessage;  // null: read
    } cases[] = {
        {"native", kExplicit, 32, 32, 2, NativeElement(32, 32), nullptr},
        {"fewer bits stored", kExplicit, 32, 24, 2, NativeElement(32, 32),
         "Packed data not supported for 32 bit pixel data [OW (7FE0, 0010)]"},
        {"a length the frames do not fill", kExplicit, 32, 32, 2, NativeElement(24, 24), "Size of data to read (24)"},
        {"a value beyond the stream", kExplicit, 32, 32, 2, NativeElement(32, 8),
         "Pixel data length (32) exceeds the bytes left in the stream (8)"},
        {"RLE, four segments", kRle, 32, 32, 2, EncapsulatedElement({RleFrame(4), RleFrame(4)}), nullptr},
        {"RLE, two segments", kRle, 32, 32, 1, EncapsulatedElement({RleFrame(2)}),
         "Failed to decompress frame 1 of the pixel data [OB (7FE0, 0010)]"},
        {"RLE, a frame missing", kRle, 32, 32, 2, EncapsulatedElement({RleFrame(4)}),
         "Number of frames found (1) does not match number of frames attribute (2)"},
        {"RLE, a frame too many", kRle, 32, 32, 1, EncapsulatedElement({RleFrame(4), RleFrame(4)}),
         "Number of frames found (more than 1) does not match number of frames attribute (1)"},
        {"JPEG Lossless", "1.2.840.10008.1.2.4.70", 32, 32, 1, EncapsulatedElement({RleFrame(4)}),
         "Only uncompressed and RLE transfer syntaxes supported for 32 bit pixel data"},
        {"24 bits", kExplicit, 24, 24, 2, NativeElement(24, 24), "must be within the range [8, 16]"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.pName);
        const std::vector<unsigned char> stream =
            PixelStream(c.pSyntax, c.nBitsAllocated, c.nBitsStored, c.nFrames, c.element);
        MemoryBuffer buffer;
        ASSERT_TRUE(buffer.GrowTo(stream.size()));
        std::memcpy(buffer.GetData(), stream.data(), stream.size());
        ErrorLog log;
        AttributeManager manager;
        const bool bRead = DicosFile::Read(buffer, log, manager);
        if (!c.pMessage) {
            EXPECT_TRUE(bRead) << Errors(log);
            AttributePixelData32Bit* pPixels = nullptr;
            ASSERT_TRUE(manager.FindAttribute(pPixels) && pPixels && pPixels->GetUnsigned32());
            EXPECT_EQ(pPixels->GetNumberOfFrames(), c.nFrames);
            continue;
        }
        EXPECT_FALSE(bRead);
        EXPECT_TRUE(HasError(log, c.pMessage)) << Errors(log);
    }
}
