// The identification encoding type of a person identification: a coded entry of
// context group DCS4 of the scheme "DCS" whose code is one of five rows (text, RFID,
// barcode, MRP, PIV). SetEncodingType applies the row with mapping resource "DICOS"
// and group version 1970-01-01 00:00; the code setters accept only the five codes and
// the five meanings.
#ifndef ZORVA_MODULES_IDENTIFICATIONENCODINGTYPE_H
#define ZORVA_MODULES_IDENTIFICATIONENCODINGTYPE_H

#include "modules/CodeSequence.h"

namespace ZORVA {

class IdentificationEncodingType : public CodeSequence {
public:
    // Int-valued: a number outside the list is kept as it is given.
    enum IDENTIFICATION_ENCODING_TYPE : int {
        enumUnknownIdentificationEncodingType = 0,
        enumEncodingText = 1,     // "100001" "Text Encoding"
        enumEncodingRFID = 2,     // "100002" "RFID"
        enumEncodingBarcode = 3,  // "100003" "Barcode"
        enumEncodingMRP = 4,      // "100004" "MRP"
        enumEncodingPIV = 5       // "100005" "PIV"
    };

    // Context identifier "DCS4" and scheme "DCS" only; no stored type.
    IdentificationEncodingType();
    // As SetEncodingType.
    explicit IdentificationEncodingType(IDENTIFICATION_ENCODING_TYPE nType);
    // CodeSequence's copy; the stored type is not copied (a copy has none, an
    // assignment target keeps its own).
    IdentificationEncodingType(const IdentificationEncodingType& entry);
    IdentificationEncodingType& operator=(const IdentificationEncodingType& entry);
    ~IdentificationEncodingType() override;

    // Stores the type and applies context, scheme, mapping resource, group version and
    // the row's code (empty for a number without row); true.
    bool SetEncodingType(IDENTIFICATION_ENCODING_TYPE nType);
    // The meaning of the stored type's row ("" without row).
    DcsLongString GetEncodingTypeMeaning() const;

    // Store "DCS" (or "DCS4"); true when the given value differs from it.
    bool SetSchemeDesignator(const DcsShortString& strDesignator) override;
    bool SetContextID(const DcsCodeString& strContextID) override;
    // Only the five codes and the five meanings (each on its own); false otherwise.
    virtual bool SetCodeValue(const DcsShortString& strCodeValue);
    virtual bool SetCodeMeaning(const DcsLongString& strCodeMeaning);

    // The type whose row has exactly the entry's code value and meaning; 0 when none.
    static IDENTIFICATION_ENCODING_TYPE GetEncodingType(const CodeSequence& entry);
    // Scheme "DCS", context "DCS4" and the expected row's code value and meaning; every
    // mismatch is logged. The manager is not consulted.
    static bool IsValidEncodingType(const CodeSequence& entry, IDENTIFICATION_ENCODING_TYPE nExpected,
                                    AttributeManager& manager, ErrorLog& errorlog);
    // The strict read, then the type of what was read; true when no error was added.
    bool ReadEncodingType(AttributeManager& manager, ErrorLog& errorlog, IDENTIFICATION_ENCODING_TYPE& nType);

    using CodeSequenceCommon::SetContextID;

private:
    IDENTIFICATION_ENCODING_TYPE m_nType;
};

}  // namespace ZORVA

#endif
