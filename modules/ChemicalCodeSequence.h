// The chemical compound of a measurement: an extended coded entry of context group
// DCS1 of the scheme "IUPC" (the InChI key as Extended Code Value, the InChI as
// Extended Code Meaning), mapping resource "DCMR", group version "0000". The fixed
// values are set on construction and after every FreeMemory.
#ifndef ZORVA_MODULES_CHEMICALCODESEQUENCE_H
#define ZORVA_MODULES_CHEMICALCODESEQUENCE_H

#include "modules/ExtendedCodeSequence.h"

namespace ZORVA {

class ChemicalCodeSequence : public ExtendedCodeSequence {
public:
    ChemicalCodeSequence();
    ChemicalCodeSequence(const ChemicalCodeSequence& entry);
    ChemicalCodeSequence& operator=(const ChemicalCodeSequence& entry);
    ~ChemicalCodeSequence() override;

    // ExtendedCodeSequence's release, then the fixed values.
    void FreeMemory() override;
    // Store the fixed value whatever they are given; true.
    bool SetSchemeDesignator(const DcsShortString& strDesignator) override;
    bool SetContextID(const DcsCodeString& strContextID) override;
    // ExtendedCodeSequence's setters, unrestricted.
    virtual bool SetCodeValue(const DcsLongString& strCodeValue);
    virtual bool SetCodeMeaning(const DcsLongText& strCodeMeaning);

    // A key of exactly 27 characters and a text whose part before its first "=" is
    // exactly "InChI"; true when both were stored (nothing is stored on a refusal).
    bool SetInChI(const DcsLongString& strKey, const DcsString& strInChI);
    DcsLongString GetInChIKey() const;
    DcsLongText GetInChI() const;

    using CodeSequenceCommon::SetContextID;
};

}  // namespace ZORVA

#endif
