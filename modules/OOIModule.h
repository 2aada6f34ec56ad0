// The object-of-inspection module: the primary identifier of the scanned object
// (OOI ID, assigning authority, ID type), its further identifiers (Other OOI IDs),
// the kind of object (OOI Type), a person's gender, size, mass, an algorithm routing
// code, a type descriptor and a bag description.
//
// OOI Type, Gender and the ID types are kept as the texts that were set or read, so
// that a text outside the enumerations is read, kept and written back unchanged; the
// enumeration getters convert the text on every call (0 for any other text).
#ifndef ZORVA_MODULES_OOIMODULE_H
#define ZORVA_MODULES_OOIMODULE_H

#include <cstdint>

#include "core/Array1D.h"
#include "core/DcsValueTypes.h"
#include "core/ImplHolder.h"
#include "modules/CodeSequence.h"
#include "modules/OOIIdType.h"

namespace ZORVA {

class AttributeManager;
class ErrorLog;

class ObjectOfInspectionModule {
public:
    class ImplObjectOfInspectionModule;

    enum OBJECT_OF_INSPECTION_TYPE : std::uint32_t {
        enumUnknownObjectOfInspectionType = 0,
        enumTypeBioSample = 1,  // "BIO_SAMPLE"
        enumTypeCargo = 2,      // "CARGO"
        enumTypeBaggage = 3,    // "BAGGAGE"
        enumTypeAnimal = 4,     // "ANIMAL"
        enumTypeOther = 5,      // "OTHER"
        enumTypePerson = 6      // "PERSON"
    };

    enum OBJECT_OF_INSPECTION_GENDER : int {
        enumUnknownObjectOfInspectionGender = 0,
        enumGenderMale = 1,    // "M"
        enumGenderFemale = 2,  // "F"
        enumGenderOther = 3,   // "O"
        enumGenderUnknown = 4  // "U"
    };

    // One identifier: OOI ID (0010,0020) LO, OOI ID Assigning Authority (0010,0021) LO
    // and OOI ID Type (0010,0022) CS. Its ID types are 1 to 4 ("TEXT", "RFID",
    // "BARCODE", "MRP").
    class IdInfo : public ObjectOfInspectionIdTypes {
    public:
        class ImplIdInfo;

        IdInfo();
        IdInfo(const IdInfo& info);
        ~IdInfo();
        IdInfo& operator=(const IdInfo& info);
        bool operator==(const IdInfo& info) const;
        bool operator!=(const IdInfo& info) const;

        void FreeMemory();

        // Stored without a check.
        bool SetID(const DcsLongString& strID);
        bool SetIDAssigningAuthority(const DcsLongString& strAuthority);
        // Codes 1 to 4; any other code is refused and the text kept.
        bool SetIDType(OBJECT_OF_INSPECTION_ID_TYPE nType);

        DcsString GetID() const;
        DcsString GetIDAssigningAuthority() const;
        DcsString GetIDTypeAsString() const;
        OBJECT_OF_INSPECTION_ID_TYPE GetIDType() const;

        // Strict read (all three required, exactly one value each), lenient read (absent
        // ones skipped); the first failure ends the read. Neither empties the record.
        bool SetAttributes(AttributeManager& manager, ErrorLog& errorlog);
        bool UpdateAttributes(AttributeManager& manager, ErrorLog& errorlog);
        // Writes the three texts, empty ones as one empty value.
        bool GetAttributes(AttributeManager& manager, ErrorLog& errorlog);
        // ID and authority non-empty and valid, ID type one of the four texts.
        bool IsValid(AttributeManager& manager, ErrorLog& errorlog);

        static bool IsValidIDType(const DcsString& strType);
        static OBJECT_OF_INSPECTION_ID_TYPE IDTypeFromString(const DcsString& strType);
        static DcsString IDTypeToString(OBJECT_OF_INSPECTION_ID_TYPE nType);

    private:
        bool Read(AttributeManager& manager, ErrorLog& errorlog, bool bStrict);

        ImplHolder<ImplIdInfo> m_pImpl;
    };

