// The mix-in that gives a user-level object pixel intensity relationship lookup
// tables: entries (PixelIntensityRelationshipLUTInfo) converted from the items of a
// PixelIntensityRelationshipLutSequence after a read (Read) and into them before a
// write (Write). A table converts only when its function is "TO_LOG" or "TO_LINEAR"
// and its first value mapped has the signedness of its data. Nothing here logs.
#ifndef ZORVA_MODULES_PIXELINTENSITYRELATIONSHIPLUTUSER_H
#define ZORVA_MODULES_PIXELINTENSITYRELATIONSHIPLUTUSER_H

#include "core/Array1D.h"
#include "core/ImplHolder.h"
#include "modules/PixelIntensityRelationshipLUTInfo.h"
#include "modules/PixelIntensityRelationshipLutSequence.h"

namespace ZORVA {

class ErrorLog;

class PixelIntensityRelationshipLUTUser {
public:
    class PixelIntensityRelationshipLUTUserImpl;

    // No entries.
    PixelIntensityRelationshipLUTUser();
    PixelIntensityRelationshipLUTUser(const PixelIntensityRelationshipLUTUser& user);
    virtual ~PixelIntensityRelationshipLUTUser();
    PixelIntensityRelationshipLUTUser& operator=(const PixelIntensityRelationshipLUTUser& user);

    // The same number of entries, equal pairwise in order.
    bool operator==(const PixelIntensityRelationshipLUTUser& user) const;
    bool operator!=(const PixelIntensityRelationshipLUTUser& user) const;

    // Both delete every entry.
    void FreeMemory();
    void DeletePixelIntensityRelationshipLUT();
    // At least one entry.
    bool HasPixelIntensityRelationshipLUT() const;

    // Copies the entries in (the held array itself changes nothing) / out; true.
    bool SetPixelIntensityRelationshipLUT(const Array1D<PixelIntensityRelationshipLUTInfo>& vLUTs);
    bool GetPixelIntensityRelationshipLUT(Array1D<PixelIntensityRelationshipLUTInfo>& vLUTs) const;

    // Replaces the entries by the sequence's items, in order. False at the first item
    // that does not convert: the entries before it hold their tables, that one what
    // was taken before the failure, the later ones nothing.
    bool Read(const PixelIntensityRelationshipLutSequence& sequence, ErrorLog& errorlog);
    // Replaces the sequence's items by the entries; false, the sequence unchanged, when
    // an entry does not convert.
    bool Write(PixelIntensityRelationshipLutSequence& sequence, ErrorLog& errorlog) const;

private:
    ImplHolder<PixelIntensityRelationshipLUTUserImpl> m_pImpl;
};

}  // namespace ZORVA

#endif  // ZORVA_MODULES_PIXELINTENSITYRELATIONSHIPLUTUSER_H
