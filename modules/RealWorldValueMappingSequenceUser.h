// The mix-in that gives a user-level object one real world value mapping: it keeps its
// own RealWorldValueMappingSequence and copies it from a module after a read (Read) and
// into a module before a write (Write). Nothing here logs.
#ifndef ZORVA_MODULES_REALWORLDVALUEMAPPINGSEQUENCEUSER_H
#define ZORVA_MODULES_REALWORLDVALUEMAPPINGSEQUENCEUSER_H

#include "core/Array1D.h"
#include "core/ImplHolder.h"
#include "modules/RealWorldValueMappingSequence.h"

namespace ZORVA {

class AttributeManager;
class DcsString;
class ErrorLog;

class RealWorldValueMappingSequenceUser {
public:
    class RealWorldValueMappingSequenceUserImpl;

    // No items.
    RealWorldValueMappingSequenceUser();
    // A deep copy of the other's items.
    RealWorldValueMappingSequenceUser(const RealWorldValueMappingSequenceUser& user);
    virtual ~RealWorldValueMappingSequenceUser();
    RealWorldValueMappingSequenceUser& operator=(const RealWorldValueMappingSequenceUser& user);

    // The mappings compared item by item.
    bool operator==(const RealWorldValueMappingSequenceUser& user) const;
    bool operator!=(const RealWorldValueMappingSequenceUser& user) const;

    // Deletes every item.
    void FreeMemory();
    // The module's mapping copied in; true, nothing logged.
    bool Read(const RealWorldValueMappingSequence& sequence, ErrorLog& errorlog);
    // The held mapping copied into the module's; true, nothing logged.
    bool Write(RealWorldValueMappingSequence& sequence, ErrorLog& errorlog) const;

    // Copies the items in / out.
    bool SetRealWorldValueItems(const Array1D<RealWorldValueMappingSequence::RealWorldValueItem>& vItems);
    bool GetRealWorldValueItems(Array1D<RealWorldValueMappingSequence::RealWorldValueItem>& vItems) const;
    // The held items, to fill in place.
    Array1D<RealWorldValueMappingSequence::RealWorldValueItem>& GetRealWorldValueItems();
    const Array1D<RealWorldValueMappingSequence::RealWorldValueItem>& GetRealWorldValueItems() const;

    // Whether the mapping can be written: it is written into a scratch data set that
    // carries the DICOS Version the toolkit writes, without error, and validates
    // against it. No items is valid.
    bool IsValid() const;
    // The same against the version of the object whose data set is given: the scratch
    // data set carries that data set's DICOS Version (the toolkit's own when it has
    // none) and its Pixel Representation (which decides the signedness in "V02").
    bool IsValid(AttributeManager& dataSet) const;

private:
    bool IsValid(const DcsString& strVersion, bool bHasPixelRepresentation, unsigned short nPixelRepresentation) const;

    ImplHolder<RealWorldValueMappingSequenceUserImpl> m_pImpl;
};

}  // namespace ZORVA

#endif  // ZORVA_MODULES_REALWORLDVALUEMAPPINGSEQUENCEUSER_H
