// TDR::TDRImpl: the report values, the PTO map and the conversions between a TDR and
// its aggregate (TDRModule). Private to userapi/.
#ifndef ZORVA_USERAPI_TDRIMPL_H
#define ZORVA_USERAPI_TDRIMPL_H

#include <cstdint>
#include <map>
#include <memory>
#include <tuple>

#include "userapi/TDR.h"

namespace ZORVA {

// The plain report values, named once: their defaults here (the dates and times are
// set by Reset), their copy by the defaulted assignment, their comparison through Tie().
struct TDRValues {
    int m_nInstanceNumber = 0;
    DcsDate m_contentDate;
    DcsTime m_contentTime;
    TDRTypes::ThreatDetectionReport::TDR_TYPE m_nTDRType = TDRTypes::ThreatDetectionReport::enumUnknownTDRType;
    DcsLongString m_strATRManufacturer = DcsLongString("unknown");
    DcsLongString m_strATRVersion = DcsLongString("unknown");
    Array1D<DcsLongString> m_vATRParameters;
    DcsLongString m_strOperatorId;
    DcsLongString m_strOperatorIdIssuer;
    DcsPersonName m_operatorName;
    IdentificationEncodingType::IDENTIFICATION_ENCODING_TYPE m_nOperatorEncoding =
        IdentificationEncodingType::enumUnknownIdentificationEncodingType;
    double m_dImageScale = 0.0;
    DcsDate m_alarmDecisionDate;
    DcsTime m_alarmDecisionTime;
    TDRTypes::ThreatDetectionReport::ALARM_DECISION m_nAlarmDecision =
        TDRTypes::ThreatDetectionReport::enumUnknownAlarmDecision;
    TDRTypes::ThreatDetectionReport::ABORT_FLAG m_nAbortFlag = TDRTypes::ThreatDetectionReport::enumSuccess;
    TDRTypes::ThreatDetectionReport::ABORT_REASON m_nAbortReason =
        TDRTypes::ThreatDetectionReport::enumUnknownAbortReason;
    std::uint16_t m_nNumPTOs = 0;
    std::uint16_t m_nNumAlarmObjects = 0;
    float m_fTotalProcessingTime = 0.0f;
    bool m_bAdditionalInspection = false;
    TDRTypes::AdditionalInspectionSelectionCriteria::ADDITIONAL_INSPECTION_SELECTION_CRITERIA m_nSelectionCriteria =
        TDRTypes::AdditionalInspectionSelectionCriteria::enumUnknownSelectionCriteria;
    Array1D<TDR::AdditionalInspectionData> m_vInspectionMethods;

    // Every value; the floating ones compare exactly (a NaN never equals).
    auto Tie() const
    {
        return std::tie(m_nInstanceNumber, m_contentDate, m_contentTime, m_nTDRType, m_strATRManufacturer,
                        m_vATRParameters, m_strATRVersion, m_strOperatorId, m_strOperatorIdIssuer, m_operatorName,
                        m_nOperatorEncoding, m_dImageScale, m_alarmDecisionDate, m_alarmDecisionTime, m_nAlarmDecision,
                        m_nAbortFlag, m_nAbortReason, m_nNumPTOs, m_nNumAlarmObjects, m_fTotalProcessingTime,
                        m_bAdditionalInspection, m_nSelectionCriteria, m_vInspectionMethods);
    }
};

class TDR::TDRImpl : public TDRValues {
public:
    typedef TDRTypes::ThreatSequence::ThreatItem ThreatItem;

    // One PTO: the type it was added with and its threat item (never null).
    struct PTOEntry {
        TDR::ThreatType m_nThreatType = TDR::enumThreatTypeUnknown;
        std::unique_ptr<ThreatItem> m_pItem;
    };
    typedef std::map<std::uint16_t, PTOEntry> PTOMap;

    TDRImpl();
    TDRImpl(const TDRImpl& impl);
    TDRImpl& operator=(const TDRImpl& impl);

    // The defaults, today and now; no PTOs.
    void Reset();
    bool operator==(const TDRImpl& impl) const;

    // The entry of an identifier's low 16 bits; null when absent.
    PTOEntry* Find(int nPTOIdentifier);
    const PTOEntry* Find(int nPTOIdentifier) const;
    ThreatItem* Item(int nPTOIdentifier);
    const ThreatItem* Item(int nPTOIdentifier) const;

    // Whether an item has an assessment flagged HIGH_THREAT or THREAT.
    static bool IsAlarming(const ThreatItem& item);
    // Deletes every PTO; both counts 0.
    void DeleteAll();
    // Removes one PTO and updates the counts.
    bool Delete(int nPTOIdentifier);
    // Runs change on the item's assessments and updates the alarm count by the item's
    // own change: constant in the number of PTOs.
    template <class Change>
    auto ChangeAssessments(ThreatItem& item, Change change) -> decltype(change())
    {
        const bool bBefore = IsAlarming(item);
        auto result = change();
        const bool bAfter = IsAlarming(item);
        m_nAlarming += int(bAfter) - int(bBefore);
        StoreCounts();
        return result;
    }
    // The counts from the map and the alarming PTOs.
    void StoreCounts();
    // The alarming PTOs counted again (after the map was rebuilt).
    void CountAlarming();

    // Module to record and record to module: every step runs; true when no error was
    // added to the log.
    bool Read(const TDRModule& module, ErrorLog& errorlog);
    bool Write(TDRModule& module, ErrorLog& errorlog) const;

    PTOMap m_mapPTOs;
    // The PTOs of the map with an alarming assessment.
    int m_nAlarming = 0;

private:
    void CopyPTOs(const TDRImpl& impl);
};

}  // namespace ZORVA

#endif  // ZORVA_USERAPI_TDRIMPL_H
