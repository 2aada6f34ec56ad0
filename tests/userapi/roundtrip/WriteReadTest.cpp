// Whatever a user-level object's Write writes, its Read reads: every kind built from
// its defaults and the fewest values a write takes, written in every transfer syntax
// the toolkit writes, to memory and to a file, and read back into an equal object.
// Kinds whose values make the write refuse are in the table too: there the write must
// fail rather than leave a file that cannot be read. Oblique CT and AIT3D sections keep
// their slice spacing and slice positions through a write and a read.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include <unistd.h>

#include "core/MemoryFile.h"
#include "memory/Array2D.h"
#include "memory/Array3DLarge.h"
#include "userapi/AIT2D.h"
#include "userapi/AIT3D.h"
#include "userapi/BuildSections.h"
#include "userapi/CT.h"
#include "userapi/DX.h"
#include "userapi/QR.h"
#include "userapi/TDR.h"

using namespace ZORVA;

namespace {

const ObjectOfInspectionModule::OBJECT_OF_INSPECTION_TYPE kBaggage = ObjectOfInspectionModule::enumTypeBaggage;
const ObjectOfInspectionModule::OBJECT_OF_INSPECTION_TYPE kPerson = ObjectOfInspectionModule::enumTypePerson;

const DicosFile::TRANSFER_SYNTAX kSyntaxes[] = {
    DicosFile::enumLittleEndianExplicit, DicosFile::enumLittleEndianExplicitExtended,
    DicosFile::enumLittleEndianImplicit, DicosFile::enumLosslessJPEG, DicosFile::enumLosslessRLE};

// w x h x d voxels, voxel i of the whole block (i * 7 + 3) cast to T: every slice differs.
template <class T>
Array3DLarge<T> Voxels(std::uint32_t w, std::uint32_t h, std::uint32_t d)
{
    Array3DLarge<T> volume(w, h, d, MemoryPolicy::OWNS_SLICES);
    for (std::uint32_t f = 0; f < d; ++f)
        for (std::uint32_t i = 0; i < w * h; ++i)
            volume.GetSlice(f)->GetBuffer()[i] = static_cast<T>((f * w * h + i) * 7 + 3);
    return volume;
}

template <class T>
Image2D Pixels(std::uint32_t w, std::uint32_t h)
{
    Array2D<T> pixels(w, h);
    for (std::uint32_t i = 0; i < w * h; ++i)
        pixels.GetBuffer()[i] = static_cast<T>(i * 7 + 3);
    Image2D image;
    image = pixels;
    return image;
}

// ---- The fewest values each kind's write takes ----------------------------------------

// The four values of its constructor, one section and an acquisition duration (an
// original image must have one).
template <class T>
void MinimalCT(CT& ct)
{
    ct.Initialize(kBaggage, ImageCharacteristics::enumHighEnergy, CTTypes::CTImage::enumVolume,
                  ImagePixelMacro::enumMonochrome2);
    Array3DLarge<T> volume = Voxels<T>(5, 4, 3);
    ct.AddSection(volume, MemoryPolicy::OWNS_SLICES, Array3DLargeBase::EARLY_OUT);
    ct.SetImageAcquisitionDuration(1.0);
}

// Its constructor's values, one section, the acquisition and the content date and time.
template <class T>
void MinimalAIT3D(AIT3D& ait)
{
    ait = AIT3D(kBaggage, 1, ImagePixelMacro::enumMonochrome2);
    Array3DLarge<T> volume = Voxels<T>(5, 4, 3);
    ait.AddSection(volume, MemoryPolicy::OWNS_SLICES, Array3DLargeBase::EARLY_OUT);
    ait.SetImageAcquisitionDateAndTime(DcsDate("20261214"), DcsTime("101500"));
    ait.SetContentDateAndTime(DcsDate("20261214"), DcsTime("101600"));
}

template <class T>
void MinimalAIT2D(AIT2D& ait)
{
    ait = AIT2D(kBaggage, 1, 2, ImagePixelMacro::enumMonochrome2);
    ait.SetPixelData(Pixels<T>(5, 4));
}

// Its constructor's values, the image, KVP and tube current.
template <class T>
void MinimalDX(DX& dx)
{
    dx.Initialize(kBaggage, DXTypes::DXSeries::enumProcessing, ImageType::enumOriginal,
                  ImagePixelMacro::enumMonochrome2);
    dx.SetXRayData(Pixels<T>(5, 4));
    dx.SetKVP(100.0f);
    dx.SetXRayTubeCurrent(1.0f);
}

// The OOI type, the inspection criteria and one measurement of a named material over a
// polygon of two points.
void MinimalQR(QR& qr)
{
    qr.Initialize(kBaggage);
    qr.SetInspectionSelectionAll();
    QR::Measurement measurement;
    measurement.strInChIKey = DcsLongString("XLYOFNOQVPJJNP-UHFFFAOYSA-N");
    measurement.strCompound = DcsLongString("InChI=1S/H2O/h1H2");
    measurement.vBoundingPolygon.Add(Point3D<float>(1.0f, 2.0f, 3.0f));
    measurement.vBoundingPolygon.Add(Point3D<float>(4.0f, 5.0f, 6.0f));
    qr.AddMeasurement(measurement);
}

// The OOI type, the TDR type and the scan the report is about; no image scale.
void ReportAbout(TDR& tdr, ObjectOfInspectionModule::OBJECT_OF_INSPECTION_TYPE nOOIType,
                 TDRTypes::ThreatDetectionReport::TDR_TYPE nType)
{
    tdr = TDR(nOOIType, nType, 1);
    tdr.AddReferencedSopInstance(DcsUniqueIdentifier("1.2.826.0.1.3680043.2.1125.48.1"),
                                 DcsUniqueIdentifier("1.2.840.10008.5.1.4.1.1.501.1"));
}

void MachineBaggageTDR(TDR& tdr) { ReportAbout(tdr, kBaggage, TDRTypes::ThreatDetectionReport::enumMachine); }
void AggregateBaggageTDR(TDR& tdr) { ReportAbout(tdr, kBaggage, TDRTypes::ThreatDetectionReport::enumAggregate); }
void OperatorBaggageTDR(TDR& tdr) { ReportAbout(tdr, kBaggage, TDRTypes::ThreatDetectionReport::enumOperator); }
void NamedOperatorBaggageTDR(TDR& tdr)
{
    OperatorBaggageTDR(tdr);
    tdr.SetOperatorTDR(DcsLongString("OP7"), DcsLongString("Airport"), DcsPersonName("Doe^Jane"),
                       IdentificationEncodingType::enumEncodingText);
}
void GroundTruthBaggageTDR(TDR& tdr) { ReportAbout(tdr, kBaggage, TDRTypes::ThreatDetectionReport::enumGroundTruth); }
// A machine or ground-truth report about a person needs an image scale.
void MachinePersonTDR(TDR& tdr) { ReportAbout(tdr, kPerson, TDRTypes::ThreatDetectionReport::enumMachine); }
void GroundTruthPersonTDR(TDR& tdr) { ReportAbout(tdr, kPerson, TDRTypes::ThreatDetectionReport::enumGroundTruth); }
void ScaledMachinePersonTDR(TDR& tdr)
{
    MachinePersonTDR(tdr);
    tdr.SetImageScaleRepresentation(1.5);
}
void MachineBaggageTDRWithScale(TDR& tdr)
{
    MachineBaggageTDR(tdr);
    tdr.SetImageScaleRepresentation(0.25);
}

// ---- The table -----------------------------------------------------------------------------

std::string TempPath(const std::string& strName)
{
    return ::testing::TempDir() + "zorva_writeread_" + std::to_string(::getpid()) + "_" + strName + ".dcs";
}

// Written to memory and to a file in nSyntax: when a write succeeds the read of what it
// wrote succeeds and gives an equal object; whether it succeeds is bWrites.
template <class T>
void WriteAndReadBack(const std::string& strName, void (*build)(T&), bool bWrites, DicosFile::TRANSFER_SYNTAX nSyntax)
{
    T written;
    build(written);
    const std::string strCase = strName + " in syntax " + std::to_string(int(nSyntax));

    MemoryFile memfile;
    memfile.OpenReadingWriting(std::string());
    ErrorLog writeLog;
    const bool bWroteMemory = written.Write(memfile, writeLog, nSyntax);
    EXPECT_EQ(bWroteMemory, bWrites) << strCase << " to memory: " << writeLog.GetErrorLog().Get();
    if (bWroteMemory) {
        memfile.SeekToBeginning();
        T read;
        ErrorLog readLog;
        EXPECT_TRUE(read.Read(memfile, readLog, nullptr)) << strCase << " from memory: " << readLog.GetErrorLog().Get();
        EXPECT_TRUE(read == written) << strCase << " from memory";
    } else {
        EXPECT_GT(writeLog.NumErrors(), 0) << strCase << ": a refused write says why";
    }

    const std::string strPath = TempPath(strName + "_" + std::to_string(int(nSyntax)));
    ErrorLog fileLog;
    const bool bWroteFile = written.Write(Filename(strPath), fileLog, nSyntax);
    EXPECT_EQ(bWroteFile, bWrites) << strCase << " to a file: " << fileLog.GetErrorLog().Get();
    if (bWroteFile) {
        T read;
        ErrorLog readLog;
        EXPECT_TRUE(read.Read(Filename(strPath), readLog, nullptr))
            << strCase << " from a file: " << readLog.GetErrorLog().Get();
        EXPECT_TRUE(read == written) << strCase << " from a file";
    }
    std::remove(strPath.c_str());
}

struct Case {
    std::string strName;
    std::function<void(DicosFile::TRANSFER_SYNTAX)> run;
};

template <class T>
Case Make(const std::string& strName, void (*build)(T&), bool bWrites = true)
{
    return {strName, [=](DicosFile::TRANSFER_SYNTAX nSyntax) { WriteAndReadBack<T>(strName, build, bWrites, nSyntax); }};
}

}  // namespace

