// Measurement units (context group 82 of the scheme "UCUM").
#include "modules/MeasurementUnitsCodeSequence.h"

#include "modules/FixedContextCode.h"

namespace ZORVA {

namespace {

const char* const kContextID = "82";
const char* const kScheme = "UCUM";

}  // namespace

MeasurementUnitsCodeSequence::MeasurementUnitsCodeSequence()
{
    MeasurementUnitsCodeSequence::FreeMemory();
}

MeasurementUnitsCodeSequence::MeasurementUnitsCodeSequence(const MeasurementUnitsCodeSequence& entry) = default;
MeasurementUnitsCodeSequence& MeasurementUnitsCodeSequence::operator=(const MeasurementUnitsCodeSequence& entry) = default;
MeasurementUnitsCodeSequence::~MeasurementUnitsCodeSequence() = default;

void MeasurementUnitsCodeSequence::FreeMemory()
{
    CodeSequence::FreeMemory();
    FixedContextCode::Apply(*this, kContextID, kScheme);
}

bool MeasurementUnitsCodeSequence::SetSchemeDesignator(const DcsShortString& /*strDesignator*/)
{
    return false;
}

bool MeasurementUnitsCodeSequence::SetContextID(const DcsCodeString& /*strContextID*/)
{
    return false;
}

}  // namespace ZORVA
