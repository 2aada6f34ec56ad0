// The defined-term texts: constant data, nothing to initialise.
#include "modules/DefinedTerms.h"

namespace ZORVA {

const char* DefinedTerms::GetModalityCT()
{
    return "CT";
}

const char* DefinedTerms::GetModalityXRay()
{
    return "XRAY";
}

const char* DefinedTerms::GetModalityDX()
{
    return "DX";
}

const char* DefinedTerms::GetModalityTDR()
{
    return "TDR";
}

const char* DefinedTerms::GetModalityAIT()
{
    return "AIT";
}

const char* DefinedTerms::GetModalityAIT2D()
{
    return "AIT2D";
}

const char* DefinedTerms::GetModalityAIT3D()
{
    return "AIT3D";
}

const char* DefinedTerms::GetModalityQR()
{
    return "QR";
}

const char* DefinedTerms::GetModalityHDAIT()
{
    return "HDAIT";
}

const char* DefinedTerms::GetModalityWAIT()
{
    return "WAIT";
}

const char* DefinedTerms::GetModalityETD()
{
    return "ETD";
}

const char* DefinedTerms::GetModalityDPC()
{
    return "DPC";
}

const char* DefinedTerms::GetModalityXRD()
{
    return "XRD";
}

const char* DefinedTerms::GetNistFat()
{
    return "NIST_FAT";
}

const char* DefinedTerms::GetNistSat()
{
    return "NIST_SAT";
}

const char* DefinedTerms::GetOTK()
{
    return "OTK";
}

const char* DefinedTerms::GetCTIQ()
{
    return "CTIQ";
}

const char* DefinedTerms::GetCalibration()
{
    return "CALIBRATION";
}

const char* DefinedTerms::GetGIQ()
{
    return "GIQ";
}

const char* DefinedTerms::GetPassiveMMW()
{
    return "PASSIVE_MMW";
}

const char* DefinedTerms::GetActiveMMW()
{
    return "ACTIVE_MMW";
}

const char* DefinedTerms::GetXBS()
{
    return "XBS";
}

const char* DefinedTerms::GetTX()
{
    return "TX";
}

const char* DefinedTerms::GetTHZ()
{
    return "THZ";
}

const char* DefinedTerms::GetActiveIR()
{
    return "ACTIVE_IR";
}

const char* DefinedTerms::GetPassiveIR()
{
    return "PASSIVE_IR";
}

const char* DefinedTerms::GetHDActiveMMW()
{
    return "HD_ACTIVE_MMW";
}

const char* DefinedTerms::GetWTActiveMMW()
{
    return "WT_ACTIVE_MMW";
}

const char* DefinedTerms::GetIdentity()
{
    return "IDENTITY";
}

const char* DefinedTerms::GetOne()
{
    return "1";
}

const char* DefinedTerms::GetZero()
{
    return "0";
}

const char* DefinedTerms::GetCntAmp()
{
    return "CNT_AMP";
}

const char* DefinedTerms::GetCntCpxAmp()
{
    return "CNT_CPX_AMP";
}

const char* DefinedTerms::GetMachine()
{
    return "MACHINE";
}

const char* DefinedTerms::GetOperator()
{
    return "OPERATOR";
}

const char* DefinedTerms::GetGroundTruth()
{
    return "GROUND TRUTH";
}

const char* DefinedTerms::GetAggregate()
{
    return "AGGREGATE";
}

const char* DefinedTerms::GetModAggregate()
{
    return "MOD_AGGREGATE";
}

const char* DefinedTerms::GetUndefined()
{
    return "UNDEFINED";
}

const char* DefinedTerms::GetAbort()
{
    return "ABORT";
}

const char* DefinedTerms::GetSuccess()
{
    return "SUCCESS";
}

const char* DefinedTerms::GetUnknown()
{
    return "UNKNOWN";
}

const char* DefinedTerms::GetAlarm()
{
    return "ALARM";
}

const char* DefinedTerms::GetClear()
{
    return "CLEAR";
}

const char* DefinedTerms::GetOversizeBag()
{
    return "OVERSIZE_BAG";
}

const char* DefinedTerms::GetClippedBag()
{
    return "CLIPPED_BAG";
}

const char* DefinedTerms::GetIncompleteScan()
{
    return "INCOMPLETE_SCAN";
}

const char* DefinedTerms::GetFailedRecon()
{
    return "FAILED_RECON";
}

const char* DefinedTerms::GetTimeout()
{
    return "TIMEOUT";
}

const char* DefinedTerms::GetNotReviewed()
{
    return "NOT_REVIEWED";
}

const char* DefinedTerms::GetUnknownDataType()
{
    return "UNKNOWN_DATATYPE";
}

const char* DefinedTerms::GetUserInterrupt()
{
    return "USER_INTERRUPT";
}

const char* DefinedTerms::GetOutOfBounds()
{
    return "OUT_OF_BOUNDS";
}

}  // namespace ZORVA
