// The main example: builds a CT-like data set (a 512 x 512 x 16 uint16 volume
// holding a simple phantom, with the usual CT and DICOS header attributes),
// writes it in every transfer syntax the toolkit writes, reads each file back,
// and prints file sizes, write and read times and whether the pixels match.
//
//     zorva_example [--keep] [folder]
//
// The files go to a new folder below /tmp (or below the given folder) that is
// removed at the end unless --keep is given.
#include <stdlib.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <string>

#include "attributes/AttributeManager.h"
#include "attributes/AttributeNumeric.h"
#include "attributes/AttributePixelData.h"
#include "attributes/AttributeSequence.h"
#include "attributes/AttributeString.h"
#include "core/DcsValueTypes.h"
#include "core/ErrorLog.h"
#include "core/File.h"
#include "core/Filename.h"
#include "dicosfile/DicosFile.h"
#include "memory/Array2D.h"
#include "memory/Array3DLarge.h"

using namespace ZORVA;

namespace {

const std::uint16_t kColumns = 512, kRows = 512, kFrames = 16;

// ---- The phantom ---------------------------------------------------------------------

// Stored value (CT number + 1024) of the phantom at (x, y) in slice z: air, a
// water cylinder with a plastic shell, and in it a bone rod, a lower-density
// insert and a small metal bead that moves through the slices.
std::uint16_t Phantom(int x, int y, int z)
{
    const double cx = kColumns / 2.0, cy = kRows / 2.0;
    const double dx = x - cx, dy = y - cy;
    const double r2 = dx * dx + dy * dy;
    int hu = -1000;                                       // air
    if (r2 < 230.0 * 230.0) hu = 100;                     // shell
    if (r2 < 220.0 * 220.0) hu = 0 + ((x * 7 + y * 3 + z) % 9) - 4;  // water with a little noise
    const double bx = dx + 90.0, by = dy - 40.0;
    if (bx * bx + by * by < 35.0 * 35.0) hu = 1200;       // bone rod
    const double ix = dx - 80.0, iy = dy + 60.0;
    if (ix * ix / (60.0 * 60.0) + iy * iy / (30.0 * 30.0) < 1.0) hu = -300;  // low-density insert
    const double mx = dx - 20.0, my = dy - 100.0 + 6.0 * z;
    if (mx * mx + my * my < 6.0 * 6.0) hu = 3000;         // metal bead
    return static_cast<std::uint16_t>(hu + 1024);
}

void AddText(AttributeManager& manager, std::uint16_t g, std::uint16_t e, AttributeString::STRING_VR vr,
             const char* pValue)
{
    Array1D<DcsString> values;
    // Multiple values are separated by '\'.
    std::string text(pValue);
    std::size_t start = 0;
    for (;;) {
        const std::size_t end = text.find('\\', start);
        values.Add(DcsString(text.substr(start, end - start).c_str()));
        if (end == std::string::npos) break;
        start = end + 1;
    }
    AttributeString attribute;
    attribute.SetValue(values, vr);
    attribute.SetTag(Tag(g, e));
    manager.AddAttribute(attribute);
}

void AddUS(AttributeManager& manager, std::uint16_t g, std::uint16_t e, std::uint16_t n)
{
    AttributeUnsignedInt16Bit attribute;
    attribute.SetValue(n);
    attribute.SetTag(Tag(g, e));
    manager.AddAttribute(attribute);
}

void BuildCT(AttributeManager& manager)
{
    const DcsUniqueIdentifier instance = DcsUniqueIdentifier::CreateGUID();
    const DcsUniqueIdentifier series = DcsUniqueIdentifier::CreateGUID();
    const DcsUniqueIdentifier scan = DcsUniqueIdentifier::CreateGUID();
    const DcsDate today = DcsDate::Today();
    const DcsTime now = DcsTime::Now();

    AddText(manager, 0x0008, 0x0008, AttributeString::enumCS, "ORIGINAL\\PRIMARY\\VOLUME\\NONE");
    AddText(manager, 0x0008, 0x0016, AttributeString::enumUI, "1.2.840.10008.5.1.4.1.1.501.1");  // DICOS CT image
    AddText(manager, 0x0008, 0x0018, AttributeString::enumUI, instance.Get());
    AddText(manager, 0x0008, 0x0020, AttributeString::enumDA, today.Get());
    AddText(manager, 0x0008, 0x0030, AttributeString::enumTM, now.Get());
    AddText(manager, 0x0008, 0x0060, AttributeString::enumCS, "CT");
    AddText(manager, 0x0008, 0x0070, AttributeString::enumLO, "Zorva Example Scanner");
    AddText(manager, 0x0010, 0x0020, AttributeString::enumLO, "BAG-0001");
    AddText(manager, 0x0018, 0x0050, AttributeString::enumDS, "1.5");
    AddText(manager, 0x0018, 0x0060, AttributeString::enumDS, "160");
    AddText(manager, 0x0020, 0x000D, AttributeString::enumUI, scan.Get());
    AddText(manager, 0x0020, 0x000E, AttributeString::enumUI, series.Get());
    AddText(manager, 0x0020, 0x0013, AttributeString::enumIS, "1");
    AddUS(manager, 0x0028, 0x0002, 1);
    AddText(manager, 0x0028, 0x0004, AttributeString::enumCS, "MONOCHROME2");
    AddUS(manager, 0x0028, 0x0008, kFrames);  // Number of Frames is US in DICOS V03
    AddUS(manager, 0x0028, 0x0010, kRows);
    AddUS(manager, 0x0028, 0x0011, kColumns);
    AddUS(manager, 0x0028, 0x0100, 16);
    AddUS(manager, 0x0028, 0x0101, 16);
    AddUS(manager, 0x0028, 0x0102, 15);
    AddUS(manager, 0x0028, 0x0103, 0);
    AddText(manager, 0x0028, 0x1052, AttributeString::enumDS, "-1024");
    AddText(manager, 0x0028, 0x1053, AttributeString::enumDS, "1");
    AddText(manager, 0x4010, 0x103A, AttributeString::enumCS, "V03");

    // Shared functional groups: pixel spacing and slice thickness.
    AttributeSequence shared;
    shared.SetTag(Tag(0x5200, 0x9229));
    shared.Allocate(1, nullptr);
    AttributeSequence measures;
    measures.SetTag(Tag(0x0028, 0x9110));
    measures.Allocate(1, nullptr);
    AddText(*measures[0], 0x0018, 0x0050, AttributeString::enumDS, "1.5");
    AddText(*measures[0], 0x0028, 0x0030, AttributeString::enumDS, "0.9765625\\0.9765625");
    shared[0]->AddAttribute(measures);
    manager.AddAttribute(shared);

    // The pixels, filled in place and handed to the data set without a copy.
    AttributePixelData* pPixels = new AttributePixelData();
    pPixels->SetTag(AttributePixelData::GetPixelDataTag());
    pPixels->AllocateUnsigned16(kColumns, kRows, kFrames, 1, 0);
    Array3DLarge<unsigned short>* pVolume = pPixels->GetUnsigned16();
    for (std::uint32_t z = 0; pVolume && z < kFrames; ++z) {
        unsigned short* p = pVolume->GetSlice(z)->GetBuffer();
        for (int y = 0; y < kRows; ++y)
            for (int x = 0; x < kColumns; ++x) *p++ = Phantom(x, y, int(z));
    }
    if (!manager.AddAttribute(static_cast<AttributeCommon*>(pPixels))) delete pPixels;
}

// True when the data set's 16-bit pixels are the phantom's.
bool PixelsMatch(AttributeManager& manager)
{
    AttributePixelData* pPixels = nullptr;
    if (!manager.FindAttribute(pPixels) || !pPixels) return false;
    const Array3DLarge<unsigned short>* pVolume = pPixels->GetUnsigned16();
    if (!pVolume || pVolume->GetDepth() != kFrames) return false;
    for (std::uint32_t z = 0; z < kFrames; ++z) {
        const Array2D<unsigned short>* pSlice = pVolume->GetSlice(z);
        if (!pSlice || pSlice->GetWidth() != kColumns || pSlice->GetHeight() != kRows) return false;
        const unsigned short* p = pSlice->GetBuffer();
        for (int y = 0; y < kRows; ++y)
            for (int x = 0; x < kColumns; ++x)
                if (*p++ != Phantom(x, y, int(z))) return false;
    }
    return true;
}

double MillisecondsSince(std::chrono::steady_clock::time_point start)
{
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}

std::uint64_t FileSize(const Filename& filename)
{
    File file;
    if (!file.Open(filename, IFile::enumModeRead)) return 0;
    return file.GetSize();
}

}  // namespace

