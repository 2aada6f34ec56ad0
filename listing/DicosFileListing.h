// The file listing: DICOS files found in a folder tree or in a list of file names,
// grouped by object of inspection, scan, series and SOP instance.
//
// A search (FindDicosFiles) reads each candidate file's header only (up to the
// pixel data) and places the file in a five-level hierarchy:
//   DicosFileListing    objects of inspection, keyed by OOI ID (0010,0020)
//   ObjectOfInspection  scans, keyed by Scan Instance UID (0020,000D)
//   Scan                series, keyed by Series Instance UID (0020,000E)
//   Series              SOP instances, grouped by SOP Class UID (0008,0016) and kept
//                       in the order they were created; found by SOP Instance UID
//                       (0008,0018) through an index
//   SopInstance         the files, keyed by full path
// Keys are 8-bit texts ordered byte-wise (the shorter text first on a common
// prefix); every "order" below means this key order. A level takes its identity
// values from the first file it accepts. Placing a file is all or nothing: a file
// that a level refuses leaves the hierarchy as it was (no entry is created for it).
// Placing costs a map look-up per level, so a search is linear in the number of
// files (times the logarithm of the level sizes).
//
// Each class holds its record through one pointer and its children by value: a copy
// copies the whole subtree. operator[] counts from 0 in key order and throws
// std::out_of_range for an index at or beyond the count. Nothing here throws
// otherwise; an allocation failure is a false result ("Failed allocating memory" in
// the file's log during a search).
//
// Threads: one listing belongs to one thread at a time. The exception is Cancel,
// which another thread or the search's own progress callback may call while a search
// runs: the flag is atomic and the search polls it between directory entries and
// between files.
#ifndef ZORVA_LISTING_DICOSFILELISTING_H
#define ZORVA_LISTING_DICOSFILELISTING_H

#include <cstdint>
#include <set>
#include <string>
#include <utility>

#include "core/DcsString.h"
#include "core/ErrorLog.h"
#include "core/Filename.h"
#include "core/ImplHolder.h"
#include "memory/Array1D.h"

namespace ZORVA {

class AttributeManager;

class DicosFileListing {
public:
    class ImplDicosFileListing;

    // The files of one SOP instance (one SOP Instance UID of one SOP class).
    class SopInstance {
    public:
        class ImplSopInstance;

        SopInstance();
        SopInstance(const SopInstance& instance);
        ~SopInstance();
        SopInstance& operator=(const SopInstance& instance);
        // The three values, the number of files and each file (path and Filename).
        bool operator==(const SopInstance& instance) const;
        bool operator!=(const SopInstance& instance) const;

        // Accepts a file whose SOP Instance UID and SOP Class UID (both required) equal
        // the instance's; an instance without files takes them, and the second value of
        // Image Type, from the file. A file already held is accepted and held once.
        bool AddFile(const Filename& filename, AttributeManager& attribManager);
        // The full path held exactly (letter case included).
        bool HasFile(const Filename& filename) const;
        // All files in path order; true when at least one was copied. False, array
        // empty, when the array cannot be sized.
        bool GetFilenames(Array1D<Filename>& arrayFilenames) const;
        std::uint32_t GetNumberOfFilenames() const;
        const Filename& operator[](std::uint32_t nIndex) const;

        DcsString GetUID() const;
        DcsString GetSopClassUID() const;
        // The second value of Image Type (0008,0008), or "".
        DcsString GetImageType() const;

        // The SOP class families of the instance's SOP Class UID (see IsCT and the
        // others below).
        bool IsCT() const;
        bool IsDX() const;
        bool IsTDR() const;
        bool IsAIT2D() const;
        bool IsAIT3D() const;
        bool IsQR() const;

        // Empties the values (Image Type becomes "") and removes all files.
        void FreeMemory();

        ImplSopInstance* GetImpl();
        const ImplSopInstance* GetImpl() const;

    private:
        ImplHolder<ImplSopInstance> m_pImpl;
    };

    // The SOP instances of one series, grouped by SOP class.
    class Series {
    public:
        class ImplSeries;

        // One SOP instance in the views (an element of ModalityFiles).
        struct SopInstanceFiles {
            Array1D<Filename> m_arrayFilenames;  // path order
            DcsString m_dsSopInstanceUID;
            DcsString m_dsSopClassUID;
        };
        // One SOP class group in the views.
        struct ModalityFiles {
            Array1D<SopInstanceFiles> m_arraySopInstances;  // creation order
            DcsString m_dsSopClassUID;
            DcsString m_dsModality;  // see GetModalityName
        };

