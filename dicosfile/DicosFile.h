// DicosFile: the entry points through which DICOS streams enter and leave the
// toolkit. A file on disk, the content of a MemoryFile or a MemoryBuffer, or a
// bare data set exchanged over the network is read into an AttributeManager or
// written from one. The element-level encoding is the attribute stream's; these
// operations own the order of the steps, the transfer-syntax choice and the
// DICOS version rule.
//
// Every operation is static, returns bool and reports failures in the caller's
// ErrorLog. Calls on different managers, logs and streams may run on any
// threads at once.
#ifndef ZORVA_DICOSFILE_DICOSFILE_H
#define ZORVA_DICOSFILE_DICOSFILE_H

#include <cstdint>

#include "core/DcsString.h"

namespace ZORVA {

class AttributeManager;
class DcsUniqueIdentifier;
class ErrorLog;
class Filename;
class GatherFile;
class IFile;
class MemoryBuffer;
class MemoryFile;

class DicosFile
{
public:
    // The transfer syntaxes the toolkit writes. Reading accepts all 32 known ones.
    enum TRANSFER_SYNTAX : std::uint32_t
    {
        enumLittleEndianExplicit = 0,          // 1.2.840.10008.1.2.1
        enumLittleEndianExplicitExtended = 1,  // 1.2.840.10008.1.2.1.64 (values above 4 GB)
        enumLittleEndianImplicit = 2,          // 1.2.840.10008.1.2
        enumLosslessJPEG = 3,                  // 1.2.840.10008.1.2.4.70
        enumLosslessRLE = 4                    // 1.2.840.10008.1.2.5
    };

    // Clears uid, then gives it the UID of the value; false (uid empty) for any
    // other value.
    static bool GetTransferSyntaxUID(TRANSFER_SYNTAX nTransferSyntax, DcsUniqueIdentifier& uid);

    // ---- Reading ---------------------------------------------------------------
    // bHeaderOnly stops before the first pixel-data element (7FE0,0010)-(7FE0,0013);
    // bSkipVersionCheck leaves out the final check of DICOS Version (4010,103A).
    // The manager is emptied first.
    //
    // From a file. A whole read loads the file with one copy into memory and
    // parses memory only; a header-only read reads the file in place and
    // touches only the bytes before the pixel data.
    static bool Read(const Filename& filename, ErrorLog& errorlog, AttributeManager& manager,
                     bool bHeaderOnly = false, bool bSkipVersionCheck = false);
    // From a memory file open for reading; it stays open, positioned where
    // reading stopped.
    static bool Read(MemoryFile& memfile, ErrorLog& errorlog, AttributeManager& manager,
                     bool bHeaderOnly = false, bool bSkipVersionCheck = false);
    // From a buffer holding a whole stream; the buffer gets its bytes back
    // whether the read succeeds or not.
    static bool Read(MemoryBuffer& buffer, ErrorLog& errorlog, AttributeManager& manager,
                     bool bHeaderOnly = false, bool bSkipVersionCheck = false);
    // A data set without preamble or meta group, in the transfer syntax agreed
    // for the presentation context. Adds to what the manager holds; no version
    // check. With bFramesAsDeclared, pixel data must hold the frames Number of
    // Frames gives (see DataSetReadContext).
    static bool ReadForNetworkProtocol(MemoryFile& memfile, ErrorLog& errorlog, AttributeManager& manager,
                                       const DcsString& strTransferSyntax, bool bFramesAsDeclared = false);
    // Meta group and data set up to the pixel data from an open stream; no
    // version check.
    static bool ReadHeader(IFile& file, ErrorLog& errorlog, AttributeManager& manager);
    // As ReadHeader, loading the file in 4096-byte blocks on demand.
    static bool ReadHeaderBlockwise(const Filename& filename, ErrorLog& errorlog, AttributeManager& manager);

    // ---- Writing ---------------------------------------------------------------
    // Puts (0002,0002) Meta SOP Class UID, (0002,0003) Meta SOP Instance UID and
    // (0002,0010) Transfer Syntax into the manager (they stay there).
    static bool SetMetaAttributes(AttributeManager& manager, TRANSFER_SYNTAX nTransferSyntax, ErrorLog& errorlog);
    // To a file whose name ends in ".dcs" or ".DCS"; missing folders are
    // created (0775). The stream is encoded straight into a temporary file
    // beside the target (permissions 0600, which the umask can only narrow, for
    // a new file and a replaced one alike), never held whole in memory, then synced and
    // renamed over the target, so a failed write leaves an existing file
    // untouched and no temporary file behind.
    static bool Write(const Filename& filename, ErrorLog& errorlog, AttributeManager& manager,
                      TRANSFER_SYNTAX nTransferSyntax);
    // To a memory file open for writing, at its position; it stays open,
    // positioned after the stream.
    static bool Write(MemoryFile& memfile, ErrorLog& errorlog, AttributeManager& manager,
                      TRANSFER_SYNTAX nTransferSyntax);
    // Into a buffer, which ends up owning exactly the bytes written.
    static bool Write(MemoryBuffer& buffer, ErrorLog& errorlog, AttributeManager& manager,
                      TRANSFER_SYNTAX nTransferSyntax);
    // A bare data set (no preamble, no meta group) at the memory file's
    // position; a memory file not open for writing is opened first.
    static bool WriteForNetworkProtocol(MemoryFile& memfile, ErrorLog& errorlog, AttributeManager& manager,
                                        TRANSFER_SYNTAX nTransferSyntax);
    // The same bytes into a gathering stream opened for writing here: the pixel
    // values in the stream's byte order stay where they lie and the stream refers
    // to them, so the manager must not change while the stream is used.
    static bool WriteForNetworkProtocol(GatherFile& gather, ErrorLog& errorlog, AttributeManager& manager,
                                        TRANSFER_SYNTAX nTransferSyntax);
    // The same bytes in one pass to a stream the caller opened for writing, at its
    // position (a stream that sends them on as they come).
    static bool WriteForNetworkProtocol(IFile& stream, ErrorLog& errorlog, AttributeManager& manager,
                                        TRANSFER_SYNTAX nTransferSyntax);

private:
    DicosFile() = delete;
};

// True when DICOS Version (4010,103A) of this manager (not its top-level data
// set) holds a first value "V02", "V02A" or "V03".
bool HasAcceptedDicosVersion(AttributeManager& manager);

// ---- Last error of the calling thread -------------------------------------------
// The description and number of the operating-system error behind the last
// failed open, folder creation or write of the file entry points on this thread.
// GetLastErrorText and GetLastErrorBuffer reset the number to 0.
DcsString GetLastErrorText();
// The thread's 1024-byte text buffer itself (zero-terminated).
char* GetLastErrorBuffer();
std::int32_t GetLastErrorNumber();
// Records an error number and its description as the thread's last error.
void SetLastError(std::int32_t nErrorNumber);

}  // namespace ZORVA

#endif
