// The TDR every test starts from: a machine report about baggage with one alarming PTO
// whose single representation has a region, a reference to a CT slice, mass and
// density; shared values under one UID root.
#pragma once

#include <string>

#include "core/DcsDate.h"
#include "userapi/TDR.h"

namespace TDRTest {

using namespace ZORVA;

inline const char* const kCTSopClass = "1.2.840.10008.5.1.4.1.1.501.1";
inline const char* const kTDRSopClass = "1.2.840.10008.5.1.4.1.1.501.3";

// A PTO's region of extents (4, 3, 2) with a full mask, a CT reference, mass and density.
inline void FillBaggagePTO(TDR& tdr, int nID, int nRepresentation, const std::string& strReference)
{
    Bitmap mask(4, 3, 2);
    tdr.SetThreatRegionOfInterest(nID, Point3D<float>(1, 2, 3), Point3D<float>(4, 3, 2), mask, nRepresentation);
    tdr.AddReferencedInstance(nID, DcsUniqueIdentifier(kCTSopClass), DcsUniqueIdentifier(strReference.c_str()),
                              nRepresentation);
    tdr.SetBaggagePTODetails(nID, 120.5f, 1.25f, nRepresentation);
}

inline DcsDateTime DateTimeOf(const char* pDate, const char* pTime)
{
    DcsDateTime dateTime;
    dateTime.Set(DcsDate(pDate), DcsTime(pTime));
    return dateTime;
}

// A baggage PTO a machine report accepts: each representation filled (references under
// strRoot), processing times and one assessment of the given flag.
inline void AddBaggagePTO(TDR& tdr, int nID, int nRepresentations, const std::string& strRoot,
                          TDRTypes::AssessmentSequence::AssessmentItem::ASSESSMENT_FLAG nFlag)
{
    tdr.AddPotentialThreatObject(nID, TDR::enumThreatTypeBaggage, nRepresentations);
    for (int i = 0; i < nRepresentations; ++i)
        FillBaggagePTO(tdr, nID, i, strRoot + "." + std::to_string(nID) + "." + std::to_string(i + 1));
    tdr.SetPTOProcessingTime(nID, DateTimeOf("20261214", "101500"), DateTimeOf("20261214", "101501"), 12.5f);
    tdr.AddPTOAssessment(nID, nFlag, TDRTypes::AssessmentSequence::AssessmentItem::enumExplosive,
                         TDRTypes::AssessmentSequence::AssessmentItem::enumNoInterference, DcsLongText("sheet"),
                         0.75f);
}

inline void MakeValidTDR(TDR& tdr, const std::string& strRoot = "1.2.826.0.1.3680043.2.1125.47")
{
    tdr.Initialize(DcsLongString("BAG-47"), ObjectOfInspectionModule::IdInfo::enumText, DcsLongString("Airport"),
                   ObjectOfInspectionModule::enumTypeBaggage, TDRTypes::ThreatDetectionReport::enumMachine, 3);
    tdr.SetScanInstanceUID(DcsUniqueIdentifier((strRoot + ".1").c_str()));
    tdr.SetSeriesInstanceUID(DcsUniqueIdentifier((strRoot + ".2").c_str()));
    tdr.SetSopInstanceUID(DcsUniqueIdentifier((strRoot + ".3").c_str()));
    tdr.SetFrameOfReferenceUID(DcsUniqueIdentifier((strRoot + ".4").c_str()));
    tdr.SetSopInstanceCreationDateAndTime(DcsDate("20261214"), DcsTime("101700"));
    tdr.SetScanStartDateAndTime(DcsDate("20261214"), DcsTime("101000"));
    tdr.SetSeriesDateAndTime(DcsDate("20261214"), DcsTime("101100"));
    tdr.SetDeviceCalibrationDateAndTime(DcsDate("20261201"), DcsTime("080000"));
    tdr.SetContentDateAndTime(DcsDate("20261214"), DcsTime("101600"));
    tdr.SetAlarmDecisionDateTime(DcsDate("20261214"), DcsTime("101630"));
    Array1D<DcsLongString> vParameters;
    vParameters.Add(DcsLongString("threshold=0.5"));
    tdr.SetTDRTypeATR(DcsLongString("Zorva Labs"), DcsLongString("2.1"), vParameters);
    tdr.SetImageScaleRepresentation(1.0);
    tdr.SetAlarmDecision(TDRTypes::ThreatDetectionReport::enumAlarm);
    AddBaggagePTO(tdr, 1, 1, strRoot + ".9", TDRTypes::AssessmentSequence::AssessmentItem::enumThreat);
}

}  // namespace TDRTest
