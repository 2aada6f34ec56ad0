// The query/retrieve identifier: level, keys and matching.
#include "network/protocol/QueryLevelDICOM.h"

#include "attributes/AttributeSequence.h"
#include "attributes/AttributeString.h"
#include "dicosfile/ConstantTables.h"
#include "dicosfile/TransferSyntax.h"

namespace ZORVA {
namespace Network {

namespace {

std::string Trim(const std::string& str)
{
    const std::size_t nFirst = str.find_first_not_of(' ');
    if (nFirst == std::string::npos) return std::string();
    const std::size_t nLast = str.find_last_not_of(' ');
    return str.substr(nFirst, nLast - nFirst + 1);
}

// The values of a string attribute as text (trimmed).
std::vector<std::string> ValuesOf(const AttributeString& attribute)
{
    std::vector<std::string> v;
    for (uint32_t i = 0; i < attribute.GetSize(); ++i) {
        const DcsString* pValue = attribute[i];
        v.push_back(Trim(pValue != nullptr && pValue->Get() != nullptr ? pValue->Get() : ""));
    }
    return v;
}

// The first order and the count of a level's keys.
void KeyRange(QueryLevelDICOM::LEVEL nLevel, uint32_t& nFirst, uint32_t& nCount)
{
    nFirst = 0;
    nCount = 0;
    switch (nLevel) {
        case QueryLevelDICOM::enumLevelPatient: nFirst = QueryPatientKeysFirst; nCount = QueryPatientKeysCount; break;
        case QueryLevelDICOM::enumLevelStudy: nFirst = QueryStudyKeysFirst; nCount = QueryStudyKeysCount; break;
        case QueryLevelDICOM::enumLevelSeries: nFirst = QuerySeriesKeysFirst; nCount = QuerySeriesKeysCount; break;
        case QueryLevelDICOM::enumLevelImage: nFirst = QueryImageKeysFirst; nCount = QueryImageKeysCount; break;
        default: break;
    }
}

// '*' any run, '?' one character.
bool Wildcard(const char* pPattern, const char* pText)
{
    const char* pStar = nullptr;
    const char* pResume = nullptr;
    while (*pText != '\0') {
        if (*pPattern == '?' || *pPattern == *pText) {
            ++pPattern;
            ++pText;
        } else if (*pPattern == '*') {
            pStar = pPattern++;
            pResume = pText;
        } else if (pStar != nullptr) {
            pPattern = pStar + 1;
            pText = ++pResume;
        } else {
            return false;
        }
    }
    while (*pPattern == '*') ++pPattern;
    return *pPattern == '\0';
}

bool IsWildcardVR(const std::string& strVR)
{
    for (const char* p : {"AE", "CS", "LO", "LT", "PN", "SH", "ST", "UT"})
        if (strVR == p) return true;
    return false;
}

// A value inside the range [low, high]; an empty end is open. Text of a shorter
// precision compares by its own length (a date range end "2020" against "20200105").
bool InRange(const std::string& strValue, const std::string& strLow, const std::string& strHigh)
{
    if (!strLow.empty() && strValue.compare(0, strLow.size(), strLow) < 0) return false;
    if (!strHigh.empty() && strValue.compare(0, strHigh.size(), strHigh) > 0) return false;
    return true;
}

}  // namespace

QueryLevelDICOM::QueryLevelDICOM() : m_nLevel(enumLevelUnknown) {}

QueryLevelDICOM::MODEL QueryLevelDICOM::GetModel(const DcsUniqueIdentifier& uidSopClass)
{
    if (uidSopClass == uidPatientRootFindSopClass() || uidSopClass == uidPatientRootGetSopClass() ||
        uidSopClass == uidPatientRootMoveSopClass())
        return enumModelPatientRoot;
    if (uidSopClass == uidStudyRootFindSopClass() || uidSopClass == uidStudyRootGetSopClass() ||
        uidSopClass == uidStudyRootMoveSopClass())
        return enumModelStudyRoot;
    if (uidSopClass == uidPatientStudyOnlyFindSopClass()) return enumModelPatientStudyOnly;
    return enumModelUnknown;
}

bool QueryLevelDICOM::IsLevelAllowed(MODEL nModel, LEVEL nLevel)
{
    switch (nModel) {
        case enumModelPatientRoot: return nLevel >= enumLevelPatient && nLevel <= enumLevelImage;
        case enumModelStudyRoot: return nLevel >= enumLevelStudy && nLevel <= enumLevelImage;
        case enumModelPatientStudyOnly: return nLevel == enumLevelPatient || nLevel == enumLevelStudy;
        default: return false;
    }
}

const char* QueryLevelDICOM::GetLevelName(LEVEL nLevel)
{
    switch (nLevel) {
        case enumLevelPatient: return "PATIENT";
        case enumLevelStudy: return "STUDY";
        case enumLevelSeries: return "SERIES";
        case enumLevelImage: return "IMAGE";
        default: return "";
    }
}

QueryLevelDICOM::LEVEL QueryLevelDICOM::GetLevelOfName(const std::string& strName)
{
    const std::string str = Trim(strName);
    for (const LEVEL nLevel : {enumLevelPatient, enumLevelStudy, enumLevelSeries, enumLevelImage})
        if (str == GetLevelName(nLevel)) return nLevel;
    return enumLevelUnknown;
}

std::vector<Tag> QueryLevelDICOM::GetKeyTags(LEVEL nLevel)
{
    uint32_t nFirst = 0, nCount = 0;
    KeyRange(nLevel, nFirst, nCount);
    std::vector<Tag> v;
    for (uint32_t i = nFirst; i < nFirst + nCount; ++i) v.push_back(GetQueryKeyTag(i));
    return v;
}

bool QueryLevelDICOM::Read(AttributeManager& identifier, const DcsUniqueIdentifier& uidSopClass, ErrorLog& errorlog)
{
    m_nLevel = enumLevelUnknown;
    m_vKeys.clear();
    const MODEL nModel = GetModel(uidSopClass);
    if (nModel == enumModelUnknown) {
        errorlog.AddError(DcsString(FormatString("QueryLevelDICOM::Read - Not a query/retrieve SOP class \"%s\"",
                                                 uidSopClass.Get() ? uidSopClass.Get() : "")
                                        .c_str()));
        return false;
    }
    const Tag& tagLevel = GetQueryKeyTag(QueryLevelKeyOrder);
    AttributeString* pLevel = nullptr;
    if (!identifier.FindAttribute(tagLevel, pLevel) || pLevel == nullptr || pLevel->GetSize() != 1) {
        errorlog.AddError("CS", tagLevel, "QueryLevelDICOM::Read - Missing Query/Retrieve Level");
        return false;
    }
    const std::vector<std::string> vLevel = ValuesOf(*pLevel);
    const LEVEL nLevel = GetLevelOfName(vLevel[0]);
    if (nLevel == enumLevelUnknown || !IsLevelAllowed(nModel, nLevel)) {
        errorlog.AddError("CS", tagLevel,
                          DcsString(FormatString("QueryLevelDICOM::Read - Query/Retrieve Level \"%s\" is not a level "
                                                 "of the information model",
                                                 vLevel[0].c_str())
                                        .c_str()));
        return false;
    }
    Array1D<AttributeManager::AttributeListEntry> vList;
    if (!identifier.GetAttributeList(vList, false)) {
        errorlog.AddError("QueryLevelDICOM::Read - Cannot list the identifier's attributes");
        return false;
    }
    for (uint32_t i = 0; i < vList.GetSize(); ++i) {
        const AttributeManager::AttributeListEntry& entry = vList[i];
        if (entry.m_Tag == tagLevel || entry.m_pAttribute == nullptr) continue;
        Key key{entry.m_Tag, entry.m_strVR.Get() ? entry.m_strVR.Get() : "", {}, false};
        if (dynamic_cast<AttributeSequence*>(entry.m_pAttribute) != nullptr) {
            key.bSequence = true;
            m_vKeys.push_back(key);
            continue;
        }
        bool bKnown = false;
        for (LEVEL n = enumLevelPatient; n <= nLevel; n = static_cast<LEVEL>(n + 1))
            for (const Tag& tag : GetKeyTags(n))
                if (tag == entry.m_Tag) bKnown = true;
        const auto* pString = dynamic_cast<const AttributeString*>(entry.m_pAttribute);
        if (!bKnown || pString == nullptr) continue;
        key.vValues = ValuesOf(*pString);
        m_vKeys.push_back(key);
    }
    m_nLevel = nLevel;
    return true;
}

bool QueryLevelDICOM::MatchKey(const std::vector<std::string>& vKey, const std::vector<std::string>& vValues,
                               const std::string& strVR)
{
    // Universal matching.
    if (vKey.empty() || (vKey.size() == 1 && vKey[0].empty())) return true;
    for (const std::string& strKey : vKey) {
        const std::size_t nDash = strKey.find('-');
        const bool bRange = (strVR == "DA" || strVR == "TM" || strVR == "DT") && nDash != std::string::npos;
        const bool bWild = IsWildcardVR(strVR) && strKey.find_first_of("*?") != std::string::npos;
        for (const std::string& strValue : vValues) {
            if (bRange) {
                if (!strValue.empty() && InRange(strValue, Trim(strKey.substr(0, nDash)), Trim(strKey.substr(nDash + 1))))
                    return true;
            } else if (bWild) {
                if (Wildcard(strKey.c_str(), strValue.c_str())) return true;
            } else if (strKey == strValue) {
                return true;
            }
        }
    }
    return false;
}

bool QueryLevelDICOM::Matches(AttributeManager& object) const
{
    for (const Key& key : m_vKeys) {
        if (key.bSequence) continue;
        if (key.vValues.empty() || (key.vValues.size() == 1 && key.vValues[0].empty())) continue;
        AttributeString* pValue = nullptr;
        if (!object.FindAttribute(key.tag, pValue) || pValue == nullptr) return false;
        if (!MatchKey(key.vValues, ValuesOf(*pValue), key.strVR)) return false;
    }
    return true;
}

bool QueryLevelDICOM::BuildResponse(AttributeManager& object, AttributeManager& response, ErrorLog& errorlog) const
{
    if (m_nLevel == enumLevelUnknown) {
        errorlog.AddError("QueryLevelDICOM::BuildResponse - No identifier read");
        return false;
    }
    AttributeString level(DcsString(GetLevelName(m_nLevel)), AttributeString::enumCS);
    level.SetTag(GetQueryKeyTag(QueryLevelKeyOrder));
    if (!response.AddAttribute(level)) {
        errorlog.AddError("QueryLevelDICOM::BuildResponse - Cannot add the Query/Retrieve Level");
        return false;
    }
    for (const Key& key : m_vKeys) {
        bool bAdded = false;
        if (key.bSequence) {
            AttributeSequence empty;
            empty.SetTag(key.tag);
            bAdded = response.AddAttribute(empty);
        } else {
            AttributeString* pValue = nullptr;
            if (object.FindAttribute(key.tag, pValue) && pValue != nullptr) {
                AttributeString copy(*pValue);
                bAdded = response.AddAttribute(copy);
            } else {
                AttributeString empty;
                for (int n = 0; n <= AttributeString::enumUT; ++n) {
                    const char* pVR = AttributeString::ImplAttributeString::GetVRText(static_cast<AttributeString::STRING_VR>(n));
                    if (pVR != nullptr && key.strVR == pVR) empty.Allocate(0, static_cast<AttributeString::STRING_VR>(n));
                }
                empty.SetTag(key.tag);
                bAdded = response.AddAttribute(empty);
            }
        }
        if (!bAdded) {
            errorlog.AddError(DcsString(key.strVR.c_str()), key.tag, "QueryLevelDICOM::BuildResponse - Cannot add a key");
            return false;
        }
    }
    return true;
}

}  // namespace Network
}  // namespace ZORVA
