// Whole streams and files: reading a stream with its file meta group (inflating
// a deflated data set) and writing to and reading from a ".dcs" file, through
// the stream pipeline that DicosFile uses too.

#include <string>

#include "attributes/AttributeManagerImpl.h"
#include "attributes/DataSetPipeline.h"
#include "core/DcsExtensionRule.h"
#include "core/ErrorLog.h"
#include "core/File.h"
#include "core/Filename.h"
#include "core/IFile.h"
#include "core/MemoryBlockFile.h"

namespace ZORVA {

bool AttributeManager::ReadStream(IFile& file, ErrorLog& errorlog)
{
    DataSetReadContext context;
    bool bHeadRead = false;
    return ReadStreamInContext(file, errorlog, *this, context, true, bHeadRead);
}

bool AttributeManager::WriteFile(const Filename& filename, ErrorLog& errorlog)
{
    if (!HasDcsExtension(filename)) {
        errorlog.AddError(DcsString("File name must include the *.dcs extension"));
        return false;
    }
    int nErrno = 0;
    const StreamFileWrite nStage = WriteStreamToFile(*this, filename, errorlog, nErrno);
    if (nStage == StreamFileWrite::Folder || nStage == StreamFileWrite::File) {
        DcsString strMessage;
        FormatString(strMessage, "Unable to create file \"%s\". Check folder write permission.",
                     filename.GetFullPath().c_str());
        errorlog.AddError(strMessage);
    }
    return nStage == StreamFileWrite::Done;
}

bool AttributeManager::ReadFile(const Filename& filename, ErrorLog& errorlog, bool bUseBlockFile)
{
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
