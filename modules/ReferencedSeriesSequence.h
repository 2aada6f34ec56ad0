// Referenced Series Sequence (0008,1115): the series an object refers to, each a
// Series Instance UID (0020,000E) with a Referenced Instance Sequence (0008,114A)
// of SopInstanceReference items.
//
// Reads, writes and checks combine the results of their steps. Reads and checks run
// every step and every item, so one call reports all of its problems; the writes stop
// at the first series or reference that cannot be written. A strict read
// (SetAttributes) releases the held series first; a lenient read (UpdateAttributes)
// keeps them when (0008,1115) is absent.
#ifndef ZORVA_MODULES_REFERENCEDSERIESSEQUENCE_H
#define ZORVA_MODULES_REFERENCEDSERIESSEQUENCE_H

#include "core/Array1D.h"
#include "core/DcsString.h"
#include "core/DcsUniqueIdentifier.h"
#include "core/ImplHolder.h"
#include "modules/SopInstanceReference.h"

namespace ZORVA {

class AttributeManager;
class ErrorLog;

class ReferencedSeriesSequence {
public:
    // One series: its UID and the instances referred to in it.
    class ReferencedSeries {
    public:
        class ImplReferencedSeries;

        // Empty UID, no references.
        ReferencedSeries();
        ReferencedSeries(const ReferencedSeries& series);
        ~ReferencedSeries();
        ReferencedSeries& operator=(const ReferencedSeries& series);

        // Equal UID texts and equal references, pairwise in order.
        bool operator==(const ReferencedSeries& series) const;
        bool operator!=(const ReferencedSeries& series) const;

        // Stored as given, without a check.
        bool SetSeriesInstanceUID(const DcsUniqueIdentifier& strUID);
        DcsString GetSeriesInstanceUID() const;

        // Copies the list in (the held list itself changes nothing) / out.
        bool SetReferencedInstances(const Array1D<SopInstanceReference>& vReferences);
        bool GetReferencedInstances(Array1D<SopInstanceReference>& vReferences) const;
        // The held list, to fill in place.
        Array1D<SopInstanceReference>& GetReferencedInstances();
        const Array1D<SopInstanceReference>& GetReferencedInstances() const;

        // Empties the UID and releases the references.
        void FreeMemory();
        // Reads the series item (after FreeMemory): strict, every attribute required.
        bool SetAttributes(AttributeManager& manager, ErrorLog& errorlog);
        // Reads the series item (after FreeMemory): lenient, nothing required.
        bool UpdateAttributes(AttributeManager& manager, ErrorLog& errorlog);
        // Writes the UID and, when there are references, (0008,114A) with one item each.
        bool GetAttributes(AttributeManager& manager, ErrorLog& errorlog);
        // A valid UID and at least one valid reference.
        bool IsValid(AttributeManager& manager, ErrorLog& errorlog);

    private:
        bool Read(AttributeManager& manager, ErrorLog& errorlog, bool bRequired);

        ImplHolder<ImplReferencedSeries> m_pImpl;
    };

    // No series.
    ReferencedSeriesSequence();
    ReferencedSeriesSequence(const ReferencedSeriesSequence& sequence);
    virtual ~ReferencedSeriesSequence();
    ReferencedSeriesSequence& operator=(const ReferencedSeriesSequence& sequence);

    // The same number of series, equal pairwise in order.
    bool operator==(const ReferencedSeriesSequence& sequence) const;
    bool operator!=(const ReferencedSeriesSequence& sequence) const;

    // Copies the list in (deep; the held list itself changes nothing) / out (deep).
    bool SetReferencedSeries(const Array1D<ReferencedSeries>& vSeries);
    bool GetReferencedSeries(Array1D<ReferencedSeries>& vSeries) const;
    // The held list, to fill in place.
    Array1D<ReferencedSeries>& GetReferencedSeries();
    const Array1D<ReferencedSeries>& GetReferencedSeries() const;

    // Releases every series.
    void FreeMemory();
    // Strict read of (0008,1115), after FreeMemory.
    bool SetAttributes(AttributeManager& manager, ErrorLog& errorlog);
    // Lenient read: an absent (0008,1115) keeps the held series.
    bool UpdateAttributes(AttributeManager& manager, ErrorLog& errorlog);
    // Writes (0008,1115) with one item per series; nothing when there are none.
    bool GetAttributes(AttributeManager& manager, ErrorLog& errorlog);
    // At least one series, each valid.
    bool IsValid(AttributeManager& manager, ErrorLog& errorlog);

    class ImplReferencedSeriesSequence;

private:
    bool Read(AttributeManager& manager, ErrorLog& errorlog, bool bRequired);

    ImplHolder<ImplReferencedSeriesSequence> m_pImpl;
};

}  // namespace ZORVA

#endif
