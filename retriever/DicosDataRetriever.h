// The retriever of listed files: turns the SOP instances that a DicosFileListing
// grouped, a file, a folder or a data set held in memory into DICOS objects and
// hands each, or each failure, to an IRetrieveCallback in the calling thread.
//
// Three levels (SetPreferTagLevel, SetPreferModuleLevel, SetPreferUserLevel; the
// user level after construction):
//   tag level     one AttributeManager per file, pixel data included; the file list
//                 of the container holds the file with no manager;
//   module level  one module aggregate per file (CTModule, DXModule, AIT2DModule,
//                 AIT3DModule, QRModule, TDRModule), read strictly; the file list
//                 holds the file and its AttributeManager without Pixel Data;
//   user level    one CT or AIT3D per SOP instance, built from all its files (one
//                 file-list entry per file, in order), and one DX, AIT2D, QR or TDR
//                 per file.
// The kind follows from the SOP Class UID (tested in the order AIT2D, AIT3D, CT, DX
// for presentation or processing, QR, TDR); any other class fails with "Unknown SOP
// Class UID <uid>" ("Unknown modality" for a DicosFileListing::SopInstance at module
// level). The tag level does not look at the class.
//
// Pixel data moves, it is not copied: the managers hand it to the aggregates, the
// aggregates to the user-level objects; slices are allocated through the memory
// manager when one is set. File loads do not check the DICOS Version; a memory file
// is read through the aggregates' and objects' own reads, which do.
//
// Every object is created through the allocator set (SetCustomAllocators): the entry
// of the object's class when set, else plain construction. An entry that returns no
// object, or an allocation that fails, fails that file (OnRetrieveFileError) or that
// CT or AIT3D instance (OnRetrieveSopInstanceError) with "Failed allocating memory";
// nothing is read into a missing object. Other exceptions of an allocator entry or
// of the callback pass to the caller, with nothing leaked.
//
// Every file of an instance and every instance of a walk is attempted; a failure
// never stops a walk, and the result is true only when everything loaded. Without a
// callback every retrieve returns false and reads nothing. The callback, the level,
// the allocators and the memory manager are read when each load runs; they are not
// owned. One retriever serves one thread at a time.
#ifndef ZORVA_RETRIEVER_DICOSDATARETRIEVER_H
#define ZORVA_RETRIEVER_DICOSDATARETRIEVER_H

#include <string>

#include "core/Array1D.h"
#include "core/DcsString.h"
#include "core/Filename.h"
#include "core/Folder.h"
#include "core/ImplHolder.h"
#include "core/MemoryFile.h"
#include "core/Utils.h"
#include "listing/DicosFileListing.h"
#include "retriever/RetrieveCallback.h"

namespace ZORVA {

class IMemoryManager;

class DicosDataRetriever {
public:
    class DicosDataRetrieverImpl;

    DicosDataRetriever();
    // The callback and the memory manager are not deleted.
    ~DicosDataRetriever();
    DicosDataRetriever(const DicosDataRetriever&) = delete;
    DicosDataRetriever& operator=(const DicosDataRetriever&) = delete;

    // ---- Settings ------------------------------------------------------------------
    // Null is allowed: every retrieve then returns false.
    void SetCallback(IRetrieveCallback* pCallback);
    void SetPreferTagLevel();
    void SetPreferModuleLevel();
    void SetPreferUserLevel();
    // Copies all thirteen entries, null ones included.
    void SetCustomAllocators(const Utils::APIAllocators& allocators);
    void SetMemoryManager(IMemoryManager* pMemMgr);
    IMemoryManager* GetMemoryManager() const;

