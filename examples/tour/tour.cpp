// The code tour of README.md, as one program: build a CT from a volume, write it, read it
// back, list the folder it was written to, then start a server on a free loopback port,
// send the CT to it with the client and receive it in a callback. README.md quotes parts
// of this file verbatim (scripts/check-readme.py checks that it does), and the test
// command builds and runs it (ctest -R tour).
//
//     zorva_tour [folder]
//
// The files go to a new folder below /tmp (or below the given folder), removed at the
// end. Exits 0 when every step gave back the pixels it started with.
#include <stdlib.h>

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <mutex>
#include <string>

#include "attributes/DicosData.h"
#include "core/ErrorLog.h"
#include "core/Filename.h"
#include "dicosfile/DicosFile.h"
#include "listing/DicosFileListing.h"
#include "memory/Array3DLarge.h"
#include "network/client/DcsClient.h"
#include "network/server/DcsServer.h"
#include "userapi/CT.h"

using namespace ZORVA;

namespace {

const std::uint32_t kWidth = 64, kHeight = 48, kDepth = 8;

// The stored value of voxel i of slice z: a ramp that differs in every slice.
unsigned short Voxel(std::uint32_t i, std::uint32_t z)
{
    return static_cast<unsigned short>((i * 7 + z * 311) % 4096);
}

// True when the CT holds one section with the tour's voxels.
bool HasTourVoxels(const CT& ct)
{
    if (ct.GetNumberOfSections() != 1) return false;
    const Array3DLarge<unsigned short>* pVolume = ct.GetSectionByIndex(0)->GetPixelData().GetUnsigned16();
    if (!pVolume || pVolume->GetDepth() != kDepth) return false;
    for (std::uint32_t z = 0; z < kDepth; ++z) {
        const Array2D<unsigned short>* pSlice = pVolume->GetSlice(z);
        if (!pSlice || pSlice->GetWidth() != kWidth || pSlice->GetHeight() != kHeight) return false;
        const unsigned short* p = pSlice->GetBuffer();
        for (std::uint32_t i = 0; i < kWidth * kHeight; ++i)
            if (p[i] != Voxel(i, z)) return false;
    }
    return true;
}

// A text value as printf takes it (an empty value may have no characters at all).
const char* Text(const DcsString& ds)
{
    return ds.Get() ? ds.Get() : "";
}

bool Fail(const char* pStep, const ErrorLog& errorlog)
{
    std::fprintf(stderr, "%s failed:\n%s\n", pStep, ErrorLog::LineAsUTF8(errorlog.GetErrorLog()).c_str());
    return false;
}

// ---- Build a CT from a volume ----------------------------------------------------------

bool BuildCT(CT& ct)
{
    ct.Initialize(ObjectOfInspectionModule::enumTypeBaggage, ImageCharacteristics::enumHighEnergy,
                  CTTypes::CTImage::enumVolume, ImagePixelMacro::enumMonochrome2);
    ct.SetOOIID(DcsLongString("BAG-0001"));
    ct.SetImageAcquisitionDuration(1.5);

    Array3DLarge<unsigned short> volume;
    if (!volume.Allocate(kWidth, kHeight, kDepth)) return false;
    for (std::uint32_t z = 0; z < kDepth; ++z) {
        unsigned short* p = volume.GetSlice(z)->GetBuffer();
        for (std::uint32_t i = 0; i < kWidth * kHeight; ++i) p[i] = Voxel(i, z);
    }
    // The section takes the volume's slices over: no pixel is copied.
    Section* pSection = ct.AddSection(volume, MemoryPolicy::OWNS_SLICES, Array3DLargeBase::EARLY_OUT);
    if (!pSection) return false;
    pSection->SetSpacingInMM(0.8f, 0.8f, 1.25f);
    pSection->SetRescaleIntercept(-1024.0f);
    return true;
}

// ---- Write it, read it back -------------------------------------------------------------

bool WriteAndReadBack(CT& ct, const Folder& folder)
{
    ErrorLog errorlog;
    const Filename file(folder, "ct.dcs");
    if (!ct.Write(file, errorlog, DicosFile::enumLosslessJPEG)) return Fail("Write", errorlog);

    CT readBack;
    if (!readBack.Read(file, errorlog, nullptr)) return Fail("Read", errorlog);
    const Section* pSection = readBack.GetSectionByIndex(0);
    const Array3DLarge<unsigned short>* pVoxels = pSection->GetPixelData().GetUnsigned16();
    std::printf("read %s: %u x %u x %u voxels\n", file.GetFullPath().c_str(), pVoxels->GetWidth(),
                pVoxels->GetHeight(), pVoxels->GetDepth());
    return HasTourVoxels(readBack);
}

// ---- List a folder ----------------------------------------------------------------------

bool ListFolder(const Folder& folder)
{
    DicosFileListing listing;
    Array1D<std::pair<Filename, ErrorLog> > failures;  // a (file, log) pair per file that did not read
    if (!listing.FindDicosFiles(folder, true, failures)) return false;

    std::uint32_t nCTs = 0;
    for (std::uint32_t o = 0; o < listing.GetNumberOfObjectsOfInspection(); ++o) {
        const DicosFileListing::ObjectOfInspection& ooi = listing[o];
        for (std::uint32_t s = 0; s < ooi.GetNumberOfScans(); ++s) {
            const DicosFileListing::Scan& scan = ooi[s];
            for (std::uint32_t r = 0; r < scan.GetNumberOfSeries(); ++r) {
                const DicosFileListing::Series& series = scan[r];
                for (std::uint32_t i = 0; i < series.GetNumberOfInstances(); ++i) {
                    const DicosFileListing::SopInstance& instance = series[i];
                    std::printf("OOI %s: instance %s\n", Text(ooi.GetID()), Text(instance.GetUID()));
                    if (!instance.IsCT()) continue;
                    CT ct;  // every file of the instance, read into one scan
                    Array1D<std::pair<Filename, ErrorLog> > logs;
                    if (ct.Read(instance, logs, nullptr) && HasTourVoxels(ct)) ++nCTs;
                }
            }
        }
    }
    return nCTs == 1 && failures.GetSize() == 0;
}

// ---- Receive in a callback --------------------------------------------------------------

// The server calls it on its delivery thread, one data set at a time, with the CT built
// from what arrived; the CT is freed when the call returns unless the callback takes it.
class Receiver : public Network::IReceiveCallback {
public:
    using Network::IReceiveCallback::OnReceiveDicosFile;

