// The main example: builds a user-level CT (a 512 x 512 x 16 uint16 volume
// holding a simple phantom, as one section with its geometry, rescale and X-ray
// values, and the usual DICOS scan, series and equipment values), writes it in every
// transfer syntax the toolkit writes, reads each file back into sections, and prints
// file sizes, write and read times and whether the pixels and geometry match. Then it
// starts the toolkit's server on a free loopback port, sends the CT with the toolkit's
// client, prints what the receiving callback got (object kind, sections, frames, MB/s)
// and stops the server.
//
//     zorva_example [--keep] [folder]
//
// The files go to a new folder below /tmp (or below the given folder) that is
// removed at the end unless --keep is given.
#include <stdlib.h>
#include <unistd.h>

#include <chrono>
#include <cmath>
#include <condition_variable>
#include <mutex>
#include <cstdio>
#include <cstring>
#include <string>

#include "core/DcsValueTypes.h"
#include "core/ErrorLog.h"
#include "core/File.h"
#include "core/Filename.h"
#include "core/MemoryFile.h"
#include "dicosfile/DicosFile.h"
#include "memory/Array2D.h"
#include "attributes/DicosData.h"
#include "memory/Array3DLarge.h"
#include "network/client/DcsClient.h"
#include "network/server/DcsServer.h"
#include "userapi/CT.h"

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

const float kPixelSpacing = 0.9765625f, kSliceSpacing = 1.5f;

// The scan: its shared values, then one section whose volume is the phantom, handed
// over without a copy.
bool BuildCT(CT& ct)
{
    ct.Initialize(ObjectOfInspectionModule::enumTypeBaggage, ImageCharacteristics::enumHighEnergy,
                  CTTypes::CTImage::enumVolume, ImagePixelMacro::enumMonochrome2);
    ct.SetOOIID(DcsLongString("BAG-0001"));
    ct.SetScanType(GeneralScanModule::enumOperational);
    ct.SetDeviceManufacturer(DcsLongString("Zorva Example Scanner"));
    ct.SetImageAcquisitionDuration(0.8);
    ct.SetInstanceNumber(1);
    ct.GenerateFrameOfReferenceUID();

    Array3DLarge<unsigned short> volume;
    if (!volume.Allocate(kColumns, kRows, kFrames)) return false;
    for (std::uint32_t z = 0; z < kFrames; ++z) {
        unsigned short* p = volume.GetSlice(z)->GetBuffer();
        for (int y = 0; y < kRows; ++y)
            for (int x = 0; x < kColumns; ++x) *p++ = Phantom(x, y, int(z));
    }
    Section* pSection = ct.AddSection(volume, MemoryPolicy::OWNS_SLICES, Array3DLargeBase::EARLY_OUT);
    if (!pSection) return false;
    pSection->SetSpacingInMM(kPixelSpacing, kPixelSpacing, kSliceSpacing);
    pSection->SetSliceThickness(kSliceSpacing);
    pSection->SetPositionInMM(-250.0f, -250.0f, 0.0f);
    pSection->SetRescaleIntercept(-1024.0f);
    pSection->SetRescaleType(DcsLongString("HU"));
    pSection->SetKVP(160.0f);
    pSection->SetFocalSpotSizeInMM(0.7f);
    pSection->SetFilterType(CTTypes::CTXRayDetails::enumFlat);
    pSection->SetFilterMaterial(CTTypes::CTXRayDetails::enumCopper);
    return true;
}

// True when the CT read back is one section holding the phantom at its place.
bool SectionsMatch(const CT& ct)
{
    if (ct.GetNumberOfSections() != 1) return false;
    const Section& section = *ct.GetSectionByIndex(0);
    if (std::fabs(section.GetSliceSpacing() - kSliceSpacing) > 1e-4f || section.GetPositionZ() != 0.0f ||
        std::fabs(section.GetRescaleIntercept() + 1024.0f) > 1e-4f)
        return false;
    const Array3DLarge<unsigned short>* pVolume = section.GetPixelData().GetUnsigned16();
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

// ---- The network part ------------------------------------------------------------------

// What the server's callback received: the kind of object, its sections and frames, the
// data set's size and receiving time, or an error.
class ReceivedCT : public Network::IReceiveCallback {
public:
    using Network::IReceiveCallback::OnReceiveDicosFile;

    void OnReceiveDicosFile(Utils::DicosData<CT>& data, ErrorLog&) override
    {
        std::uint32_t nFrames = 0;
        const std::uint32_t nSections = data.m_pData ? data.m_pData->GetNumberOfSections() : 0;
        for (std::uint32_t i = 0; i < nSections; ++i) {
            const Array3DLarge<unsigned short>* pVolume =
                data.m_pData->GetSectionByIndex(i)->GetPixelData().GetUnsigned16();
            nFrames += pVolume ? pVolume->GetDepth() : 0;
        }
        Done("CT (user level)", nSections, nFrames, data.GetDataSize(), data.GetTransferDuration(),
             data.m_pData && SectionsMatch(*data.m_pData));
    }
    void OnReceiveDicosFile(Utils::DicosData<AttributeManager>& data, ErrorLog& errorlog) override
    {
        (void)data;
        m_strError = ErrorLog::LineAsUTF8(errorlog.GetErrorLog());
        Done("attribute tree", 0, 0, data.GetDataSize(), data.GetTransferDuration(), false);
    }
    void OnReceiveDicosFileError(ErrorLog& errorlog, Utils::SessionData&) override
    {
        m_strError = ErrorLog::LineAsUTF8(errorlog.GetErrorLog());
        Done("error", 0, 0, 0, 0, false);
    }

    // Waits at most nSeconds for the delivery.
    bool Wait(int nSeconds)
    {
        std::unique_lock<std::mutex> lock(m_mutex);
        return m_wake.wait_for(lock, std::chrono::seconds(nSeconds), [this] { return m_bDone; });
    }

    std::string m_strKind, m_strError;
    std::uint32_t m_nSections = 0, m_nFrames = 0;
    std::uint64_t m_nBytes = 0, m_nMicroseconds = 0;
    bool m_bMatch = false;

private:
    void Done(const char* pKind, std::uint32_t nSections, std::uint32_t nFrames, std::uint64_t nBytes,
              std::uint64_t nMicroseconds, bool bMatch)
    {
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            m_strKind = pKind;
            m_nSections = nSections;
            m_nFrames = nFrames;
            m_nBytes = nBytes;
            m_nMicroseconds = nMicroseconds;
            m_bMatch = bMatch;
            m_bDone = true;
        }
        m_wake.notify_all();
    }
    std::mutex m_mutex;
    std::condition_variable m_wake;
    bool m_bDone = false;
};

