// Helpers of the CT tests: a CT that writes, sections of a known pattern, and the
// frames of a CT aggregate placed as a test asks.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <type_traits>
#include <vector>

#include <unistd.h>

#include "../iodcommon/UserObjectTestUtil.h"
#include "memory/Array3DLarge.h"
#include "userapi/CT.h"

namespace CTTest {

using namespace ZORVA;

// A CT of baggage, high energy volume, MONOCHROME2, with a frame of reference: every
// write road encodes it once it has sections.
inline void MakeValidCT(CT& ct)
{
    ct.Initialize(ObjectOfInspectionModule::enumTypeBaggage, ImageCharacteristics::enumHighEnergy,
                  CTTypes::CTImage::enumVolume, ImagePixelMacro::enumMonochrome2);
    ct.SetImageAcquisitionDateAndTime(DcsDate("20261214"), DcsTime("101500"));
    ct.SetContentDateAndTime(DcsDate("20261214"), DcsTime("101600"));
    ct.SetFrameOfReferenceUID(DcsUniqueIdentifier("1.2.826.0.1.3680043.2.1125.44.1"));
    ct.SetScanInstanceUID(DcsUniqueIdentifier("1.2.826.0.1.3680043.2.1125.44.2"));
    ct.SetSeriesInstanceUID(DcsUniqueIdentifier("1.2.826.0.1.3680043.2.1125.44.3"));
    ct.SetSopInstanceUID(DcsUniqueIdentifier("1.2.826.0.1.3680043.2.1125.44.4"));
    ct.SetInstanceNumber(1);
    ct.SetSopInstanceCreationDateAndTime(DcsDate("20261214"), DcsTime("101700"));
    ct.SetScanStartDateAndTime(DcsDate("20261214"), DcsTime("101000"));
    ct.SetSeriesDateAndTime(DcsDate("20261214"), DcsTime("101100"));
    ct.SetDeviceCalibrationDateAndTime(DcsDate("20261201"), DcsTime("080000"));
    ct.SetImageAcquisitionDuration(2.5);
}

// Slice f, element i holds nFirst + f * 100 + i.
template <class T>
Array3DLarge<T> Frames(uint32_t nWidth, uint32_t nHeight, uint32_t nDepth, uint32_t nFirst = 0)
{
    return AggregateTest::CTFrames<T>(nHeight, nWidth, nDepth, nFirst);
}

// A section of nDepth slices of the pattern above at Z nZ, spacing 1, axis-aligned.
template <class T = unsigned short>
Section* AddPatternSection(CT& ct, uint32_t nWidth, uint32_t nHeight, uint32_t nDepth, float fZ, uint32_t nFirst = 0)
{
    Array3DLarge<T> frames = Frames<T>(nWidth, nHeight, nDepth, nFirst);
    Section* pSection = ct.AddSection(frames, MemoryPolicy::OWNS_SLICES, Array3DLargeBase::EARLY_OUT);
    if (pSection) {
        pSection->SetPositionInMM(-1.0f, -2.0f, fZ);
        pSection->SetSpacingInMM(0.5f, 0.75f, 1.0f);
        pSection->SetSliceThickness(1.0f);
        pSection->SetRescaleIntercept(-1024.0f);
        pSection->SetRescaleType(DcsLongString("HU"));
        pSection->SetKVP(140.0f);
    }
    return pSection;
}

// A valid CT of three sections in two slice sizes: 8 x 8 at Z 10 (two slices, from
// pattern 0), 8 x 8 at Z 30 (three, from 1000) and 4 x 4 at Z 0 (one, from 2000).
inline void MakeThreeSectionCT(CT& ct)
{
    MakeValidCT(ct);
    AddPatternSection(ct, 8, 8, 2, 10.0f, 0);
    AddPatternSection(ct, 8, 8, 3, 30.0f, 1000);
    AddPatternSection(ct, 4, 4, 1, 0.0f, 2000);
}

// The CT written to memory, read into an aggregate.
inline bool WriteAndReadModule(CT& ct, CTModule& module)
{
    MemoryFile memfile;
    memfile.OpenReadingWriting(std::string());
    ErrorLog log;
    const bool bWritten = ct.Write(memfile, log, DicosFile::enumLittleEndianExplicit);
    EXPECT_TRUE(bWritten) << log.GetErrorLog().Get();
    memfile.SeekToBeginning();
    return bWritten && module.Read(memfile, log, nullptr);
}

// The element i of slice f of a section of T.
template <class T>
T Voxel(const Section& section, uint32_t f, uint32_t i)
{
    const Array3DLarge<T>* pArray = nullptr;
    const Volume& vol = section.GetPixelData();
    if constexpr (std::is_same<T, unsigned short>::value)
        pArray = vol.GetUnsigned16();
    else if constexpr (std::is_same<T, short>::value)
        pArray = vol.GetSigned16();
    else if constexpr (std::is_same<T, float>::value)
        pArray = vol.GetFloat();
    else if constexpr (std::is_same<T, int>::value)
        pArray = vol.GetSigned32();
    return pArray && pArray->GetSlice(f) ? pArray->GetSlice(f)->GetBuffer()[i] : T(-1);
}

inline std::string TempPath(const std::string& strName)
{
    return ::testing::TempDir() + "zorva_ct_" + std::to_string(::getpid()) + "_" + strName;
}

}  // namespace CTTest