TEST(UserLevelWriteReadTest, WhatWriteWritesReadReads)
{
    const std::vector<Case> cases = {
        Make<CT>("CT u16", MinimalCT<unsigned short>),
        Make<CT>("CT s16", MinimalCT<short>),
        Make<CT>("CT u8", MinimalCT<unsigned char>),
        Make<CT>("CT float", MinimalCT<float>),
        Make<AIT3D>("AIT3D u16", MinimalAIT3D<unsigned short>),
        Make<AIT3D>("AIT3D s16", MinimalAIT3D<short>),
        Make<AIT3D>("AIT3D float", MinimalAIT3D<float>),
        Make<AIT2D>("AIT2D u16", MinimalAIT2D<unsigned short>),
        Make<AIT2D>("AIT2D s16", MinimalAIT2D<short>, false),
        Make<AIT2D>("AIT2D u8", MinimalAIT2D<unsigned char>),
        Make<DX>("DX u16", MinimalDX<unsigned short>),
        Make<DX>("DX s16", MinimalDX<short>, false),
        Make<DX>("DX u8", MinimalDX<unsigned char>),
        Make<QR>("QR", MinimalQR),
        Make<TDR>("TDR machine baggage", MachineBaggageTDR),
        Make<TDR>("TDR machine baggage with scale", MachineBaggageTDRWithScale),
        Make<TDR>("TDR aggregate baggage", AggregateBaggageTDR),
        Make<TDR>("TDR ground truth baggage", GroundTruthBaggageTDR),
        Make<TDR>("TDR operator baggage without an operator", OperatorBaggageTDR, false),
        Make<TDR>("TDR named operator baggage", NamedOperatorBaggageTDR),
        Make<TDR>("TDR machine person with scale", ScaledMachinePersonTDR),
        Make<TDR>("TDR machine person without scale", MachinePersonTDR, false),
        Make<TDR>("TDR ground truth person without scale", GroundTruthPersonTDR, false),
    };
    for (const Case& c : cases) {
        for (DicosFile::TRANSFER_SYNTAX nSyntax : kSyntaxes) {
            SCOPED_TRACE(c.strName + " syntax " + std::to_string(int(nSyntax)));
            c.run(nSyntax);
        }
    }
}

