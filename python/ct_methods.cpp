// The methods of the CT scan for Python, bound on ZORVA::CT (CT inherits them): files,
// the image and scan values, sections and iteration.
//
// Sections: a section the scan lends is a view of the scan (ct_group.h). AddSection from
// a Volume under OWNS_SLICES takes the source's slices over and leaves the source empty
// (BufferError while it is exported); under DOES_NOT_OWN_SLICES the section refers to
// the source's slices, so the scan keeps the source alive, counted as lent (the source
// cannot be freed or reallocated meanwhile), until the scan no longer holds that section.
// Read, Initialize, FreeMemory and SetNumberOfSections free or rebuild the sections.

#include <cstdint>
#include <initializer_list>
#include <unordered_map>
#include <utility>
#include <vector>

#include <pybind11/pybind11.h>

#include "memory/IMemoryManager.h"
#include "core/ClientMetrics.h"
#include "core/MemoryFile.h"
#include "network/client/DcsClient.h"
#include "network/client/DcsClientManager.h"
#include "userapi/CT.h"

#include "Steps.h"
#include "common/Binding.h"
#include "common/LogList.h"
#include "common/MemoryManagerArg.h"
#include "common/Registry.h"
#include "common/ScanTrampoline.h"
#include "ct_group.h"

using namespace ZORVA;

