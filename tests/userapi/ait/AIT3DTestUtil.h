// Helpers of the AIT3D tests: an AIT3D that writes and sections of a known pattern.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <unistd.h>

#include "AITTestShared.h"
#include "memory/Array3DLarge.h"
#include "userapi/AIT3D.h"

namespace AIT3DTest {

using namespace ZORVA;

// A baggage AIT3D, passive MMW, MONOCHROME2, with a frame of reference: every write
// road encodes it once it has sections.
inline void MakeValidAIT3D(AIT3D& ait)
{
    ait.Initialize(ObjectOfInspectionModule::enumTypeBaggage);
    ait.SetAITDeviceType(1);
    ait.SetImageAcquisitionDateAndTime(DcsDate("20261214"), DcsTime("101500"));
    AITTestShared::SetSharedValues(ait, "1.2.826.0.1.3680043.2.1125.45");
    ait.SetInstanceNumber(1);
    ait.SetImageAcquisitionDuration(2.5);
}

// A section of nDepth slices (slice f, element i holds nFirst + f * 100 + i) at Z fZ,
// row (1, 0, 0), column (0, 1, 0), spacings 1, 1, 2.
inline SectionAIT* AddPatternSection(AIT3D& ait, uint32_t nWidth, uint32_t nHeight, uint32_t nDepth, float fZ,
                                     uint32_t nFirst = 0)
{
    Array3DLarge<unsigned short> frames(nWidth, nHeight, nDepth, MemoryPolicy::OWNS_SLICES);
    for (uint32_t f = 0; f < nDepth; ++f) {
        unsigned short* p = frames.GetSlice(f)->GetBuffer();
        for (uint32_t i = 0; i < nWidth * nHeight; ++i)
            p[i] = static_cast<unsigned short>(nFirst + f * 100 + i);
    }
    SectionAIT* pSection = ait.AddSection(frames, MemoryPolicy::OWNS_SLICES, Array3DLargeBase::EARLY_OUT);
    if (pSection) {
        pSection->SetPositionInMM(0.0f, 0.0f, fZ);
        pSection->SetSpacingInMM(1.0f, 1.0f, 2.0f);
        pSection->SetSliceThickness(2.0f);
        pSection->SetPlaneOrientation(Vector3D<float>(1, 0, 0), Vector3D<float>(0, 1, 0));
    }
    return pSection;
}

inline std::string TempPath(const std::string& strName)
{
    return ::testing::TempDir() + "zorva_ait_" + std::to_string(::getpid()) + "_" + strName;
}

}  // namespace AIT3DTest
