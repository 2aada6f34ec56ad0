// The overridable operations that every scan class's trampoline shares: FreeMemory,
// Read and Write of a Filename, and GetModality. `Self` is the
// trampoline (registered as the Python class of the scan), `Base` its toolkit class.
// Each operation takes the interpreter lock to look for a Python method of its name on
// the object's Python subclass (toolkit threads call them too), calls it when there is
// one, else gives the lock back and runs the toolkit's own operation. An override that
// calls the class's method on itself reaches the toolkit's operation. A trampoline adds
// its class's own overridable operations with ZORVA_PY_OVERRIDE in the same way.
//
// An override's result converts as the binding layer converts arguments (None is false
// for a bool); one that does not convert raises RuntimeError "Unable to cast Python
// instance of type <its type> to C++ type '<the type>'", and None where an object is
// required raises RuntimeError with an empty text. An override's own exception reaches
// the caller unchanged.
//
// The forms whose argument has no Python class (a MemoryFile) are not overridable: they
// keep the toolkit's body, since an override could never receive the memory file and a
// toolkit path reading or writing one must not fail on that.
#pragma once

#include <string>
#include <type_traits>
#include <utility>

#include <pybind11/pybind11.h>

#include "MemoryManagerArg.h"
#include "core/ErrorLog.h"
#include "core/Filename.h"
#include "core/MemoryFile.h"
#include "dicosfile/DicosFile.h"

namespace pyzorva {

// The result of an override as T (`cppType` names T in the error text).
template <typename T> T OverrideResult(py::object result, const char* cppType)
{
    if (result.is_none() && !std::is_same_v<T, bool>)
        throw py::cast_error("");
    py::detail::make_caster<T> caster;
    if (!caster.load(result, true))
        throw py::cast_error("Unable to cast Python instance of type " + std::string(py::str(py::type::handle_of(result))) +
                             " to C++ type '" + cppType + "'");
    return py::detail::cast_op<T>(std::move(caster));
}

// In a member of trampoline `Self`: returns the converted result of the Python override
// `Name` called with the arguments, when the object's Python class has one.
#define ZORVA_PY_OVERRIDE(Self, Type, CppType, Name, ...)                                                     \
    do                                                                                                        \
    {                                                                                                         \
        ::pybind11::gil_scoped_acquire gil;                                                                   \
        if (::pybind11::function o = ::pybind11::get_override(static_cast<const Self*>(this), Name))          \
            return ::pyzorva::OverrideResult<Type>(o(__VA_ARGS__), CppType);                                  \
    } while (false)

// The same for an operation without a result (the override's result is ignored).
#define ZORVA_PY_OVERRIDE_VOID(Self, Name)                                                                    \
    do                                                                                                        \
    {                                                                                                         \
        ::pybind11::gil_scoped_acquire gil;                                                                   \
        if (::pybind11::function o = ::pybind11::get_override(static_cast<const Self*>(this), Name))          \
        {                                                                                                     \
            o();                                                                                              \
            return;                                                                                           \
        }                                                                                                     \
    } while (false)

template <typename Base, typename Self>
class ScanTrampoline : public Base
{
public:
    using Base::Base;
    using Base::Read;
    using Base::Write;

