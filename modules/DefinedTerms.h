// The fixed texts of the DICOS defined terms and enumerations that the modules write
// and compare: modalities, test article types, AIT device types, TDR types, abort
// flags and reasons, alarm decisions and a few fixed values. Every module that turns
// one of these enumerations into attribute text, or back, takes the text from here,
// so that reading, writing and comparing use the same bytes.
//
// Each getter returns the same pointer to a constant, NUL-terminated 8-bit text of
// static lifetime on every call; nothing is allocated and nothing can fail.
#ifndef ZORVA_MODULES_DEFINEDTERMS_H
#define ZORVA_MODULES_DEFINEDTERMS_H

namespace ZORVA {

class DefinedTerms {
public:
    // Modalities, GeneralSeriesModule::MODALITY 1 to 12.
    static const char* GetModalityCT();
    // Modality of DX objects, the text written.
    static const char* GetModalityXRay();
    // Modality of DX objects, also accepted when read.
    static const char* GetModalityDX();
    static const char* GetModalityTDR();
    static const char* GetModalityAIT();
    static const char* GetModalityAIT2D();
    static const char* GetModalityAIT3D();
    static const char* GetModalityQR();
    static const char* GetModalityHDAIT();
    static const char* GetModalityWAIT();
    static const char* GetModalityETD();
    static const char* GetModalityDPC();
    static const char* GetModalityXRD();
    // Test article types, GeneralSeriesModule::TEST_ARTICLE_TYPE 1 to 6.
    static const char* GetNistFat();
    static const char* GetNistSat();
    static const char* GetOTK();
    static const char* GetCTIQ();
    static const char* GetCalibration();
    static const char* GetGIQ();
    // AIT device types.
    static const char* GetPassiveMMW();
    static const char* GetActiveMMW();
    static const char* GetXBS();
    static const char* GetTX();
    static const char* GetTHZ();
    static const char* GetActiveIR();
    static const char* GetPassiveIR();
    static const char* GetHDActiveMMW();
    static const char* GetWTActiveMMW();
    // Presentation LUT Shape of the AIT 3D image.
    static const char* GetIdentity();
    // Pixel Value Rescale Slope of the DX image.
    static const char* GetOne();
    // Pixel Value Rescale Intercept of the DX image.
    static const char* GetZero();
    // AIT image and frame type codes 2 and 3.
    static const char* GetCntAmp();
    static const char* GetCntCpxAmp();
    // TDR types.
    static const char* GetMachine();
    static const char* GetOperator();
    static const char* GetGroundTruth();
    static const char* GetAggregate();
    static const char* GetModAggregate();
    static const char* GetUndefined();
    // Abort flags.
    static const char* GetAbort();
    static const char* GetSuccess();
    // Alarm decisions.
    static const char* GetUnknown();
    static const char* GetAlarm();
    static const char* GetClear();
    // Abort reasons.
    static const char* GetOversizeBag();
    static const char* GetClippedBag();
    static const char* GetIncompleteScan();
    static const char* GetFailedRecon();
    static const char* GetTimeout();
    static const char* GetNotReviewed();
    static const char* GetUnknownDataType();
    static const char* GetUserInterrupt();
    static const char* GetOutOfBounds();

private:
    DefinedTerms() = delete;
};

}  // namespace ZORVA

#endif  // ZORVA_MODULES_DEFINEDTERMS_H
