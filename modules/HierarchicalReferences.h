// User-level hierarchical references: a referenced scan with its series, a series
// with its SOP instances, a SOP instance with its purposes of reference as plain
// records. Every value lives in the reference macro behind the object (see
// HierarchicalSopInstanceReference.h), and every check is the macro's.
#ifndef ZORVA_MODULES_HIERARCHICALREFERENCES_H
#define ZORVA_MODULES_HIERARCHICALREFERENCES_H

#include "core/Array1D.h"
#include "core/DcsTextValues.h"
#include "core/DcsUniqueIdentifier.h"
#include "modules/HierarchicalSopInstanceReference.h"

namespace ZORVA {

class HierarchicalReferences {
public:
    class SopInstance {
    public:
        // One purpose of reference as three texts.
        struct ReferencePurpose {
            DcsShortString m_strCodeValue;
            DcsShortString m_strCodingSchemeDesignator;
            DcsLongString m_strCodeMeaning;
            bool operator==(const ReferencePurpose& purpose) const;
            bool operator!=(const ReferencePurpose& purpose) const;
        };

        SopInstance();
        SopInstance(const SopInstance& instance);
        virtual ~SopInstance();
        SopInstance& operator=(const SopInstance& instance);
        bool operator==(const SopInstance& instance) const;
        bool operator!=(const SopInstance& instance) const;

        bool Set(const HierarchicalSeriesReference::SopInstanceReferenceSequenceItem& item);
        bool Get(HierarchicalSeriesReference::SopInstanceReferenceSequenceItem& item) const;

        bool SetSopInstanceReference(const DcsUniqueIdentifier& strClassUID, const DcsUniqueIdentifier& strInstanceUID);
        bool SetSopInstanceReference(const SopInstanceReference& reference);
        DcsUniqueIdentifier GetSopClassUID() const;
        DcsUniqueIdentifier GetSopInstanceUID() const;

        // Refuse purposes that do not make a valid code (the whole array, or the one).
        bool SetReferencePurposes(const Array1D<ReferencePurpose>& vPurposes);
        bool AddReferencePurpose(const ReferencePurpose& purpose);
        bool GetReferencePurposes(Array1D<ReferencePurpose>& vPurposes) const;

        bool IsValid() const;

    private:
        HierarchicalSeriesReference::SopInstanceReferenceSequenceItem m_item;
    };

    class SeriesInstance {
    public:
        SeriesInstance();
        SeriesInstance(const SeriesInstance& series);
        virtual ~SeriesInstance();
        SeriesInstance& operator=(const SeriesInstance& series);
        bool operator==(const SeriesInstance& series) const;
        bool operator!=(const SeriesInstance& series) const;

        bool Set(const HierarchicalSeriesReference& series);
        bool Get(HierarchicalSeriesReference& series) const;

        bool SetSeriesInstanceUID(const DcsUniqueIdentifier& strUID);
        DcsUniqueIdentifier GetSeriesInstanceUID() const;
        bool SetRetrieveAETitle(const Array1D<DcsApplicationEntity>& vTitles);
        bool GetRetrieveAETitle(Array1D<DcsApplicationEntity>& vTitles) const;
        void DeleteRetrieveAETitle();
        bool SetStorageMediaFileSetID(const DcsShortString& strID);
        DcsShortString GetStorageMediaFileSetID() const;
        void DeleteStorageMediaFileSetID();
        bool SetStorageMediaFileSetUID(const DcsUniqueIdentifier& strUID);
        DcsUniqueIdentifier GetStorageMediaFileSetUID() const;
        void DeleteStorageMediaFileSetUID();

        // All or nothing: false, the series unchanged, when any instance is invalid.
        bool SetSopInstances(const Array1D<SopInstance>& vInstances);
        bool GetSopInstances(Array1D<SopInstance>& vInstances) const;

        bool IsValid() const;

    private:
        HierarchicalSeriesReference m_series;
    };

    class ScanInstance {
    public:
        ScanInstance();
        ScanInstance(const ScanInstance& scan);
        virtual ~ScanInstance();
        ScanInstance& operator=(const ScanInstance& scan);
        bool operator==(const ScanInstance& scan) const;
        bool operator!=(const ScanInstance& scan) const;

        bool Set(const HierarchicalSopInstanceReference& reference);
        bool Get(HierarchicalSopInstanceReference& reference) const;

        bool SetScanInstanceUID(const DcsUniqueIdentifier& strUID);
        DcsUniqueIdentifier GetScanInstanceUID() const;
        // All or nothing: false, the scan unchanged, when any series is invalid.
        bool SetSeriesInstances(const Array1D<SeriesInstance>& vSeries);
        bool GetSeriesInstances(Array1D<SeriesInstance>& vSeries) const;

    private:
        HierarchicalSopInstanceReference m_reference;
    };
};

}  // namespace ZORVA

#endif