    // ---- One SOP instance or one memory file ---------------------------------------
    // bFromOpticalDrive: tag-level reads go through 4096-byte blocks (the other levels
    // always read plain files). An instance without files gives true without a call,
    // except a CT or AIT3D instance at user level, which has nothing to build from.
    bool Retrieve(const DicosFileListing::Series::SopInstanceFiles& instance, bool bFromOpticalDrive = false);
    bool Retrieve(const DicosFileListing::SopInstance& instance, bool bFromOpticalDrive = false);
    // The whole DICOS stream of the memory file, from its beginning (wherever the
    // memory file is positioned). Failures reach
    // OnRetrieveFileError under the memory file's name; a stream without SOP Class
    // UID fails with "Could not file SOP Class UID". At module and user level the
    // container's file list is empty.
    bool Retrieve(MemoryFile& memfile);

    // ---- Walks ---------------------------------------------------------------------
    // Every SOP instance in the listing's key orders (objects of inspection, scans,
    // series, SOP class groups in class order, instances in creation order), or in
    // array order. Empty: true.
    bool Retrieve(const DicosFileListing& listing, bool bFromOpticalDrive = false);
    bool Retrieve(const DicosFileListing::ObjectOfInspection& ooi, bool bFromOpticalDrive = false);
    bool Retrieve(const DicosFileListing::Scan& scan, bool bFromOpticalDrive = false);
    bool Retrieve(const DicosFileListing::Series& series, bool bFromOpticalDrive = false);
    bool Retrieve(const Array1D<DicosFileListing::ObjectOfInspection::ScanFiles>& arrayScans,
                  bool bFromOpticalDrive = false);
    bool Retrieve(const Array1D<DicosFileListing::Scan::SeriesFiles>& arraySeries, bool bFromOpticalDrive = false);
    bool Retrieve(const Array1D<DicosFileListing::Series::ModalityFiles>& arrayModalities,
                  bool bFromOpticalDrive = false);
    bool Retrieve(const Array1D<DicosFileListing::Series::SopInstanceFiles>& arrayInstances,
                  bool bFromOpticalDrive = false);
    // Only the instances whose OOI ID, Scan Instance UID, Series Instance UID, SOP
    // Class UID and SOP Instance UID match the filters (an empty filter matches
    // everything). True only when at least one instance was retrieved and all
    // succeeded: nothing matching, or no callback, gives false.
    bool Retrieve(const Array1D<DicosFileListing::OOIFiles>& arrayOOIs, const DcsString& dsOOIID,
                  const DcsString& dsScanInstanceUID, const DcsString& dsSeriesInstanceUID,
                  const DcsString& dsSopClassUID, const DcsString& dsSopInstanceUID, bool bFromOpticalDrive = false);
    bool Retrieve(const DicosFileListing& listing, const DcsString& dsOOIID, const DcsString& dsScanInstanceUID,
                  const DcsString& dsSeriesInstanceUID, const DcsString& dsSopClassUID,
                  const DcsString& dsSopInstanceUID, bool bFromOpticalDrive = false);

    // ---- Search, then retrieve -------------------------------------------------------
    // Searches with the callback's extra extensions and DICOS Version choice, hands
    // every file the search refused to OnRetrieveFileError, then retrieves what it
    // found. False when nothing was found or without a callback.
    bool RetrieveFiles(const Array1D<Filename>& arrayFilenames, bool bFromOpticalDrive = false);
    bool RetrieveFile(const Filename& filename, bool bFromOpticalDrive = false);
    bool RetrieveFolder(const Folder& folder, bool bSearchSubfolders, bool bFromOpticalDrive = false);
    // A folder path goes to RetrieveFolder, any other path to RetrieveFile.
    bool Retrieve(const std::string& strPath, bool bSearchSubfolders, bool bFromOpticalDrive = false);

    DicosDataRetrieverImpl* GetImpl();
    const DicosDataRetrieverImpl* GetImpl() const;

private:
    ImplHolder<DicosDataRetrieverImpl> m_pImpl;
};

}  // namespace ZORVA

#endif  // ZORVA_RETRIEVER_DICOSDATARETRIEVER_H
