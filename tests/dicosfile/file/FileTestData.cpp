#include "FileTestData.h"

#include "attributes/AttributeOther.h"
#include "attributes/AttributePixelDataWide.h"
#include "memory/Array2D.h"
#include "memory/Array3DLarge.h"

#include <stdlib.h>
#include <zlib.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>

#include "attributes/AttributeNumeric.h"
#include "attributes/AttributePixelData.h"
#include "attributes/AttributeSequence.h"
#include "attributes/AttributeString.h"
#include "core/DcsUniqueIdentifier.h"
#include "memory/Array2D.h"
#include "memory/Array3DLarge.h"
#include "ZlibTestUtil.h"

namespace ZORVA {
namespace FileTest {

const char* const kCTImageSopClass = "1.2.840.10008.5.1.4.1.1.501.1";

namespace {

void AddText(AttributeManager& manager, std::uint16_t g, std::uint16_t e, AttributeString::STRING_VR vr,
             const std::vector<std::string>& values)
{
    Array1D<DcsString> v;
    for (const std::string& s : values) v.Add(DcsString(s.c_str()));
    AttributeString a;
    a.SetValue(v, vr);
    a.SetTag(Tag(g, e));
    manager.AddAttribute(a);
}

void AddUS(AttributeManager& manager, std::uint16_t g, std::uint16_t e, std::uint16_t n)
{
    AttributeUnsignedInt16Bit a;
    a.SetValue(n);
    a.SetTag(Tag(g, e));
    manager.AddAttribute(a);
}

std::string Decimal(double d)
{
    std::ostringstream os;
    os << d;
    return os.str();
}

}  // namespace

std::uint16_t CTPixel(std::uint32_t x, std::uint32_t y, std::uint32_t z, std::uint16_t nColumns, std::uint16_t nRows)
{
    const int dx = int(x) - int(nColumns) / 2;
    const int dy = int(y) - int(nRows) / 2 - int(z);
    const int r = int(nColumns < nRows ? nColumns : nRows) * 3 / 8;
    std::uint32_t v = (x * 7u + y * 13u + z * 101u) & 0x3FFu;
    if (dx * dx + dy * dy < r * r) v += 1000u + 40u * z;
    if (x == y) v = 0xFFFFu - z;  // a diagonal of extreme values
    return static_cast<std::uint16_t>(v);
}

void BuildCTDataSet(AttributeManager& manager, std::uint16_t nColumns, std::uint16_t nRows, std::uint16_t nFrames)
{
    manager.FreeMemory();
    const std::string strInstance = DcsUniqueIdentifier::CreateGUID().Get();
    const std::string strSeries = DcsUniqueIdentifier::CreateGUID().Get();
    const std::string strScan = DcsUniqueIdentifier::CreateGUID().Get();
    const std::string strFrameOfReference = DcsUniqueIdentifier::CreateGUID().Get();

    AddText(manager, 0x0008, 0x0008, AttributeString::enumCS, {"ORIGINAL", "PRIMARY", "VOLUME", "NONE"});
    AddText(manager, 0x0008, 0x0016, AttributeString::enumUI, {kCTImageSopClass});
    AddText(manager, 0x0008, 0x0018, AttributeString::enumUI, {strInstance});
    AddText(manager, 0x0008, 0x0020, AttributeString::enumDA, {"20261213"});
    AddText(manager, 0x0008, 0x0030, AttributeString::enumTM, {"183000.250"});
    AddText(manager, 0x0008, 0x0060, AttributeString::enumCS, {"CT"});
    AddText(manager, 0x0008, 0x0070, AttributeString::enumLO, {"Zorva Imaging"});
    AddText(manager, 0x0010, 0x0010, AttributeString::enumPN, {"Bag^Blue"});
    AddText(manager, 0x0010, 0x0020, AttributeString::enumLO, {"OOI-0042"});
    AddText(manager, 0x0018, 0x0050, AttributeString::enumDS, {"1.25"});
    AddText(manager, 0x0018, 0x0060, AttributeString::enumDS, {"140"});
    AddText(manager, 0x0020, 0x000D, AttributeString::enumUI, {strScan});
    AddText(manager, 0x0020, 0x000E, AttributeString::enumUI, {strSeries});
    AddText(manager, 0x0020, 0x0013, AttributeString::enumIS, {"7"});
    AddText(manager, 0x0020, 0x0052, AttributeString::enumUI, {strFrameOfReference});
    AddUS(manager, 0x0028, 0x0002, 1);
    AddText(manager, 0x0028, 0x0004, AttributeString::enumCS, {"MONOCHROME2"});
    AddUS(manager, 0x0028, 0x0008, nFrames);  // Number of Frames is US in DICOS V03
    AddUS(manager, 0x0028, 0x0010, nRows);
    AddUS(manager, 0x0028, 0x0011, nColumns);
    AddUS(manager, 0x0028, 0x0100, 16);
    AddUS(manager, 0x0028, 0x0101, 16);
    AddUS(manager, 0x0028, 0x0102, 15);
    AddUS(manager, 0x0028, 0x0103, 0);
    AddText(manager, 0x0028, 0x1050, AttributeString::enumDS, {"1040"});
    AddText(manager, 0x0028, 0x1051, AttributeString::enumDS, {"2000"});
    AddText(manager, 0x0028, 0x1052, AttributeString::enumDS, {"-1024"});
    AddText(manager, 0x0028, 0x1053, AttributeString::enumDS, {"1"});
    AddText(manager, 0x4010, 0x103A, AttributeString::enumCS, {"V03"});

    // Shared functional groups: one item holding pixel measures and plane orientation.
    AttributeSequence shared;
    shared.SetTag(Tag(0x5200, 0x9229));
    shared.Allocate(1, nullptr);
    {
        AttributeManager& item = *shared[0];
        AttributeSequence measures;
        measures.SetTag(Tag(0x0028, 0x9110));
        measures.Allocate(1, nullptr);
        AddText(*measures[0], 0x0018, 0x0050, AttributeString::enumDS, {"1.25"});
        AddText(*measures[0], 0x0028, 0x0030, AttributeString::enumDS, {"0.976562", "0.976562"});
        item.AddAttribute(measures);
        AttributeSequence orientation;
        orientation.SetTag(Tag(0x0020, 0x9116));
        orientation.Allocate(1, nullptr);
        AddText(*orientation[0], 0x0020, 0x0037, AttributeString::enumDS, {"1", "0", "0", "0", "1", "0"});
        item.AddAttribute(orientation);
    }
    manager.AddAttribute(shared);

    // Per-frame functional groups: one item per frame with its plane position.
    AttributeSequence perFrame;
    perFrame.SetTag(Tag(0x5200, 0x9230));
    perFrame.Allocate(nFrames, nullptr);
    for (std::uint16_t z = 0; z < nFrames; ++z) {
        AttributeSequence position;
        position.SetTag(Tag(0x0020, 0x9113));
        position.Allocate(1, nullptr);
        AddText(*position[0], 0x0020, 0x0032, AttributeString::enumDS, {"-250", "-250", Decimal(z * 1.25)});
        perFrame[z]->AddAttribute(position);
    }
    manager.AddAttribute(perFrame);

    AttributePixelData* pPixels = new AttributePixelData();
    pPixels->SetTag(AttributePixelData::GetPixelDataTag());
    pPixels->AllocateUnsigned16(nColumns, nRows, nFrames, 1, 0);
    Array3DLarge<unsigned short>* pVolume = pPixels->GetUnsigned16();
    for (std::uint32_t z = 0; pVolume && z < nFrames; ++z) {
        unsigned short* p = pVolume->GetSlice(z)->GetBuffer();
        for (std::uint32_t y = 0; y < nRows; ++y)
            for (std::uint32_t x = 0; x < nColumns; ++x) *p++ = CTPixel(x, y, z, nColumns, nRows);
    }
    if (!manager.AddAttribute(static_cast<AttributeCommon*>(pPixels))) delete pPixels;
}

bool PixelsMatchCT(AttributeManager& manager, std::uint16_t nColumns, std::uint16_t nRows, std::uint16_t nFrames)
{
    AttributePixelData* pPixels = nullptr;
    if (!manager.FindAttribute(pPixels) || !pPixels) return false;
    const Array3DLarge<unsigned short>* pVolume = pPixels->GetUnsigned16();
    if (!pVolume || pVolume->GetDepth() != nFrames) return false;
    for (std::uint32_t z = 0; z < nFrames; ++z) {
        const Array2D<unsigned short>* pSlice = pVolume->GetSlice(z);
        if (!pSlice || pSlice->GetWidth() != nColumns || pSlice->GetHeight() != nRows) return false;
        const unsigned short* p = pSlice->GetBuffer();
        for (std::uint32_t y = 0; y < nRows; ++y)
            for (std::uint32_t x = 0; x < nColumns; ++x)
                if (*p++ != CTPixel(x, y, z, nColumns, nRows)) return false;
    }
    return true;
}

namespace {

bool SameAttribute(const AttributeCommon* pA, const AttributeCommon* pB)
{
    if (!pA || !pB) return false;
    // Pixel data: the same description (the pixels are compared on their own; the
    // VR of pixel data read from an encapsulated stream may be OB).
    if (auto a = dynamic_cast<const AttributePixelData*>(pA)) {
        auto b = dynamic_cast<const AttributePixelData*>(pB);
        return b && a->GetColumns() == b->GetColumns() && a->GetRows() == b->GetRows() &&
               a->GetNumberOfFrames() == b->GetNumberOfFrames() &&
               a->GetSamplesPerPixel() == b->GetSamplesPerPixel() &&
               a->GetBitsAllocated() == b->GetBitsAllocated() && a->GetBitsStored() == b->GetBitsStored() &&
               a->IsUnsigned() == b->IsUnsigned();
    }
    if (pA->GetVR() != pB->GetVR()) return false;
    if (auto a = dynamic_cast<const AttributeString*>(pA)) {
        auto b = dynamic_cast<const AttributeString*>(pB);
        return b && *a == *b;
    }
    if (auto a = dynamic_cast<const AttributeUnsignedInt16Bit*>(pA)) {
        auto b = dynamic_cast<const AttributeUnsignedInt16Bit*>(pB);
        return b && *a == *b;
    }
    // 32-bit pixel data: the same unsigned volume, slice by slice.
    if (auto a = dynamic_cast<const AttributePixelData32Bit*>(pA)) {
        auto b = dynamic_cast<const AttributePixelData32Bit*>(pB);
        const Array3DLarge<unsigned int>* va = a->GetUnsigned32();
        const Array3DLarge<unsigned int>* vb = b ? b->GetUnsigned32() : nullptr;
        if (!va || !vb || va->GetDepth() != vb->GetDepth()) return false;
        for (std::uint32_t z = 0; z < va->GetDepth(); ++z) {
            const Array2D<unsigned int>* sa = va->GetSlice(z);
            const Array2D<unsigned int>* sb = vb->GetSlice(z);
            const std::uint64_t n = std::uint64_t(sa->GetWidth()) * sa->GetHeight();
            if (sb->GetWidth() != sa->GetWidth() || sb->GetHeight() != sa->GetHeight() ||
                std::memcmp(sa->GetBuffer(), sb->GetBuffer(), n * sizeof(unsigned int)) != 0)
                return false;
        }
        return true;
    }
    if (auto a = dynamic_cast<const AttributeOther*>(pA)) {
        auto b = dynamic_cast<const AttributeOther*>(pB);
        return b && *a == *b;
    }
    if (auto a = dynamic_cast<const AttributeSequence*>(pA)) {
        auto b = dynamic_cast<const AttributeSequence*>(pB);
        return b && *a == *b;
    }
    return false;
}

std::string TagText(const Tag& tag)
{
    char text[32];
    std::snprintf(text, sizeof(text), "(%04X,%04X)", unsigned(tag.GetGroup()), unsigned(tag.GetElement()));
    return text;
}

}  // namespace

std::string CompareDataSets(AttributeManager& expected, AttributeManager& actual)
{
    std::string strDifferences;
    Array1D<AttributeManager::AttributeListEntry> vExpected, vActual;
    expected.GetAttributeList(vExpected, false);
    actual.GetAttributeList(vActual, false);
    for (std::uint32_t i = 0; i < vExpected.GetSize(); ++i) {
        const Tag& tag = vExpected[i].m_Tag;
        if (tag.GetGroup() == 0x0002) continue;
        AttributeCommon* pOther = nullptr;
        if (!actual.FindAttribute(tag, pOther, false) || !pOther)
            strDifferences += "missing " + TagText(tag) + "\n";
        else if (!SameAttribute(vExpected[i].m_pAttribute, pOther))
            strDifferences += "differs " + TagText(tag) + " VR " + std::string(pOther->GetVR().Get() ? pOther->GetVR().Get() : "") + "\n";
    }
    for (std::uint32_t i = 0; i < vActual.GetSize(); ++i) {
        const Tag& tag = vActual[i].m_Tag;
        if (tag.GetGroup() != 0x0002 && !expected.HasAttribute(tag)) strDifferences += "extra " + TagText(tag) + "\n";
    }
    return strDifferences;
}

std::string StringValue(AttributeManager& manager, std::uint16_t nGroup, std::uint16_t nElement)
{
    AttributeString a;
    if (!manager.GetAttribute(Tag(nGroup, nElement), a, false)) return std::string();
    DcsString value;
    if (!a.GetValue(value) || !value.Get()) return std::string();
    return value.Get();
}

bool HasError(const ErrorLog& errorlog, const std::string& text)
{
    return CountErrors(errorlog, text) > 0;
}

int CountErrors(const ErrorLog& errorlog, const std::string& text)
{
    int n = 0;
    for (int i = 0; i < errorlog.NumErrors(); ++i)
        if (ErrorLog::LineAsUTF8(errorlog.GetError(i)).find(text) != std::string::npos) ++n;
    return n;
}

std::string Errors(const ErrorLog& errorlog)
{
    std::string s;
    for (int i = 0; i < errorlog.NumErrors(); ++i) s += ErrorLog::LineAsUTF8(errorlog.GetError(i)) + "\n";
    return s;
}

// ---- Scratch folders and raw files ---------------------------------------------------

ScratchFolder::ScratchFolder()
{
    char name[] = "/tmp/zorva_dicosfile_XXXXXX";
    if (::mkdtemp(name)) m_strPath = std::string(name) + "/";
}

ScratchFolder::~ScratchFolder()
{
    if (m_strPath.empty()) return;
    std::error_code ec;
    std::filesystem::permissions(m_strPath, std::filesystem::perms::owner_all, ec);
    std::filesystem::remove_all(m_strPath, ec);
}

std::vector<unsigned char> ReadBytes(const std::string& strPath)
{
    std::ifstream in(strPath, std::ios::binary);
    return std::vector<unsigned char>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void WriteBytes(const std::string& strPath, const std::vector<unsigned char>& bytes)
{
    std::ofstream out(strPath, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

// ---- Hand-made streams ---------------------------------------------------------------

void ElementWriter::U16(std::uint16_t n)
{
    if (m_bBigEndian) {
        m_bytes.push_back(static_cast<unsigned char>(n >> 8));
        m_bytes.push_back(static_cast<unsigned char>(n));
    } else {
        m_bytes.push_back(static_cast<unsigned char>(n));
        m_bytes.push_back(static_cast<unsigned char>(n >> 8));
    }
}

void ElementWriter::U32(std::uint32_t n)
{
    if (m_bBigEndian) {
        U16(static_cast<std::uint16_t>(n >> 16));
        U16(static_cast<std::uint16_t>(n));
    } else {
        U16(static_cast<std::uint16_t>(n));
        U16(static_cast<std::uint16_t>(n >> 16));
    }
}

void ElementWriter::Raw(const void* p, std::size_t n)
{
    const unsigned char* b = static_cast<const unsigned char*>(p);
    m_bytes.insert(m_bytes.end(), b, b + n);
}

void ElementWriter::Header(std::uint16_t nGroup, std::uint16_t nElement, const char* pVR, std::uint32_t nLength)
{
    U16(nGroup);
    U16(nElement);
    if (!m_bExplicitVR) {
        U32(nLength);
        return;
    }
    Raw(pVR, 2);
    const std::string vr(pVR);
    if (vr == "OB" || vr == "OW" || vr == "SQ" || vr == "UN" || vr == "UT" || vr == "OF" || vr == "OD" ||
        vr == "OL") {
        U16(0);
        U32(nLength);
    } else {
        U16(static_cast<std::uint16_t>(nLength));
    }
}

void ElementWriter::Text(std::uint16_t nGroup, std::uint16_t nElement, const char* pVR, const std::string& strValue)
{
    std::string value = strValue;
    if (value.size() % 2) value += (std::string(pVR) == "UI" ? '\0' : ' ');
    Header(nGroup, nElement, pVR, static_cast<std::uint32_t>(value.size()));
    Raw(value.data(), value.size());
}

void ElementWriter::US(std::uint16_t nGroup, std::uint16_t nElement, std::uint16_t nValue)
{
    Header(nGroup, nElement, "US", 2);
    U16(nValue);
}

void ElementWriter::UL(std::uint16_t nGroup, std::uint16_t nElement, std::uint32_t nValue)
{
    Header(nGroup, nElement, "UL", 4);
    U32(nValue);
}

void ElementWriter::OB(std::uint16_t nGroup, std::uint16_t nElement, const std::vector<unsigned char>& value)
{
    Header(nGroup, nElement, "OB", static_cast<std::uint32_t>(value.size()));
    Raw(value.data(), value.size());
}

void ElementWriter::OW(std::uint16_t nGroup, std::uint16_t nElement, const std::vector<std::uint16_t>& value)
{
    Header(nGroup, nElement, "OW", static_cast<std::uint32_t>(value.size() * 2));
    for (std::uint16_t n : value) U16(n);
}

void ElementWriter::Sequence(std::uint16_t nGroup, std::uint16_t nElement,
                             const std::vector<std::vector<unsigned char>>& items)
{
    Header(nGroup, nElement, "SQ", 0xFFFFFFFFu);
    for (const std::vector<unsigned char>& item : items) {
        U16(0xFFFE);
        U16(0xE000);
        U32(0xFFFFFFFFu);
        Raw(item.data(), item.size());
        U16(0xFFFE);
        U16(0xE00D);
        U32(0);
    }
    U16(0xFFFE);
    U16(0xE0DD);
    U32(0);
}

std::vector<std::uint16_t> SmallPixels()
{
    std::vector<std::uint16_t> v;
    for (int i = 0; i < 24; ++i) v.push_back(static_cast<std::uint16_t>(i * 2731 + 1));
    return v;
}


std::vector<unsigned char> MakeStream(const StreamSpec& spec)
{
    const std::string& ts = spec.strTransferSyntax;
    const bool bImplicit = ts == "1.2.840.10008.1.2";
    const bool bBigEndian = ts == "1.2.840.10008.1.2.2";
    const bool bDeflated = ts == "1.2.840.10008.1.2.1.99";
    const std::string strInstance = "1.2.826.0.1.3680043.10.1085.77.1";

    // Data set.
    ElementWriter ds(!bImplicit, bBigEndian);
    ds.Text(0x0008, 0x0016, "UI", kCTImageSopClass);
    ds.Text(0x0008, 0x0018, "UI", strInstance);
    ds.Text(0x0008, 0x0060, "CS", "CT");
    ds.Text(0x0010, 0x0020, "LO", "OOI-7");
    {
        ElementWriter item(!bImplicit, bBigEndian);
        item.Text(0x0018, 0x0050, "DS", "2.5");
        item.Text(0x0028, 0x0030, "DS", "0.5\\0.5");
        ds.Sequence(0x0028, 0x9110, {item.Bytes()});
    }
    ds.US(0x0028, 0x0002, 1);
    ds.Text(0x0028, 0x0004, "CS", "MONOCHROME2");
    ds.US(0x0028, 0x0008, 2);  // Number of Frames is US in DICOS V03
    ds.US(0x0028, 0x0010, 3);
    ds.US(0x0028, 0x0011, 4);
    ds.US(0x0028, 0x0100, 16);
    ds.US(0x0028, 0x0101, 16);
    ds.US(0x0028, 0x0102, 15);
    ds.US(0x0028, 0x0103, 0);
    if (!spec.strDicosVersion.empty()) ds.Text(0x4010, 0x103A, "CS", spec.strDicosVersion);
    if (spec.bPixelData) ds.OW(0x7FE0, 0x0010, SmallPixels());

    // Meta group, always explicit VR little endian.
    ElementWriter meta(true, false);
    meta.OB(0x0002, 0x0001, {0x00, 0x01});
    meta.Text(0x0002, 0x0002, "UI", kCTImageSopClass);
    meta.Text(0x0002, 0x0003, "UI", strInstance);
    if (!spec.strMetaVersion.empty()) meta.Text(0x0002, 0x0004, "CS", spec.strMetaVersion);
    meta.Text(0x0002, 0x0010, "UI", ts);
    meta.Text(0x0002, 0x0012, "UI", "1.2.826.0.1.3680043.10.1085");
    meta.Text(0x0002, 0x0013, "SH", "TEST_1");

    std::vector<unsigned char> stream(128, 0);
    const char* pPrefix = spec.bGoodPrefix ? "DICM" : "DICN";
    for (int i = 0; i < 4; ++i) stream.push_back(static_cast<unsigned char>(pPrefix[i]));
    ElementWriter length(true, false);
    length.UL(0x0002, 0x0000, static_cast<std::uint32_t>(meta.Bytes().size()));
    stream.insert(stream.end(), length.Bytes().begin(), length.Bytes().end());
    stream.insert(stream.end(), meta.Bytes().begin(), meta.Bytes().end());
    if (bDeflated) {
        const std::vector<unsigned char> deflated = ZorvaTest::RawDeflate(ds.Bytes(), Z_BEST_COMPRESSION);
        stream.insert(stream.end(), deflated.begin(), deflated.end());
    } else {
        stream.insert(stream.end(), ds.Bytes().begin(), ds.Bytes().end());
    }
    return stream;
}

}  // namespace FileTest
}  // namespace ZORVA
