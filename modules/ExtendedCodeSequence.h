// A coded entry whose code is too long for SH and LO: Extended Code Value
// (0008,0101, LO) and Extended Code Meaning (0008,0108, LT) beside the
// coding-scheme part of CodeSequenceCommon. Not a CodeSequence.
#ifndef ZORVA_MODULES_EXTENDEDCODESEQUENCE_H
#define ZORVA_MODULES_EXTENDEDCODESEQUENCE_H

#include "modules/CodeSequenceCommon.h"

namespace ZORVA {

class ExtendedCodeSequence : public CodeSequenceCommon {
public:
    class ImplExtendedCodeSequence;

    ExtendedCodeSequence();
    ExtendedCodeSequence(const ExtendedCodeSequence& entry);
    ExtendedCodeSequence& operator=(const ExtendedCodeSequence& entry);
    ~ExtendedCodeSequence() override;

    bool operator==(const ExtendedCodeSequence& entry) const;
    bool operator!=(const ExtendedCodeSequence& entry) const;

    // As CodeSequence's, with the extended code.
    bool SetAttributes(AttributeManager& manager, ErrorLog& errorlog) override;
    bool GetAttributes(AttributeManager& manager, ErrorLog& errorlog) override;
    bool UpdateAttributes(AttributeManager& manager, ErrorLog& errorlog) override;
    bool IsValid(AttributeManager& manager, ErrorLog& errorlog) override;
    bool IsValid() override;
    void FreeMemory() override;
    bool IsEmpty() const override;

    // Store a value that passes its own check (an empty one passes).
    bool SetCodeValue(const DcsLongString& strCodeValue);
    bool SetCodeMeaning(const DcsLongText& strCodeMeaning);
    DcsLongString GetCodeValue() const;
    DcsLongText GetCodeMeaning() const;

protected:
    bool ReadCode(AttributeManager& manager, ErrorLog& errorlog, bool bStrict);

private:
    ImplHolder<ImplExtendedCodeSequence> m_pCode;
};

}  // namespace ZORVA

#endif
