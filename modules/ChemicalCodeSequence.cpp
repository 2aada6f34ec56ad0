// Chemical compounds by InChI (context group DCS1).
#include "modules/ChemicalCodeSequence.h"

#include "modules/FixedContextCode.h"

namespace ZORVA {

namespace {

const char* const kContextID = "DCS1";
const char* const kScheme = "IUPC";
const uint32_t kKeyLength = 27;  // a standard InChI key

}  // namespace

ChemicalCodeSequence::ChemicalCodeSequence()
{
    ChemicalCodeSequence::FreeMemory();
}

ChemicalCodeSequence::ChemicalCodeSequence(const ChemicalCodeSequence& entry) = default;
ChemicalCodeSequence& ChemicalCodeSequence::operator=(const ChemicalCodeSequence& entry) = default;
ChemicalCodeSequence::~ChemicalCodeSequence() = default;

void ChemicalCodeSequence::FreeMemory()
{
    ExtendedCodeSequence::FreeMemory();
    FixedContextCode::Apply(*this, kContextID, kScheme);
}

bool ChemicalCodeSequence::SetSchemeDesignator(const DcsShortString& /*strDesignator*/)
{
    CodeSequenceCommon::SetSchemeDesignator(DcsShortString(kScheme));
    return true;
}

bool ChemicalCodeSequence::SetContextID(const DcsCodeString& /*strContextID*/)
{
    CodeSequenceCommon::SetContextID(DcsCodeString(kContextID));
    return true;
}

bool ChemicalCodeSequence::SetCodeValue(const DcsLongString& strCodeValue)
{
    return ExtendedCodeSequence::SetCodeValue(strCodeValue);
}

bool ChemicalCodeSequence::SetCodeMeaning(const DcsLongText& strCodeMeaning)
{
    return ExtendedCodeSequence::SetCodeMeaning(strCodeMeaning);
}

bool ChemicalCodeSequence::SetInChI(const DcsLongString& strKey, const DcsString& strInChI)
{
    if (strKey.GetLength() != kKeyLength)
        return false;
    uint32_t nEquals = 0;
    if (!strInChI.Find(0, nEquals, '=') && !strInChI.Find(0, nEquals, L'='))
        return false;
    DcsString strPrefix;
    if (!strInChI.GetSubstring(0, nEquals, strPrefix) || strPrefix != "InChI")
        return false;
    if (!ExtendedCodeSequence::SetCodeValue(strKey))
        return false;
    return ExtendedCodeSequence::SetCodeMeaning(DcsLongText(strInChI));
}

DcsLongString ChemicalCodeSequence::GetInChIKey() const
{
    return GetCodeValue();
}

DcsLongText ChemicalCodeSequence::GetInChI() const
{
    return GetCodeMeaning();
}

}  // namespace ZORVA
