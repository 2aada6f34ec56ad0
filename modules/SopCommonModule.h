// The SOP common module: what every DICOS object carries whatever its modality. SOP
// Class UID (0008,0016), SOP Instance UID (0008,0018), Specific Character Set
// (0008,0005), Instance Creation Date and Time (0008,0012/0013), Instance Creator UID
// (0008,0014), Related General and Original Specialized SOP Class UIDs
// (0008,001A/001B), DICOS Version (4010,103A), Timezone Offset From UTC (0008,0201),
// the Contributing Equipment Sequence (0018,A001), SOP Instance Status (0100,0410)
// and the Original Attributes Sequence (0400,0561).
//
// Reads, the write and the check return true when they added no error to the log
// (warnings do not count); every step runs whatever happened before it. The reads
// read over the stored values: an absent attribute keeps its field. The write always
// writes the version the toolkit writes ("V03").
#ifndef ZORVA_MODULES_SOPCOMMONMODULE_H
#define ZORVA_MODULES_SOPCOMMONMODULE_H

#include <cstdint>

#include "core/Array1D.h"
#include "core/DcsDate.h"
#include "core/DcsString.h"
#include "core/DcsTextValues.h"
#include "core/DcsUniqueIdentifier.h"
#include "core/ImplHolder.h"

namespace ZORVA {

class AttributeManager;
class ErrorLog;

class SopCommonModule {
public:
    // The enumerations are 32-bit: values outside their lists can be stored and are
    // then handled as the setters and checks below say.
    enum DICOS_VERSION : int32_t { enumUnknownDicosVersion = 0, enumV02 = 1, enumV02A = 2, enumV03 = 3 };

    enum INSTANCE_STATUS : int32_t {
        enumUnknownInstanceStatus = 0,     // attribute absent
        enumStatusNotSpecified = 1,        // "NS"
        enumStatusOriginal = 2,            // "OR"
        enumStatusAuthorizedOriginal = 3,  // "AO"
        enumStatusAuthorizedCopy = 4       // "AC"
    };

    // The defined terms of Specific Character Set; member 1 (the default repertoire)
    // is the empty text. No other term is known (UTF-8 is not among them).
    enum SPECIFIC_CHARACTER_SET : int32_t {
        enumUnknownSpecificCharacterSet = 0,
        enumDefaultRepertoire = 1,
        enumISO_IR_100 = 2,
        enumISO_IR_101 = 3,
        enumISO_IR_109 = 4,
        enumISO_IR_110 = 5,
        enumISO_IR_148 = 6,
        enumISO_IR_144 = 7,
        enumISO_IR_127 = 8,
        enumISO_IR_126 = 9,
        enumISO_IR_138 = 10,
        enumISO_IR_13 = 11,
        enumISO_IR_166 = 12,
        enumISO_2022_IR_6 = 13,
        enumISO_2022_IR_100 = 14,
        enumISO_2022_IR_101 = 15,
        enumISO_2022_IR_109 = 16,
        enumISO_2022_IR_110 = 17,
        enumISO_2022_IR_148 = 18,
        enumISO_2022_IR_144 = 19,
        enumISO_2022_IR_127 = 20,
        enumISO_2022_IR_126 = 21,
        enumISO_2022_IR_138 = 22,
        enumISO_2022_IR_13 = 23,
        enumISO_2022_IR_166 = 24,
        enumISO_2022_IR_87 = 25,
        enumISO_2022_IR_159 = 26,
        enumISO_2022_IR_149 = 27
    };

    // The items of the two sequences (SopCommonModuleContributingEquipment.h,
    // SopCommonModuleOriginalAttribute.h, both included below).
    class ContributingEquipment;
    class OriginalAttribute;
    class ImplSopCommonModule;

    // Empty values, version V03, no timezone, no status, no items.
    SopCommonModule();
    SopCommonModule(const SopCommonModule& module);
    virtual ~SopCommonModule();
    SopCommonModule& operator=(const SopCommonModule& module);

    // Every field but the version text.
    bool operator==(const SopCommonModule& module) const;
    bool operator!=(const SopCommonModule& module) const;

    // Module operations.
    bool SetAttributes(AttributeManager& manager, ErrorLog& errorlog);     // strict read
    bool GetAttributes(AttributeManager& manager, ErrorLog& errorlog);     // write
    bool UpdateAttributes(AttributeManager& manager, ErrorLog& errorlog);  // lenient read
    bool IsValid(AttributeManager& manager, ErrorLog& errorlog);
    // Every field back to its value at construction.
    void FreeMemory();