// Starts the server on a free port of 127.0.0.1 at the user level, sends the CT with the
// client and reports what arrived; true when the CT arrived whole.
bool SendAndReceive(CT& ct)
{
    ReceivedCT received;
    Network::DcsServer server;
    if (!server.SetIP(DcsString("127.0.0.1")) || !server.SetPort(0) ||
        !server.SetApplicationName(DcsApplicationEntity("ZORVA_SERVER")) ||
        !server.StartListening(received, nullptr, Network::IDcsServer::enumMethodUserAPI, false)) {
        DcsString strLog;
        server.GetErrorLog(strLog);
        std::printf("The server did not start: %s\n", strLog.Get() ? strLog.Get() : "");
        return false;
    }
    const int nPort = server.GetPort();
    std::printf("\nServer listening on 127.0.0.1:%d; sending the CT with the toolkit's client\n", nPort);
    ErrorLog errorlog;
    Network::DcsClient client;
    bool bSent = client.SetServerPortandIP(nPort, DcsString("127.0.0.1")) &&
                 client.SetSourceApplication(DcsApplicationEntity("ZORVA_EXAMPLE")) &&
                 client.SetDestinationApplication(DcsApplicationEntity("ZORVA_SERVER"));
    const auto start = std::chrono::steady_clock::now();
    // The CT connects nothing itself: the client is connected, the CT opens the DICOS
    // session for its SOP class and stores one data set per group of sections.
    bSent = bSent && client.ConnectToServer() && ct.SendOverNetwork(client, errorlog);
    client.DisconnectFromServer();
    const double dSendMs = MillisecondsSince(start);
    if (!bSent) errorlog.AddError(client.GetErrorLog().GetErrorLog());
    const bool bArrived = bSent && received.Wait(30);
    server.StopListening();
    if (!bSent) {
        const DcsString strLog = errorlog.GetErrorLog();
        std::printf("The send failed:\n%s\n", strLog.Get() ? strLog.Get() : "");
        return false;
    }
    if (!bArrived) {
        std::printf("Nothing arrived within 30 s\n");
        return false;
    }
    const double dMB = received.m_nBytes / 1e6;
    std::printf("Received: %s, %u section(s), %u frame(s), %.1f MB on the wire in %.1f ms (%.0f MB/s receiving, %.0f MB/s "
                "end to end), pixels %s\n",
                received.m_strKind.c_str(), unsigned(received.m_nSections), unsigned(received.m_nFrames), dMB,
                received.m_nMicroseconds / 1000.0,
                received.m_nMicroseconds ? dMB / (received.m_nMicroseconds / 1e6) : 0.0,
                dSendMs > 0 ? dMB / (dSendMs / 1000.0) : 0.0, received.m_bMatch ? "match" : "DIFFER");
    if (!received.m_strError.empty()) std::printf("%s", received.m_strError.c_str());
    std::printf("Server stopped\n");
    return received.m_bMatch;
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

    std::printf("Building a CT: one section, %u x %u x %u uint16 phantom (%.1f MiB of pixels)\n", unsigned(kColumns),
                unsigned(kRows), unsigned(kFrames), kColumns * kRows * kFrames * 2.0 / (1024.0 * 1024.0));
    CT ct;
    if (!BuildCT(ct)) {
        std::fprintf(stderr, "Cannot build the phantom\n");
        return 1;
    }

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
    std::printf("%-32s %12s %10s %10s  %s\n", "Transfer syntax", "File bytes", "Write ms", "Read ms", "Sections");
    int nFailures = 0;
    for (const auto& s : syntaxes) {
        const Filename filename(folder, s.pFile);
        ErrorLog errorlog;

        auto start = std::chrono::steady_clock::now();
        const bool bWritten = ct.Write(filename, errorlog, s.nSyntax);
        const double dWrite = MillisecondsSince(start);

        CT readBack;
        start = std::chrono::steady_clock::now();
        const bool bRead = bWritten && readBack.Read(filename, errorlog, nullptr);
        const double dRead = MillisecondsSince(start);

        const bool bMatch = bRead && SectionsMatch(readBack);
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

    std::printf("\n%s\n", nFailures == 0 ? "Every transfer syntax reproduced the section exactly."
                                         : "Some transfer syntaxes failed; see the messages above.");
    if (!SendAndReceive(ct)) ++nFailures;
    return nFailures == 0 ? 0 : 1;
}
