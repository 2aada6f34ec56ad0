// The TDR series module: the General Series module with its modality pinned to TDR.
#include "modules/TDRSeries.h"

#include <string>

#include "attributes/AttributeManager.h"
#include "attributes/AttributeString.h"
#include "core/DcsTextValues.h"
#include "core/ErrorLog.h"

namespace ZORVA {
namespace TDRTypes {

namespace {

const Tag kModalityTag(0x0008, 0x0060);

// The error about the held Modality, %s standing for its text.
void LogModality(ErrorLog& errorlog, const char* pFormat, const DcsString& strModality)
{
    std::string text;
    FormatString(text, pFormat, strModality.Get() ? strModality.Get() : "");
    errorlog.AddError(DcsString("CS"), kModalityTag, DcsString(text.c_str()));
}

}  // namespace

TDRSeries::TDRSeries()
{
    GeneralSeriesModule::SetModality(enumTDR);
}

TDRSeries::TDRSeries(const TDRSeries& series) = default;

TDRSeries::~TDRSeries() = default;

TDRSeries& TDRSeries::operator=(const TDRSeries& series)
{
    if (this != &series)
        GeneralSeriesModule::operator=(series);
    return *this;
}

bool TDRSeries::operator==(const TDRSeries& series) const
{
    return GeneralSeriesModule::operator==(series);
}

bool TDRSeries::operator!=(const TDRSeries& series) const
{
    return GeneralSeriesModule::operator!=(series);
}

void TDRSeries::FreeMemory()
{
    GeneralSeriesModule::FreeMemory();
    GeneralSeriesModule::SetModality(enumTDR);
}

bool TDRSeries::SetModality(MODALITY /*nModality*/)
{
    return GeneralSeriesModule::SetModality(enumTDR);
}

bool TDRSeries::SetAttributes(AttributeManager& manager, ErrorLog& errorlog)
{
    const int nErrors = errorlog.NumErrors();
    GeneralSeriesModule::SetAttributes(manager, errorlog);
    if (GeneralSeriesModule::GetModality() != enumTDR) {
        LogModality(errorlog, "TDR Series Module must have Modality=TDR Value=%s. Setting Modality to TDR.",
                    GetModalityAsString());
        GeneralSeriesModule::SetModality(enumTDR);
    }
    return errorlog.NumErrors() == nErrors;
}

bool TDRSeries::UpdateAttributes(AttributeManager& manager, ErrorLog& errorlog)
{
    const int nErrors = errorlog.NumErrors();
    GeneralSeriesModule::UpdateAttributes(manager, errorlog);
    if (GeneralSeriesModule::GetModality() != enumTDR) {
        LogModality(errorlog, "TDR Series Module must have Modality=TDR Value=%s. Updating Modality to TDR.",
                    GetModalityAsString());
        GeneralSeriesModule::SetModality(enumTDR);
    }
    return errorlog.NumErrors() == nErrors;
}

bool TDRSeries::GetAttributes(AttributeManager& manager, ErrorLog& errorlog)
{
    const int nErrors = errorlog.NumErrors();
    GeneralSeriesModule::GetAttributes(manager, errorlog);
    if (GeneralSeriesModule::GetModality() != enumTDR) {
        // The module keeps what it holds; the written data set gets TDR.
        LogModality(errorlog, "TDR Series Module must have Modality=TDR Value=%s. Getting Modality as TDR.",
                    GetModalityAsString());
        AttributeString* pModality = nullptr;
        if (!manager.FindOrCreateAttribute(kModalityTag, pModality, true, false) || !pModality ||
            !pModality->SetValue(DcsCodeString("TDR")))
            errorlog.AddError(DcsString("CS"), kModalityTag,
                              DcsString("TDR Series Module could not create Modality in GetAttributes."));
    }
    return errorlog.NumErrors() == nErrors;
}

bool TDRSeries::IsValid(AttributeManager& manager, ErrorLog& errorlog)
{
    const int nErrors = errorlog.NumErrors();
    GeneralSeriesModule::IsValid(manager, errorlog);
    if (GeneralSeriesModule::GetModality() != enumTDR)
        LogModality(errorlog, "TDR Series Module Modality is invalid. Expected Value=TDR Value=%s. ",
                    GetModalityAsString());
    return errorlog.NumErrors() == nErrors;
}

}  // namespace TDRTypes
}  // namespace ZORVA