    ObjectOfInspectionModule();
    ObjectOfInspectionModule(const ObjectOfInspectionModule& module);
    virtual ~ObjectOfInspectionModule();
    ObjectOfInspectionModule& operator=(const ObjectOfInspectionModule& module);
    bool operator==(const ObjectOfInspectionModule& module) const;
    bool operator!=(const ObjectOfInspectionModule& module) const;

    // Restores the defaults.
    void FreeMemory();
    // Strict read after FreeMemory.
    bool SetAttributes(AttributeManager& manager, ErrorLog& errorlog);
    // Lenient read over the held values.
    bool UpdateAttributes(AttributeManager& manager, ErrorLog& errorlog);
    // Writes the module; the first failure stops the write and returns false.
    bool GetAttributes(AttributeManager& manager, ErrorLog& errorlog);
    bool IsValid(AttributeManager& manager, ErrorLog& errorlog);

    bool SetIdInfo(const IdInfo& info);
    bool GetIdInfo(IdInfo& info) const;
    IdInfo& GetIdInfo();
    const IdInfo& GetIdInfo() const;

    bool SetOtherOOIIDs(const Array1D<IdInfo>& ids);
    bool GetOtherOOIIDs(Array1D<IdInfo>& ids) const;
    Array1D<IdInfo>& GetOtherOOIIDs();
    const Array1D<IdInfo>& GetOtherOOIIDs() const;
    void DeleteOtherOOIIDs();

    // Codes 1 to 6; any other code is refused and the text kept.
    bool SetOOIType(OBJECT_OF_INSPECTION_TYPE nType);
    OBJECT_OF_INSPECTION_TYPE GetOOIType() const;
    DcsString GetOOITypeAsString() const;

    bool SetOOITypeDescriptor(const DcsLongText& strDescriptor);
    DcsString GetOOITypeDescriptor() const;
    void DeleteOOITypeDescriptor();

    // Codes 1 to 4; any other code is refused and the text kept.
    bool SetGender(OBJECT_OF_INSPECTION_GENDER nGender);
    OBJECT_OF_INSPECTION_GENDER GetGender() const;
    DcsString GetGenderAsString() const;
    void DeleteGender();

    bool SetOOISize(float fLength, float fWidth, float fHeight);
    // False, the outputs untouched, unless three values are held.
    bool GetOOISize(float& fLength, float& fWidth, float& fHeight) const;
    void DeleteOOISize();

    // Stores the DS text of the number.
    bool SetOOIMass(float fMass);
    // 0 when absent or not a number.
    float GetOOIMass() const;
    DcsString GetOOIMassAsString() const;
    void DeleteOOIMass();

    // Refuses a code that fails its own check.
    bool SetAlgorithmRoutingCode(const CodeSequence& code);
    bool GetAlgorithmRoutingCode(CodeSequence& code) const;
    void DeleteAlgorithmRoutingCode();

    bool SetBagDescription(const DcsLongText& strDescription);
    DcsString GetBagDescription() const;
    void DeleteBagDescription();

    static OBJECT_OF_INSPECTION_TYPE OOITypeFromString(const DcsString& strType);
    static DcsString OOITypeToString(OBJECT_OF_INSPECTION_TYPE nType);
    static bool IsValidOOIType(const DcsString& strType);
    static bool IsValidOOIType(OBJECT_OF_INSPECTION_TYPE nType);
    static OBJECT_OF_INSPECTION_GENDER GenderFromString(const DcsString& strGender);
    static DcsString GenderToString(OBJECT_OF_INSPECTION_GENDER nGender);
    static bool IsValidGender(const DcsString& strGender);
    static bool IsValidGender(OBJECT_OF_INSPECTION_GENDER nGender);

private:
    bool Read(AttributeManager& manager, ErrorLog& errorlog, bool bStrict);

    ImplHolder<ImplObjectOfInspectionModule> m_pImpl;
};

}  // namespace ZORVA

#endif  // ZORVA_MODULES_OOIMODULE_H
