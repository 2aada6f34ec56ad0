// A coded entry of measurement units (context group 82 of the scheme "UCUM"), mapping resource "DCMR", group version "0000". The fixed
// values are set on construction and after every FreeMemory; reads, writes and
// checks are CodeSequence's (a read replaces the fixed values with what the item holds).
#ifndef ZORVA_MODULES_MEASUREMENTUNITSCODESEQUENCE_H
#define ZORVA_MODULES_MEASUREMENTUNITSCODESEQUENCE_H

#include "modules/CodeSequence.h"

namespace ZORVA {

class MeasurementUnitsCodeSequence : public CodeSequence {
public:
    // A CodeSequence with the fixed values.
    MeasurementUnitsCodeSequence();
    MeasurementUnitsCodeSequence(const MeasurementUnitsCodeSequence& entry);
    MeasurementUnitsCodeSequence& operator=(const MeasurementUnitsCodeSequence& entry);
    ~MeasurementUnitsCodeSequence() override;

    // CodeSequence's release, then the fixed values.
    void FreeMemory() override;
    // Store nothing; false.
    bool SetSchemeDesignator(const DcsShortString& strDesignator) override;
    bool SetContextID(const DcsCodeString& strContextID) override;

    using CodeSequenceCommon::SetContextID;
};

}  // namespace ZORVA

#endif