    void OnReceiveDicosFile(Utils::DicosData<CT>& data, ErrorLog&) override
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_pCT.reset(data.TakeData());
        m_arrived.notify_all();
    }
    // What does not make a CT arrives as an attribute tree, with the reason in the log.
    void OnReceiveDicosFile(Utils::DicosData<AttributeManager>&, ErrorLog& errorlog) override
    {
        Fail("Receive", errorlog);
    }
    void OnReceiveDicosFileError(ErrorLog& errorlog, Utils::SessionData&) override { Fail("Receive", errorlog); }

    // The CT received, or null when none came within the time given.
    std::unique_ptr<CT> Wait(std::chrono::seconds timeout)
    {
        std::unique_lock<std::mutex> lock(m_mutex);
        m_arrived.wait_for(lock, timeout, [this] { return m_pCT != nullptr; });
        return std::move(m_pCT);
    }

private:
    std::mutex m_mutex;
    std::condition_variable m_arrived;
    std::unique_ptr<CT> m_pCT;
};

// ---- Send to a server -------------------------------------------------------------------

bool Send(CT& ct, int nPort)
{
    Network::DcsClient client;
    client.SetServerPortandIP(nPort, DcsString("127.0.0.1"));
    client.SetSourceApplication(DcsApplicationEntity("TOUR_CLIENT"));
    client.SetDestinationApplication(DcsApplicationEntity("TOUR_SERVER"));
    client.SetReadTimeoutInMilliseconds(10000);

    ErrorLog errorlog;
    const bool bSent = client.ConnectToServer() && ct.SendOverNetwork(client, errorlog);
    client.DisconnectFromServer();
    if (!bSent) errorlog.AddError(client.GetErrorLog().GetErrorLog());
    return bSent || Fail("Send", errorlog);
}

bool SendAndReceive(CT& ct)
{
    Receiver receiver;
    Network::DcsServer server;
    server.SetIP(DcsString("127.0.0.1"));
    server.SetPort(0);  // any free port
    server.SetApplicationName(DcsApplicationEntity("TOUR_SERVER"));
    if (!server.StartListening(receiver, nullptr, Network::IDcsServer::enumMethodUserAPI, false)) return false;

    const bool bSent = Send(ct, server.GetPort());
    std::unique_ptr<CT> pReceived = bSent ? receiver.Wait(std::chrono::seconds(30)) : nullptr;
    server.StopListening();
    std::printf("received: %s\n", pReceived ? "a CT" : "nothing");
    return pReceived && HasTourVoxels(*pReceived);
}

}  // namespace

int main(int argc, char** argv)
{
    std::string strFolder = std::string(argc > 1 ? argv[1] : "/tmp") + "/zorva_tour_XXXXXX";
    if (!::mkdtemp(&strFolder[0])) {
        std::fprintf(stderr, "cannot make a folder %s\n", strFolder.c_str());
        return 1;
    }
    const Folder folder(strFolder);

    CT ct;
    const bool bBuilt = BuildCT(ct);
    const bool bFiles = bBuilt && WriteAndReadBack(ct, folder) && ListFolder(folder);
    const bool bNetwork = bBuilt && SendAndReceive(ct);
    std::error_code error;
    std::filesystem::remove_all(strFolder, error);

    std::printf("build %s, files %s, network %s\n", bBuilt ? "ok" : "FAILED", bFiles ? "ok" : "FAILED",
                bNetwork ? "ok" : "FAILED");
    return bBuilt && bFiles && bNetwork ? 0 : 1;
}
