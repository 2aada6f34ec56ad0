// Hierarchical SOP instance references: a scan (Scan Instance UID 0020,000D) with its
// Referenced Series Sequence (0008,1115); each series (Series Instance UID 0020,000E,
// Retrieve AE Title 0008,0054, Storage Media File-Set ID 0088,0130 and UID 0088,0140)
// with its Referenced SOP Sequence (0008,1199); each SOP instance with its purposes of
// reference (0040,A170). Module operations return true when they added no error.
#ifndef ZORVA_MODULES_HIERARCHICALSOPINSTANCEREFERENCE_H
#define ZORVA_MODULES_HIERARCHICALSOPINSTANCEREFERENCE_H

#include <ostream>

#include "core/Array1D.h"
#include "core/DcsTextValues.h"
#include "core/DcsUniqueIdentifier.h"
#include "core/ImplHolder.h"
#include "modules/CodeSequence.h"
#include "modules/SopInstanceReference.h"

namespace ZORVA {

class AttributeManager;
class ErrorLog;

class HierarchicalSeriesReference {
public:
    class SopInstanceReferenceSequenceItem {
    public:
        class ImplSopInstanceReferenceSequenceItem;

        SopInstanceReferenceSequenceItem();
        SopInstanceReferenceSequenceItem(const SopInstanceReferenceSequenceItem& item);
        ~SopInstanceReferenceSequenceItem();
        SopInstanceReferenceSequenceItem& operator=(const SopInstanceReferenceSequenceItem& item);
        bool operator==(const SopInstanceReferenceSequenceItem& item) const;
        bool operator!=(const SopInstanceReferenceSequenceItem& item) const;

        bool SetSopInstanceReference(const SopInstanceReference& reference);
        bool SetSopInstanceReference(const DcsUniqueIdentifier& strClassUID, const DcsUniqueIdentifier& strInstanceUID);
        bool GetSopInstanceReference(SopInstanceReference& reference) const;
        SopInstanceReference& GetSopInstanceReference();
        const SopInstanceReference& GetSopInstanceReference() const;

        // Refuse codes that fail their own check (the whole array, or the one code).
        bool SetPurposeOfReference(const Array1D<CodeSequence>& vCodes);
        bool AddPurposeOfReference(const CodeSequence& code);
        bool GetPurposeOfReference(Array1D<CodeSequence>& vCodes) const;
        Array1D<CodeSequence>& GetPurposeOfReference();
        const Array1D<CodeSequence>& GetPurposeOfReference() const;

        // Every purpose code valid (the UIDs are not looked at).
        bool IsValid() const;

        bool SetAttributes(AttributeManager& manager, ErrorLog& errorlog);
        bool UpdateAttributes(AttributeManager& manager, ErrorLog& errorlog);
        bool GetAttributes(AttributeManager& manager, ErrorLog& errorlog);
        bool IsValid(AttributeManager& manager, ErrorLog& errorlog);

    private:
        ImplHolder<ImplSopInstanceReferenceSequenceItem> m_pImpl;
    };

    class ImplHierarchicalSeriesReference;

    HierarchicalSeriesReference();
    HierarchicalSeriesReference(const HierarchicalSeriesReference& series);
    ~HierarchicalSeriesReference();
    HierarchicalSeriesReference& operator=(const HierarchicalSeriesReference& series);
    bool operator==(const HierarchicalSeriesReference& series) const;
    bool operator!=(const HierarchicalSeriesReference& series) const;

    // The setters store a value that passes its own check (an empty one passes).
    bool SetSeriesInstanceUID(const DcsUniqueIdentifier& strUID);
    DcsUniqueIdentifier GetSeriesInstanceUID() const;
    bool SetStorageMediaFileSetID(const DcsShortString& strID);
    DcsShortString GetStorageMediaFileSetID() const;
    void DeleteStorageMediaFileSetID();
    bool SetStorageMediaFileSetUID(const DcsUniqueIdentifier& strUID);
    DcsUniqueIdentifier GetStorageMediaFileSetUID() const;
    void DeleteStorageMediaFileSetUID();
    // Refuses the whole array when any title fails its check.
    bool SetRetrieveAETitle(const Array1D<DcsApplicationEntity>& vTitles);
    bool GetRetrieveAETitle(Array1D<DcsApplicationEntity>& vTitles) const;
    void DeleteRetrieveAETitle();
    // Unchecked.
    bool SetReferencedSopInstances(const Array1D<SopInstanceReferenceSequenceItem>& vItems);
    bool GetReferencedSopInstances(Array1D<SopInstanceReferenceSequenceItem>& vItems) const;
    Array1D<SopInstanceReferenceSequenceItem>& GetReferencedSopInstances();
    const Array1D<SopInstanceReferenceSequenceItem>& GetReferencedSopInstances() const;

    // A non-empty valid series UID, valid purpose codes, non-empty valid AE titles and
    // valid storage media values.
    bool IsValid() const;

    bool SetAttributes(AttributeManager& manager, ErrorLog& errorlog);
    bool UpdateAttributes(AttributeManager& manager, ErrorLog& errorlog);
    bool GetAttributes(AttributeManager& manager, ErrorLog& errorlog);
    bool IsValid(AttributeManager& manager, ErrorLog& errorlog);

private:
    bool Read(AttributeManager& manager, ErrorLog& errorlog, bool bRequired);

    ImplHolder<ImplHierarchicalSeriesReference> m_pImpl;
};

class HierarchicalSopInstanceReference {
public:
    class ImplHierarchicalSopInstanceReference;

    HierarchicalSopInstanceReference();
    HierarchicalSopInstanceReference(const HierarchicalSopInstanceReference& reference);
    ~HierarchicalSopInstanceReference();
    HierarchicalSopInstanceReference& operator=(const HierarchicalSopInstanceReference& reference);
    bool operator==(const HierarchicalSopInstanceReference& reference) const;
    bool operator!=(const HierarchicalSopInstanceReference& reference) const;

    bool SetScanInstanceUID(const DcsUniqueIdentifier& strUID);
    DcsUniqueIdentifier GetScanInstanceUID() const;
    // Refuses the whole array when any series fails its own check.
    bool SetReferencedSeries(const Array1D<HierarchicalSeriesReference>& vSeries);
    bool GetReferencedSeries(Array1D<HierarchicalSeriesReference>& vSeries) const;
    Array1D<HierarchicalSeriesReference>& GetReferencedSeries();
    const Array1D<HierarchicalSeriesReference>& GetReferencedSeries() const;

    bool IsValid() const;

    bool SetAttributes(AttributeManager& manager, ErrorLog& errorlog);
    bool UpdateAttributes(AttributeManager& manager, ErrorLog& errorlog);
    bool GetAttributes(AttributeManager& manager, ErrorLog& errorlog);
    bool IsValid(AttributeManager& manager, ErrorLog& errorlog);

private:
    bool Read(AttributeManager& manager, ErrorLog& errorlog, bool bRequired);

    ImplHolder<ImplHierarchicalSopInstanceReference> m_pImpl;
};

std::ostream& operator<<(std::ostream& stream, const HierarchicalSopInstanceReference& reference);
std::ostream& operator<<(std::ostream& stream, const HierarchicalSeriesReference& series);
std::ostream& operator<<(std::ostream& stream, const HierarchicalSeriesReference::SopInstanceReferenceSequenceItem& item);

}  // namespace ZORVA

#endif
