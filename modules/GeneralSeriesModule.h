// The General Series module of one object: the series it belongs to (Series Instance
// UID), when the series was made, the modality, how the acquisition ended, and seven
// optional descriptive values (description, test article type, series number, view
// and energy with their descriptions).
//
// The modality-specific series modules derive from it; an override calls the base
// operation first and then handles its own attributes, and each module pins its
// modality through SetModality (also after FreeMemory, which leaves the modality
// empty).
//
// Texts are held as given and checked with their VR's value class when validated or
// written. The strict read returns false when the DICOS version or one of the five
// Type 1 attributes could not be read; the lenient read always returns true; the
// write and the check return true when they added no error to the log.
#ifndef ZORVA_MODULES_GENERALSERIESMODULE_H
#define ZORVA_MODULES_GENERALSERIESMODULE_H

#include <cstdint>

#include "core/DcsDate.h"
#include "core/DcsNumeric.h"
#include "core/DcsString.h"
#include "core/DcsTextValues.h"
#include "core/DcsUniqueIdentifier.h"
#include "core/ImplHolder.h"

namespace ZORVA {

class AttributeManager;
class ErrorLog;

class GeneralSeriesModule {
public:
    class ImplGeneralSeries;

    // Written texts in comments; DX objects carry "XRAY", and "DX" also reads as enumDX.
    enum MODALITY {
        enumUnknownModality = 0,
        enumCT = 1,      // "CT"
        enumDX = 2,      // "XRAY" ("DX" read)
        enumTDR = 3,     // "TDR"
        enumAIT = 4,     // "AIT"
        enumAIT2D = 5,   // "AIT2D"
        enumAIT3D = 6,   // "AIT3D"
        enumQR = 7,      // "QR"
        enumHDAIT = 8,   // "HDAIT"
        enumWAIT = 9,    // "WAIT"
        enumETD = 10,    // "ETD"
        enumDPC = 11,    // "DPC"
        enumXRD = 12     // "XRD"
    };
    // "SUCCESSFULL" also reads as enumSuccessful; it is never written.
    enum ACQUISITION_STATUS {
        enumUnknownAcquisitionStatus = 0,
        enumSuccessful = 1,  // "SUCCESSFUL"
        enumJam = 2,         // "JAM"
        enumOversize = 3,    // "OVERSIZE"
        enumSlip = 4,        // "SLIP"
        enumIncomplete = 5,  // "INCOMPLETE"
        enumCut = 6,         // "CUT"
        enumMerged = 7,      // "MERGED"
        enumStitched = 8     // "STITCHED"
    };
    enum TEST_ARTICLE_TYPE {
        enumUnknownTestArticleType = 0,
        enumNIST_FAT = 1,      // "NIST_FAT"
        enumNIST_SAT = 2,      // "NIST_SAT"
        enumOTK = 3,           // "OTK"
        enumCTIQ = 4,          // "CTIQ"
        enumCalibration = 5,   // "CALIBRATION"
        enumGIQ = 6            // "GIQ"
    };

    // Every text empty, every optional value absent.
    GeneralSeriesModule();
    GeneralSeriesModule(const GeneralSeriesModule& module);
    virtual ~GeneralSeriesModule();
    GeneralSeriesModule& operator=(const GeneralSeriesModule& module);

    // The five Type 1 texts equal; each optional value absent on both sides, or present
    // on both with equal values (texts exact, numbers as numbers).
    bool operator==(const GeneralSeriesModule& module) const;
    bool operator!=(const GeneralSeriesModule& module) const;

    // Module operations.
    // Empties the five Type 1 texts and the texts of the optional values, clears every
    // presence flag.
    virtual void FreeMemory();
    // FreeMemory, then the read with every Type 1 attribute required. The DICOS
    // version is read first (from the top-level data set when the manager lacks it);
    // without it nothing is read. Under V02 and V02A a Test Article "NIST" becomes
    // "NIST_SAT" (with a warning).
    virtual bool SetAttributes(AttributeManager& manager, ErrorLog& errorlog);
    // Writes the five Type 1 values (empty ones as empty attributes) and the optional
    // values that are present; Series Number as IS text.
    virtual bool GetAttributes(AttributeManager& manager, ErrorLog& errorlog);
    // The read without requirements and without the version; only what the manager
    // holds changes.
    virtual bool UpdateAttributes(AttributeManager& manager, ErrorLog& errorlog);
    // The Type 1 texts non-empty and valid for their VR; present descriptions and test
    // article valid (the energy description also non-empty). The manager is not used.
    virtual bool IsValid(AttributeManager& manager, ErrorLog& errorlog);
    // 1 to 12 store the written text; other numbers return false and change nothing.
    virtual bool SetModality(MODALITY nModality);

