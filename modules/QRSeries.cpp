// The QR series module: the General Series module with the modality QR, checked but
// never corrected.
#include "modules/QRSeries.h"

#include "core/ErrorLog.h"

namespace ZORVA {
namespace QRTypes {

QRSeries::QRSeries()
{
    GeneralSeriesModule::SetModality(enumQR);
}

QRSeries::QRSeries(const QRSeries& series) = default;

QRSeries::~QRSeries() = default;

QRSeries& QRSeries::operator=(const QRSeries& series)
{
    if (this != &series) {
        FreeMemory();
        GeneralSeriesModule::operator=(series);
    }
    return *this;
}

bool QRSeries::operator==(const QRSeries& series) const
{
    return GeneralSeriesModule::operator==(series);
}

bool QRSeries::operator!=(const QRSeries& series) const
{
    return GeneralSeriesModule::operator!=(series);
}

void QRSeries::FreeMemory()
{
    GeneralSeriesModule::FreeMemory();
    GeneralSeriesModule::SetModality(enumQR);
}

bool QRSeries::SetModality(MODALITY /*nModality*/)
{
    return GeneralSeriesModule::SetModality(enumQR);
}

bool QRSeries::IsValid(AttributeManager& manager, ErrorLog& errorlog)
{
    bool bValid = GeneralSeriesModule::IsValid(manager, errorlog);
    if (GeneralSeriesModule::GetModality() != enumQR) {
        errorlog.AddError(DcsString("CS"), Tag(0x0008, 0x0060), DcsString("Modality must be QR"));
        bValid = false;
    }
    return bValid;
}

}  // namespace QRTypes
}  // namespace ZORVA
