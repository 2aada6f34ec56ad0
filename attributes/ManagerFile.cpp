// Whole streams and files: reading a stream with its file meta group (inflating
// a deflated data set), and writing to and reading from a ".dcs" file.

#include <atomic>
#include <cstdio>
#include <string>

#include <unistd.h>

#include "attributes/AttributeManagerImpl.h"
#include "attributes/AttributeString.h"
#include "attributes/TransferSyntaxPredicates.h"
#include "core/BufferedInput.h"
#include "core/ErrorLog.h"
#include "core/File.h"
#include "core/Filename.h"
#include "core/IFile.h"
#include "core/MemoryBlockFile.h"
#include "dicosfile/DcsExtension.h"
#include "dicosfile/TransferSyntax.h"

namespace ZORVA {

namespace {

const char* const g_strImplicitLittleEndian = "1.2.840.10008.1.2";

// A name beside the target, in the same folder, so that the finished file can replace
// the target by a rename.
std::string TemporaryNameBeside(const std::string& strTarget)
{
    static std::atomic<unsigned> s_nCounter(0);
    const unsigned nCount = ++s_nCounter;
    return strTarget + ".part-" + std::to_string(static_cast<long>(::getpid())) + "-" + std::to_string(nCount);
}

} // namespace

bool AttributeManager::ReadStream(IFile& file, ErrorLog& errorlog)
{
    if (!m_pImpl) return false;
    m_pImpl->FreeMemory();
    if (!ReadMetaInformation(file, errorlog)) return false;

    const Tag tagSyntax(0x0002, 0x0010);
    const DcsString strUI("UI");
    ImplAttributeManager::AttributeMap& attributes = m_pImpl->GetAttributes();
    ImplAttributeManager::AttributeMap::iterator it = attributes.find(AttributeKey(tagSyntax));
    if (it == attributes.end()) {
        errorlog.AddError(strUI, tagSyntax, DcsString("Transfer syntax not found"));
        return false;
    }
    const AttributeString* pSyntax = dynamic_cast<const AttributeString*>(it->second.m_pAttribute);
    if (!pSyntax || pSyntax->GetSize() != 1 || !IsKnownTransferSyntax(*(*pSyntax)[0])) {
        errorlog.AddError(strUI, tagSyntax, DcsString("Transfer syntax not supported for reading"));
        return false;
    }
    const DcsString strSyntax = *(*pSyntax)[0];
    m_pImpl->SetTransferSyntaxText(strSyntax);
    const bool bExplicitVR = !(strSyntax == g_strImplicitLittleEndian);

    if (IsDeflatedTransferSyntax(strSyntax)) {
        BufferedInput input(&file, 8192);
        input.SetEndian(file.GetEndian());
        if (!input.TurnOnZlibDecompression(0)) {
            errorlog.AddError(DcsString("Unable to inflate the deflated data set"));
            return false;
        }
        // The element loop fails on corrupt deflate data, a deflate stream cut short
        // or output past the inflate limit (the input's HasFailed), with the reason.
        return ReadDataSet(input, errorlog, bExplicitVR);
    }
    return ReadDataSet(file, errorlog, bExplicitVR);
}

bool AttributeManager::WriteFile(const Filename& filename, ErrorLog& errorlog)
{
    if (!m_pImpl) return false;
    if (!HasDcsExtension(filename)) {
        errorlog.AddError(DcsString("File name must include the *.dcs extension"));
        return false;
    }
    const std::string strTarget = filename.GetFullPath();
    const std::string strTemporary = TemporaryNameBeside(strTarget);

    // The stream goes to a temporary file first; the target is replaced only by a
    // complete file, so a failed write never destroys an existing one.
    bool bWritten = false;
    {
        File file;
        if (!file.Open(Filename(strTemporary), 2)) {
            DcsString strMessage;
            FormatString(strMessage, "Unable to create file \"%s\". Check folder write permission.", strTarget.c_str());
            errorlog.AddError(strMessage);
            return false;
        }
        bWritten = WriteStream(file, errorlog);
        const bool bClosed = file.Close();
        if (bWritten && !bClosed) {
            DcsString strMessage;
            FormatString(strMessage, "Unable to finish writing file \"%s\"", strTarget.c_str());
            errorlog.AddError(strMessage);
            bWritten = false;
        }
    }
    if (!bWritten) {
        std::remove(strTemporary.c_str());
        return false;
    }
    if (std::rename(strTemporary.c_str(), strTarget.c_str()) != 0) {
        std::remove(strTemporary.c_str());
        DcsString strMessage;
        FormatString(strMessage, "Unable to create file \"%s\". Check folder write permission.", strTarget.c_str());
        errorlog.AddError(strMessage);
        return false;
    }
    return true;
}

bool AttributeManager::ReadFile(const Filename& filename, ErrorLog& errorlog, bool bUseBlockFile)
{
    if (!m_pImpl) return false;
    const std::string strPath = filename.GetFullPath();
    DcsString strOpenError;
    FormatString(strOpenError, "Unable to open file \"%s\"", strPath.c_str());
    if (bUseBlockFile) {
        MemoryBlockFile_MethodB file(4096);
        if (!file.OpenReading(strPath)) {
            errorlog.AddError(strOpenError);
            return false;
        }
        return ReadStream(file, errorlog);
    }
    File file;
    if (!file.Open(filename, 1)) {
        errorlog.AddError(strOpenError);
        return false;
    }
    return ReadStream(file, errorlog);
}

} // namespace ZORVA