    // Accessors. The text setters that check store nothing when the value fails its
    // own VR check.
    bool SetSeriesInstanceUID(const DcsUniqueIdentifier& strUID);
    DcsString GetSeriesInstanceUID() const;
    // Both stored only when both are valid.
    bool SetSeriesDateAndTime(const DcsDate& date, const DcsTime& time);
    DcsDate GetSeriesDate() const;
    DcsTime GetSeriesTime() const;
    MODALITY GetModality() const;
    DcsString GetModalityAsString() const;
    bool SetAcquisitionStatus(ACQUISITION_STATUS nStatus);
    ACQUISITION_STATUS GetAcquisitionStatus() const;
    DcsString GetAcquisitionStatusAsString() const;

    bool SetSeriesDescription(const DcsLongString& strDescription);
    DcsString GetSeriesDescription() const;  // "" when absent
    bool HasSeriesDescription() const;
    void DeleteSeriesDescription();

    // 1 to 6; other numbers return false.
    bool SetTestArticleType(TEST_ARTICLE_TYPE nType);
    TEST_ARTICLE_TYPE GetTestArticleType() const;  // 0 when absent or not a defined term
    DcsString GetTestArticleTypeAsString() const;  // "" when absent
    bool HasTestArticleType() const;
    void DeleteTestArticleType();

    bool SetSeriesNumber(const DcsInteger& nNumber);
    DcsInteger GetSeriesNumber() const;  // -1 when absent
    bool HasSeriesNumber() const;
    void DeleteSeriesNumber();

    // Any value; true.
    bool SetSeriesView(const uint16_t& nView);
    int32_t GetSeriesView() const;  // -1 when absent
    bool HasSeriesView() const;
    void DeleteSeriesView();
    bool SetSeriesViewDescription(const DcsLongString& strDescription);
    DcsString GetSeriesViewDescription() const;  // "" when absent
    bool HasSeriesViewDescription() const;
    void DeleteSeriesViewDescription();

    // Any value; true.
    bool SetSeriesEnergy(const uint16_t& nEnergy);
    int32_t GetSeriesEnergy() const;  // -1 when absent
    bool HasSeriesEnergy() const;
    void DeleteSeriesEnergy();
    // Stored without a check; true.
    bool SetSeriesEnergyDescription(const DcsLongString& strDescription);
    DcsString GetSeriesEnergyDescription() const;  // "" when absent
    bool HasSeriesEnergyDescription() const;
    void DeleteSeriesEnergyDescription();

    // Conversions. IsValid*: numbers with a row, texts that are written (and
    // "SUCCESSFULL"). *FromString: every text read (exact), else 0. *ToString: the
    // written text, else "".
    static bool IsValidModality(MODALITY nModality);
    static bool IsValidModality(const DcsString& strModality);
    static MODALITY ModalityFromString(const DcsString& strModality);
    static DcsString ModalityToString(MODALITY nModality);
    static bool IsValidAcquisitionStatus(ACQUISITION_STATUS nStatus);
    static bool IsValidAcquisitionStatus(const DcsString& strStatus);
    static ACQUISITION_STATUS AcquisitionStatusFromString(const DcsString& strStatus);
    static DcsString AcquisitionStatusToString(ACQUISITION_STATUS nStatus);
    static bool IsValidTestArticleType(TEST_ARTICLE_TYPE nType);
    static bool IsValidTestArticleType(const DcsString& strType);
    static TEST_ARTICLE_TYPE TestArticleTypeFromString(const DcsString& strType);
    static DcsString TestArticleTypeToString(TEST_ARTICLE_TYPE nType);

private:
    bool ReadSeries(AttributeManager& manager, ErrorLog& errorlog, bool bRequired);

    ImplHolder<ImplGeneralSeries> m_pImpl;
};

}  // namespace ZORVA

#endif  // ZORVA_MODULES_GENERALSERIESMODULE_H
