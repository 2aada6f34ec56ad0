// Test data for the file entry points: a CT-like multi-frame data set built
// through the attribute API, an independent byte-level writer for hand-made
// DICOS streams, comparison helpers and scratch folders.
#pragma once

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "attributes/AttributeManager.h"
#include "core/ErrorLog.h"
#include "core/Filename.h"
#include "core/Folder.h"

namespace ZORVA {
namespace FileTest {

// The SOP class of a DICOS CT image.
extern const char* const kCTImageSopClass;

// A CT-like data set: Columns x Rows x Frames uint16 pixels with a ramp-and-disc
// pattern that differs per frame, the usual image and CT header attributes,
// DICOS Version "V03", and functional-group sequences nested two deep (one
// shared item, one per-frame item per frame).
void BuildCTDataSet(AttributeManager& manager, std::uint16_t nColumns, std::uint16_t nRows, std::uint16_t nFrames);

// The expected pixel value of BuildCTDataSet at (x, y) of frame z.
std::uint16_t CTPixel(std::uint32_t x, std::uint32_t y, std::uint32_t z, std::uint16_t nColumns, std::uint16_t nRows);

// Compares every attribute of `expected` outside group 0002 with `actual`, and
// requires `actual` to hold nothing else outside group 0002 (pixel data: the same
// description; compare the pixels with PixelsMatchCT). Returns an empty text
// when they agree, else one line per difference.
std::string CompareDataSets(AttributeManager& expected, AttributeManager& actual);

// True when every pixel of the manager's 16-bit pixel data matches CTPixel.
bool PixelsMatchCT(AttributeManager& manager, std::uint16_t nColumns, std::uint16_t nRows, std::uint16_t nFrames);

// The first value of a string attribute ("" when absent).
std::string StringValue(AttributeManager& manager, std::uint16_t nGroup, std::uint16_t nElement);

// True when some error line of the log contains the text.
bool HasError(const ErrorLog& errorlog, const std::string& text);
// Number of error lines containing the text.
int CountErrors(const ErrorLog& errorlog, const std::string& text);
// Every error line, for failure messages.
std::string Errors(const ErrorLog& errorlog);

// A fresh, private folder below /tmp, removed with its content on destruction.
class ScratchFolder
{
public:
    ScratchFolder();
    ~ScratchFolder();
    const std::string& Path() const { return m_strPath; }  // ends with '/'
    Filename File(const std::string& strName) const { return Filename(m_strPath + strName); }

private:
    std::string m_strPath;
};

std::vector<unsigned char> ReadBytes(const std::string& strPath);
void WriteBytes(const std::string& strPath, const std::vector<unsigned char>& bytes);

// Writes data elements byte by byte, independently of the toolkit's writer.
class ElementWriter
{
public:
    ElementWriter(bool bExplicitVR, bool bBigEndian) : m_bExplicitVR(bExplicitVR), m_bBigEndian(bBigEndian) {}

    void U16(std::uint16_t n);
    void U32(std::uint32_t n);
    void Raw(const void* p, std::size_t n);
    // A text element, padded to even length (UI with a zero byte, others with a blank).
    void Text(std::uint16_t nGroup, std::uint16_t nElement, const char* pVR, const std::string& strValue);
    void US(std::uint16_t nGroup, std::uint16_t nElement, std::uint16_t nValue);
    void UL(std::uint16_t nGroup, std::uint16_t nElement, std::uint32_t nValue);
    void OB(std::uint16_t nGroup, std::uint16_t nElement, const std::vector<unsigned char>& value);
    void OW(std::uint16_t nGroup, std::uint16_t nElement, const std::vector<std::uint16_t>& value);
    // A sequence of undefined length whose items (each of undefined length) hold
    // the given element bytes, written by a writer of the same settings.
    void Sequence(std::uint16_t nGroup, std::uint16_t nElement, const std::vector<std::vector<unsigned char>>& items);

    const std::vector<unsigned char>& Bytes() const { return m_bytes; }

private:
    void Header(std::uint16_t nGroup, std::uint16_t nElement, const char* pVR, std::uint32_t nLength);

    bool m_bExplicitVR;
    bool m_bBigEndian;
    std::vector<unsigned char> m_bytes;
};

// The options of a hand-made stream.
struct StreamSpec
{
    std::string strTransferSyntax = "1.2.840.10008.1.2.1";
    std::string strMetaVersion = "V03";       // "" leaves (0002,0004) out
    std::string strDicosVersion = "V03";      // "" leaves (4010,103A) out
    bool bPixelData = true;                   // 4 x 3 x 2 uint16 frames
    bool bGoodPrefix = true;                  // "DICM" or "DICN"
};

// The pixel values of the hand-made stream's pixel data (24 values).
std::vector<std::uint16_t> SmallPixels();

// Preamble, "DICM", a complete explicit-VR little-endian meta group and a small
// CT-like data set in the requested transfer syntax (explicit or implicit VR,
// little or big endian; deflated syntaxes are raw-deflated after the meta group).
std::vector<unsigned char> MakeStream(const StreamSpec& spec);

// Names of the folder's entries, sorted.
inline std::vector<std::string> Entries(const std::string& strFolder)
{
    std::vector<std::string> v;
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator(strFolder, ec))
        v.push_back(entry.path().filename().string());
    std::sort(v.begin(), v.end());
    return v;
}

}  // namespace FileTest
}  // namespace ZORVA
