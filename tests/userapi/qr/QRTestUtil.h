// Helpers of the QR tests: measurements of known target materials and a QR that writes.
#pragma once

#include <string>

#include "core/DcsDate.h"
#include "userapi/QR.h"

namespace QRTest {

using namespace ZORVA;

// TNT and water, by their standard InChI keys and InChI strings.
constexpr const char* kTNTKey = "SPSSULHKWOKEEL-UHFFFAOYSA-N";
constexpr const char* kTNT = "InChI=1S/C7H5N3O6/c1-4-6(9(13)14)2-5(8(11)12)3-7(4)10(15)16/h2-3H,1H3";
constexpr const char* kWaterKey = "XLYOFNOQVPJJNP-UHFFFAOYSA-N";
constexpr const char* kWater = "InChI=1S/H2O/h1H2";

// A measurement of the material with nPoints polygon points (i, 2 i + 0.5, -i) shifted
// by fOffset.
inline QR::Measurement MakeMeasurement(const char* pKey, const char* pCompound, unsigned nPoints, float fOffset,
                                       float fRatio, double dThreshold)
{
    QR::Measurement m;
    for (unsigned i = 0; i < nPoints; ++i)
        m.vBoundingPolygon.Add(Point3D<float>(fOffset + float(i), fOffset + 2.0f * float(i) + 0.5f, -float(i)));
    m.fSignalToNoiseRatio = fRatio;
    m.dSNRThreshold = dThreshold;
    m.strInChIKey = DcsLongString(pKey);
    m.strCompound = DcsLongString(pCompound);
    return m;
}

constexpr const char* kRoot = "1.2.826.0.1.3680043.2.1125.46.1";

// A baggage QR with fixed UIDs and dates under strRoot, criteria ALL, instance number 7
// and two measurements (TNT with 4 points, water with 3), that every write road encodes
// (without the measurements, the aggregate refuses it).
inline void MakeValidQR(QR& qr, const std::string& strRoot = kRoot, bool bMeasurements = true)
{
    qr.Initialize(ObjectOfInspectionModule::enumTypeBaggage);
    qr.SetScanInstanceUID(DcsUniqueIdentifier((strRoot + ".1").c_str()));
    qr.SetSeriesInstanceUID(DcsUniqueIdentifier((strRoot + ".2").c_str()));
    qr.SetSopInstanceUID(DcsUniqueIdentifier((strRoot + ".3").c_str()));
    qr.SetSopInstanceCreationDateAndTime(DcsDate("20261214"), DcsTime("101700"));
    qr.SetScanStartDateAndTime(DcsDate("20261214"), DcsTime("101000"));
    qr.SetSeriesDateAndTime(DcsDate("20261214"), DcsTime("101100"));
    qr.SetDeviceCalibrationDateAndTime(DcsDate("20261201"), DcsTime("080000"));
    qr.SetContentDateAndTime(DcsDate("20261214"), DcsTime("101600"));
    qr.SetInstanceNumber(7);
    qr.SetInspectionSelectionAll();
    if (!bMeasurements)
        return;
    qr.AddMeasurement(MakeMeasurement(kTNTKey, kTNT, 4, 10.0f, 12.5f, 3.25));
    qr.AddMeasurement(MakeMeasurement(kWaterKey, kWater, 3, -5.0f, 2.0f, 1.5));
}

}  // namespace QRTest