        Series();
        Series(const Series& series);
        ~Series();
        Series& operator=(const Series& series);
        // The four values, then the groups pairwise: class, length, instances in order.
        bool operator==(const Series& series) const;
        bool operator!=(const Series& series) const;

        // Accepts a file whose SOP Class UID is readable and whose Series Instance UID
        // equals the series'; an empty series needs the Series Instance UID, Series
        // Date (0008,0021) and Series Time (0008,0031) and takes them (and Series
        // Description) from the file. The file goes to the instance of its SOP
        // Instance UID in its class's group, or to a new one appended to the group.
        bool AddFile(const Filename& filename, AttributeManager& attribManager);
        // All SOP instances: groups in class order, each in creation order. False,
        // array empty, when the array cannot be sized.
        bool GetInstances(Array1D<SopInstance>& arrayInstances) const;
        std::uint32_t GetNumberOfInstances() const;
        // The instance at that position over all groups in order.
        SopInstance& operator[](std::uint32_t nIndex);
        const SopInstance& operator[](std::uint32_t nIndex) const;

        DcsString GetUID() const;
        DcsString GetDate() const;  // "%d-%d-%d" (year, month, day)
        DcsString GetTime() const;  // "%d:%d:%d" (hour, minute, second)
        DcsString GetDescription() const;

        // True when the series holds a group of that family (see IsCT and the others);
        // for CT, AIT2D and AIT3D only of the family's base classes (.1 to .1.3, .4 to
        // .4.3, .5 to .5.3): a series of .7.1 CT instances has no CT.
        bool HasCT() const;
        bool HasDX() const;
        bool HasTDR() const;
        bool HasAIT2D() const;
        bool HasAIT3D() const;
        bool HasQR() const;

        // One record per SOP class group; false, array empty, when an array cannot be
        // sized.
        bool GetModalityFiles(Array1D<ModalityFiles>& arrayFiles) const;
        // The modality name of the first group (smallest SOP Class UID), or "".
        DcsString GetModality() const;

        // Empties the four values and removes every group.
        void FreeMemory();

        ImplSeries* GetImpl();
        const ImplSeries* GetImpl() const;

    private:
        ImplHolder<ImplSeries> m_pImpl;
    };

    // The series of one scan.
    class Scan {
    public:
        class ImplScan;

        // One series in the views.
        struct SeriesFiles {
            Array1D<Series::ModalityFiles> m_arrayModalities;
            DcsString m_dsSeriesInstanceUID;
        };

        Scan();
        Scan(const Scan& scan);
        ~Scan();
        Scan& operator=(const Scan& scan);
        bool operator==(const Scan& scan) const;
        bool operator!=(const Scan& scan) const;

        // Accepts a file whose Scan Instance UID equals the scan's and which its series
        // (the one of its Series Instance UID, created when missing) accepts; an empty
        // scan needs the Scan Instance UID, Scan ID (0020,0010), Scan Date (0008,0020)
        // and Scan Time (0008,0030) and takes them (and Scan Description) from the file.
        bool AddFile(const Filename& filename, AttributeManager& attribManager);
        // All series in order; false, array empty, when it cannot be sized.
        bool GetSeries(Array1D<Series>& arraySeries) const;
        std::uint32_t GetNumberOfSeries() const;
        // The number of SOP instances of all its series (not of files).
        std::uint32_t GetNumberOfFiles() const;
        Series& operator[](std::uint32_t nIndex);
        const Series& operator[](std::uint32_t nIndex) const;

        DcsString GetUID() const;
        DcsString GetDescription() const;
        DcsString GetID() const;
        DcsString GetDate() const;  // "%d-%d-%d"
        DcsString GetTime() const;  // "%d:%d:%d"

        // One record per series; false, array empty, when an array cannot be sized.
        bool GetSeriesFiles(Array1D<SeriesFiles>& arrayFiles) const;

        // Empties the five values and removes every series.
        void FreeMemory();

        ImplScan* GetImpl();
        const ImplScan* GetImpl() const;

    private:
        ImplHolder<ImplScan> m_pImpl;
    };

    // The scans of one object of inspection.
    class ObjectOfInspection {
    public:
        class ImplObjectOfInspection;

        // One scan in the views.
        struct ScanFiles {
            Array1D<Scan::SeriesFiles> m_arraySeries;
            DcsString m_dsScanInstanceUID;
        };

