// A coded entry with a short code: Code Value (0008,0100, SH) and Code Meaning
// (0008,0104, LO) beside the coding-scheme part of CodeSequenceCommon. The entry
// reads and writes the item it is given; the owning module makes the sequence.
#ifndef ZORVA_MODULES_CODESEQUENCE_H
#define ZORVA_MODULES_CODESEQUENCE_H

#include "modules/CodeSequenceCommon.h"

namespace ZORVA {

class AttributeSequence;

class CodeSequence : public CodeSequenceCommon {
public:
    class ImplCodeSequence;

    CodeSequence();
    CodeSequence(const CodeSequence& entry);
    CodeSequence& operator=(const CodeSequence& entry);
    ~CodeSequence() override;

    // Both records equal.
    bool operator==(const CodeSequence& entry) const;
    bool operator!=(const CodeSequence& entry) const;

    // Strict read: Code Value and Code Meaning required, then the common part; the
    // entry is not freed first.
    bool SetAttributes(AttributeManager& manager, ErrorLog& errorlog) override;
    // Writes both codes (empty ones as empty attributes), then the common part.
    bool GetAttributes(AttributeManager& manager, ErrorLog& errorlog) override;
    // Lenient read: nothing required.
    bool UpdateAttributes(AttributeManager& manager, ErrorLog& errorlog) override;
    // Both codes non-empty and valid, then the common check.
    bool IsValid(AttributeManager& manager, ErrorLog& errorlog) override;
    bool IsValid() override;
    void FreeMemory() override;
    bool IsEmpty() const override;

    // Writes the entry into the only item of the sequence (re-made with one item, no
    // parent, unless it holds exactly one) through the virtual GetAttributes.
    bool GetAttributes(AttributeSequence& sequence, ErrorLog& errorlog);

    // Store a value that passes its own check (an empty one passes).
    bool SetCodeValue(const DcsShortString& strCodeValue);
    bool SetCodeMeaning(const DcsLongString& strCodeMeaning);
    DcsShortString GetCodeValue() const;
    DcsLongString GetCodeMeaning() const;

protected:
    bool ReadCode(AttributeManager& manager, ErrorLog& errorlog, bool bStrict);

private:
    ImplHolder<ImplCodeSequence> m_pCode;
};

}  // namespace ZORVA

#endif
