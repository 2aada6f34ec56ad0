// The CT classes for Python: the scan iterator `Iterator`, `ZORVA::CT` (the toolkit's
// scan: every method, no constructor; copies and scans the toolkit makes are of this
// class) and `CT` (the scan Python constructs and subclasses: its constructors, the
// toolkit bases as Python bases, and the trampoline PyCT through which the toolkit
// reaches a subclass's overrides of FreeMemory, Read, Write, SendOverNetwork,
// GetModality and GetSopClassUID).
//
// An override runs with the interpreter lock taken by the trampoline, so toolkit
// threads may reach it; its exception reaches the caller unchanged. Arguments the
// caller passed from Python reach the override as the caller's objects, those the
// toolkit made as copies; the per-file log list reaches it as a new Python list whose
// (Filename, ErrorLog) tuples the toolkit's list receives. The forms whose arguments
// have no Python class (a memory file, a client manager) keep the toolkit's body.

#include <cstdint>
#include <memory>
#include <string>

#include <pybind11/pybind11.h>

#include "memory/IMemoryManager.h"
#include "network/client/DcsClient.h"
#include "userapi/CT.h"

#include "Steps.h"
#include "common/Binding.h"
#include "common/LogList.h"
#include "common/Registry.h"
#include "common/ScanTrampoline.h"
#include "ct_group.h"

using namespace ZORVA;

namespace pyzorva {

namespace {

// An override of a per-file form: it fills a list of its own, which `logs` receives.
bool FillingLogList(const py::function& override, const py::object& first, LogList& logs, const py::object& last)
{
    py::list filled;
    const bool bResult = OverrideResult<bool>(override(first, filled, last), "bool");
    StoreLogList(filled, logs);
    return bResult;
}

// An override of a per-file form (FillingLogList), when there is one.
#define ZORVA_PY_CT_FILLING_OVERRIDE(Name, First, Logs, Last)                                                 \
    do                                                                                                        \
    {                                                                                                         \
        py::gil_scoped_acquire gil;                                                                           \
        if (py::function o = py::get_override(static_cast<const PyCT*>(this), Name))                          \
            return FillingLogList(o, First, Logs, Last);                                                      \
    } while (false)

// The memory-file forms keep the toolkit's body: MemoryFile has no Python class.
class PyCT : public ScanTrampoline<CT, PyCT>
{
public:
    using ScanTrampoline::ScanTrampoline;
    using ScanTrampoline::Read;
    using ScanTrampoline::Write;
    using CT::SendOverNetwork;

    bool Read(const DicosFileListing::SopInstance& sopinstance, LogList& vErrorlogs, IMemoryManager* pMemMgr) override
    {
        ZORVA_PY_CT_FILLING_OVERRIDE("Read", py::cast(sopinstance), vErrorlogs, OverrideManagerObject(pMemMgr));
        return CT::Read(sopinstance, vErrorlogs, pMemMgr);
    }

    bool Write(const Filename& filenameBase, LogList& vErrorlogs, DicosFile::TRANSFER_SYNTAX nTransferSyntax) override
    {
        ZORVA_PY_CT_FILLING_OVERRIDE("Write", py::cast(filenameBase), vErrorlogs, py::cast(nTransferSyntax));
        return CT::Write(filenameBase, vErrorlogs, nTransferSyntax);
    }

    bool SendOverNetwork(int nPort, const DcsString& dsIP, const DcsApplicationEntity& aeSrcAppName,
                         const DcsApplicationEntity& aeDstAppName, ErrorLog& errorlog, const DcsString& dsUserID,
                         const DcsString& dsPasscode) override
    {
        ZORVA_PY_OVERRIDE(PyCT, bool, "bool", "SendOverNetwork", nPort, dsIP, aeSrcAppName, aeDstAppName, errorlog,
                          dsUserID, DcsString(dsPasscode));
        return CT::SendOverNetwork(nPort, dsIP, aeSrcAppName, aeDstAppName, errorlog, dsUserID, dsPasscode);
    }

    bool SendOverNetwork(Network::DcsClient& dclient, ErrorLog& errorlog) override
    {
        ZORVA_PY_OVERRIDE(PyCT, bool, "bool", "SendOverNetwork", dclient, errorlog);
        return CT::SendOverNetwork(dclient, errorlog);
    }