    void FreeMemory() override
    {
        ZORVA_PY_OVERRIDE_VOID(Self, "FreeMemory");
        Base::FreeMemory();
    }
    bool Read(const ZORVA::Filename& filename, ZORVA::ErrorLog& errorlog, ZORVA::IMemoryManager* pMemMgr) override
    {
        ZORVA_PY_OVERRIDE(Self, bool, "bool", "Read", filename, errorlog, OverrideManagerObject(pMemMgr));
        return Base::Read(filename, errorlog, pMemMgr);
    }
    bool Write(const ZORVA::Filename& filename, ZORVA::ErrorLog& errorlog,
               ZORVA::DicosFile::TRANSFER_SYNTAX nTransferSyntax) override
    {
        ZORVA_PY_OVERRIDE(Self, bool, "bool", "Write", filename, errorlog, nTransferSyntax);
        return Base::Write(filename, errorlog, nTransferSyntax);
    }
    // The scan kind, a member of IODCommon.MODALITY (the conversion every scan class shares).
    typename Base::MODALITY GetModality() const override
    {
        ZORVA_PY_OVERRIDE(Self, typename Base::MODALITY, "IODCommon::MODALITY", "GetModality", );
        return Base::GetModality();
    }
};

// The Read and Write forms of a Filename or a MemoryFile of a scan class (DX, TDR;
// `name` names it in the docstrings). They run without the interpreter lock, the scan
// and the arguments busy meanwhile (an override is still reached), and Read keeps its
// memory manager alive with the scan. `pReplacing`, when given, runs before a read (it
// raises BufferError while what the read replaces is exported), and after the read, also
// when it raised, the views the scan lent before go stale.
template <typename Scan, typename Class>
void BindScanFileForms(Class& cls, const std::string& name, void (*pReplacing)(Scan&) = nullptr)
{
    struct Replacing
    {
        Replacing(const Ref<Scan>& self, const ManagerArg& pMemMgr, void (*pBefore)(Scan&)) : pScan(self.get())
        {
            if (pBefore != nullptr)
                pBefore(*self);
            bStale = pBefore != nullptr;
            KeepManager(self, pMemMgr); // the pixels may come from it
        }
        ~Replacing()
        {
            if (bStale)
                BumpGeneration(pScan);
        }
        const Scan* pScan;
        bool bStale = false;
    };
    const std::string stale = pReplacing != nullptr ? "; the earlier views go stale" : "";
    cls.def(
        "Read",
        [pReplacing](Ref<Scan> self, Ref<const ZORVA::Filename> filename, Ref<ZORVA::ErrorLog> errorlog,
                     const ManagerArg& pMemMgr) {
            Replacing replacing(self, pMemMgr, pReplacing);
            return WithoutGil({self.get(), filename.get(), errorlog.get()},
                              [&] { return self->Read(*filename, *errorlog, pMemMgr.get()); });
        },
        py::arg("filename"), py::arg("errorlog"), py::arg("pMemMgr") = py::none(),
        ("Reads a " + name + " file (keywords filename, errorlog, pMemMgr; the scan keeps pMemMgr alive)" + stale)
            .c_str());
    cls.def(
        "Read",
        [pReplacing](Ref<Scan> self, Ref<ZORVA::MemoryFile> memfile, Ref<ZORVA::ErrorLog> errorlog,
                     const ManagerArg& pMemMgr) {
            Replacing replacing(self, pMemMgr, pReplacing);
            return WithoutGil({self.get(), memfile.get(), errorlog.get()},
                              [&] { return self->Read(*memfile, *errorlog, pMemMgr.get()); });
        },
        py::arg("memfile"), py::arg("errorlog"), py::arg("pMemMgr") = py::none(),
        "Reads from a MemoryFile (no Python class: unreachable from Python)");
    cls.def(
        "Write",
        [](Ref<Scan> self, Ref<const ZORVA::Filename> filename, Ref<ZORVA::ErrorLog> errorLog,
           ZORVA::DicosFile::TRANSFER_SYNTAX nTransferSyntax) {
            return WithoutGil({self.get(), filename.get(), errorLog.get()},
                              [&] { return self->Write(*filename, *errorLog, nTransferSyntax); });
        },
        py::arg("filename"), py::arg("errorLog"), py::arg("nTransferSyntax") = ZORVA::DicosFile::enumLosslessJPEG,
        ("Writes a " + name + " file (keywords filename, errorLog, nTransferSyntax)").c_str());
    cls.def(
        "Write",
        [](Ref<Scan> self, Ref<ZORVA::MemoryFile> memfile, Ref<ZORVA::ErrorLog> errorlog,
           ZORVA::DicosFile::TRANSFER_SYNTAX nTransferSyntax) {
            return WithoutGil({self.get(), memfile.get(), errorlog.get()},
                              [&] { return self->Write(*memfile, *errorlog, nTransferSyntax); });
        },
        py::arg("memfile"), py::arg("errorlog"), py::arg("nTransferSyntax") = ZORVA::DicosFile::enumLosslessJPEG,
        "Writes into a MemoryFile (no Python class: unreachable from Python)");
}

// `GetModality` of a scan class (CT, DX, TDR): a member of IODCommon.MODALITY.
template <typename Scan, typename Class> void BindGetModality(Class& cls)
{
    cls.def("GetModality", [](Ref<const Scan> self) { return self->GetModality(); },
            "The kind of scan object, a member of IODCommon.MODALITY");
}

} // namespace pyzorva
