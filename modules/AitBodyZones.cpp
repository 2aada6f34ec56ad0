// AIT body zones (context group DCS2 of the scheme "TSA").
#include "modules/AitBodyZones.h"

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
    DcsDateTime dtVersion;
    dtVersion.Set(DcsString("0000"));
    CodeSequenceCommon::SetContextID(DcsCodeString(kContextID));
    CodeSequenceCommon::SetSchemeDesignator(DcsShortString(kScheme));
    SetGroupVersion(dtVersion);
    SetMappingResource(DcsCodeString("DCMR"));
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
