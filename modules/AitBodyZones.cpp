// AIT body zones (context group DCS2 of the scheme "TSA").
#include "modules/AitBodyZones.h"

#include "modules/FixedContextCode.h"

namespace ZORVA {

namespace {

const char* const kContextID = "DCS2";
const char* const kScheme = "TSA";

}  // namespace

AitBodyZones::AitBodyZones()
{
    AitBodyZones::FreeMemory();
}

AitBodyZones::AitBodyZones(const AitBodyZones& entry) = default;
AitBodyZones& AitBodyZones::operator=(const AitBodyZones& entry) = default;
AitBodyZones::~AitBodyZones() = default;

void AitBodyZones::FreeMemory()
{
    CodeSequence::FreeMemory();
    FixedContextCode::Apply(*this, kContextID, kScheme);
}

bool AitBodyZones::SetSchemeDesignator(const DcsShortString& /*strDesignator*/)
{
    CodeSequenceCommon::SetSchemeDesignator(DcsShortString(kScheme));
    return true;
}

bool AitBodyZones::SetContextID(const DcsCodeString& /*strContextID*/)
{
    CodeSequenceCommon::SetContextID(DcsCodeString(kContextID));
    return true;
}

}  // namespace ZORVA