namespace pyzorva {

namespace {

// A source volume a section of a scan refers to.
struct LentSource
{
    const Section* pSection = nullptr;
    const void* pSource = nullptr;
    py::object source; // keeps the source's wrapper alive
};

struct ScanLending
{
    std::vector<LentSource> sources;
    py::object weakref; // its callback releases every source when the scan's wrapper goes
};

// Reached with the interpreter lock held only; never destroyed (see Registry.cpp).
std::unordered_map<const CT*, ScanLending>& Lending()
{
    static auto* pMap = new std::unordered_map<const CT*, ScanLending>;
    return *pMap;
}

void ReleaseSources(std::vector<LentSource>& sources)
{
    std::vector<LentSource> released = std::move(sources);
    sources.clear();
    for (LentSource& s : released)
        ReleaseLent(s.pSource);
}

// The record of `ct`, made on first use; released with the scan's wrapper.
ScanLending& LendingOf(CT& ct, py::handle ctWrapper)
{
    auto it = Lending().find(&ct);
    if (it == Lending().end())
    {
        const CT* pCT = &ct;
        ScanLending lending;
        // Called when the scan's wrapper is gone: the scan's sections no longer exist.
        lending.weakref = py::weakref(ctWrapper, py::cpp_function([pCT](py::handle) {
                                          auto found = Lending().find(pCT);
                                          if (found == Lending().end())
                                              return;
                                          ScanLending gone = std::move(found->second);
                                          Lending().erase(found);
                                          ReleaseSources(gone.sources);
                                      }));
        it = Lending().emplace(pCT, std::move(lending)).first;
    }
    return it->second;
}

void Lend(CT& ct, py::handle ctWrapper, const Section* pSection, const void* pSource, py::handle sourceWrapper)
{
    ScanLending& lending = LendingOf(ct, ctWrapper);
    AddLent(pSource);
    lending.sources.push_back({pSection, pSource, py::reinterpret_borrow<py::object>(sourceWrapper)});
}

DcsString OptionalString(const py::object& value)
{
    return value.is_none() ? DcsString() : Unwrap<DcsString>(value);
}

// True when `obj` is one of the members of its enumeration (objects every user shares).
bool IsMember(py::handle obj)
{
    py::dict members = py::type::handle_of(obj).attr("__members__");
    for (auto item : members)
        if (item.second.is(obj))
            return true;
    return false;
}

void RequireSourceUnexported(Volume& src) { RequireVolumeUnexported(src); }

template <typename T> void RequireSourceUnexported(Array3DLarge<T>& src)
{
    RequireNoExports(&src);
    for (std::uint32_t k = 0; k < src.GetDepth(); ++k)
        RequireNoExports(src.GetSlice(k));
}

// AddSection from a Volume or an Array3DLarge: the slices are taken over (the source is
// left empty) when both the section and the source own their slices; otherwise, when the
// section refers to the source's slices, the scan keeps the source alive and lent.
template <typename Source>
py::object AddSourceSection(Ref<CT> ct, Ref<Source> vol, MemoryPolicy::VOLUME_MEMORY_POLICY nMemPolicy,
                            Array3DLargeBase::ADD_SLICE_FAILURE_POLICY nFailurePolicy)
{
    Source& src = *vol;
    const bool bMove = nMemPolicy == MemoryPolicy::OWNS_SLICES && src.GetMemoryPolicy() == MemoryPolicy::OWNS_SLICES;
    if (bMove)
        RequireSourceUnexported(src);
    Section* pSection = ct->AddSection(src, nMemPolicy, nFailurePolicy);
    if (!pSection)
        return py::none();
    if (bMove)
    {
        // The section owns the pixels now: the source lets go of its slices.
        BumpGeneration(&src);
        src.FreeMemory();
        src.SetMemoryPolicy(MemoryPolicy::OWNS_SLICES);
    }
    else if (pSection->GetPixelData().GetMemoryPolicy() != MemoryPolicy::OWNS_SLICES)
        Lend(*ct, ct.wrapper(), pSection, &src, vol.wrapper());
    return SectionView(pSection, ct.get(), ct.wrapper());
}

// The scan, its sections and their volumes: busy while a call reads them without the
// interpreter lock (another thread's call on one of them raises RuntimeError).
std::vector<const void*> ScanParts(CT& ct, std::initializer_list<const void*> arguments)
{
    std::vector<const void*> parts(arguments);
    parts.push_back(&ct);
    for (std::uint32_t i = 0; i < ct.GetNumberOfSections(); ++i)
        if (Section* pSection = ct.GetSectionByIndex(static_cast<int>(i)))
        {
            parts.push_back(pSection);
            parts.push_back(&pSection->GetPixelData());
        }
    return parts;
}

// Reads and writes run without the interpreter lock (the scan, its sections and the
// arguments busy meanwhile); the virtual call still reaches a subclass's override.
void BindFilesAndSends(py::class_<CT>& cls)
{
    using R = Ref<CT>;
    using TS = DicosFile::TRANSFER_SYNTAX;
    cls.def(
           "Read",
           [](R ct, Ref<const DicosFileListing::SopInstance> sop, py::list vErrorlogs, const ManagerArg& pMemMgr) {
               IMemoryManager* pManager = pMemMgr.get();
               ScanRebuilding(*ct);
               KeepManager(ct, pMemMgr); // the slices may come from it
               LogList logs;
               const bool bRead = WithoutGil({ct.get(), sop.get(), pManager},
                                             [&] { return ct->Read(*sop, logs, pManager); });
               ScanRebuilt(*ct);
               FillLogList(vErrorlogs, logs);
               return bRead;
           },
           py::arg("sopinstance"), py::arg("vErrorlogs"), py::arg("pMemMgr") = py::none(),
           "Reads the scan from the files of one SOP instance, replacing its sections; vErrorlogs (a list) is "
           "emptied and filled with a (Filename, ErrorLog) tuple per file")
        .def(
            "Read",
            [](R ct, Ref<const Filename> f, Ref<ErrorLog> log, const ManagerArg& pMemMgr) {
                IMemoryManager* pManager = pMemMgr.get();
                ScanRebuilding(*ct);
                KeepManager(ct, pMemMgr); // the slices may come from it
                const bool bRead = WithoutGil({ct.get(), f.get(), log.get(), pManager},
                                              [&] { return ct->Read(*f, *log, pManager); });
                ScanRebuilt(*ct);
                return bRead;
            },
            py::arg("filename"), py::arg("errorlog"), py::arg("pMemMgr") = py::none(),
            "Reads the scan from a file, replacing its sections (BufferError while its pixels are exported)")
        .def(
            "Read",
            [](R ct, Ref<MemoryFile> memfile, Ref<ErrorLog> log, const ManagerArg& pMemMgr) {
                IMemoryManager* pManager = pMemMgr.get();
                ScanRebuilding(*ct);
                KeepManager(ct, pMemMgr); // the slices may come from it
                const bool bRead = WithoutGil({ct.get(), memfile.get(), log.get(), pManager},
                                              [&] { return ct->Read(*memfile, *log, pManager); });
                ScanRebuilt(*ct);
                return bRead;
            },
            py::arg("memfile"), py::arg("errorlog"), py::arg("pMemMgr") = py::none(),
            "Reads the scan from a MemoryFile (no Python class: unreachable from Python)")
        .def(
            "Write",
            [](R ct, Ref<const Filename> f, Ref<ErrorLog> log, TS nSyntax) {
                BlockingCall call(ScanParts(*ct, {f.get(), log.get()}));
                return ct->Write(*f, *log, nSyntax);
            },
            py::arg("filename"), py::arg("errorLog"), py::arg("nTransferSyntax") = DicosFile::enumLosslessJPEG,
            "Writes the scan to one file")
        .def(
            "Write",
            [](R ct, Ref<const Filename> base, py::list vErrorlogs, TS nSyntax) {
                LogList logs;
                bool bWritten = false;
                {
                    BlockingCall call(ScanParts(*ct, {base.get()}));
                    bWritten = ct->Write(*base, logs, nSyntax);
                }
                FillLogList(vErrorlogs, logs);
                return bWritten;
            },
            py::arg("filenameBase"), py::arg("vErrorlogs"), py::arg("nTransferSyntax") = DicosFile::enumLosslessJPEG,
            "Writes one file per group of sections named from filenameBase; vErrorlogs (a list) is emptied and "
            "filled with a (Filename, ErrorLog) tuple per file")
        .def(
            "Write",
            [](R ct, Ref<MemoryFile> memfile, Ref<ErrorLog> log, TS nSyntax) {
                BlockingCall call(ScanParts(*ct, {memfile.get(), log.get()}));
                return ct->Write(*memfile, *log, nSyntax);
            },
            py::arg("memfile"), py::arg("errorlog"), py::arg("nTransferSyntax") = DicosFile::enumLosslessJPEG,
            "Writes the scan into a MemoryFile (no Python class: unreachable from Python)")
        .def(
            "SendOverNetwork",
            [](R ct, int nPort, Ref<const DcsString> ip, Ref<const DcsApplicationEntity> src,
               Ref<const DcsApplicationEntity> dst, Ref<ErrorLog> log, const py::object& user,
               const py::object& pass) {
                const DcsString strUser = OptionalString(user), strPass = OptionalString(pass);
                BlockingCall call(ScanParts(*ct, {ip.get(), src.get(), dst.get(), log.get()}));
                return ct->SendOverNetwork(nPort, *ip, *src, *dst, *log, strUser, strPass);
            },
            py::arg("nPort"), py::arg("dsIP"), py::arg("aeSrcAppName"), py::arg("aeDstAppName"), py::arg("errorlog"),
            py::arg("dsUserID") = py::none(), py::arg("dsPasscode") = py::none(),
            "Sends the scan to a host (user ID and passcode empty when None)")
        .def(
            "SendOverNetwork",
            [](R ct, Ref<Network::DcsClient> client, Ref<ErrorLog> log) {
                BlockingCall call(ScanParts(*ct, {client.get(), log.get()}));
                return ct->SendOverNetwork(*client, *log);
            },
            py::arg("dclient"), py::arg("errorlog"), "Sends the scan through a connected client")
        .def(
            "SendOverNetwork",
            [](R ct, Ref<Network::DcsClientManager> clientManager, Ref<ErrorLog> log, const py::sequence& vSendTimes) {
                if (py::isinstance<py::str>(vSendTimes) || py::isinstance<py::bytes>(vSendTimes))
                    throw py::type_error("vSendTimes is a sequence of client metrics, not a text");
                // The caller's sequence stays as it was: the toolkit fills a copy.
                std::vector<ClientMetrics> vTimes;
                for (py::handle item : vSendTimes)
                    vTimes.push_back(Unwrap<ClientMetrics>(item));
                BlockingCall call(ScanParts(*ct, {clientManager.get(), log.get()}));
                return ct->SendOverNetwork(*clientManager, *log, vTimes);
            },
            py::arg("clientManager"), py::arg("errorlog"), py::arg("vSendTimes"),
            "Sends the scan to every client of a manager; the number of clients that stored it "
            "(no Python class for the manager: unreachable from Python)");
}

void BindImageValues(py::class_<CT>& cls)
{
    using R = Ref<CT>;
    using CR = Ref<const CT>;
    using OOIType = ObjectOfInspectionModule::OBJECT_OF_INSPECTION_TYPE;
    using OOIChar = ImageCharacteristics::OOI_IMAGE_CHARACTERISTICS;
    using Flavor = CTTypes::CTImage::IMAGE_FLAVOR;
    using PI = ImagePixelMacro::PHOTOMETRIC_INTERPRETATION;
    cls.def(
           "Initialize",
           [](R ct, OOIType t, OOIChar c, Flavor f, PI pi) {
               ScanRebuilding(*ct);
               const bool bDone = ct->Initialize(t, c, f, pi);
               ScanRebuilt(*ct);
               return bDone;
           },
           py::arg("nOOIType"), py::arg("nOOI"), py::arg("nFlavor") = CTTypes::CTImage::enumVolume,
           py::arg("nPI") = ImagePixelMacro::enumMonochrome2,
           "Frees the scan and sets its kinds (BufferError while its pixels are exported)")
        .def(
            "Initialize",
            [](R ct, Ref<std::vector<CTModule*>> vSeries, Ref<ErrorLog> errorlog, bool bMoveData) {
                ScanRebuilding(*ct);
                const bool bDone = ct->Initialize(*vSeries, *errorlog, bMoveData);
                ScanRebuilt(*ct);
                return bDone;
            },
            py::arg("vSeries"), py::arg("errorlog"), py::arg("bMoveData"),
            "The scan of a list of CTModules (no Python class for the list: unreachable from Python)")
        .def(
            "FreeMemory",
            [](R ct) {
                ScanRebuilding(*ct);
                ct->FreeMemory();
                ScanRebuilt(*ct);
            },
            "Frees the scan's sections and values (BufferError while its pixels are exported)")
        .def("GetSopClassUID", [](CR ct) { return ct->GetSopClassUID(); }, "The SOP class UID the scan is written as")
        .def("GetNumberOfFilesToCreate", [](CR ct) { return ct->GetNumberOfFilesToCreate(); },
             "The number of files a write creates")
        .def("SetBurnedInAnnotation", [](R ct, bool b) { ct->SetBurnedInAnnotation(b); }, py::arg("bUsesAnnotation"),
             "Sets whether the image holds burned-in annotation")
        .def("HasBurnedInAnnotation", [](CR ct) { return ct->HasBurnedInAnnotation(); },
             "True when the image holds burned-in annotation")
        .def("SetPhotometricInterpretation", [](R ct, PI pi) { return ct->SetPhotometricInterpretation(pi); },
             py::arg("nPI"), "Sets the photometric interpretation")
        .def("GetPhotometricInterpretation", [](CR ct) { return ct->GetPhotometricInterpretation(); },
             "The photometric interpretation")
        .def("SetImageType", [](R ct, OOIChar c, Flavor f) { return ct->SetImageType(c, f); }, py::arg("nOOI"),
             py::arg("nFlavor") = CTTypes::CTImage::enumVolume, "Sets the image characteristics and flavor")
        .def(
            "GetImageType",
            [](CR ct, Ref<OOIChar> c, Ref<Flavor> f) {
                // Writing into a member would change that constant for every user of
                // the module: members are refused.
                if (IsMember(c.wrapper()) || IsMember(f.wrapper()))
                    throw py::value_error("GetImageType writes into its arguments: pass new enumeration objects "
                                          "(for example OOI_IMAGE_CHARACTERISTICS(0)), not members");
                ct->GetImageType(*c, *f);
                return py::make_tuple(c.wrapper(), f.wrapper());
            },
            py::arg("nOOI"), py::arg("nFlavor"),
            "Writes the image characteristics and flavor into the two objects and returns them as a tuple")
        .def("GetOOIImageCharacteristics", [](CR ct) { return ct->GetOOIImageCharacteristics(); },
             "The image characteristics")
        .def("GetImageFlavor", [](CR ct) { return ct->GetImageFlavor(); }, "The image flavor")
        .def("SetSDI", [](R ct) { ct->SetSDI(); }, "Marks the scan as raw data (SDI)")
        .def("IsSDI", [](CR ct) { return ct->IsSDI(); }, "True for raw data (SDI)")
        .def("SetCDI", [](R ct) { ct->SetCDI(); }, "Marks the scan as corrected data (CDI)")
        .def("IsCDI", [](CR ct) { return ct->IsCDI(); }, "True for corrected data (CDI)")
        .def("SetStandard", [](R ct) { ct->SetStandard(); }, "Marks the scan as a standard image")
        .def("IsStandard", [](CR ct) { return ct->IsStandard(); }, "True for a standard image")
        .def("SetImageAcquisitionDuration", [](R ct, double d) { return ct->SetImageAcquisitionDuration(d); },
             py::arg("nAcquisitionDuration"), "Sets the acquisition duration in seconds")
        .def("GetImageAcquisitionDuration", [](CR ct) { return ct->GetImageAcquisitionDuration(); },
             "The acquisition duration in seconds")
        .def("SetInstanceNumber", [](R ct, int n) { ct->SetInstanceNumber(n); }, py::arg("nInstanceNumber"),
             "Sets the instance number")
        .def("GetInstanceNumber", [](CR ct) { return ct->GetInstanceNumber(); }, "The instance number");
#define ZORVA_PY_CT_DATE_TIME(Setter, GetDate, GetTime, Owner)                                                   \
    cls.def(#Setter, [](R ct, Ref<const DcsDate> d, Ref<const DcsTime> t) { return ct->Setter(*d, *t); },       \
            py::arg("strDate"), py::arg("strTime"), "Sets the date and time (false when either is not valid)"); \
    cls.def(#GetDate, [](CR ct) { return DcsDate(ct->GetDate()); }, "A copy of the date");                      \
    cls.def(#GetTime, [](CR ct) { return DcsTime(ct->GetTime()); }, "A copy of the time");
    ZORVA_PY_CT_DATE_TIME(SetImageAcquisitionDateAndTime, GetImageAcquisitionDate, GetImageAcquisitionTime, CT)
    ZORVA_PY_CT_DATE_TIME(SetContentDateAndTime, GetContentDate, GetContentTime, CT)
    ZORVA_PY_CT_DATE_TIME(SetScanStartDateAndTime, GetScanStartDate, GetScanStartTime, IODCommon)
    ZORVA_PY_CT_DATE_TIME(SetSeriesDateAndTime, GetSeriesDate, GetSeriesTime, IODCommon)
#undef ZORVA_PY_CT_DATE_TIME
    cls.def("SetDeviceCalibrationDateAndTime",
            [](R ct, Ref<const DcsDate> d, Ref<const DcsTime> t) { return ct->SetDeviceCalibrationDateAndTime(*d, *t); },
            py::arg("strDate"), py::arg("strTime"), "Sets the date and time (false when either is not valid)")
        .def("SetSopInstanceCreationDateAndTime",
             [](R ct, Ref<const DcsDate> d, Ref<const DcsTime> t) {
                 return ct->SetSopInstanceCreationDateAndTime(*d, *t);
             },
             py::arg("strDate"), py::arg("strTime"), "Sets the date and time (false when either is not valid)");
}

void BindScanValues(py::class_<CT>& cls)
{
    using R = Ref<CT>;
    using CR = Ref<const CT>;
#define ZORVA_PY_CT_SETTER(Name, Type, Arg)                                                                     \
    cls.def(#Name, [](R ct, Ref<const Type> v) { return ct->Name(*v); }, py::arg(Arg),                         \
            "Sets the value (false when it is not valid)");
#define ZORVA_PY_CT_GETTER(Name, Type) cls.def(#Name, [](CR ct) { return Type(ct->Name()); }, "A copy of the value");
    ZORVA_PY_CT_SETTER(SetOOIID, DcsLongString, "strID")
    ZORVA_PY_CT_GETTER(GetOOIID, DcsLongString)
    ZORVA_PY_CT_SETTER(SetOOIIDAssigningAuthority, DcsLongString, "strAssigningAuthority")
    ZORVA_PY_CT_GETTER(GetOOIIDAssigningAuthority, DcsLongString)
    ZORVA_PY_CT_SETTER(SetScanID, DcsShortString, "strID")
    ZORVA_PY_CT_GETTER(GetScanID, DcsShortString)
    ZORVA_PY_CT_SETTER(SetScanDescription, DcsLongString, "strDescription")
    ZORVA_PY_CT_SETTER(SetDeviceSerialNumber, DcsLongString, "strSerialNumber")
    ZORVA_PY_CT_SETTER(SetMachineAddress, DcsShortText, "strMachineAddress")
    ZORVA_PY_CT_SETTER(SetMachineLocation, DcsLongString, "strMachineLocation")
    ZORVA_PY_CT_SETTER(SetMachineID, DcsShortString, "strMachineID")
    ZORVA_PY_CT_SETTER(SetDeviceManufacturer, DcsLongString, "strManufacturer")
    ZORVA_PY_CT_SETTER(SetDeviceSoftwareVersion, DcsLongString, "strSoftwareVersion")
    ZORVA_PY_CT_SETTER(SetDeviceManufacturerModelName, DcsLongString, "strModelName")
    ZORVA_PY_CT_SETTER(SetScanInstanceUID, DcsUniqueIdentifier, "strScanUID")
    ZORVA_PY_CT_GETTER(GetScanInstanceUID, DcsUniqueIdentifier)
    ZORVA_PY_CT_SETTER(SetSeriesInstanceUID, DcsUniqueIdentifier, "strUID")
    ZORVA_PY_CT_GETTER(GetSeriesInstanceUID, DcsUniqueIdentifier)
    ZORVA_PY_CT_GETTER(GetSopInstanceUID, DcsUniqueIdentifier)
#undef ZORVA_PY_CT_SETTER
#undef ZORVA_PY_CT_GETTER
#define ZORVA_PY_CT_ENUMERATION(Stem, Type, Arg)                                                                \
    cls.def("Set" #Stem, [](R ct, Type n) { return ct->Set##Stem(n); }, py::arg(Arg),                          \
            "Sets the value (false when it is not valid)");                                                     \
    cls.def("Get" #Stem, [](CR ct) { return ct->Get##Stem(); }, "The value");
    ZORVA_PY_CT_ENUMERATION(OOIIDType, ObjectOfInspectionModule::IdInfo::OBJECT_OF_INSPECTION_ID_TYPE, "nType")
    ZORVA_PY_CT_ENUMERATION(OOIType, ObjectOfInspectionModule::OBJECT_OF_INSPECTION_TYPE, "nType")
    ZORVA_PY_CT_ENUMERATION(ScanType, GeneralScanModule::SCAN_TYPE, "nType")
    ZORVA_PY_CT_ENUMERATION(SeriesAcquisitionStatus, GeneralSeriesModule::ACQUISITION_STATUS, "nStatus")
#undef ZORVA_PY_CT_ENUMERATION
    cls.def("GenerateSopInstanceUID", [](R ct) { ct->GenerateSopInstanceUID(); }, "Gives the scan a new SOP instance UID")
        .def("GenerateScanInstanceUID", [](R ct) { ct->GenerateScanInstanceUID(); }, "Gives the scan a new scan UID")
        .def("GenerateSeriesInstanceUID", [](R ct) { ct->GenerateSeriesInstanceUID(); },
             "Gives the scan a new series UID")
        .def("GetFrameOfReferenceUID", [](CR ct) { return ct->GetFrameOfReferenceUID(); },
             "The frame of reference UID")
        .def("SetFrameOfReferenceUID", [](R ct, Ref<const DcsUniqueIdentifier> uid) {
            return ct->SetFrameOfReferenceUID(*uid);
        }, "Sets the frame of reference UID (false when it is not valid)");
}

template <typename Source> void BindAddSource(py::class_<CT>& cls)
{
    cls.def("AddSection", &AddSourceSection<Source>, py::arg("vol"), py::arg("nMemPolicy") = MemoryPolicy::OWNS_SLICES,
            py::arg("nFailurePolicy") = Array3DLargeBase::EARLY_OUT,
            "Adds a section of the slices of vol: taken over under OWNS_SLICES when vol owns them (vol is left "
            "empty), referred to otherwise (the scan keeps vol alive); None on failure");
}

template <typename T> void BindAddRange(py::class_<CT>& cls)
{
    using It = typename Array3DLarge<T>::Iterator;
    cls.def(
        "AddSection",
        [](Ref<CT> ct, It itStart, It itEnd, MemoryPolicy::VOLUME_MEMORY_POLICY nMemPolicy,
           Array3DLargeBase::ADD_SLICE_FAILURE_POLICY nFailurePolicy) {
            return SectionView(ct->AddSection(itStart, itEnd, nMemPolicy, nFailurePolicy), ct.get(), ct.wrapper());
        },
        py::arg("itStart"), py::arg("itEnd"), py::arg("nMemPolicy") = MemoryPolicy::OWNS_SLICES,
        py::arg("nFailurePolicy") = Array3DLargeBase::EARLY_OUT,
        "Adds a section of a range of a stack's slices (no Python class for the iterators: unreachable)");
}

void BindSections(py::class_<CT>& cls)
{
    using R = Ref<CT>;
    using CR = Ref<const CT>;
    cls.def(
           "SetNumberOfSections",
           [](R ct, std::uint32_t n) {
               // The toolkit counts sections in an int: a larger count would reach it
               // as a negative one.
               if (n > 0x7FFFFFFFu)
                   throw py::value_error("too many sections");
               ScanRebuilding(*ct);
               ct->SetNumberOfSections(static_cast<int>(n));
               ScanRebuilt(*ct);
           },
           py::arg("nNum"), "Replaces every section by that many empty ones (BufferError while pixels are exported)")
        .def("GetNumberOfSections", [](CR ct) { return ct->GetNumberOfSections(); }, "The number of sections")
        .def("AddSection", [](R ct) { return SectionView(ct->AddSection(), ct.get(), ct.wrapper()); },
             "Adds an empty section and returns it (it keeps the scan alive)")
        .def(
            "AddSection",
            [](R ct, std::uint32_t w, std::uint32_t h, std::uint32_t d, ImageDataBase::IMAGE_DATA_TYPE t) {
                if (w > 0x7FFFFFFFu || h > 0x7FFFFFFFu || d > 0x7FFFFFFFu)
                    return py::object(py::none());
                return SectionView(ct->AddSection(int(w), int(h), int(d), t), ct.get(), ct.wrapper());
            },
            py::arg("nWidth"), py::arg("nHeight"), py::arg("nDepth"), py::arg("nDataType"),
            "Adds a section of allocated voxels and returns it; None when a size is 0 or memory fails");
    BindAddSource<Volume>(cls);
    BindAddSource<Array3DLarge<signed char>>(cls);
    BindAddSource<Array3DLarge<unsigned char>>(cls);
    BindAddSource<Array3DLarge<short>>(cls);
    BindAddSource<Array3DLarge<unsigned short>>(cls);
    // The 32- and 64-bit stacks have no Python class: unreachable from Python.
    BindAddSource<Array3DLarge<int>>(cls);
    BindAddSource<Array3DLarge<unsigned int>>(cls);
    BindAddSource<Array3DLarge<long>>(cls);
    BindAddSource<Array3DLarge<unsigned long>>(cls);
    BindAddSource<Array3DLarge<float>>(cls);
    // A range of a stack's slices: its iterators have no Python class (unreachable).
#define ZORVA_PY_CT_ADD_RANGE(T) BindAddRange<T>(cls);
    ZORVA_CT_SECTION_TYPES(ZORVA_PY_CT_ADD_RANGE)
#undef ZORVA_PY_CT_ADD_RANGE
    cls.def(
            "GetSectionByIndex",
            [](R ct, std::uint32_t n) {
                if (n >= ct->GetNumberOfSections())
                    return py::object(py::none());
                return SectionView(ct->GetSectionByIndex(static_cast<int>(n)), ct.get(), ct.wrapper());
            },
            py::arg("nSectionIndex"), "The section at that index (it keeps the scan alive); None past the last")
        .def("Begin", [](R ct) { return TrackIterator(PyCTIterator(ct->Begin(), ct.get())); },
             "An iterator at the first section (it keeps the scan alive)")
        .def("End", [](R ct) { return TrackIterator(PyCTIterator(ct->End(), ct.get())); },
             "The iterator past the last section");
}

} // namespace

void ScanRebuilding(CT& ct)
{
    for (std::uint32_t i = 0; i < ct.GetNumberOfSections(); ++i)
        if (Section* pSection = ct.GetSectionByIndex(static_cast<int>(i)))
            RequireVolumeUnexported(pSection->GetPixelData());
    BumpGeneration(&ct);
}

void ScanRebuilt(CT& ct)
{
    auto it = Lending().find(&ct);
    if (it == Lending().end())
        return;
    std::vector<LentSource> dropped;
    std::vector<LentSource>& sources = it->second.sources;
    for (auto s = sources.begin(); s != sources.end();)
    {
        // A section still held (or a new one at the same address) keeps its source.
        if (ct.HasSection(s->pSection))
            ++s;
        else
        {
            dropped.push_back(std::move(*s));
            s = sources.erase(s);
        }
    }
    ReleaseSources(dropped);
}

void BindCTMethods(py::module_& m, py::class_<CT>& cls)
{
    BindModuleAttributes(cls, m,
                         {"OBJECT_OF_INSPECTION_TYPE", "OOI_IMAGE_CHARACTERISTICS", "IMAGE_FLAVOR",
                          "PHOTOMETRIC_INTERPRETATION", "ADD_SLICE_FAILURE_POLICY", "VOLUME_MEMORY_POLICY",
                          "TRANSFER_SYNTAX", "SCAN_TYPE"});
    BindEquality<CT>(cls, "True when both scans hold the same values and sections",
                     "True when the scans differ in a value or a section");
    BindCopyMethods<CT>(cls, DeepCopy::Yes);
    BindGetModality<CT>(cls);
    BindFilesAndSends(cls);
    BindImageValues(cls);
    BindScanValues(cls);
    BindSections(cls);
}

} // namespace pyzorva
