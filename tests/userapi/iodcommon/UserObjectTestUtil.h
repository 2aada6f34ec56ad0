// The user-level objects of the IODCommon tests. No user-level class of the toolkit
// exists yet, so CTOverIODCommon is the smallest one: IODCommon over a CTModule, whose
// CT part (frame of reference, image with its pixels, functional groups, X-ray
// equipment) starts as AggregateTest::ValidCT's and whose shared values are
// IODCommon's. Its roads follow the rules every user-level class follows, through the
// steps IODCommon gives them: every Read starts from FreeMemory; the hooks run on every
// read, write and Validate, and a false one fails the operation with its message; an
// error WriteToModules logs fails the write; Validate builds the aggregate as Write does
// and is true exactly when Write would encode.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "../../modality/aggregates/CTModuleTestUtil.h"
#include "../../modules/ModuleDataSet.h"
#include "modality/aggregates/CTModule.h"
#include "modules/SopClassUID.h"
#include "userapi/IODCommon.h"

namespace UserTest {

using namespace ZORVA;

// The CT part of CTOverIODCommon: the members of its CTModule that it keeps, each
// moved in and out through CTModule's Set<Part> and Get<Part>.
#define ZORVA_TEST_CT_PART(X) X(FrameOfReference) X(Image) X(MultiframeFunctionalGroups) X(XRayEquipment)

class CTOverIODCommon : public IODCommon {
public:
    using IODCommon::Read;
    using IODCommon::Write;
    using IODCommon::Initialize;

    static constexpr const char* kWriteHookMessage = "WriteDerived_internal returned false";
    static constexpr const char* kReadHookMessage = "ReadDerived_internal returned false";

    CTOverIODCommon() : m_ct(AggregateTest::ValidCT()) {}

    // The shared values, then the CT part.
    void FreeMemory() override
    {
        IODCommon::FreeMemory();
        m_ct.FreeMemory();
    }

    bool Read(const Filename& filename, ErrorLog& errorlog, IMemoryManager* pMemMgr) override
    {
        return ReadFrom(errorlog, [&](CTModule& module) { return module.Read(filename, errorlog, pMemMgr); });
    }
    bool Read(MemoryFile& memfile, ErrorLog& errorlog, IMemoryManager* pMemMgr) override
    {
        return ReadFrom(errorlog, [&](CTModule& module) { return module.Read(memfile, errorlog, pMemMgr); });
    }
    // The aggregate's values, as the server and the listing hand them over.
    bool Initialize(const CTModule& module, ErrorLog& errorlog)
    {
        FreeMemory();
        return CopyFromModule(module, errorlog);
    }

    bool Write(const Filename& filename, ErrorLog& errorlog, DicosFile::TRANSFER_SYNTAX nTransferSyntax) override
    {
        std::unique_ptr<CTModule> pModule(AllocateModule());
        return FillModule(*pModule, errorlog) && pModule->Write(filename, nTransferSyntax, errorlog);
    }
    bool Write(MemoryFile& memfile, ErrorLog& errorlog, DicosFile::TRANSFER_SYNTAX nTransferSyntax) override
    {
        std::unique_ptr<CTModule> pModule(AllocateModule());
        return FillModule(*pModule, errorlog) && pModule->Write(memfile, nTransferSyntax, errorlog);
    }
    bool Validate(ErrorLog& errorlog) override
    {
        std::unique_ptr<CTModule> pModule(AllocateModule());
        const bool bFilled = FillModule(*pModule, errorlog);
        const bool bValid = ValidateAsWritten(*pModule, errorlog);
        return bFilled && bValid;
    }

    MODALITY GetModality() const override { return enumCT; }
    DcsUniqueIdentifier GetSopClassUID() const override { return DcsUniqueIdentifier(GetCT()); }

    virtual CTModule* AllocateModule() { return new CTModule(); }
    virtual bool WriteDerived_internal(CTModule& /*module*/, ErrorLog& /*errorlog*/) { return true; }
    virtual bool ReadDerived_internal(const CTModule& /*module*/, ErrorLog& /*errorlog*/) { return true; }

    // The CT part, to change it.
    CTModule& CTPart() { return m_ct; }

private:
    template <class ReadModule>
    bool ReadFrom(ErrorLog& errorlog, ReadModule readModule)
    {
        FreeMemory();
        std::unique_ptr<CTModule> pModule(AllocateModule());
        return readModule(*pModule) && CopyFromModule(*pModule, errorlog);
    }
    bool CopyFromModule(const CTModule& module, ErrorLog& errorlog)
    {
        bool bResult = HookResult(ReadDerived_internal(module, errorlog), errorlog, kReadHookMessage);
        bResult = ReadFromModules(module, module.GetSeries(), errorlog) && bResult;
#define ZORVA_TEST_CT_PART_IN(Part) m_ct.Set##Part(module.Get##Part());
        ZORVA_TEST_CT_PART(ZORVA_TEST_CT_PART_IN)
#undef ZORVA_TEST_CT_PART_IN
        return bResult;
    }
    bool FillModule(CTModule& module, ErrorLog& errorlog)
    {
        bool bResult = HookResult(WriteDerived_internal(module, errorlog), errorlog, kWriteHookMessage);
        bResult = WriteToModules(module, module.GetSeries(), errorlog) && bResult;
#define ZORVA_TEST_CT_PART_OUT(Part) module.Set##Part(m_ct.Get##Part());
        ZORVA_TEST_CT_PART(ZORVA_TEST_CT_PART_OUT)
#undef ZORVA_TEST_CT_PART_OUT
        return bResult;
    }

    CTModule m_ct;
};

// The OOI type every valid object needs (a new object has none).
inline void MakeWritable(IODCommon& object)
{
    object.SetOOIType(ObjectOfInspectionModule::enumTypeBaggage);
}

inline std::string Text(const DcsString& value)
{
    return ModulesTest::Text(value);
}

inline std::vector<std::string> Errors(const ErrorLog& log)
{
    return ModulesTest::Errors(log);
}

inline std::vector<std::string> Warnings(const ErrorLog& log)
{
    return ModulesTest::Warnings(log);
}

// "Error: " and the message, as the log shows an error without a tag.
inline std::string ErrorLine(const std::string& message)
{
    return "Error: " + message;
}

}  // namespace UserTest
