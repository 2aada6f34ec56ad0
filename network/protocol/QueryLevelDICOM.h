// The query/retrieve identifier of C-FIND, C-GET and C-MOVE: its level, checked
// against the information model of the SOP class, its keys, and the matching of a
// stored object's attributes against them (DICOM query/retrieve attribute matching).
//
// Levels PATIENT, STUDY, SERIES and IMAGE; the Patient Root model has all four, the
// Study Root model STUDY to IMAGE, the Patient/Study Only model PATIENT and STUDY.
// The keys of a level are those of dicosfile/ConstantTables.h (GetQueryKeyTag); a
// query at one level may hold the keys of that level and of the levels above it.
// Other keys of the identifier are not matched and not answered, except sequence
// keys, which are answered empty.
//
// Matching of a key value against an attribute's values (any value may match):
// - universal: an empty key matches anything, an absent attribute too;
// - list of UIDs: a UI key of several values matches any of them;
// - wildcards: '*' (any run) and '?' (one character) in keys of the VRs AE, CS, LO,
//   LT, PN, SH, ST, UT;
// - ranges: a DA, TM or DT key "a-b", "-b" or "a-" matches values between its ends
//   (inclusive, compared as text of equal precision);
// - single value otherwise: equal, leading and trailing spaces ignored.
#ifndef ZORVA_NETWORK_PROTOCOL_QUERYLEVELDICOM_H
#define ZORVA_NETWORK_PROTOCOL_QUERYLEVELDICOM_H

#include <string>
#include <vector>

#include "attributes/AttributeManager.h"
#include "core/DcsUniqueIdentifier.h"
#include "core/ErrorLog.h"
#include "core/Tag.h"

namespace ZORVA {
namespace Network {

class QueryLevelDICOM {
public:
    enum LEVEL { enumLevelUnknown = 0, enumLevelPatient = 1, enumLevelStudy = 2, enumLevelSeries = 3, enumLevelImage = 4 };
    enum MODEL { enumModelUnknown = 0, enumModelPatientRoot = 1, enumModelStudyRoot = 2, enumModelPatientStudyOnly = 3 };

    QueryLevelDICOM();

    // The model of a query/retrieve SOP class (FIND, GET or MOVE); unknown otherwise.
    static MODEL GetModel(const DcsUniqueIdentifier& uidSopClass);
    static bool IsLevelAllowed(MODEL nModel, LEVEL nLevel);
    // "PATIENT", "STUDY", "SERIES", "IMAGE"; "" for unknown.
    static const char* GetLevelName(LEVEL nLevel);
    // The level of a level text (spaces around ignored); unknown for others.
    static LEVEL GetLevelOfName(const std::string& strName);
    // The keys of one level (not those of the levels above).
    static std::vector<Tag> GetKeyTags(LEVEL nLevel);

    // Reads the level and the keys of the identifier for the SOP class's model. False,
    // with a message, for an unknown model, a missing or unknown level, or a level the
    // model lacks.
    bool Read(AttributeManager& identifier, const DcsUniqueIdentifier& uidSopClass, ErrorLog& errorlog);
    LEVEL GetLevel() const { return m_nLevel; }
    uint32_t GetNumberOfKeys() const { return static_cast<uint32_t>(m_vKeys.size()); }

    // Whether the object's attributes match every key.
    bool Matches(AttributeManager& object) const;
    // The response identifier for a matching object: the level and each key with the
    // object's values (empty where the object has none; sequence keys empty).
    bool BuildResponse(AttributeManager& object, AttributeManager& response, ErrorLog& errorlog) const;

    // Matching of one key (its values, as read) against an attribute's values, for the VR.
    static bool MatchKey(const std::vector<std::string>& vKey, const std::vector<std::string>& vValues,
                         const std::string& strVR);

private:
    struct Key {
        Tag tag;
        std::string strVR;
        std::vector<std::string> vValues;
        bool bSequence;
    };

    LEVEL m_nLevel;
    std::vector<Key> m_vKeys;
};

}  // namespace Network
}  // namespace ZORVA

#endif  // ZORVA_NETWORK_PROTOCOL_QUERYLEVELDICOM_H