int main(int argc, char** argv)
{
    bool bKeep = false;
    std::string strBase = "/tmp";
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--keep") == 0) bKeep = true;
        else strBase = argv[i];
    }
    std::string strTemplate = strBase + "/zorva_example_XXXXXX";
    if (!::mkdtemp(&strTemplate[0])) {
        std::fprintf(stderr, "Cannot create a folder below %s\n", strBase.c_str());
        return 1;
    }
    const Folder folder(strTemplate);

    std::printf("Building a CT data set: %u x %u x %u uint16 phantom (%.1f MiB of pixels)\n", unsigned(kColumns),
                unsigned(kRows), unsigned(kFrames), kColumns * kRows * kFrames * 2.0 / (1024.0 * 1024.0));
    AttributeManager ct;
    BuildCT(ct);

    const struct
    {
        DicosFile::TRANSFER_SYNTAX nSyntax;
        const char* pName;
        const char* pFile;
    } syntaxes[] = {
        {DicosFile::enumLittleEndianExplicit, "Explicit VR Little Endian", "ct_explicit.dcs"},
        {DicosFile::enumLittleEndianExplicitExtended, "Explicit VR LE, 64-bit lengths", "ct_extended.dcs"},
        {DicosFile::enumLittleEndianImplicit, "Implicit VR Little Endian", "ct_implicit.dcs"},
        {DicosFile::enumLosslessJPEG, "JPEG Lossless (first order)", "ct_jpeg.dcs"},
        {DicosFile::enumLosslessRLE, "RLE Lossless", "ct_rle.dcs"},
    };

    std::printf("Files in %s\n\n", folder.GetFullFolder().c_str());
    std::printf("%-32s %12s %10s %10s  %s\n", "Transfer syntax", "File bytes", "Write ms", "Read ms", "Pixels");
    int nFailures = 0;
    for (const auto& s : syntaxes) {
        const Filename filename(folder, s.pFile);
        ErrorLog errorlog;

        auto start = std::chrono::steady_clock::now();
        const bool bWritten = DicosFile::Write(filename, errorlog, ct, s.nSyntax);
        const double dWrite = MillisecondsSince(start);

        AttributeManager readBack;
        start = std::chrono::steady_clock::now();
        const bool bRead = bWritten && DicosFile::Read(filename, errorlog, readBack);
        const double dRead = MillisecondsSince(start);

        const bool bMatch = bRead && PixelsMatch(readBack);
        std::printf("%-32s %12llu %10.1f %10.1f  %s\n", s.pName,
                    static_cast<unsigned long long>(bWritten ? FileSize(filename) : 0), dWrite, bRead ? dRead : 0.0,
                    !bWritten ? "write failed" : !bRead ? "read failed" : bMatch ? "match" : "DIFFER");
        if (!bMatch) {
            ++nFailures;
            std::printf("%s", ErrorLog::LineAsUTF8(errorlog.GetErrorLog()).c_str());
        }
        if (!bKeep) filename.Delete();
    }
    if (!bKeep) ::rmdir(folder.GetFullFolder().c_str());

    std::printf("\n%s\n", nFailures == 0 ? "Every transfer syntax reproduced the pixels exactly."
                                         : "Some transfer syntaxes failed; see the messages above.");
    return nFailures == 0 ? 0 : 1;
}
