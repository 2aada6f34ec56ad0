// The common instance reference module: the series and instances of this scan that
// an object refers to (Referenced Series Sequence (0008,1115), optional), and per
// other scan its Scan Instance UID (0020,000D) with the series and instances of that
// scan (Scans Containing Other Referenced Instance Sequences (0008,1200)).
#ifndef ZORVA_MODULES_COMMONINSTANCEREFERENCEMODULE_H
#define ZORVA_MODULES_COMMONINSTANCEREFERENCEMODULE_H

#include "core/Array1D.h"
#include "core/DcsString.h"
#include "core/DcsUniqueIdentifier.h"
#include "core/ImplHolder.h"
#include "modules/ReferencedSeriesSequence.h"

namespace ZORVA {

class AttributeManager;
class ErrorLog;

class CommonInstanceReferenceModule {
public:
    // One other scan: its UID and the series referred to in it. Reads, writes and
    // checks one item of (0008,1200).
    class ReferencedSeriesFromOtherScan {
    public:
        class ImplReferencedSeriesFromOtherScan;

        ReferencedSeriesFromOtherScan();
        ReferencedSeriesFromOtherScan(const ReferencedSeriesFromOtherScan& scan);
        ~ReferencedSeriesFromOtherScan();
        ReferencedSeriesFromOtherScan& operator=(const ReferencedSeriesFromOtherScan& scan);

        // Equal UID texts and equal series.
        bool operator==(const ReferencedSeriesFromOtherScan& scan) const;
        bool operator!=(const ReferencedSeriesFromOtherScan& scan) const;

        // Empties the UID and the series.
        void FreeMemory();
        // FreeMemory, then the item read: the UID required with one value, the series
        // read strictly.
        bool SetAttributes(AttributeManager& item, ErrorLog& errorlog);
        // The item read: an absent or empty UID fails silently, the series is read
        // leniently.
        bool UpdateAttributes(AttributeManager& item, ErrorLog& errorlog);
        // Writes the UID (refused when it fails the UI check) and the series.
        bool GetAttributes(AttributeManager& item, ErrorLog& errorlog);
        // A valid, non-empty UID and a valid series; both are checked.
        bool IsValid(AttributeManager& item, ErrorLog& errorlog);

        // Stored as given, without a check.
        bool SetReferencedScanInstanceUID(const DcsUniqueIdentifier& strUID);
        DcsString GetReferencedScanInstanceUID() const;
        bool SetReferencedSeries(const ReferencedSeriesSequence& series);
        bool GetReferencedSeries(ReferencedSeriesSequence& series) const;
        ReferencedSeriesSequence& GetReferencedSeries();
        const ReferencedSeriesSequence& GetReferencedSeries() const;

        // The item read with the UID required (a missing or empty UID is reported)
        // and the series read strictly or leniently.
        bool Read(AttributeManager& item, ErrorLog& errorlog, bool bRequireUID, bool bStrictSeries);

    private:
        ImplHolder<ImplReferencedSeriesFromOtherScan> m_pImpl;
    };

    class ImplCommonInstanceReference;

    // No referenced series, no other scans.
    CommonInstanceReferenceModule();
    CommonInstanceReferenceModule(const CommonInstanceReferenceModule& module);
    ~CommonInstanceReferenceModule();
    CommonInstanceReferenceModule& operator=(const CommonInstanceReferenceModule& module);

    // The same other scans in the same order, and the referenced series both absent
    // or both present and equal.
    bool operator==(const CommonInstanceReferenceModule& module) const;
    bool operator!=(const CommonInstanceReferenceModule& module) const;

    // No referenced series, no other scans.
    void FreeMemory();
    // FreeMemory, then the read; an item of (0008,1200) without its scan UID is
    // reported.
    bool SetAttributes(AttributeManager& manager, ErrorLog& errorlog);
    // The read over the held values; an item without its scan UID ends it silently.
    bool UpdateAttributes(AttributeManager& manager, ErrorLog& errorlog);
    // Writes the referenced series (when present) and (0008,1200) (when there are other
    // scans); the first failure ends the write.
    bool GetAttributes(AttributeManager& manager, ErrorLog& errorlog);
    // Checks the referenced series (when present) and every other scan.
    bool IsValid(AttributeManager& manager, ErrorLog& errorlog);

    // Creates the referenced series when absent and copies the argument into it.
    bool SetReferencedSeries(const ReferencedSeriesSequence& series);
    // False when absent.
    bool GetReferencedSeries(ReferencedSeriesSequence& series) const;
    // Null when absent.
    ReferencedSeriesSequence* GetReferencedSeries();
    const ReferencedSeriesSequence* GetReferencedSeries() const;
    void AllocateReferencedSeries();
    void DeleteReferencedSeries();

    bool SetReferencedSeriesFromOtherScans(const Array1D<ReferencedSeriesFromOtherScan>& vScans);
    bool GetReferencedSeriesFromOtherScans(Array1D<ReferencedSeriesFromOtherScan>& vScans) const;
    Array1D<ReferencedSeriesFromOtherScan>& GetReferencedSeriesFromOtherScans();
    const Array1D<ReferencedSeriesFromOtherScan>& GetReferencedSeriesFromOtherScans() const;
    void DeleteReferencedSeriesFromOtherScans();

private:
    // The read both reads share: the strict one only frees the module first.
    bool Read(AttributeManager& manager, ErrorLog& errorlog);

    ImplHolder<ImplCommonInstanceReference> m_pImpl;
};

}  // namespace ZORVA

#endif
