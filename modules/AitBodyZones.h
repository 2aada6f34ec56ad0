// A coded entry of AIT body zones (context group DCS2 of the scheme "TSA"), mapping resource "DCMR", group version "0000". The fixed
// values are set on construction and after every FreeMemory; reads, writes and
// checks are CodeSequence's (a read replaces the fixed values with what the item holds).
#ifndef ZORVA_MODULES_AITBODYZONES_H
#define ZORVA_MODULES_AITBODYZONES_H

#include "modules/CodeSequence.h"

namespace ZORVA {

class AitBodyZones : public CodeSequence {
public:
    // A CodeSequence with the fixed values.
    AitBodyZones();
    AitBodyZones(const AitBodyZones& entry);
    AitBodyZones& operator=(const AitBodyZones& entry);
    ~AitBodyZones() override;

    // CodeSequence's release, then the fixed values.
    void FreeMemory() override;
    // Store the fixed value whatever they are given; true.
    bool SetSchemeDesignator(const DcsShortString& strDesignator) override;
    bool SetContextID(const DcsCodeString& strContextID) override;

    using CodeSequenceCommon::SetContextID;
};

}  // namespace ZORVA

#endif