        ObjectOfInspection();
        ObjectOfInspection(const ObjectOfInspection& ooi);
        ~ObjectOfInspection();
        ObjectOfInspection& operator=(const ObjectOfInspection& ooi);
        bool operator==(const ObjectOfInspection& ooi) const;
        bool operator!=(const ObjectOfInspection& ooi) const;

        // Accepts a file whose OOI ID equals the object's and which its scan (the one
        // of its Scan Instance UID, created when missing) accepts. An object without
        // an OOI ID (new, or emptied by FreeMemory) needs OOI ID and OOI Type
        // (4010,1042) and takes them from the file.
        bool AddFile(const Filename& filename, AttributeManager& attribManager);
        // All scans in order; false, array empty, when it cannot be sized.
        bool GetScans(Array1D<Scan>& arrayScans) const;
        std::uint32_t GetNumberOfScans() const;
        // The number of SOP instances of all its scans (not of files).
        std::uint32_t GetNumberOfFiles() const;
        Scan& operator[](std::uint32_t nIndex);
        const Scan& operator[](std::uint32_t nIndex) const;

        DcsString GetID() const;
        DcsString GetType() const;

        // One record per scan; false, array empty, when an array cannot be sized.
        bool GetScanFiles(Array1D<ScanFiles>& arrayFiles) const;

        // Empties the two values and every scan, but keeps the scan entries and their
        // keys: GetNumberOfScans keeps its value. The next file the object accepts
        // gives it its values again.
        void FreeMemory();

        ImplObjectOfInspection* GetImpl();
        const ImplObjectOfInspection* GetImpl() const;

    private:
        ImplHolder<ImplObjectOfInspection> m_pImpl;
    };

    // One file in GetFileInfo.
    struct FileInfo {
        Filename m_filename;
        DcsString m_dsSopInstanceUID;
        DcsString m_dsSopClassUID;
        DcsString m_dsSeriesInstanceUID;
        DcsString m_dsScanInstanceUID;
        DcsString m_dsOOIID;
    };
    // One object of inspection in GetOOIFiles.
    struct OOIFiles {
        Array1D<ObjectOfInspection::ScanFiles> m_arrayScans;
        DcsString m_dsOOIID;
    };
    // One SOP instance in GetSopInstanceFiles.
    struct SopInstanceFiles {
        Array1D<Filename> m_arrayFilenames;  // path order
        DcsString m_dsSopInstanceUID;
        DcsString m_dsSopClassUID;
        DcsString m_dsModality;
        DcsString m_dsSeriesInstanceUID;
        DcsString m_dsScanInstanceUID;
        DcsString m_dsOOIID;
    };

    // Called with (step, number of steps, text, hint) once per 100 files, and once at
    // the end with (N, N, text, hint); a false return stops the search before the
    // file of that step.
    typedef bool (*ProgressCallback)(int nStep, int nSteps, const char* pText, void* pHint);

    DicosFileListing();
    // A copy of the content; the copy's cancel flag is clear.
    DicosFileListing(const DicosFileListing& listing);
    ~DicosFileListing();
    // Copies the content only and clears this listing's cancel flag.
    DicosFileListing& operator=(const DicosFileListing& listing);
    // The objects of inspection pairwise in order; the cancel flag is not compared.
    bool operator==(const DicosFileListing& listing) const;
    bool operator!=(const DicosFileListing& listing) const;

