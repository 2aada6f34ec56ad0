// The AIT3D series module: the General Series module with the modality "AIT".
#include "modality/ait/AIT3DSeries.h"

#include "core/DcsString.h"
#include "core/ErrorLog.h"
#include "core/Tag.h"

namespace ZORVA {
namespace AIT3DTypes {

AIT3DSeries::AIT3DSeries()
{
    GeneralSeriesModule::SetModality(enumAIT);
}

AIT3DSeries::AIT3DSeries(const AIT3DSeries& series) = default;

AIT3DSeries::~AIT3DSeries() = default;

AIT3DSeries& AIT3DSeries::operator=(const AIT3DSeries& series)
{
    GeneralSeriesModule::operator=(series);
    return *this;
}

bool AIT3DSeries::operator==(const AIT3DSeries& series) const
{
    return GeneralSeriesModule::operator==(series);
}

bool AIT3DSeries::operator!=(const AIT3DSeries& series) const
{
    return GeneralSeriesModule::operator!=(series);
}

void AIT3DSeries::FreeMemory()
{
    GeneralSeriesModule::FreeMemory();
    GeneralSeriesModule::SetModality(enumAIT);
}

bool AIT3DSeries::IsValid(AttributeManager& manager, ErrorLog& errorlog)
{
    bool bValid = GeneralSeriesModule::IsValid(manager, errorlog);
    if (GetModality() != enumAIT) {
        errorlog.AddError(DcsString("CS"), Tag(0x0008, 0x0060), DcsString("Modality must be AIT"));
        bValid = false;
    }
    return bValid;
}

bool AIT3DSeries::SetModality(MODALITY /*nModality*/)
{
    return GeneralSeriesModule::SetModality(enumAIT);
}

}  // namespace AIT3DTypes
}  // namespace ZORVA
