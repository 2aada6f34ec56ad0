// The read-back of every write of the test programs (see WriteReadBack.h). The
// functions named __wrap_<symbol> take the calls to the wrapped write entry
// points; __real_<symbol> is the entry point itself.
#include "support/WriteReadBack.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstdint>
#include <string>
#include <vector>

#include "attributes/AttributeManager.h"
#include "core/DcsUniqueIdentifier.h"
#include "core/ErrorLog.h"
#include "core/Filename.h"
#include "core/MemoryFile.h"
#include "dicosfile/DicosFile.h"
#include "memory/MemoryBuffer.h"

using namespace ZORVA;

namespace ZorvaTest {
namespace ReadBackDetail {

// The entry points' symbols (ZORVA_SYMBOL_...) come from tests/CMakeLists.txt, which wraps them.
bool RealWriteFile(const Filename&, ErrorLog&, AttributeManager&, DicosFile::TRANSFER_SYNTAX) __asm__(
    "__real_" ZORVA_SYMBOL_WRITE_FILE);
bool RealWriteMemoryFile(MemoryFile&, ErrorLog&, AttributeManager&, DicosFile::TRANSFER_SYNTAX) __asm__(
    "__real_" ZORVA_SYMBOL_WRITE_MEMORY_FILE);
bool RealWriteBuffer(MemoryBuffer&, ErrorLog&, AttributeManager&, DicosFile::TRANSFER_SYNTAX) __asm__(
    "__real_" ZORVA_SYMBOL_WRITE_BUFFER);
bool RealWriteNetwork(MemoryFile&, ErrorLog&, AttributeManager&, DicosFile::TRANSFER_SYNTAX) __asm__(
    "__real_" ZORVA_SYMBOL_WRITE_NETWORK);
// A member function takes its object first.
bool RealManagerWriteFile(AttributeManager*, const Filename&, ErrorLog&) __asm__(
    "__real_" ZORVA_SYMBOL_MANAGER_WRITE_FILE);

bool WrapWriteFile(const Filename&, ErrorLog&, AttributeManager&, DicosFile::TRANSFER_SYNTAX) __asm__(
    "__wrap_" ZORVA_SYMBOL_WRITE_FILE);
bool WrapWriteMemoryFile(MemoryFile&, ErrorLog&, AttributeManager&, DicosFile::TRANSFER_SYNTAX) __asm__(
    "__wrap_" ZORVA_SYMBOL_WRITE_MEMORY_FILE);
bool WrapWriteBuffer(MemoryBuffer&, ErrorLog&, AttributeManager&, DicosFile::TRANSFER_SYNTAX) __asm__(
    "__wrap_" ZORVA_SYMBOL_WRITE_BUFFER);
bool WrapWriteNetwork(MemoryFile&, ErrorLog&, AttributeManager&, DicosFile::TRANSFER_SYNTAX) __asm__(
    "__wrap_" ZORVA_SYMBOL_WRITE_NETWORK);
bool WrapManagerWriteFile(AttributeManager*, const Filename&, ErrorLog&) __asm__(
    "__wrap_" ZORVA_SYMBOL_MANAGER_WRITE_FILE);

// What one write produced.
struct Written
{
    enum Kind { enumFile, enumManagerFile, enumBuffer, enumMemoryFile, enumNetwork } nKind = enumFile;
    std::string strPath;                  // the files
    const MemoryBuffer* pBuffer = nullptr; // the buffer
    MemoryFile* pMemoryFile = nullptr;     // the memory file and the network data set
    std::uint64_t nStart = 0, nEnd = 0;   // where in the memory file
    DcsString strSyntax;                  // the transfer syntax written in
    bool bCheckVersion = false;           // the written data set holds an accepted version
};

thread_local int t_nExempt = 0;
thread_local int t_nDeferred = 0;
thread_local std::vector<Written>* t_pDeferred = nullptr;
std::atomic<unsigned long> g_nReadBack{0};

const char* Writer(Written::Kind nKind)
{
    switch (nKind) {
    case Written::enumFile: return "DicosFile::Write to a file";
    case Written::enumManagerFile: return "AttributeManager::WriteFile";
    case Written::enumBuffer: return "DicosFile::Write to a buffer";
    case Written::enumMemoryFile: return "DicosFile::Write to a memory file";
    case Written::enumNetwork: return "DicosFile::WriteForNetworkProtocol";
    }
    return "";
}

// A memory file open for reading at 0, holding a copy of nSize bytes.
void Load(MemoryFile& memfile, const unsigned char* pBytes, std::uint64_t nSize)
{
    memfile.OpenReadingWriting(std::string());
    if (nSize > 0) memfile.Write(pBytes, nSize);
    memfile.SeekToBeginning();
}

void ReadBack(const Written& w)
{
    ErrorLog log;
    AttributeManager manager;
    bool bRead = false;
    std::string strWhere;
    switch (w.nKind) {
    case Written::enumFile:
        bRead = DicosFile::Read(Filename(w.strPath), log, manager, false, !w.bCheckVersion);
        strWhere = w.strPath;
        break;
    case Written::enumManagerFile:
        bRead = manager.ReadFile(Filename(w.strPath), log, false);
        strWhere = w.strPath;
        break;
    case Written::enumBuffer: {
        MemoryFile memfile;
        Load(memfile, w.pBuffer->GetData(), w.pBuffer->GetSize());
        bRead = DicosFile::Read(memfile, log, manager, false, !w.bCheckVersion);
        strWhere = std::to_string(w.pBuffer->GetSize()) + " bytes";
        break;
    }
    case Written::enumMemoryFile:
    case Written::enumNetwork: {
        MemoryFile memfile;
        Load(memfile, w.pMemoryFile->GetBuffer() + w.nStart, w.nEnd - w.nStart);
        bRead = w.nKind == Written::enumNetwork ? DicosFile::ReadForNetworkProtocol(memfile, log, manager, w.strSyntax)
                                                 : DicosFile::Read(memfile, log, manager, false, !w.bCheckVersion);
        strWhere = std::to_string(w.nEnd - w.nStart) + " bytes";
        break;
    }
    }
    ++g_nReadBack;
    if (!bRead) {
        const DcsString strLog = log.GetErrorLog();
        ADD_FAILURE() << Writer(w.nKind) << " wrote what its read refuses (" << strWhere << "):\n"
                      << (strLog.Get() ? strLog.Get() : "");
    }
}

void Wrote(Written&& w, AttributeManager& manager)
{
    if (t_nExempt > 0) return;
    w.bCheckVersion = HasAcceptedDicosVersion(manager);
    if (t_pDeferred)
        t_pDeferred->push_back(std::move(w));
    else
        ReadBack(w);
}

bool WrapWriteFile(const Filename& filename, ErrorLog& errorlog, AttributeManager& manager,
                   DicosFile::TRANSFER_SYNTAX nTransferSyntax)
{
    if (!RealWriteFile(filename, errorlog, manager, nTransferSyntax)) return false;
    Written w;
    w.strPath = filename.GetFullPath();
    Wrote(std::move(w), manager);
    return true;
}

bool WrapManagerWriteFile(AttributeManager* pManager, const Filename& filename, ErrorLog& errorlog)
{
    if (!RealManagerWriteFile(pManager, filename, errorlog)) return false;
    Written w;
    w.nKind = Written::enumManagerFile;
    w.strPath = filename.GetFullPath();
    Wrote(std::move(w), *pManager);
    return true;
}

bool WrapWriteBuffer(MemoryBuffer& buffer, ErrorLog& errorlog, AttributeManager& manager,
                     DicosFile::TRANSFER_SYNTAX nTransferSyntax)
{
    if (!RealWriteBuffer(buffer, errorlog, manager, nTransferSyntax)) return false;
    Written w;
    w.nKind = Written::enumBuffer;
    w.pBuffer = &buffer;
    Wrote(std::move(w), manager);
    return true;
}

// A write into the memory file at its position (the network write opens one not
// open for writing, at 0), kept from where it started to where it stopped.
template <class Write>
bool WriteIntoMemoryFile(Written::Kind nKind, MemoryFile& memfile, AttributeManager& manager,
                         DicosFile::TRANSFER_SYNTAX nTransferSyntax, Write write)
{
    const std::uint64_t nStart = memfile.CanWrite() ? memfile.GetCurrentPosition() : 0;
    if (!write()) return false;
    Written w;
    w.nKind = nKind;
    w.pMemoryFile = &memfile;
    w.nStart = nStart;
    w.nEnd = memfile.GetCurrentPosition();
    DcsUniqueIdentifier uid;
    DicosFile::GetTransferSyntaxUID(nTransferSyntax, uid);
    w.strSyntax = uid;
    Wrote(std::move(w), manager);
    return true;
}

bool WrapWriteMemoryFile(MemoryFile& memfile, ErrorLog& errorlog, AttributeManager& manager,
                         DicosFile::TRANSFER_SYNTAX nTransferSyntax)
{
    return WriteIntoMemoryFile(Written::enumMemoryFile, memfile, manager, nTransferSyntax,
                               [&] { return RealWriteMemoryFile(memfile, errorlog, manager, nTransferSyntax); });
}

bool WrapWriteNetwork(MemoryFile& memfile, ErrorLog& errorlog, AttributeManager& manager,
                      DicosFile::TRANSFER_SYNTAX nTransferSyntax)
{
    return WriteIntoMemoryFile(Written::enumNetwork, memfile, manager, nTransferSyntax,
                               [&] { return RealWriteNetwork(memfile, errorlog, manager, nTransferSyntax); });
}

}  // namespace ReadBackDetail

ReadBackExempt::ReadBackExempt() { ++ReadBackDetail::t_nExempt; }
ReadBackExempt::~ReadBackExempt() { --ReadBackDetail::t_nExempt; }

ReadBackDeferred::ReadBackDeferred()
{
    if (ReadBackDetail::t_nDeferred++ == 0) ReadBackDetail::t_pDeferred = new std::vector<ReadBackDetail::Written>();
}

// The outermost one reads back.
ReadBackDeferred::~ReadBackDeferred()
{
    if (--ReadBackDetail::t_nDeferred > 0) return;
    std::vector<ReadBackDetail::Written>* pDeferred = ReadBackDetail::t_pDeferred;
    ReadBackDetail::t_pDeferred = nullptr;
    if (!pDeferred) return;
    for (const ReadBackDetail::Written& w : *pDeferred) ReadBackDetail::ReadBack(w);
    delete pDeferred;
}

unsigned long ReadBackCount() { return ReadBackDetail::g_nReadBack.load(); }

}  // namespace ZorvaTest
