// A coded entry of context group DCS3 of the scheme "TSA" (AIT secondary inspection
// codes), mapping resource "DCMR", group version 0001-01-01 00:00. The strictest of
// the fixed-context entries: the strict read starts from the fixed values, and a read
// that finds another context or scheme reports it and puts the fixed one back.
#ifndef ZORVA_MODULES_AITSECONDARYMETHODCODESEQUENCE_H
#define ZORVA_MODULES_AITSECONDARYMETHODCODESEQUENCE_H

#include "modules/CodeSequence.h"

namespace ZORVA {

class AitSecondaryInspectionCodeSequence : public CodeSequence {
public:
    // A CodeSequence holding the four fixed values.
    AitSecondaryInspectionCodeSequence();
    AitSecondaryInspectionCodeSequence(const AitSecondaryInspectionCodeSequence& entry);
    AitSecondaryInspectionCodeSequence& operator=(const AitSecondaryInspectionCodeSequence& entry);
    ~AitSecondaryInspectionCodeSequence() override;

    // FreeMemory, the strict read, then the correction; true when both held.
    bool SetAttributes(AttributeManager& manager, ErrorLog& errorlog) override;
    bool GetAttributes(AttributeManager& manager, ErrorLog& errorlog) override;
    // The lenient read over what is held, then the correction.
    bool UpdateAttributes(AttributeManager& manager, ErrorLog& errorlog) override;
    // CodeSequence's check, then context "DCS3" and scheme "TSA" are required.
    bool IsValid(AttributeManager& manager, ErrorLog& errorlog) override;
    bool IsValid() override;
    // CodeSequence's release, then the fixed values.
    void FreeMemory() override;
    // Store the fixed value whatever they are given; true.
    bool SetSchemeDesignator(const DcsShortString& strDesignator) override;
    bool SetContextID(const DcsCodeString& strContextID) override;

    using CodeSequence::GetAttributes;
    using CodeSequenceCommon::SetContextID;

private:
    void ApplyFixedValues();
    // Reports and replaces another context or scheme; true when there was none.
    bool Correct(ErrorLog& errorlog);
};

}  // namespace ZORVA

#endif
