// The overridable operations that every scan class's trampoline shares: FreeMemory,
// Read and Write of a Filename or a MemoryFile, and GetModality. `Self` is the
// trampoline (registered as the Python class of the scan), `Base` its toolkit class.
// Each operation takes the interpreter lock to look for a Python method of its name on
// the object's Python subclass (toolkit threads call them too), calls it when there is
// one, else gives the lock back and runs the toolkit's own operation. An override that
// calls the class's method on itself reaches the toolkit's operation.
#pragma once

#include <pybind11/pybind11.h>

#include "MemoryManagerArg.h"
#include "core/ErrorLog.h"
#include "core/Filename.h"
#include "core/MemoryFile.h"
#include "dicosfile/DicosFile.h"

namespace pyzorva {

template <typename Base, typename Self> class ScanTrampoline : public Base
{
public:
    using Base::Base;
    using Base::Read;
    using Base::Write;

    void FreeMemory() override
    {
        PYBIND11_OVERRIDE_IMPL(void, Self, "FreeMemory", );
        Base::FreeMemory();
    }
    bool Read(const ZORVA::Filename& filename, ZORVA::ErrorLog& errorlog, ZORVA::IMemoryManager* pMemMgr) override
    {
        PYBIND11_OVERRIDE_IMPL(bool, Self, "Read", filename, errorlog, MemoryManagerObject(pMemMgr));
        return Base::Read(filename, errorlog, pMemMgr);
    }
    bool Read(ZORVA::MemoryFile& memfile, ZORVA::ErrorLog& errorlog, ZORVA::IMemoryManager* pMemMgr) override
    {
        PYBIND11_OVERRIDE_IMPL(bool, Self, "Read", memfile, errorlog, MemoryManagerObject(pMemMgr));
        return Base::Read(memfile, errorlog, pMemMgr);
    }
    bool Write(const ZORVA::Filename& filename, ZORVA::ErrorLog& errorlog,
               ZORVA::DicosFile::TRANSFER_SYNTAX nTransferSyntax) override
    {
        PYBIND11_OVERRIDE_IMPL(bool, Self, "Write", filename, errorlog, nTransferSyntax);
        return Base::Write(filename, errorlog, nTransferSyntax);
    }
    bool Write(ZORVA::MemoryFile& memfile, ZORVA::ErrorLog& errorlog,
               ZORVA::DicosFile::TRANSFER_SYNTAX nTransferSyntax) override
    {
        PYBIND11_OVERRIDE_IMPL(bool, Self, "Write", memfile, errorlog, nTransferSyntax);
        return Base::Write(memfile, errorlog, nTransferSyntax);
    }
    typename Base::MODALITY GetModality() const override
    {
        PYBIND11_OVERRIDE_IMPL(typename Base::MODALITY, Self, "GetModality", );
        return Base::GetModality();
    }
};

} // namespace pyzorva
