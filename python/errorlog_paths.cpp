// ErrorLog, and the path values Folder and Filename.
//
// The process-wide redirect hook of the log cannot be set from Python (a Python hook
// would run on toolkit threads under toolkit locks), nor can the log be written to a
// stream: those overloads are absent, and the calls raise TypeError.

#include <cstdint>
#include <memory>
#include <stdexcept>
#include <string>

#include <pybind11/pybind11.h>

#include "Steps.h"
#include "common/Binding.h"
#include "core/Array1D.h"
#include "core/DcsString.h"
#include "core/ErrorLog.h"
#include "core/Filename.h"
#include "core/Folder.h"

namespace pyzorva {

namespace {

using ZORVA::DcsString;
using ZORVA::ErrorLog;
using ZORVA::Filename;
using ZORVA::Folder;

// The native hook of the log's redirect: a type without a Python class, so that no
// Python value converts to it and SetErrorLogRedirect refuses every call with TypeError.
struct NativeRedirectFunction
{
    ZORVA::ErrorLog::RedirectFunction pFunction = nullptr;
};

// Empties `list` and fills it with new DcsString objects, one per line of `lines`.
void FillList(py::list& list, const ZORVA::Array1D<DcsString>& lines)
{
    PyList_SetSlice(list.ptr(), 0, PyList_Size(list.ptr()), nullptr);
    for (std::uint32_t i = 0; i < lines.GetSize(); ++i)
        list.append(py::cast(DcsString(lines[i])));
}

// The operators of a path class: `__gt__` is "neither less nor equal", over the same
// parts of both paths as `__lt__` and `__eq__`.
template <typename T, typename Class> void BindOrdering(Class& cls)
{
    cls.def("__lt__", [](Ref<const T> a, Ref<const T> b) { return *a < *b; }, py::is_operator(),
            "Whether this path sorts before the other");
    cls.def("__gt__", [](Ref<const T> a, Ref<const T> b) { return !(*a < *b) && !(*a == *b); }, py::is_operator(),
            "Whether this path sorts after the other");
    BindEquality<T>(cls, "Whether the paths are equal part by part", "Whether the paths differ");
}

} // namespace

void RegisterErrorLog(py::module_& m)
{
    Enumeration<ZORVA::Redirect::REDIRECT_LOG_TYPE>(
        m, "REDIRECT_LOG_TYPE", "The kind of a log line handed to the redirect hook",
        {{"enumRedirect_Warning", ZORVA::Redirect::enumRedirect_Warning},
         {"enumRedirect_Error", ZORVA::Redirect::enumRedirect_Error}});

    py::class_<ErrorLog> cls(m, "ErrorLog", "A log of errors and warnings that the toolkit's calls write into");
    cls.def(py::init<>(), "An empty log");
    cls.def(py::init([](Ref<const ErrorLog> o) { return new ErrorLog(*o); }), py::arg("errorlog"),
            "An independent copy of another log");
    cls.def("__copy__", [](Ref<const ErrorLog> s) { return std::make_unique<ErrorLog>(*s); },
            "An independent copy");
    cls.def("FreeMemory", [](Ref<ErrorLog> s) { s->FreeMemory(); }, "Empties the errors, the warnings and the path");
    cls.def_static(
        "SetErrorLogRedirect", [](const NativeRedirectFunction& f) { ErrorLog::SetErrorLogRedirect(f.pFunction); },
        "Set the redirect function");
    cls.def_static("HasRedirect", [] { return ErrorLog::HasRedirect(); },
                   "Whether native code installed a redirect hook");
    cls.def("IgnoreErrorLogRedirect", [](Ref<ErrorLog> s) { s->IgnoreErrorLogRedirect(); },
            "Lines added to this log from now on are not handed to the redirect hook");
    cls.def("UseErrorLogRedirect", [](Ref<ErrorLog> s) { s->UseErrorLogRedirect(); },
            "Lines added to this log from now on are handed to the redirect hook");
    cls.def(
        "GetErrorLog",
        [](Ref<const ErrorLog> s, py::list arrayErrors, py::list arrayWarnings) {
            ZORVA::Array1D<DcsString> errors, warnings;
            const bool ok = s->GetErrorLog(errors, warnings);
            FillList(arrayErrors, errors);
            FillList(arrayWarnings, warnings);
            return ok;
        },
        py::arg("arrayErrors"), py::arg("arrayWarnings"),
        "Empties both lists and fills them with the error and the warning lines (new DcsString objects)");
    cls.def("GetErrorLog", [](Ref<const ErrorLog> s) { return s->GetErrorLog(); },
            "The error lines, then the warning lines, each followed by \"\\r\\n\"");
    cls.def("NumErrors", [](Ref<const ErrorLog> s) { return static_cast<std::uint32_t>(s->NumErrors()); },
            "The number of errors");
    cls.def("NumWarnings", [](Ref<const ErrorLog> s) { return static_cast<std::uint32_t>(s->NumWarnings()); },
            "The number of warnings");
    cls.def(
        "WriteLog",
        [](Ref<const ErrorLog> s, Ref<const Filename> f) {
            return WithoutGil({s.get(), f.get()}, [&] { return s->WriteLog(*f); });
        },
        py::arg("filename"), "Writes the log to the file; False when it cannot be written");
}

void RegisterFolderAndFilename(py::module_& m)
{
    py::class_<Folder> folder(m, "Folder", "A folder: drive and directory");
    folder.def(py::init([](const std::string& s) { return Folder(s); }), py::arg("strFolder") = std::string(),
               "The folder of the text (empty without one)");
    folder.def(py::init([](Ref<const Folder> p, const std::string& s) { return Folder(*p, s); }),
               py::arg("folderParent"), py::arg("strSubFolder"), "The sub-folder of a parent folder");
    folder.def("Set", [](Ref<Folder> f, const std::string& s) { f->Set(s); }, py::arg("strFolder") = std::string(),
               "Sets the folder from the text (empties it without one)");
    folder.def("GetDrive", [](Ref<const Folder> f) { return f->GetDrive(); }, "The drive");
    folder.def("GetDirectory", [](Ref<const Folder> f) { return f->GetDirectory(); }, "The directory");
    folder.def("GetFullFolder", [](Ref<const Folder> f) { return f->GetFullFolder(); },
               "The drive followed by the directory");
    folder.def(
        "GetParentFolder", [](Ref<const Folder> f, Ref<Folder> parent) { return f->GetParentFolder(*parent); },
        py::arg("folder"), "Writes the parent folder into the argument; False when there is none");
    folder.def("GetSubFolder", [](Ref<const Folder> f) { return f->GetSubFolder(); },
               "The last component of the directory");
    BindOrdering<Folder>(folder);
    folder.def("GetCurrentWorkingFolder", [](Ref<Folder> f) { f->GetCurrentWorkingFolder(); },
               "Sets this folder to the process's current directory");
    folder.def("SetCurrentWorkingFolder", [](Ref<Folder> f) { f->SetCurrentWorkingFolder(); },
               "Makes this folder the process's current directory (a failure is kept for \" GetLastError\")");
    folder.def(" GetLastError", [](Ref<const Folder> f) { return f->GetLastError(); },
               "The system's text of the last failed SetCurrentWorkingFolder, or empty");

    py::class_<Filename, Folder> file(m, "Filename", "A file name: drive, directory, name and extension");
    file.def(py::init([](const char* p) {
                 if (p == nullptr)
                     throw std::runtime_error("Filename: a file name needs a text, not None");
                 return Filename(p);
             }),
             py::arg("strFullPath"), "The file name of the full path");
    file.def(py::init([](const std::string& s) { return Filename(s); }), py::arg("strFullPath") = std::string(),
             "An empty file name (without an argument)");
    file.def(py::init([](Ref<const Folder> p, const std::string& s) { return Filename(*p, s); }),
             py::arg("folderParent"), py::arg("strSubFolder"), "The file of that name in the folder");
    file.def("Set", [](Ref<Filename> f, const std::string& s) { f->Set(s); }, py::arg("strFullpath") = std::string(),
             "Sets the file name from the full path (empties it without one)");
    file.def("GetName", [](Ref<const Filename> f) { return f->GetName(); }, "The name without the extension");
    file.def("GetExtension", [](Ref<const Filename> f) { return f->GetExtension(); },
             "The extension with its leading dot");
    file.def("GetNameAndExtension", [](Ref<const Filename> f) { return f->GetNameAndExtension(); },
             "The name and the extension");
    file.def("GetFullPath", [](Ref<const Filename> f) { return f->GetFullPath(); },
             "Drive, directory, name and extension");
    file.def("GetFolder", [](Ref<const Filename> f) { return f->GetFolder(); }, "A new, independent Folder");
    file.def("GetFolder", [](Ref<Filename> f, const std::string& s) { f->SetName(s); }, py::arg("strName"),
             "Replaces the name part; drive, directory and extension stay");
    file.def("SetExtension", [](Ref<Filename> f, const std::string& s) { f->SetExtension(s); }, py::arg("strExt"),
             "Sets the extension (a dot is put in front unless it begins with one)");
    BindOrdering<Filename>(file);
}

} // namespace pyzorva
