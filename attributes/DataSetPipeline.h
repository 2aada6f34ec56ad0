// The one stream pipeline of the toolkit: reading a data set in a read context
// (with or without its file meta group) and writing a whole stream to a file by
// an atomic, synced replace. AttributeManager's file and stream entry points and
// DicosFile's call these.
#ifndef ZORVA_ATTRIBUTES_DATASETPIPELINE_H
#define ZORVA_ATTRIBUTES_DATASETPIPELINE_H

#include <cstdint>

#include "core/MemoryFile.h"

namespace ZORVA {

class AttributeManager;
class DcsString;
class ErrorLog;
class Filename;
class IFile;
class IMemoryManager;
struct TransferSyntaxInfo;

// What a data-set read needs beside the bytes: the transfer syntax, the
// dictionary selection, the limits and the memory manager. The stream reader
// fills the transfer syntax from the meta group; a bare data set (a network
// read) gets it from its caller. A read installs its context on the top-level
// manager for as long as it runs (see ActiveReadContext).
struct DataSetReadContext {
    // Syntax of the data set; null until known.
    const TransferSyntaxInfo* pTransferSyntax = nullptr;
    // Dictionary selection: the DICOS version the VR lookup assumes for a data set
    // that carries no (0002,0004) of its own; null for none.
    const DcsString* pDicosVersion = nullptr;
    // Most bytes a deflated data set may inflate to.
    std::uint64_t nInflateLimit = MemoryFile::kDefaultInflateLimit;
    // Read-ahead of the inflating input.
    std::uint64_t nInflateBufferSize = 8192;
    // Memory manager for the read's pixel data (see ReadMemoryManager); null
    // keeps the manager's own.
    IMemoryManager* pMemoryManager = nullptr;
    // Stop at the first pixel-data element.
    bool bHeaderOnly = false;
    // Pixel data must hold the frames Number of Frames gives (one without it), as a
    // receiver that counted the data set by its header needs: a count that does not
    // read fails the read, and so do encapsulated frames of another number, whose
    // decoding stops at the first frame past the count. Else the frames found count.
    bool bFramesAsDeclared = false;
};

// The context of the read in progress on the manager's top-level data set, or null.
const DataSetReadContext* ActiveReadContext(const AttributeManager& manager);

// Where a read takes the memory of the large values it makes (the pixel data):
// the memory manager of the read in progress when its context names one (for
// the items of a sequence too), else the manager's own (null: the toolkit's).
IMemoryManager* ReadMemoryManager(const AttributeManager& manager);

// Reads the data set from the stream's position as the context says (its
// transfer syntax must be set). A failure always leaves a message.
bool ReadDataSetInContext(IFile& stream, ErrorLog& errorlog, AttributeManager& manager,
                          const DataSetReadContext& context);

// Reads a whole stream: the file meta group, whose transfer syntax must be one
// the toolkit reads (it is stored in the context), then, when bReadDataSet is
// set, the data set. bHeadRead tells whether the meta group and the transfer
// syntax passed. Without bReadDataSet the result is false.
bool ReadStreamInContext(IFile& stream, ErrorLog& errorlog, AttributeManager& manager, DataSetReadContext& context,
                         bool bReadDataSet, bool& bHeadRead);

// Where WriteStreamToFile stopped.
enum class StreamFileWrite { Done, Folder, Stream, File };

// Writes the manager's whole stream (meta group and data set) to the file: the
// folder is created when missing, the stream is encoded straight into a
// temporary file beside the target (never held whole in memory), which is
// synced and renamed over the target once complete, so that readers see the old
// file or the new one and a failure leaves the old file as it was and no
// temporary file behind. On Folder and File (the disk refused a write, the
// sync or the rename), nErrno tells why; a Stream failure (the writer refused
// the data set) is logged by the writer.
StreamFileWrite WriteStreamToFile(AttributeManager& manager, const Filename& filename, ErrorLog& errorlog, int& nErrno);

// Writes the manager's whole stream into the memory file at its position with
// one allocation: a measuring pass takes the stream's exact size (keeping the
// frames it encodes), the file is grown to hold it, and the stream is written
// into place (the pixel bytes, or the kept frames, copied once). A measuring
// pass that fails is not believed: the stream is then written as it comes, so
// the result and the messages are those of a plain WriteStream into the file.
bool WriteStreamToMemory(AttributeManager& manager, MemoryFile& memfile, ErrorLog& errorlog);

// WriteStreamToMemory for the bare data set of a network transfer: the data set
// in the given VR encoding and the memory file's byte order (no meta group), at
// the file's position, measured first and written in place with one allocation.
bool WriteDataSetToMemory(AttributeManager& manager, MemoryFile& memfile, ErrorLog& errorlog, bool bExplicitVR);

}  // namespace ZORVA

#endif