    DcsUniqueIdentifier GetSopClassUID() const override
    {
        ZORVA_PY_OVERRIDE(PyCT, DcsUniqueIdentifier, "DcsUniqueIdentifier", "GetSopClassUID", );
        return CT::GetSopClassUID();
    }
};

#undef ZORVA_PY_CT_FILLING_OVERRIDE

void RegisterIterator(py::module_& m)
{
    using R = Ref<PyCTIterator>;
    using CR = Ref<const PyCTIterator>;
    py::class_<PyCTIterator> cls(m, "Iterator", "A position among the sections of a scan (it keeps the scan alive)");
    BindModuleAttributes(cls, m, {"ITERATION_DIRECTION"});
    cls.def(py::init<>(), "An iterator of no scan, at no section")
        .def(
            "__init__",
            [](py::detail::value_and_holder& vh, Ref<CT> ct, ITERATION_DIRECTION dir) {
                vh.value_ptr() = new PyCTIterator(CT::Iterator(*ct, dir), ct.get());
                RegisterView(py::handle(reinterpret_cast<PyObject*>(vh.inst)), ct.get(), ct.wrapper());
            },
            py::detail::is_new_style_constructor(), py::arg("ct"), py::arg("dir") = ITERATION_DIRECTION_FORWARD,
            "An iterator of the scan in that direction, at its first section (at none for ITERATION_END)")
        .def("__copy__", [](CR it) { return TrackIterator(PyCTIterator(*it)); }, "A copy at the same position")
        .def("__deepcopy__", [](CR it, const py::dict&) { return TrackIterator(PyCTIterator(*it)); },
             "A copy at the same position (the memo is not used)");
    BindEquality<PyCTIterator>(cls, "True at the same position", "True at different positions");
    cls.def(
           "__next__",
           [](R it) {
               ++*it;
               return py::reinterpret_borrow<py::object>(it.wrapper());
           },
           "Moves this iterator to the next section (to none after the last) and returns it")
        .def(
            "deref",
            [](R it) {
                Section* pSection = **it;
                return pSection ? SectionView(pSection, it->pCT, WrapperOf(it->pCT)) : py::none();
            },
            "The section at the iterator's position (it keeps the scan alive); None at no section")
        .def("GetIndex", [](CR it) { return static_cast<std::uint32_t>(it->GetIndex()); },
             "The position; 4294967295 at no section")
        .def("GetDirection", [](CR it) { return it->GetDirection(); }, "The direction of the iterator");
}

} // namespace

py::object TrackIterator(PyCTIterator&& it)
{
    const CT* pCT = it.pCT;
    return OwnedValue(std::move(it), pCT);
}

// Step 6: the enumerations, the iterator, the toolkit bases, ZORVA::CT, CT.
void RegisterCT(py::module_& m)
{
    RegisterCTEnumerations(m);
    RegisterIterator(m);
    RegisterScanBases(m);
    // Every method is bound on the toolkit class, so a copy (a plain toolkit CT) has them
    // all and a CT and its copy compare by content: comparing the Python classes first
    // would call a faithful copy unequal to its source.
    py::class_<CT> zct(m, "ZORVA::CT", "A CT scan made by the toolkit (a copy, a scan read or received)");
    BindCTMethods(m, zct);
    py::class_<PyCT, CT, IODCommon, ScanCommon, AcquisitionContextUser, XRayEquipmentUser, ImageCommonUser,
               FrameOfReferenceUser>
        ct(m, "CT", "A CT scan that Python constructs or subclasses (its scan operations can be overridden)");
    ct.def(py::init<>(), "An empty scan")
        .def(py::init<ObjectOfInspectionModule::OBJECT_OF_INSPECTION_TYPE,
                      ImageCharacteristics::OOI_IMAGE_CHARACTERISTICS, CTTypes::CTImage::IMAGE_FLAVOR,
                      ImagePixelMacro::PHOTOMETRIC_INTERPRETATION>(),
             py::arg("nOOIType"), py::arg("nOOI"), py::arg("nFlavor") = CTTypes::CTImage::enumVolume,
             py::arg("nPI") = ImagePixelMacro::enumMonochrome2, "An empty scan of these kinds");
}

} // namespace pyzorva
