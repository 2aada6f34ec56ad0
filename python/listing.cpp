// The file listing: DicosFileListing and its tree of objects of inspection, scans,
// series and SOP instances, registered under their short names. Every element or text
// handed out is an independent copy; indexing past the count raises IndexError, which
// also ends Python's iteration over an object. Both searches run without the
// interpreter lock; they fill Python lists given by the caller. The progress hook and
// its hint cannot come from Python (only None or 0 are taken), and the calls that take
// an attribute manager or arrays of records have no Python class for them and raise
// TypeError.

#include <cstdint>
#include <set>
#include <string>
#include <utility>

#include <pybind11/pybind11.h>

#include "Steps.h"
#include "common/Binding.h"
#include "common/LogList.h"
#include "core/Array1D.h"
#include "core/DcsString.h"
#include "core/ErrorLog.h"
#include "core/Filename.h"
#include "core/Folder.h"
#include "attributes/AttributeManager.h"
#include "listing/DicosFileListing.h"

namespace pyzorva {

namespace {

using ZORVA::DcsString;
using ZORVA::DicosFileListing;
using ZORVA::ErrorLog;
using ZORVA::Filename;
using Series = DicosFileListing::Series;
using Scan = DicosFileListing::Scan;
using OOI = DicosFileListing::ObjectOfInspection;
using SopInstance = DicosFileListing::SopInstance;
using ErrorLogs = ZORVA::Array1D<std::pair<Filename, ErrorLog>>;

// `__getitem__`: a copy of element n, IndexError at or past the count.
template <typename T, typename Elem, typename Class, typename Count, typename Get>
void BindIndex(Class& cls, Count count, Get get, const char* doc)
{
    cls.def(
        "__getitem__",
        [count, get](Ref<const T> self, std::uint64_t n) {
            if (n >= count(*self))
                throw py::index_error("index " + std::to_string(n) + " is out of range");
            return Elem(get(*self, static_cast<std::uint32_t>(n)));
        },
        py::arg("n"), doc);
}

template <typename T, typename Class> void BindCommon(Class& cls, const char* copyArgName)
{
    BindCopying<T>(cls, copyArgName, DeepCopy::No);
    BindEquality<T>(cls, "Whether both hold the same content", "Whether the contents differ");
}

template <typename T, typename Class> void BindAddFile(Class& cls)
{
    cls.def(
        "AddFile",
        [](Ref<T> self, Ref<const Filename> filename, Ref<ZORVA::AttributeManager> attribManager) {
            return self->AddFile(*filename, *attribManager);
        },
        py::arg("filename"), py::arg("attribManager"),
        "Adds a file by its attributes (ZORVA::AttributeManager has no Python class: not callable)");
}

template <typename T> py::list ToList(const ZORVA::Array1D<T>& items)
{
    py::list list;
    for (std::uint32_t i = 0; i < items.GetSize(); ++i)
        list.append(py::cast(T(items[i])));
    return list;
}

// Empties `target` and appends the items of `source`.
void Refill(py::list& target, const py::list& source)
{
    PyList_SetSlice(target.ptr(), 0, PyList_Size(target.ptr()), source.ptr());
}

void RequireNoNativeHook(const py::object& value, const char* name)
{
    if (value.is_none())
        return;
    if (PyLong_Check(value.ptr()) && !PyBool_Check(value.ptr()) && py::cast<long long>(value) == 0)
        return;
    throw py::type_error(std::string(name) + " must be None or 0 (a native hook cannot come from Python)");
}

std::set<std::string> Extensions(const py::iterable& extensions)
{
    std::set<std::string> set;
    for (py::handle item : extensions)
    {
        if (!py::isinstance<py::str>(item))
            throw py::type_error("setIncludeFileExtensions holds str values only");
        set.insert(py::cast<std::string>(item));
    }
    return set;
}

void RegisterSeriesScanOOI(py::module_& m)
{
    py::class_<Series> series(m, "Series", "The SOP instances of one series, grouped by SOP class");
    BindCommon<Series>(series, "series");
    BindIndex<Series, SopInstance>(
        series, [](const Series& s) { return s.GetNumberOfInstances(); },
        [](const Series& s, std::uint32_t n) -> const SopInstance& { return s[n]; }, "A copy of instance n");
    series.def("FreeMemory", [](Ref<Series> self) { self->FreeMemory(); }, "Empties the series");
    BindAddFile<Series>(series);
    series.def(
        "GetInstances",
        [](Ref<const Series> self, py::list arrayInstances) {
            ZORVA::Array1D<SopInstance> items;
            const bool bOk = self->GetInstances(items);
            Refill(arrayInstances, ToList(items));
            return bOk;
        },
        py::arg("arrayInstances"), "Fills the list with copies of every SOP instance");
    series.def(
        "GetNumberOfInstances", [](Ref<const Series> self) { return self->GetNumberOfInstances(); },
        "The number of SOP instances");
    series.def("HasCT", [](Ref<const Series> self) { return self->HasCT(); }, "Whether it holds a CT instance");
    series.def("HasDX", [](Ref<const Series> self) { return self->HasDX(); }, "Whether it holds a DX instance");
    series.def("HasTDR", [](Ref<const Series> self) { return self->HasTDR(); }, "Whether it holds a TDR instance");

    py::class_<Scan> scan(m, "Scan", "The series of one scan");
    BindCommon<Scan>(scan, "scan");
    BindIndex<Scan, Series>(
        scan, [](const Scan& s) { return s.GetNumberOfSeries(); },
        [](const Scan& s, std::uint32_t n) -> const Series& { return s[n]; }, "A copy of series n");
    BindAddFile<Scan>(scan);
    scan.def(
        "GetNumberOfFiles", [](Ref<const Scan> self) { return self->GetNumberOfFiles(); },
        "The number of files of every series of the scan");

    py::class_<OOI> ooi(m, "ObjectOfInspection", "The scans of one object of inspection");
    BindCommon<OOI>(ooi, "ooi");
    BindIndex<OOI, Scan>(
        ooi, [](const OOI& o) { return o.GetNumberOfScans(); },
        [](const OOI& o, std::uint32_t n) -> const Scan& { return o[n]; }, "A copy of scan n");
    BindAddFile<OOI>(ooi);
    ooi.def(
        "GetNumberOfScans", [](Ref<const OOI> self) { return self->GetNumberOfScans(); }, "The number of scans");
    ooi.def(
        "GetScans",
        [](Ref<const OOI> self, py::list arrayScans) {
            ZORVA::Array1D<Scan> items;
            const bool bOk = self->GetScans(items);
            Refill(arrayScans, ToList(items));
            return bOk;
        },
        py::arg("arrayScans"), "Fills the list with copies of every scan");
    ooi.def(
        "GetNumberOfFiles", [](Ref<const OOI> self) { return self->GetNumberOfFiles(); },
        "The number of files of every scan");
}

void RegisterSopInstance(py::module_& m)
{
    py::class_<SopInstance> cls(m, "SopInstance", "The files of one SOP instance");
    BindCommon<SopInstance>(cls, "instance");
    BindIndex<SopInstance, Filename>(
        cls, [](const SopInstance& s) { return s.GetNumberOfFilenames(); },
        [](const SopInstance& s, std::uint32_t n) -> const Filename& { return s[n]; }, "A copy of file name n");
    cls.def("FreeMemory", [](Ref<SopInstance> self) { self->FreeMemory(); }, "Empties the instance");
    cls.def("IsCT", [](Ref<const SopInstance> self) { return self->IsCT(); }, "Whether its SOP class is a CT class");
    cls.def("IsDX", [](Ref<const SopInstance> self) { return self->IsDX(); }, "Whether its SOP class is a DX class");
    cls.def("IsTDR", [](Ref<const SopInstance> self) { return self->IsTDR(); }, "Whether its SOP class is TDR");
    cls.def(
        "GetFilenames",
        [](Ref<const SopInstance> self, py::list arrayFilenames) {
            ZORVA::Array1D<Filename> items;
            const bool bOk = self->GetFilenames(items);
            Refill(arrayFilenames, ToList(items));
            return bOk;
        },
        py::arg("arrayFilenames"), "Fills the list with copies of the file names");
    cls.def(
        "GetNumberOfFilenames", [](Ref<const SopInstance> self) { return self->GetNumberOfFilenames(); },
        "The number of files");
    cls.def(
        "GetSopClassUID", [](Ref<const SopInstance> self) { return self->GetSopClassUID(); }, "The SOP Class UID");
    cls.def("GetUID", [](Ref<const SopInstance> self) { return self->GetUID(); }, "The SOP Instance UID");
    cls.def(
        "HasFile", [](Ref<const SopInstance> self, Ref<const Filename> filename) { return self->HasFile(*filename); },
        py::arg("filename"), "Whether the file is one of the instance's files");
    BindAddFile<SopInstance>(cls);
}

void RegisterListing(py::module_& m)
{
    py::class_<DicosFileListing> cls(m, "DicosFileListing", "The DICOS files of folders or lists of files, as a tree");
    cls.def(py::init([] { return new DicosFileListing(); }), "An empty listing");
    cls.def(py::init([](Ref<const DicosFileListing> other) { return new DicosFileListing(*other); }),
            py::arg("filelisting"), "A copy of the listing's content");
    cls.def("FreeMemory", [](Ref<DicosFileListing> self) { self->FreeMemory(); },
            "Empties the listing and clears its cancel flag");
    // The one call another thread may make while a search runs on the listing.
    cls.def("Cancel", [](ConcurrentRef<DicosFileListing> self) { self->Cancel(); },
            "Asks a running search to stop (also from another thread while the search runs)");
    cls.def("__copy__", [](Ref<const DicosFileListing> self) { return DicosFileListing(*self); }, "A copy");
    cls.def(
        "__deepcopy__", [](Ref<const DicosFileListing> self, const py::dict&) { return DicosFileListing(*self); },
        "A copy (the memo dict is not used)");
    BindEquality<DicosFileListing>(cls, "Whether both hold the same content", "Whether the contents differ");
    cls.def(
        "FindDicosFiles",
        [](Ref<DicosFileListing> self, const py::list& arrayFilenames, py::list arrayErrorLog,
           const py::iterable& setIncludeFileExtensions, bool bExcludeDicosVerification, bool bFromOpticalDrive,
           const py::object& pfnProgress, const py::object& pHint) {
            RequireNoNativeHook(pfnProgress, "pfnProgress");
            RequireNoNativeHook(pHint, "pHint");
            ZORVA::Array1D<Filename> names;
            if (!names.SetSize(static_cast<std::uint32_t>(arrayFilenames.size()), false))
                throw py::value_error("too many file names");
            for (std::uint32_t i = 0; i < names.GetSize(); ++i)
                names[i] = Unwrap<Filename>(arrayFilenames[i]);
            const std::set<std::string> extensions = Extensions(setIncludeFileExtensions);
            ErrorLogs logs;
            const bool bOk = WithoutGil({self.get()}, [&] {
                return self->FindDicosFiles(names, logs, extensions, bExcludeDicosVerification, bFromOpticalDrive);
            });
            FillLogList(arrayErrorLog, logs);
            return bOk;
        },
        py::arg("arrayFilenames"), py::arg("arrayErrorLog"), py::arg("setIncludeFileExtensions") = py::set(),
        py::arg("bExcludeDicosVerification") = false, py::arg("bFromOpticalDrive") = false,
        py::arg("pfnProgress") = 0, py::arg("pHint") = 0,
        "Lists the DICOS files among a list of Filename values; the list arrayErrorLog receives a "
        "(Filename, ErrorLog) tuple per file that could not be placed. True when a file was placed");
    cls.def(
        "FindDicosFiles",
        [](Ref<DicosFileListing> self, Ref<const ZORVA::Folder> folder, bool bSearchSubfolders, py::list arrayErrorLog,
           const py::iterable& setIncludeFileExtensions, bool bExcludeDicosVerification, bool bFromOpticalDrive,
           const py::object& pfnProgress, const py::object& pHint) {
            RequireNoNativeHook(pfnProgress, "pfnProgress");
            RequireNoNativeHook(pHint, "pHint");
            const std::set<std::string> extensions = Extensions(setIncludeFileExtensions);
            ErrorLogs logs;
            const bool bOk = WithoutGil({self.get(), folder.get()}, [&] {
                return self->FindDicosFiles(*folder, bSearchSubfolders, logs, extensions, bExcludeDicosVerification,
                                            bFromOpticalDrive);
            });
            FillLogList(arrayErrorLog, logs);
            return bOk;
        },
        py::arg("folder"), py::arg("bSearchSubfolders"), py::arg("arrayErrorLog"),
        py::arg("setIncludeFileExtensions") = py::set(), py::arg("bExcludeDicosVerification") = false,
        py::arg("bFromOpticalDrive") = false, py::arg("pfnProgress") = 0, py::arg("pHint") = 0,
        "Lists the DICOS files of a folder (and its subfolders); the list arrayErrorLog receives a "
        "(Filename, ErrorLog) tuple per file that could not be placed. True when a file was placed");
    BindIndex<DicosFileListing, OOI>(
        cls, [](const DicosFileListing& l) { return l.GetNumberOfObjectsOfInspection(); },
        [](const DicosFileListing& l, std::uint32_t n) -> const OOI& { return l[n]; },
        "A copy of object of inspection n");
    cls.def(
        "GetNumberOfFiles", [](Ref<const DicosFileListing> self) { return self->GetNumberOfFiles(); },
        "The number of files of every SOP instance");
    // The records have no Python class: as registered, neither form can be called (TypeError).
    cls.def(
        "GetFileInfo",
        [](Ref<const DicosFileListing> self, Ref<ZORVA::Array1D<DicosFileListing::FileInfo>> arrayFiles) {
            return self->GetFileInfo(*arrayFiles);
        },
        py::arg("arrayFiles"), "Fills the array with one record per file (no Python class for it: not callable)");
    cls.def(
        "GetSopInstanceFiles",
        [](Ref<const DicosFileListing> self, Ref<ZORVA::Array1D<DicosFileListing::SopInstanceFiles>> vSopInstances) {
            self->GetSopInstanceFiles(*vSopInstances);
        },
        py::arg("vSopInstances"),
        "Fills the array with the files of every SOP instance (no Python class for it: not callable)");
    cls.def(
        "GetSopInstanceUID",
        [](Ref<const DicosFileListing> self, Ref<const Filename> filename, Ref<DcsString> dsSopInstanceUID) {
            return self->GetSopInstanceUID(*filename, *dsSopInstanceUID);
        },
        py::arg("filename"), py::arg("dsSopInstanceUID"),
        "Sets dsSopInstanceUID to the UID of the instance holding the file; False, empty, when none does");
}

} // namespace

void RegisterDicosFileListing(py::module_& m)
{
    RegisterSeriesScanOOI(m);
    RegisterSopInstance(m);
    RegisterListing(m);
}

} // namespace pyzorva