    // Setters store a value that passes its own check and return that result.
    virtual bool SetSopClassUID(const DcsUniqueIdentifier& strUID);
    DcsString GetSopClassUID() const;
    DcsUniqueIdentifier& GetSopClassUIDRef();
    bool SetSopInstanceUID(const DcsUniqueIdentifier& strUID);
    DcsString GetSopInstanceUID() const;

    // The term of each member, in order. A value outside the enumeration is refused:
    // false, the stored list unchanged.
    bool SetSpecificCharacterSet(const Array1D<SPECIFIC_CHARACTER_SET>& vCharacterSets);
    // Each stored term mapped back to its member (enumUnknownSpecificCharacterSet for
    // a term not in the table).
    bool GetSpecificCharacterSet(Array1D<SPECIFIC_CHARACTER_SET>& vCharacterSets) const;
    bool GetSpecificCharacterSet(Array1D<DcsCodeString>& vCharacterSets) const;
    Array1D<DcsCodeString>& GetSpecificCharacterSet();
    bool DeleteSpecificCharacterSet();

    // Both stored only when both are valid.
    bool SetSopInstanceCreationDateAndTime(const DcsDate& date, const DcsTime& time);
    DcsDate GetSopInstanceCreationDate() const;
    DcsTime GetSopInstanceCreationTime() const;

    bool SetInstanceCreatorUID(const DcsUniqueIdentifier& strUID);
    DcsString GetInstanceCreatorUID() const;
    bool DeleteInstanceCreatorUID();
    bool SetRelatedGeneralSopClassUID(const DcsUniqueIdentifier& strUID);
    DcsString GetRelatedGeneralSopClassUID() const;
    bool DeleteRelatedGeneralSopClassUID();
    bool SetOriginalSpecializedSopClassUID(const DcsUniqueIdentifier& strUID);
    DcsString GetOriginalSpecializedSopClassUID() const;
    bool DeleteOriginalSpecializedSopClassUID();

    // Any value but enumUnknownDicosVersion is stored (the version text read last is kept).
    bool SetDicosVersion(DICOS_VERSION nVersion);
    DICOS_VERSION GetDicosVersion() const;
    // "V02", "V02A", "V03"; the current version's text above 3; empty for 0.
    DcsString GetDicosVersionAsText() const;

    // Seconds east of UTC, at most one day either way; 0 means none.
    bool SetTimezoneOffsetFromUTC(int32_t nSeconds);
    int32_t GetTimezoneOffsetFromUTC() const;
    // "+HHMM" / "-HHMM" (leftover seconds dropped); "+0000" for 0.
    DcsString GetTimezoneOffsetFromUTCAsText() const;
    bool DeleteTimezoneOffsetFromUTC();

    // Every item must pass its own check; otherwise false and nothing changes.
    bool SetContributingEquipment(const Array1D<ContributingEquipment>& vEquipment);
    bool GetContributingEquipment(Array1D<ContributingEquipment>& vEquipment) const;
    Array1D<ContributingEquipment>& GetContributingEquipment();
    bool DeleteContributingEquipment();

    // Stored without a check.
    bool SetSopInstanceStatus(INSTANCE_STATUS nStatus);
    INSTANCE_STATUS GetSopInstanceStatus() const;
    // "NS", "OR", "AO", "AC"; empty for any other value.
    DcsString GetSopInstanceStatusAsText() const;
    bool DeleteSopInstanceStatus();

    // Every item must pass its own check; otherwise false and nothing changes.
    bool SetOriginalAttributes(const Array1D<OriginalAttribute>& vAttributes);
    bool GetOriginalAttributes(Array1D<OriginalAttribute>& vAttributes) const;
    Array1D<OriginalAttribute>& GetOriginalAttributes();
    bool DeleteOriginalAttributes();

private:
    bool Read(AttributeManager& manager, ErrorLog& errorlog, bool bStrict);

    ImplHolder<ImplSopCommonModule> m_pImpl;
};

}  // namespace ZORVA

#include "modules/SopCommonModuleContributingEquipment.h"
#include "modules/SopCommonModuleOriginalAttribute.h"

#endif
