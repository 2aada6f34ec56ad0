// Valid aggregates built through the modules' own setters, and small helpers of
// the aggregate tests.
#pragma once

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "core/DcsDate.h"
#include "core/DcsString.h"
#include "core/ErrorLog.h"
#include "core/MemoryBuffer.h"
#include "memory/Array2D.h"
#include "attributes/AttributePixelData.h"
#include "modules/AitPlaneOrientation.h"
#include "modules/PixelMeasurement.h"
#include "modules/PlanePosition.h"
#include "modules/VoiLut.h"
#include "modality/aggregates/AIT2DModule.h"
#include "modality/aggregates/DXModule.h"
#include "modality/aggregates/QRModule.h"
#include "modality/aggregates/TDRModule.h"
#include "attributes/Attributes.h"
#include "modules/ModuleDataSet.h"

namespace AggregateTest {

using namespace ZORVA;

const char* const kQR = "1.2.840.10008.5.1.4.1.1.501.6";
const char* const kTDR = "1.2.840.10008.5.1.4.1.1.501.3";
const char* const kCT = "1.2.840.10008.5.1.4.1.1.501.1";

// Whether the aggregate's reads take the caller's memory manager.
template <class A>
struct TakesMemoryManager {
    static const bool value = false;
};
template <>
struct TakesMemoryManager<DXModule> {
    static const bool value = true;
};
template <>
struct TakesMemoryManager<AIT2DModule> {
    static const bool value = true;
};

// Read / ReadForNetworkProtocol with a null memory manager where the kind takes one.
template <class A, class... Args>
bool ReadFrom(A& aggregate, Args&&... args)
{
    if constexpr (TakesMemoryManager<A>::value)
        return aggregate.Read(std::forward<Args>(args)..., static_cast<IMemoryManager*>(nullptr));
    else
        return aggregate.Read(std::forward<Args>(args)...);
}
template <class A, class... Args>
bool ReadNetwork(A& aggregate, Args&&... args)
{
    if constexpr (TakesMemoryManager<A>::value)
        return aggregate.ReadForNetworkProtocol(std::forward<Args>(args)..., static_cast<IMemoryManager*>(nullptr));
    else
        return aggregate.ReadForNetworkProtocol(std::forward<Args>(args)...);
}

inline std::string Text(const DcsString& s) { return s.Get() ? std::string(s.Get()) : std::string(); }

inline std::vector<std::string> Errors(const ErrorLog& log)
{
    Array1D<DcsString> errors, warnings;
    log.GetErrorLog(errors, warnings);
    std::vector<std::string> lines;
    for (uint32_t i = 0; i < errors.GetSize(); ++i)
        lines.push_back(Text(errors[i]));
    return lines;
}

inline std::string Joined(const std::vector<std::string>& lines)
{
    std::string s;
    for (const std::string& l : lines)
        s += l + "\n";
    return s;
}

inline bool Contains(const std::vector<std::string>& lines, const std::string& text)
{
    for (const std::string& l : lines)
        if (l.find(text) != std::string::npos)
            return true;
    return false;
}

// The modules every object carries, filled with valid values.
inline void FillCommon(ScannerCommon& common, const char* pInstance)
{
    ObjectOfInspectionModule& ooi = common.GetObjectOfInspectionModule();
    ObjectOfInspectionModule::IdInfo id;
    id.SetID(DcsLongString("BAG-0042"));
    id.SetIDAssigningAuthority(DcsLongString("ZORVA AIRPORT"));
    id.SetIDType(ObjectOfInspectionModule::IdInfo::enumRFID);
    ooi.SetIdInfo(id);
    ooi.SetOOIType(ObjectOfInspectionModule::enumTypeBaggage);

    GeneralScanModule& scan = common.GetGeneralScanModule();
    scan.SetScanInstanceUID(DcsUniqueIdentifier("1.2.826.0.1.3680043.2.1125.32.1"));
    scan.SetScanDateAndTime(DcsDate("20261214"), DcsTime("071500"));
    scan.SetScanType(GeneralScanModule::enumOperational);
    scan.SetScanID(DcsShortString("SCAN-7"));

    GeneralEquipmentModule& equipment = common.GetGeneralEquipmentModule();
    equipment.SetManufacturer(DcsLongString("Zorva Labs"));
    equipment.SetMachineLocation(DcsLongString("Gate 4"));
    equipment.SetMachineAddress(DcsShortText("1 Terminal Road"));
    equipment.SetMachineID(DcsShortString("M-1"));
    equipment.SetModelName(DcsLongString("Z-100"));
    equipment.SetSerialNumber(DcsLongString("SN-9"));
    equipment.SetSoftwareVersion(DcsLongString("1.0"));
    equipment.SetCalibrationDateAndTime(DcsDate("20261201"), DcsTime("080000"));

    SopCommonModule& sop = common.GetSopCommonModule();
    sop.SetSopInstanceUID(DcsUniqueIdentifier(pInstance));
    sop.SetSopInstanceCreationDateAndTime(DcsDate("20261214"), DcsTime("071600"));
    sop.SetDicosVersion(SopCommonModule::enumV03);
}

inline void FillSeries(GeneralSeriesModule& series)
{
    series.SetSeriesInstanceUID(DcsUniqueIdentifier("1.2.826.0.1.3680043.2.1125.32.2"));
    series.SetSeriesDateAndTime(DcsDate("20261214"), DcsTime("071500"));
    series.SetAcquisitionStatus(GeneralSeriesModule::enumSuccessful);
}

inline QRTypes::QRMeasurements::MeasurementsItem Measurement()
{
    QRTypes::QRMeasurements::MeasurementsItem m;
    ChemicalCodeSequence material;
    material.SetInChI(DcsLongString("XLYOFNOQVPJJNP-UHFFFAOYSA-N"), DcsString("InChI=1S/H2O/h1H2"));
    m.SetTargetMaterial(material);
    m.SetSignalToNoiseRatio(12.5f);
    m.SetSignalToNoiseRatioThreshold(3.25);
    Array1D<Point3D<float>> points;
    points.Add(Point3D<float>(0, 0, 0));
    points.Add(Point3D<float>(1, 2, 3));
    m.SetBoundingPolygon(points);
    return m;
}

inline QRModule ValidQR()
{
    QRModule qr;
    FillCommon(qr, "1.2.826.0.1.3680043.2.1125.32.10");
    FillSeries(qr.GetSeries());
    qr.GetInspectionSelectionCriteria().SetInspectionSelectionCriteria(InspectionSelectionCriteria::enumAll);
    QRTypes::QRMeasurements& measurements = qr.GetMeasurements();
    measurements.SetInstanceNumber(4);
    measurements.SetContentDateAndTime(DcsDate("20261214"), DcsTime("071700"));
    measurements.GetMeasurements().Add(Measurement());
    return qr;
}

inline TDRModule ValidTDR()
{
    TDRModule tdr;
    FillCommon(tdr, "1.2.826.0.1.3680043.2.1125.32.20");
    FillSeries(tdr.GetSeries());
    Array1D<SopInstanceReference> scans;
    SopInstanceReference scan;
    scan.SetReferencedSopClassUID(DcsUniqueIdentifier(kCT));
    scan.SetReferencedSopInstanceUID(DcsUniqueIdentifier("1.2.826.0.1.3680043.2.1125.32.4"));
    scans.Add(scan);
    tdr.GetGeneralScanModule().SetReferencedScans(scans);
    tdr.GetFrameOfReference().SetFrameOfReferenceUID(DcsUniqueIdentifier("1.2.826.0.1.3680043.2.1125.32.3"));
    tdr.GetGeneralReport().SetInstanceNumber(1);
    tdr.GetGeneralReport().SetContentDateAndTime(DcsDate("20261214"), DcsTime("071800"));
    TDRTypes::ThreatDetectionReport& report = tdr.GetThreatDetectionReport();
    report.SetTDRType(TDRTypes::ThreatDetectionReport::enumOperator);
    report.SetOperatorIdentification(DcsShortString("OP-7"), DcsShortString("TSA"), DcsPersonName("Doe^Jane"),
                                     IdentificationEncodingType::enumEncodingRFID);
    report.SetImageScaleRepresentation(0.125);
    report.SetAlarmDecisionDateTime(DcsDate("20261214"), DcsTime("071900"), 0);
    report.SetAlarmDecision(TDRTypes::ThreatDetectionReport::enumClear);
    report.SetAbortFlag(TDRTypes::ThreatDetectionReport::enumSuccess);
    Array1D<DcsLongString> parameters;
    parameters.Add(DcsLongString("sensitivity=high"));
    report.SetThreatDetectionAlgorithmAndVersion(DcsLongString("Zorva Labs"), DcsLongString("4.0"), parameters);
    report.SetNumberOfTotalObjects(0);
    report.SetNumberOfAlarmObjects(0);
    report.SetTotalProcessingTime(12.5f);
    return tdr;
}

const char* const kDXPresentation = "1.2.840.10008.5.1.4.1.1.501.2.1";
const char* const kDXProcessing = "1.2.840.10008.5.1.4.1.1.501.2.2";

// The state FreeMemory leaves an aggregate in: that of a new one, except that a
// released DX image holds no Image Origin and Coordinate System (a new one holds
// MACHINE and LHS).
template <class A>
A ReleasedState()
{
    A aggregate;
    if constexpr (std::is_same<A, DXModule>::value) {
        aggregate.FreeMemory();
        EXPECT_EQ(aggregate.GetImage().GetImageOrigin(), ImageCommon::enumUnknownImageOrigin);
        EXPECT_EQ(aggregate.GetImage().GetCoordinateSystem(), ImageCommon::enumUnknownCoordinateSystem);
    }
    return aggregate;
}

// A DX object of 16-bit pixels (or of T pixels), for processing.
template <class T = unsigned short>
inline DXModule ValidDX()
{
    DXModule dx;
    FillCommon(dx, "1.2.826.0.1.3680043.2.1125.32.30");
    FillSeries(dx.GetSeries());
    dx.SetForProcessing();
    DXTypes::DXImage& image = dx.GetImage();
    const uint16_t nBits = sizeof(T) * 8;
    image.SetImageInfo(3, 5, nBits, nBits, nBits - 1, ImagePixelMacro::enumUnsignedInteger);
    image.SetPhotometricInterpretation(ImagePixelMacro::enumMonochrome2);
    image.SetImageType(ImageType::enumOriginal, ImageCharacteristics::enumHighEnergy);
    image.SetPixelIntensityRelationship(DXTypes::DXImage::enumLog);
    image.SetPixelIntensityRelationshipSign(DXTypes::DXImage::enumMinusOne);
    image.SetRescaleType(DcsLongString("US"));
    image.SetReportedPixelSpacing(0.5f, 0.25f);
    image.SetContentDateAndTime(DcsDate("20261214"), DcsTime("072000"));
    Array2D<T> pixels;
    pixels.SetSize(5, 3);
    for (unsigned i = 0; i < 15; ++i)
        pixels.GetBuffer()[i] = static_cast<T>(i * 3 + 7);
    image.SetPixelData(pixels);
    DXTypes::DXDetector& detector = dx.GetDetector();
    detector.SetDetectorType(DXTypes::DXDetector::enumScintillator);
    detector.SetDetectorConfiguration(DXTypes::DXDetector::enumSideBySide);
    detector.SetDetectorBinning(2.0f, 1.0f);
    detector.SetDetectorID(DcsString("DET-7"));
    DXTypes::XRayGeneration& generation = dx.GetXRayGeneration();
    generation.SetKVP(160.0f);
    generation.SetImageOrientation(1, 0, 0, 0, 1, 0);
    generation.SetImagePosition(0, 0, 0);
    generation.SetXRayTubeCurrent(2.5f);
    return dx;
}

const char* const kAIT2D = "1.2.840.10008.5.1.4.1.1.501.4";

// An AIT 2D object of 16-bit pixels, its image read from a data set.
inline AIT2DModule ValidAIT2D()
{
    AIT2DModule ait;
    FillCommon(ait, "1.2.826.0.1.3680043.2.1125.32.40");
    FillSeries(ait.GetSeries());
    ait.GetSeries().SetPresentationIntentType(AIT2DTypes::AIT2DSeries::enumPresentation);
    ait.GetInspectionSelectionCriteria().SetInspectionSelectionCriteria(InspectionSelectionCriteria::enumAll);
    AttributeManager image;
    const std::vector<ModulesTest::Elem> elements = {
        {0x4010, 0x103A, "CS", {"V03"}},     {0x0028, 0x0002, "US", {"1"}},
        {0x0028, 0x0004, "CS", {"MONOCHROME2"}}, {0x0028, 0x0010, "US", {"2"}},
        {0x0028, 0x0011, "US", {"3"}},       {0x0028, 0x0100, "US", {"16"}},
        {0x0028, 0x0101, "US", {"16"}},      {0x0028, 0x0102, "US", {"15"}},
        {0x0028, 0x0103, "US", {"0"}},       {0x0020, 0x0013, "IS", {"7"}},
        {0x0008, 0x0023, "DA", {"20261214"}}, {0x0008, 0x0033, "TM", {"061500"}},
        {0x0028, 0x0301, "CS", {"NO"}},      {0x0028, 0x2110, "CS", {"00"}},
        {0x0008, 0x2108, "CS", {"LHS"}},     {0x0008, 0x0118, "CS", {"MACHINE"}},
        {0x4010, 0x1070, "CS", {"ACTIVE_MMW"}}, {0x0028, 0x1040, "CS", {"LIN"}},
        {0x0028, 0x1041, "SS", {"-1"}},      {0x0050, 0x0004, "CS", {"NO"}},
        {0x0028, 0x1050, "DS", {"100"}},     {0x0028, 0x1051, "DS", {"200"}},
        {0x0008, 0x0008, "CS", {"ORIGINAL", "CNT_AMP"}}};
    for (const ModulesTest::Elem& e : elements)
        ModulesTest::Put(image, e);
    Array2D<unsigned short> pixels;
    pixels.SetSize(3, 2);
    for (unsigned i = 0; i < 6; ++i)
        pixels.GetBuffer()[i] = static_cast<unsigned short>(100 + i);
    AttributePixelData attribute;
    attribute.SetPixelData(pixels);
    image.AddAttribute(attribute);
    ErrorLog log;
    ait.GetImage().SetAttributes(image, log);
    VoiLut window;
    window.SetWindowCenterAndWidth(100.0f, 200.0f);
    ait.GetImage().SetVoiLut(window);
    AIT2DTypes::AIT2DFunctionalGroupMacros& macros = ait.GetFunctionalGroupMacros();
    macros.GetPixelMeasurement()->SetPixelSpacing(0.5f, 0.25f);
    macros.GetPixelMeasurement()->SetSliceThickness(1.0f);
    macros.GetPlanePosition()->SetImagePosition(0, 0, 0);
    macros.GetPlaneOrientation()->SetImageOrientation(1, 0, 0, 0, 1, 0);
    macros.GetPlaneOrientation()->SetPRCSToRCSOrientation(1, 0, 0, 0, 1, 0);
    return ait;
}

}  // namespace AggregateTest

namespace AggregateTest {

// Adds a sequence of empty items (the trigger of an optional module).
inline void AddEmptySequence(AttributeManager& manager, uint16_t nGroup, uint16_t nElement, uint32_t nItems)
{
    AttributeSequence* pSequence = nullptr;
    if (manager.FindOrCreateAttribute(Tag(nGroup, nElement), pSequence, true, false) && pSequence)
        pSequence->Allocate(nItems, &manager);
}

inline void AddText(AttributeManager& manager, uint16_t nGroup, uint16_t nElement, const char* pVR,
                    const char* pValue)
{
    ModulesTest::Put(manager, {nGroup, nElement, pVR, {pValue}});
}

// The bytes of a file, or none.
inline std::vector<unsigned char> Bytes(const std::string& strPath)
{
    std::ifstream in(strPath, std::ios::binary);
    return std::vector<unsigned char>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// The bytes a buffer holds.
inline std::vector<unsigned char> Bytes(const MemoryBuffer& buffer)
{
    return std::vector<unsigned char>(buffer.GetData(), buffer.GetData() + buffer.GetSize());
}

}  // namespace AggregateTest