    // Fills the listing with the DICOS files of a folder (and, with bSearchSubfolders,
    // of its subfolders, breadth-first; folders whose name begins with '.' are not
    // walked). The listing and arrayErrorLog are emptied and the cancel flag cleared
    // first. Candidates are the regular files (symbolic links are not followed) named
    // without an extension, with ".dcs" or ".dicos" in any letter case, or with an
    // extension held exactly in setIncludeFileExtensions (with its dot, e.g. ".dcm").
    // Each candidate's header is read (DicosFile::Read header-only, which also checks
    // the DICOS Version unless bExcludeDicosVerification; with bFromOpticalDrive
    // DicosFile::ReadHeaderBlockwise, without a version check) and the file placed in
    // the listing. A candidate that cannot be read or placed adds the pair (its name,
    // its log) to arrayErrorLog, in the order the files were checked; files of other
    // extensions are skipped silently. A directory entry whose status cannot be taken
    // is reported on standard error ("Cannot lstat PATH ERRNO") and skipped.
    // A Cancel during the walk only shortens it: every folder still queued gives its
    // first entry, then the flag is cleared and the files found so far are checked.
    // pfnProgress: see ProgressCallback; its final text is "Canceled" after Cancel,
    // else "%d files found" with GetNumberOfFiles. True when at least one file was
    // placed.
    bool FindDicosFiles(const Folder& folder, bool bSearchSubfolders,
                        Array1D<std::pair<Filename, ErrorLog> >& arrayErrorLog,
                        const std::set<std::string>& setIncludeFileExtensions = std::set<std::string>(),
                        bool bExcludeDicosVerification = false, bool bFromOpticalDrive = false,
                        ProgressCallback pfnProgress = nullptr, void* pHint = nullptr);
    // The same over a list of file names, in array order (a name given twice is
    // checked twice and held once).
    bool FindDicosFiles(const Array1D<Filename>& arrayFilenames,
                        Array1D<std::pair<Filename, ErrorLog> >& arrayErrorLog,
                        const std::set<std::string>& setIncludeFileExtensions = std::set<std::string>(),
                        bool bExcludeDicosVerification = false, bool bFromOpticalDrive = false,
                        ProgressCallback pfnProgress = nullptr, void* pHint = nullptr);
    // Asks a running search to stop; the flag stays set until the next search,
    // FreeMemory or assignment.
    void Cancel();
    bool IsCanceled() const;

    // Places one file whose header attributes are in the manager, as a search does:
    // into the object of inspection of its OOI ID, created when missing. A file
    // refused adds the reason to errorlog (a missing OOI ID or OOI Type with the
    // messages of ReadOOIID and ReadOOIType).
    bool AddFile(const Filename& filename, AttributeManager& attribManager, ErrorLog& errorlog);

    // Clears the cancel flag and removes every object of inspection.
    void FreeMemory();

    // All objects of inspection in order; false, array empty, when it cannot be sized.
    bool GetObjectsOfInspection(Array1D<ObjectOfInspection>& arrayOOIs) const;
    std::uint32_t GetNumberOfObjectsOfInspection() const;
    // The number of files of all SOP instances.
    std::uint32_t GetNumberOfFiles() const;
    const ObjectOfInspection& operator[](std::uint32_t nIndex) const;

    // One record per file, in order; true when at least one was produced.
    bool GetFileInfo(Array1D<FileInfo>& arrayFiles) const;
    // One record per SOP instance, in order; false, array empty, when an array cannot
    // be sized.
    bool GetSopInstanceFiles(Array1D<SopInstanceFiles>& vSopInstances) const;
    // The nested view: objects, scans, series, SOP class groups, instances.
    bool GetOOIFiles(Array1D<OOIFiles>& arrayFiles) const;

    // The SOP Instance UID of the instance holding the file: the exact full path
    // first; when no instance holds it, the first instance (in order) holding a path
    // equal to it ignoring ASCII letter case. False, UID empty, when none does.
    bool GetSopInstanceUID(const Filename& filename, DcsString& dsSopInstanceUID) const;

    ImplDicosFileListing* GetImpl();
    const ImplDicosFileListing* GetImpl() const;

private:
    ImplHolder<ImplDicosFileListing> m_pImpl;
};

// SOP class families, all under 1.2.840.10008.5.1.4.1.1.501:
//   IsCT     .1, .1.1-.1.3, .7.1-.7.4, .8.1-.8.4
//   IsDX     .2.1, .2.1.1-.2.1.3 (for presentation); .2.2, .2.2.1-.2.2.3 (for processing)
//   IsAIT2D  .4, .4.1-.4.3, .9.1-.9.3
//   IsAIT3D  .5, .5.1-.5.3, .10.1-.10.3
//   IsQR     .6
//   IsTDR    .3
bool IsCT(const DcsString& dsSopClassUID);
bool IsDX(const DcsString& dsSopClassUID);
bool IsQR(const DcsString& dsSopClassUID);
bool IsTDR(const DcsString& dsSopClassUID);
bool IsAIT2D(const DcsString& dsSopClassUID);
bool IsAIT3D(const DcsString& dsSopClassUID);

// The modality name of a SOP class in the views: "CT", "AIT2D", "AIT3D" for the base
// classes of those families (not the branches .7.x, .8.x, .9.x, .10.x),
// "DX (Presentation)", "DX (Processing)", "QR" or "TDR" for the families above, ""
// for any other class.
DcsString GetModalityName(const DcsString& dsSopClassUID);

// ".dcs"
const char* GetDicosFileExtension();

}  // namespace ZORVA

#endif  // ZORVA_LISTING_DICOSFILELISTING_H