namespace {

// The first voxel of slice k of a section's unsigned 16-bit volume.
template <class SectionT>
unsigned short FirstVoxel(const SectionT& section, std::uint32_t k)
{
    const Array3DLarge<unsigned short>* pArray = section.GetPixelData().GetUnsigned16();
    return pArray && pArray->GetSlice(k) ? pArray->GetSlice(k)->GetBuffer()[0] : 0xFFFF;
}

bool Near(const Point3D<float>& a, const Point3D<float>& b, float fTolerance)
{
    return std::fabs(a.x - b.x) <= fTolerance && std::fabs(a.y - b.y) <= fTolerance &&
           std::fabs(a.z - b.z) <= fTolerance;
}

// One section of four slices, tilted fTiltX degrees about x, then fTiltY about y, with
// slice spacing 2, written to memory and read back: one section of the same spacing,
// whose slices lie where the written ones did.
template <class Scan>
void ObliqueRoundTrip(Scan& scan, float fTiltX, float fTiltY, bool bPositive)
{
    const float kPi = 3.14159265358979f;
    const float a = fTiltX * kPi / 180.0f, b = fTiltY * kPi / 180.0f;
    // Row (1, 0, 0) and column (0, 1, 0) turned about x by a, then about y by b.
    const Vector3D<float> row(std::cos(b), 0.0f, -std::sin(b));
    const Vector3D<float> column(std::sin(b) * std::sin(a), std::cos(a), std::cos(b) * std::sin(a));
    while (scan.GetNumberOfSections() > 0)
        scan.DeleteSection(scan.GetSectionByIndex(0));
    Array3DLarge<unsigned short> volume = Voxels<unsigned short>(5, 4, 4);
    auto* pWritten = scan.AddSection(volume, MemoryPolicy::OWNS_SLICES, Array3DLargeBase::EARLY_OUT);
    ASSERT_NE(pWritten, nullptr);
    pWritten->SetPlaneOrientation(row, column);
    pWritten->SetSlicingDirection(bPositive);
    pWritten->SetPositionInMM(3.0f, -4.0f, 10.0f);
    pWritten->SetSpacingInMM(0.5f, 0.75f, 2.0f);
    pWritten->SetSliceThickness(2.0f);

    MemoryFile memfile;
    memfile.OpenReadingWriting(std::string());
    ErrorLog log;
    ASSERT_TRUE(scan.Write(memfile, log, DicosFile::enumLittleEndianExplicit)) << log.GetErrorLog().Get();
    memfile.SeekToBeginning();
    Scan read;
    ASSERT_TRUE(read.Read(memfile, log, nullptr)) << log.GetErrorLog().Get();
    ASSERT_EQ(read.GetNumberOfSections(), 1);
    const auto& section = *read.GetSectionByIndex(0);
    ASSERT_EQ(section.GetDepth(), 4);
    EXPECT_NEAR(section.GetSliceSpacing(), 2.0f, 1e-4f);
    // Each slice read lies where the written slice of the same voxels did.
    for (std::uint32_t k = 0; k < 4; ++k) {
        std::uint32_t j = 0;
        while (j < 4 && FirstVoxel(*pWritten, j) != FirstVoxel(section, k))
            ++j;
        ASSERT_LT(j, 4u) << "slice " << k;
        const Point3D<float> at = SectionBuilding::SlicePosition(section, k);
        const Point3D<float> was = SectionBuilding::SlicePosition(*pWritten, j);
        EXPECT_TRUE(Near(at, was, 1e-3f)) << "slice " << k << " at (" << at.x << ", " << at.y << ", " << at.z
                                          << "), written at (" << was.x << ", " << was.y << ", " << was.z << ")";
    }
}

}  // namespace

TEST(UserLevelWriteReadTest, ObliqueSectionsKeepTheirSliceSpacing)
{
    struct Tilt {
        float fX, fY;
        bool bPositive;
    };
    // Level, tilted either way about x, at the 45 degrees where two axes tie, nearly on
    // its side, about two axes, and slicing backwards.
    const Tilt tilts[] = {{0, 0, true},   {30, 0, true},  {-30, 0, true}, {45, 0, true},
                          {80, 0, true},  {30, 20, true}, {30, 0, false}, {-60, 35, false}};
    for (const Tilt& t : tilts) {
        SCOPED_TRACE("tilt " + std::to_string(t.fX) + ", " + std::to_string(t.fY) +
                     (t.bPositive ? " forwards" : " backwards"));
        {
            SCOPED_TRACE("CT");
            CT ct;
            MinimalCT<unsigned short>(ct);
            ObliqueRoundTrip(ct, t.fX, t.fY, t.bPositive);
        }
        {
            SCOPED_TRACE("AIT3D");
            AIT3D ait;
            MinimalAIT3D<unsigned short>(ait);
            ObliqueRoundTrip(ait, t.fX, t.fY, t.bPositive);
        }
    }
}
